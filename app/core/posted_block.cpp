#include "app/core/posted_block.h"

#include "platform/ui/critical_section.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace kestrin {

namespace {

struct PostedBlock
{
    HWND window;
    UINT message;
    posted_block_detail::FreeBlock free;
};

struct BlockRegister
{
    ui::CriticalSection lock;
    std::unordered_map<void*, PostedBlock> blocks;
};

// Never destroyed: engine threads may still post while the statics go at
// the process end.
BlockRegister& Register()
{
    static BlockRegister* blocks = new BlockRegister;
    return *blocks;
}

} // namespace

namespace posted_block_detail {

bool PostRegistered(HWND window, UINT message, WPARAM wp, void* block, FreeBlock free)
{
    BlockRegister& r = Register();
    // Held across the post, so that the receiver finds the block registered.
    ui::CriticalSectionLock hold(r.lock);
    try {
        r.blocks[block] = PostedBlock{window, message, free};
    } catch (const std::bad_alloc&) {
        return false; // senders are engine callbacks: nothing may leave them
    }
    if (PostMessageW(window, message, wp, reinterpret_cast<LPARAM>(block)))
        return true;
    r.blocks.erase(block);
    return false;
}

void* TakeRegistered(HWND window, UINT message, LPARAM lp)
{
    void* block = reinterpret_cast<void*>(lp);
    BlockRegister& r = Register();
    ui::CriticalSectionLock hold(r.lock);
    const auto found = r.blocks.find(block);
    if (found == r.blocks.end() || found->second.window != window || found->second.message != message)
        return nullptr;
    r.blocks.erase(found);
    return block;
}

} // namespace posted_block_detail

// One block at a time: a window's destroy allocates nothing.
void FreeQueuedBlocks(HWND window)
{
    BlockRegister& r = Register();
    for (;;) {
        void* block = nullptr;
        posted_block_detail::FreeBlock free = nullptr;
        {
            ui::CriticalSectionLock hold(r.lock);
            const auto queued = std::find_if(r.blocks.begin(), r.blocks.end(), [window](const auto& entry) {
                return entry.second.window == window;
            });
            if (queued == r.blocks.end())
                return;
            block = queued->first;
            free = queued->second.free;
            r.blocks.erase(queued);
        }
        free(block);
    }
}

} // namespace kestrin
