// What an exception stopped at a boundary (an export, a COM method, a
// window procedure) is, told the same way by every such boundary: a lack
// of memory, a standard exception with its text, or anything else.
// Allocates nothing, as the exception may be a lack of memory; only inside
// a catch block. Portable.
#pragma once

#include <exception>
#include <new>

namespace ui {

enum class StoppedKind {
    kNoMemory,
    kStandard,
    kOther,
};

struct StoppedException
{
    StoppedKind kind;
    // The exception's own text; valid while the catch block runs.
    const char* what;
};

inline StoppedException ClassifyStoppedException() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc& error) {
        return {StoppedKind::kNoMemory, error.what()};
    } catch (const std::exception& error) {
        return {StoppedKind::kStandard, error.what()};
    } catch (...) {
        return {StoppedKind::kOther, "an exception of unknown type"};
    }
}

} // namespace ui
