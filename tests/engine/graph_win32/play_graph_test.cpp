/*
 * Tests the play graph end to end on TQAV recordings of the 250-unit CIF stream: decoding without
 * pacing, pacing in render mode, a bad check value reported by window message and watermark
 * callbacks, GPS frames, streams without key frames, lost frames, unusable frame rates, and a
 * reset that frees a blocked player. Collected gathers what the watermark, extended watermark and
 * GPS callbacks receive, each through the user pointer given when the callback was set. The port's
 * message records are made before SetPortMessage binds a message, and callbacks are set before
 * start().
 */
#include "tests/engine/graph_win32/graph_fixture.h"

#include "engine/core/port/library_objects.h"

#include <windows.h>

#include <cstring>

namespace graph_test {
namespace {

// An application-range message number, so the check failure can be picked out of the window's
// queue by number alone.
constexpr UINT kCheckFailureMessage = WM_APP + 17;

// One watermark call: played_ms is read from the first four bytes of its data, and the other
// fields are the callback's arguments.
struct WaterMarkCall
{
    std::uint32_t played_ms;
    std::uint32_t a, b, c, result;
};

struct Collected
{
    std::vector<WaterMarkCall> watermarks;
    std::vector<std::uint32_t> watermark_ex_kinds;
    Bytes gps_payload;
    PLAY_GPS_INFO gps_info{};
    int gps_calls = 0;
};

void PLAY_CALLBACK OnWaterMark(const std::uint8_t* data, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                               std::uint32_t result, void* user)
{
    std::uint32_t played_ms = 0;
    // memcpy rather than a cast, because the data pointer need not be aligned for a 32-bit read.
    std::memcpy(&played_ms, data, sizeof played_ms);
    static_cast<Collected*>(user)->watermarks.push_back(WaterMarkCall{played_ms, a, b, c, result});
}

void PLAY_CALLBACK OnWaterMarkEx(std::uint32_t, const std::uint8_t*, std::uint32_t, std::uint32_t kind,
                                 std::uint32_t, std::uint32_t, std::uint32_t, void* user)
{
    static_cast<Collected*>(user)->watermark_ex_kinds.push_back(kind);
}

void PLAY_CALLBACK OnGps(const std::uint8_t* payload, const PLAY_GPS_INFO* info, void* user)
{
    auto* collected = static_cast<Collected*>(user);
    // The payload is copied during the call, taking nLength bytes, so the test needs nothing from
    // the pointer after the call returns.
    collected->gps_payload.assign(payload, payload + info->nLength);
    collected->gps_info = *info;
    ++collected->gps_calls;
}

TEST_F(GraphTest, TwoHundredFiftyFramesGiveTwoHundredFiftyPicturesWithoutPacing)
{
    engine::TqPlayGraph& graph = OpenGraph(1);
    graph.start();
    // Without pacing each picture goes straight to the sink, so all 250 are counted as soon as
    // Play returns.
    EXPECT_EQ(Play(TqavRecording(StreamUnits("cif_250"), RecordingOptions{})), 0);
    EXPECT_EQ(sink_.Pictures(), 250);
    EXPECT_EQ(sink_.EmptyPictures(), 0);
    const std::vector<SinkCall> calls = sink_.Calls();
    ASSERT_FALSE(calls.empty());
    // 352 x 288 x 3 / 2 = 152064 bytes: a luma plane and two quarter-size chroma planes, with a
    // and b carrying width and height.
    EXPECT_EQ(calls.front().size, 352u * 288 * 3 / 2);
    EXPECT_EQ(calls.front().a, 352u);
    EXPECT_EQ(calls.front().b, 288u);
    EXPECT_EQ(graph.GetFrameRate(), 25);
}

TEST_F(GraphTest, TwoHundredFiftyFramesAreAllPacedOutInRenderMode)
{
    engine::TqPlayGraph& graph = OpenGraph(0);
    graph.start();
    graph.SetSpeed(200); // eight times as fast: 200 pictures per second
    EXPECT_EQ(graph.GetDisplayRate(), 200);
    EXPECT_EQ(Play(TqavRecording(StreamUnits("cif_250"), RecordingOptions{})), 0);
    // At 200 pictures per second the 250 pictures need 1.25 s, well inside the 15000 ms allowed;
    // paced pictures may arrive after Play returns.
    EXPECT_EQ(sink_.WaitForPictures(250, 15000), 250);
    EXPECT_NE(graph.GetLastPicture(), nullptr);
}

TEST_F(GraphTest, ABadCheckValueIsReportedAndPlaybackGoesOn)
{
    // A message-only window (parent HWND_MESSAGE) receives the check failure without anything
    // being shown.
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(engine::port_manager().MakeMessageRecords(kPort));
    // SetPortMessage returns 1 once the frame check message is bound to this window and message
    // number.
    ASSERT_EQ(engine::port_manager().SetPortMessage(kPort, engine::PORT_MSG_FRAME_CHECK, window,
                                                    kCheckFailureMessage),
              1);
    Collected collected;
    engine::TqPlayGraph& graph = OpenGraph(1);
    graph.SetWaterMarkCallBack(OnWaterMark, &collected);
    graph.SetWaterMarkCallBackEx(OnWaterMarkEx, &collected);
    graph.start();
    RecordingOptions options;
    options.bad_crc_sequence = 17;
    EXPECT_EQ(Play(TqavRecording(StreamUnits("cif_250"), options)), 0);

    // The bad check value is only reported: every one of the 250 frames still gives a picture.
    EXPECT_EQ(sink_.Pictures(), 250);
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, window, kCheckFailureMessage, kCheckFailureMessage, PM_REMOVE));
    // wParam carries the failing frame's sequence number and lParam the port.
    EXPECT_EQ(message.wParam, 17u);
    EXPECT_EQ(message.lParam, static_cast<LPARAM>(kPort));
    // A second peek finds nothing: the one bad frame posts exactly one message.
    EXPECT_FALSE(PeekMessageA(&message, window, kCheckFailureMessage, kCheckFailureMessage, PM_REMOVE));

