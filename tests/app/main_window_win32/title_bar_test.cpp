// The title bar of the main window, against the journal engine and the
// scripted disk library: the caption buttons and double click with the
// maximise button's look, a press on a maximised window, and the tools'
// commands (map, find, device log, update, format).
#include "app/core/app_messages.h"
#include "app/core/gps_preread.h"
#include "app/core/settings.h"
#include "app/core/transfers/water_mark_check.h"
#include "app/core/video_file_manager.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/log_info_dlg.h"
#include "app/dialogs/serch_dlg.h"
#include "app/dialogs/title_bar_dlg.h"
#include "app/dialogs/water_mark_dlg.h"
#include "main_window_fixture.h"
#include "player_fixture.h"
#include "screen_grab.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace {

using namespace main_window_test;
using kestrin::CTitleBarDlg;
using player_test::Lines;
using player_test::TakeJournal;

// The messages of one kind that a window of this thread was sent.
struct SentWatch
{
    // The message to watch for.
    UINT message;
    // Only messages sent to this window are recorded.
    HWND window;
    // The wParam and lParam of each matching message, in the order sent.
    std::vector<std::pair<WPARAM, LPARAM>> seen;
};
// Read by the hook; null when nothing is being watched, so the hook records nothing then.
SentWatch* g_sent = nullptr;
// A WH_CALLWNDPROC hook sees each message sent to a window of this thread before the window
// procedure handles it. Passing the call on keeps any other hooks working.
LRESULT CALLBACK RecordSent(int code, WPARAM wp, LPARAM lp)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && g_sent && call->message == g_sent->message && call->hwnd == g_sent->window)
        g_sent->seen.push_back({call->wParam, call->lParam});
    return CallNextHookEx(nullptr, code, wp, lp);
}

// Answers the dialog of type T when it shows: fill(dialog) and the button.
template <typename T> struct DialogAnswer
{
    // Shared by every use for the same T, so AnswerWith resets it around each click.
    static std::function<void(T&)> fill;
    // Counts the visible dialogs of type T that were answered since the last reset.
    static int shown;
    // The button pressed on the dialog. It stays set across tests until changed back.
    static WPARAM button;
    // Like AnswerQuickLocate, it hides the dialog before posting the button, so a second timer
    // tick does not count or fill the same dialog again.
    static BOOL CALLBACK Answer(HWND hwnd, LPARAM)
    {
        auto* dialog = dynamic_cast<T*>(ui::Window::FromHandle(hwnd));
        if (!dialog || !IsWindowVisible(hwnd))
            return TRUE;
        ++shown;
        if (fill)
            fill(*dialog);
        ShowWindow(hwnd, SW_HIDE);
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        EnumThreadWindows(GetCurrentThreadId(), &Answer, 0);
    }
};
template <typename T> std::function<void(T&)> DialogAnswer<T>::fill;
template <typename T> int DialogAnswer<T>::shown = 0;
template <typename T> WPARAM DialogAnswer<T>::button = IDOK;

// True when the window shows the bitmap resource pixel for pixel.
bool Shows(HWND window, UINT bitmap_id)
{
    // Loaded as a DIB section so that GetDIBits can read its pixels at a chosen format.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmap_id),
                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return false;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for top-down rows, so row y of the buffer is row y of the grabbed
    // client area.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    // One 32-bit value per pixel, width times height.
    std::vector<DWORD> pixels(static_cast<std::size_t>(info.bmWidth * info.bmHeight));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    const controls_test::ScreenGrab grab = controls_test::GrabClient(window);
    // A client area of a different size cannot show the bitmap pixel for pixel.
    if (grab.Width() != info.bmWidth || grab.Height() != info.bmHeight)
        return false;
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) {
            const DWORD p = pixels[static_cast<std::size_t>(y * info.bmWidth + x)];
            // A 32-bit DIB pixel holds red in bits 16–23 and blue in bits 0–7, while RGB() puts
            // red in the low byte. So 0x00112233 is compared as RGB(0x11, 0x22, 0x33).
            if (grab.At(x, y) != RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
                return false;
        }
    return true;
}

