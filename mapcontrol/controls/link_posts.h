// The texts of a pop-up link click travel as two heap blocks in a posted
// message (wParam the shown text, lParam the link text), kept as one set in
// the register of posted blocks: only a set posted here and not yet taken
// is accepted, so that the same message from anywhere else frees nothing;
// sets still queued for a window that goes are freed with it. Any thread.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace quillon {

struct TipLinkTexts
{
    std::wstring shown;
    std::wstring link;
};

// Posts message to target with copies of the texts; false (nothing kept)
// when the message cannot be posted.
bool PostTipLink(HWND target, UINT message, const std::wstring& shown, const std::wstring& link);
// The texts of a message PostTipLink sent to target that nobody took yet;
// nothing for any other parameters.
std::optional<TipLinkTexts> TakeTipLink(HWND target, UINT message, WPARAM wp, LPARAM lp);
// Frees the blocks still queued for target.
void DropTipLinks(HWND target);

} // namespace quillon
