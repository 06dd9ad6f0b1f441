/*
 * Sends each decoded picture and sound block of one port either to the port's user callbacks or to
 * renderers. The main renderer is made at construction for the port's window, and per-region
 * renderers are made on demand from the same factory. OnVideoFrame counts frames and fires the
 * display and decode callbacks, then draws the regions and either a quarter-size copy or a thinned
 * full picture. OnAudioFrame applies the software gain and plays the block with one retry. Control
 * calls store settings in atomics that drawing threads read unlocked; only the region table and
 * main rectangle are copied out under regions_lock_.
 */
#include "engine/core/output/port_output.h"

#include "engine/base/processor_guard.h"
#include "engine/core/context/port_context.h"
#include "engine/core/output/quarter_picture.h"
#include "engine/core/output/wave_gain.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr std::int32_t kOpenWidth = 352;
constexpr std::int32_t kOpenHeight = 288;
constexpr std::int32_t kNoPort = -1;
constexpr std::uint32_t kSoundChannels = 1;
constexpr std::uint32_t kSoundRate = 8000;
constexpr std::uint32_t kSoundBits = 8;
// Written to both 16-bit halves of volume_ by both_halves, which gives 0x7FFF7FFF, the same as
// volume_'s initial value.
constexpr std::uint16_t kOpenSoundVolume = 0x7FFF;
// The pause before the single retry of a refused sound block in OnAudioFrame.
constexpr DWORD kSoundRetryDelayMs = 100;
constexpr std::uint32_t kDefaultFrameRate = 25;

// The open tries: offscreen twice (a busy surface often frees itself), then GDI.
constexpr std::int32_t kOpenModes[] = {media::kRenderModeOffscreen, media::kRenderModeOffscreen,
                                       media::kRenderModeGdi};

// Only right and bottom are tested, so the RECT{} stored when region 0 is cleared reads as unset
// and DrawMain renders the whole picture.
bool rect_is_set(const RECT& rect)
{
    return rect.right != 0 && rect.bottom != 0;
}

// The volume goes into both the high and low words: 0x1234 becomes 0x12341234, and GetVolume reads
// back the low half.
std::uint32_t both_halves(std::uint16_t volume)
{
    return (std::uint32_t{volume} << 16) | volume;
}

// The renderers call the draw hook with only the port's number: each output
// leaves its port's context here. Contexts live until unload.
std::atomic<PortContext*> g_draw_contexts[kPortCount];

} // namespace

CPortOutput::CPortOutput(PortContext& context, OutputRendererFactory make_renderer)
    : context_(context), port_(context.Port()), make_renderer_(std::move(make_renderer)),
      main_renderer_(make_renderer_())
{
    // Registers this output's context for OnDraw, overwriting any earlier entry for the same port.
    g_draw_contexts[port_].store(&context_);
}

CPortOutput::~CPortOutput()
{
    // Closes the main renderer and every region renderer before the unique_ptrs release them.
    Close();
}

media::RenderDrawHook CPortOutput::DrawHook() const
{
    // The hook reaches the renderer only through Open or Reopen, so a draw callback enabled while
    // no hook was given takes effect at the next open.
    const bool wanted = context_.DrawHookFlag() || context_.CallbackEnabled(CB_DRAW);
    return wanted ? &CPortOutput::OnDraw : nullptr;
}

void CPortOutput::OnDraw(std::int32_t port, HDC dc)
{
    const auto number = static_cast<std::uint32_t>(port);
    // The port number comes from the renderer; an out-of-range number, or a port whose output
    // never registered, finds no context and nothing is drawn.
    const PortContext* context = port_in_range(number) ? g_draw_contexts[number].load() : nullptr;
    if (context && context->CallbackEnabled(CB_DRAW))
        context->Callbacks()->FireDraw(dc);
}

