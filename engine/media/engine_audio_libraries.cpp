#include "engine/media/engine_audio_libraries.h"

#include <windows.h>

#include <cstring>

#include "engine/core/processor_guard.h"

namespace media {
namespace {

// Made when the engine library is loaded, like the engine's other process-wide objects.
EngineAudioLibraries engine_libraries("morvant.dll");

template <typename Function> Function entry_point(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

} // namespace

EngineAudioLibraries::EngineAudioLibraries(const char* engine_file_name) : engine_file_name_(engine_file_name)
{
}

void* EngineAudioLibraries::load_beside_engine(const char* library_file_name)
{
    HMODULE engine = GetModuleHandleA(engine_file_name_);
    std::memset(path_, 0, sizeof path_);
    if (engine == nullptr || GetModuleFileNameA(engine, path_, sizeof path_) == 0)
        return nullptr;
    if (!place_library_beside_engine(path_, engine_file_name_, library_file_name))
        return nullptr;
    return LoadLibraryA(path_);
}

const AacEntryPoints& EngineAudioLibraries::load_aac()
{
    engine::CAutoLock lock(loader_lock_);
    if (!aac_loaded_) {
        // Once the file is loaded its entry points are final: missing ones stay missing.
        if (auto* library = static_cast<HMODULE>(load_beside_engine("aubrill.dll"))) {
            aac_.init = entry_point<AacDecInitFn>(library, "AAC_DEC_Init");
            aac_.open = entry_point<AacDecOpenFn>(library, "AAC_DEC_Open");
            aac_.decode = entry_point<AacDecDecodeFn>(library, "AAC_DEC_Decode");
            aac_.close = entry_point<AacDecCloseFn>(library, "AAC_DEC_Close");
            aac_.deinit = entry_point<AacDecDeInitFn>(library, "AAC_DEC_DeInit");
            aac_loaded_ = true;
        }
    }
    return aac_;
}

const AmrEntryPoints& EngineAudioLibraries::load_amr()
{
    engine::CAutoLock lock(loader_lock_);
    if (!amr_loaded_) {
        if (auto* library = static_cast<HMODULE>(load_beside_engine("sorrel.dll"))) {
            amr_.init = entry_point<AmrDecodeInitFn>(library, "AMR_Decode_Init");
            amr_.exit = entry_point<AmrDecodeExitFn>(library, "AMR_Decode_Exit");
            amr_.decode_frame = entry_point<AmrDecodeFrameFn>(library, "AMR_Decode_Frame");
            // A library without all three is looked for again on the next frame.
            amr_loaded_ = all_known(amr_);
        }
    }
    return amr_;
}

bool EngineAudioLibraries::run_contained(void (*call)(void*), void* context)
{
    return engine::run_processor_guarded_call(call, context);
}

void EngineAudioLibraries::write_debug_text(const char* text)
{
    OutputDebugStringA(text);
}

AudioDecoderHost& engine_audio_decoder_host()
{
    return engine_libraries;
}

} // namespace media
