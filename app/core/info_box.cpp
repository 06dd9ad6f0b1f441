#include "app/core/info_box.h"

#include "app/core/app_messages.h"
#include "app/core/info_dlg.h"
#include "app/core/settings.h"

#include <algorithm>

namespace kestrin {

namespace {

struct InfoBoxHost
{
    HWND main_window = nullptr;
    InfoBoxRegistry* open_boxes = nullptr;
};

InfoBoxHost g_host;

} // namespace

void InfoBoxRegistry::Add(CInfoDlg* box)
{
    boxes_.push_back(box);
}

void InfoBoxRegistry::Remove(CInfoDlg* box)
{
    boxes_.erase(std::remove(boxes_.begin(), boxes_.end(), box), boxes_.end());
}

void InfoBoxRegistry::CloseAll()
{
    closed_ = true;
    const std::vector<CInfoDlg*> open = std::move(boxes_);
    boxes_.clear();
    for (CInfoDlg* box : open)
        box->SendMessage(WM_CLOSE_INFO_BOX);
}

void SetInfoBoxHost(HWND main_window, InfoBoxRegistry* open_boxes)
{
    g_host = InfoBoxHost{main_window, open_boxes};
}

HWND InfoBoxMainWindow()
{
    return g_host.main_window;
}

MainWindowWatch::MainWindowWatch() : registry_(g_host.open_boxes)
{
}

bool MainWindowWatch::Closed() const
{
    // A main window that went is not asked.
    return registry_ && (registry_ != g_host.open_boxes || registry_->IsClosed());
}

INT_PTR ShowInfoBox(HWND parent, const wchar_t* text, const wchar_t* title, int type, const wchar_t* button1,
                    const wchar_t* button2, int button_width)
{
    if (!parent)
        parent = g_host.main_window;
    // A box over a panel or a dialog of the main window ends with it too.
    const bool over_main_window =
        parent && g_host.main_window && GetAncestor(parent, GA_ROOTOWNER) == g_host.main_window;
    InfoBoxRegistry* registry = over_main_window ? g_host.open_boxes : nullptr;
    // After the main window's close nobody would end the box.
    if (registry && registry->IsClosed())
        return IDCANCEL;
    CInfoDlg box(parent, text, title, type, button1, button2, button_width);
    if (registry)
        registry->Add(&box);
    const INT_PTR result = box.DoModal();
    // The registry of the main window that is there now: it may have gone meanwhile.
    if (registry && registry == g_host.open_boxes)
        registry->Remove(&box);
    return result;
}

INT_PTR ShowKeyInfoBox(HWND parent, const wchar_t* key, int type)
{
    return ShowInfoBox(parent, LoadText(key), LoadText(L"Info"), type, L"", L"", 80);
}

BoxAnswer AskInfoBox(HWND parent, const wchar_t* text, const wchar_t* title, int type, const wchar_t* button1,
                     const wchar_t* button2, int button_width)
{
    const MainWindowWatch watch;
    const INT_PTR result = ShowInfoBox(parent, text, title, type, button1, button2, button_width);
    if (watch.Closed())
        return BoxAnswer::kWindowClosed;
    return result == IDOK ? BoxAnswer::kOk : BoxAnswer::kCancel;
}

BoxAnswer AskKeyInfoBox(HWND parent, const wchar_t* key, int type)
{
    return AskInfoBox(parent, LoadText(key), LoadText(L"Info"), type, L"", L"", 80);
}

} // namespace kestrin
