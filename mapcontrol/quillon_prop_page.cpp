#include "mapcontrol/quillon_prop_page.h"

#include "mapcontrol/quillon_resources.h"

namespace quillon {

CQuillonPropPage::CQuillonPropPage() : Dialog(IDD_PROPPAGE_QUILLON)
{
}

BOOL CQuillonPropPage::OnInitDialog()
{
    Dialog::OnInitDialog();
    RECT client;
    ::GetClientRect(Handle(), &client);
    // Without MapX the page stays empty and every map call does nothing.
    ready_ = map_.Create(Handle(), client, IDC_MAPX);
    return FALSE;
}

LRESULT CQuillonPropPage::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SIZE:
        if (map_.Handle())
            ::MoveWindow(map_.Handle(), 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        break;
    case WM_DESTROY:
        map_.ReleaseDispatch();
        ready_ = false;
        break;
    default:
        break;
    }
    return Dialog::WindowProc(message, wp, lp);
}

} // namespace quillon
