// The map host page at 640 x 480 under Wine with the MapX stand-in: its
// navigation buttons and zoom slider in their places, the zoom scale at its
// ends (buttons, wheel, slider, frame zoom), the status text of a
// measurement, and the trail events that the map's own events end in.
#include "event_recorder.h"
#include "map_dialog.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/ui/event_sink.h"
#include "platform/ui/resources.h"
#include "standin_switches.h"
#include "while_error_box_open.h"
#include "window_capture.h"
#include "window_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using quillon_test::ErrorBoxLog;
using quillon_test::EventRecorder;
using quillon_test::FailSwitch;
using quillon_test::MapDialog;
using quillon_test::PageOf;
using quillon_test::Pump;
using quillon_test::RectIn;
using quillon_test::WhileErrorBoxOpen;

// The map window's size; every expected place in the layout test is an offset from kWidth, so the
// page's buttons and slider keep their distance from the map's right edge.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Passed with page_ to Bind so that mapx_ reaches the map control inside the page and not the page
// control itself.
constexpr int kMapId = 300;
// Dispatch ids of the map's zoom width and current tool; the journal and the failure switches name
// members by these same numbers, as in "Map 7 get".
constexpr DISPID kZoomWidth = 7;
constexpr DISPID kCurrentTool = 20;
// Method id that makes the map raise one of its own events, chosen by the number FireMapEvent
// passes.
constexpr DISPID kFireTestEvent = 900;
// Colours counted in window captures: the status text's red on its grey box, and the slider's
// thumb and channel.
constexpr COLORREF kStatusRed = RGB(255, 0, 0);
constexpr COLORREF kStatusGrey = RGB(208, 208, 208);
constexpr COLORREF kThumbBlue = RGB(150, 185, 225);
constexpr COLORREF kChannelGrey = RGB(110, 110, 110);

// Connected in OpenPage so the five page-control events listed here reach recorder_; the tests
// compare recorder_.seen against what these events produced, so an event left out of this list
// never shows there.
const ui::EventSinkEntry<EventRecorder> kControlEvents[] = {
    {IDC_VECTOR_MAP, quillon::kOnGMToolused, &EventRecorder::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMVehicledrawtrail, &EventRecorder::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMHyperlinkclick, &EventRecorder::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMVehiclevideolink, &EventRecorder::Record},
    {IDC_VECTOR_MAP, quillon::kOnGMVehiclePlaybackvideo, &EventRecorder::Record},
};

// A heap copy as the pop-up's link lines post it; the receiver frees it.
wchar_t* HeapText(const std::wstring& text)
{
    // One more than the length so the terminating null is copied too; the caller owns the array
    // and must release it with delete[].
    auto* copy = new wchar_t[text.size() + 1];
    std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
    return copy;
}

std::wstring TempFile(const wchar_t* prefix)
{
    // GetTempFileNameW with 0 as the unique number creates the file to reserve a name; deleting it
    // at once leaves only the name, so the file exists afterwards only if something wrote to it
    // while the journal variable pointed there.
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, prefix, 0, path);
    DeleteFileW(path);
    return path;
}

class QuillonPageTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE returns from SetUp as well when OpenPage fails, so no test body
        // runs on a half-built page.
        ASSERT_NO_FATAL_FAILURE(OpenPage());
        // The first view with a zoom width: level 0 at 64 degrees.
        SetZoom(64);
        // The pump lets the page handle the view change from the zoom set above before any test
        // starts measuring.
        Pump();
    }
    void OpenPage()
    {
        // OpenPage is also called by tests that destroyed the dialog and by the unloaded fixture,
        // so it must build everything again from nothing; each step needs the one before it.
        ui::SetResourceModule(GetModuleHandleW(nullptr));
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
        ASSERT_TRUE(dialog_.Create());
        // The dialog is 40 x 60 pixels larger than the map so the whole 640 x 480 map fits inside
        // it.
        SetWindowPos(dialog_.Handle(), nullptr, 0, 0, kWidth + 40, kHeight + 60, SWP_NOZORDER | SWP_NOMOVE);
        SetWindowPos(dialog_.map.Handle(), nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOMOVE);
        control_ = dialog_.map.ControlWindow();
        ASSERT_NE(control_, nullptr) << "is Quillon.ocx registered (Regocx.bat)?";
        // Every button, slider and status id is looked up under page_, not under the dialog.
        page_ = PageOf(control_);
        ASSERT_NE(page_, nullptr);
        ASSERT_TRUE(mapx_.Bind(page_, kMapId)) << "is MapX.ocx registered (Regocx.bat)?";
        // Events are connected last, so nothing raised while the page is being built reaches the
        // recorder.
        ASSERT_EQ(events_.Connect(dialog_.Handle(), recorder_, kControlEvents), S_OK);
    }
    void TearDown() override
    {
        // Disconnecting first keeps events raised while the dialog closes from reaching recorder_;
        // the handle is checked because several tests destroy the dialog themselves.
        events_.Disconnect();
        if (dialog_.Handle())
            DestroyWindow(dialog_.Handle());
        ui::EndControlHosting();
    }
    double Zoom() const
    {
        ui::DispatchResult result;
        mapx_.GetProperty(kZoomWidth, &result);
        // Each zoom level halves the width from 64, so level n reads back 64 / 2^n, for example 8
        // at level 3.
        return result.R8();
    }
    void SetZoom(double zoom)
    {
        ui::DispatchArgs value;
        value.R8(zoom);
        ui::DispatchResult result;
        mapx_.SetProperty(kZoomWidth, value, &result);
    }
    void SetTool(long tool)
    {
        ui::DispatchArgs value;
        value.I4(tool);
        ui::DispatchResult result;
        mapx_.SetProperty(kCurrentTool, value, &result);
    }
    long CurrentTool() const
    {
        ui::DispatchResult result;
        mapx_.GetProperty(kCurrentTool, &result);
        return result.I4();
    }
    void FireMapEvent(long event)
    {
        ui::DispatchArgs args;
        args.I4(event);
        ui::DispatchResult result;
        // The event number is passed as a single I4; the pump then lets the page's handlers and
        // anything they post run before the test checks.
        mapx_.CallMethod(kFireTestEvent, args, &result);
        Pump();
    }
    void Click(int id)
    {
        // BM_CLICK runs the button's click handler during SendMessageW; the pump delivers anything
        // posted in response.
        SendMessageW(GetDlgItem(page_, id), BM_CLICK, 0, 0);
        Pump();
    }
    void Wheel(short delta)
    {
        RECT map;
        // The wheel message carries screen coordinates, so the point is 100 pixels in from the
        // map's top-left corner on screen; a positive delta zooms in and a negative one out, as
        // the wheel test shows.
        GetWindowRect(mapx_.ControlWindow(), &map);
        SendMessageW(mapx_.ControlWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta),
                     MAKELPARAM(map.left + 100, map.top + 100));
        Pump();
    }

    MapDialog dialog_;
    // mapx_ is bound to the map inside the page, while dialog_.map hosts the page control; methods
    // of the page control go through dialog_.map.
    ui::ControlHost mapx_;
    ui::EventSinkMap events_;
    EventRecorder recorder_;
    // The hosted control's window; link messages and timer ticks are sent to it directly.
    HWND control_ = nullptr;
    HWND page_ = nullptr;
};