    // Frame 17 is the 16th picture after the key frame: 15 P-frames of 40 ms
    // were counted before it.
    ASSERT_EQ(collected.watermarks.size(), 1u);
    EXPECT_EQ(collected.watermarks[0].played_ms, 600u);
    EXPECT_EQ(collected.watermarks[0].a, 0u);
    EXPECT_EQ(collected.watermarks[0].b, 4u);
    EXPECT_EQ(collected.watermarks[0].c, 4u);
    EXPECT_EQ(collected.watermarks[0].result, 2u);
    EXPECT_EQ(collected.watermark_ex_kinds, std::vector<std::uint32_t>{3});
    // Unbinds the message before the window is destroyed, so later use of kPort posts nothing to a
    // dead handle.
    engine::port_manager().SetPortMessage(kPort, engine::PORT_MSG_FRAME_CHECK, nullptr, 0);
    DestroyWindow(window);
}

TEST_F(GraphTest, AGpsFrameReachesTheGpsCallbackWithItsFields)
{
    Collected collected;
    engine::TqPlayGraph& graph = OpenGraph(1);
    graph.SetGPSCallBack(OnGps, &collected);
    graph.start();
    RecordingOptions options;
    options.gps_after_sequence = 31;
    Play(TqavRecording(StreamUnits("cif_250"), options));
    ASSERT_EQ(collected.gps_calls, 1);
    EXPECT_EQ(collected.gps_payload, GpsContent());
    EXPECT_EQ(collected.gps_info.nSize, 12u);
    EXPECT_EQ(collected.gps_info.nLength, GpsContent().size());
    // nKeyFrameNum equals gps_after_sequence, the frame the GPS frame was placed behind.
    EXPECT_EQ(collected.gps_info.nKeyFrameNum, 31u);
    EXPECT_EQ(sink_.Pictures(), 250);
}