class TitleBar : public MainWindowTest
{
  protected:
    // The title bar is found through the main window's panel handle, so Open must have run first.
    CTitleBarDlg& Bar()
    {
        return *dynamic_cast<CTitleBarDlg*>(
            ui::Window::FromHandle(dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kTitleBar)));
    }
    void Click(int id)
    {
        // The button's handle goes in lParam, as with a real click.
        Bar().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Bar().Button(id).Handle()));
    }
    void DoubleClickBar()
    {
        // (600, 20) is a point in the bar's client area. The 200 ms pump lets the resize and the
        // button's repaint happen before Shows grabs the screen.
        Bar().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(600, 20));
        Pump(200);
    }
    // The click blocks in T's modal loop, and the 50 ms timer answers T from inside it. fill is
    // cleared afterwards because it may capture locals of the calling test by reference.
    template <typename T> void AnswerWith(const std::function<void(T&)>& fill, int id)
    {
        DialogAnswer<T>::fill = fill;
        DialogAnswer<T>::shown = 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &DialogAnswer<T>::OnTimer);
        Click(id);
        KillTimer(nullptr, timer);
        DialogAnswer<T>::fill = nullptr;
    }
    HWND MaximizeButton() { return Bar().Button(CTitleBarDlg::IDC_MAXIMIZE).Handle(); }
};

TEST_F(TitleBar, ADoubleClickOnTheMaximisedBarRestoresItWithTheMaximiseLook)
{
    Open();
    // The bitmap check comes before the double click, so a failure points at the starting look,
    // not at the toggle.
    ASSERT_TRUE(Shows(MaximizeButton(), 284));
    EXPECT_EQ(TipOf(MaximizeButton()), kestrin::GetLangString(L"TitleBarDLG", L"Maximize", L"").str());

    DoubleClickBar();
    ASSERT_TRUE(IsZoomed(*dialog));
    // The maximised bar shows a different bitmap resource and the "Restore" tip.
    EXPECT_TRUE(Shows(MaximizeButton(), 148));
    EXPECT_EQ(TipOf(MaximizeButton()), kestrin::GetLangString(L"TitleBarDLG", L"Restore", L"").str());

    DoubleClickBar();
    EXPECT_FALSE(IsZoomed(*dialog));
    EXPECT_TRUE(Shows(MaximizeButton(), 284));
    EXPECT_EQ(TipOf(MaximizeButton()), kestrin::GetLangString(L"TitleBarDLG", L"Maximize", L"").str());
}

TEST_F(TitleBar, APressOnTheBarOfAMaximisedWindowDoesNotMoveIt)
{
    Open();
    Click(CTitleBarDlg::IDC_MAXIMIZE);
    Pump(200);
    ASSERT_TRUE(IsZoomed(*dialog));
    const RECT before = dialog->GetWindowRect();
    // Watches for WM_NCLBUTTONDOWN sent to the main window during the press. The test expects
    // none, and expects the window's rectangle to stay the same.
    SentWatch watch{WM_NCLBUTTONDOWN, dialog->Handle(), {}};
    g_sent = &watch;
    // Hooked only for this thread, and unhooked before g_sent is cleared, so the hook never reads
    // a dangling watch.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordSent, nullptr, GetCurrentThreadId());
    Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 20));
    Bar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(600, 20));
    Pump(100);
    UnhookWindowsHookEx(hook);
    g_sent = nullptr;
    EXPECT_TRUE(watch.seen.empty());
    const RECT after = dialog->GetWindowRect();
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(TitleBar, TheMapButtonShowsAMinimisedMapAndHidesAVisibleOne)
{
    // The web map: the vector map would need a map file loaded at the start.
    kestrin::WriteConfigString(L"1", L"Map", L"map_type");
    // Restores map_type in its destructor, so the setting is put back even when an ASSERT ends the
    // test early.
    struct VectorMapAgain
    {
        ~VectorMapAgain() { kestrin::WriteConfigString(L"0", L"Map", L"map_type"); }
    } again;
    Open();
    HWND map = dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kLiveMap);
    ShowWindow(map, SW_MINIMIZE);
    Pump(100);
    ASSERT_TRUE(IsIconic(map));
    // The first click on a minimised map restores and shows it. The next two clicks hide and then
    // show it again.
    Click(CTitleBarDlg::IDC_MAP);
    Pump(200);
    EXPECT_TRUE(IsWindowVisible(map));
    EXPECT_FALSE(IsIconic(map));

    Click(CTitleBarDlg::IDC_MAP);
    Pump(100);
    EXPECT_FALSE(IsWindowVisible(map));
    Click(CTitleBarDlg::IDC_MAP);
    Pump(100);
    EXPECT_TRUE(IsWindowVisible(map));
}

