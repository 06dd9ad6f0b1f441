/*
 * Decodes H.264 through an outside library whose entries are resolved on the first Open. Each
 * library call runs under run_processor_guarded, so a processor exception becomes -1. Decode binds
 * the instance to the first thread that calls it. When the library returns a half-height field and
 * input remains, Decode decodes the next field and weaves the two into a full frame in
 * weaveBuffer_. Reset is Close followed by Open.
 */
#include "engine/media/h264_video_decoder.h"

#include "engine/base/processor_guard.h"
#include "engine/media/decoder_library.h"
#include "engine/media/decoder_size.h"
#include "engine/media/field_weave.h"
#include "platform/kavrin/kavrin.h"

#include <cstring>
#include <new>

namespace media {
namespace {

using InitAllFunction = decltype(&h264_decode_init_all);
using InitFunction = decltype(&h264_decode_init);
using DecodeFrameFunction = decltype(&h264_decode_frame);
using EndFunction = decltype(&h264_decode_end);

constexpr int32_t kFailure = -1;
// The library's code for a size change; Decode stores the width and height it reports for GetWidth
// and GetHeight, then passes the code on.
constexpr int32_t kNewSize = -2;

struct Kavrin
{
    DecoderLibrary library{"kavrin.dll"};
    InitAllFunction initAll = nullptr;
    InitFunction init = nullptr;
    DecodeFrameFunction decodeFrame = nullptr;
    EndFunction end = nullptr;

    bool Complete() const { return initAll && init && decodeFrame && end; }
};

Kavrin g_kavrin;

void load_kavrin()
{
    engine::CAutoLock lock(g_kavrin.library.lock);
    // Once a load has been attempted, later calls keep whatever entries were found, so Complete
    // stays false after a failed load.
    if (g_kavrin.library.loadAttempted)
        return;
    HMODULE module = load_decoder_library_once(g_kavrin.library);
    g_kavrin.initAll = decoder_entry<InitAllFunction>(module, "h264_decode_init_all");
    g_kavrin.init = decoder_entry<InitFunction>(module, "h264_decode_init");
    g_kavrin.decodeFrame = decoder_entry<DecodeFrameFunction>(module, "h264_decode_frame");
    g_kavrin.end = decoder_entry<EndFunction>(module, "h264_decode_end");
    // The global init runs once per process, and only when its entry was found; a fault inside it
    // is ignored.
    if (g_kavrin.initAll)
        engine::run_processor_guarded([] { g_kavrin.initAll(); });
}

} // namespace

int32_t H264VideoDecoder::Open()
{
    load_kavrin();
    if (!g_kavrin.Complete())
        return kFailure;
    // The next thread to call Decode becomes the owner.
    ownerThread_ = 0;
    if (instance_ == nullptr) {
        // Instance creation is serialised with loading under the same lock.
        engine::CAutoLock lock(g_kavrin.library.lock);
        void* created = nullptr;
        if (!engine::run_processor_guarded([&created] { created = g_kavrin.init(); }))
            return kFailure;
        instance_ = created;
    }
    return instance_ != nullptr ? 0 : kFailure;
}

int32_t H264VideoDecoder::Close()
{
    if (instance_ == nullptr)
        return 0;
    engine::CAutoLock lock(g_kavrin.library.lock);
    void* instance = instance_;
    if (!engine::run_processor_guarded([instance] { g_kavrin.end(instance); }))
        return kFailure;
    instance_ = nullptr;
    // A closed and reopened instance can be owned by a different thread.
    ownerThread_ = 0;
    return 0;
}

int32_t H264VideoDecoder::CallDecodeFrame(const uint8_t* data, int32_t length, uint8_t* out, int32_t* width,
                                          int32_t* height, int32_t mode)
{
    int32_t result = kFailure;
    void* instance = instance_;
    int32_t* status = &status_;
    const bool completed = engine::run_processor_guarded(
        [&] { result = g_kavrin.decodeFrame(instance, data, length, out, width, height, status, mode); });
    if (completed)
        return result;
    // The exception code only chooses the debug message; both cases give -1.
    OutputDebugStringA(engine::last_guarded_exception_code() == EXCEPTION_ACCESS_VIOLATION
                           ? "Exception: h264_decode_frame access violation!\n"
                           : "Exception: h264_decode_frame unknown exception!\n");
    return kFailure;
}

// Frames larger than 720 x 576 (or of no sensible size) are not woven: their
// fields are shown as they come.
bool H264VideoDecoder::WeaveFits() const
{
    // The 64-bit product cannot overflow. A 4:2:0 frame of 720 x 576 needs 720 * 576 * 3 / 2 =
    // 622,080 bytes, which must fit kFieldWeaveBufferSize.
    return width_ > 0 && height_ > 0 &&
           static_cast<int64_t>(width_) * height_ * 3 / 2 <= kFieldWeaveBufferSize;
}

int32_t H264VideoDecoder::Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t param4, int32_t)
{
    if (instance_ == nullptr)
        return kFailure;
    int32_t used = 0;
    bool fieldWoven = false;
    for (;;) {
        // Each pass starts from the configured size; the library may overwrite both values.
        int32_t width = width_;
        int32_t height = height_;
        const uint32_t caller = GetCurrentThreadId();
        if (ownerThread_ == 0)
            ownerThread_ = caller;
        // Calls from any thread other than the owner get -1 without reaching the library.
        if (ownerThread_ != caller)
            return kFailure;
        // A positive result is treated as bytes consumed: it is added to used and compared with
        // the input that remains.
        const int32_t result = CallDecodeFrame(data + used, length - used, out, &width, &height, param4);
        if (result == kNewSize) {
            reportedWidth_ = width;
            reportedHeight_ = height;
            return kNewSize;
        }
        if (result <= 0)
            return result;
        if (fieldWoven) {
            // A second field of another height would not fit the woven frame.
            if (height != height_ / 2)
                return result;
            weave_field(out, width_, height, 1, weaveBuffer_.get());
            // The woven frame replaces the second field in out.
            std::memcpy(out, weaveBuffer_.get(), static_cast<size_t>(width_) * height_ * 3 / 2);
            return result;
        }
        // Example: with height_ 576 the field height is 288; if 4,000 of 10,000 bytes were
        // consumed, 6,000 remain, so this is a first field and the loop decodes it.
        const bool firstField = height == height_ / 2 && result < length - used && WeaveFits();
        if (!firstField)
            return result;
        if (!weaveBuffer_) {
            // A failed allocation leaves the field unwoven rather than failing the decode; a later
            // field tries to allocate again.
            weaveBuffer_.reset(new (std::nothrow) uint8_t[kFieldWeaveBufferSize]);
            if (!weaveBuffer_)
                return result;
        }
        weave_field(out, width_, height, 0, weaveBuffer_.get());
        fieldWoven = true;
        // The next pass decodes the second field from just after the first.
        used += result;
    }
}

int32_t H264VideoDecoder::Reset()
{
    const int32_t closed = Close();
    if (closed != 0)
        return closed;
    const int32_t opened = Open();
    // A failed reopen leaves no instance, so Decode returns -1 until an Open succeeds.
    if (opened != 0)
        instance_ = nullptr;
    return opened;
}

int32_t H264VideoDecoder::SetSize(int32_t width, int32_t height)
{
    return set_decoder_size(*this, width_, height_, width, height);
}

} // namespace media