TEST_F(GraphTest, AStreamOfPFramesShowsNothing)
{
    OpenGraph(1).start();
    RecordingOptions options;
    options.start_with_p_frames = true;
    std::vector<Bytes> units = StreamUnits("cif_250");
    // Dropping the first unit removes the only key frame among the first 20 units, and
    // start_with_p_frames marks every unit as a P-frame.
    units.erase(units.begin()); // no key frame at all
    units.resize(20);
    Play(TqavRecording(units, options));
    // Not even empty pictures are delivered before the first key frame.
    EXPECT_TRUE(sink_.Calls().empty());
}

TEST_F(GraphTest, AfterALostFrameOnlyEmptyPicturesComeUntilTheNextKeyFrame)
{
    OpenGraph(1).start();
    std::vector<Bytes> units = StreamUnits("cif_250");
    units.resize(30);
    RecordingOptions options;
    options.lost_sequence = 5;
    Play(TqavRecording(units, options));
    // Frame 6 comes out of sequence and is refused; 7 to 25 cannot be
    // decoded without their reference; the key frame 26 shows again.
    EXPECT_EQ(sink_.Pictures(), 4 + 5);
    // Frames 7 to 25 are 19 frames, one empty picture each; the 4 + 5 shown pictures are frames 1
    // to 4 and 26 to 30.
    EXPECT_EQ(sink_.EmptyPictures(), 19);
}

TEST_F(GraphTest, KeyFramesWithoutAUsableRateAreShownAt25)
{
    // Rates 0 and 120 are not used and fall back to 25, while 30 is taken as given.
    for (const std::uint8_t rate : {0, 120, 30}) {
        engine::TqPlayGraph& graph = OpenGraph(0);
        graph.start();
        std::vector<Bytes> units = StreamUnits("cif_250");
        units.resize(2);
        RecordingOptions options;
        options.frame_rate = rate;
        Play(TqavRecording(units, options));
        const int expected = rate == 30 ? 30 : 25;
        EXPECT_EQ(graph.GetFrameRate(), expected) << int(rate);
        EXPECT_EQ(graph.GetDisplayRate(), expected) << int(rate);
        // TearDown ends each round, so the next OpenGraph starts a new graph on the same port.
        TearDown();
    }
}

DWORD WINAPI PlayOnThread(void* context)
{
    // The pair on the test's stack gives the graph and the recording; ParseAndDispatch is called
    // here directly, not through Play.
    auto* call = static_cast<std::pair<engine::TqPlayGraph*, Bytes*>*>(context);
    Bytes& recording = *call->second;
    call->first->ParseAndDispatch(recording.data(), static_cast<int>(recording.size()));
    return 0;
}

TEST_F(GraphTest, LevelTwoResetReleasesAPlayerBlockedOnAFullQueue)
{
    engine::TqPlayGraph& graph = OpenGraph(0, 5);
    graph.start();
    // With the graph paused and a queue depth of 5, nothing takes pictures out, so once the queue
    // fills, ParseAndDispatch waits.
    graph.Pause(); // nothing drains the queue
    std::vector<Bytes> units = StreamUnits("cif_250");
    units.resize(40);
    Bytes recording = TqavRecording(units, RecordingOptions{});
    std::pair<engine::TqPlayGraph*, Bytes*> call{&graph, &recording};
    HANDLE player = CreateThread(nullptr, 0, PlayOnThread, &call, 0, nullptr);
    ASSERT_NE(player, nullptr);
    // Still running after 500 ms means the player is stuck on the full queue.
    EXPECT_EQ(WaitForSingleObject(player, 500), static_cast<DWORD>(WAIT_TIMEOUT)); // blocked
    std::uint32_t queued = 0;
    EXPECT_EQ(graph.GetQueuedPictures(&queued), 0);
    EXPECT_EQ(queued, 4u);
    // kResetFastReturn lets the waiting ParseAndDispatch return, so the thread ends within 200 ms.
    graph.reset(engine::kResetFastReturn);
    EXPECT_EQ(WaitForSingleObject(player, 200), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(player);
}

} // namespace
} // namespace graph_test
