// A close ends everything it started, whatever was open or running: a
// transfer that does not stop in time, a search that never returns, the
// update's question opened inside a handler's wait for its workers, and
// every modal dialog, file picker and the splash. One row per case, the
// close from inside; the rows run one after another in a process of their
// own with the program's crash filter, which must end with code 0, no dump
// and each row within its bound. And nothing ends the program but its own
// close.
#include "app/core/app_messages.h"
#include "app/core/flush_dlg.h"
#include "app/core/settings.h"
#include "app/core/update/update_info.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/detail_dlg.h"
#include "app/dialogs/download_dlg.h"
#include "app/dialogs/file_list_dlg.h"
#include "app/dialogs/log_info_dlg.h"
#include "app/dialogs/quick_position_dlg.h"
#include "app/dialogs/serch_dlg.h"
#include "app/dialogs/title_bar_dlg.h"
#include "app/dialogs/video_filter_dlg.h"
#include "app/dialogs/water_mark_dlg.h"
#include "main_window_fixture.h"
#include "platform/ui/text_placeholders.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace main_window_test;
using kestrin::CKestrinDlg;

HANDLE g_ask = nullptr;

// The update's question that the worker asks.
kestrin::UpdateInfo& Offered()
{
    static kestrin::UpdateInfo info = [] {
        kestrin::UpdateInfo offered;
        offered.version = L"2.1";
        return offered;
    }();
    return info;
}

// An update worker that asks its question a moment after it is told to,
// once the handler that the test starts is inside its wait, and then ends
// as every update worker does.
DWORD WINAPI AskingWorker(void* window)
{
    auto* dialog = static_cast<CKestrinDlg*>(window);
    WaitForSingleObject(g_ask, INFINITE);
    Sleep(300);
    SendMessageW(dialog->Handle(), kestrin::WM_UPDATE_NEW_VERSION, reinterpret_cast<WPARAM>(&Offered()), 0);
    SetEvent(dialog->UpdateDoneEvent());
    return 0;
}

class CloseRows;

struct Row
{
    const char* what;
    // Brings the window into the row's state and closes it from inside;
    // false, with what went wrong, when what follows the close is not right.
    bool (*run)(CloseRows& test);
};

class CloseRows : public MainWindowTest
{
  public:
    using MainWindowTest::boxes;
    using MainWindowTest::dialog;
    using MainWindowTest::Journal;
    using MainWindowTest::Text;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        g_ask = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        FAKEDC_HoldDownloads(0);
        CloseHandle(g_ask);
    }

    // The window on two sections of the vehicle disk with a device log;
    // with the asking update worker when the row wants it (the close waits
    // for that worker within its bound).
    void OpenOnTwoSections(bool asking = false)
    {
        AddTwoSectionsAndALog();
        dialog.reset(new CKestrinDlg);
        if (asking)
            dialog->SetUpdateThreadProc(&AskingWorker);
        dialog->Create(nullptr);
        dialog->ShowWindow(SW_SHOW);
        Pump(100);
    }
    // One checked recording downloading, held in the library: until it is
    // cancelled (1) or released (2).
    bool StartHeldDownload(long hold)
    {
        panels.checked = {{L"1", L"a.tqv", L"/mnt/idea0/2026-02-05/001/ch1_1000.tqv"}};
        dialog->SetPanelCalls(&panels);
        FAKEDC_HoldDownloads(hold);
        dialog->DownloadSelected();
        return PumpUntil([] { return FAKEDC_DownloadsWaiting() == 1; });
    }
    // The update's question, which the asking worker sends.
    std::wstring Question()
    {
        return ui::FillPlaceholders(kestrin::LoadText(L"VersionIsOld").c_str(), {L"2.1", L""});
    }
    // While a download is held in the library, the handler waits for it;
    // the update's question comes inside that wait and the close inside
    // the question. The handler returns at once.
    bool ClosesInTheQuestionDuring(const char* row, void (*handler)(CloseRows&))
    {
        OpenOnTwoSections(true);
        if (!StartHeldDownload(2))
            return Fails(row, "the download did not start");
        boxes.steps[Question()] = [this](HWND) { dialog->SendMessage(WM_CLOSE); };
        SetEvent(g_ask);
        handler(*this);
        return Closed() || Fails(row, "the window did not close");
    }
    // The close once a window that match accepts shows.
    std::unique_ptr<InsideWindow> CloseInside(bool (*match)(HWND))
    {
        return std::unique_ptr<InsideWindow>(
            new InsideWindow(match, [this](HWND) { dialog->SendMessage(WM_CLOSE); }));
    }
    HWND Panel(CKestrinDlg::Panel panel) { return dialog->PanelWindow(panel); }
    void ClickTitleBar(int id) { Press(Panel(CKestrinDlg::Panel::kTitleBar), id); }
    HWND TwoButtons()
    {
        return dynamic_cast<kestrin::CFileListDlg*>(
                   ui::Window::FromHandle(Panel(CKestrinDlg::Panel::kFileList)))
            ->m_twoBtnDlg;
    }
    bool Closed() const { return dialog->Store() == nullptr && dialog->Player() == nullptr; }
    // The close comes inside the window that open opens and close_in tells
    // apart: it ends and open returns.
    bool ClosesInside(const char* row, bool (*close_in)(HWND), void (*open)(CloseRows&))
    {
        OpenOnTwoSections();
        const auto inside = CloseInside(close_in);
        open(*this);
        if (!inside->ran)
            return Fails(row, "the window to close in did not show");
        return Closed() || Fails(row, "the window did not close");
    }
    // The close comes inside the picker of the dialog that open opens: the
    // picker and the dialog end and open returns.
    bool ClosesInsidePicker(const char* row, bool (*dialog)(HWND), int browse, void (*open)(CloseRows&))
    {
        const InsideWindow in_dialog(dialog, [browse](HWND shown) { Press(shown, browse); });
        return ClosesInside(row, &IsSystemDialog, open);
    }
    int BoxesSaying(const wchar_t* key)
    {
        return static_cast<int>(std::count(boxes.texts.begin(), boxes.texts.end(), Text(key)));
    }
    bool Fails(const char* row, const char* what)
    {
        std::fprintf(stderr, "%s: %s\n", row, what);
        return false;
    }
    // Ends the row's window and forgets what the row set.
    void EndRow()
    {
        FAKEDC_HoldDownloads(0);
        FAKEDC_HoldSearch(0);
        Pump(200); // what was held runs to its end
        Close();
        FAKE_Reset();
        FAKEDC_Reset();
        ResetEvent(g_ask);
        boxes.texts.clear();
        boxes.steps.clear();
        boxes.leftOpen.clear();
        boxes.cancel = false;
    }

  private:
    const TqvSaveFolder m_saved;
};

