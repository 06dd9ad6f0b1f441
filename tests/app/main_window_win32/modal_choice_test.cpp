// Modal means modal: while a dialog of the program waits for a choice, no
// window of the program takes input, and a box or a transfer window that
// ends under it leaves the main window as the open dialog made it. A run
// started while an older run's box is open is never hidden by that box's
// handler.
#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "app/core/update/update_info.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/download_dlg.h"
#include "app/dialogs/file_list_dlg.h"
#include "app/dialogs/log_info_dlg.h"
#include "app/dialogs/quick_position_dlg.h"
#include "app/dialogs/serch_dlg.h"
#include "app/dialogs/title_bar_dlg.h"
#include "app/dialogs/video_filter_dlg.h"
#include "app/dialogs/water_mark_dlg.h"
#include "main_window_fixture.h"

namespace {

using namespace main_window_test;
using kestrin::CKestrinDlg;

class ModalChoice;

// A modal dialog of the program: how it opens (its loop runs until the
// test ends it) and how it is told apart.
struct OpenModal
{
    const char* what;
    void (*open)(ModalChoice& test);
    bool (*is)(HWND window);
};

// What ends inside it: a box of the main window or a transfer window.
struct InnerEnd
{
    const char* what;
    void (*run)(ModalChoice& test);
};

class ModalChoice : public MainWindowTest
{
  public:
    // The first of two sections of the vehicle disk plays.
    void OpenOnTwoSections()
    {
        AddTwoSectionsAndALog();
        Open(false);
    }
    HWND Panel(CKestrinDlg::Panel panel) { return dialog->PanelWindow(panel); }
    void ClickTitleBar(int id) { Press(Panel(CKestrinDlg::Panel::kTitleBar), id); }
    kestrin::CTwoBtnDlg& TwoButtons()
    {
        return dynamic_cast<kestrin::CFileListDlg*>(
                   ui::Window::FromHandle(Panel(CKestrinDlg::Panel::kFileList)))
            ->m_twoBtnDlg;
    }
    // Made with the main window, hidden until a download runs (the cut
    // list comes with the first cut).
    kestrin::CDownLoadDlg* DownloadList()
    {
        return dynamic_cast<kestrin::CDownLoadDlg*>(
            ui::Window::FromHandle(WindowOfType<kestrin::CDownLoadDlg>(true)));
    }
    // Made with the main window, hidden until a check runs.
    HWND WaterMarkDialog() { return WindowOfType<kestrin::CWaterMarkDlg>(true); }
    // The downloads of one checked recording.
    void CheckOneRecording()
    {
        panels.checked = {{L"1", L"a.tqv", L"/mnt/idea0/2026-02-05/001/ch1_1000.tqv"}};
        dialog->SetPanelCalls(&panels);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        FAKEDC_HoldDownloads(0);
    }
    using MainWindowTest::boxes;
    using MainWindowTest::dialog;
};

const OpenModal kSettings{"the settings dialog",
                          [](ModalChoice& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_CONFIG); },
                          &Is<kestrin::CConfigDlg>};
const OpenModal kSearchSource{"the search source dialog",
                              [](ModalChoice& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_FIND_VIDEO); },
                              &Is<kestrin::CSerchDlg>};
const OpenModal kFilter{"the filter dialog",
                        [](ModalChoice& t) { Press(t.TwoButtons(), kestrin::CTwoBtnDlg::IDC_FIND); },
                        &Is<kestrin::CVideoFilterDlg>};
const OpenModal kQuickLocate{"the quick locate dialog",
                             [](ModalChoice& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_QUICK_LOCATE); },
                             &Is<kestrin::CQuickPositionDlg>};
const OpenModal kDeviceLog{"the device log",
                           [](ModalChoice& t) { t.ClickTitleBar(kestrin::CTitleBarDlg::IDC_LOG_INFO); },
                           &Is<kestrin::CLogInfoDlg>};

const InnerEnd kCutDone{"the \"CutDone\" box of a cut that ended", [](ModalChoice& t) {
                            t.dialog->SendMessage(kestrin::WM_TRANSFER_DONE, 0, kestrin::kTransferCut);
                        }};
