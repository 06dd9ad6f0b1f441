// Heap blocks carried by posted messages. Every block the program posts is
// kept in one process-wide register, with the window and the message it went
// with, until its receiver adopts it. Any process can post these messages
// (or register the same name), so a receiver takes only a block of the
// register that was posted to it with that message, once; any other value
// is neither read nor freed. When the post fails (the window is gone) the
// sender frees the block, and a window that is destroyed frees the blocks
// still queued for it: a block is never lost and never freed twice.
#pragma once

#include <windows.h>

#include <memory>

namespace kestrin {

namespace posted_block_detail {

using FreeBlock = void (*)(void*);

template <typename T> void Free(void* block)
{
    delete static_cast<T*>(block);
}

// Registers and posts the block as one step; false, with nothing registered
// or posted, when either fails.
bool PostRegistered(HWND window, UINT message, WPARAM wp, void* block, FreeBlock free);
// The registered block of that window and message, taken out of the
// register; null for any value the register does not hold so.
void* TakeRegistered(HWND window, UINT message, LPARAM lp);

} // namespace posted_block_detail

template <typename T> bool PostHeapBlock(HWND window, UINT message, WPARAM wp, std::unique_ptr<T> block)
{
    if (!posted_block_detail::PostRegistered(window, message, wp, block.get(), &posted_block_detail::Free<T>))
        return false; // the block goes with the pointer
    block.release();
    return true;
}

// The block a message carries, or null when the program did not post it
// there (or it was adopted already).
template <typename T> std::unique_ptr<T> AdoptPostedBlock(HWND window, UINT message, LPARAM lp)
{
    return std::unique_ptr<T>(static_cast<T*>(posted_block_detail::TakeRegistered(window, message, lp)));
}

// Frees the blocks posted to a window that it never adopted; its receiver
// calls it when the window is destroyed.
void FreeQueuedBlocks(HWND window);

} // namespace kestrin
