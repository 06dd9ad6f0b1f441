// The callbacks the program hands the engine and the disk-access library run
// in those modules' frames, which no exception of the program may reach: a
// callback's body runs here, and what it throws (no memory, say) is stopped,
// written to the debugger's output and leaves the call undone.
#pragma once

#include "platform/ui/exception_boundary.h"

#include <utility>

namespace kestrin {

template <typename Body> void RunCallback(const wchar_t* name, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        ui::ReportStoppedException(nullptr, name);
    }
}

} // namespace kestrin
