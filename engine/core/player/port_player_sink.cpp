// The player's frame sink: pictures are checked, adjusted and shown by the
// port output, sounds played at normal speed only. It runs on a timer worker
// (or the play thread) and never takes the port's lock.
#include "engine/core/player/port_player.h"

#include "engine/core/context/port_context.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player_speed.h"

namespace engine {

int CPortPlayer::OnFrame(std::uint32_t port, std::uint8_t* data, std::uint32_t size, std::uint32_t kind,
                         std::uint32_t a, std::uint32_t b, std::uint8_t check_failed)
{
    if (!port_in_range(port))
        return 0;
    switch (kind) {
    case FRAME_KIND_PICTURE:
        if (!data) {
            output_->OnVideoFrame(port, nullptr, nullptr, nullptr, 0, 0, FrameStep(), check_failed);
            return 1;
        }
        // The renders trust the planes: a picture smaller than its size says is dropped.
        if (std::uint64_t{a} * b * 3 / 2 > size)
            return 0;
        AdjustPicture(data, a, b);
        ShowPicture(data, a, b, FrameStep(), check_failed);
        return 1;
    case FRAME_KIND_SOUND:
        if (!data || !SoundAtSpeed(speed_index_))
            return 0;
        output_->OnAudioFrame(port, data, size, a, b);
        return 1;
    case FRAME_KIND_REDRAW:
        output_->Refresh();
        return 1;
    default:
        return 0;
    }
}

std::uint32_t CPortPlayer::FrameStep() const
{
    // In forward key-frame play each picture stands for two seconds.
    return iframe_play_ ? 2 * static_cast<std::uint32_t>(graph_->GetFrameRate()) : 1;
}

void CPortPlayer::ShowPicture(std::uint8_t* picture, std::uint32_t width, std::uint32_t height,
                              std::uint32_t frame_step, std::uint8_t check_failed)
{
    const std::uint32_t luma = width * height;
    const int shown = output_->OnVideoFrame(port_, picture, picture + luma, picture + luma * 5 / 4, width,
                                            height, frame_step, check_failed);
    if (shown < 1)
        return;
    const int reopened = output_->Reopen();
    if (reopened > 0)
        context_.SetLastError(static_cast<std::uint32_t>(reopened));
}

void CPortPlayer::AdjustPicture(std::uint8_t* picture, std::uint32_t width, std::uint32_t height)
{
    const PictureSize size = AdjustedPictureSize(width, height);
    adjustment_.Apply(picture, size);
    if (size.width == output_->GetWidth() && size.height == output_->GetHeight())
        return;
    output_->SetPictureSize(size.width, size.height);
    context_.PostPortMessage(PORT_MSG_ENC_CHANGE, 0, 0);
    if (CPortCallbacks* callbacks = context_.Callbacks())
        callbacks->FireEncTypeChange();
}

} // namespace engine
