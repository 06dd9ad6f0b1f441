// The audio decoder's surroundings inside the engine: AAC and AMR libraries
// loaded from beside the engine library, calls into them under the processor
// guard, texts to the debugger.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/media/audio_decoder_host.h"
#include "engine/media/decoder_library_path.h"

namespace media {

class EngineAudioLibraries final : public AudioDecoderHost
{
  public:
    // `engine_file_name`: the lower-case file name of the module whose
    // directory holds the libraries.
    explicit EngineAudioLibraries(const char* engine_file_name);

    const AacEntryPoints& load_aac() override;
    const AmrEntryPoints& load_amr() override;
    bool run_contained(void (*call)(void*), void* context) override;
    void write_debug_text(const char* text) override;

  private:
    // Loads the library from beside the engine; null when it is missing.
    void* load_beside_engine(const char* library_file_name);

    const char* engine_file_name_;
    engine::CriticalSection loader_lock_;
    char path_[kLibraryPathBytes] = {};
    bool aac_loaded_ = false;
    bool amr_loaded_ = false;
    AacEntryPoints aac_{};
    AmrEntryPoints amr_{};
};

// The engine's one instance, shared by every audio decoder of the process.
AudioDecoderHost& engine_audio_decoder_host();

} // namespace media
