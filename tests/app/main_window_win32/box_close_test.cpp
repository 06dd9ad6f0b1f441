// Closing the main window while one of its handlers' boxes is open, as an
// update's completion closes it from inside the box's loop: the box ends,
// the handler returns at once, and the program ends with code 0 and no
// dump. One row per handler of the window and its panels that shows a box;
// the close comes from a box-script step. The rows run one after another in
// a process of their own with the program's crash filter.
#include "app/core/app_messages.h"
#include "app/core/gps_preread.h"
#include "app/core/settings.h"
#include "app/dialogs/file_list_dlg.h"
#include "app/dialogs/play_bar_dlg.h"
#include "app/dialogs/quick_position_dlg.h"
#include "app/dialogs/time_line_dlg.h"
#include "app/dialogs/title_bar_dlg.h"
#include "app/dialogs/video_filter_dlg.h"
#include "main_window_fixture.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace main_window_test;
using kestrin::CKestrinDlg;

class BoxClose;

struct Row
{
    const char* handler;
    // The box the close comes in.
    const wchar_t* key;
    // Opens the window as the row needs it, then shows the box.
    void (*run)(BoxClose& test);
};

class BoxClose : public MainWindowTest
{
  public:
    using MainWindowTest::boxes;
    using MainWindowTest::dialog;
    using MainWindowTest::Text;
    // Two sections: channels 1 and 3 at 10:00 for 10 minutes, channel 1 at
    // 11:00; the first one plays.
    void OpenOnTwoSections()
    {
        for (const SDiskFileInfo& r :
             {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10), DiskRecord(1, 11, 0, 10)})
            FAKEDC_AddRecord(&r);
        Open(false);
    }
    void OpenEmpty() { Open(false); }
    template <typename Panel> Panel& PanelOf(CKestrinDlg::Panel panel)
    {
        return *dynamic_cast<Panel*>(ui::Window::FromHandle(dialog->PanelWindow(panel)));
    }
    // A button's click as the button tells its parent.
    static void Click(ui::Window& parent, int id)
    {
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(parent, id)));
    }
    void Post(UINT message, WPARAM wp, LPARAM lp)
    {
        dialog->PostMessage(message, wp, lp);
        Pump(100);
    }
    // The close once the row's box shows.
    void CloseIn(const wchar_t* key)
    {
        boxes.steps[Text(key)] = [this](HWND) { dialog->SendMessage(WM_CLOSE); };
    }
    bool Closed() const { return dialog->Store() == nullptr && !dialog->IsWindowVisible(); }
    // The row from a window that is not yet open: the close comes in its box.
    bool ClosesInItsBox(const Row& row)
    {
        CloseIn(row.key);
        row.run(*this);
        PumpUntil([this] { return Closed(); });
        const bool closed =
            Closed() && std::count(boxes.texts.begin(), boxes.texts.end(), Text(row.key)) == 1;
        Close();
        FAKE_Reset();
        FAKEDC_Reset();
        boxes.texts.clear();
        boxes.steps.clear();
        boxes.leftOpen.clear();
        return closed;
    }
};

// The filter dialog answers OK for channel 5, which has no recording.
BOOL CALLBACK AnswerFilterWithChannel5(HWND hwnd, LPARAM)
{
    auto* filter = dynamic_cast<kestrin::CVideoFilterDlg*>(ui::Window::FromHandle(hwnd));
    if (!filter || !IsWindowVisible(hwnd))
        return TRUE;
    filter->m_cbChannel.SendMessage(CB_SETCURSEL, 5);
    ShowWindow(hwnd, SW_HIDE);
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

void CALLBACK OnFilterTimer(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), &AnswerFilterWithChannel5, 0);
}

