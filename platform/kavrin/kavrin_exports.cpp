// Kavrin.dll: the H.264 decoder library the engine loads by name, over
// libavcodec's h264 decoder.
#define KAVRIN_API __declspec(dllexport)
#include "platform/kavrin/kavrin.h"

#include "platform/kavrin/av_picture_decoder.h"

#include <windows.h>

#include <new>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

constexpr int kFailure = -1;
constexpr int kSizeChanged = -2;
constexpr int kStatusOk = 0;
constexpr int kStatusNoPicture = 1;
constexpr int kStatusCorrupt = 2;

} // namespace

KAVRIN_API int h264_decode_init_all()
{
    return 0;
}

KAVRIN_API void* h264_decode_init()
{
    auto* decoder = new (std::nothrow) standin::AvPictureDecoder;
    if (decoder != nullptr && !decoder->Open(AV_CODEC_ID_H264)) {
        delete decoder;
        decoder = nullptr;
    }
    return decoder;
}

// The mode word is accepted and not needed: libavcodec finds everything in
// the stream itself. Nothing may leave it (the engine is another module): a
// unit that cannot be taken in, for want of memory, is a corrupt one.
KAVRIN_API int h264_decode_frame(void* instance, const unsigned char* input, int length,
                                 unsigned char* output, int* width, int* height, int* status, int /*mode*/)
{
    auto* decoder = static_cast<standin::AvPictureDecoder*>(instance);
    if (decoder == nullptr || width == nullptr || height == nullptr)
        return kFailure;
    int ignored = 0;
    int& statusWord = status != nullptr ? *status : ignored;
    standin::PictureResult decoded = standin::PictureResult::Failure;
    try {
        decoded = decoder->Decode(input, length, output, width, height);
    } catch (...) {
        OutputDebugStringA("Kavrin: h264_decode_frame stopped an exception\n");
    }
    switch (decoded) {
    case standin::PictureResult::Picture:
        statusWord = kStatusOk;
        return length;
    case standin::PictureResult::NoPicture:
        statusWord = kStatusNoPicture;
        return 0;
    case standin::PictureResult::SizeChanged:
        statusWord = kStatusOk;
        return kSizeChanged;
    case standin::PictureResult::Failure:
        break;
    }
    statusWord = kStatusCorrupt;
    return kFailure;
}

KAVRIN_API int h264_decode_end(void* instance)
{
    delete static_cast<standin::AvPictureDecoder*>(instance);
    return 0;
}