TEST_F(TitleBar, FindSearchesTheChosenSource)
{
    Open();
    // Drains the journal, so the later find sees only calls made by the search.
    Journal();
    const std::wstring folder = L"C:\\windows";
    AnswerWith<kestrin::CSerchDlg>(
        [&folder](kestrin::CSerchDlg& d) { d.m_edtSource.SetWindowText(folder.c_str()); },
        CTitleBarDlg::IDC_FIND_VIDEO);
    ASSERT_EQ(DialogAnswer<kestrin::CSerchDlg>::shown, 1);
    // A folder typed into the dialog becomes the search source, and the disk library's record
    // search is not called for it.
    EXPECT_EQ(dialog->Store()->m_searchSource.str(), folder);
    EXPECT_EQ(panels.Calls("ClearFileList").size(), 1u);
    EXPECT_EQ(Journal().find("DC_SearchRecords"), std::string::npos);
    // Waits until this search has ended before starting the next one.
    ASSERT_TRUE(PumpUntil([this] { return !dialog->Store()->IsSearching(); }));
    Pump(100);

    // The dialog offers the vehicle disk first.
    AnswerWith<kestrin::CSerchDlg>(nullptr, CTitleBarDlg::IDC_FIND_VIDEO);
    EXPECT_EQ(dialog->Store()->m_searchSource.str(), Text(L"Vehicle HDD"));
    EXPECT_TRUE(PumpUntil([this] { return Journal().find("DC_SearchRecords(16)") != std::string::npos; }));
}

// The main window waits under the dialog, and a close that comes meanwhile
// leaves its OK nothing to search with.
TEST_F(TitleBar, TheSearchSourceDialogIsTheMainWindowsAndOutlivesNoClose)
{
    Open();
    HWND owner = nullptr;
    bool main_enabled = true;
    AnswerWith<kestrin::CSerchDlg>(
        [&](kestrin::CSerchDlg& search) {
            // Read while the dialog is up, through the fill callback.
            owner = ::GetWindow(search, GW_OWNER);
            main_enabled = dialog->IsWindowEnabled();
        },
        CTitleBarDlg::IDC_FIND_VIDEO);
    EXPECT_EQ(owner, dialog->Handle());
    EXPECT_FALSE(main_enabled);
    // The main window is enabled again once the dialog is gone.
    EXPECT_TRUE(dialog->IsWindowEnabled());

    Pump(100);
    Journal();
    // The close arrives while the search dialog is still open. Afterwards the store is gone and
    // the dialog's OK starts no search.
    AnswerWith<kestrin::CSerchDlg>([this](kestrin::CSerchDlg&) { dialog->SendMessage(WM_CLOSE); },
                                   CTitleBarDlg::IDC_FIND_VIDEO);
    EXPECT_EQ(DialogAnswer<kestrin::CSerchDlg>::shown, 1);
    EXPECT_EQ(dialog->Store(), nullptr);
    EXPECT_EQ(Journal().find("DC_SearchRecords"), std::string::npos);
}

// Stores the handle of a visible watermark dialog in the HWND that the lParam points to. With
// several, the last one enumerated wins.
BOOL CALLBACK FindShownWaterMarkDialog(HWND hwnd, LPARAM found)
{
    if (dynamic_cast<kestrin::CWaterMarkDlg*>(ui::Window::FromHandle(hwnd)) && IsWindowVisible(hwnd))
        *reinterpret_cast<HWND*>(found) = hwnd;
    return TRUE;
}

