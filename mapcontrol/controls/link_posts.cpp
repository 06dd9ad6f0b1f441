/*
 * Copies the texts into heap blocks. Ownership passes to the register of posted blocks once the
 * post succeeds, and to the receiver when it takes them; FreeText releases blocks that are still
 * queued.
 */
#include "mapcontrol/controls/link_posts.h"

#include "platform/ui/posted_blocks.h"

#include <algorithm>
#include <memory>

namespace quillon {
namespace {

using HeapText = std::unique_ptr<wchar_t[]>;

HeapText HeapCopy(const std::wstring& text)
{
    auto copy = std::make_unique<wchar_t[]>(text.size() + 1);
    // The terminator is copied too, so each block is a complete wide string.
    std::copy(text.c_str(), text.c_str() + text.size() + 1, copy.get());
    return copy;
}

void FreeText(void* text)
{
    delete[] static_cast<wchar_t*>(text);
}

} // namespace

bool PostTipLink(HWND target, UINT message, const std::wstring& shown, const std::wstring& link)
{
    HeapText shown_copy = HeapCopy(shown), link_copy = HeapCopy(link);
    if (!ui::PostBlocks(target, message, reinterpret_cast<WPARAM>(shown_copy.get()),
                        reinterpret_cast<LPARAM>(link_copy.get()),
                        {{shown_copy.get(), &FreeText}, {link_copy.get(), &FreeText}}))
        return false;
    // Posted, so the register owns the blocks now; on failure the unique pointers free them
    // instead.
    shown_copy.release();
    link_copy.release();
    return true;
}

std::optional<TipLinkTexts> TakeTipLink(HWND target, UINT message, WPARAM wp, LPARAM lp)
{
    auto* shown = reinterpret_cast<wchar_t*>(wp);
    auto* link = reinterpret_cast<wchar_t*>(lp);
    if (!ui::TakeBlocks(target, message, {shown, link}))
        return std::nullopt;
    // Owned again here and freed on return, after the texts have been copied into the result.
    const HeapText shown_block(shown), link_block(link);
    return TipLinkTexts{shown, link};
}

void DropTipLinks(HWND target)
{
    ui::FreeQueuedBlocks(target);
}

} // namespace quillon