const Row kRows[] = {
    {"OnShowList", L"No disk!",
     [](BoxClose& t) {
         t.OpenEmpty();
         FAKEDC_SetResult("DC_SearchRecords", -1, ERROR_FILE_NOT_FOUND);
         t.dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
     }},
    {"FormatVehicleDisk", L"HardiskFormat",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         BoxClose::Click(t.PanelOf<kestrin::CTitleBarDlg>(CKestrinDlg::Panel::kTitleBar),
                         kestrin::CTitleBarDlg::IDC_FORMAT);
     }},
    {"OnDeviceState", L"Failed to connect to the device",
     [](BoxClose& t) {
         t.OpenEmpty();
         t.dialog->SendMessage(kestrin::WM_DEVICE_STATE, 1);
     }},
    {"OnTimer", L"slice preview failed",
     [](BoxClose& t) {
         t.OpenEmpty();
         t.Post(WM_TIMER, kestrin::IDT_SLICEUP_TIMEOUT, 0);
     }},
    {"StartPreview", L"Set GPS FLASE",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         FAKE_SetPortResult("PLAY_OpenFile", kestrin::PORT_GPS_PREVIEW, 0);
         t.dialog->StartPreview(L"/mnt/idea0/2026-02-05/001/ch1_1000.tqv");
     }},
    {"OnSliceUpStatus", L"SliceUp fail",
     [](BoxClose& t) {
         t.OpenEmpty();
         t.Post(kestrin::WM_SLICEUP_STATUS, 3, 0);
     }},
    {"DownloadSelected", L"No save path",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         t.dialog->DownloadSelected();
     }},
    {"CutSelected", L"No save path",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         FAKE_FireFileRef(101, 1);
         FAKE_FireFileRef(103, 1);
         Pump(50);
         t.dialog->CutSelected(0, 1000, TRUE);
     }},
    {"OnTransferDone", L"CutDone",
     [](BoxClose& t) {
         t.OpenEmpty();
         t.Post(kestrin::WM_TRANSFER_DONE, 0, kestrin::kTransferCut);
     }},
    {"CPlayBarDlg::OnSection", L"Last Video",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         auto& bar = t.PanelOf<kestrin::CPlayBarDlg>(CKestrinDlg::Panel::kPlayBar);
         BoxClose::Click(bar, kestrin::IDC_NEXT_SECTION);
         BoxClose::Click(bar, kestrin::IDC_NEXT_SECTION);
     }},
    {"CPlayBarDlg::OnFrameStep", L"Can't PlayOneByOne",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         BoxClose::Click(t.PanelOf<kestrin::CPlayBarDlg>(CKestrinDlg::Panel::kPlayBar),
                         kestrin::IDC_FRAME_GO);
     }},
    {"CTimeLineDlg::OnCutView", L"ResetCurPt",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         // Both handles at the end: a range of nothing.
         kestrin::CTimeLineDlg& line = t.dialog->TimeLine();
         line.SetWindowPos(nullptr, 0, 0, 600, 60, SWP_NOMOVE | SWP_NOZORDER);
         line.SetRange(1000);
         line.EnterCutMode();
         line.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 30));
         line.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(612, 30));
         line.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(612, 30));
         line.SendMessage(WM_COMMAND, MAKEWPARAM(kestrin::CTimeLineDlg::IDC_CUT_VIEW, BN_CLICKED),
                          reinterpret_cast<LPARAM>(line.GetDlgItem(kestrin::CTimeLineDlg::IDC_CUT_VIEW)));
     }},
    {"CTwoBtnDlg::OnBackUp", L"No support",
     [](BoxClose& t) {
         t.OpenEmpty();
         BoxClose::Click(t.PanelOf<kestrin::CFileListDlg>(CKestrinDlg::Panel::kFileList).m_twoBtnDlg,
                         kestrin::CTwoBtnDlg::IDC_BACK_UP);
     }},
    {"CTwoBtnDlg::OnFind", L"No Video",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         const UINT_PTR timer = SetTimer(nullptr, 0, 50, &OnFilterTimer);
         BoxClose::Click(t.PanelOf<kestrin::CFileListDlg>(CKestrinDlg::Panel::kFileList).m_twoBtnDlg,
                         kestrin::CTwoBtnDlg::IDC_FIND);
         KillTimer(nullptr, timer);
     }},
    {"PlayLocatedTime", L"No Video",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         kestrin::PlayLocatedTime(*t.dialog, ui::DateTimeValue(2026, 2, 5, 12, 30, 0),
                                  t.dialog->PanelWindow(CKestrinDlg::Panel::kTitleBar));
     }},
    {"CPlayer::QuickSearchPlay", L"Can't QuickSearchPlay",
     [](BoxClose& t) {
         t.OpenOnTwoSections();
         kestrin::PlayLocatedTime(*t.dialog, ui::DateTimeValue(2026, 2, 5, 10, 5, 0),
                                  t.dialog->PanelWindow(CKestrinDlg::Panel::kTitleBar));
     }},
    {"ShowDeviceLog", L"NO Log",
     [](BoxClose& t) {
         t.OpenEmpty();
         BoxClose::Click(t.PanelOf<kestrin::CTitleBarDlg>(CKestrinDlg::Panel::kTitleBar),
                         kestrin::CTitleBarDlg::IDC_LOG_INFO);
     }},
};

TEST_F(BoxClose, EveryHandlersBoxThatTheWindowClosesUnderEndsTheProgramWithCodeZeroAndNoDump)
{
    ExpectACleanEnd([this] {
        for (const Row& row : kRows) {
            const Watchdog bound(30000); // a box left open keeps the program
            std::fprintf(stderr, "%s\n", row.handler);
            if (!ClosesInItsBox(row)) {
                std::fprintf(stderr, "%s: the window did not close in its box\n", row.handler);
                return false;
            }
        }
        return true;
    });
}

} // namespace