HWND ShownWaterMarkDialog()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindShownWaterMarkDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(TitleBar, FindStopsARunningWatermarkCheckAndHidesItsDialog)
{
    Open();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring recording = std::wstring(temp) + L"kestrin-find-check.tqv";
    // A 4096-byte file gives the check something to open.
    std::ofstream(recording.c_str(), std::ios::binary) << std::string(4096, 'x');
    // The check then waits for its decoder until it is stopped.
    FAKE_SetResult("PLAY_GetBufferValue", 1);
    dialog->StartWaterMarkCheck(recording.c_str());
    ASSERT_TRUE(PumpUntil([] { return ShownWaterMarkDialog() != nullptr; }));
    Pump(100);
    // Drains the journal, so only the close caused by Find is counted below.
    TakeJournal();

    AnswerWith<kestrin::CSerchDlg>(nullptr, CTitleBarDlg::IDC_FIND_VIDEO);
    EXPECT_EQ(ShownWaterMarkDialog(), nullptr);
    // Exactly one stream close, on the check's port.
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_CloseStream"),
              std::vector<std::string>{"PLAY_CloseStream(" +
                                       std::to_string(kestrin::CWaterMarkCheck::kCheckPort) + ")"});
    EXPECT_EQ(dialog->Store()->m_searchSource.str(), Text(L"Vehicle HDD"));
    DeleteFileW(recording.c_str());
}

TEST_F(TitleBar, TheDeviceLogShowsTheLibrarysItemsOrNoLog)
{
    Open();
    boxes.texts.clear();
    Journal();
    AnswerWith<kestrin::CLogInfoDlg>(nullptr, CTitleBarDlg::IDC_LOG_INFO);
    // With no log items no dialog opens, and only the "NO Log" box shows.
    EXPECT_EQ(DialogAnswer<kestrin::CLogInfoDlg>::shown, 0);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"NO Log")});
    // The whole journal must be exactly these two calls, in this order.
    EXPECT_EQ(Journal(), "DC_Destory(2)\nDC_LogInfo()\n");

    LogListData item{};
    item.logTime = 1362794400;
    // snprintf is bounded by the field's size and null-terminates the text.
    std::snprintf(item.logEvent, sizeof item.logEvent, "Start");
    // One log item, so the dialog shows and the store holds a list of one.
    FAKEDC_AddLogItem(&item);
    boxes.texts.clear();
    AnswerWith<kestrin::CLogInfoDlg>(nullptr, CTitleBarDlg::IDC_LOG_INFO);
    EXPECT_EQ(DialogAnswer<kestrin::CLogInfoDlg>::shown, 1);
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_NE(dialog->Store()->m_pLogList, nullptr);
    EXPECT_EQ(dialog->Store()->m_pLogList->size(), 1u);
}

TEST_F(TitleBar, TheUpdateButtonAsksTheMainWindowToCheckTheVersion)
{
    Open();
    SentWatch watch{kestrin::WM_CHECK_VERSION, dialog->Handle(), {}};
    g_sent = &watch;
    // The message is sent during the click, so the hook can be removed right after Click returns.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordSent, nullptr, GetCurrentThreadId());
    Click(CTitleBarDlg::IDC_UPDATE);
    UnhookWindowsHookEx(hook);
    g_sent = nullptr;
    // Exactly one request, with both parameters zero.
    EXPECT_EQ(watch.seen, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
}

TEST_F(TitleBar, TheSettingsButtonRunsTheSettingsDialog)
{
    Open();
    // The button is static and shared across tests, so it is set back to IDOK right after the
    // click.
    DialogAnswer<kestrin::CConfigDlg>::button = IDCANCEL;
    AnswerWith<kestrin::CConfigDlg>(nullptr, CTitleBarDlg::IDC_CONFIG);
    DialogAnswer<kestrin::CConfigDlg>::button = IDOK;
    EXPECT_EQ(DialogAnswer<kestrin::CConfigDlg>::shown, 1);
}

TEST_F(TitleBar, ACaptionButtonCloseEndsTheMainWindow)
{
    Open();
    Click(CTitleBarDlg::IDC_CLOSE);
    // Waits because the main window may hide only after the click's handling has finished.
    EXPECT_TRUE(PumpUntil([this] { return !dialog->IsWindowVisible(); }));
}

class Format : public TitleBar
{
  protected:
    // Channels 1 and 3 at 10:00 start playing. Boxes, panel calls and both journals are cleared,
    // so each test sees only what the format did.
    void OpenPlaying()
    {
        for (const SDiskFileInfo& r : {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10)})
            FAKEDC_AddRecord(&r);
        Open();
        boxes.texts.clear();
        panels.calls.clear();
        TakeJournal();
        Journal();
    }
};

