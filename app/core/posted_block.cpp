#include "app/core/posted_block.h"

#include "platform/ui/critical_section.h"

#include <unordered_map>
#include <vector>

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
    if (!PostMessageW(window, message, wp, reinterpret_cast<LPARAM>(block)))
        return false;
    r.blocks[block] = PostedBlock{window, message, free};
    return true;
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

void FreeQueuedBlocks(HWND window)
{
    std::vector<std::pair<void*, posted_block_detail::FreeBlock>> queued;
    {
        BlockRegister& r = Register();
        ui::CriticalSectionLock hold(r.lock);
        for (auto it = r.blocks.begin(); it != r.blocks.end();) {
            if (it->second.window == window) {
                queued.emplace_back(it->first, it->second.free);
                it = r.blocks.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& block : queued)
        block.second(block.first);
}

} // namespace kestrin
