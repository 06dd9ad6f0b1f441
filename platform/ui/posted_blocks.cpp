/*
 * Keeps one process-wide map from each set's first block to the blocks posted with a message,
 * guarded by one critical section. PostBlocks registers the set and posts while holding the lock,
 * so a receiver on another thread cannot look for the set before it exists. TakeBlocks removes a
 * set only when the window, the message and every block match in order. FreeQueuedBlocks drains a
 * destroyed window's sets. Because the key is the first block, a block that is still registered
 * cannot start a second set.
 */
#include "platform/ui/posted_blocks.h"

#include "platform/ui/critical_section.h"

#include <algorithm>
#include <array>
#include <new>
#include <unordered_map>

namespace ui {
namespace {

struct PostedSet
{
    HWND window;
    UINT message;
    std::array<HeapBlock, kMostPostedBlocks> blocks;
    // The number of entries in use, from 1 to kMostPostedBlocks; the remaining entries stay
    // zeroed.
    std::size_t count;

    bool Holds(std::initializer_list<const void*> wanted) const
    {
        // Order counts: {a, b} does not match a set posted as {b, a}, and a count that differs
        // never matches.
        if (wanted.size() != count)
            return false;
        std::size_t i = 0;
        for (const void* block : wanted)
            if (blocks[i++].block != block)
                return false;
        return true;
    }
    void Free() const
    {
        for (std::size_t i = 0; i < count; ++i)
            blocks[i].free(blocks[i].block);
    }
};

// Keyed by the set's first block.
struct BlockRegister
{
    CriticalSection lock;
    std::unordered_map<const void*, PostedSet> sets;
};

// Never destroyed: worker threads may still post while the statics go at
// the process end.
BlockRegister& Register()
{
    static BlockRegister* blocks = new BlockRegister;
    return *blocks;
}

} // namespace

bool PostBlocks(HWND window, UINT message, WPARAM wp, LPARAM lp,
                std::initializer_list<HeapBlock> blocks) noexcept
{
    // An empty list has no key, and a longer list than kMostPostedBlocks would not fit the array.
    if (blocks.size() == 0 || blocks.size() > kMostPostedBlocks)
        return false;
    PostedSet set{window, message, {}, blocks.size()};
    std::copy(blocks.begin(), blocks.end(), set.blocks.begin());
    BlockRegister& r = Register();
    // Held across the post, so that the receiver finds the set registered.
    CriticalSectionLock hold(r.lock);
    const void* key = set.blocks[0].block;
    try {
        // A first block that is already registered is refused, so the set that owns it is never
        // replaced.
        if (!r.sets.emplace(key, set).second)
            return false;
    } catch (const std::bad_alloc&) {
        return false; // senders are worker callbacks: nothing may leave them
    }
    if (PostMessageW(window, message, wp, lp))
        return true;
    // The post failed, so the set is removed again and the blocks stay the caller's.
    r.sets.erase(key);
    return false;
}

bool TakeBlocks(HWND window, UINT message, std::initializer_list<const void*> blocks) noexcept
{
    if (blocks.size() == 0)
        return false;
    BlockRegister& r = Register();
    CriticalSectionLock hold(r.lock);
    // The lookup is by the first block given; the full comparison follows.
    const auto found = r.sets.find(*blocks.begin());
    if (found == r.sets.end() || found->second.window != window || found->second.message != message ||
        !found->second.Holds(blocks))
        return false;
    r.sets.erase(found);
    return true;
}

// One set at a time, freed outside the lock.
void FreeQueuedBlocks(HWND window) noexcept
{
    BlockRegister& r = Register();
    for (;;) {
        // The set is copied out under the lock, so the free functions run without the register's
        // lock held.
        PostedSet set;
        {
            CriticalSectionLock hold(r.lock);
            const auto queued = std::find_if(r.sets.begin(), r.sets.end(), [window](const auto& entry) {
                return entry.second.window == window;
            });
            if (queued == r.sets.end())
                return;
            set = queued->second;
            r.sets.erase(queued);
        }
        set.Free();
    }
}

} // namespace ui