// The close's bound and some: a row that takes longer hangs.
constexpr DWORD kRowBoundMs = 30000;

const Row kRows[] = {
    {"a download that does not stop in time and then fails",
     [](CloseRows& t) {
         t.OpenOnTwoSections();
         FAKEDC_SetResult("DC_DownloadTqv", -1, 0);
         if (!t.StartHeldDownload(2))
             return t.Fails("download", "the download did not start");
         t.dialog->SendMessage(WM_CLOSE);
         // The library lets go after the close: the item fails on the
         // worker's thread.
         FAKEDC_HoldDownloads(0);
         PumpUntil([] { return FAKEDC_DownloadsWaiting() == 0; });
         Pump(300);
         return t.Closed() || t.Fails("download", "the window did not close");
     }},
    {"a search that does not end",
     [](CloseRows& t) {
         t.OpenOnTwoSections();
         FAKEDC_HoldSearch(1);
         t.dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
         if (!PumpUntil([] { return FAKEDC_SearchesWaiting() == 1; }))
             return t.Fails("search", "the search did not start");
         t.dialog->SendMessage(WM_CLOSE);
         FAKEDC_HoldSearch(0);
         PumpUntil([] { return FAKEDC_SearchesWaiting() == 0; });
         Pump(300);
         return t.Closed() || t.Fails("search", "the window did not close");
     }},
    {"the update's question inside a search's wait for a transfer",
     [](CloseRows& t) {
         return t.ClosesInTheQuestionDuring(
             "search", [](CloseRows& t) { t.dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD")); });
     }},
    {"the update's question inside find's wait for a transfer",
     [](CloseRows& t) {
         return t.ClosesInTheQuestionDuring(
             "find", [](CloseRows& t) { t.dialog->FindVideo(kestrin::LoadText(L"Vehicle HDD")); });
     }},
    {"the update's question inside the format's wait for a transfer",
     [](CloseRows& t) {
         FAKEDC_SetResult("format_disk", 0, 0);
         return t.ClosesInTheQuestionDuring("format",
                                            [](CloseRows& t) {
                                                t.Journal();
                                                t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_FORMAT);
                                            }) &&
                (t.Journal().find("format_disk") == std::string::npos ||
                 t.Fails("format", "the disk was formatted after the close"));
     }},
    {"the update's question inside the download list's Cancel",
     [](CloseRows& t) {
         return t.ClosesInTheQuestionDuring("list", [](CloseRows& t) {
             t.boxes.texts.clear();
             Press(WindowOfType<kestrin::CDownLoadDlg>(), IDCANCEL);
         }) && (t.BoxesSaying(L"DownloadAbort") == 0 || t.Fails("list", "a box showed after the close"));
     }},
    {"the settings dialog",
     [](CloseRows& t) {
         return t.ClosesInside("settings", &Is<kestrin::CConfigDlg>,
                               [](CloseRows& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_CONFIG); });
     }},
    {"the search source dialog",
     [](CloseRows& t) {
         return t.ClosesInside("search source", &Is<kestrin::CSerchDlg>,
                               [](CloseRows& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_FIND_VIDEO); });
     }},
    {"the filter dialog",
     [](CloseRows& t) {
         return t.ClosesInside("filter", &Is<kestrin::CVideoFilterDlg>,
                               [](CloseRows& t) { Press(t.TwoButtons(), kestrin::CTwoBtnDlg::IDC_FIND); });
     }},
    {"the quick locate dialog",
     [](CloseRows& t) {
         return t.ClosesInside("quick locate", &Is<kestrin::CQuickPositionDlg>, [](CloseRows& t) {
             t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_QUICK_LOCATE);
         });
     }},
    {"the device log",
     [](CloseRows& t) {
         return t.ClosesInside("device log", &Is<kestrin::CLogInfoDlg>,
                               [](CloseRows& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_LOG_INFO); });
     }},
    {"the watermark detail",
     [](CloseRows& t) {
         return t.ClosesInside("detail", &Is<kestrin::CDetailDlg>, [](CloseRows& t) {
             t.dialog->StartWaterMarkCheck(L"C:\\no such folder\\ch1_1000.tqv");
             const HWND list =
                 GetDlgItem(WindowOfType<kestrin::CWaterMarkDlg>(), kestrin::CWaterMarkDlg::IDC_LIST);
             RECT cell{};
             cell.top = 3; // the Detail column
             cell.left = LVIR_BOUNDS;
             SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
             const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
             PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
             PostMessageW(list, WM_LBUTTONUP, 0, at);
             PumpUntil([&t] { return t.Closed(); });
         });
     }},
    {"the settings dialog's folder picker",
     [](CloseRows& t) {
         return t.ClosesInsidePicker(
             "folder picker", &Is<kestrin::CConfigDlg>, kestrin::CConfigDlg::IDC_BROWSE_VIDEO,
             [](CloseRows& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_CONFIG); });
     }},
    {"the settings dialog's map file picker",
     [](CloseRows& t) {
         return t.ClosesInsidePicker(
             "map file picker", &Is<kestrin::CConfigDlg>, kestrin::CConfigDlg::IDC_BROWSE_MAP,
             [](CloseRows& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_CONFIG); });
     }},
    {"the search source dialog's folder picker",
     [](CloseRows& t) {
         return t.ClosesInsidePicker(
             "source picker", &Is<kestrin::CSerchDlg>, kestrin::CSerchDlg::IDC_BROWSE,
             [](CloseRows& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_FIND_VIDEO); });
     }},
    {"the splash of a first search that does not end",
     [](CloseRows& t) {
         FAKEDC_HoldSearch(1);
         const auto inside = t.CloseInside(&Is<kestrin::CFlushDlg>);
         t.OpenOnTwoSections();
         if (!inside->ran)
             return t.Fails("splash", "no splash showed");
         return t.Closed() || t.Fails("splash", "the window did not close");
     }},
};

TEST_F(CloseRows, WhateverIsOpenOrRunningACloseEndsTheProgramWithCodeZeroAndNoDump)
{
    ExpectACleanEnd([this] {
        for (const Row& row : kRows) {
            const Watchdog bound(kRowBoundMs); // a loop that outlives the close keeps the program
            std::fprintf(stderr, "%s\n", row.what);
            const bool right = row.run(*this);
            EndRow();
            if (!right)
                return false;
        }
        return true;
    });
}

// The map window's quit goes through the main window's own close, which
// stops and frees what the window runs; no loop is told to quit behind it.
TEST_F(CloseRows, TheMapWindowsQuitClosesTheMainWindow)
{
    OpenOnTwoSections();
    SendMessageW(Panel(CKestrinDlg::Panel::kLiveMap), kestrin::WM_MAP_QUIT, 0, 0);
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "a quit was posted";
    EXPECT_TRUE(PumpUntil([this] { return Closed(); }));
}

} // namespace
