// Heap blocks carried by posted messages. The receiver adopts the block and
// frees it on every path; when the post fails (the window is gone) the
// sender frees it, so a block is never lost and never freed twice.
#pragma once

#include <windows.h>

#include <memory>

namespace kestrin {

template <typename T> bool PostHeapBlock(HWND window, UINT message, WPARAM wp, std::unique_ptr<T> block)
{
    if (!PostMessageW(window, message, wp, reinterpret_cast<LPARAM>(block.get())))
        return false; // the block goes with the pointer
    block.release();
    return true;
}

template <typename T> std::unique_ptr<T> AdoptPostedBlock(LPARAM lp)
{
    return std::unique_ptr<T>(reinterpret_cast<T*>(lp));
}

} // namespace kestrin
