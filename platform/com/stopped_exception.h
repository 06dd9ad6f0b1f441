// What an exception stopped at a module's boundary becomes: a result code
// for the caller and a text for a report. Only inside a catch block.
#pragma once

#include <windows.h>

#include <exception>
#include <new>
#include <string>

namespace com {

inline HRESULT StoppedExceptionResult() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// What a standard exception says of itself; a fixed text for others.
inline std::wstring StoppedExceptionText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        const char* what = error.what();
        const int size = MultiByteToWideChar(CP_ACP, 0, what, -1, nullptr, 0);
        if (size <= 1)
            return L"an exception without text";
        std::wstring text(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(CP_ACP, 0, what, -1, &text[0], size);
        text.pop_back();
        return text;
    } catch (...) {
        return L"an exception of unknown type";
    }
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
