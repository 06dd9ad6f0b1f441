// The preview strip and the GPS pre-read against the journal engine.
#include "app/core/app_messages.h"
#include "app/core/gps_preread.h"
#include "app/core/posted_block.h"
#include "app/core/slice_up.h"
#include "engine_journal.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace player_test;
using kestrin::CSliceUp;

// Keeps only the wParam of each WM_SLICEUP_STATUS message, in posted order, so a test can compare
// the worker's status sequence with a plain list.
std::vector<WPARAM> Statuses(const std::vector<MSG>& posted)
{
    std::vector<WPARAM> statuses;
    for (const MSG& msg : posted)
        if (msg.message == kestrin::WM_SLICEUP_STATUS)
            statuses.push_back(msg.wParam);
    return statuses;
}

class SliceUp : public ::testing::Test
{
  protected:
    // Resets the fake engine and empties the journal first, so each test sees only its own calls.
    // It then sets the index blob, a file time of 400 for the thumbnail port and the recording
    // before any Start.
    void SetUp() override
    {
        FAKE_Reset();
        TakeJournal();
        const std::vector<unsigned char> blob = IndexBlob(0x30);
        FAKE_SetRefBlob(blob.data(), static_cast<std::uint32_t>(blob.size()));
        FAKE_SetPortResult("PLAY_GetFileTime", kestrin::PORT_THUMBNAIL, 400);
        slice.SetRecording(SYSTEMTIME{}, scratch.File(L"ch1_drive.tqv").c_str(), false);
        // Each of the 16 entries gets a pane window. SetCount caps the count at 16, so Start never
        // reads past this array.
        for (int pane = 0; pane < 16; ++pane)
            windows[pane] = RecordingControl::PaneWindow(pane);
    }
    // Stops the worker before draining the main window's posted messages and resetting the fake.
    void TearDown() override
    {
        slice.Stop();
        main.Take();
        FAKE_Reset();
    }

    ScratchFolder scratch;
    MainWindow main;
    // Built from main's handle, which works because members are constructed in declaration order
    // and main comes first.
    CSliceUp slice{main.Handle()};
    HWND windows[16] = {};
};

TEST_F(SliceUp, FourPanesOverAWholeRecordingShowEveryHundredSeconds)
{
    slice.SetCount(4);
    // Start returns 1 when it begins a run. A second Start while that run is going returns 0.
    ASSERT_EQ(slice.Start(0, 100, windows, 1000, 1400), 1);
    EXPECT_EQ(slice.Start(0, 100, windows, 1000, 1400), 0); // already running
    ASSERT_EQ(WaitForLines("PLAY_OpenFile", 1).size(), 1u);
    // One file-ref callback, as if the index were built, lets the worker go on to
    // PLAY_PlayAllTime.
    ASSERT_EQ(FAKE_FireFileRef(kestrin::PORT_THUMBNAIL, 1), 1u);
    const std::vector<std::string> decode = WaitForLines("PLAY_PlayAllTime", 1);
    ASSERT_EQ(decode.size(), 1u);
    // The decode call's arguments end with the span 1000 to 1400 and the pane count 4.
    EXPECT_NE(decode[0].find(",40,1000,0,1400,0,4)"), std::string::npos) << decode[0];

    // Six 16 by 16 pictures arrive but only four are delivered, one per pane. The other two are
    // dropped.
    EXPECT_EQ(FAKE_FireDecode(6, 16, 16), 6u); // two more than wanted
    EXPECT_EQ(slice.Delivered(), 4);
    EXPECT_EQ(slice.Picture(3)->window, windows[3]);
    EXPECT_EQ(slice.Picture(3)->width, 16u);
    int ready = 0;
    const std::vector<MSG> posted = main.Take();
    for (const MSG& msg : posted)
        ready += msg.message == kestrin::WM_THUMBNAIL_READY;
    EXPECT_EQ(ready, 4);
    // Statuses 0 and 1 come before the pictures, and 4 comes after the fourth one.
    EXPECT_EQ(Statuses(posted), (std::vector<WPARAM>{0, 1, 4}));

    for (int k = 0; k < 4; ++k) {
        ui::WideString path;
        // The times step by 100, a quarter of the file time 400 set in SetUp. Thumbnail 2 at 200
        // is therefore a fraction of 0.5.
        EXPECT_EQ(slice.GetThumbTime(k, &path), std::uint32_t(k * 100)) << k;
        EXPECT_EQ(path.str(), scratch.File(L"ch1_drive.tqv"));
    }
    EXPECT_FLOAT_EQ(slice.GetThumbFraction(2), 0.5f);
    // The run ends by itself once every pane has its picture.
    EXPECT_FALSE(slice.IsActive());
}

// A thumbnail chosen while the next recording's index is still built has
// no time of that recording yet: it stands for its start, not for a time
// computed from the length of the recording before.
TEST_F(SliceUp, AThumbnailOfARunWithoutItsIndexStandsForTheStart)
{
    slice.SetCount(4);
    ASSERT_EQ(slice.Start(0, 100, windows, 1000, 1400), 1);
    ASSERT_EQ(WaitForLines("PLAY_OpenFile", 1).size(), 1u);
    ASSERT_EQ(FAKE_FireFileRef(kestrin::PORT_THUMBNAIL, 1), 1u);
    ASSERT_EQ(WaitForLines("PLAY_PlayAllTime", 1).size(), 1u);
    slice.Stop();

    // The second recording's file-ref is never fired, so no index is built for it.
    slice.SetRecording(SYSTEMTIME{}, scratch.File(L"ch2_drive.tqv").c_str(), false);
    ASSERT_EQ(slice.Start(0, 100, windows, 2000, 2600), 1);
    ASSERT_EQ(WaitForLines("PLAY_OpenFile", 1).size(), 1u);
    ui::WideString path;
    // Thumbnail 3 reports time 0 and fraction 0, not 300 taken from the earlier 400-second length.
    EXPECT_EQ(slice.GetThumbTime(3, &path), 0u);
    EXPECT_EQ(path.str(), scratch.File(L"ch2_drive.tqv"));
    EXPECT_FLOAT_EQ(slice.GetThumbFraction(3), 0.0f);
}

