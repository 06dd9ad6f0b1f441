#include "engine/core/export/vfw_avi_platform.h"

#include "engine/base/processor_guard.h"
#include "engine/media/decoder_library.h"
#include "platform/ostrel/ostrel.h"

#include <objbase.h>
#include <vfw.h>
#include <windows.h>

namespace engine {
namespace {

using XvidInitFunction = decltype(&xvid_init_dll);
using XvidEncoreFunction = decltype(&xvid_encore_dll);

constexpr int kEncoderFault = -1;

class VfwAviFile final : public AviFile
{
  public:
    explicit VfwAviFile(PAVIFILE file) : file_(file) {}

    ~VfwAviFile() override
    {
        for (PAVISTREAM stream : {video_, audio_})
            if (stream != nullptr)
                AVIStreamRelease(stream);
        AVIFileRelease(file_);
    }

    bool AddStream(const AviStreamFormat& format) override
    {
        const bool video = format.kind == AviStreamKind::Video;
        AVISTREAMINFOA info = {};
        info.fccType = video ? streamtypeVIDEO : streamtypeAUDIO;
        info.fccHandler = format.handler;
        info.dwScale = format.scale;
        info.dwRate = format.rate;
        info.dwQuality = DWORD(format.quality);
        info.dwSampleSize = format.sampleSize;
        PAVISTREAM stream = nullptr;
        if (AVIFileCreateStreamA(file_, &stream, &info) != AVIERR_OK)
            return false;
        if (AVIStreamSetFormat(stream, 0, const_cast<uint8_t*>(format.format.data()),
                               LONG(format.format.size())) != AVIERR_OK) {
            AVIStreamRelease(stream);
            return false;
        }
        (video ? video_ : audio_) = stream;
        return true;
    }

    // The stream's length is where the next sample goes; AVIFile counts a
    // sound stream's length in its own units (Wine: in chunks).
    bool Append(AviStreamKind kind, int32_t samples, const void* data, size_t size, uint32_t flags) override
    {
        PAVISTREAM stream = kind == AviStreamKind::Video ? video_ : audio_;
        return stream != nullptr &&
               AVIStreamWrite(stream, AVIStreamLength(stream), samples, const_cast<void*>(data), LONG(size),
                              flags, nullptr, nullptr) == AVIERR_OK;
    }

  private:
    PAVIFILE file_;
    PAVISTREAM video_ = nullptr;
    PAVISTREAM audio_ = nullptr;
};

class VfwAviPlatform final : public AviPlatform
{
  public:
    bool LoadEncoder() override
    {
        CAutoLock guard(library_.lock);
        if (!library_.loadAttempted) {
            HMODULE module = media::load_decoder_library_once(library_);
            init_ = media::decoder_entry<XvidInitFunction>(module, "xvid_init_dll");
            encore_ = media::decoder_entry<XvidEncoreFunction>(module, "xvid_encore_dll");
            AVIFileInit();
            if (init_ != nullptr)
                run_processor_guarded([this] {
                    int32_t zero = 0;
                    init_(0, 0, &zero, 0);
                });
        }
        return init_ != nullptr && encore_ != nullptr;
    }

    int Encore(void* handle, int32_t operation, void* first, void* second) override
    {
        int result = kEncoderFault;
        if (!run_processor_guarded([&] { result = encore_(handle, operation, first, second); }))
            return kEncoderFault;
        return result;
    }

    std::unique_ptr<AviFile> OpenForWriting(const char* path) override
    {
        CoInitialize(nullptr);
        PAVIFILE file = nullptr;
        if (AVIFileOpenA(&file, path, OF_WRITE | OF_CREATE, nullptr) != AVIERR_OK)
            return nullptr;
        return std::make_unique<VfwAviFile>(file);
    }

  private:
    media::DecoderLibrary library_{"ostrel.dll"};
    XvidInitFunction init_ = nullptr;
    XvidEncoreFunction encore_ = nullptr;
};

} // namespace

AviPlatform& WindowsAviPlatform()
{
    static VfwAviPlatform platform;
    return platform;
}

} // namespace engine
