// Post-processing of a decoded picture and the graph's picture buffers.
#include "engine/core/graph/play_graph.h"

#include "engine/core/graph/comb_filter.h"
#include "engine/base/processor_guard.h"
#include "platform/weftline/weftline.h"

#include <cstring>
#include <new>

namespace engine {
namespace {

// 704 x 576 x 3 / 2: the largest picture the deinterlacer is given.
constexpr std::size_t kWorkBufferBytes = 608256;
constexpr std::uint32_t kDeinterlaceOutside = 0;
constexpr std::uint32_t kDeinterlaceComb = 1;
constexpr std::uint32_t kDeinterlaceCombAlso = 3;

bool IsInterlacedSize(std::uint32_t width, std::uint32_t height)
{
    return (width == 704 || width == 352) && (height == 576 || height == 480);
}

} // namespace

std::uint8_t* TqPlayGraph::PostProcess(std::uint8_t* picture)
{
    if (IsInterlacedSize(width_, height_)) {
        if (deinterlace_mode_ == kDeinterlaceOutside)
            Deinterlace(picture);
        else if (deinterlace_mode_ == kDeinterlaceComb || deinterlace_mode_ == kDeinterlaceCombAlso)
            DecombFrame(picture, static_cast<int>(width_), static_cast<int>(height_));
    }
    DrawGlyphRow(glyph_rows_[0], picture, width_, height_);
    DrawGlyphRow(glyph_rows_[1], picture, width_, height_);
    FillMask(mask_, picture, width_, height_);
    return picture;
}

// The picture holds its two fields one after the other in each plane; the
// deinterlacer weaves them into one frame in the work buffer.
void TqPlayGraph::Deinterlace(std::uint8_t* picture)
{
    const std::uint32_t w = width_;
    const std::uint32_t h = height_;
    const std::size_t luma = std::size_t(w) * h;
    if (!work_buffer_)
        work_buffer_.reset(new (std::nothrow) std::uint8_t[kWorkBufferBytes]);
    if (!work_buffer_)
        return;
    if (!deinterlacer_) {
        HI_DEINTERLACE_HANDLE handle = nullptr;
        const HI_DEINTERLACE_SIZE_S size{w, h / 2, w, w / 2, w, w / 2};
        if (!run_processor_guarded([&] { HI_InitDeinterlace(&handle, size); }) || !handle)
            return;
        deinterlacer_ = handle;
    }
    // Not cleared: the two fields together write every line of the frame.
    std::uint8_t* work = work_buffer_.get();
    const HI_DEINTERLACE_FRAME_S frame{work, work + luma, work + luma * 5 / 4};
    void* handle = deinterlacer_;
    const bool completed = run_processor_guarded([&] {
        HI_Deinterlace(handle, frame, picture, picture + luma, picture + luma * 5 / 4,
                       HI_DEINTERLACE_TOP_FIELD);
        HI_Deinterlace(handle, frame, picture + luma / 2, picture + luma * 9 / 8, picture + luma * 11 / 8,
                       HI_DEINTERLACE_BOTTOM_FIELD);
    });
    if (completed)
        std::memcpy(picture, work, luma * 3 / 2);
}

void TqPlayGraph::ReleaseDeinterlacer()
{
    void* handle = deinterlacer_;
    deinterlacer_ = nullptr;
    if (handle)
        run_processor_guarded([handle] { HI_ReleaseDeinterlace(handle); });
}

std::uint8_t* TqPlayGraph::PictureBuffer()
{
    if (picture_buffer_ && picture_buffer_bytes_ == PictureBytes())
        return picture_buffer_.get();
    return MakePictureBuffer();
}

// Zeroed at the stored size; null when that size cannot be held.
std::uint8_t* TqPlayGraph::MakePictureBuffer()
{
    const std::uint64_t bytes = PictureBytes();
    picture_buffer_.reset();
    picture_buffer_bytes_ = 0;
    if (bytes == 0 || bytes > SIZE_MAX / 2)
        return nullptr;
    picture_buffer_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]());
    if (picture_buffer_)
        picture_buffer_bytes_ = bytes;
    return picture_buffer_.get();
}

} // namespace engine
