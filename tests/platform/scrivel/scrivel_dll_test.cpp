// The delivered Scrivel.dll, loaded by name: WriteLogA appends whole lines
// to the log beside the program, also from several threads at once.
#include "platform/scrivel/log_line.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using WriteLogFn = void (*)(int, const char*, const char*, const char*, ...);

// Full path of the running test program. The log must lie beside it, under the name LogPathBeside
// derives from it.
std::string ProgramPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

TEST(ScrivelDll, AppendsOneLinePerCall)
{
    const std::string log = scrivel::LogPathBeside(ProgramPath());
    // Removing any earlier log means the count below sees only this run's lines.
    std::remove(log.c_str());
    HMODULE dll = LoadLibraryA("Scrivel.dll");
    ASSERT_NE(dll, nullptr);
    // Casting through a plain function pointer type turns GetProcAddress's result into the
    // variadic signature.
    const auto write_log =
        reinterpret_cast<WriteLogFn>(reinterpret_cast<void (*)()>(GetProcAddress(dll, "WriteLogA")));
    ASSERT_NE(write_log, nullptr);
    std::vector<std::thread> writers;
    // Four threads of 25 calls each write at once. The 100 lines below come out whole only if no
    // two calls' lines interleave.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([write_log, t] {
            for (int i = 0; i < 25; ++i)
                write_log(0, "", "CDiskDownload::DownloadTqv", "thread %d line %d %s", t, i, "100%");
        });
    for (std::thread& w : writers)
        w.join();
    FreeLibrary(dll);

    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 100u);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(" [0] CDiskDownload::DownloadTqv: thread "), std::string::npos) << line;
        // Every line must end with the value intact, so no line was cut or merged with another.
        EXPECT_EQ(line.substr(line.size() - 5), " 100%") << line;
    }
    in.close();
    std::remove(log.c_str());
}

} // namespace
