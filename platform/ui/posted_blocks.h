// Heap blocks carried by posted messages (one in lParam, or one in each of
// wParam and lParam). The blocks of one message are kept in a process-wide
// register as one set, with the window and the message they went with,
// until their receiver takes them. Any process can post the same message
// with any values, so a receiver takes only the set that was posted to it
// with that message, whole and once; any other value is neither read nor
// freed. When the post fails (the window is gone) the blocks stay the
// sender's, and a window that is destroyed frees the sets still queued for
// it: a block is never lost and never freed twice. Any thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <initializer_list>

namespace ui {

using FreeBlock = void (*)(void*);

struct HeapBlock
{
    void* block;
    FreeBlock free;
};

// The most blocks one message carries.
constexpr std::size_t kMostPostedBlocks = 2;

// Registers the blocks as one set and posts wp and lp (each one of the
// blocks or a plain value) in one step; false, with nothing registered or
// posted and the blocks still the caller's, when either fails.
bool PostBlocks(HWND window, UINT message, WPARAM wp, LPARAM lp,
                std::initializer_list<HeapBlock> blocks) noexcept;
// True, with the blocks now the caller's and out of the register, when
// they are exactly a set posted to window with message; else nothing
// changes.
bool TakeBlocks(HWND window, UINT message, std::initializer_list<const void*> blocks) noexcept;
// Frees the sets posted to a window that it never took; its receiver calls
// it when the window is destroyed. Allocates nothing.
void FreeQueuedBlocks(HWND window) noexcept;

} // namespace ui
