// The audio decoder with its real and faulty libraries under Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/engine_audio_libraries.h"
#include "engine/media/tq_audio_decoder.h"
#include "platform/aubrill/aac_frame_decoder.h"
#include "tests/engine/media/speech_fixture.h"

namespace media {
namespace {

// This test program lies beside Aubrill.dll and Sorrel.dll, as Morvant.dll does.
constexpr const char* kTestProgram = "audio_decoder_win32_test.exe";

// GetModuleFileNameA with a null module names the running program, and cutting after the last
// backslash keeps the separator, so callers can append a relative path directly.
std::string program_directory()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path);
    return directory.substr(0, directory.find_last_of('\\') + 1);
}

// The output is refilled with 16384 zeros before every call, so after a failing or faulting call
// it holds only what the library itself wrote.
int32_t decode(TqAudioDecoder& decoder, const std::vector<uint8_t>& frame, int32_t type,
               std::vector<uint8_t>& out)
{
    out.assign(16384, 0);
    return decoder.Decode(frame.data(), static_cast<int32_t>(frame.size()), out.data(), type, 16);
}

TEST(AudioLibraries, AacFramesDecodeThroughAubrill)
{
    EngineAudioLibraries libraries(kTestProgram);
    TqAudioDecoder decoder(libraries);
    const std::vector<uint8_t> stream = read_speech_fixture("phrase.aac");
    std::vector<uint8_t> out;
    int frames = 0;
    // Each ADTS header gives the length of its own frame, and the walk stops once fewer bytes than
    // a header remain.
    for (size_t at = 0; at + kAdtsHeaderBytes <= stream.size(); ++frames) {
        const size_t length = adts_frame_length(&stream[at]);
        // A zero length would leave the offset unchanged and loop forever, so the test aborts on
        // it.
        ASSERT_GT(length, 0u);
        EXPECT_EQ(decode(decoder, {stream.begin() + at, stream.begin() + at + length}, kAudioAac, out), 2048);
        at += length;
    }
    EXPECT_GT(frames, 20);
    decoder.CloseCodecs();
    // Two bytes are not yet a whole frame, so a decoder that reopened its handle answers 0 rather
    // than -1.
    EXPECT_EQ(decode(decoder, {0x00, 0x01}, kAudioAac, out), 0); // a new handle, nothing whole yet
}

TEST(AudioLibraries, AmrFramesDecodeThroughSorrelAndShortFramesStayInside)
{
    EngineAudioLibraries libraries(kTestProgram);
    TqAudioDecoder decoder(libraries);
    std::vector<uint8_t> frame(32, 0x5A);
    frame[0] = 0x3C; // 12.2 kbit/s: 31 speech bytes
    std::vector<uint8_t> out;
    EXPECT_EQ(decode(decoder, frame, kAudioAmr, out), 320);
    // Two bytes are far shorter than the 31 speech bytes the header announces, yet the call still
    // yields a full 320.
    EXPECT_EQ(decode(decoder, {0x3C, 0x5A}, kAudioAmr20, out), 320); // cut short: read from a padded copy
    // Decoding the same frame again after Reset checks that the decoder still works once its state
    // has been cleared.
    decoder.Reset();
    EXPECT_EQ(decode(decoder, frame, kAudioAmr, out), 320);
}

TEST(AudioLibraries, AnInstallPathInUpperCaseStillFindsTheLibraries)
{
    const std::string anchor = program_directory() + "KESTRIN INSTALL\\UPPER_ANCHOR.DLL";
    // The module loads from a folder with spaces and an upper-case name while the decoder asks for
    // it in lower case, so the lookup must ignore case.
    ASSERT_NE(LoadLibraryA(anchor.c_str()), nullptr) << anchor;
    EngineAudioLibraries libraries("upper_anchor.dll");
    TqAudioDecoder decoder(libraries);
    std::vector<uint8_t> frame(32, 0x5A);
    frame[0] = 0x3C;
    std::vector<uint8_t> out;
    EXPECT_EQ(decode(decoder, frame, kAudioAmr, out), 320);
    EXPECT_EQ(decode(decoder, {0x00, 0x01}, kAudioAac, out), 0); // the library is there: no -1
}

TEST(AudioLibraries, MissingLibrariesMakeTheirTypesUnavailable)
{
    // Kernel32's directory holds neither library.
    EngineAudioLibraries libraries("kernel32.dll");
    TqAudioDecoder decoder(libraries);
    std::vector<uint8_t> out;
    EXPECT_EQ(decode(decoder, {0x3C, 0x00}, kAudioAmr, out), -1);
    // A second call also fails, so the missing library stays unavailable instead of being retried.
    EXPECT_EQ(decode(decoder, {0x3C, 0x00}, kAudioAmr, out), -1);
    EXPECT_EQ(decode(decoder, {0xFF, 0xF1}, kAudioAac, out), -1);
    // PCM needs no library: its two input bytes come back as the count.
    EXPECT_EQ(decode(decoder, {0x10, 0x20}, kAudioPcm, out), 2);
}

TEST(AudioLibraries, AccessViolationInsideALibraryEndsOnlyThatCall)
{
    const std::string anchor = program_directory() + "faulty\\faulty_anchor.dll";
    // The folder beside this anchor holds the faulty libraries.
    ASSERT_NE(LoadLibraryA(anchor.c_str()), nullptr) << anchor;
    EngineAudioLibraries libraries("faulty_anchor.dll");
    TqAudioDecoder decoder(libraries);
    std::vector<uint8_t> out;
    EXPECT_EQ(decode(decoder, {0x3C, 0x00}, kAudioAmr, out), 320);
    EXPECT_EQ(out[0], 7); // what the library wrote before the fault stays
    // The faulty AAC library reported 100 output bytes before faulting, but the call answers 0.
    EXPECT_EQ(decode(decoder, {0xFF, 0xF1, 0x00}, kAudioAac, out), 0);
    EXPECT_EQ(decode(decoder, {0x3C, 0x00}, kAudioAmr, out), 320); // and the next call still works
}

} // namespace
} // namespace media
