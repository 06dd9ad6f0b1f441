// The map control's view and tools under Wine with the MapX stand-in: the
// host's zoom levels, the host's point tool, the map saved as a picture,
// and the info pop-up of a drawn point.
#include "map_session.h"
#include "mapcontrol/quillon_ids.h"
#include "standin_switches.h"
#include "window_capture.h"
#include "window_steps.h"

#include <gtest/gtest.h>

namespace {

using namespace quillon;
using quillon_test::MapSession;
using quillon_test::Pump;

constexpr int kMapWidth = 640;
// The map's client size in pixels: the tests click its centre (320, 240) and size the saved
// picture from it.
constexpr int kMapHeight = 480;
// Pure blue; UnderlinedRuns counts only pixels of exactly this colour, so blended edge pixels of
// the links never count.
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

// GetTempPathW's path ends in a backslash, so callers append a name straight on, as the levels
// test does.
std::wstring TempFolder()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

// Filled through references by CurrentRange; a level still at -1 means the control never wrote it.
struct Range
{
    double longitude = 0;
    double latitude = 0;
    short level = -1;
};

// EnumThreadWindows callback: returning FALSE stops the walk at the first visible window of the
// pop-up's size and hands it back through the HWND that found points to; a hidden window of that
// size is passed over.
BOOL CALLBACK FindVisiblePopUp(HWND window, LPARAM found)
{
    RECT rect;
    GetWindowRect(window, &rect);
    if (IsWindowVisible(window) && rect.right - rect.left == 317 && rect.bottom - rect.top == 232) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The visible pop-up of this thread (317 x 232), or null.
HWND VisiblePopUp()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindVisiblePopUp, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs the queue until the condition holds or the watchdog's time is out.
template <class Condition> bool PumpUntil(Condition condition, DWORD limit_ms)
{
    // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > limit_ms)
            return false;
        // Sleeps up to 10 ms or until input arrives, so the loop does not spin, then dispatches
        // what came before rechecking; false comes back only once the limit has passed with the
        // condition still false.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    return true;
}

// Each link is underlined: the blue runs of the row with the most blue.
int UnderlinedRuns(const capture_test::WindowPicture& picture)
{
    // The underline is the longest line of link blue, so the row with the most blue pixels is
    // taken as the underline row; ties keep the upper row, and with no blue at all row 0 is used
    // and yields 0 runs.
    int best_row = 0, best = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const int blue = picture.Count(RECT{0, y, picture.Width(), y + 1}, kLinkBlue);
        if (blue > best) {
            best = blue;
            best_row = y;
        }
    }
    int runs = 0;
    for (int x = 0; x < picture.Width(); ++x)
        runs += picture.At(x, best_row) == kLinkBlue && (x == 0 || picture.At(x - 1, best_row) != kLinkBlue);
    return runs;
}

class QuillonViewTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // An assertion failing in SetUp ends the test before its body runs, so no body works on an
        // unopened session.
        ASSERT_TRUE(map_.Open()) << "are Quillon.ocx and MapX.ocx registered (Regocx.bat)?";
        map_.Load();
    }
    Range CurrentRange()
    {
        Range range;
        ui::DispatchArgs args;
        // The control writes the centre and the level back through these three references.
        args.R8Ref(&range.longitude).R8Ref(&range.latitude).I2Ref(&range.level);
        EXPECT_EQ(map_.CallI2(kGMGetmapcurrentrange, args), 0);
        return range;
    }
    void Call(DISPID method, short value)
    {
        ui::DispatchArgs args;
        args.I2(value);
        EXPECT_EQ(map_.CallI2(method, args), 0);
    }
    // Returns the control's raw result, so the tests can check refusal (0) as well as success (1).
    short SaveMap(const std::wstring& folder, const wchar_t* name)
    {
        ui::DispatchArgs args;
        args.Bstr(folder.c_str()).Bstr(name);
        return map_.CallI2(kGMSavecurrentmaptobmp, args);
    }
    MapSession map_;
};