int CPortOutput::Open(HWND window)
{
    // Opening again on the window already shown returns at once without touching the renderer.
    if (renderer_open_.load() && window == window_.load())
        return 0;
    window_.store(window);
    // A null window is stored and answered 0 without opening, and Refresh then returns 0 early.
    if (!window)
        return 0;
    const media::RenderDrawHook hook = DrawHook();
    // render_mode_ keeps the mode of the last try, so after success it names the mode that opened,
    // which Reopen uses; after three failures it is left at GDI.
    for (const std::int32_t mode : kOpenModes) {
        render_mode_.store(mode);
        if (main_renderer_->Open(static_cast<std::int32_t>(port_), window, kOpenWidth, kOpenHeight, hook,
                                 mode, colour_key_.load()) == 0) {
            renderer_open_.store(true);
            return 0;
        }
    }
    return PLAY_ERR_RENDER;
}

int CPortOutput::Reopen()
{
    // Reopens at the stored picture size rather than Open's 352x288, with the current draw hook,
    // mode and colour key; a failure leaves renderer_open_ as it was.
    const std::int32_t result = main_renderer_->Reopen(
        static_cast<std::int32_t>(port_), window_.load(), static_cast<std::int32_t>(width_),
        static_cast<std::int32_t>(height_), DrawHook(), render_mode_, colour_key_);
    if (result == 0)
        renderer_open_.store(true);
    return result;
}

int CPortOutput::Close()
{
    main_renderer_->Close();
    for (auto& region : regions_)
        if (region.renderer)
            region.renderer->Close();
    renderer_open_.store(false);
    // -1 marks the frame position as unset; GetCurrentFrame reports it as 0.
    current_frame_.store(-1);
    shown_pictures_.store(0);
    return 0;
}

bool CPortOutput::DecodeCallbackTakes(std::uint32_t stream) const
{
    // Needs the decode callback enabled and the stream's bit set: DEC_CB_BOTH (3) takes both video
    // (1) and audio (2).
    return context_.CallbackEnabled(CB_DECODE) && (dec_cb_stream_.load() & stream) != 0;
}

bool CPortOutput::ThinningAdmits()
{
    OutputPlayerView* view = view_.load();
    // Without a view, or while every picture must be shown, thinning is bypassed and its count
    // stays put.
    if (!view || view->ShowsEveryPicture())
        return true;
    return thinning_.Admit(view->DisplayRate());
}

int CPortOutput::OnVideoFrame(std::uint32_t port, const std::uint8_t* y, const std::uint8_t* u,
                              const std::uint8_t* v, std::int32_t width, std::int32_t height,
                              std::int32_t frame_step, std::uint8_t)
{
    // Frames for another port are refused with 1 before any state changes.
    if (port != port_)
        return 1;
    // The frame count advances by the step even for a null picture, before anything is drawn or
    // called back.
    current_frame_.fetch_add(frame_step);
    if (!y)
        return 0;
    shown_pictures_.fetch_add(1);

    OutputPlayerView* view = view_.load();
    const std::uint32_t played_ms = view ? view->PlayedMs() : 0;
    // Bytes of a 4:2:0 picture: 352 x 288 gives 152064.
    const auto size = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 3 / 2;
    if (CPortCallbacks* callbacks = context_.Callbacks()) {
        if (callbacks->IsEnabled(CB_DISPLAY))
            callbacks->FireDisplay(y, size, width, height, played_ms);
        // When the decode callback takes video, the picture is handed over and not drawn at all,
        // not even in the regions.
        if (DecodeCallbackTakes(DEC_CB_VIDEO)) {
            const PLAY_FRAME_INFO info{
                width, height, static_cast<std::int32_t>(played_ms), PLAY_FRAME_YUV420,
                static_cast<std::int32_t>(view ? view->FrameRate() : kDefaultFrameRate)};
            callbacks->FireDecode(y, size, &info);
            return 0;
        }
    }
    // 1 tells the caller the renderer needs opening; the display callback above has already fired.
    if (!renderer_open_.load())
        return 1;
    // Regions draw every picture before the main one, and quarter display also skips thinning.
    DrawRegions(y, u, v, width, height);
    if (display_type_.load() == DISPLAY_QUARTER)
        DrawQuarter(y, u, v, width, height);
    else if (ThinningAdmits())
        DrawMain(y, u, v, width, height);
    return 0;
}

