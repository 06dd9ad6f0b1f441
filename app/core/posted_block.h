// One typed heap block carried in lParam of a posted message, through the
// shared register of posted blocks (platform/ui/posted_blocks.h): a
// receiver takes only a block the program posted to it with that message,
// once; a block is never lost and never freed twice.
#pragma once

#include "platform/ui/posted_blocks.h"

#include <windows.h>

#include <memory>

namespace kestrin {

namespace posted_block_detail {

template <typename T> void Free(void* block)
{
    delete static_cast<T*>(block);
}

} // namespace posted_block_detail

template <typename T> bool PostHeapBlock(HWND window, UINT message, WPARAM wp, std::unique_ptr<T> block)
{
    if (!ui::PostBlocks(window, message, wp, reinterpret_cast<LPARAM>(block.get()),
                        {{block.get(), &posted_block_detail::Free<T>}}))
        return false; // the block goes with the pointer
    block.release();
    return true;
}

// The block a message carries, or null when the program did not post it
// there (or it was adopted already).
template <typename T> std::unique_ptr<T> AdoptPostedBlock(HWND window, UINT message, LPARAM lp)
{
    const auto block = reinterpret_cast<T*>(lp);
    return std::unique_ptr<T>(ui::TakeBlocks(window, message, {block}) ? block : nullptr);
}

// Frees the blocks posted to a window that it never adopted; its receiver
// calls it when the window is destroyed.
using ui::FreeQueuedBlocks;

} // namespace kestrin