TEST_F(Format, AFormatThatSucceedsStopsPlaybackReportsAndEmptiesTheList)
{
    OpenPlaying();
    // A result of 0 makes the format succeed.
    FAKEDC_SetResult("format_disk", 0, 0);
    Click(CTitleBarDlg::IDC_FORMAT);
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{Text(L"HardiskFormat"), Text(L"FormatSuc")}));
    // The download worker's stop comes before the format.
    EXPECT_EQ(Journal(), "DC_CancelDownload()\nformat_disk(0)\n");
    // Both playing channels are closed.
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_CloseFile").size(), 2u);
    EXPECT_EQ(panels.Calls("ClearFileList").size(), 1u);
}

TEST_F(Format, AFormatEndsARunningGpsPreReadAndItsTimeOut)
{
    OpenPlaying();
    // Starts a GPS pre-read, which opens one file in addition to the playing channels.
    dialog->StartPreview(L"/mnt/idea0/2026-02-05/001/ch1_1000.tqv");
    ASSERT_EQ(Lines(TakeJournal(), "PLAY_OpenFile").size(), 1u);
    FAKEDC_SetResult("format_disk", 0, 0);
    Click(CTitleBarDlg::IDC_FORMAT);
    const std::vector<std::string> closed = Lines(TakeJournal(), "PLAY_CloseFile");
    // Port 153 must be closed once by the format.
    EXPECT_EQ(std::count(closed.begin(), closed.end(), "PLAY_CloseFile(153)"), 1);
    // Past the pre-read's time-out: no "No GPS" box for a pre-read that ended.
    Pump(kestrin::kGpsPreviewDelayMs + 200);
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{Text(L"HardiskFormat"), Text(L"FormatSuc")}));
}

TEST_F(Format, AFormatThatFailsShowsTheErrorAndKeepsTheList)
{
    OpenPlaying();
    // A non-zero result makes the format fail.
    FAKEDC_SetResult("format_disk", -4, 0);
    Click(CTitleBarDlg::IDC_FORMAT);
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{Text(L"HardiskFormat"), Text(L"FormatFailed")}));
    EXPECT_TRUE(panels.Calls("ClearFileList").empty());
}

// A port whose close the engine refused (its stop ran out of time) still
// reads the disk: the format leaves the disk as it is.
TEST_F(Format, APortWhoseCloseWasRefusedLeavesTheDiskAsItIs)
{
    // Each row makes the close of one port fail: a playing channel, the pre-read's port while it
    // runs, or that port after the pre-read's time-out has passed.
    const struct
    {
        const char* what;
        std::uint32_t port;
        bool preread_ended;
    } rows[] = {
        {"a channel", 103, false},
        {"the running GPS pre-read", kestrin::PORT_GPS_PREVIEW, false},
        {"an ended GPS pre-read", kestrin::PORT_GPS_PREVIEW, true},
    };
    for (const auto& row : rows) {
        OpenPlaying();
        FAKEDC_SetResult("format_disk", 0, 0);
        // A result of 0 from PLAY_CloseFile on this port is the refused close.
        FAKE_SetPortResult("PLAY_CloseFile", row.port, 0);
        if (row.port == kestrin::PORT_GPS_PREVIEW) {
            dialog->StartPreview(L"/mnt/idea0/2026-02-05/001/ch1_1000.tqv");
            if (row.preread_ended)
                Pump(kestrin::kGpsPreviewDelayMs + 200);
        }
        boxes.texts.clear();
        Journal();
        Click(CTitleBarDlg::IDC_FORMAT);
        EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{Text(L"HardiskFormat"), Text(L"FormatFailed")}))
            << row.what;
        EXPECT_EQ(Journal().find("format_disk"), std::string::npos) << row.what;
        // Closing the window and resetting both fakes makes each row start from a fresh window and
        // fresh scripted results.
        Close();
        FAKE_Reset();
        FAKEDC_Reset();
    }
}