TEST_F(QuillonViewTest, HostZoomLevelsAreBroughtOntoTheScale)
{
    EXPECT_EQ(CurrentRange().level, 0);
    // Zoom 15 lands on level 10 and -3 on level 0, with the centre kept at 116.4, 39.92; zooming
    // out at level 0 still reports 0 and leaves the level alone.
    Call(kGMSetmapzoom, 15);
    Pump();
    Range range = CurrentRange();
    EXPECT_EQ(range.level, 10);
    EXPECT_NEAR(range.longitude, 116.4, 1e-9);
    EXPECT_NEAR(range.latitude, 39.92, 1e-9);
    Call(kGMSetmapzoom, -3);
    Pump();
    EXPECT_EQ(CurrentRange().level, 0);
    EXPECT_EQ(map_.CallI2(kGMMapzoomout), 0); // at the end already
    EXPECT_EQ(CurrentRange().level, 0);
    EXPECT_EQ(map_.CallI2(kGMMapzoomin), 0);
    EXPECT_EQ(CurrentRange().level, 1);

    ui::DispatchArgs centre;
    centre.R8(116.2).R8(39.7);
    EXPECT_EQ(map_.CallI2(kGMSetmapcenter, centre), 0);
    range = CurrentRange();
    EXPECT_NEAR(range.longitude, 116.2, 1e-9);
    EXPECT_NEAR(range.latitude, 39.7, 1e-9);
}

TEST_F(QuillonViewTest, ThePointOfTheHostsPointToolGoesWhenTheHostSwitchesToTool0)
{
    Call(kGMSetcurrenttool, 1);
    EXPECT_EQ(map_.CallI2(kGMGetcurrenttool), 1);
    // Clicking the centre with tool 1 adds a point at the map centre to the Cars layer.
    map_.ClickMap(kMapWidth / 2, kMapHeight / 2);
    ASSERT_EQ(map_.events.seen.size(), 2u); // the load, then the tool
    const std::wstring used = map_.events.seen[1];
    // rfind from position 0 matches only at the start, so this is a prefix check that leaves the
    // rest of the event text free.
    EXPECT_EQ(used.rfind(L"3:1|116.400000:39.920000:", 0), 0u) << used;
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.4, 39.92), 1);

    // Picking the tool already in use keeps its point; picking 0 deletes it and the tool then
    // reads 1001, the value closing the frame zoom also returns to.
    Call(kGMSetcurrenttool, 1); // the same tool: nothing
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.4, 39.92), 1);
    Call(kGMSetcurrenttool, 0);
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.4, 39.92), 0);
    EXPECT_EQ(map_.CallI2(kGMGetcurrenttool), 1001);
    Call(kGMSetcurrenttool, 4);
    EXPECT_EQ(map_.CallI2(kGMGetcurrenttool), 4);
    EXPECT_EQ(map_.CallI2(kGMOpenframezoom), 0);
    EXPECT_EQ(map_.CallI2(kGMGetcurrenttool), 11);
    EXPECT_EQ(map_.CallI2(kGMCloseframezoom), 0);
    EXPECT_EQ(map_.CallI2(kGMGetcurrenttool), 1001);
}

