// The settings dialog, run modally and driven from inside its loop with real
// messages (tab clicks, combo selections, button clicks) over a config.ini
// that each test writes: what OK writes, the boxes it shows, the messages it
// posts to the main window and the maps, and what it leaves alone.
#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/config/config_host.h"
#include "app/dialogs/config/pane_channels.h"
#include "main_window_support.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using kestrin::CConfigDlg;
using main_window_test::BoxAnswerer;
using main_window_test::ModalDriver;
using main_window_test::Watchdog;

// The bound every fixture's Watchdog is built with; `ModalDriver` and `BoxAnswerer` run inside it.
constexpr DWORD kBound = 60000;

// The folder that holds every file the tests touch. config.ini, the two map files and the three
// cfg- folders are all built by appending a name to this string.
std::wstring Folder()
{
    return kestrin::GetModuleFolder().str();
}

// Reads the whole file in binary mode, so the CRLF line ends that `WriteConfig` writes come back
// unchanged. The "byte for byte" checks compare two such reads. A file that cannot be opened reads
// as an empty string.
std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A window of this thread that records the messages the dialog posts to it.
class Recorder
{
  public:
    // The fixture's host holds three Recorders. For the second and third, `RegisterClassW` fails
    // because the class already exists, but `CreateWindowW` still finds that class and its `Proc`.
    Recorder()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Recorder::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ConfigTestRecorder";
        RegisterClassW(&wc);
        // A 1 x 1 popup without `WS_VISIBLE`. It only receives messages and never shows.
        hwnd = CreateWindowW(L"ConfigTestRecorder", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance,
                             nullptr);
        // Until this runs, `GWLP_USERDATA` is 0. Messages sent during `CreateWindowW` therefore
        // find no `self` in `Proc` and go to `DefWindowProcW`.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Recorder() { DestroyWindow(hwnd); }
    HWND hwnd;
    // "message wparam" of the watched messages.
    std::vector<std::string> seen;

  private:
    // Maps the three watched messages to a name and records it as "name wparam". For example,
    // `WM_CLOSE` posted with wparam 0 becomes "close 0". Returning 0 keeps `DefWindowProcW` from
    // destroying the window on `WM_CLOSE`, so a test can see the close and the Recorder's window
    // still exists.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        const char* name = message == kestrin::WM_MAP_CONFIG_CHANGED ? "map"
                           : message == kestrin::WM_LAYOUT_CHANGED   ? "layout"
                           : message == WM_CLOSE                     ? "close"
                                                                     : nullptr;
        if (self && name) {
            self->seen.push_back(std::string(name) + " " + std::to_string(wp));
            return 0;
        }
        return DefWindowProcW(hwnd, message, wp, lp);
    }
};

// Cancels the shell's folder browser (a system dialog of this thread that is
// no window of ours) from inside its own modal loop.
class BrowserCanceller
{
  public:
    // A thread timer (no window) firing every 200 ms. Modal loops of this thread dispatch
    // `WM_TIMER`, so it runs inside the folder browser's own loop.
    BrowserCanceller() : timer_(SetTimer(nullptr, 0, 200, &BrowserCanceller::OnTimer)) {}
    ~BrowserCanceller() { KillTimer(nullptr, timer_); }
    // Counts every cancel posted, across all instances, and is never reset. A test can therefore
    // only ask for at least one.
    static inline int cancelled = 0;

  private:
    // Called once for each top-level window of this thread. It posts a Cancel click to each
    // visible "#32770" dialog that `ui::Window::FromHandle` does not know, which leaves the
    // settings dialog itself alone.
    static BOOL CALLBACK Cancel(HWND hwnd, LPARAM)
    {
        // Sixteen characters hold "#32770" and its terminator. Longer class names come back
        // truncated and do not match.
        wchar_t name[16] = {};
        GetClassNameW(hwnd, name, 16);
        if (IsWindowVisible(hwnd) && lstrcmpW(name, L"#32770") == 0 && !ui::Window::FromHandle(hwnd)) {
            // Posted so the browser handles the click in its own loop. The timer can fire again
            // before the browser has closed, so one browser may be counted more than once.
            PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            ++cancelled;
        }
        // `TRUE` keeps the enumeration going over the rest of the thread's windows.
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        EnumThreadWindows(GetCurrentThreadId(), &Cancel, 0);
    }
    UINT_PTR timer_;
};

