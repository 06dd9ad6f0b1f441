// No C++ exception may leave an exported function: its caller is another
// module with its own runtime, or none, and the unwinding would end the
// process. Every export of the engine and of the disk-access library runs
// its body through run_export: what the body throws stops there, a line
// naming the export and the exception goes to the debugger's output, and
// the export answers its failure value.
#pragma once

#include "engine/base/debug_text.h"
#include "platform/ui/stopped_exception_kind.h"

#include <cstdio>
#include <system_error>
#include <utility>

namespace engine {

// What a stopped exception was, as far as an export can tell its caller.
enum class StoppedException {
    kNoMemory, // an allocation failed
    kNoThread, // the system made no further thread
    kOther,
};

// Whether the exception being handled is the system's refusal of a
// further thread.
inline bool is_thread_shortage() noexcept
{
    try {
        throw;
    } catch (const std::system_error& error) {
        return error.code() == std::errc::resource_unavailable_try_again;
    } catch (...) {
        return false;
    }
}

// Writes the line for the exception being handled and tells its kind; only
// inside a catch block. Allocates nothing, as the exception may be a lack
// of memory.
inline StoppedException report_stopped_exception(const char* entry) noexcept
{
    const ui::StoppedException stopped = ui::ClassifyStoppedException();
    char line[256];
    std::snprintf(line, sizeof line, "%s stopped %s\n", entry, stopped.what);
    DebugText(line);
    if (stopped.kind == ui::StoppedKind::kNoMemory)
        return StoppedException::kNoMemory;
    return is_thread_shortage() ? StoppedException::kNoThread : StoppedException::kOther;
}

// body() answers the export; `stopped` hears of an exception before the
// export answers `failure` (a port's last error, say).
template <typename Answer, typename Body, typename Stopped>
Answer run_export(const char* entry, Answer failure, Body&& body, Stopped&& stopped) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        std::forward<Stopped>(stopped)(report_stopped_exception(entry));
        return failure;
    }
}

template <typename Answer, typename Body>
Answer run_export(const char* entry, Answer failure, Body&& body) noexcept
{
    return run_export(entry, failure, std::forward<Body>(body), [](StoppedException) {});
}

// An export without an answer.
template <typename Body> void run_export(const char* entry, Body&& body) noexcept
{
    run_export(entry, 0, [&] {
        std::forward<Body>(body)();
        return 0;
    });
}

} // namespace engine
