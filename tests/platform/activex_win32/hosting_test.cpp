// The video-window control hosted from a dialog template through the class
// layer's container: creation by class id, the pane windows of each layout,
// events from real mouse input to the sink map's handlers, the dispatch
// journal, a class id nobody registered, unloading after the dialog.
#include "activex_test_resources.h"
#include "platform/belvash/belvash_ids.h"
#include "platform/casement/casement_ids.h"
#include "platform/casement/pane_layout.h"
#include "platform/ui/control_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/event_sink.h"
#include "platform/ui/exception_boundary.h"
#include "tests/engine/win32/refused_allocation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace casement;

// Dispatches every message already queued and returns as soon as the queue is empty, without
// waiting for more.
void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::string Narrow(const std::wstring& text)
{
    // Each wide character is cast to char, which keeps an ASCII path unchanged.
    return std::string(text.begin(), text.end());
}

// The dialog built from the grid template. OnInitDialog binds the host item and connects the event
// map, and each handler adds one line to log, which the tests compare whole.
class GridDialog : public ui::Dialog
{
  public:
    GridDialog() : Dialog(IDD_VIDEO_GRID) {}

    ui::ControlHost video;
    ui::EventSinkMap events;
    std::vector<std::string> log;
    // This stays E_PENDING unless OnInitDialog ran, so SetUp's check also shows that
    // initialisation happened.
    HRESULT connected = E_PENDING;

    // Argument indices follow the event's declared order, with 0 for the first argument, and each
    // value is converted to the type asked for.
    void OnZoomReset(const ui::EventCall& c) { Add("zoom reset", c.I4(0), c.I4(1), c.I4(2)); }
    void OnPaneButton(const ui::EventCall& c) { Add("pane button", c.I4(0), c.I4(1), c.I2(2)); }
    void OnWindowCount(const ui::EventCall& c) { Add("window count", c.I2(0), c.I4(1)); }
    void OnZoomRect(const ui::EventCall& c)
    {
        Add("zoom rect", c.I4(0), c.I4(1), c.I4(2), c.I4(3), c.I4(4), c.I2(5));
    }
    void OnFullScreen(const ui::EventCall& c) { Add("full screen", c.Bool(0) ? 1 : 0); }
    void OnClick(const ui::EventCall& c)
    {
        // The handler asks the control for its selected pane during the event, so the line shows
        // the selection as it stands once the click has been handled.
        Add("click", video.Dispatch() ? Selected() : -1);
        (void)c;
    }
    void OnDblClick(const ui::EventCall&) { Add("double click"); }

    long Selected()
    {
        ui::DispatchArgs none;
        ui::DispatchResult result;
        video.CallMethod(kGetSelectedPane, none, &result);
        return result.I4();
    }

  protected:
    BOOL OnInitDialog() override
    {
        // One entry per event, keyed by control id and dispid. A static table outlives this call,
        // as the map may need.
        static const ui::EventSinkEntry<GridDialog> kEvents[] = {
            {IDC_VIDEO_WINDOW, kZoomReset, &GridDialog::OnZoomReset},
            {IDC_VIDEO_WINDOW, kPaneButton, &GridDialog::OnPaneButton},
            {IDC_VIDEO_WINDOW, kWindowCountChanged, &GridDialog::OnWindowCount},
            {IDC_VIDEO_WINDOW, kZoomRect, &GridDialog::OnZoomRect},
            {IDC_VIDEO_WINDOW, kFullScreen, &GridDialog::OnFullScreen},
            {IDC_VIDEO_WINDOW, kClick, &GridDialog::OnClick},
            {IDC_VIDEO_WINDOW, kDblClick, &GridDialog::OnDblClick},
        };
        // Bind comes first; connecting a map to an item with no control fails, as the
        // unregistered-class test shows.
        video.Bind(Handle(), IDC_VIDEO_WINDOW);
        connected = events.Connect(Handle(), *this, kEvents);
        return TRUE;
    }

