// The device log dialog over the real Dornick.dll and Morvant.dll on a disk
// image whose info.log lists its items out of time order: the rows keep the
// log's index order and show each item's time as the recorder wrote it.
#include "app/core/settings.h"
#include "app/dialogs/log_info_dlg.h"
#include "main_window_support.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "transfer_watch.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using main_window_test::BoxAnswerer;
using main_window_test::Watchdog;

using Rows = std::vector<std::vector<std::wstring>>;

// Rows copied out of the log dialog's list by ReadAndCloseLog. SetUp empties them, and each test
// compares them once ShowDeviceLog has returned.
Rows g_rows;
bool g_dialogSeen = false;

// Runs for each top-level window of the test thread and reads only a visible CLogInfoDlg. It
// copies the first five columns of every row, hides the dialog and posts IDOK. That ends the modal
// loop inside ShowDeviceLog so the test can go on. Returning TRUE keeps the enumeration going.
BOOL CALLBACK ReadAndCloseLog(HWND hwnd, LPARAM)
{
    auto* dialog = dynamic_cast<kestrin::CLogInfoDlg*>(ui::Window::FromHandle(hwnd));
    if (!dialog || !IsWindowVisible(hwnd))
        return TRUE;
    g_dialogSeen = true;
    const HWND list = dialog->m_list.Handle();
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::wstring> cells;
        for (int column = 0; column < 5; ++column)
            cells.push_back(transfers_test::ItemText(list, row, column));
        g_rows.push_back(cells);
    }
    // Once the dialog is hidden, the IsWindowVisible check above skips it. A tick that lands
    // before the posted IDOK closes it then cannot read the rows twice.
    ShowWindow(hwnd, SW_HIDE);
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

// The timer has no window, so its WM_TIMER goes to the thread's queue. The dialog's modal loop
// dispatches it, which lets this code run while ShowDeviceLog has not yet returned.
void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), &ReadAndCloseLog, 0);
}

class DeviceLogEndToEnd : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_rows.clear();
        g_dialogSeen = false;
        timer_ = SetTimer(nullptr, 0, 50, &OnWatchTimer);
    }
    void TearDown() override
    {
        KillTimer(nullptr, timer_);
        // Frees with DC_Destory(2), resets the image list and runs DC_InitDisk again, so the next
        // test does not start on this test's disk image.
        DC_Destory(2);
        dornick_test::SetImageList("");
        DC_InitDisk();
    }
    void UseDisk(const mkdisk::DiskSpec& spec)
    {
        dornick_test::WriteImage(image_.path(), spec);
        dornick_test::SetImageList(image_.path());
        // An ASSERT inside a helper leaves only UseDisk, so a failed DC_InitDisk does not stop the
        // test body that called it.
        ASSERT_EQ(DC_InitDisk(), 1);
    }

    Watchdog watchdog{60000};
    BoxAnswerer boxes;
    dornick_test::TempPath image_{"-device-log.img"};
    UINT_PTR timer_ = 0;
};

TEST_F(DeviceLogEndToEnd, RowsKeepTheIndexOrderWithTheirTimes)
{
    mkdisk::DiskSpec spec = dornick_test::TwoPartitionDisk();
    // The fields after the time are split at '$', and the expected rows show the column order.
    // "…Stop$Disk$Admin$done" becomes time, Disk, Stop, Admin, done. The lone "Power" fills only
    // the third column and leaves the others empty.
    dornick_test::AddDeviceLog(&spec.partitions[0], 1000,
                               {"2013-03-09 10:05:00Stop$Disk$Admin$done",
                                "2013-03-09 10:00:00Start$Disk$Admin$", "2012-12-31 23:59:59Power"});
    UseDisk(spec);
    LogList* list = nullptr;
    kestrin::ShowDeviceLog(nullptr, &list);
    ASSERT_TRUE(g_dialogSeen);
    // No message box may appear when the log has items.
    EXPECT_TRUE(boxes.texts.empty());
    const Rows expected = {{L"2013-03-09 10:05:00", L"Disk", L"Stop", L"Admin", L"done"},
                           {L"2013-03-09 10:00:00", L"Disk", L"Start", L"Admin", L""},
                           {L"2012-12-31 23:59:59", L"", L"Power", L"", L""}};
    EXPECT_EQ(g_rows, expected);
}

TEST_F(DeviceLogEndToEnd, ADiskWithoutALogShowsNoLog)
{
    UseDisk(dornick_test::TwoPartitionDisk());
    LogList* list = nullptr;
    kestrin::ShowDeviceLog(nullptr, &list);
    // With no log items, no dialog opens; instead exactly one message box appears, with the "NO
    // Log" text.
    EXPECT_FALSE(g_dialogSeen);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{kestrin::LoadText(L"NO Log").str()});
}

} // namespace