void CPortOutput::DrawRegions(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                              std::int32_t width, std::int32_t height)
{
    for (auto& region : regions_) {
        RECT rect;
        {
            // Flag and rectangle are copied under the lock and Render runs outside it, so a slow
            // draw never blocks SetDisplayRegion.
            CAutoLock lock(regions_lock_);
            if (!region.enabled)
                continue;
            rect = region.rect;
        }
        // An enabled region always has a renderer, because SetDisplayRegion makes it before
        // setting enabled and disabling keeps it.
        region.renderer->Render(y, u, v, width, height, &rect);
    }
}

std::int32_t CPortOutput::DrawMain(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                                   std::int32_t width, std::int32_t height)
{
    RECT rect;
    {
        CAutoLock lock(regions_lock_);
        rect = main_rect_;
    }
    // An unset main rectangle renders the whole picture with a null source.
    return main_renderer_->Render(y, u, v, width, height, rect_is_set(rect) ? &rect : nullptr);
}

std::int32_t CPortOutput::DrawQuarter(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                                      std::int32_t width, std::int32_t height)
{
    QuarterPicture own;
    // exchange claims the kept scratch; if it was already claimed, a local QuarterPicture is used
    // instead, so two draws never share one buffer.
    const bool kept = !quarter_in_use_.exchange(true);
    QuarterPicture& quarter = kept ? quarter_ : own;
    // The kept scratch is resized only when quarter_fits rejects its current size for this
    // picture.
    if (!quarter_fits(quarter, width, height))
        size_quarter_picture(quarter, width, height);
    std::int32_t result = 0;
    // The planes may be a caller's buffer that is shorter than its size says.
    if (run_processor_guarded([&] { reduce_to_quarter(y, u, v, width, quarter); }))
        result = main_renderer_->Render(quarter.y(), quarter.u(), quarter.v(), quarter.width, quarter.height,
                                        nullptr);
    else
        OutputDebugStringA("CPortOutput: the picture could not be read for quarter size\n");
    // Only the draw that claimed the kept scratch releases it.
    if (kept)
        quarter_in_use_ = false;
    return result;
}

int CPortOutput::OnAudioFrame(std::uint32_t port, std::uint8_t* data, std::uint32_t size,
                              std::uint32_t bits_per_sample, std::uint32_t samples_per_second)
{
    if (port != port_)
        return 1;
    OutputPlayerView* view = view_.load();
    const std::uint32_t played_ms = view ? view->PlayedMs() : 0;
    if (CPortCallbacks* callbacks = context_.Callbacks()) {
        if (callbacks->IsEnabled(CB_AUDIO))
            callbacks->FireAudio(data, size, played_ms, bits_per_sample);
        if (DecodeCallbackTakes(DEC_CB_AUDIO)) {
            const PLAY_FRAME_INFO info{0, 0, static_cast<std::int32_t>(played_ms),
                                       bits_per_sample == 8 ? PLAY_FRAME_PCM8 : PLAY_FRAME_PCM16,
                                       static_cast<std::int32_t>(samples_per_second)};
            callbacks->FireDecode(data, size, &info);
            return 0;
        }
    }
    // Gain is applied in place to the caller's buffer, after the callbacks above saw the original
    // samples.
    apply_wave_gain(data, size, bits_per_sample, wave_gain_.load());
    const auto length = static_cast<std::int32_t>(size);
    // A refused block is retried once after 100 ms; the retry's result is not checked and 0 is
    // returned either way.
    if (main_renderer_->PlayAudio(data, length, kSoundChannels, bits_per_sample, samples_per_second) < 0) {
        Sleep(kSoundRetryDelayMs);
        main_renderer_->PlayAudio(data, length, kSoundChannels, bits_per_sample, samples_per_second);
    }
    return 0;
}

