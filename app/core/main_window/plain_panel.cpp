/*
 * Fills the panel with its one colour on erase; every other message goes to the dialog.
 */
#include "app/core/main_window/plain_panel.h"

#include "platform/ui/gdi.h"

namespace kestrin {

LRESULT CPlainPanel::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_ERASEBKGND) {
        ui::Dc dc(reinterpret_cast<HDC>(wp));
        dc.FillSolidRect(GetClientRect(), m_colour);
        return TRUE;
    }
    return ui::Dialog::WindowProc(message, wp, lp);
}

} // namespace kestrin
