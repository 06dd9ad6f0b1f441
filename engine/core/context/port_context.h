// PortContext: what a port's player, output, play graph and decoders know of
// their port: its number, callbacks, messages, last error and settings.
// There is one per port for the library's life, as these outlive a closed
// file; the port manager hands it to the port's objects when it makes them,
// so nothing below the exports looks the port up in the manager.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/core/context/port_callbacks.h"
#include "engine/core/context/port_message.h"
#include "engine/core/context/port_table.h"
#include "engine/media/picture_quality_source.h"

#include <cstdint>
#include <memory>

namespace engine {

class PortContext : public media::PictureQualitySource
{
  public:
    // The state lock guards the callback table's making and the message
    // records; the draw-hook flag is the library's, set by PLAY_SetDrawHook.
    PortContext(std::uint32_t port, CriticalSection& state_lock, const std::uint32_t& draw_hook_flag);
    PortContext(const PortContext&) = delete;
    PortContext& operator=(const PortContext&) = delete;

    std::uint32_t Port() const { return port_; }

    // The callback table, or null before any callback setter ran.
    CPortCallbacks* Callbacks() const { return callbacks_.get(); }
    // Made on first use by the callback setters; it lives until unload.
    CPortCallbacks& MakeCallbacks();
    bool CallbackEnabled(std::uint32_t kind) const { return callbacks_ && callbacks_->IsEnabled(kind); }
    bool DrawHookFlag() const { return draw_hook_flag_ != 0; }

    // The three message records, made zeroed (disabled) among the port's
    // objects; false when one could not be made. They stay until unload.
    bool MakeMessageRecords();
    // Undoes MakeMessageRecords when the rest of the port's objects failed.
    void ReleaseMessageRecords();
    // 1 when stored, 0 for a bad kind or missing records.
    int SetPortMessage(std::uint32_t kind, HWND window, std::uint32_t message);
    // True when the record is enabled and the message was queued.
    bool PostPortMessage(std::uint32_t kind, WPARAM wparam, LPARAM lparam);
    // A video frame failed its check: wParam the frame, lParam the port.
    bool PostCheckFailure(std::uint32_t frame_number)
    {
        return PostPortMessage(PORT_MSG_FRAME_CHECK, static_cast<WPARAM>(frame_number),
                               static_cast<LPARAM>(port_));
    }

    std::uint32_t LastError() const { return last_error_; }
    void SetLastError(std::uint32_t code) { last_error_ = code; }

    // Stored as 8 minus the level (1..7) the user chose; 4 by default.
    std::uint32_t Fluency() const { return fluency_; }
    // False for a level outside 1..7.
    bool AdjustFluency(std::int32_t level);
    void ResetFluency() { fluency_ = kDefaultFluency; }

    std::uint32_t PictureQuality() const override { return pic_quality_; }
    void SetPictureQuality(std::uint32_t quality) { pic_quality_ = quality; }
    std::uint32_t StreamOpenMode() const { return stream_open_mode_; }
    void SetStreamOpenMode(std::uint32_t mode) { stream_open_mode_ = mode; }

  private:
    static constexpr std::uint32_t kDefaultFluency = 4;

    const std::uint32_t port_;
    CriticalSection& state_lock_;
    const std::uint32_t& draw_hook_flag_;
    std::unique_ptr<CPortCallbacks> callbacks_;
    // Read and written under the state lock: setters run on the caller's
    // thread while engine threads post.
    std::unique_ptr<PortMessage> messages_[PORT_MSG_KIND_COUNT];
    std::uint32_t last_error_ = 0;
    std::uint32_t fluency_ = kDefaultFluency;
    std::uint32_t pic_quality_ = 0;
    std::uint32_t stream_open_mode_ = 0;
};

} // namespace engine