int CPortOutput::Refresh()
{
    if (!window_.load())
        return 0;
    const auto width = static_cast<std::int32_t>(width_.load());
    const auto height = static_cast<std::int32_t>(height_.load());
    // When the decode callback takes video, nothing on screen comes from this output to redraw.
    if (DecodeCallbackTakes(DEC_CB_VIDEO) || width == 0 || height == 0 || !renderer_open_.load())
        return 1;
    OutputPlayerView* view = view_.load();
    const std::uint8_t* picture = view ? view->LastPicture() : nullptr;
    if (!picture)
        return 0;
    // The last picture is one contiguous buffer: at 352x288 U starts at 101376 and V at 126720.
    const std::uint8_t* u = picture + static_cast<std::size_t>(width) * height;
    const std::uint8_t* v = u + static_cast<std::size_t>(width) * height / 4;
    if (display_type_.load() == DISPLAY_QUARTER)
        return DrawQuarter(picture, u, v, width, height);
    return DrawMain(picture, u, v, width, height);
}

int CPortOutput::RefreshRegion(std::uint32_t region, const std::uint8_t* picture)
{
    // The region is checked before the picture, so an out-of-range region answers 1 even with a
    // null picture.
    if (region >= kDisplayRegionCount)
        return 1;
    if (!picture)
        return 0;
    const auto width = static_cast<std::int32_t>(width_.load());
    const auto height = static_cast<std::int32_t>(height_.load());
    const std::uint8_t* u = picture + static_cast<std::size_t>(width) * height;
    const std::uint8_t* v = u + static_cast<std::size_t>(width) * height / 4;
    // Region 0 is the main picture, which SetDisplayRegion zooms through the
    // main rectangle: redraw it there.
    if (region == 0) {
        if (renderer_open_.load())
            DrawMain(picture, u, v, width, height);
        return 0;
    }
    RECT rect;
    OutputRenderer* renderer;
    {
        CAutoLock lock(regions_lock_);
        rect = regions_[region].rect;
        renderer = regions_[region].renderer.get();
    }
    if (!renderer)
        return 0;
    // An all-zero rectangle, as left when the region is cleared, renders the whole picture.
    const bool whole = rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
    renderer->Render(picture, u, v, width, height, whole ? nullptr : &rect);
    return 0;
}

int CPortOutput::SetDisplayRegion(std::uint32_t region, HWND window, const RECT* rect, std::uint32_t enable)
{
    if (region >= kDisplayRegionCount)
        return 0;
    const auto width = static_cast<LONG>(width_.load());
    const auto height = static_cast<LONG>(height_.load());
    if (region == 0) {
        CAutoLock lock(regions_lock_);
        // Region 0 opens no renderer; a zero enable or a null rectangle clears main_rect_, so
        // DrawMain shows the whole picture.
        main_rect_ = enable && rect ? *rect : RECT{};
        return 1;
    }
    DisplayRegion& slot = regions_[region];
    // Any enable other than exactly 1 closes the region, while its renderer is kept for reuse.
    if (enable != 1) {
        if (slot.renderer)
            slot.renderer->Close();
        CAutoLock lock(regions_lock_);
        slot.id = -1;
        slot.enabled = false;
        slot.rect = RECT{};
        return 1;
    }
    // The rectangle must be non-empty and lie inside the current picture: at 352x288,
    // {0,0,352,288} passes and {0,0,353,288} fails.
    if (rect && (rect->right <= rect->left || rect->bottom <= rect->top || rect->left < 0 || rect->top < 0 ||
                 rect->right > width || rect->bottom > height))
        return 0;
    const RECT chosen = rect ? *rect : RECT{0, 0, width, height};
    bool in_use;
    {
        CAutoLock lock(regions_lock_);
        // A region already open only takes the new rectangle; the window argument is used only
        // when the region opens from free.
        in_use = slot.id != -1;
    }
    // A region's renderer is made on its first use: each one holds a display
    // device, too dear to make for the regions a port never shows.
    if (!slot.renderer) {
        // The renderer is made outside the lock and only stored under it.
        std::unique_ptr<OutputRenderer> made = make_renderer_();
        CAutoLock lock(regions_lock_);
        slot.renderer = std::move(made);
    }
    if (!in_use)
        slot.renderer->Open(kNoPort, window, kOpenWidth, kOpenHeight, nullptr, media::kRenderModeOffscreen,
                            0);
    CAutoLock lock(regions_lock_);
    slot.rect = chosen;
    slot.id = static_cast<std::int32_t>(region);
    slot.enabled = true;
    return 1;
}

