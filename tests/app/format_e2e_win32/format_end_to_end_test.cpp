// The title bar's format of the vehicle disk with the real Dornick.dll and
// Morvant.dll over a copy of a recorder's disk image: confirmed on a disk
// that formats, playback and the download stop, the success box shows and
// the list empties, and a new search finds an empty partition; on a disk
// that is gone, the error box shows and the list stays.
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/player.h"
#include "app/core/settings.h"
#include "app/dialogs/title_bar_dlg.h"
#include "diskaccess/dornick_api.h"
#include "main_window_open.h"
#include "main_window_support.h"
#include "plain_panel_calls.h"
#include "platform/ui/control_host.h"
#include "tests/diskaccess/support/recorder_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace main_window_test;
using kestrin::CTitleBarDlg;

// The list as the file list holds it: every recording checked, or only the
// longest.
class ListPanels : public kestrin::PlainPanelCalls
{
  public:
    void SetFileListData(const kestrin::RecordStore& store) override
    {
        ++filled;
        listed.clear();
        for (const kestrin::_REC_CORE_INFO& record : store.m_records)
            listed.push_back({std::to_wstring(record.size / 1024).c_str(), record.name, record.path});
    }
    void ClearFileList() override
    {
        ++cleared;
        listed.clear();
    }
    std::vector<kestrin::CheckedRecording> CheckedRecordings() override
    {
        if (!onlyLongest || listed.empty())
            return listed;
        return {*std::max_element(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
            return std::wcstoull(a.sizeKb, nullptr, 10) < std::wcstoull(b.sizeKb, nullptr, 10);
        })};
    }
    std::vector<kestrin::CheckedRecording> listed;
    bool onlyLongest = false;
    int filled = 0, cleared = 0;
};

// Long enough that its download still runs when the format starts.
constexpr std::size_t kLongRecordingBytes = 32 << 20;

std::wstring Text(const wchar_t* key)
{
    return kestrin::LoadText(key).str();
}

class FormatEndToEnd : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dornick_test::WriteImage(image.path(), dornick_test::TwoPartitionDisk(kLongRecordingBytes));
        dornick_test::SetImageList(image.path());
        folder = std::wstring(L"C:\\format-e2e");
        CreateDirectoryW(folder.c_str(), nullptr);
        kestrin::WriteConfigString(L"video_path", L"Path", L"default_path");
        kestrin::WriteConfigString(folder.c_str(), L"Path", L"video_path");

        ASSERT_TRUE(SUCCEEDED(ui::InitControlHosting()));
        dialog = OpenMainWindow(&panels);
        ASSERT_TRUE(dialog);
        // The first search lists the image's recordings and plays a section.
        ASSERT_TRUE(PumpUntil([this] { return panels.listed.size() == 4; }));
        ASSERT_TRUE(AnyChannelOpen());
        boxes.texts.clear();
    }

    void TearDown() override
    {
        CloseMainWindow(dialog);
        ui::EndControlHosting();
        kestrin::WriteConfigString(L"", L"Path", L"video_path");
        dornick_test::SetImageList("");
        RemoveDownloads();
    }

    void RemoveDownloads() const
    {
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do
            DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        while (FindNextFileW(find, &found));
        FindClose(find);
        RemoveDirectoryW(folder.c_str());
    }
    bool AnyChannelOpen() const
    {
        for (int channel = 0; channel < 16; ++channel)
            if (dialog->Player()->IsOpened(channel))
                return true;
        return false;
    }
    void ClickFormat()
    {
        CTitleBarDlg& bar = *dynamic_cast<CTitleBarDlg*>(
            ui::Window::FromHandle(dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kTitleBar)));
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CTitleBarDlg::IDC_FORMAT, BN_CLICKED),
                        reinterpret_cast<LPARAM>(bar.Button(CTitleBarDlg::IDC_FORMAT).Handle()));
    }

    Watchdog watchdog{120000};
    BoxAnswerer boxes;
    ListPanels panels;
    dornick_test::TempPath image{"-format.img"};
    std::wstring folder;
    std::unique_ptr<kestrin::CKestrinDlg> dialog;
};

TEST_F(FormatEndToEnd, AFormattedDiskIsReportedTheListEmptiesAndASearchFindsNothing)
{
    // One recording: the stopped download is the run's last item. It starts
    // under the format's question, answered at once, so that it still runs
    // when the format stops the disk's readers however fast the copy is.
    panels.onlyLongest = true;
    boxes.steps[Text(L"HardiskFormat")] = [this](HWND box) {
        dialog->DownloadSelected();
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    ClickFormat();
    Pump(300); // the worker's last report
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{Text(L"HardiskFormat"), Text(L"FormatSuc")}));
    EXPECT_EQ(panels.cleared, 1);
    EXPECT_FALSE(AnyChannelOpen());
    // A download still running would answer that it runs.
    boxes.texts.clear();
    dialog->DownloadSelected();
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{Text(L"No choose,please choose")});

    boxes.texts.clear();
    const int filled = panels.filled;
    dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
    ASSERT_TRUE(PumpUntil([this, filled] { return panels.filled > filled; }));
    EXPECT_TRUE(panels.listed.empty());
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), Text(L"No Video"));
}

TEST_F(FormatEndToEnd, AFormatThatFailsShowsTheErrorAndKeepsTheList)
{
    // The disk went away since the search: the library's scan finds none.
    dornick_test::SetImageList("");
    DC_InitDisk();
    ClickFormat();
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{Text(L"HardiskFormat"), Text(L"FormatFailed")}));
    EXPECT_EQ(panels.cleared, 0);
    EXPECT_EQ(panels.listed.size(), 4u);
}

} // namespace