TEST_F(Format, ADeclinedFormatTouchesNothing)
{
    OpenPlaying();
    // The format's question is declined, so nothing may be closed or sent to the disk library.
    boxes.cancel = true;
    Click(CTitleBarDlg::IDC_FORMAT);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"HardiskFormat")});
    EXPECT_EQ(Journal(), "");
    EXPECT_TRUE(Lines(TakeJournal(), "PLAY_CloseFile").empty());
}

// A search's result from before a format would list and play what the
// format removed: like the play bar, the format does nothing while a search
// runs, nor after its question when a search began inside it, and the
// search's result plays when it comes.
TEST_F(Format, NothingIsFormattedWhileASearchRuns)
{
    OpenPlaying();
    FAKEDC_SetResult("format_disk", 0, 0);
    const auto start_search = [this] {
        // Holds searches in the disk library, so this search stays running until it is released.
        FAKEDC_HoldSearch(1);
        dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
    };
    const auto saying = [this](const wchar_t* key) {
        return std::count(boxes.texts.begin(), boxes.texts.end(), Text(key));
    };
    const struct
    {
        const char* when;
        bool under_the_question;
    } rows[] = {{"a search runs", false}, {"a search began under the question", true}};
    for (const auto& row : rows) {
        if (row.under_the_question) {
            // Runs when the format's question box shows. It starts the search first and then
            // presses OK, so the search began inside the question.
            boxes.steps[Text(L"HardiskFormat")] = [&start_search](HWND box) {
                start_search();
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            };
        } else {
            start_search();
            // The search must be both waiting in the library and reported with its waiting box
            // before the format is clicked.
            ASSERT_TRUE(PumpUntil([] { return FAKEDC_SearchesWaiting() == 1; })) << row.when;
            ASSERT_TRUE(PumpUntil([this] {
                return boxes.texts == std::vector<std::wstring>{Text(L"SerchWaiting")};
            })) << row.when;
            // Should the format ask, the search ends under its question.
            boxes.steps[Text(L"HardiskFormat")] = [](HWND box) {
                FAKEDC_HoldSearch(0);
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            };
        }
        boxes.texts.clear();
        panels.calls.clear();
        Journal();
        Click(CTitleBarDlg::IDC_FORMAT);
        // Releases the held search in both rows, so its result can arrive.
        FAKEDC_HoldSearch(0);
        // SetFileListData is the search result being listed.
        ASSERT_TRUE(PumpUntil([this] { return !panels.Calls("SetFileListData").empty(); })) << row.when;
        Pump(100);
        EXPECT_EQ(saying(L"HardiskFormat"), row.under_the_question ? 1 : 0) << row.when;
        EXPECT_EQ(saying(L"FormatSuc") + saying(L"FormatFailed"), 0) << row.when;
        EXPECT_EQ(Journal().find("format_disk"), std::string::npos) << row.when;
        // After the result was listed, a later ClearFileList would mean a format emptied the list
        // of what was just found.
        const auto listed =
            std::find_if(panels.calls.begin(), panels.calls.end(),
                         [](const std::string& call) { return call.rfind("SetFileListData", 0) == 0; });
        EXPECT_EQ(std::find(listed, panels.calls.end(), "ClearFileList"), panels.calls.end())
            << row.when << ": the list was emptied after the result";
        EXPECT_TRUE(dialog->Player()->HasOpenChannel()) << row.when;
        // Cleared so the next row installs only its own step for the question box.
        boxes.steps.clear();
    }
}

} // namespace
