// What an exception stopped at a module's boundary becomes: a result code
// for the caller and a text for a report. Only inside a catch block.
#pragma once

#include "platform/ui/stopped_exception_kind.h"

#include <oleauto.h>
#include <windows.h>

#include <string>

namespace com {

inline HRESULT StoppedExceptionResult() noexcept
{
    return ui::ClassifyStoppedException().kind == ui::StoppedKind::kNoMemory ? E_OUTOFMEMORY : E_UNEXPECTED;
}

// What a standard exception says of itself, a fixed text for others, made
// without the C++ heap (the exception may be a lack of memory); null when
// even that fails.
inline BSTR StoppedExceptionDescription() noexcept
{
    const char* what = ui::ClassifyStoppedException().what;
    const int size = MultiByteToWideChar(CP_ACP, 0, what, -1, nullptr, 0);
    if (size <= 1)
        return SysAllocString(L"an exception without text");
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(size - 1));
    if (text)
        MultiByteToWideChar(CP_ACP, 0, what, -1, text, size);
    return text;
}

// The same text for a report.
inline std::wstring StoppedExceptionText()
{
    const BSTR description = StoppedExceptionDescription();
    std::wstring text = description ? std::wstring(description, SysStringLen(description)) : std::wstring();
    SysFreeString(description);
    return text;
}

// An entry point's body; an exception it raises becomes the entry point's
// failure result.
template <class Body> HRESULT AnswerStopped(Body body) noexcept
{
    try {
        return body();
    } catch (...) {
        return StoppedExceptionResult();
    }
}

} // namespace com
