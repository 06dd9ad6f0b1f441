// The main window's layouts at 1024 x 768, maximised and in full screen.
#include "app/dialogs/video_group_dlg.h"
#include "main_window_fixture.h"

namespace {

using namespace main_window_test;
using Panel = kestrin::CKestrinDlg::Panel;

// Checks where the main window places its panels and which panels it shows. Each panel is measured
// by its window rectangle mapped into the main window's client area. The first tests measure after
// opening at the default size, after maximising, and while the grid's full screen is switched on
// and off. A hand-moved map must survive a resize. The later tests check that the system menu is
// owner-drawn, has no size entry, and that its about entry sends a command to the title bar.
class MainWindowLayout : public MainWindowTest
{
  protected:
    // The panel's rectangle in the main window's client coordinates.
    RECT Place(Panel panel)
    {
        RECT r;
        GetWindowRect(dialog->PanelWindow(panel), &r);
        // GetWindowRect gives screen coordinates, so the RECT's two corners are mapped as a pair
        // of POINTs into the main window's client coordinates.
        MapWindowPoints(nullptr, dialog->Handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    bool Shown(Panel panel) { return IsWindowVisible(dialog->PanelWindow(panel)) != FALSE; }
};

TEST_F(MainWindowLayout, At1024By768TheFileListIs340WideAndTheGridStartsAt342)
{
    Open();
    const RECT window = dialog->GetWindowRect();
    ASSERT_EQ(window.right - window.left, 1024);
    ASSERT_EQ(window.bottom - window.top, 768);
    const RECT list = Place(Panel::kFileList), grid = Place(Panel::kVideoGroup);
    EXPECT_EQ(list.right - list.left, 340);
    EXPECT_EQ(grid.left, 342);
    // The grid's right edge lands at 342 + 682 = 1024, the window's full width.
    EXPECT_EQ(grid.right - grid.left, 682);
    const RECT title = Place(Panel::kTitleBar), play = Place(Panel::kPlayBar), line = Place(Panel::kTimeLine);
    EXPECT_EQ(title.bottom - title.top, 41);
    EXPECT_EQ(play.bottom - play.top, 35);
    // 768 is the window's height, so the time line sits flush with the bottom edge.
    EXPECT_EQ(line.bottom, 768);
    for (Panel p :
         {Panel::kTitleBar, Panel::kFileList, Panel::kVideoGroup, Panel::kPlayBar, Panel::kTimeLine})
        EXPECT_TRUE(Shown(p)) << static_cast<int>(p);
}

TEST_F(MainWindowLayout, MaximisedFillsTheWorkAreaAndFullScreenHidesThreePanels)
{
    Open();
    // Pumping after the send lets the resize and layout that the maximise causes finish before
    // anything is measured.
    dialog->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    Pump(100);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT window = dialog->GetWindowRect();
    // The work area's right and bottom edges stand for its size here.
    EXPECT_EQ(window.right - window.left, work.right);
    EXPECT_EQ(window.bottom - window.top, work.bottom);
    EXPECT_EQ(Place(Panel::kTimeLine).bottom, work.bottom);

    // Restoring first means full screen is entered from the normal 1024 x 768 layout.
    dialog->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    Pump(100);
    dialog->VideoGroup()->OnFullScreen(); // as the grid's full-screen event does
    Pump(100);
    for (Panel p : {Panel::kTitleBar, Panel::kFileList, Panel::kTimeLine})
        EXPECT_FALSE(Shown(p)) << static_cast<int>(p);
    const RECT client = dialog->GetClientRect(), play = Place(Panel::kPlayBar),
               grid = Place(Panel::kVideoGroup);
    // In full screen the play bar keeps its 35-pixel height at the client's bottom and spans the
    // full client width, while the grid starts at the origin.
    EXPECT_EQ(play.top, client.bottom - 35);
    EXPECT_EQ(play.right - play.left, client.right);
    EXPECT_EQ(grid.left, 0);
    EXPECT_EQ(grid.top, 0);

    // A second call switches full screen off again, bringing back all three panels and the grid's
    // 342 offset.
    dialog->VideoGroup()->OnFullScreen();
    Pump(100);
    for (Panel p : {Panel::kTitleBar, Panel::kFileList, Panel::kTimeLine})
        EXPECT_TRUE(Shown(p)) << static_cast<int>(p);
    EXPECT_EQ(Place(Panel::kVideoGroup).left, 342);
}

TEST_F(MainWindowLayout, TheMapsArePlacedOnceOnly)
{
    Open();
    HWND map = dialog->PanelWindow(Panel::kLiveMap);
    RECT first;
    GetWindowRect(map, &first);
    // The map is moved without resizing, and then only the main window's size changes; if the
    // resize laid the map out again, its left edge would no longer be 5.
    SetWindowPos(map, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialog->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    Pump(50);
    RECT later;
    GetWindowRect(map, &later);
    EXPECT_EQ(later.left, 5);
    EXPECT_EQ(later.right - later.left, first.right - first.left);
}

} // namespace

namespace {

using Panel = kestrin::CKestrinDlg::Panel;

TEST_F(MainWindowLayout, TheSystemMenuIsDrawnByTheWindowWithoutItsSizeItem)
{
    Open();
    HMENU menu = GetSystemMenu(dialog->Handle(), FALSE);
    ASSERT_NE(menu, nullptr);
    // GetMenuState returns -1 for an item the menu does not hold, so this expects SC_SIZE to be
    // gone.
    EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    const int count = GetMenuItemCount(menu);
    ASSERT_GT(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 0x10u); // the about entry
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
    }
    // The fields are control type, control id, item id, width, height and data; SC_CLOSE is
    // measured as a text item.
    MEASUREITEMSTRUCT item = {ODT_MENU, 0, SC_CLOSE, 0, 0, 0};
    dialog->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.itemWidth, 200u); // Chinese texts
    EXPECT_EQ(item.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENU)));
    // Item id 0 is measured as a separator, 3 pixels high.
    MEASUREITEMSTRUCT separator = {ODT_MENU, 0, 0, 0, 0, 0};
    dialog->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&separator));
    EXPECT_EQ(separator.itemHeight, 3u);
}

TEST_F(MainWindowLayout, TheAboutEntryPressesTheTitleBarsUpdateButton)
{
    Open();
    HWND title = dialog->PanelWindow(Panel::kTitleBar);
    dialog->SendMessage(WM_SYSCOMMAND, 0x10);
    MSG msg;
    // No pump runs before this peek, so the command must already sit in the title bar's queue;
    // PM_REMOVE takes it out so it is never dispatched.
    ASSERT_TRUE(PeekMessageW(&msg, title, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), 1116);
}

} // namespace