TEST_F(QuillonPageTest, ButtonsAndSliderStandInTheirPlacesByTheRightEdge)
{
    struct Place
    {
        int id;
        int x;
        int y;
        int width;
        int height;
    };
    // Buttons 206, 210 and 207 stack 40 pixels left of the right edge, with 208 and 209 either
    // side of 210; slider 205 runs from y 80 to 188, between 211 and 212.
    const int r = kWidth;
    const Place places[] = {
        {206, r - 40, 5, 15, 15},   {207, r - 40, 45, 15, 15},  {208, r - 60, 25, 15, 15},
        {209, r - 20, 25, 15, 15},  {210, r - 40, 25, 15, 15},  {211, r - 40, 65, 15, 15},
        {212, r - 40, 188, 15, 15}, {205, r - 40, 80, 15, 108},
    };
    for (const Place& place : places) {
        HWND item = GetDlgItem(page_, place.id);
        ASSERT_NE(item, nullptr) << place.id;
        EXPECT_TRUE(IsWindowVisible(item)) << place.id;
        // RectIn gives the item's rectangle in page_ coordinates, so the widths and heights come
        // from right minus left and bottom minus top.
        const RECT rect = RectIn(item, page_);
        EXPECT_EQ(rect.left, place.x) << place.id;
        EXPECT_EQ(rect.top, place.y) << place.id;
        EXPECT_EQ(rect.right - rect.left, place.width) << place.id;
        EXPECT_EQ(rect.bottom - rect.top, place.height) << place.id;
    }
    // The status text waits, hidden, in the top-left corner.
    HWND status = GetDlgItem(page_, 213);
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(IsWindowVisible(status));
    const RECT rect = RectIn(status, page_);
    // The hidden box is 180 x 15 pixels; the measurement test counts colours in this same
    // rectangle.
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 190);
    EXPECT_EQ(rect.bottom, 25);
}

TEST_F(QuillonPageTest, ZoomButtonsStopAtTheEndsOfTheScaleAndTheSliderFollows)
{
    Click(212); // at level 0
    EXPECT_EQ(Zoom(), 64);
    // Each click of 211 halves the width, so level 10 expects 64 / 1024 = 0.0625; exact comparison
    // of doubles holds because dividing by powers of two is exact.
    for (int level = 1; level <= 10; ++level) {
        Click(211);
        EXPECT_EQ(Zoom(), 64.0 / (1 << level)) << level;
    }
    Click(211); // at level 10
    EXPECT_EQ(Zoom(), 64.0 / 1024);

    capture_test::WindowPicture top(page_);
    // At the last level the thumb sits at the top of the channel, so more than 20 thumb-blue
    // pixels lie in the top 15 rows and none at the foot; at level 0 it is the other way round.
    EXPECT_GT(top.Count(RECT{kWidth - 40, 80, kWidth - 25, 95}, kThumbBlue), 20);
    EXPECT_EQ(top.Count(RECT{kWidth - 40, 170, kWidth - 25, 188}, kThumbBlue), 0);

    Click(210); // back to the first view and level 0
    EXPECT_EQ(Zoom(), 64);
    Pump();
    capture_test::WindowPicture bottom(page_);
    EXPECT_EQ(bottom.Count(RECT{kWidth - 40, 80, kWidth - 25, 95}, kThumbBlue), 0);
    EXPECT_GT(bottom.Count(RECT{kWidth - 40, 170, kWidth - 25, 188}, kThumbBlue), 20);
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    // The picture is saved to the working directory for a person to look at; no check reads the
    // file.
    bottom.SaveBmp(std::wstring(folder) + L"\\quillon_page.bmp");
}

TEST_F(QuillonPageTest, TheWheelAtTheEndsOfTheScaleLeavesTheMapAlone)
{
    const std::wstring journal = TempFile(L"qw");
    // The journal is named only around the first wheel message, so the file holds just the map
    // calls made during that one zoom-out.
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", journal.c_str());
    Wheel(-WHEEL_DELTA); // at level 0
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", nullptr);
    EXPECT_EQ(Zoom(), 64);
    // Suppressed: the map did not zoom, so no view change made the page
    // read or write the zoom width.
    std::ifstream file(journal.c_str());
    std::string line, lines;
    while (std::getline(file, line))
        lines += line + "\n";
    file.close();
    DeleteFileW(journal.c_str());
    // A line starting "Map 7 " would mean the zoom width was read or written; a file never written
    // gives no lines and passes as well.
    EXPECT_EQ(lines.find("Map 7 "), std::string::npos) << lines;

    Wheel(WHEEL_DELTA);
    EXPECT_EQ(Zoom(), 32); // one level in, by the map itself
    // Nine clicks from level 1, which the wheel reached, end at level 10: 64 / 2 / 2^9 = 64 /
    // 1024.
    for (int i = 0; i < 9; ++i)
        Click(211);
    EXPECT_EQ(Zoom(), 64.0 / 1024);
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(Zoom(), 64.0 / 1024);
}

