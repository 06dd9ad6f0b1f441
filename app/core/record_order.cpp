/*
 * Keeps records in list order as an implicit treap whose nodes also form a doubly linked list in
 * that same order. Insert finds a starting point with FirstStartingAfter, walks the linked list
 * from there to the exact spot, links the node in, and then inserts it into the treap at the same
 * index. Update recomputes size and latest start on every node that Split and InsertAt touch, and
 * FirstStartingAfter relies on both for pruning and counting. Items reads the result from the
 * linked list.
 */
#include "app/core/record_order.h"

#include <algorithm>

namespace kestrin {

namespace {
// Records starting this close (whole seconds) start together.
constexpr std::int64_t kGroupSeconds = 2;
} // namespace

void RecordOrder::Clear()
{
    nodes_.clear();
    // The seed is not reset, so priorities carry on from the same sequence; clear() keeps the
    // vector's capacity.
    root_ = head_ = tail_ = -1;
}

std::uint32_t RecordOrder::NextPriority()
{
    // Xorshift steps. A nonzero seed never becomes zero, so priorities never collapse to a single
    // value.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return seed_;
}

void RecordOrder::Update(int t)
{
    Node& n = nodes_[static_cast<std::size_t>(t)];
    // Recomputes the subtree size and the largest start under this node from its children. It must
    // run after any change to left or right.
    n.size = 1;
    n.latest = n.start;
    for (int child : {n.left, n.right}) {
        if (child < 0)
            continue;
        const Node& c = nodes_[static_cast<std::size_t>(child)];
        n.size += c.size;
        n.latest = std::max(n.latest, c.latest);
    }
}

void RecordOrder::Split(int t, int count, int* first, int* rest)
{
    if (t < 0) {
        *first = *rest = -1;
        return;
    }
    Node& n = nodes_[static_cast<std::size_t>(t)];
    const int left_size = n.left < 0 ? 0 : nodes_[static_cast<std::size_t>(n.left)].size;
    // Splits by position: the first `count` nodes go to *first and the rest to *rest. Passing
    // &n.left relinks t's left side to whatever part stays with t.
    if (count <= left_size) {
        Split(n.left, count, first, &n.left);
        *rest = t;
    } else {
        Split(n.right, count - left_size - 1, &n.right, rest);
        *first = t;
    }
    Update(t);
}

int RecordOrder::InsertAt(int t, int index, int node)
{
    if (t < 0)
        return node;
    Node& n = nodes_[static_cast<std::size_t>(t)];
    Node& added = nodes_[static_cast<std::size_t>(node)];
    // A new node with higher priority becomes this subtree's root. The old subtree is split at
    // `index` into its two children, which keeps the heap order on priority.
    if (added.priority > n.priority) {
        Split(t, index, &added.left, &added.right);
        Update(node);
        return node;
    }
    const int left_size = n.left < 0 ? 0 : nodes_[static_cast<std::size_t>(n.left)].size;
    if (index <= left_size)
        n.left = InsertAt(n.left, index, node);
    else
        n.right = InsertAt(n.right, index - left_size - 1, node);
    Update(t);
    return t;
}

int RecordOrder::FirstStartingAfter(std::int64_t after, int* index) const
{
    int t = root_;
    int skipped = 0;
    while (t >= 0) {
        const Node& n = nodes_[static_cast<std::size_t>(t)];
        // The walk goes left whenever the left subtree holds a start later than `after`. Those
        // nodes come first in list order, so the first match must be among them.
        if (n.left >= 0 && nodes_[static_cast<std::size_t>(n.left)].latest > after) {
            t = n.left;
            continue;
        }
        const int left_size = n.left < 0 ? 0 : nodes_[static_cast<std::size_t>(n.left)].size;
        if (n.start > after) {
            *index = skipped + left_size;
            return t;
        }
        skipped += left_size + 1;
        t = n.right;
    }
    *index = static_cast<int>(nodes_.size());
    return -1;
}

void RecordOrder::Insert(std::int64_t start_seconds, int channel, std::size_t item)
{
    int index = 0;
    // For a new start of 100, `after` is 97, so the walk begins at the first record starting at 98
    // or later. Every record before it starts at 97 or earlier, is outside the group, and would
    // only be passed over.
    int at = FirstStartingAfter(start_seconds - kGroupSeconds - 1, &index);
    bool grouped = false;
    for (; at >= 0; at = nodes_[static_cast<std::size_t>(at)].next, ++index) {
        const Node& n = nodes_[static_cast<std::size_t>(at)];
        const std::int64_t s = start_seconds - n.start;
        // With a new start of 100, records starting at 98..102 form the group. The walk stops at
        // the first group member of a higher channel, at the first non-member once the group was
        // met, or at a record starting after 102.
        if (s >= -kGroupSeconds && s <= kGroupSeconds) {
            grouped = true;
            if (n.channel > channel)
                break;
        } else if (grouped || s < 0) {
            break;
        }
    }

    // The node's position in nodes_ is its handle. nodes_ only grows until Clear, so handles stay
    // valid even when push_back moves the storage.
    const int node = static_cast<int>(nodes_.size());
    Node added{start_seconds, start_seconds, channel, item, NextPriority()};
    added.next = at;
    // An `at` of -1 means the node goes after the current tail.
    added.prev = at >= 0 ? nodes_[static_cast<std::size_t>(at)].prev : tail_;
    nodes_.push_back(added);
    if (added.prev >= 0)
        nodes_[static_cast<std::size_t>(added.prev)].next = node;
    else
        head_ = node;
    if (at >= 0)
        nodes_[static_cast<std::size_t>(at)].prev = node;
    else
        tail_ = node;
    // The walk's index is the node's position in list order, so the treap's order stays the same
    // as the linked list's.
    root_ = InsertAt(root_, index, node);
}

std::vector<std::size_t> RecordOrder::Items() const
{
    std::vector<std::size_t> items;
    items.reserve(nodes_.size());
    // Reads the linked list, which holds the same order as the tree.
    for (int at = head_; at >= 0; at = nodes_[static_cast<std::size_t>(at)].next)
        items.push_back(nodes_[static_cast<std::size_t>(at)].item);
    return items;
}

} // namespace kestrin
