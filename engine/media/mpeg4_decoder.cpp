/*
 * Decodes MPEG-4 Part 2 through an outside library with a single dispatch entry, decore, which
 * selects create, decode, destroy or user data by operation code. load_ostrel resolves that entry
 * and the init entry once, with the library lock held. Open creates an instance at width_ x
 * height_ and re-arms user data, and Decode refills decodeRecord_ on every call and maps the
 * library's result codes. Each call runs under run_processor_guarded, and the MMX state is cleared
 * on both sides of decoding. Reset reopens with the kept quality source and window.
 */
#include "engine/media/mpeg4_decoder.h"

#include "engine/base/processor_guard.h"
#include "engine/media/decoder_library.h"
#include "engine/media/decoder_size.h"
#include "engine/media/mpeg4_post_processing.h"

namespace media {
namespace {

using XvidInitFunction = decltype(&xvid_init_dll);
using XvidDecoreFunction = decltype(&xvid_decore_dll);

constexpr int32_t kFailure = -1;
// UserDataOp refuses any operation above this with -1.
constexpr int32_t kLastUserDataOperation = 3;
enum UserDataOperation { kUserDataOff = 0, kUserDataOn = 1, kUserDataRead = 2, kUserDataDone = 3 };

struct Ostrel
{
    DecoderLibrary library{"ostrel.dll"};
    XvidInitFunction init = nullptr;
    XvidDecoreFunction decore = nullptr;
};

Ostrel g_ostrel;

// Call with the MPEG-4 lock held.
void load_ostrel()
{
    // Open holds the lock around this call, so the check and the load cannot interleave between
    // threads.
    if (g_ostrel.library.loadAttempted)
        return;
    HMODULE module = load_decoder_library_once(g_ostrel.library);
    g_ostrel.init = decoder_entry<XvidInitFunction>(module, "xvid_init_dll");
    g_ostrel.decore = decoder_entry<XvidDecoreFunction>(module, "xvid_decore_dll");
    if (g_ostrel.init) {
        engine::run_processor_guarded([] {
            int32_t zero = 0;
            // The init result is ignored; only a processor fault is caught.
            g_ostrel.init(0, 0, &zero, 0);
        });
    }
}

// The library's result, or `failed` when it raised a processor exception.
int32_t guarded_decore(void* instance, int32_t operation, void* first, void* second, int32_t failed)
{
    // CallUserData passes 0 here, so a fault there reads as a plain 0, while create and destroy
    // pass -1.
    int32_t result = failed;
    if (!engine::run_processor_guarded([&] { result = g_ostrel.decore(instance, operation, first, second); }))
        return failed;
    return result;
}

// libavcodec's and the old decoders' MMX code may leave the FPU tagged.
void clear_mmx_state()
{
#if defined(__i386__) || defined(__x86_64__)
    // emms empties the MMX state so that floating-point code after the call works; Decode runs it
    // before and after the library.
    __asm__ volatile("emms");
#endif
}

} // namespace

int32_t Mpeg4Decoder::Open(const PictureQualitySource* quality, HWND window)
{
    engine::CAutoLock lock(g_ostrel.library.lock);
    quality_ = quality;
    // Reset passes window_ back in, so the window survives a reopen.
    if (window != nullptr)
        window_ = window;
    load_ostrel();
    if (g_ostrel.init == nullptr || g_ostrel.decore == nullptr)
        return kFailure;
    // An existing instance is reused; only a missing one is created.
    if (createRecord_.instance == nullptr) {
        createRecord_ = {};
        createRecord_.width = width_;
        createRecord_.height = height_;
        int32_t zero = 0;
        if (guarded_decore(nullptr, kMpeg4Create, &createRecord_, &zero, kFailure) != 0) {
            // The library may have written the field before failing, so it is cleared to keep
            // Decode and Close from using it.
            createRecord_.instance = nullptr;
            return kFailure;
        }
    }
    // Off then on resets the library's user-data state and leaves userDataEnabled_ true after
    // every successful Open.
    UserDataOp(kUserDataOff, nullptr);
    UserDataOp(kUserDataOn, nullptr);
    return 0;
}

int32_t Mpeg4Decoder::Close()
{
    if (createRecord_.instance == nullptr)
        return 0;
    if (g_ostrel.decore == nullptr) {
        createRecord_.instance = nullptr;
        return kFailure;
    }
    int32_t result;
    {
        engine::CAutoLock lock(g_ostrel.library.lock);
        result = guarded_decore(createRecord_.instance, kMpeg4Destroy, nullptr, nullptr, kFailure);
    }
    // The instance is dropped even when destruction failed, so the next Open creates a new one.
    createRecord_.instance = nullptr;
    return result == 0 ? 0 : kFailure;
}

int32_t Mpeg4Decoder::CallUserData(int32_t operation, Mpeg4UserDataRecord* record)
{
    return guarded_decore(createRecord_.instance, kMpeg4UserData, &operation, record, 0);
}

int32_t Mpeg4Decoder::UserDataOp(int32_t operation, Mpeg4UserDataRecord* record)
{
    if (operation > kLastUserDataOperation || g_ostrel.decore == nullptr)
        return kFailure;
    switch (operation) {
    case kUserDataOff:
        userDataEnabled_ = false;
        return CallUserData(operation, nullptr);
    case kUserDataOn:
        userDataEnabled_ = true;
        return CallUserData(operation, nullptr);
    case kUserDataRead:
        // Reads and done requests skip the library and return 0 while user data is off.
        return userDataEnabled_ ? CallUserData(operation, record) : 0;
    default:
        return userDataEnabled_ ? CallUserData(operation, nullptr) : 0;
    }
}

int32_t Mpeg4Decoder::PostProcessingFlags() const
{
    WindowExtent extent = {false, 0, 0};
    RECT rect;
    if (window_ != nullptr && GetWindowRect(window_, &rect))
        extent = {true, rect.right - rect.left, rect.bottom - rect.top};
    return mpeg4_post_processing_flags(quality_ ? quality_->PictureQuality() : 0, extent, width_, height_);
}

int32_t Mpeg4Decoder::Decode(const uint8_t* data, int32_t length, uint8_t* out, int32_t, int32_t)
{
    if (createRecord_.instance == nullptr)
        return kFailure;
    decodeRecord_ = {};
    decodeRecord_.input = data;
    decodeRecord_.inputLength = length;
    decodeRecord_.output = out;
    decodeRecord_.outputFormat = kMpeg4OutputPlanar420;
    decodeRecord_.postProcessing = PostProcessingFlags();
    // Both sizes start from the configured size; the library writes the actual size through the
    // pointers.
    reportedWidth_ = width_;
    reportedHeight_ = height_;
    decodeRecord_.width = &reportedWidth_;
    decodeRecord_.height = &reportedHeight_;
    clear_mmx_state();
    int32_t result = kFailure;
    const bool completed = engine::run_processor_guarded(
        [&] { result = g_ostrel.decore(createRecord_.instance, kMpeg4Decode, &decodeRecord_, nullptr); });
    clear_mmx_state();
    if (!completed) {
        OutputDebugStringA(" xvid_decore exception error!\n");
        return kFailure;
    }
    if (result == 0)
        return 1;
    // Success is reported as 1 and a size change passes through; every other result becomes -1.
    return result == kMpeg4NewSize ? kMpeg4NewSize : kFailure;
}

int32_t Mpeg4Decoder::Reset()
{
    const int32_t closed = Close();
    if (closed != 0)
        return closed;
    return Open(quality_, window_);
}

int32_t Mpeg4Decoder::SetSize(int32_t width, int32_t height)
{
    return set_decoder_size(*this, width_, height_, width, height);
}

} // namespace media