// Installs itself as the config host for as long as it lives. Every dialog in a test therefore
// sends its main-window and map messages to these Recorders and its other requests into the fields
// below.
class RecordingHost : public kestrin::ConfigHost
{
  public:
    RecordingHost() { kestrin::SetConfigHost(this); }
    ~RecordingHost() override { kestrin::SetConfigHost(nullptr); }
    HWND ConfigMainWindow() override { return main.hwnd; }
    // Index 0 is the live map and index 1 the preview map; both Recorders are checked separately.
    void ConfigMapWindows(HWND (&maps)[2]) override
    {
        maps[0] = live_map.hwnd;
        maps[1] = preview_map.hwnd;
    }
    // Every count the dialog applies is kept in order. An OK with the stored 6-pane layout yields
    // {6}, and a switch to 16 panes yields {16}.
    void ApplyWindowCount(int count) override { window_counts.push_back(count); }
    // Keeps only the last mode passed.
    void SetPlayBarMode(int m) override { mode = m; }
    // Counts the restarts the dialog asks for; one language change is expected to give exactly 1.
    void SetRestart() override { ++restarts; }

    Recorder main, live_map, preview_map;
    std::vector<int> window_counts;
    int mode = 0;
    int restarts = 0;
};

// Builds a [ChannelN] section with one "WinK=channel" line per pane. Panes past the end of
// `channels` get their own number. For example, `Layout(2, {7})` gives
// "[Channel2]\r\nWin1=7\r\nWin2=2\r\n", and `Layout(4, {})` puts channel i on pane i.
std::string Layout(int panes, const std::vector<int>& channels)
{
    std::string text = "[Channel" + std::to_string(panes) + "]\r\n";
    for (int pane = 1; pane <= panes; ++pane)
        text += "Win" + std::to_string(pane) + "=" +
                std::to_string(pane <= static_cast<int>(channels.size()) ? channels[pane - 1] : pane) +
                "\r\n";
    return text;
}

class ConfigDlgTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // `CreateDirectoryW` fails harmlessly when a folder is left from an earlier run. Only
        // existence matters, since valid paths must be folders.
        for (const wchar_t* name : {L"cfg-pic", L"cfg-tqv", L"cfg-avi"})
            CreateDirectoryW((Folder() + name).c_str(), nullptr);
        map_file = Folder() + L"city.gst";
        other_map = Folder() + L"other.gst";
        // The map files only need to exist; their content is never read here.
        for (const std::wstring& file : {map_file, other_map})
            std::ofstream(file.c_str(), std::ios::binary) << "map";
        // The default config: map type 0, track on, language 0, and nothing left out of the 9-pane
        // layout.
        WriteConfig(0, 1, 0, "");
    }

    // config.ini with existing folders, the vector map's file, the layouts
    // with channel i on pane i (and the 9-pane layout's Win5 left out when
    // asked), the 6-pane layout stored as the current one.
    void WriteConfig(int map_type, int track, int lang, const std::string& skip_nine)
    {
        const std::wstring wide = Folder();
        // Each `wchar_t` is narrowed to one `char`, which keeps the path only as long as it is
        // ASCII.
        const std::string folder(wide.begin(), wide.end()); // an ASCII path under the build tree
        // "DefaultChannel=Channel6" makes the 6-pane layout the current one. It is item 2 of the
        // layout combo, after 1 and 4 panes.
        std::string text = "[Language]\r\nlang=" + std::to_string(lang) + "\r\n[Map]\r\nmap_path=" + folder +
                           "city.gst\r\nmap_type=" + std::to_string(map_type) +
                           "\r\nmap_track=" + std::to_string(track) +
                           "\r\n[Path]\r\ndefault_path=video_path\r\n" + "video_path=" + folder +
                           "cfg-tqv\r\navi_path=" + folder + "cfg-avi\r\npicture_path=" + folder +
                           "cfg-pic\r\n" + "[DefaultChannel]\r\nDefaultChannel=Channel6\r\n";
        // The sections are written in the order 1, 4, 6, 8, 9, 16. The tests choose layout items
        // in the same order: item 1 is 4 panes, item 2 is 6 and item 5 is 16.
        for (int panes : {1, 4, 6, 8, 9, 16}) {
            std::string section = Layout(panes, {});
            // Removes the first occurrence of `skip_nine` from the 9-pane section only. For
            // example, "Win5=5\r\n" drops that pane's line.
            if (panes == 9 && !skip_nine.empty())
                section.erase(section.find(skip_nine), skip_nine.size());
            text += section;
        }
        // Binary mode writes the "\r\n" pairs as they are, so `ReadBytes` sees exactly this text.
        std::ofstream(ConfigPath().c_str(), std::ios::binary) << text;
    }

    static std::wstring ConfigPath() { return Folder() + L"config.ini"; }

    // Clicks the tab of a page as the user does.
    static void ClickTab(CConfigDlg& dialog, int page)
    {
        // Aims at one 100-pixel slot per page, 50 pixels in and 15 down. For example, page 1 is
        // hit at (150, 15).
        const LPARAM at = MAKELPARAM(page * 100 + 50, 15);
        dialog.m_tab.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        dialog.m_tab.SendMessage(WM_LBUTTONUP, 0, at);
    }

    // Chooses an item of a combo as the user does: the selection, then the
    // notification the combo sends its parent.
    static void Choose(CConfigDlg& dialog, kestrin::CSimpleCombo& combo, int item)
    {
        // `CB_SETCURSEL` sends no notification of its own, so the `CBN_SELCHANGE` the dialog
        // reacts to is sent by hand right after it.
        combo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(item));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(combo.Handle()));
    }

    // Members are built in this order and destroyed in reverse. The host unregisters before the
    // answerer and the watchdog go, after every dialog made in a test body is already gone.
    Watchdog watchdog{kBound};
    // Collects the text of every message box shown, in `texts`. Setting `cancel` answers them with
    // "No".
    BoxAnswerer boxes;
    RecordingHost host;
    std::wstring map_file, other_map;
};

