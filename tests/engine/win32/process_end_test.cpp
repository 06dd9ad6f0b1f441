// A program that imports Morvant.dll ends as soon as it returns from main:
// at the process's end the library waits for none of its threads and takes
// no lock that a thread the system ended may hold.
#include "engine/core/api/play_api.h"
#include "tests/engine/win32/morvant_library.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DWORD kStartBoundMs = 30000;
// Generous for a busy machine; a library that waits for its threads takes
// seconds.
constexpr double kEndBoundMs = 500;

std::string ProbePath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.find_last_of('\\') + 1);
    return folder + "process_end_probe.exe";
}

double MillisecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The probe's process, ended by force should it outlive its test.
struct ProbeProcess
{
    PROCESS_INFORMATION info{};
    ~ProbeProcess()
    {
        if (!info.hProcess)
            return;
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
};

class ProcessEnd : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ProcessEnd, TheProcessEndsAtOnceAfterMainReturns)
{
    const std::string event_name = "kestrin-process-end-" + std::to_string(GetCurrentProcessId()) + "-" + GetParam();
    const HANDLE returned = CreateEventA(nullptr, TRUE, FALSE, event_name.c_str());
    ASSERT_NE(returned, nullptr);
    std::string command = "\"" + ProbePath() + "\" " + event_name + " " + GetParam();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ProbeProcess process;
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process.info))
        << GetLastError();
    const HANDLE either[] = {returned, process.info.hProcess};
    ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, kStartBoundMs), WAIT_OBJECT_0)
        << "main never returned";
    LARGE_INTEGER at_return;
    QueryPerformanceCounter(&at_return);
    ASSERT_EQ(WaitForSingleObject(process.info.hProcess, kStartBoundMs), WAIT_OBJECT_0)
        << "the process never ended";
    const double lingered = MillisecondsSince(at_return);
    DWORD code = 1;
    GetExitCodeProcess(process.info.hProcess, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_LT(lingered, kEndBoundMs);
    CloseHandle(returned);
}

INSTANTIATE_TEST_SUITE_P(Morvant, ProcessEnd,
                         ::testing::Values("idle", "playing", "stopped", "capturing", "mounting"));

void PLAY_CALLBACK IgnoreRecordedSound(const std::uint8_t*, std::uint32_t, void*)
{
}

// Loads Morvant.dll, starts the audio capture and frees the library: exits
// as ExitAfterFreeingMorvant says, or with 3 when the capture did not start.
[[noreturn]] void ExitAfterFreeingACapturingLibrary()
{
    const HMODULE module = LoadLibraryA("Morvant.dll");
    const auto open = reinterpret_cast<decltype(&PLAY_OpenAudioRecord)>(
        reinterpret_cast<void*>(GetProcAddress(module, "PLAY_OpenAudioRecord")));
    if (!open || open(&IgnoreRecordedSound, 16, 8000, 640, 0, nullptr) != 1)
        ExitProcess(3);
    ExitAfterFreeingMorvant(module);
}

// The platform's thread runs the library's code for the audio capture as
// soon as it starts: from then on the library stays loaded until the
// process ends, as it does from the first play graph on, so that the
// capture is never closed under the loader lock of an unload. In a process
// of its own, where nothing else loaded the library before.
TEST(ProcessEndDeathTest, TheAudioCaptureKeepsTheLibraryLoaded)
{
    EXPECT_EXIT(ExitAfterFreeingACapturingLibrary(), ::testing::ExitedWithCode(0), "");
}

} // namespace