TEST_F(QuillonPageTest, TheSliderSetsTheLevelItShowsWhenReleased)
{
    // Slider positions run opposite to zoom levels: position 0 is level 10 and position 10 is
    // level 0.
    HWND slider = GetDlgItem(page_, 205);
    ASSERT_NE(slider, nullptr);
    // A press at the top of the channel makes the thumb jump to position 0.
    SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 7));
    Pump();
    EXPECT_EQ(Zoom(), 64) << "moving alone changes nothing";
    SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(7, 7));
    Pump();
    // Only the release applies the position shown, here 0, so the width becomes that of level 10.
    EXPECT_EQ(Zoom(), 64.0 / 1024);
    SendMessageW(slider, WM_KEYDOWN, VK_NEXT, 0); // page down: back to 10
    Pump();
    EXPECT_EQ(Zoom(), 64);
}

TEST_F(QuillonPageTest, PanButtonsMoveTheMapUnderTheSlider)
{
    ui::DispatchResult before, after;
    mapx_.GetProperty(9, &before); // centre latitude
    Click(206);
    mapx_.GetProperty(9, &after);
    EXPECT_GT(after.R8(), before.R8()); // 40 pixels north
    EXPECT_EQ(Zoom(), 64);
    // The map redrew under the transparent slider, which drew itself again.
    capture_test::WindowPicture picture(page_);
    // More than 90 channel-grey pixels over the 15 x 108 slider area, and thumb blue at its foot
    // for level 0, show the slider painted over the moved map.
    EXPECT_GT(picture.Count(RECT{kWidth - 40, 80, kWidth - 25, 188}, kChannelGrey), 90);
    EXPECT_GT(picture.Count(RECT{kWidth - 40, 170, kWidth - 25, 188}, kThumbBlue), 20);
}

TEST_F(QuillonPageTest, AFrameZoomAtTheLastLevelDoesNothing)
{
    // Under tool 11 a left-button drag is a frame zoom; from level 0 the first drag goes one level
    // in, to 32.
    SetTool(11);
    HWND map = mapx_.ControlWindow();
    auto drag = [&] {
        SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
        SendMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 180));
        SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(200, 180));
        Pump();
    };
    drag();
    EXPECT_EQ(Zoom(), 32);
    for (int i = 0; i < 9; ++i)
        Click(211);
    const double deepest = Zoom();
    EXPECT_EQ(deepest, 64.0 / 1024);
    drag();
    // At level 10 the same drag leaves the width as it was instead of zooming past the scale.
    EXPECT_EQ(Zoom(), deepest);
}

TEST_F(QuillonPageTest, AMeasuredAreaShowsInRedOnGreyInTheCorner)
{
    FireMapEvent(11); // poly tool 10 over two points: no area
    HWND status = GetDlgItem(page_, 213);
    ASSERT_TRUE(IsWindowVisible(status));
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    capture_test::WindowPicture picture(page_);
    picture.SaveBmp(std::wstring(folder) + L"\\quillon_status.bmp");
    const RECT box{10, 10, 190, 25};
    // The box is 180 x 15 = 2700 pixels; more than half of them, 1350, grey and over 30 red mean
    // red text on a grey ground.
    const int red = picture.Count(box, kStatusRed), grey = picture.Count(box, kStatusGrey);
    EXPECT_GT(red, 30);
    EXPECT_GT(grey, 180 * 15 / 2);
    // The map's ground does not show through the box.
    EXPECT_EQ(picture.Count(box, RGB(236, 240, 226)), 0);
}