  private:
    // Each value is widened to long and appended after a space; for example, Add("window count",
    // 9, 0) gives "window count 9 0".
    template <class... Values> void Add(const char* what, Values... values)
    {
        std::string line = what;
        // The cast gives every element the same type, which a braced list needs when short, long
        // and int values are mixed.
        for (long value : {static_cast<long>(values)...})
            line += " " + std::to_string(value);
        log.push_back(line);
    }
    // Needed for lines without values: an empty pack would give an empty braced list, whose type a
    // range-for cannot deduce.
    void Add(const char* what) { log.push_back(what); }
};

class HostingTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
        ASSERT_TRUE(dialog_.Create());
        ASSERT_EQ(dialog_.video.CreationResult(), S_OK) << "is the control registered (Regocx.bat)?";
        ASSERT_EQ(dialog_.connected, S_OK);
        // Handles whatever creation queued before the test body starts.
        PumpPending();
    }
    void TearDown() override
    {
        // The dialog and its control go before hosting ends.
        dialog_.DestroyWindow();
        ui::EndControlHosting();
    }

    long Call(DISPID id, ui::DispatchArgs& args)
    {
        ui::DispatchResult result;
        dialog_.video.CallMethod(id, args, &result);
        // EXPECT rather than ASSERT, so the helper can still return a value.
        EXPECT_TRUE(result.Succeeded()) << "dispid " << id;
        return result.I4();
    }
    long Call(DISPID id)
    {
        ui::DispatchArgs none;
        return Call(id, none);
    }
    HWND PaneVideo(int pane)
    {
        ui::DispatchArgs args;
        args.I4(pane);
        // The control returns handles as I4; going through INT_PTR sign-extends the 32-bit value
        // back to the width of a pointer.
        return reinterpret_cast<HWND>(static_cast<INT_PTR>(Call(kGetPaneWindow, args)));
    }
    void SetCount(int count)
    {
        ui::DispatchArgs args;
        args.I4(count);
        Call(kSetWindowCount, args);
    }
    // A pane's rectangle in the control window's client coordinates.
    RECT PaneRectInGrid(int pane)
    {
        // A pane's frame is the parent of its video window. GetWindowRect gives screen
        // coordinates, and MapWindowPoints with a null source converts both corners into the
        // grid's client area.
        HWND frame = GetParent(PaneVideo(pane));
        RECT r;
        GetWindowRect(frame, &r);
        MapWindowPoints(nullptr, dialog_.video.ControlWindow(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static void Mouse(HWND window, UINT message, int x, int y)
    {
        // SendMessageW to a window on this thread calls its procedure directly, so any event it
        // fires has reached the log before this returns.
        SendMessageW(window, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }

    GridDialog dialog_;
};

TEST_F(HostingTest, TheTemplateItemHostsTheControlInItsWindow)
{
    HWND grid = dialog_.video.ControlWindow();
    ASSERT_NE(grid, nullptr);
    wchar_t name[32];
    GetClassNameW(grid, name, 32);
    EXPECT_STREQ(name, L"CasementGrid");
    EXPECT_EQ(GetParent(grid), dialog_.video.Handle());
    RECT host, control;
    GetClientRect(dialog_.video.Handle(), &host);
    GetClientRect(grid, &control);
    EXPECT_TRUE(EqualRect(&host, &control));
    // Here the control is hosted in a window, so Initialise reports TRUE, unlike the windowless
    // client in the dispatch tests.
    EXPECT_EQ(Call(kInitialise), VARIANT_TRUE);

    // The host window's size passes to the control.
    MoveWindow(dialog_.video.Handle(), 0, 0, 400, 300, TRUE);
    GetClientRect(grid, &control);
    EXPECT_EQ(control.right, 400);
    EXPECT_EQ(control.bottom, 300);
}

// With a frame width of 3, each visible pane sits inside its layout cell, 3 pixels in from every
// edge. For example, a cell of 0,0 to 200,150 gives 3,3 to 197,147.
TEST_F(HostingTest, EachLayoutPlacesThePaneWindowsOnItsGrid)
{
    ui::DispatchArgs frame;
    frame.I2(3);
    Call(kSetFrameWidth, frame);
    RECT client;
    GetClientRect(dialog_.video.ControlWindow(), &client);
    for (int count : {1, 4, 6, 8, 9, 16}) {
        SetCount(count);
        const auto cells = LayoutPanes(count, false, 0, client.right, client.bottom);
        for (int pane = 0; pane < kPaneCount; ++pane) {
            SCOPED_TRACE(testing::Message() << count << " panes, pane " << pane);
            HWND frame_window = GetParent(PaneVideo(pane));
            // Panes from count onwards are hidden; only the shown ones have their rectangles
            // checked.
            ASSERT_EQ(IsWindowVisible(frame_window) != FALSE, pane < count);
            if (pane >= count)
                continue;
            const RECT r = PaneRectInGrid(pane);
            const RECT expected{cells[pane].left + 3, cells[pane].top + 3, cells[pane].right - 3,
                                cells[pane].bottom - 3};
            EXPECT_TRUE(EqualRect(&r, &expected))
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
    }
}

TEST_F(HostingTest, EveryPaneHasItsOwnVideoWindow)
{
    std::set<HWND> seen;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        HWND video = PaneVideo(pane);
        ASSERT_TRUE(IsWindow(video)) << pane;
        wchar_t name[32];
        GetClassNameW(video, name, 32);
        EXPECT_STREQ(name, L"CasementVideo");
        // Each video window is two levels below the grid: video window, then its pane frame, then
        // the grid.
        EXPECT_EQ(GetParent(GetParent(video)), dialog_.video.ControlWindow());
        seen.insert(video);
    }
    EXPECT_EQ(seen.size(), 16u);
    // Pane numbers outside the range give no window, and the call still succeeds.
    EXPECT_EQ(PaneVideo(16), nullptr);
    EXPECT_EQ(PaneVideo(-1), nullptr);
}

TEST_F(HostingTest, SinglePaneDisplayShowsTheSelectedPaneAlone)
{
    SetCount(4);
    // A press and release on pane 2 selects it, and SetSinglePane then shows that pane alone.
    Mouse(PaneVideo(2), WM_LBUTTONDOWN, 5, 5);
    Mouse(PaneVideo(2), WM_LBUTTONUP, 5, 5);
    ui::DispatchArgs on;
    on.Bool(true);
    Call(kSetSinglePane, on);
    RECT client;
    GetClientRect(dialog_.video.ControlWindow(), &client);
    for (int pane = 0; pane < kPaneCount; ++pane)
        EXPECT_EQ(IsWindowVisible(GetParent(PaneVideo(pane))) != FALSE, pane == 2) << pane;
    const RECT r = PaneRectInGrid(2);
    EXPECT_EQ(r.right - r.left, client.right - 4);
    short state = -1, count = -1;
    ui::DispatchArgs refs;
    refs.I2Ref(&state).I2Ref(&count);
    Call(kGetDisplayState, refs);
    EXPECT_EQ(state, kSinglePaneDisplay);
    // The single-pane state does not change the window count of 4.
    EXPECT_EQ(count, 4);
}

// Traces the expected log. Button 2 turns zoom on ("1 5 1"), and button 0 turns off the sound set
// above ("1 1 0"). Button 3 reports on the press alone ("1 7 1"). The drag is reported from its
// start, 90,60, to its release, 20,30. The command for 9 panes gives "window count 9 0", and the
// command for 5 panes adds nothing.
TEST_F(HostingTest, MouseInputReachesTheSinkMapAsEvents)
{
    SetCount(4);
    ui::DispatchArgs zoom;
    zoom.I4(0).I2(1);
    Call(kSetZoomMode, zoom);
    ui::DispatchArgs sound_on;
    sound_on.I4(1).I4(kSoundButton).I2(1);
    Call(kSetPaneButton, sound_on);

    HWND strip1 = GetParent(PaneVideo(1));
    RECT strip;
    GetClientRect(strip1, &strip);
    // The middle of a button in pane 1's strip, in the strip's own client coordinates.
    const auto at_button = [&](int index) {
        const PaneRect b = StripButtonRect(index, strip.right);
        return POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    };
    const POINT zoom_button = at_button(2), sound_button = at_button(0), close_button = at_button(3);

    Mouse(strip1, WM_LBUTTONDOWN, zoom_button.x, zoom_button.y);
    Mouse(strip1, WM_LBUTTONUP, zoom_button.x, zoom_button.y);
    Mouse(strip1, WM_LBUTTONDOWN, sound_button.x, sound_button.y);
    Mouse(strip1, WM_LBUTTONUP, sound_button.x, sound_button.y);
    Mouse(strip1, WM_LBUTTONDOWN, close_button.x, close_button.y);
    Mouse(PaneVideo(2), WM_LBUTTONDOWN, 10, 10);
    Mouse(PaneVideo(2), WM_LBUTTONUP, 10, 10);
    // A double click gives only the double-click line, with no click line before it.
    Mouse(PaneVideo(3), WM_LBUTTONDBLCLK, 10, 10);
    // A zoom rectangle dragged from right to left in pane 0, and a press
    // without a drag, which is a click.
    Mouse(PaneVideo(0), WM_LBUTTONDOWN, 90, 60);
    Mouse(PaneVideo(0), WM_MOUSEMOVE, 50, 40);
    Mouse(PaneVideo(0), WM_LBUTTONUP, 20, 30);
    Mouse(PaneVideo(0), WM_LBUTTONDOWN, 20, 30);
    Mouse(PaneVideo(0), WM_LBUTTONUP, 20, 30);
    HWND grid = dialog_.video.ControlWindow();
    SendMessageW(grid, WM_COMMAND, kLayoutCommand + 9, 0);
    SendMessageW(grid, WM_COMMAND, kFullScreenCommand, 0);
    SendMessageW(grid, WM_COMMAND, kResetZoomCommand, 0);
    SendMessageW(grid, WM_COMMAND, kLayoutCommand + 5, 0); // no layout of 5 panes

    const std::vector<std::string> expected = {
        "pane button 1 5 1", "pane button 1 1 0",         "pane button 1 7 1", "click 2",
        "double click",      "zoom rect 0 90 60 20 30 0", "click 0",           "window count 9 0",
        "full screen 1",     "zoom reset 0 0 0",
    };
    EXPECT_EQ(dialog_.log, expected);
}

// During each click, the first map's handler disconnects the second map, yet the second map never
// handles a click, and the dialog's own map still logs both clicks.
TEST_F(HostingTest, ASinkThatLeavesDuringAnEventDoesNotBreakTheRound)
{
    // A second map on the same control, which the first one's click
    // handler disconnects while the control is firing.
    struct Listener
    {
        ui::EventSinkMap* other = nullptr;
        int clicks = 0;
        void OnClick(const ui::EventCall&)
        {
            ++clicks;
            if (other)
                other->Disconnect();
        }
    };
    Listener first, second;
    ui::EventSinkMap first_map, second_map;
    static const ui::EventSinkEntry<Listener> kClick[] = {
        {IDC_VIDEO_WINDOW, casement::kClick, &Listener::OnClick}};
    ASSERT_EQ(first_map.Connect(dialog_.Handle(), first, kClick), S_OK);
    ASSERT_EQ(second_map.Connect(dialog_.Handle(), second, kClick), S_OK);
    first.other = &second_map;
    for (int i = 0; i < 2; ++i) {
        Mouse(PaneVideo(1), WM_LBUTTONDOWN, 4, 4);
        Mouse(PaneVideo(1), WM_LBUTTONUP, 4, 4);
    }
    EXPECT_EQ(first.clicks, 2);
    EXPECT_EQ(second.clicks, 0);
    EXPECT_EQ(dialog_.log, (std::vector<std::string>{"click 1", "click 1"}));
}

std::vector<std::wstring> g_stopped;

// The report hook just records the name of each boundary that stopped an exception.
void RecordStopped(HWND, const wchar_t* boundary)
{
    g_stopped.push_back(boundary);
}

// Each exception from the handler is stopped at the event sink boundary and reported. Neither the
// next click nor the dialog's own map is affected.
TEST_F(HostingTest, AHandlerThatThrowsIsReportedAndTheNextEventStillArrives)
{
    struct Thrower
    {
        int clicks = 0;
        void OnClick(const ui::EventCall&)
        {
            ++clicks;
            throw std::runtime_error("click");
        }
    } thrower;
    ui::EventSinkMap map;
    static const ui::EventSinkEntry<Thrower> kClick[] = {
        {IDC_VIDEO_WINDOW, casement::kClick, &Thrower::OnClick}};
    ASSERT_EQ(map.Connect(dialog_.Handle(), thrower, kClick), S_OK);
    g_stopped.clear();
    ui::SetExceptionReport(&RecordStopped);
    for (int i = 0; i < 2; ++i) {
        Mouse(PaneVideo(1), WM_LBUTTONDOWN, 4, 4);
        Mouse(PaneVideo(1), WM_LBUTTONUP, 4, 4);
    }
    // The hook is removed before the checks, so later code does not add to g_stopped, which
    // outlives this test.
    ui::SetExceptionReport(nullptr);
    EXPECT_EQ(thrower.clicks, 2);
    EXPECT_EQ(g_stopped, (std::vector<std::wstring>{L"event sink", L"event sink"}));
    // The dialog's own map saw both clicks.
    EXPECT_EQ(dialog_.log, (std::vector<std::string>{"click 1", "click 1"}));
}

TEST_F(HostingTest, AMapWhoseOwnerGoesInItsHandlerCallsNoFurtherHandler)
{
    // Two handlers of the same event; the first deletes the map's owner,
    // and the map with it.
    static int later_calls = 0;
    struct Owner
    {
        ui::EventSinkMap map;
        // Deleting the owner also destroys its map while that map is handling this event.
        void OnClickFirst(const ui::EventCall&) { delete this; }
        void OnClickLater(const ui::EventCall&) { ++later_calls; }
    };
    static const ui::EventSinkEntry<Owner> kClicks[] = {
        {IDC_VIDEO_WINDOW, casement::kClick, &Owner::OnClickFirst},
        {IDC_VIDEO_WINDOW, casement::kClick, &Owner::OnClickLater},
    };
    auto* owner = new Owner;
    ASSERT_EQ(owner->map.Connect(dialog_.Handle(), *owner, kClicks), S_OK);
    later_calls = 0;
    Mouse(PaneVideo(1), WM_LBUTTONDOWN, 4, 4);
    Mouse(PaneVideo(1), WM_LBUTTONUP, 4, 4);
    // The map's second handler never ran once its owner was gone; the dialog's map still logged
    // the click.
    EXPECT_EQ(later_calls, 0);
    EXPECT_EQ(dialog_.log, (std::vector<std::string>{"click 1"}));
}

TEST_F(HostingTest, TheJournalRecordsEveryCallOfTheHelper)
{
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"dj", 0, path);
    // GetTempFileNameW with 0 creates the file, so deleting it lets the journal begin from no
    // file.
    DeleteFileW(path);
    // The journal writes one line per call, in this form: class id, dispid, kind, arguments, then
    // "->", the HRESULT and the result. For example, the unknown dispid 999 gives 0x80020003,
    // which is DISP_E_MEMBERNOTFOUND.
    SetEnvironmentVariableW(L"KESTRIN_DISPATCH_JOURNAL", path);
    SetCount(4);
    short state = -1, count = -1;
    ui::DispatchArgs refs, colour;
    refs.I2Ref(&state).I2Ref(&count);
    colour.UI4(0x7E5943);
    ui::DispatchResult result;
    dialog_.video.CallMethod(kGetDisplayState, refs, &result);
    dialog_.video.SetProperty(kBackColor, colour, &result);
    dialog_.video.GetProperty(kBackColor, &result);
    ui::DispatchArgs none;
    dialog_.video.CallMethod(999, none, &result);
    EXPECT_EQ(result.hr, DISP_E_MEMBERNOTFOUND);
    SetEnvironmentVariableW(L"KESTRIN_DISPATCH_JOURNAL", nullptr);

    std::ifstream file(Narrow(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    file.close();
    DeleteFileW(path);
    const std::string control = "{56405723-8E20-404C-B2DA-3CFE65D9D1A3}";
    const std::vector<std::string> expected = {
        control + " 10 method I4:4 -> 0x00000000 BOOL:-1",
        control + " 17 method I2&:0 I2&:4 -> 0x00000000 EMPTY",
        control + " 1 put UI4:0x7E5943 -> 0x00000000 EMPTY",
        control + " 1 get -> 0x00000000 UI4:0x7E5943",
        control + " 999 method -> 0x80020003 EMPTY",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ControlHosting, AnUnregisteredClassIdLeavesAnEmptyHostAndFailingCalls)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    ui::Dialog dialog(IDD_UNKNOWN_CONTROL);
    ASSERT_TRUE(dialog.Create());
    ui::ControlHost host;
    // The template names a class nobody registered, so Bind fails and the host holds no control,
    // while the dialog's other items are still made.
    EXPECT_FALSE(host.Bind(dialog.Handle(), IDC_UNKNOWN_CONTROL));
    EXPECT_EQ(host.CreationResult(), REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(IsWindow(dialog.GetDlgItem(IDC_NOTE)));
    ui::DispatchArgs args;
    args.I4(4);
    ui::DispatchResult result;
    host.CallMethod(kSetWindowCount, args, &result);
    EXPECT_FALSE(result.Succeeded());
    // A call through an empty host fails, and its result reads as 0.
    EXPECT_EQ(result.I4(), 0);

    ui::ControlHost made;
    const CLSID unknown = {0x0BADC1D0, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
    EXPECT_FALSE(made.Create(unknown, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, dialog.Handle(), 1500));
    EXPECT_EQ(made.CreationResult(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(made.Handle(), nullptr);

    // An event map over a control that is not there.
    struct Nobody
    {
        void On(const ui::EventCall&) {}
    } nobody;
    static const ui::EventSinkEntry<Nobody> kEvents[] = {{IDC_UNKNOWN_CONTROL, kClick, &Nobody::On}};
    ui::EventSinkMap map;
    // No control stands behind the item, so connecting events to it fails.
    EXPECT_TRUE(FAILED(map.Connect(dialog.Handle(), nobody, kEvents)));
    dialog.DestroyWindow();
    ui::EndControlHosting();
}

TEST(ControlHosting, AHostWhoseLongTextNamesNoControlStaysEmpty)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    ui::Dialog dialog(IDD_UNKNOWN_CONTROL);
    ASSERT_TRUE(dialog.Create());
    const std::wstring name(1000, L'x');
    // The host window is made directly, with 1000 characters of text that name no control, so it
    // gets no site and Bind fails.
    HWND host =
        CreateWindowExW(0, ui::kControlHostClass, name.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                        dialog.Handle(), reinterpret_cast<HMENU>(1501), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(ui::ControlHost::SiteOf(host), nullptr);
    ui::ControlHost bound;
    EXPECT_FALSE(bound.Bind(dialog.Handle(), 1501));
    EXPECT_TRUE(FAILED(bound.CreationResult()));
    dialog.DestroyWindow();
    ui::EndControlHosting();
}

// The control's windows are called by the system, through whose frames no
// exception may unwind: a message whose handling runs out of memory inside
// the control is left to the default procedure, and the control goes on.
TEST_F(HostingTest, AMessageThatRunsOutOfMemoryInTheControlIsLeftToTheDefault)
{
    struct MessageCase
    {
        const char* name;
        HWND window;
        UINT message;
        WPARAM wp;
        LPARAM lp;
    };
    const MessageCase cases[] = {
        {"a pane's menu", PaneVideo(1), WM_RBUTTONUP, 0, MAKELPARAM(5, 5)},
        {"the grid's menu command", dialog_.video.ControlWindow(), WM_COMMAND, kFullScreenCommand, 0},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        LRESULT answer = -1;
        // The lambda runs with allocation refused inside the named module. The result says whether
        // the refusal was installed, whether an allocation was refused, and whether an exception
        // escaped.
        const RefusedCall call = CallRefusingAllocation(
            "Casement.ocx", [&] { answer = SendMessageW(c.window, c.message, c.wp, c.lp); });
        ASSERT_TRUE(call.installed);
        EXPECT_TRUE(call.refused) << "allocates";
        EXPECT_FALSE(call.threw) << "an exception left the window procedure";
        // 0 is the default procedure's answer to both messages.
        EXPECT_EQ(answer, 0);
        // After the refused call, pane 1's window is still there and the control still answers
        // calls.
        EXPECT_TRUE(IsWindow(PaneVideo(1))) << "the control still answers";
    }
}

// The web map's window too: a script error whose text cannot be copied in
// the control is left to the default procedure.
TEST(ControlHosting, AWebMapMessageThatRunsOutOfMemoryIsLeftToTheDefault)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    {
        ui::Dialog dialog(IDD_UNKNOWN_CONTROL);
        ASSERT_TRUE(dialog.Create());
        ui::ControlHost web_map;
        ASSERT_TRUE(web_map.Create(belvash::kClassId, WS_CHILD | WS_VISIBLE, RECT{0, 0, 160, 120},
                                   dialog.Handle(), 1501));
        HWND window = web_map.ControlWindow();
        ASSERT_NE(window, nullptr);
        const std::wstring text = L"a script error on the page";
        // cbData counts bytes without a terminator: 26 characters give 52 bytes.
        COPYDATASTRUCT data{belvash::kFireScriptError, static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                            const_cast<wchar_t*>(text.data())};
        LRESULT answer = -1;
        const RefusedCall call = CallRefusingAllocation("Belvash.ocx", [&] {
            answer = SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        });
        ASSERT_TRUE(call.installed);
        EXPECT_TRUE(call.refused) << "allocates";
        EXPECT_FALSE(call.threw) << "an exception left the window procedure";
        // FALSE is the default procedure's answer to WM_COPYDATA; the same message sent again is
        // handled and answers TRUE.
        EXPECT_EQ(answer, FALSE);
        EXPECT_EQ(SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE)
            << "the next one is fired";
        dialog.DestroyWindow();
    }
    ui::EndControlHosting();
}

TEST(ControlHosting, CodeMadeControlsWorkAndTheModuleUnloadsAfterTheDialog)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    {
        ui::Dialog dialog(IDD_UNKNOWN_CONTROL);
        ASSERT_TRUE(dialog.Create());
        ui::ControlHost made;
        ASSERT_TRUE(
            made.Create(kClassId, WS_CHILD | WS_VISIBLE, RECT{0, 0, 160, 120}, dialog.Handle(), 1500));
        // The host made in code is a dialog item with id 1500, found like any template item.
        EXPECT_EQ(GetDlgItem(dialog.Handle(), 1500), made.Handle());
        ui::DispatchArgs args;
        args.I4(0);
        ui::DispatchResult result;
        made.CallMethod(kGetPaneWindow, args, &result);
        EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(result.I4()))));
        HMODULE module = GetModuleHandleW(L"Casement.ocx");
        ASSERT_NE(module, nullptr);
        auto can_unload = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllCanUnloadNow"));
        EXPECT_EQ(can_unload(), S_FALSE);
        dialog.DestroyWindow();
        // Destroying the dialog lets the module unload even though the host object is still in
        // scope.
        EXPECT_EQ(can_unload(), S_OK);
    }
    ui::EndControlHosting();
}

} // namespace