const InnerEnd kDeviceLost{"the device-lost question, declined", [](ModalChoice& t) {
                               t.boxes.cancel = true;
                               t.dialog->SendMessage(kestrin::WM_DEVICE_STATE, 1);
                               t.boxes.cancel = false;
                           }};
const InnerEnd kUpdateQuestion{"the update's question, declined", [](ModalChoice& t) {
                                   kestrin::UpdateInfo info;
                                   info.version = L"2.1";
                                   t.boxes.cancel = true;
                                   t.dialog->SendMessage(kestrin::WM_UPDATE_NEW_VERSION,
                                                         reinterpret_cast<WPARAM>(&info));
                                   t.boxes.cancel = false;
                               }};
const InnerEnd kDownloadListCancel{"the download list's Cancel",
                                   [](ModalChoice& t) { Press(*t.DownloadList(), IDCANCEL); }};
const InnerEnd kWaterMarkOk{"the watermark dialog's OK",
                            [](ModalChoice& t) { Press(t.WaterMarkDialog(), IDOK); }};
const InnerEnd kWaterMarkCancel{"the watermark dialog's Cancel",
                                [](ModalChoice& t) { Press(t.WaterMarkDialog(), IDCANCEL); }};

struct Row
{
    const OpenModal& modal;
    const InnerEnd& inner;
};

const Row kRows[] = {
    {kSettings, kCutDone},          {kSettings, kDeviceLost},         {kSettings, kUpdateQuestion},
    {kSearchSource, kCutDone},      {kFilter, kDownloadListCancel},   {kQuickLocate, kWaterMarkOk},
    {kDeviceLog, kWaterMarkCancel}, {kSettings, kDownloadListCancel},
};

TEST_F(ModalChoice, ABoxOrTransferWindowThatEndsUnderAnOpenModalLeavesTheMainWindowDisabled)
{
    OpenOnTwoSections();
    for (const Row& row : kRows) {
        const std::string what = std::string(row.inner.what) + " under " + row.modal.what;
        bool usable_under_modal = true, main_usable_after_inner = true;
        InsideWindow inside(row.modal.is, [&](HWND modal) {
            usable_under_modal = dialog->IsWindowEnabled();
            row.inner.run(*this);
            main_usable_after_inner = dialog->IsWindowEnabled();
            Press(modal, IDCANCEL);
        });
        row.modal.open(*this);
        ASSERT_TRUE(inside.ran) << what;
        EXPECT_FALSE(usable_under_modal) << what;
        EXPECT_FALSE(main_usable_after_inner) << what;
        EXPECT_TRUE(dialog->IsWindowEnabled()) << what << ": the modal's end enables the main window again";
    }
}

// The user presses Cancel on a running download's list; under its
// "DownloadAbort" box nothing of the main window takes input. A download
// started meanwhile all the same (through the window's own back-up
// command) keeps its list when the old run's box is answered.
TEST_F(ModalChoice, UnderTheAbortBoxTheMainWindowWaitsAndANewRunKeepsItsList)
{
    const TqvSaveFolder saved;
    OpenOnTwoSections();
    CheckOneRecording();
    FAKEDC_HoldDownloads(1);
    dialog->DownloadSelected();
    ASSERT_TRUE(PumpUntil([] { return FAKEDC_DownloadsWaiting() == 1; }));
    kestrin::CDownLoadDlg* list = DownloadList();
    ASSERT_TRUE(list && list->IsWindowVisible());
    bool main_usable = true, back_up_usable = true;
    boxes.steps[Text(L"DownloadAbort")] = [&](HWND box) {
        main_usable = dialog->IsWindowEnabled();
        back_up_usable = IsWindowEnabled(GetAncestor(
                             TwoButtons().GetDlgItem(kestrin::CTwoBtnDlg::IDC_BACK_UP), GA_ROOT)) != FALSE;
        Press(TwoButtons(), kestrin::CTwoBtnDlg::IDC_BACK_UP);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    Press(*list, IDCANCEL);
    EXPECT_FALSE(main_usable);
    EXPECT_FALSE(back_up_usable);
    ASSERT_TRUE(PumpUntil([] { return FAKEDC_DownloadsWaiting() == 1; })) << "the new download runs";
    EXPECT_TRUE(list->IsWindowVisible()) << "the new run's list stays";
    EXPECT_FALSE(list->m_bClosed);
}

} // namespace
