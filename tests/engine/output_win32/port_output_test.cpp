/*
 * Drives a CPortOutput built on a fresh port context, with a renderer factory that records every
 * RecordingRenderer it hands out in renderers_, so index 0 is the main renderer and later entries
 * belong to display regions in the order they open. FakePlayer supplies the display rate, played
 * time, frame total and last picture. The free callbacks push what they receive into the global
 * g_seen. Each test feeds a patterned 352 x 288 4:2:0 picture through Show and checks what the
 * renderers recorded. SetUp must give the test its port before MakeOutput reads it, and TearDown
 * destroys the output before it releases the port's message records and the window.
 */
#include "engine/core/port/library_objects.h"
#include "engine/core/output/port_output.h"
#include "recording_renderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using testing::RecordingRenderer;

// The picture is 352 x 288, so kLuma is 101376 luma samples. The whole 4:2:0 frame is kLuma * 3 /
// 2 = 152064 bytes, with U starting at kLuma and V at kLuma * 5 / 4.
constexpr std::int32_t kWidth = 352;
constexpr std::int32_t kHeight = 288;
constexpr std::size_t kLuma = static_cast<std::size_t>(kWidth) * kHeight;
// A private application message number, so the posted check-failure message can be picked out of
// the queue by its number alone.
constexpr UINT kCheckMessage = WM_APP + 21;

// The fields are public so a test can change them between calls. PlayedMs answers 4321, and the
// tests expect that value back as the decode callback's nStamp and as the audio callback's played
// time.
struct FakePlayer final : OutputPlayerView
{
    std::uint32_t rate = 25;
    bool every_picture = false;
    std::uint32_t played_ms = 4321;
    std::int64_t total_frames = 100;
    const std::uint8_t* last_picture = nullptr;

    std::uint32_t DisplayRate() override { return rate; }
    bool ShowsEveryPicture() override { return every_picture; }
    std::uint32_t PlayedMs() override { return played_ms; }
    std::uint32_t FrameRate() override { return 25; }
    std::int64_t TotalFrames() override { return total_frames; }
    const std::uint8_t* LastPicture() override { return last_picture; }
};

// What the user callbacks of the test saw.
struct Seen
{
    std::vector<PLAY_FRAME_INFO> decoded;
    std::vector<std::uint32_t> decoded_sizes;
    std::vector<std::uint32_t> displayed_sizes;
    std::vector<std::uint32_t> audio_played_ms;
};
// The value is global because the callbacks are plain functions registered with a null user
// pointer. SetUp resets it so one test's records never leak into the next.
Seen g_seen;

// The frame info is copied by value, so the record stays valid after the engine's buffer goes
// away.
void PLAY_CALLBACK on_decode(std::uint32_t, const std::uint8_t*, std::uint32_t size,
                             const PLAY_FRAME_INFO* info, std::uint32_t, void*)
{
    g_seen.decoded.push_back(*info);
    g_seen.decoded_sizes.push_back(size);
}
void PLAY_CALLBACK on_display(std::uint32_t, const std::uint8_t*, std::uint32_t size, std::uint32_t,
                              std::uint32_t, std::uint32_t, std::uint32_t, void*)
{
    g_seen.displayed_sizes.push_back(size);
}
void PLAY_CALLBACK on_audio(std::uint32_t, const std::uint8_t*, std::uint32_t, std::uint32_t played_ms,
                            std::uint32_t, void*)
{
    g_seen.audio_played_ms.push_back(played_ms);
}
// The body is empty because only the presence of a draw callback matters: it makes the output open
// with a draw hook.
void PLAY_CALLBACK on_draw(std::uint32_t, HDC, void*)
{
}

// A 352 x 288 picture whose every sample differs from its neighbours.
std::vector<std::uint8_t> patterned_picture()
{
    // Each sample is i * 7 + (i / 352) * 3, truncated to 8 bits. For example, i = 1 gives 7, and i
    // = 352 gives 2464 + 3 = 2467, which becomes 163. Horizontal neighbours differ by 7, so a
    // sampler that reads the wrong column gives a different byte.
    std::vector<std::uint8_t> picture(kLuma * 3 / 2);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint8_t>(i * 7 + i / kWidth * 3);
    return picture;
}

class PortOutputTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fresh port per test: callback tables live as long as the engine.
        port_ = next_port_++;
        g_seen = Seen{};
        // A message-only window is never shown, but it still has a queue, so PeekMessageA can read
        // the check-failure message posted to it.
        window_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        output_ = MakeOutput();
        // The player view has to be set again on every new output; the display-rate test repeats
        // this after each MakeOutput.
        output_->SetPlayerView(&player_);
        picture_ = patterned_picture();
    }
    void TearDown() override
    {
        // The output goes first, so nothing can post to the port or the window after their records
        // are released.
        output_.reset();
        port_manager().ReleaseMessageRecords(port_);
        DestroyWindow(window_);
    }

    std::unique_ptr<CPortOutput> MakeOutput()
    {
        // Clearing the list makes index 0 the main renderer of the newest output, even when a test
        // builds a second output.
        renderers_.clear();
        // CPortOutput calls this factory whenever it needs a renderer. Keeping the raw pointer
        // lets the test inspect each one after the output has taken it.
        return std::make_unique<CPortOutput>(port_manager().Context(port_), [this] {
            auto renderer = std::make_unique<RecordingRenderer>();
            renderers_.push_back(renderer.get());
            return renderer;
        });
    }

    // at() throws if the output has not made its main renderer yet.
    RecordingRenderer& Main() { return *renderers_.at(0); }
    // Region renderers are made on first use, in the order regions open.
    RecordingRenderer& RegionMade(std::size_t order) { return *renderers_.at(1 + order); }

    // Passes the three planes of picture_ at the offsets noted on kLuma. A result of 0 means the
    // picture was accepted; 1 means it was refused.
    int Show(std::int32_t frame_step = 1)
    {
        const std::uint8_t* y = picture_.data();
        return output_->OnVideoFrame(port_, y, y + kLuma, y + kLuma * 5 / 4, kWidth, kHeight, frame_step, 0);
    }

    static std::uint32_t next_port_;
    std::uint32_t port_ = 0;
    HWND window_ = nullptr;
    FakePlayer player_;
    std::vector<RecordingRenderer*> renderers_;
    std::unique_ptr<CPortOutput> output_;
    std::vector<std::uint8_t> picture_;
};
std::uint32_t PortOutputTest::next_port_ = 300;

// The first two scripted answers are nonzero, so both offscreen attempts fail. The third, in GDI
// mode, succeeds, which makes three opens in all.
TEST_F(PortOutputTest, OpenTriesOffscreenTwiceThenGdi)
{
    Main().open_results = {5, 7, 0};
    EXPECT_EQ(output_->Open(window_), 0);
    ASSERT_EQ(Main().opens.size(), 3u);
    EXPECT_EQ(Main().opens[0].mode, media::kRenderModeOffscreen);
    EXPECT_EQ(Main().opens[1].mode, media::kRenderModeOffscreen);
    EXPECT_EQ(Main().opens[2].mode, media::kRenderModeGdi);
    // The main renderer opens with the real port number; region renderers open with -1.
    EXPECT_EQ(Main().opens[2].port, static_cast<std::int32_t>(port_));

    // The window already shown: nothing more to do.
    EXPECT_EQ(output_->Open(window_), 0);
    EXPECT_EQ(Main().opens.size(), 3u);
    // Re-opening keeps the mode that worked.
    EXPECT_EQ(output_->Reopen(), 0);
    EXPECT_EQ(Main().reopens.at(0).mode, media::kRenderModeGdi);
}

