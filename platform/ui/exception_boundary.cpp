/*
 * Keeps a module's report hook in an atomic so a boundary on any thread reads it.
 * ReportStoppedException calls the hook when one is set, and otherwise writes one debugger line
 * with the boundary's name and the exception's text.
 */
#include "platform/ui/exception_boundary.h"

#include "platform/com/stopped_exception.h"

#include <atomic>
#include <string>

namespace ui {
namespace {

std::atomic<ExceptionReport> g_report{nullptr};

} // namespace

void SetExceptionReport(ExceptionReport report)
{
    g_report = report;
}

void ReportStoppedException(HWND window, const wchar_t* boundary) noexcept
{
    try {
        if (const ExceptionReport report = g_report.load()) {
            report(window, boundary);
            return;
        }
        // Building the line can itself throw, for example on a lack of memory; the outer catch
        // takes that, so the function stays noexcept.
        const std::wstring line = std::wstring(boundary) + L" stopped " + com::StoppedExceptionText() + L"\n";
        OutputDebugStringW(line.c_str());
    } catch (...) {
        // Nothing more can be said of it.
    }
}

} // namespace ui
