// CPortOutput: the end of a port's pipeline. Decoded pictures and sounds
// come here from the port player; they go to the port's user callbacks, or
// are drawn in the port's window (and in up to 16 display regions, each a
// part of the picture in another window) and played on wave-out.
//
// Threads: pictures arrive on a timer worker (paced play) or on the player
// thread, sounds on the scheduler's audio thread or the player thread,
// controls on the caller's thread. The output takes no port lock and calls
// user callbacks without any lock of its own; the region table and the main
// source rectangle sit behind a small lock that is never held while drawing.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/core/output/display_thinning.h"
#include "engine/core/output/output_player_view.h"
#include "engine/core/output/output_renderer.h"
#include "engine/core/output/quarter_picture.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

enum DisplayType : std::int32_t {
    DISPLAY_NORMAL = 1,
    DISPLAY_QUARTER = 2,
};

enum DecodeCallbackStream : std::uint32_t {
    DEC_CB_VIDEO = 1,
    DEC_CB_AUDIO = 2,
    DEC_CB_BOTH = 3,
};

class PortContext;

constexpr std::uint32_t kDisplayRegionCount = 16;

class CPortOutput
{
  public:
    explicit CPortOutput(PortContext& context,
                         OutputRendererFactory make_renderer = make_render_manager_renderer);
    ~CPortOutput();
    CPortOutput(const CPortOutput&) = delete;
    CPortOutput& operator=(const CPortOutput&) = delete;

    // The port's player; null detaches it. It must outlive its use here.
    void SetPlayerView(OutputPlayerView* view) { view_.store(view); }

    // 0, or 9 (PLAY_ERR_RENDER) when no render opened on the window. The
    // window the open renderer already shows answers 0 at once.
    int Open(HWND window);
    int Reopen();
    int Close();

    // A picture: planes of a planar YUV 4:2:0 picture of width x height, or a
    // null Y to only advance the frame count by the step. The renders get bare
    // plane pointers and cannot check a length: the caller (the player's frame
    // sink) checks width x height x 3/2 against the frame's size first.
    // 0, or 1 for another port or a renderer that is not open (the player
    // then re-opens it).
    int OnVideoFrame(std::uint32_t port, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                     std::int32_t width, std::int32_t height, std::int32_t frame_step,
                     std::uint8_t check_failed);
    // A sound block; the wave gain is applied in place. 0, or 1 for another port.
    int OnAudioFrame(std::uint32_t port, std::uint8_t* data, std::uint32_t size,
                     std::uint32_t bits_per_sample, std::uint32_t samples_per_second);

    // Draws the play graph's last picture again: 0 or the renderer's result;
    // 1 when pictures go to the decode callback, the size is unknown or the
    // renderer is not open.
    int Refresh();
    // Draws a picture (at the output's picture size) in a display region; 1
    // for a region above 15. Region 0 is the main picture.
    int RefreshRegion(std::uint32_t region, const std::uint8_t* picture);
    // Region 0 sets or clears the main source rectangle; regions 1..15 open
    // (enable 1) or close a picture part in another window. 1, or 0 for a
    // region above 15 or a rectangle outside the picture.
    int SetDisplayRegion(std::uint32_t region, HWND window, const RECT* rect, std::uint32_t enable);

    // Wave output for mono 8 kHz 8-bit sound; 1, or 0 when refused.
    int OpenSound();
    // 1, or 0 while the renderer is not open.
    int SetVolume(std::uint16_t volume);
    std::uint16_t GetVolume() const { return static_cast<std::uint16_t>(volume_.load() & 0xFFFF); }
    // Software gain -100..100 (0 none); values beyond are held at the ends.
    int SetWaveGain(std::int32_t gain);

    void SetOverlayMode(bool on, std::uint32_t colour_key);
    bool GetOverlayMode() const { return render_mode_.load() == media::kRenderModeOverlay; }
    std::uint32_t GetColorKey() const { return colour_key_.load(); }

    // 1, or 0 for a stream other than 1, 2 or 3.
    int SetDecCBStream(std::uint32_t stream);
    std::uint32_t GetDecCBStream() const { return dec_cb_stream_.load(); }

    void SetPictureSize(std::uint32_t width, std::uint32_t height);
    std::uint32_t GetWidth() const { return width_.load(); }
    std::uint32_t GetHeight() const { return height_.load(); }

    // 1, or 0 for a type other than 1 and 2.
    int SetDisplayType(std::int32_t type);
    std::int32_t GetDisplayType() const { return display_type_.load(); }

    // 0 while unset.
    std::int32_t GetCurrentFrame() const;
    // Kept only inside the source's frames.
    void SetCurrentFrame(std::int32_t frame);
    std::uint32_t GetShownPictures() const { return shown_pictures_.load(); }

    // Posts the port's failed-frame-check message: wParam the frame, lParam the port.
    void PostCheckFailure(std::uint32_t frame_number);

    // The draw hook handed to the renderers: the draw callback of the port
    // it names.
    static void OnDraw(std::int32_t port, HDC dc);

  private:
    struct DisplayRegion
    {
        std::int32_t id = -1; // -1 free
        RECT rect{};
        bool enabled = false;
        std::unique_ptr<OutputRenderer> renderer; // made on first use, kept until destruction
    };

    media::RenderDrawHook DrawHook() const;
    bool DecodeCallbackTakes(std::uint32_t stream) const;
    // Every enabled region draws the picture.
    void DrawRegions(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::int32_t width,
                     std::int32_t height);
    // The main picture, with the main source rectangle when one is set.
    std::int32_t DrawMain(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                          std::int32_t width, std::int32_t height);
    std::int32_t DrawQuarter(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                             std::int32_t width, std::int32_t height);
    bool ThinningAdmits();

    PortContext& context_;
    const std::uint32_t port_;
    const OutputRendererFactory make_renderer_;
    std::atomic<OutputPlayerView*> view_{nullptr};
    std::unique_ptr<OutputRenderer> main_renderer_;
    std::atomic<bool> renderer_open_{false};
    std::atomic<HWND> window_{nullptr};
    std::atomic<std::int32_t> render_mode_{4};
    std::atomic<std::uint32_t> colour_key_{0};
    std::atomic<std::uint32_t> width_{352};
    std::atomic<std::uint32_t> height_{288};
    std::atomic<std::int32_t> current_frame_{-1};
    // The quarter-size scratch, kept between pictures; a draw that finds it
    // in use (another thread, or a draw hook drawing again) makes its own.
    QuarterPicture quarter_;
    std::atomic<bool> quarter_in_use_{false};
    std::atomic<std::uint32_t> shown_pictures_{0};
    std::atomic<std::uint32_t> dec_cb_stream_{DEC_CB_BOTH};
    std::atomic<std::int32_t> display_type_{DISPLAY_NORMAL};
    std::atomic<std::int32_t> wave_gain_{0};
    std::atomic<std::uint32_t> volume_{0x7FFF7FFF};
    DisplayThinning thinning_;

    // Guards the regions' ids, rectangles and flags and the main rectangle.
    mutable CriticalSection regions_lock_;
    RECT main_rect_{};
    DisplayRegion regions_[kDisplayRegionCount];
};

} // namespace engine