TEST_F(PortOutputTest, OpenFailsWithRenderErrorWhenNoModeWorks)
{
    // Every mode fails, so Open reports PLAY_ERR_RENDER, and a later picture is refused without
    // reaching the renderer.
    Main().open_results = {5, 5, 5};
    EXPECT_EQ(output_->Open(window_), static_cast<int>(PLAY_ERR_RENDER));
    EXPECT_EQ(Main().opens.size(), 3u);
    EXPECT_EQ(Show(), 1);
    EXPECT_TRUE(Main().renders.empty());
}

TEST_F(PortOutputTest, SameWindowOpensAgainAfterClose)
{
    ASSERT_EQ(output_->Open(window_), 0);
    output_->Close();
    EXPECT_EQ(output_->Open(window_), 0);
    EXPECT_EQ(Main().opens.size(), 2u);
    EXPECT_EQ(Show(), 0);
}

// A hook is requested either when a draw callback is set or when the engine flag is on. The flag
// is cleared right after the open so later tests start without it.
TEST_F(PortOutputTest, DrawHookOnlyWhenADrawCallbackOrTheEngineFlagAsksForIt)
{
    ASSERT_EQ(output_->Open(window_), 0);
    EXPECT_FALSE(Main().opens.back().with_hook);

    port_manager().MakeCallbacks(port_).SetDraw(on_draw, nullptr);
    output_->Close();
    ASSERT_EQ(output_->Open(window_), 0);
    EXPECT_TRUE(Main().opens.back().with_hook);

    port_manager().MakeCallbacks(port_).SetDraw(nullptr, nullptr);
    port_manager().SetDrawHookFlag(true);
    output_->Close();
    ASSERT_EQ(output_->Open(window_), 0);
    port_manager().SetDrawHookFlag(false);
    EXPECT_TRUE(Main().opens.back().with_hook);
}

TEST_F(PortOutputTest, PictureForAnotherPortOrAClosedRendererIsRefused)
{
    const std::uint8_t* y = picture_.data();
    EXPECT_EQ(output_->OnVideoFrame(port_ + 1, y, y + kLuma, y + kLuma * 5 / 4, kWidth, kHeight, 1, 0), 1);
    EXPECT_EQ(Show(), 1); // not open yet: the player re-opens
    EXPECT_TRUE(Main().renders.empty());
}

// One picture in every rate / 25 is drawn, using integer division. At 26 that gives 1, so all 16
// are drawn; at 50, 100 and 200 it gives 8, 4 and 2 drawn. ShowsEveryPicture overrides the
// thinning, and every picture counts as shown either way.
TEST_F(PortOutputTest, DisplayRateThinsPicturesOutsidePositioningAndKeyFramePlay)
{
    struct Case
    {
        std::uint32_t rate;
        bool every_picture;
        std::size_t drawn_of_16;
    };
    const Case cases[] = {{25, false, 16}, {26, false, 16}, {50, false, 8},
                          {200, false, 2}, {200, true, 16}, {100, false, 4}};
    for (const Case& c : cases) {
        // Each case gets a new output, so the render counts and shown-picture counts start at
        // zero.
        output_ = MakeOutput();
        output_->SetPlayerView(&player_);
        ASSERT_EQ(output_->Open(window_), 0);
        player_.rate = c.rate;
        player_.every_picture = c.every_picture;
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(Show(), 0);
        EXPECT_EQ(Main().renders.size(), c.drawn_of_16) << "rate " << c.rate << " every " << c.every_picture;
        EXPECT_EQ(output_->GetShownPictures(), 16u);
    }
}