TEST_F(QuillonPageTest, TrailsEndOnlyUnderTheTrailToolsAndAnEmptyOneReportsNothing)
{
    FireMapEvent(-607); // right button up under the neutral tool
    FireMapEvent(-601); // double click under the neutral tool
    // Neither event ends a trail under the neutral tool, so nothing is recorded.
    EXPECT_TRUE(recorder_.seen.empty());

    // Tools 6 and 7 end a trail on the same map events; the text starts 10:1| under tool 6 and
    // 10:0| under tool 7, and with no point clicked nothing follows the bar.
    SetTool(6);
    FireMapEvent(-601);
    SetTool(7);
    FireMapEvent(-607);
    const std::vector<std::wstring> expected = {L"10:1|", L"10:0|"};
    EXPECT_EQ(recorder_.seen, expected);
}

TEST_F(QuillonPageTest, LinkMessagesThatNoLinkPostedAreIgnored)
{
    // Texts of this program and numbers that are no texts: the control
    // takes none of them and fires nothing (its links' own clicks are
    // tested with the pop-ups).
    static const wchar_t shown[] = L"a", kind[] = L"4";
    wchar_t* heap_shown = HeapText(L"3");
    wchar_t* heap_kind = HeapText(L"2");
    // Pointers to static text, to heap text, arbitrary numbers and null all go out under the same
    // message number; none of them may be taken by the control.
    PostMessageW(control_, 0x47B, reinterpret_cast<WPARAM>(shown), reinterpret_cast<LPARAM>(kind));
    PostMessageW(control_, 0x47B, reinterpret_cast<WPARAM>(heap_shown), reinterpret_cast<LPARAM>(heap_kind));
    PostMessageW(control_, 0x47B, 0x12345678, 0x9ABCDEF0);
    PostMessageW(control_, 0x47B, 0, 0);
    Pump();
    EXPECT_TRUE(recorder_.seen.empty());
    // The heap texts are still intact afterwards, so the control did not take them over; the test
    // releases them itself.
    EXPECT_EQ(std::wstring(heap_shown), L"3");
    EXPECT_EQ(std::wstring(heap_kind), L"2");
    delete[] heap_shown;
    delete[] heap_kind;
}

TEST_F(QuillonPageTest, AHostThatStartsATrailWhenOneEndsKeepsIt)
{
    struct Restarter
    {
        ui::ControlHost* map;
        // Runs when the trail ends and at once asks the page control to open a new trail with
        // argument 0.
        void OnTrailEnded(const ui::EventCall&)
        {
            ui::DispatchArgs args;
            args.I2(0);
            ui::DispatchResult result;
            map->CallMethod(quillon::kGMVehicleopendrawtrail, args, &result);
        }
    } restarter{&dialog_.map};
    static const ui::EventSinkEntry<Restarter> kTrailEnded[] = {
        {IDC_VECTOR_MAP, quillon::kOnGMVehicledrawtrail, &Restarter::OnTrailEnded}};
    ui::EventSinkMap map;
    // A second connection beside events_, so both the recorder and the restarter get the trail
    // event.
    ASSERT_EQ(map.Connect(dialog_.Handle(), restarter, kTrailEnded), S_OK);
    SetTool(6);
    FireMapEvent(-601);
    EXPECT_EQ(CurrentTool(), 7); // the open trail the handler started
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page_, 213)));
    // Disconnected here because TearDown only disconnects events_.
    map.Disconnect();
}

