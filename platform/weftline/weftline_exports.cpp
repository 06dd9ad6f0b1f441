// The deinterlacer handle: one plane deinterlacer each for Y, U and V.
#include "platform/weftline/weftline.h"

#include "platform/weftline/plane_deinterlacer.h"

#include <new>

namespace {

// Far above any recorder picture; keeps every size product inside 32 bits.
constexpr std::uint32_t kMaxSide = 8192;

// Owns the three plane states of one handle. The chroma planes get half the luma width and half
// the field height, as in 4:2:0 sampling.
struct Deinterlacer
{
    explicit Deinterlacer(const HI_DEINTERLACE_SIZE_S& size)
        : luma({size.width, size.field_height, size.src_luma_stride, size.dst_luma_stride}),
          u({size.width / 2, size.field_height / 2, size.src_chroma_stride, size.dst_chroma_stride}),
          v({size.width / 2, size.field_height / 2, size.src_chroma_stride, size.dst_chroma_stride})
    {
    }

    weftline::PlaneDeinterlacer luma;
    weftline::PlaneDeinterlacer u;
    weftline::PlaneDeinterlacer v;
};

// 4:2:0 fields of whole chroma samples, and strides that hold a line.
bool valid_size(const HI_DEINTERLACE_SIZE_S& size)
{
    // Even sides keep the halved chroma sizes whole: width 720 and field_height 288 give chroma
    // planes of 360 by 144.
    const bool sides = size.width >= 2 && size.width <= kMaxSide && size.width % 2 == 0 &&
                       size.field_height >= 2 && size.field_height <= kMaxSide && size.field_height % 2 == 0;
    // Each stride must hold at least one line of its plane: at least width for luma, at least
    // width / 2 for chroma.
    return sides && size.src_luma_stride >= size.width && size.dst_luma_stride >= size.width &&
           size.src_luma_stride <= 2 * kMaxSide && size.dst_luma_stride <= 2 * kMaxSide &&
           size.src_chroma_stride >= size.width / 2 && size.dst_chroma_stride >= size.width / 2 &&
           size.src_chroma_stride <= kMaxSide && size.dst_chroma_stride <= kMaxSide;
}

} // namespace

extern "C" {

int32_t WEFTLINE_CALL HI_InitDeinterlace(HI_DEINTERLACE_HANDLE* handle, HI_DEINTERLACE_SIZE_S size)
{
    // *handle is cleared before the other checks, so every later failure leaves a null handle.
    if (!handle)
        return HI_DEINTERLACE_ERR;
    *handle = nullptr;
    if (!valid_size(size))
        return HI_DEINTERLACE_ERR;
    // An allocation failure becomes an error code, so no exception leaves the C interface.
    try {
        *handle = new Deinterlacer(size);
    } catch (const std::bad_alloc&) {
        return HI_DEINTERLACE_ERR;
    }
    return HI_DEINTERLACE_OK;
}

int32_t WEFTLINE_CALL HI_Deinterlace(HI_DEINTERLACE_HANDLE handle, HI_DEINTERLACE_FRAME_S frame,
                                     const uint8_t* field_y, const uint8_t* field_u, const uint8_t* field_v,
                                     int32_t field)
{
    // Any null pointer fails the whole call before any plane is touched.
    if (!handle || !frame.y || !frame.u || !frame.v || !field_y || !field_u || !field_v)
        return HI_DEINTERLACE_ERR;
    auto* deinterlacer = static_cast<Deinterlacer*>(handle);
    // Each plane keeps its own field history, so all three planes are woven with the same field on
    // every call.
    if (field == HI_DEINTERLACE_TOP_FIELD) {
        deinterlacer->luma.WeaveTop(field_y, frame.y);
        deinterlacer->u.WeaveTop(field_u, frame.u);
        deinterlacer->v.WeaveTop(field_v, frame.v);
    } else if (field == HI_DEINTERLACE_BOTTOM_FIELD) {
        deinterlacer->luma.WeaveBottom(field_y, frame.y);
        deinterlacer->u.WeaveBottom(field_u, frame.u);
        deinterlacer->v.WeaveBottom(field_v, frame.v);
    } else {
        return HI_DEINTERLACE_ERR;
    }
    return HI_DEINTERLACE_OK;
}

int32_t WEFTLINE_CALL HI_ReleaseDeinterlace(HI_DEINTERLACE_HANDLE handle)
{
    // Deleting a null pointer does nothing, which is why a null handle is ignored.
    delete static_cast<Deinterlacer*>(handle);
    return HI_DEINTERLACE_OK;
}

} // extern "C"
