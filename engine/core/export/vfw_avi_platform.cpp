#include "engine/core/export/vfw_avi_platform.h"

#include "engine/base/processor_guard.h"
#include "engine/core/export/avi_file_whole.h"
#include "engine/media/decoder_library.h"
#include "platform/ostrel/ostrel.h"

#include <objbase.h>
#include <vfw.h>
#include <windows.h>

#include <string>
#include <utility>

namespace engine {
namespace {

using XvidInitFunction = decltype(&xvid_init_dll);
using XvidEncoreFunction = decltype(&xvid_encore_dll);

constexpr int kEncoderFault = -1;

// The least a chunk of `size` bytes takes in the file: its 8-byte header,
// the bytes padded to an even count, and its 16-byte entry in the index.
std::uint64_t ChunkFloor(std::size_t size)
{
    return 8 + std::uint64_t(size) + (size & 1) + 16;
}

// Whether the released file on the drive is whole: no shorter than its
// chunks and their index take, and whole by what it says of itself.
bool WholeOnDrive(const std::string& path, std::uint64_t leastSize, std::uint64_t chunks)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const AviFileReader read = [file](std::uint64_t offset, void* out, std::size_t size) {
        LARGE_INTEGER at = {};
        at.QuadPart = LONGLONG(offset);
        DWORD got = 0;
        return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
               ReadFile(file, out, DWORD(size), &got, nullptr) && got == size;
    };
    LARGE_INTEGER size = {};
    const bool whole = GetFileSizeEx(file, &size) && std::uint64_t(size.QuadPart) >= leastSize &&
                       AviFileIsWhole(read, std::uint64_t(size.QuadPart), chunks);
    CloseHandle(file);
    return whole;
}

class VfwAviFile final : public AviFile
{
  public:
    VfwAviFile(PAVIFILE file, std::string path) : file_(file), path_(std::move(path)) {}

    ~VfwAviFile() override { Release(); }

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
        if (stream == nullptr ||
            AVIStreamWrite(stream, AVIStreamLength(stream), samples, const_cast<void*>(data), LONG(size),
                           flags, nullptr, nullptr) != AVIERR_OK)
            return false;
        leastSize_ += ChunkFloor(size);
        ++chunks_;
        return true;
    }

    // Under Wine AVIStreamWrite answers every write to a full drive as
    // done, so the file is judged once released: a file shorter than its
    // chunks and their index lost some of them, and one whose RIFF list or
    // index the file does not hold lost its last bytes. AVIFile writes
    // nothing for a file without chunks: there is no file to keep.
    bool Close() override
    {
        Release();
        return chunks_ != 0 && WholeOnDrive(path_, leastSize_, chunks_);
    }

  private:
    void Release()
    {
        for (PAVISTREAM* stream : {&video_, &audio_})
            if (*stream != nullptr)
                AVIStreamRelease(*stream);
        video_ = audio_ = nullptr;
        if (file_ != nullptr)
            AVIFileRelease(file_);
        file_ = nullptr;
    }

    PAVIFILE file_;
    const std::string path_;
    PAVISTREAM video_ = nullptr;
    PAVISTREAM audio_ = nullptr;
    std::uint64_t leastSize_ = 0;
    std::uint64_t chunks_ = 0;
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
        return std::make_unique<VfwAviFile>(file, path);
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
