// The graph's AVI operations: its writer sees the graph's picture as it
// stands when a frame is written.
#include "engine/core/graph/play_graph.h"

#include "engine/core/export/vfw_avi_platform.h"

namespace engine {

void TqPlayGraph::SetAviFileNameCallBack(PlayAviFileNameCallBack callback, void* user)
{
    avi_.SetFileNameCallBack(callback, user);
}

bool TqPlayGraph::SetAviResize(std::uint32_t width, std::uint32_t height)
{
    return avi_.SetResize(width, height);
}

// The writer's true or false becomes 1 or 0.
int TqPlayGraph::OpenAvi(const char* path)
{
    return avi_.Open(path) ? 1 : 0;
}

bool TqPlayGraph::WriteAviRaw(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame)
{
    // AviPicture is read at every write, so a size or rate change between frames reaches the
    // writer.
    return avi_.WriteRaw(data, size, frame, AviPicture());
}

bool TqPlayGraph::WriteAviEncoded(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame)
{
    return avi_.WriteEncoded(data, size, frame, AviPicture());
}

bool TqPlayGraph::StopAvi()
{
    // stop() also stops the writer, so this can report the failure of a conversion that ended
    // there.
    return avi_.Stop();
}

void TqPlayGraph::ForgetAviFailure()
{
    avi_.ForgetFailure();
}

AviGraphPicture TqPlayGraph::AviPicture() const
{
    // have_picture_ becomes the bool, and the size and frame rate are the graph's current ones.
    return AviGraphPicture{have_picture_ != 0, width_, height_, frame_rate_};
}

} // namespace engine
