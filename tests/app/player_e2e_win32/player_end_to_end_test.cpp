// The player with the real engine over a disk image of four channels that
// recorded at the same time, playing into the video grid: the channels run
// in step, a snapshot writes one picture per channel, and each file end
// idles its own pane once.
#include "app/core/settings.h"
#include "app/dialogs/video_group_dlg.h"
#include "disk_recording.h"
#include "engine/core/api/play_api.h"
#include "player_scaffold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

using namespace player_test;

// The disk image holds four recordings, which play on ports 101–104 of the 16 panes.
constexpr int kChannels = 4;

// Gathers the port of each file end. The mutex guards ends_ between OnFileEnd and Take.
class EndListener : public kestrin::IPlayerListener
{
  public:
    void OnFileEnd(std::uint32_t port, unsigned) override
    {
        std::lock_guard<std::mutex> hold(lock_);
        ends_.push_back(port);
    }
    void OnGpsData(std::unique_ptr<kestrin::GpsFix>, const PLAY_GPS_INFO*) override {}
    std::vector<std::uint32_t> Take()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return std::move(ends_);
    }

  private:
    std::mutex lock_;
    std::vector<std::uint32_t> ends_;
};

TEST(PlayerEndToEnd, FourChannelsPlayInStepSnapAndEndOnce)
{
    ScratchFolder scratch;
    const std::string image = std::string(scratch.Path().begin(), scratch.Path().end()) + "\\four.img";
    _putenv_s("KESTRIN_DISK_IMAGES", image.c_str());
    std::string paths[kChannels], error;
    // Writes the stream into the image as kChannels recordings and fills paths with one file path
    // per channel. On failure, error explains why.
    ASSERT_TRUE(screens::PrepareDiskRecording(KESTRIN_PLAYER_STREAM, image, paths, &error, kChannels))
        << error;
    // picture_path points at the scratch folder, so the snapshots are found there below.
    ASSERT_TRUE(kestrin::WriteConfigString(L"Channel4", L"DefaultChannel", L"DefaultChannel"));
    ASSERT_TRUE(kestrin::WriteConfigString(scratch.Path().c_str(), L"Path", L"picture_path"));

    // Control hosting is started before any window is created, and it is ended only after the
    // dialog and its parent are destroyed.
    ASSERT_TRUE(SUCCEEDED(ui::InitControlHosting()));
    MainWindow main;
    EndListener listener;
    GridOwner owner;
    kestrin::CSliceUp slice{nullptr};
    kestrin::CPlayer player{&listener, main.Handle()};
    {
        // The dialog lives in this scope, so it is destroyed before the config is reset and before
        // EndControlHosting.
        HWND parent = CreateWindowExW(0, L"STATIC", L"grid", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                      660, 500, nullptr, nullptr, nullptr, nullptr);
        kestrin::CVideoGroupDlg dialog{&owner, &player, &slice};
        ASSERT_TRUE(dialog.Create(parent));
        dialog.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        player.SetGridView(&dialog);
        player.InstallFileCallbacks();
        // The player is told the files come from a vehicle disk. The snapshot names checked below
        // carry no name part for such a recording.
        player.SetFromVehicleDisk(true);

        // One slot per pane. Only the first kChannels slots are filled, and the rest stay empty.
        ui::WideString section[16];
        for (int c = 0; c < kChannels; ++c)
            section[c] = std::wstring(paths[c].begin(), paths[c].end());
        ASSERT_EQ(player.OpenFile(section), 1);
        player.Play(dialog.VideoWindow(), 1);
        // 16 − 4 = 12 panes stay idle.
        EXPECT_EQ(player.IdleCount(), 16 - kChannels); // ports 101..104 play

        // Within the engine's tolerance: no channel a second or more ahead.
        std::uint32_t played[kChannels] = {};
        // Polls every 50 ms, for up to 10 s, until the slowest channel reaches 1000. The played
        // times are read again after each pump.
        for (int waited = 0; waited < 10000 && *std::min_element(played, played + kChannels) < 1000;
             waited += 50) {
            Pump(50);
            for (int c = 0; c < kChannels; ++c)
                played[c] = PLAY_GetPlayedTimeEx(101 + c);
        }
        ASSERT_GE(*std::min_element(played, played + kChannels), 1000u);
        // The fastest channel may lead the slowest by less than 2000.
        EXPECT_LT(*std::max_element(played, played + kChannels) -
                      *std::min_element(played, played + kChannels),
                  2000u);

        // −1 takes a picture of every playing channel, as the four files expected below show.
        player.CatchPicture(-1);
        std::set<std::wstring> pictures;
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((scratch.Path() + L"\\CHN*.BMP").c_str(), &found);
        // more starts true only when the search found a first file, and the loop stops once
        // FindNextFileW finds no more.
        for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &found))
            pictures.insert(found.cFileName);
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
        ASSERT_EQ(pictures.size(), std::size_t(kChannels));
        // std::set keeps the names sorted, so CHN1 to CHN4 come in order and match the counter.
        int channel = 1;
        for (const std::wstring& name : pictures) {
            // "CHN<n>__<YYYYMMDDhhmmss>.BMP": a vehicle-disk recording has no name part.
            EXPECT_EQ(name.substr(0, 6), L"CHN" + std::to_wstring(channel++) + L"__") << name;
            // The name is 6 characters of "CHN<n>__", 14 of the time stamp and 4 of ".BMP", 24 in
            // all, for a one-digit channel.
            EXPECT_EQ(name.size(), 6u + 14u + 4u) << name;
            const std::vector<unsigned char> bmp = ReadFileBytes(scratch.File(name.c_str()));
            // 54 bytes is the BMP file header (14) plus BITMAPINFOHEADER (40), so a larger file
            // holds pixel data after the headers.
            ASSERT_GT(bmp.size(), 54u);
            EXPECT_EQ(bmp[0], 'B');
            EXPECT_EQ(bmp[1], 'M');
        }

        // Each file end closes its own pane, as the main window does.
        std::vector<std::uint32_t> ends;
        // Waits up to 30 s for all 16 panes to be idle. Each reported end closes pane port − 101;
        // for example, port 103 closes pane 2.
        for (int waited = 0; waited < 30000 && player.IdleCount() < 16; waited += 50) {
            Pump(50);
            for (std::uint32_t port : listener.Take()) {
                ends.push_back(port);
                player.ClosePane(static_cast<int>(port) - 101);
            }
        }
        // After the last pane closes, one more pump catches any late repeated end, which would
        // then break the comparison below.
        Pump(500);
        for (std::uint32_t port : listener.Take())
            ends.push_back(port);
        // Ends arrive in any order, so they are sorted. Exactly one end per port is expected.
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, (std::vector<std::uint32_t>{101, 102, 103, 104}));
        EXPECT_EQ(player.IdleCount(), 16);

        player.CloseVideo(dialog.VideoWindow());
        for (const std::wstring& name : pictures)
            DeleteFileW(scratch.File(name.c_str()).c_str());
        dialog.DestroyWindow();
        DestroyWindow(parent);
    }
    // Sets picture_path back to empty once the scratch folder is no longer used.
    kestrin::WriteConfigString(L"", L"Path", L"picture_path");
    ui::EndControlHosting();
    DeleteFileA(image.c_str());
}

} // namespace
