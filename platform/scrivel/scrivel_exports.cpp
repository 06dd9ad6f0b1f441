// WriteLogA: callers on several threads append whole lines, one at a time.
#include "platform/scrivel/scrivel.h"

#include "platform/scrivel/log_line.h"

#include <windows.h>

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

std::mutex g_lock;

std::string ProgramPath()
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string("Scrivel");
}

void AppendLine(int level, const char* module, const char* function, const char* format, std::va_list args)
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now); // the runtime's buffer is per thread
    const std::string line = scrivel::FormatLogLine(local, level, module, function, format, args);
    std::lock_guard<std::mutex> hold(g_lock);
    if (std::FILE* log = std::fopen(scrivel::LogPathBeside(ProgramPath()).c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), log);
        std::fclose(log);
    }
}

} // namespace

// Its callers are other modules, which cannot catch what it throws: a line
// that cannot be made (no memory) is left out.
extern "C" void WriteLogA(int level, const char* module, const char* function, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    try {
        AppendLine(level, module, function, format, args);
    } catch (...) {
        OutputDebugStringA("Scrivel: WriteLogA stopped an exception\n");
    }
    va_end(args);
}