TEST_F(QuillonViewTest, TheMapPictureNeedsAPlainNameAndMakesItsFolderLevelByLevel)
{
    const std::wstring top = TempFolder() + L"quillon_view_levels";
    const std::wstring folder = top + L"\\two\\three";
    // Removes leftovers deepest first because RemoveDirectoryW removes only empty folders;
    // DeleteFileW on a folder or RemoveDirectoryW on the file simply fails.
    for (const std::wstring& level : {folder + L"\\map.bmp", folder, top + L"\\two", top}) {
        DeleteFileW(level.c_str());
        RemoveDirectoryW(level.c_str());
    }
    // Names with a parent step, either slash or a drive colon are refused with 0 before any folder
    // is made, which the next check confirms on the top folder.
    for (const wchar_t* name : {L"..\\x", L"a/b", L"c:d", L".."})
        EXPECT_EQ(SaveMap(folder, name), 0) << name;
    EXPECT_EQ(GetFileAttributesW(top.c_str()), INVALID_FILE_ATTRIBUTES); // nothing made

    // A plain name is saved as map.bmp once all three missing folder levels are made.
    EXPECT_EQ(SaveMap(folder, L"map"), 1);
    const std::wstring file = folder + L"\\map.bmp";
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
    // 54 header bytes (14 file, 40 info) then 2 bytes a pixel: 54 + 640 * 2 * 480 = 614454, with
    // no row padding since 1280 is a multiple of four.
    EXPECT_EQ(data.nFileSizeLow, 54u + kMapWidth * 2u * kMapHeight);
    for (const std::wstring& level : {file, folder, top + L"\\two", top}) {
        DeleteFileW(level.c_str());
        RemoveDirectoryW(level.c_str());
    }
}

TEST_F(QuillonViewTest, AClickOnADrawnPointShowsItsTwoLinksAndAPanHidesThePopUp)
{
    ui::DispatchArgs point;
    point.Bstr(L"depot")
        .Bstr(L"Depot")
        .R8(116.4)
        .R8(39.92)
        .Bstr(L"open all day\r\n")
        .Bstr(L"Links:")
        .Bstr(L"a\r\nb\r\n")
        .Bstr(L"")
        .I2(1);
    ASSERT_EQ(map_.CallI2(kGMDrawpoint, point), 0);
    map_.SetMapTool(8);
    map_.ClickMap(kMapWidth / 2, kMapHeight / 2);
    HWND tip = VisiblePopUp();
    ASSERT_NE(tip, nullptr);
    // The pop-up's child 202 holds the links; its two lines "a" and "b" should draw as two
    // underlined runs.
    HWND links = GetDlgItem(tip, 202);
    ASSERT_NE(links, nullptr);
    // The new window reaches the screen when the display has shown it.
    int runs = 0;
    // The assignment inside the lambda keeps the last count for the check below; the wait stops at
    // two runs, so a timeout leaves the smaller count for that check to report.
    PumpUntil([&] { return (runs = UnderlinedRuns(capture_test::WindowPicture(links))) >= 2; }, 5000);
    EXPECT_EQ(runs, 2);
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    // The pop-up's picture is written to the working folder for a person to look at; nothing reads
    // it back.
    capture_test::WindowPicture(tip).SaveBmp(std::wstring(folder) + L"\\quillon_view_tip.bmp");

    // The pan button moves the map under the pop-up's anchor.
    SendMessageW(GetDlgItem(map_.Page(), 206), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(tip); }, 5000)) << "the pop-up stayed";

    ui::DispatchArgs none;
    // Closing a pop-up the pan already hid still returns 0 and leaves it hidden.
    EXPECT_EQ(map_.CallI2(kGMCloseTipWindow, none), 0);
    EXPECT_FALSE(IsWindowVisible(tip));
}

} // namespace

