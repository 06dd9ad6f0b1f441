// Ostrel.dll: the MPEG-4 Part 2 decoder library the engine loads by name,
// over libavcodec's mpeg4 decoder.
#define OSTREL_API __declspec(dllexport)
#include "platform/ostrel/ostrel.h"

#include "platform/kavrin/av_picture_decoder.h"
#include "platform/ostrel/mpeg4_encoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <windows.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = -1;

// These are the values of the int32_t that the user-data call points to in its first argument.
enum UserDataOperation { kUserDataOff = 0, kUserDataOn = 1, kUserDataRead = 2, kUserDataDone = 3 };

// The engine's decoder handle: a decoder plus a switch for user data, which starts on.
struct Instance
{
    standin::AvPictureDecoder decoder;
    bool userDataOn = true;
};

int create(Mpeg4CreateRecord* record)
{
    if (record == nullptr)
        return kFailure;
    // nothrow new turns an allocation failure into kFailure instead of an exception leaving the
    // library.
    auto* instance = new (std::nothrow) Instance;
    if (instance == nullptr || !instance->decoder.Open(AV_CODEC_ID_MPEG4)) {
        delete instance;
        return kFailure;
    }
    // The engine passes this pointer back as the handle on later calls.
    record->instance = instance;
    return kSuccess;
}

// A unit without a picture (a lone header) counts as a failure: the
// engine's MPEG-4 result has no "nothing this time" answer. So does one that
// cannot be taken in for want of memory: nothing may leave the library.
int decode(Instance* instance, const Mpeg4DecodeRecord* record)
{
    // Only planar 4:2:0 output is served, and the decoder needs both size pointers to write into.
    if (record == nullptr || record->width == nullptr || record->height == nullptr ||
        record->outputFormat != kMpeg4OutputPlanar420)
        return kFailure;
    standin::PictureResult decoded = standin::PictureResult::Failure;
    try {
        decoded = instance->decoder.Decode(record->input, record->inputLength, record->output, record->width,
                                           record->height);
    } catch (...) {
        // The exception stops here, and decoded stays Failure.
        OutputDebugStringA("Ostrel: xvid_decore_dll stopped an exception\n");
    }
    switch (decoded) {
    case standin::PictureResult::Picture:
        return kSuccess;
    case standin::PictureResult::SizeChanged:
        // kMpeg4NewSize (-2) tells the engine that a new size has been written through width and
        // height.
        return kMpeg4NewSize;
    default:
        return kFailure;
    }
}

int user_data(Instance* instance, const int32_t* operation, Mpeg4UserDataRecord* record)
{
    if (operation == nullptr)
        return kFailure;
    switch (*operation) {
    case kUserDataOff:
        instance->userDataOn = false;
        return kSuccess;
    case kUserDataOn:
        instance->userDataOn = true;
        return kSuccess;
    case kUserDataRead: {
        // Reading needs a text buffer and user data switched on.
        if (record == nullptr || record->text == nullptr || !instance->userDataOn)
            return kFailure;
        const auto& data = instance->decoder.LastUserData();
        // At most 127 bytes are copied, so the last byte of the caller's zeroed 128-byte buffer
        // stays a terminator; 200 bytes of user data give 127, and value0 is set to 127.
        const size_t count = std::min(data.size(), static_cast<size_t>(kMpeg4UserDataTextSize - 1));
        std::memcpy(record->text, data.data(), count);
        record->value0 = static_cast<uint32_t>(count);
        return kSuccess;
    }
    case kUserDataDone:
        // Done needs no work.
        return kSuccess;
    default:
        return kFailure;
    }
}

} // namespace

OSTREL_API int xvid_init_dll(int, int, int32_t*, int)
{
    // The library keeps no global state, so initialisation always succeeds.
    return kSuccess;
}

OSTREL_API int xvid_decore_dll(void* handle, int32_t operation, void* first, void* second)
{
    // Create is handled before the handle check because no handle exists yet.
    if (operation == kMpeg4Create)
        return create(static_cast<Mpeg4CreateRecord*>(first));
    auto* instance = static_cast<Instance*>(handle);
    if (instance == nullptr)
        return kFailure;
    switch (operation) {
    case kMpeg4Decode:
        return decode(instance, static_cast<const Mpeg4DecodeRecord*>(first));
    case kMpeg4Destroy:
        // After this the handle must not be used again.
        delete instance;
        return kSuccess;
    case kMpeg4UserData:
        return user_data(instance, static_cast<const int32_t*>(first),
                         static_cast<Mpeg4UserDataRecord*>(second));
    default:
        return kFailure;
    }
}

OSTREL_API int xvid_encore_dll(void* handle, int32_t operation, void* first, void* second)
{
    // The handle matters only for encode and destroy; create writes the new one into the setup
    // record.
    auto* encoder = static_cast<standin::Mpeg4Encoder*>(handle);
    switch (operation) {
    case kMpeg4EncoderCreate: {
        auto* setup = static_cast<Mpeg4EncoderSetup*>(first);
        if (setup == nullptr)
            return kFailure;
        auto* created = new (std::nothrow) standin::Mpeg4Encoder;
        if (created == nullptr || !created->Open(*setup)) {
            delete created;
            return kFailure;
        }
        setup->handle = created;
        return kSuccess;
    }
    case kMpeg4Encode:
        if (encoder == nullptr || first == nullptr)
            return kFailure;
        return encoder->Encode(*static_cast<Mpeg4EncoderFrame*>(first),
                               static_cast<Mpeg4EncoderResult*>(second));
    case kMpeg4EncoderDestroy:
        // Deleting a null handle does nothing, so destroying with no encoder still returns
        // success.
        delete encoder;
        return kSuccess;
    default:
        return kFailure;
    }
}
