// The program's callbacks as the engine calls them (the journal engine is
// another module, as the engine is) while memory runs out in the program:
// what the callback cannot do it leaves undone, nothing it throws reaches
// the engine, and the next call works.
#include "app/core/app_messages.h"
#include "app/core/gps_preread.h"
#include "app/core/gps_record.h"
#include "app/core/posted_block.h"
#include "app/core/slice_up.h"
#include "engine_journal.h"
#include "player_fixture.h"
#include "tests/engine/win32/refused_allocation.h"

#include <gtest/gtest.h>

namespace {

using namespace player_test;

// A PlayerBench with the fake engine reset and its journal emptied, so each case sees only its own
// calls. The destructor stops the slice and closes the video before it resets the fake engine
// again.
struct Bench : PlayerBench
{
    Bench()
    {
        FAKE_Reset();
        TakeJournal();
        player.InstallFileCallbacks();
    }
    ~Bench()
    {
        slice.Stop();
        player.CloseVideo(control);
        main.Take();
        FAKE_Reset();
    }
    // The messages of one kind posted to the main window, their blocks taken back.
    template <typename Block> std::size_t Posted(UINT message)
    {
        std::size_t count = 0;
        for (const MSG& msg : main.Take()) {
            if (msg.message != message)
                continue;
            kestrin::AdoptPostedBlock<Block>(msg.hwnd, msg.message, msg.lParam);
            ++count;
        }
        return count;
    }

    // Preview deliveries are counted by slice.Delivered().
    kestrin::CSliceUp slice{main.Handle()};
    HWND windows[16] = {};
};

// The same 64-byte GPS record is fired by both GPS cases.
const std::vector<unsigned char> g_fix(64, 0x01);

// Messages posted while opening and playing are taken here, so Posted counts only what the fired
// callback posts.
void PlayASection(Bench& b)
{
    ASSERT_EQ(b.player.OpenFile(b.paths), 1);
    b.player.Play(b.control, 1);
    b.main.Take();
}

void PreReadATrack(Bench& b)
{
    int busy = 0;
    kestrin::GpsPreviewPort port;
    // ReadGpsTrack returns 1 when the pre-read starts on the GPS preview port, which FireTrackFix
    // then fires.
    ASSERT_EQ(kestrin::ReadGpsTrack(b.main.Handle(), &busy, L"C:\\clips\\a.tqv", port), 1);
}

// Up to the decoding of the preview pictures, whose callback the journal
// engine keeps.
void DecodePreviews(Bench& b)
{
    // Prepares the fake engine to report a 400-long thumbnail file with an index of 40 bytes from
    // 0x30, then starts four previews over the range 0–100.
    const std::vector<unsigned char> blob = IndexBlob(0x30);
    FAKE_SetRefBlob(blob.data(), static_cast<std::uint32_t>(blob.size()));
    FAKE_SetPortResult("PLAY_GetFileTime", kestrin::PORT_THUMBNAIL, 400);
    b.slice.SetRecording(SYSTEMTIME{}, b.scratch.File(L"ch1_drive.tqv").c_str(), false);
    for (int pane = 0; pane < 16; ++pane)
        b.windows[pane] = RecordingControl::PaneWindow(pane);
    b.slice.SetCount(4);
    ASSERT_EQ(b.slice.Start(0, 100, b.windows, 0, 400), 1);
    ASSERT_EQ(WaitForLines("PLAY_OpenFile", 1).size(), 1u);
    // Reports the thumbnail file's index as built. The decoding that follows registers the decode
    // callback, which is known to have happened once PLAY_PlayAllTime shows in the journal.
    ASSERT_EQ(FAKE_FireFileRef(kestrin::PORT_THUMBNAIL, 1), 1u);
    ASSERT_EQ(WaitForLines("PLAY_PlayAllTime", 1).size(), 1u);
}

std::uint32_t FireChannelFix()
{
    return FAKE_FireGps(102, g_fix.data(), static_cast<std::uint32_t>(g_fix.size()));
}

std::uint32_t FirePictureTime()
{
    return FAKE_FireVideoInfo(108);
}

std::uint32_t FireTrackFix()
{
    return FAKE_FireGps(kestrin::PORT_GPS_PREVIEW, g_fix.data(), static_cast<std::uint32_t>(g_fix.size()));
}

std::uint32_t FirePreview()
{
    return FAKE_FireDecode(1, 16, 16);
}

std::size_t ChannelFixes(Bench& b)
{
    return b.listener.fixes.size();
}

std::size_t PictureTimes(Bench& b)
{
    return b.Posted<kestrin::VideoTimeBlock>(kestrin::WM_VIDEO_TIME);
}

std::size_t TrackFixes(Bench& b)
{
    return b.Posted<kestrin::GpsRecord>(kestrin::WM_PREVIEW_GPS_DATA);
}

std::size_t Previews(Bench& b)
{
    return static_cast<std::size_t>(b.slice.Delivered());
}

// arm brings the bench to the point where the engine holds the callback. fire calls it through the
// fake engine and returns how many callbacks ran. delivered counts what reached the program.
struct CallbackCase
{
    const char* name;
    void (*arm)(Bench&);
    std::uint32_t (*fire)();
    std::size_t (*delivered)(Bench&);
};

TEST(EngineCallbacks, AnAllocationRefusedInACallbackLeavesItUndoneAndReachesNoEngineFrame)
{
    const CallbackCase cases[] = {
        {"a channel's GPS fix", &PlayASection, &FireChannelFix, &ChannelFixes},
        {"a channel's picture time", &PlayASection, &FirePictureTime, &PictureTimes},
        {"the track pre-read's GPS fix", &PreReadATrack, &FireTrackFix, &TrackFixes},
        {"a preview picture", &DecodePreviews, &FirePreview, &Previews},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        c.arm(bench);
        // An ASSERT inside arm returns only from arm, so a fatal failure there has to end the test
        // here.
        if (::testing::Test::HasFatalFailure())
            return;
        std::uint32_t fired = 0;
        // Runs the fire with allocation refused. The result reports whether the refusal was
        // installed, whether an allocation was refused and whether an exception left the call.
        const RefusedCall call = CallRefusingAllocation(nullptr, [&] { fired = c.fire(); });
        ASSERT_TRUE(call.installed);
        EXPECT_TRUE(call.refused) << "allocates";
        EXPECT_FALSE(call.threw) << "an exception left the callback";
        // The callback ran (fired is 1), yet the refused allocation left it with nothing
        // delivered.
        EXPECT_EQ(fired, 1u) << "the callback was set";
        EXPECT_EQ(c.delivered(bench), 0u);

        // With memory available again, the same callback delivers exactly one item.
        EXPECT_EQ(c.fire(), 1u);
        EXPECT_EQ(c.delivered(bench), 1u) << "the next call is delivered";
    }
}

} // namespace