namespace {

TEST_F(QuillonViewTest, NameSearchesTakeTheHostsTextLiterallyAndSkipTheControlsLayers)
{
    // Clearing first makes the seven events below the only ones counted; drawing the point adds
    // none.
    map_.events.seen.clear();
    auto search = [&](DISPID method, const wchar_t* text) {
        ui::DispatchArgs args;
        args.Bstr(text);
        return map_.CallI2(method, args);
    };
    // A point of the control's own named like a gate is not a map name.
    ui::DispatchArgs point;
    point.Bstr(L"p").Bstr(L"Gate 9").R8(116.5).R8(39.9).Bstr(L"").Bstr(L"").Bstr(L"").Bstr(L"").I2(0);
    map_.CallI2(kGMDrawpoint, point);

    // Quotes in the text are matched as characters: "5\" Ga" finds a name and recentres on 116.2,
    // 39.8, while "Nowhere" reports 0 and the centre stays.
    EXPECT_EQ(search(kGMGeographychange, L"5\" Ga"), 0);
    EXPECT_NEAR(map_.CentreX(), 116.2, 1e-9);
    EXPECT_NEAR(map_.CentreY(), 39.8, 1e-9);
    EXPECT_EQ(search(kGMGeographychange, L"Nowhere"), 0);
    EXPECT_NEAR(map_.CentreX(), 116.2, 1e-9);
    EXPECT_EQ(search(kGMGetlnglatbygeography, L"Gate"), 0);
    // Text holding quotes and a like pattern is still taken literally: its event reports no match.
    EXPECT_EQ(search(kGMGetlnglatbygeography, L"\" or Name like \"%"), 0);
    // Each list search returns 1, but the events show the control's own "Gate 9" point is left out
    // of every list, and its exact name reports 0 names.
    EXPECT_EQ(search(kGMGeographytogeographys, L"Gate"), 1);
    EXPECT_EQ(search(kGMGeographytogeographys, L"\""), 1);
    EXPECT_EQ(search(kGMGeographytogeographys, L"Gate 9"), 1);

    ASSERT_EQ(map_.events.seen.size(), 7u);
    EXPECT_EQ(map_.events.seen[0], L"2:5\" Ga|1");
    EXPECT_EQ(map_.events.seen[1], L"2:Nowhere|0");
    EXPECT_EQ(map_.events.seen[2].rfind(L"5:Gate|1|116.3", 0), 0u) << map_.events.seen[2];
    EXPECT_EQ(map_.events.seen[3].rfind(L"5:\" or Name like \"%|0|0", 0), 0u) << map_.events.seen[3];
    EXPECT_EQ(map_.events.seen[4], L"18:1|5\" Gate,Gate,");
    EXPECT_EQ(map_.events.seen[5], L"18:1|5\" Gate,");
    EXPECT_EQ(map_.events.seen[6], L"18:0|");
}

} // namespace

namespace {

TEST_F(QuillonViewTest, MeasuringRunsUnderItsToolAndItsEndDeletesItsLines)
{
    struct Case
    {
        DISPID open;
        DISPID close;
        long tool;
    };
    // Distance measuring runs under tool 9 and area measuring under tool 10.
    const Case cases[] = {{kGMOpenmeasuredistance, kGMClosemeasuredistance, 9},
                          {kGMOpenmeasurearea, kGMClosemeasurearea, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(map_.CallI2(c.open), 0);
        EXPECT_EQ(map_.CallI2(kGMGetcurrenttool), c.tool);
        for (int x : {200, 300, 400})
            map_.ClickMap(x, 200);
        // Child 213 of the map page shows only while a measurement runs.
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(map_.Page(), 213))) << c.tool;
        quillon_test::Journal journal;
        EXPECT_EQ(map_.CallI2(c.close), 0);
        const auto lines = journal.Take();
        EXPECT_GE(quillon_test::CountStarting(lines, "Layer 22 method"), 2u) << c.tool;
        EXPECT_EQ(quillon_test::CountStarting(lines, "Map -550 method"), 1u) << c.tool;
        // After either close the tool reads 1001, as after tool 0.
        EXPECT_EQ(map_.CallI2(kGMGetcurrenttool), 1001);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(map_.Page(), 213))) << c.tool;
    }
}

TEST_F(QuillonViewTest, WithoutAMapXPointTheNamesAtAPositionAreEmpty)
{
    quillon_test::ErrorBoxLog errors;
    map_.events.seen.clear();
    {
        // The failure holds only within this block, so the switch is cleared before the checks
        // below.
        const quillon_test::FailSwitch fail(L"Point 3 method");
        ui::DispatchArgs args;
        args.R8(116.3).R8(39.85);
        ui::DispatchResult result;
        map_.Call(kGMGetgeographybylnglat, args, &result);
        EXPECT_TRUE(result.Succeeded());
    }
    EXPECT_EQ(map_.events.seen, std::vector<std::wstring>{L"4:116.3|39.85|0|"});
    // An empty log means the failure raised no error box.
    EXPECT_EQ(errors.Take(), "");
}

} // namespace
