// The order of the recording list: a new record goes before the first record
// that starts more than 2 s after it, or, among records starting within 2 s
// of it (a group), before the first of a higher channel; once a group was
// met, the first record outside it ends the walk as well. A plain walk from
// the head makes a full disk's search quadratic, so the records sit in a
// balanced tree (an implicit treap) that keeps each subtree's latest start:
// the walk skips at once to the first record starting less than 3 s before
// the new one, as it passes every record before that one anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrin {

class RecordOrder
{
  public:
    // `item` is the caller's handle of the record.
    void Insert(std::int64_t start_seconds, int channel, std::size_t item);
    // The items from head to tail.
    std::vector<std::size_t> Items() const;
    std::size_t Size() const { return nodes_.size(); }
    void Reserve(std::size_t count) { nodes_.reserve(count); }
    void Clear();

  private:
    struct Node
    {
        std::int64_t start;
        std::int64_t latest; // of the subtree
        int channel;
        std::size_t item;
        std::uint32_t priority;
        int size = 1;
        int left = -1, right = -1;
        int prev = -1, next = -1; // list order
    };

    // The first node in list order starting after `after`, with its index;
    // -1 and the size when none does.
    int FirstStartingAfter(std::int64_t after, int* index) const;
    void Update(int t);
    void Split(int t, int count, int* first, int* rest);
    // Inserts `node` into the subtree `t` before its index-th node; the new subtree.
    int InsertAt(int t, int index, int node);
    std::uint32_t NextPriority();

    std::vector<Node> nodes_;
    int root_ = -1;
    int head_ = -1, tail_ = -1;
    std::uint32_t seed_ = 2463534242u;
};

} // namespace kestrin