TEST_F(ConfigDlgTest, OneChannelOnTwoPanesOfTheSixLayoutShowsTheBoxAndWritesNothing)
{
    const std::string before = ReadBytes(ConfigPath());
    // Pane 5 of the stored 6-pane layout is given channel 2, which pane 2 already shows. OK must
    // then show the shared-channel box and keep the dialog open, which leaves it to end with
    // `IDCANCEL`.
    CConfigDlg dialog;
    int shown_layout = -1;
    ModalDriver driver(dialog, [&] {
        ClickTab(dialog, CConfigDlg::kWindowPage);
        shown_layout = dialog.m_cbLayout.GetCurSel();
        Choose(dialog, *dialog.m_cbChannels[4], 1); // pane 5 shows channel 2, as pane 2 does
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.stayed_open_after_ok);
    EXPECT_EQ(shown_layout, 2) << "the stored 6-pane layout";
    ASSERT_EQ(boxes.texts.size(), 1u);
    // The expected text comes from the same function, with the layout 6 and the panes {2, 5}. The
    // three `find` checks then make sure those numbers really appear in it.
    const std::wstring expected =
        kestrin::SharedChannelText(kestrin::GetLangString(L"Strings", L"ResetChanel", L""), 6, {2, 5}).str();
    EXPECT_EQ(boxes.texts[0], expected);
    EXPECT_NE(expected.find(L"6"), std::wstring::npos);
    EXPECT_NE(expected.find(L"2"), std::wstring::npos);
    EXPECT_NE(expected.find(L"5"), std::wstring::npos);
    EXPECT_EQ(ReadBytes(ConfigPath()), before) << "config.ini byte for byte as it was";
    // Lets any posted message arrive before checking that none came.
    main_window_test::Pump(100);
    EXPECT_TRUE(host.main.seen.empty());
    EXPECT_TRUE(host.live_map.seen.empty());
    EXPECT_TRUE(host.window_counts.empty());
}

TEST_F(ConfigDlgTest, TurningOnlyTheTrackOffWritesItAndTellsTheMapsWithoutAQuestion)
{
    std::string expected = ReadBytes(ConfigPath());
    // "map_track=1" is 11 characters and is replaced in place. The expected file therefore differs
    // from the written one in that single digit only.
    expected.replace(expected.find("map_track=1"), 11, "map_track=0");
    CConfigDlg dialog;
    ModalDriver driver(dialog, [&] {
        ClickTab(dialog, CConfigDlg::kOtherPage);
        dialog.m_chkTrack.SendMessage(BM_CLICK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(boxes.texts.empty()) << "no question";
    EXPECT_EQ(kestrin::GetConfigInt(L"Map", L"map_track", 1), 0);
    EXPECT_EQ(ReadBytes(ConfigPath()), expected) << "only map_track changed";
    main_window_test::Pump(100);
    // Both maps get `WM_MAP_CONFIG_CHANGED` with wparam 3. The main window gets nothing, because
    // the layout stayed the same.
    EXPECT_EQ(host.live_map.seen, std::vector<std::string>{"map 3"});
    EXPECT_EQ(host.preview_map.seen, std::vector<std::string>{"map 3"});
    EXPECT_TRUE(host.main.seen.empty()) << "no layout change, no restart";
    EXPECT_EQ(host.restarts, 0);
    // Even without a layout change, OK applies the stored 6-pane count once and sets the play bar
    // mode to 1023.
    EXPECT_EQ(host.window_counts, std::vector<int>{6});
    EXPECT_EQ(host.mode, 1023);
}

TEST_F(ConfigDlgTest, ALanguageChangeAsksForTheRestartAndClosesTheMainWindowOnce)
{
    CConfigDlg dialog;
    ModalDriver driver(dialog, [&] {
        ClickTab(dialog, CConfigDlg::kOtherPage);
        // Language 0 becomes 1. The restart tip is the only box, the host is asked for one
        // restart, and the main window gets one `WM_CLOSE` with wparam 0.
        dialog.m_rdoEnglish.SendMessage(BM_CLICK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{kestrin::LoadText(L"RestartTip").str()});
    EXPECT_EQ(kestrin::GetConfigInt(L"Language", L"lang", 0), 1);
    main_window_test::Pump(100);
    EXPECT_EQ(host.restarts, 1);
    EXPECT_EQ(host.main.seen, std::vector<std::string>{"close 0"});
    EXPECT_TRUE(host.live_map.seen.empty());
}

TEST_F(ConfigDlgTest, AnEmptyPathFailsTheCheckAndWritesNothing)
{
    const std::string before = ReadBytes(ConfigPath());
    CConfigDlg dialog;
    // An empty picture path makes OK show the ResetPath box and stay open. The dialog ends with
    // `IDCANCEL` and the file is untouched.
    ModalDriver driver(dialog, [&] { dialog.m_edtPicture.SetWindowText(L""); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.stayed_open_after_ok);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{kestrin::LoadText(L"ResetPath").str()});
    EXPECT_EQ(ReadBytes(ConfigPath()), before);
}

TEST_F(ConfigDlgTest, ACancelledFolderBrowserOnAnEmptyEditLeavesTheDocumentsFolder)
{
    wchar_t documents[MAX_PATH] = {};
    // The edit is expected to show the folder `SHGetSpecialFolderPathW` returns for 12 after the
    // browser is cancelled.
    SHGetSpecialFolderPathW(nullptr, documents, 12, FALSE);
    CConfigDlg dialog;
    // Built before `DoModal`, so its timer is already running when the browse button opens the
    // browser.
    BrowserCanceller canceller;
    std::wstring after_browse = L"unchanged";
    ModalDriver driver(dialog, [&] {
        dialog.m_edtPicture.SetWindowText(L"");
        // Sent from inside the dialog's loop. It returns only once the canceller has closed the
        // browser, so the edit can be read right after.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CConfigDlg::IDC_BROWSE_PICTURE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.m_btnPicture.Handle()));
        after_browse = dialog.m_edtPicture.GetWindowText().str();
        dialog.m_edtPicture.SetWindowText(L""); // OK then fails and writes nothing
    });
    // The result is not checked; this test only needs the folder the edit showed after the browse.
    dialog.DoModal();
    EXPECT_GE(BrowserCanceller::cancelled, 1) << "the browser came up";
    EXPECT_EQ(after_browse, documents);
}

TEST_F(ConfigDlgTest, OpenedFromAChildWindowItIsCentredOnItsTopLevelWindow)
{
    // A visible top-level window at (100, 50), 1000 x 700, whose centre is (600, 400). The child
    // bar is what the dialog is given as its parent.
    HWND top = CreateWindowW(L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 50, 1000, 700, nullptr, nullptr,
                             nullptr, nullptr);
    HWND bar =
        CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1000, 40, top, nullptr, nullptr, nullptr);
    CConfigDlg dialog(bar);
    RECT placed{};
    bool owner_disabled = false;
    ModalDriver driver(dialog, [&] {
        placed = dialog.GetWindowRect();
        owner_disabled = !IsWindowEnabled(top);
        dialog.m_edtPicture.SetWindowText(L""); // OK then fails and writes nothing
    });
    dialog.DoModal();
    // The dialog's centre is taken from its rectangle with integer division and must match the
    // top-level window's, not the 40-pixel bar's.
    EXPECT_EQ((placed.left + placed.right) / 2, 600);
    EXPECT_EQ((placed.top + placed.bottom) / 2, 400);
    EXPECT_TRUE(owner_disabled) << "modal over the top-level window";
    // Destroying the top-level window also destroys its child bar.
    DestroyWindow(top);
}

TEST_F(ConfigDlgTest, ALayoutKeepsItsEditedChannelsAcrossLayoutSwitches)
{
    CConfigDlg dialog;
    int shown_again = -1;
    ModalDriver driver(dialog, [&] {
        ClickTab(dialog, CConfigDlg::kWindowPage);
        // Pane 1 of the 4-pane layout is set to channel 5 (item 4). The layout then goes to 16
        // panes and back. The edit must survive the switch and be saved, while the 16-pane layout
        // keeps channel 1 on its first pane.
        Choose(dialog, dialog.m_cbLayout, 1);       // 4 panes
        Choose(dialog, *dialog.m_cbChannels[0], 4); // pane 1 shows channel 5
        Choose(dialog, dialog.m_cbLayout, 5);       // 16 panes
        Choose(dialog, dialog.m_cbLayout, 1);       // back to 4
        shown_again = dialog.m_cbChannels[0]->GetCurSel();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown_again, 4);
    EXPECT_EQ(kestrin::GetConfigInt(L"Channel4", L"Win1", 0), 5);
    EXPECT_EQ(kestrin::GetConfigInt(L"Channel16", L"Win1", 0), 1);
    EXPECT_EQ(kestrin::GetConfigString(L"DefaultChannel", L"DefaultChannel", L"").str(), L"Channel4");
}

TEST_F(ConfigDlgTest, TheMapFileLineFollowsTheVectorRadioOnceAMapRadioIsClicked)
{
    CConfigDlg dialog;
    // `after_web` starts true and the others false, so a driver that never ran fails every check.
    bool at_open = false, after_web = true, after_vector = false;
    ModalDriver driver(dialog, [&] {
        ClickTab(dialog, CConfigDlg::kOtherPage);
        at_open = dialog.m_edtMapPath.IsWindowEnabled() && dialog.m_btnMapFile.IsWindowEnabled();
        // With map type 0 stored, the path line starts enabled. The web radio turns it off and the
        // vector radio turns it back on. Because the type ends where it was stored, OK asks
        // nothing.
        dialog.m_rdoWebMap.SendMessage(BM_CLICK);
        after_web = dialog.m_edtMapPath.IsWindowEnabled() || dialog.m_btnMapFile.IsWindowEnabled();
        dialog.m_rdoVectorMap.SendMessage(BM_CLICK);
        after_vector = dialog.m_edtMapPath.IsWindowEnabled() && dialog.m_btnMapFile.IsWindowEnabled();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(at_open);
    EXPECT_FALSE(after_web);
    EXPECT_TRUE(after_vector);
    EXPECT_TRUE(boxes.texts.empty()) << "back on the stored vector map: nothing to ask";
}

TEST_F(ConfigDlgTest, AFileOrAPatternIsNoFolder)
{
    const std::string before = ReadBytes(ConfigPath());
    // A file, a wildcard pattern and a folder with a trailing backslash. Each is refused with the
    // ResetPath box, and the file is never written.
    for (const std::wstring& path : {map_file, Folder() + L"cfg-*", Folder() + L"cfg-tqv\\"}) {
        // A fresh answerer for each pass. Its `texts` are what that pass checks, so each pass must
        // show the box exactly once.
        BoxAnswerer answers;
        CConfigDlg dialog;
        ModalDriver driver(dialog, [&] { dialog.m_edtVideo.SetWindowText(path.c_str()); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(answers.texts, std::vector<std::wstring>{kestrin::LoadText(L"ResetPath").str()});
    }
    EXPECT_EQ(ReadBytes(ConfigPath()), before);
}

TEST_F(ConfigDlgTest, ChoosingAnotherLayoutPostsTheLayoutChange)
{
    CConfigDlg dialog;
    ModalDriver driver(dialog, [&] {
        ClickTab(dialog, CConfigDlg::kWindowPage);
        // Item 5 is the 16-pane layout. OK stores it as the default, posts `WM_LAYOUT_CHANGED`
        // with wparam 0 to the main window, and applies 16 windows.
        Choose(dialog, dialog.m_cbLayout, 5); // 16 panes
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(kestrin::GetConfigString(L"DefaultChannel", L"DefaultChannel", L"").str(), L"Channel16");
    main_window_test::Pump(100);
    EXPECT_EQ(host.main.seen, std::vector<std::string>{"layout 0"});
    EXPECT_EQ(host.window_counts, std::vector<int>{16});
}

TEST_F(ConfigDlgTest, ADeclinedMapFileIsWrittenWhenTheDialogGoesWithoutTellingTheMaps)
{
    // Set before the dialog opens, so the map-file question is answered "No".
    boxes.cancel = true; // "No"
    {
        CConfigDlg dialog;
        ModalDriver driver(dialog, [&] {
            ClickTab(dialog, CConfigDlg::kOtherPage);
            dialog.m_edtMapPath.SetWindowText(other_map.c_str());
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(boxes.texts, std::vector<std::wstring>{kestrin::LoadText(L"MapPathTypeChangeTip").str()});
        // After a "No", OK leaves map_path as it was while the dialog still exists. The new path
        // is written only once the dialog is destroyed at the end of this block, and the maps are
        // never told.
        EXPECT_EQ(kestrin::GetConfigString(L"Map", L"map_path", L"").str(), map_file) << "not before it goes";
    }
    EXPECT_EQ(kestrin::GetConfigString(L"Map", L"map_path", L"").str(), other_map);
    main_window_test::Pump(100);
    EXPECT_TRUE(host.live_map.seen.empty());
    EXPECT_EQ(host.restarts, 0);
}

TEST_F(ConfigDlgTest, AMissingWinKeyLeavesTheOtherPageUnmadeAndItsSettingsAlone)
{
    // The 9-pane layout is written without its Win5 line.
    WriteConfig(0, 1, 0, "Win5=5\r\n");
    std::string expected = ReadBytes(ConfigPath());
    CConfigDlg dialog;
    bool other_made = true;
    // With the key missing, the Other page is never created, so the vector radio has no handle. OK
    // then writes nothing, shows nothing and leaves map_track on.
    ModalDriver driver(dialog, [&] { other_made = dialog.m_rdoVectorMap.Handle() != nullptr; });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(other_made);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(kestrin::GetConfigInt(L"Map", L"map_track", 1), 1) << "the unmade check box turns nothing off";
    EXPECT_EQ(ReadBytes(ConfigPath()), expected);
}

TEST_F(ConfigDlgTest, WithAMissingWinKeyTheLoadedLayoutsAreStillCheckedAndSaved)
{
    WriteConfig(0, 1, 0, "Win5=5\r\n");
    {
        // First pass: a shared channel in the loaded 4-pane layout must still be found. Panes 1
        // and 4 are both set to channel 1, and the single box holds the dialog until it ends with
        // `IDCANCEL`.
        CConfigDlg shared;
        ModalDriver driver(shared, [&] {
            ClickTab(shared, CConfigDlg::kWindowPage);
            Choose(shared, shared.m_cbLayout, 1);       // 4 panes
            Choose(shared, *shared.m_cbChannels[3], 0); // pane 4 shows channel 1, as pane 1 does
        });
        EXPECT_EQ(shared.DoModal(), IDCANCEL);
        EXPECT_EQ(boxes.texts.size(), 1u) << "the shared channel is found";
    }
    CConfigDlg dialog;
    ModalDriver driver(dialog, [&] {
        ClickTab(dialog, CConfigDlg::kWindowPage);
        Choose(dialog, dialog.m_cbLayout, 1);
        // Second pass: a valid edit is saved while the missing 9-pane key stays missing.
        // `GetConfigInt` then returns its default of 0.
        Choose(dialog, *dialog.m_cbChannels[0], 6); // pane 1 shows channel 7
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(kestrin::GetConfigInt(L"Channel4", L"Win1", 0), 7);
    EXPECT_EQ(kestrin::GetConfigInt(L"Channel9", L"Win5", 0), 0) << "the missing key stays missing";
    EXPECT_EQ(kestrin::GetConfigString(L"DefaultChannel", L"DefaultChannel", L"").str(), L"Channel4");
}

} // namespace