TEST_F(QuillonPageTest, AMapErrorInAHandlerIsShownInMapXsWordsAndTheControlGoesOn)
{
    HWND map = mapx_.ControlWindow();
    struct Case
    {
        const wchar_t* member;
        std::function<void()> act;
    };
    // Each case names the member the failure switch makes the map refuse, as "Map <id> get" or
    // "Map <id> method", and an action that makes a page handler use that member.
    const Case cases[] = {
        // The view change reads the zoom width.
        {L"Map 7 get", [&] { SetZoom(32); }},
        // A frame zoom zooms the map.
        {L"Map 35 method",
         [&] {
             SetTool(11);
             SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
             SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(200, 180));
         }},
        // A double click reads the current tool.
        {L"Map 20 get", [&] { SendMessageW(map, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100)); }},
        // The pop-up's timer asks where its anchor is now.
        {L"Map 34 method",
         [&] {
             ShowWindow(quillon_test::PopUpOf(page_), SW_SHOWNOACTIVATE);
             SendMessageW(control_, WM_TIMER, 1, 0);
         }},
    };
    for (const Case& c : cases) {
        ErrorBoxLog errors;
        {
            // Scoped so the switch is off again before the checks and before the next case runs.
            const FailSwitch fail(c.member);
            c.act();
            Pump();
        }
        std::wstring member(c.member);
        EXPECT_EQ(errors.Take(),
                  "The MapX stand-in refuses " + std::string(member.begin(), member.end()) + "\n");
        // The control's window survives the failed handler.
        EXPECT_TRUE(IsWindow(control_)) << testing::PrintToString(member);
    }
    // The pop-up whose anchor could not be followed is gone.
    EXPECT_FALSE(IsWindowVisible(quillon_test::PopUpOf(page_)));

    // The window's end redraws the map once its trails are gone.
    ErrorBoxLog errors;
    {
        // Refusing this member during the dialog's destruction must still show exactly one box and
        // let the close finish.
        const FailSwitch fail(L"Map -550 method");
        DestroyWindow(dialog_.Handle());
    }
    EXPECT_EQ(errors.Take(), "The MapX stand-in refuses Map -550 method\n");
}