TEST_F(SliceUp, StoppingWhileTheIndexIsBuiltClosesThePort)
{
    slice.SetCount(16);
    ASSERT_EQ(slice.Start(0, 100, windows, 0, 400), 1);
    ASSERT_EQ(WaitForLines("PLAY_OpenFile", 1).size(), 1u);
    slice.Stop();
    // A stop while only PLAY_OpenFile has run still closes the port: the journal holds exactly one
    // PLAY_CloseFile.
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_CloseFile"), (std::vector<std::string>{"PLAY_CloseFile(154)"}));
    // No status follows 0 and 1 after the stop.
    EXPECT_EQ(Statuses(main.Take()), (std::vector<WPARAM>{0, 1}));
    EXPECT_FALSE(slice.IsActive());
}

TEST_F(SliceUp, ARecordingThatDoesNotOpenEndsTheWorker)
{
    // OpenFile on the thumbnail port returns 0, so the worker cannot open the recording.
    FAKE_SetPortResult("PLAY_OpenFile", kestrin::PORT_THUMBNAIL, 0);
    slice.SetCount(4);
    ASSERT_EQ(slice.Start(0, 100, windows, 0, 400), 1);
    std::vector<WPARAM> statuses;
    // Polls every 10 ms for up to about 5 seconds until three statuses arrive, because the worker
    // posts them after Start has returned.
    for (int waited = 0; waited < 5000 && statuses.size() < 3; waited += 10) {
        const std::vector<WPARAM> more = Statuses(main.Take());
        statuses.insert(statuses.end(), more.begin(), more.end());
        Sleep(10);
    }
    // A failed open ends with status 3, where a decoded run ended with 4.
    EXPECT_EQ(statuses, (std::vector<WPARAM>{0, 1, 3}));
}

TEST_F(SliceUp, MoreWindowsThanPanesAreNeverCopied)
{
    slice.SetCount(40);
    // A count of 40 is cut to the 16 pane windows, so no copy reads past windows[15].
    EXPECT_EQ(slice.Count(), 16);
}

TEST(GpsPreread, AStartThatFailsPartWayClosesThePortForTheNext)
{
    FAKE_Reset();
    TakeJournal();
    MainWindow main;
    // Starts at -1 so the test can see ReadGpsTrack write 0 into it.
    int busy = -1;
    kestrin::GpsPreviewPort port;
    FAKE_SetPortResult("PLAY_SetGPSCallBack", kestrin::PORT_GPS_PREVIEW, 0);
    // A failed PLAY_SetGPSCallBack makes ReadGpsTrack return 0, clear busy and close the port, so
    // the second call on the same port object can start playing.
    EXPECT_EQ(kestrin::ReadGpsTrack(main.Handle(), &busy, L"C:\\clips\\a.tqv", port), 0);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_CloseFile"), (std::vector<std::string>{"PLAY_CloseFile(153)"}));

    FAKE_SetPortResult("PLAY_SetGPSCallBack", kestrin::PORT_GPS_PREVIEW, 1);
    EXPECT_EQ(kestrin::ReadGpsTrack(main.Handle(), &busy, L"C:\\clips\\a.tqv", port), 1);
    EXPECT_EQ(Lines(TakeJournal(), "PLAY_Play"), (std::vector<std::string>{"PLAY_Play(153,0)"}));

    std::vector<unsigned char> payload(64, 0x01);
    FAKE_FireGps(kestrin::PORT_GPS_PREVIEW, payload.data(), static_cast<std::uint32_t>(payload.size()));
    // Zeroing bytes 4 to 7 leaves this second payload without a longitude.
    payload[4] = payload[5] = payload[6] = payload[7] = 0; // no longitude
    FAKE_FireGps(kestrin::PORT_GPS_PREVIEW, payload.data(), static_cast<std::uint32_t>(payload.size()));
    MSG msg;
    int fixes = 0;
    while (PeekMessageW(&msg, main.Handle(), kestrin::WM_PREVIEW_GPS_DATA, kestrin::WM_PREVIEW_GPS_DATA,
                        PM_REMOVE)) {
        const auto record = kestrin::AdoptPostedBlock<kestrin::GpsRecord>(msg.hwnd, msg.message, msg.lParam);
        ASSERT_TRUE(record);
        // Byte 63 is the payload's last byte. Byte 64 is 0, so the record is longer than the
        // 64-byte payload and zero-filled past it.
        EXPECT_EQ(record->bytes[63], 0x01);
        EXPECT_EQ(record->bytes[64], 0); // zero beyond the payload
        ++fixes;
    }
    // Only the payload with a longitude is posted: 1 fix out of 2.
    EXPECT_EQ(fixes, 1);
    FAKE_Reset();
}

} // namespace