// Even with a region 0 rectangle set, quarter size draws the whole picture at 176 x 144 with no
// source rectangle. The unchanged picture_ shows the halving is written into another buffer.
TEST_F(PortOutputTest, QuarterSizeDrawsHalfWidthAndHeightAndLeavesThePictureWhole)
{
    ASSERT_EQ(output_->Open(window_), 0);
    RECT zoom{10, 10, 100, 100};
    ASSERT_EQ(output_->SetDisplayRegion(0, window_, &zoom, 1), 1);
    ASSERT_EQ(output_->SetDisplayType(DISPLAY_QUARTER), 1);
    const std::vector<std::uint8_t> original = picture_;

    ASSERT_EQ(Show(), 0);

    ASSERT_EQ(Main().renders.size(), 1u);
    const auto& drawn = Main().renders[0];
    EXPECT_EQ(drawn.width, 176);
    EXPECT_EQ(drawn.height, 144);
    EXPECT_FALSE(drawn.source.has_value());
    // Y'(r, c) = Y(2r, 2c); U'(r, c) = U(2r, 2c) on the 176-wide U plane.
    EXPECT_EQ(drawn.planes[0], picture_[0]);
    EXPECT_EQ(drawn.planes[1], picture_[2]);
    EXPECT_EQ(drawn.planes[176], picture_[2 * kWidth]);
    // The last drawn luma sample, at row 143 and column 175, comes from source row 286 and column
    // 350.
    EXPECT_EQ(drawn.planes[176 * 143 + 175], picture_[286 * kWidth + 350]);
    // The drawn U plane starts at 176 * 144 = 25344 and is 88 wide, so its row 1, column 1 maps to
    // source U row 2, column 2.
    EXPECT_EQ(drawn.planes[176 * 144 + 88 + 1], picture_[kLuma + 2 * 176 + 2]);
    // The drawn V plane starts at 31680. Its row 71, column 87 maps to source V row 142, column
    // 174.
    EXPECT_EQ(drawn.planes[176 * 144 * 5 / 4 + 88 * 71 + 87], picture_[kLuma * 5 / 4 + 142 * 176 + 174]);
    EXPECT_EQ(picture_, original);
}

// Refresh redraws the player's LastPicture. At quarter size it draws it halved. At normal size
// with a region 0 rectangle, it draws the untouched bytes at full width with that rectangle as the
// source.
TEST_F(PortOutputTest, RefreshRedrawsTheLastPictureUntouchedInQuarterSize)
{
    ASSERT_EQ(output_->Open(window_), 0);
    player_.last_picture = picture_.data();
    const std::vector<std::uint8_t> original = picture_;

    ASSERT_EQ(output_->SetDisplayType(DISPLAY_QUARTER), 1);
    EXPECT_EQ(output_->Refresh(), 0);
    ASSERT_EQ(output_->SetDisplayType(DISPLAY_NORMAL), 1);
    RECT zoom{0, 0, 176, 144};
    ASSERT_EQ(output_->SetDisplayRegion(0, window_, &zoom, 1), 1);
    EXPECT_EQ(output_->Refresh(), 0);

    ASSERT_EQ(Main().renders.size(), 2u);
    EXPECT_EQ(Main().renders[0].width, 176);
    EXPECT_EQ(Main().renders[0].planes[1], picture_[2]);
    EXPECT_EQ(Main().renders[1].width, kWidth);
    ASSERT_TRUE(Main().renders[1].source.has_value());
    EXPECT_EQ(Main().renders[1].source->right, 176);
    EXPECT_EQ(Main().renders[1].planes, original);
    EXPECT_EQ(picture_, original);
}

// With no window, Refresh answers 0. It answers 1 when the picture width is 0, or when a decode
// callback is registered with true. It answers 0 again once there is no last picture. In none of
// these cases is anything drawn.
TEST_F(PortOutputTest, RefreshAnswersOneWhenItCannotDraw)
{
    EXPECT_EQ(output_->Refresh(), 0); // no window yet
    ASSERT_EQ(output_->Open(window_), 0);
    player_.last_picture = picture_.data();

    output_->SetPictureSize(0, 288);
    EXPECT_EQ(output_->Refresh(), 1);
    output_->SetPictureSize(kWidth, kHeight);
    port_manager().MakeCallbacks(port_).SetDecode(on_decode, nullptr, true);
    EXPECT_EQ(output_->Refresh(), 1);
    port_manager().MakeCallbacks(port_).SetDecode(nullptr, nullptr, false);
    player_.last_picture = nullptr;
    EXPECT_EQ(output_->Refresh(), 0);
    EXPECT_TRUE(Main().renders.empty());
}