TEST_F(QuillonPageTest, AHostClosedByAHandlerOfAnEventLetsTheControlEndItsWork)
{
    // The host's handler lets go of its connection and closes the dialog,
    // as a host does when an event tells it to.
    struct Closer
    {
        ui::EventSinkMap map;
        HWND dialog = nullptr;
        void Close(const ui::EventCall&)
        {
            // Dropping its own connection inside the handler releases the last outside hold on the
            // control, so the control may be destroyed while it is still raising the event.
            map.Disconnect();
            DestroyWindow(dialog);
        }
    };
    struct Case
    {
        const char* name;
        DISPID event;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a method's event", quillon::kOnGMLnglattogeography,
         [&] {
             ui::DispatchArgs args;
             args.R8(116.4).R8(39.9);
             ui::DispatchResult result;
             dialog_.map.CallMethod(quillon::kGMGetgeographybylnglat, args, &result);
         }},
        {"a mouse message's event", quillon::kOnGMVehicledrawtrail,
         [&] {
             SetTool(6);
             SendMessageW(mapx_.ControlWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
         }},
        {"the map's test event", quillon::kOnGMVehicledrawtrail,
         [&] {
             SetTool(7);
             FireMapEvent(-601);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case closed the dialog, so the page is built again; OpenPage alone does not
        // apply SetUp's zoom.
        if (!dialog_.Handle()) {
            ASSERT_NO_FATAL_FAILURE(OpenPage());
        }
        // Nothing but the closing handler holds the control.
        events_.Disconnect();
        Closer closer;
        closer.dialog = dialog_.Handle();
        const ui::EventSinkEntry<Closer> entries[] = {{IDC_VECTOR_MAP, c.event, &Closer::Close}};
        ASSERT_EQ(closer.map.Connect(dialog_.Handle(), closer, entries), S_OK);
        c.act();
        Pump();
        // The dialog is gone and the process goes on, so the control finished its work after its
        // host closed.
        EXPECT_FALSE(IsWindow(closer.dialog));
    }
}

TEST_F(QuillonPageTest, AHostClosedWhileTheErrorBoxOfAPageMessageIsOpenEndsNothingTwice)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a zoom button", [&] { SendMessageW(GetDlgItem(page_, 211), BM_CLICK, 0, 0); }},
        {"the slider", [&] { SendMessageW(page_, 0x0400 + 9426, 205, 3); }},
        // The map reports the view change of the zoom, and its handler fails.
        {"a zoom whose view change fails", [&] { SendMessageW(GetDlgItem(page_, 210), BM_CLICK, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that closed the host leaves no dialog, so the page is rebuilt with the same first
        // view that SetUp makes.
        if (!dialog_.Handle()) {
            ASSERT_NO_FATAL_FAILURE(OpenPage());
            SetZoom(64);
            Pump();
        }
        // Nothing but the host holds the control.
        events_.Disconnect();
        HWND dialog = dialog_.Handle();
        {
            // The host closes while the box is open, as a user may from a
            // window the box does not disable.
            const WhileErrorBoxOpen closer(dialog, [dialog] { DestroyWindow(dialog); });
            // Failing the zoom width read makes each of the three actions end in an error box.
            const FailSwitch fail(L"Map 7 get");
            c.act();
            Pump();
            // A box did open, so the dialog was closed while it was open and not afterwards.
            EXPECT_NE(closer.box(), nullptr);
        }
        Pump();
        EXPECT_FALSE(IsWindow(dialog));
    }
}

TEST_F(QuillonPageTest, ClickedTrailPointsAreReportedAndAClosedTrailEndsAtItsFirstPoint)
{
    HWND map = mapx_.ControlWindow();
    auto click = [&](int x, int y) {
        SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    // Under tool 6 two clicks and a double click give a closed trail; under tool 7 one click and a
    // double click give an open one.
    SetTool(6);
    click(320, 240);
    click(420, 240);
    SendMessageW(map, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(420, 240));
    Pump();
    SetTool(7);
    click(320, 240);
    SendMessageW(map, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(320, 240));
    Pump();
    ASSERT_EQ(recorder_.seen.size(), 2u);
    // Items "longitude-latitude," as the map reports the clicks.
    const std::wstring closed = recorder_.seen[0], open = recorder_.seen[1];
    // rfind(prefix, 0) == 0 tests that the text starts with the prefix; both prefixes are five
    // characters long, hence substr(5).
    ASSERT_EQ(closed.rfind(L"10:1|", 0), 0u) << closed;
    ASSERT_EQ(open.rfind(L"10:0|", 0), 0u) << open;
    const std::wstring first = open.substr(5);
    // Both trails start at (320, 240), so the open trail's single item, with its one comma, is
    // also the closed trail's first point.
    EXPECT_EQ(std::count(first.begin(), first.end(), L','), 1) << first;
    EXPECT_NE(first.find(L'-'), std::wstring::npos);
    const std::wstring trail = closed.substr(5);
    // Two clicked points plus the first point repeated to close the trail give three items, each
    // ending in a comma.
    EXPECT_EQ(std::count(trail.begin(), trail.end(), L','), 3) << trail;
    EXPECT_EQ(trail.rfind(first, 0), 0u) << trail;
    EXPECT_EQ(trail.substr(trail.size() - first.size()), first) << trail;
}

TEST_F(QuillonPageTest, AMeasuredRouteAsksTheMapForEachLegAndShowsTheTotal)
{
    HWND map = mapx_.ControlWindow();
    SetTool(9);
    const std::wstring journal = TempFile(L"qd");
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", journal.c_str());
    // Three points give two legs, 200 to 300 and 300 to 400, so two "Map 37 method" lines are
    // expected in the journal.
    for (int x : {200, 300, 400}) {
        SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 200));
        SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(x, 200));
    }
    SendMessageW(map, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(400, 200));
    Pump();
    SetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", nullptr);
    std::ifstream file(journal.c_str());
    std::string line;
    int legs = 0;
    while (std::getline(file, line))
        legs += line.rfind("Map 37 method", 0) == 0 ? 1 : 0;
    file.close();
    DeleteFileW(journal.c_str());
    EXPECT_EQ(legs, 2);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page_, 213)));
}

class QuillonUnloadedPageTest : public QuillonPageTest
{
  protected:
    // Skips SetUp's SetZoom, so the map has no view yet when the test starts.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenPage()); }
};

TEST_F(QuillonUnloadedPageTest, TheWholeMapButtonDoesNothingBeforeTheMapHasAView)
{
    ErrorBoxLog errors;
    const double zoom = Zoom();
    Click(210);
    EXPECT_EQ(Zoom(), zoom);
    EXPECT_TRUE(IsWindow(page_));
    // An empty log means the button showed no error box either.
    EXPECT_EQ(errors.Take(), "");
}

} // namespace