int CPortOutput::OpenSound()
{
    // A nonzero OpenAudio result means refused and is answered 0; the volume is reset to 0x7FFF
    // only when the picture renderer is already open.
    if (main_renderer_->OpenAudio(kSoundChannels, kSoundRate, kSoundBits) != 0)
        return 0;
    if (renderer_open_.load()) {
        volume_.store(both_halves(kOpenSoundVolume));
        main_renderer_->SetWaveVolume(kOpenSoundVolume);
    }
    return 1;
}

int CPortOutput::SetVolume(std::uint16_t volume)
{
    // While the renderer is closed the call is refused and volume_ keeps its old value.
    if (!renderer_open_.load())
        return 0;
    volume_.store(both_halves(volume));
    main_renderer_->SetWaveVolume(volume);
    return 1;
}

int CPortOutput::SetWaveGain(std::int32_t gain)
{
    // Values beyond the ends are stored as kMinWaveGain or kMaxWaveGain.
    wave_gain_.store(std::clamp(gain, kMinWaveGain, kMaxWaveGain));
    return 1;
}

void CPortOutput::SetOverlayMode(bool on, std::uint32_t colour_key)
{
    // Open overwrites render_mode_ with its own tries, so only Reopen uses an overlay mode set
    // here; turning overlay off leaves the colour key as it was.
    if (on) {
        render_mode_.store(media::kRenderModeOverlay);
        colour_key_.store(colour_key);
    } else {
        render_mode_.store(media::kRenderModeOffscreen);
    }
}

int CPortOutput::SetDecCBStream(std::uint32_t stream)
{
    if (stream < DEC_CB_VIDEO || stream > DEC_CB_BOTH)
        return 0;
    dec_cb_stream_.store(stream);
    return 1;
}

void CPortOutput::SetPictureSize(std::uint32_t width, std::uint32_t height)
{
    // Refresh, RefreshRegion and SetDisplayRegion lay out planes and check rectangles by this
    // size; OnVideoFrame takes its size from each frame instead.
    width_.store(width);
    height_.store(height);
}

int CPortOutput::SetDisplayType(std::int32_t type)
{
    if (type != DISPLAY_NORMAL && type != DISPLAY_QUARTER)
        return 0;
    display_type_.store(type);
    return 1;
}

std::int32_t CPortOutput::GetCurrentFrame() const
{
    // -1 (unset) and any negative count read as 0.
    return std::max(current_frame_.load(), 0);
}

void CPortOutput::SetCurrentFrame(std::int32_t frame)
{
    OutputPlayerView* view = view_.load();
    // A frame outside 0..TotalFrames-1 is ignored, so with no view or TotalFrames 0 (unknown),
    // every frame is.
    if (view && frame >= 0 && frame < view->TotalFrames())
        current_frame_.store(frame);
}

void CPortOutput::PostCheckFailure(std::uint32_t frame_number)
{
    // Forwarded to the port context unchanged.
    context_.PostCheckFailure(frame_number);
}

} // namespace engine