// Region 0's rectangle becomes the main renderer's source. A null rectangle clears it, and
// RefreshRegion(0, ...) then draws without a source.
TEST_F(PortOutputTest, MainSourceRectangleFollowsRegionZero)
{
    ASSERT_EQ(output_->Open(window_), 0);
    RECT zoom{8, 16, 200, 120};
    ASSERT_EQ(output_->SetDisplayRegion(0, window_, &zoom, 1), 1);
    Show();
    ASSERT_EQ(output_->SetDisplayRegion(0, window_, nullptr, 1), 1);
    Show();
    ASSERT_EQ(output_->RefreshRegion(0, picture_.data()), 0);

    ASSERT_EQ(Main().renders.size(), 3u);
    ASSERT_TRUE(Main().renders[0].source.has_value());
    EXPECT_EQ(Main().renders[0].source->left, 8);
    EXPECT_EQ(Main().renders[0].source->bottom, 120);
    EXPECT_FALSE(Main().renders[1].source.has_value());
    EXPECT_FALSE(Main().renders[2].source.has_value());
}

// Zero width or height, a negative edge, right past 352 and bottom past 288 are all refused. The
// full picture and a small inner rectangle are accepted.
TEST_F(PortOutputTest, RegionRectangleMustLieInsideThePicture)
{
    struct Case
    {
        RECT rect;
        int expected;
    };
    const Case cases[] = {
        {{10, 10, 10, 50}, 0}, {{10, 50, 40, 50}, 0}, {{-1, 0, 40, 50}, 0},         {{0, -1, 40, 50}, 0},
        {{0, 0, 353, 50}, 0},  {{0, 0, 40, 289}, 0},  {{0, 0, kWidth, kHeight}, 1}, {{5, 6, 7, 8}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(output_->SetDisplayRegion(3, window_, &c.rect, 1), c.expected)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    // Region index 16 is refused, both when set and when refreshed.
    EXPECT_EQ(output_->SetDisplayRegion(16, window_, nullptr, 1), 0);
    EXPECT_EQ(output_->RefreshRegion(16, picture_.data()), 1);
}

// Region renderers are made lazily. Region 2 opens first, so it is RegionMade(0), and region 5 is
// RegionMade(1). Both open with port -1, in offscreen mode, with no hook.
TEST_F(PortOutputTest, RegionsDrawTheirPartUntilClosed)
{
    ASSERT_EQ(output_->Open(window_), 0);
    EXPECT_EQ(renderers_.size(), 1u) << "no region renderer before a region is used";
    RECT part{16, 32, 48, 64};
    ASSERT_EQ(output_->SetDisplayRegion(2, window_, &part, 1), 1);
    ASSERT_EQ(output_->SetDisplayRegion(5, window_, nullptr, 1), 1);
    ASSERT_EQ(RegionMade(0).opens.size(), 1u);
    EXPECT_EQ(RegionMade(0).opens[0].port, -1);
    EXPECT_EQ(RegionMade(0).opens[0].mode, media::kRenderModeOffscreen);
    EXPECT_FALSE(RegionMade(0).opens[0].with_hook);

    Show();
    ASSERT_EQ(RegionMade(0).renders.size(), 1u);
    EXPECT_EQ(RegionMade(0).renders[0].source->left, 16);
    EXPECT_EQ(RegionMade(0).renders[0].source->bottom, 64);
    ASSERT_EQ(RegionMade(1).renders.size(), 1u);
    // A region given a null rectangle draws the whole picture.
    EXPECT_EQ(RegionMade(1).renders[0].source->right, kWidth);
    EXPECT_EQ(RegionMade(1).renders[0].source->bottom, kHeight);
    EXPECT_EQ(Main().renders.size(), 1u);

    // A region in use takes a new rectangle without opening again.
    RECT moved{0, 0, 32, 32};
    ASSERT_EQ(output_->SetDisplayRegion(2, window_, &moved, 1), 1);
    EXPECT_EQ(RegionMade(0).opens.size(), 1u);
    // A last argument of 0 closes the region: its renderer records one close and draws nothing
    // more.
    ASSERT_EQ(output_->SetDisplayRegion(5, window_, nullptr, 0), 1);
    EXPECT_EQ(RegionMade(1).closes, 1);
    Show();
    EXPECT_EQ(RegionMade(0).renders.back().source->right, 32);
    EXPECT_EQ(RegionMade(1).renders.size(), 1u);
}

// With DEC_CB_VIDEO, pictures go to the decode callback instead of the renderer, while sound is
// still played and the display callback still sees the 152064-byte frame. With DEC_CB_AUDIO the
// roles swap: the picture is drawn, and sound goes to the callback as PCM16, with nFrameRate taken
// from OnAudioFrame's last argument.
TEST_F(PortOutputTest, DecodeCallbackTakesTheStreamsItAskedFor)
{
    ASSERT_EQ(output_->Open(window_), 0);
    port_manager().MakeCallbacks(port_).SetDecode(on_decode, nullptr, true);
    port_manager().MakeCallbacks(port_).SetDisplay(on_display, nullptr);
    std::vector<std::uint8_t> sound(64, 200);

    ASSERT_EQ(output_->SetDecCBStream(DEC_CB_VIDEO), 1);
    EXPECT_EQ(Show(), 0);
    EXPECT_EQ(output_->OnAudioFrame(port_, sound.data(), 64, 8, 8000), 0);
    EXPECT_TRUE(Main().renders.empty());
    EXPECT_EQ(Main().sounds.size(), 1u);
    ASSERT_EQ(g_seen.decoded.size(), 1u);
    EXPECT_EQ(g_seen.decoded[0].nType, PLAY_FRAME_YUV420);
    EXPECT_EQ(g_seen.decoded[0].nWidth, kWidth);
    EXPECT_EQ(g_seen.decoded[0].nStamp, 4321);
    EXPECT_EQ(g_seen.decoded_sizes[0], kLuma * 3 / 2);
    EXPECT_EQ(g_seen.displayed_sizes, std::vector<std::uint32_t>{kLuma * 3 / 2});

    ASSERT_EQ(output_->SetDecCBStream(DEC_CB_AUDIO), 1);
    EXPECT_EQ(Show(), 0);
    EXPECT_EQ(output_->OnAudioFrame(port_, sound.data(), 64, 16, 16000), 0);
    EXPECT_EQ(Main().renders.size(), 1u);
    EXPECT_EQ(Main().sounds.size(), 1u);
    ASSERT_EQ(g_seen.decoded.size(), 2u);
    EXPECT_EQ(g_seen.decoded[1].nType, PLAY_FRAME_PCM16);
    EXPECT_EQ(g_seen.decoded[1].nFrameRate, 16000);
    EXPECT_EQ(output_->SetDecCBStream(4), 0);
    // The callback is cleared because callback tables outlive the output.
    port_manager().MakeCallbacks(port_).SetDecode(nullptr, nullptr, false);
}

// A gain of -100 turns every 8-bit sample into 128. Both scripted answers refuse, so the sound is
// sent twice and then dropped, yet OnAudioFrame still answers 0. The audio callback fires once
// with PlayedMs.
TEST_F(PortOutputTest, SoundGetsTheGainAndOneRetry)
{
    port_manager().MakeCallbacks(port_).SetAudio(on_audio, nullptr);
    ASSERT_EQ(output_->SetWaveGain(-100), 1);
    std::vector<std::uint8_t> sound = {0, 64, 128, 255};
    Main().audio_results = {-1, -1};

    EXPECT_EQ(output_->OnAudioFrame(port_, sound.data(), 4, 8, 8000), 0);
    ASSERT_EQ(Main().sounds.size(), 2u); // refused, retried once, then dropped
    EXPECT_EQ(Main().sounds[1], (std::vector<std::uint8_t>{128, 128, 128, 128}));
    EXPECT_EQ(g_seen.audio_played_ms, std::vector<std::uint32_t>{4321});
    EXPECT_EQ(output_->OnAudioFrame(port_ + 1, sound.data(), 4, 8, 8000), 1);
}

// The frame counter starts at -1, so a step of 3 with null planes lands on frame 2 without
// counting a picture as shown. With 100 total frames, 99 is accepted, while 100 and -5 are
// ignored. Close resets both counters.
TEST_F(PortOutputTest, FrameCountsAndPosition)
{
    EXPECT_EQ(output_->GetCurrentFrame(), 0);
    const std::uint8_t* none = nullptr;
    EXPECT_EQ(output_->OnVideoFrame(port_, none, none, none, 0, 0, 3, 0), 0);
    EXPECT_EQ(output_->GetCurrentFrame(), 2); // from -1
    EXPECT_EQ(output_->GetShownPictures(), 0u);

    output_->SetCurrentFrame(99);
    EXPECT_EQ(output_->GetCurrentFrame(), 99);
    output_->SetCurrentFrame(100); // past the source's frames
    output_->SetCurrentFrame(-5);
    EXPECT_EQ(output_->GetCurrentFrame(), 99);

    output_->Close();
    EXPECT_EQ(output_->GetCurrentFrame(), 0);
    EXPECT_EQ(output_->GetShownPictures(), 0u);
}

// Before an open, the volume reads 0x7FFF and setting it is refused. OpenSound opens audio once
// and passes 0x7FFF to the renderer again.
TEST_F(PortOutputTest, VolumeNeedsAnOpenRenderer)
{
    EXPECT_EQ(output_->GetVolume(), 0x7FFF);
    EXPECT_EQ(output_->SetVolume(0x1234), 0);
    ASSERT_EQ(output_->Open(window_), 0);
    EXPECT_EQ(output_->SetVolume(0x1234), 1);
    EXPECT_EQ(output_->GetVolume(), 0x1234);
    EXPECT_EQ(output_->OpenSound(), 1);
    EXPECT_EQ(output_->GetVolume(), 0x7FFF);
    EXPECT_EQ(Main().volumes, (std::vector<std::uint32_t>{0x1234, 0x7FFF}));
    EXPECT_EQ(Main().audio_opens, 1);
}

// The overlay mode and colour key are kept without an open, and Reopen then asks for overlay mode.
// Display type 3 is refused, so the type stays DISPLAY_NORMAL.
TEST_F(PortOutputTest, OverlayModeIsKeptForReopen)
{
    output_->SetOverlayMode(true, 0x00FF00FF);
    EXPECT_TRUE(output_->GetOverlayMode());
    EXPECT_EQ(output_->GetColorKey(), 0x00FF00FFu);
    output_->Reopen();
    EXPECT_EQ(Main().reopens.at(0).mode, media::kRenderModeOverlay);
    output_->SetOverlayMode(false, 0);
    EXPECT_FALSE(output_->GetOverlayMode());
    EXPECT_EQ(output_->SetDisplayType(3), 0);
    EXPECT_EQ(output_->GetDisplayType(), DISPLAY_NORMAL);
}

TEST_F(PortOutputTest, CheckFailurePostsFrameAndPort)
{
    // Message records must exist before SetPortMessage can bind a window and message number to the
    // port.
    ASSERT_TRUE(port_manager().MakeMessageRecords(port_));
    ASSERT_EQ(port_manager().SetPortMessage(port_, PORT_MSG_FRAME_CHECK, window_, kCheckMessage), 1);
    output_->PostCheckFailure(17);
    MSG msg;
    // PM_REMOVE takes the message off the queue, so nothing is left for the window's destruction.
    ASSERT_TRUE(PeekMessageA(&msg, window_, kCheckMessage, kCheckMessage, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 17u);
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(port_));
}

} // namespace
} // namespace engine
