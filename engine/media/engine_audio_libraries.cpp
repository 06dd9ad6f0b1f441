#include "engine/media/engine_audio_libraries.h"

#include "engine/base/processor_guard.h"
#include "engine/media/library_beside_engine.h"

namespace media {
namespace {

// Made when the engine library is loaded, like the engine's other process-wide objects.
EngineAudioLibraries engine_libraries("morvant.dll");

} // namespace

EngineAudioLibraries::EngineAudioLibraries(const char* engine_file_name) : engine_file_name_(engine_file_name)
{
}

void* EngineAudioLibraries::load_beside_engine(const char* library_file_name)
{
    return load_library_beside_engine(engine_file_name_, library_file_name, path_);
}

const AacEntryPoints& EngineAudioLibraries::load_aac()
{
    engine::CAutoLock lock(loader_lock_);
    if (!aac_loaded_) {
        // Once the file is loaded its entry points are final: missing ones stay missing.
        if (auto* library = static_cast<HMODULE>(load_beside_engine("aubrill.dll"))) {
            aac_.init = decoder_entry<AacDecInitFn>(library, "AAC_DEC_Init");
            aac_.open = decoder_entry<AacDecOpenFn>(library, "AAC_DEC_Open");
            aac_.decode = decoder_entry<AacDecDecodeFn>(library, "AAC_DEC_Decode");
            aac_.close = decoder_entry<AacDecCloseFn>(library, "AAC_DEC_Close");
            aac_.deinit = decoder_entry<AacDecDeInitFn>(library, "AAC_DEC_DeInit");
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
            amr_.init = decoder_entry<AmrDecodeInitFn>(library, "AMR_Decode_Init");
            amr_.exit = decoder_entry<AmrDecodeExitFn>(library, "AMR_Decode_Exit");
            amr_.decode_frame = decoder_entry<AmrDecodeFrameFn>(library, "AMR_Decode_Frame");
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
