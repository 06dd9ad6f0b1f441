/*
 * Formats dispatch calls as single text lines and appends them to the file named by
 * KESTRIN_DISPATCH_JOURNAL. DescribeVariant gives each argument and result as TYPE:value.
 * JournalDispatch reads the variable on every call, builds the line and writes it under one
 * process-wide lock.
 */
#include "platform/ui/dispatch_journal.h"

#include "platform/ui/critical_section.h"

#include <cstdio>

namespace ui {
namespace {

std::string Utf8(const wchar_t* text)
{
    if (!text || !*text)
        return std::string();
    // The size includes the terminator because the input length is -1: L"ab" gives 3, and the
    // resize drops the trailing zero. A failed conversion gives 0, and the string ends up empty.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

const char* KindName(WORD flags)
{
    // A put is named first; any other flags that include DISPATCH_METHOD count as a method, and
    // the rest count as get.
    if (flags & DISPATCH_PROPERTYPUT)
        return "put";
    if (flags & DISPATCH_METHOD)
        return "method";
    return "get";
}

} // namespace

std::string DescribeVariant(const VARIANT& value)
{
    char text[64];
    // A by-reference value is read through its pointer, and & follows the type, so a referenced
    // short holding 1 shows as I2&:1.
    const bool by_ref = (V_VT(&value) & VT_BYREF) != 0;
    const VARTYPE type = V_VT(&value) & ~VT_BYREF;
    const char* ref = by_ref ? "&" : "";
    switch (type) {
    case VT_EMPTY:
        return "EMPTY";
    case VT_I2:
        std::snprintf(text, sizeof text, "I2%s:%d", ref, by_ref ? *V_I2REF(&value) : V_I2(&value));
        return text;
    case VT_I4:
        std::snprintf(text, sizeof text, "I4%s:%ld", ref, by_ref ? *V_I4REF(&value) : V_I4(&value));
        return text;
    case VT_UI4:
        std::snprintf(text, sizeof text, "UI4%s:0x%lX", ref, by_ref ? *V_UI4REF(&value) : V_UI4(&value));
        return text;
    case VT_R4:
        std::snprintf(text, sizeof text, "R4%s:%g", ref, by_ref ? *V_R4REF(&value) : V_R4(&value));
        return text;
    case VT_R8:
        std::snprintf(text, sizeof text, "R8%s:%.6f", ref, by_ref ? *V_R8REF(&value) : V_R8(&value));
        return text;
    case VT_BOOL:
        std::snprintf(text, sizeof text, "BOOL%s:%d", ref, by_ref ? *V_BOOLREF(&value) : V_BOOL(&value));
        return text;
    case VT_BSTR:
        return std::string("BSTR") + ref + ":\"" + Utf8(by_ref ? *V_BSTRREF(&value) : V_BSTR(&value)) + "\"";
    case VT_DISPATCH:
        return std::string("DISPATCH") + ref + ((by_ref ? *V_DISPATCHREF(&value) : V_DISPATCH(&value)) ? "" : ":null");
    case VT_ERROR:
        return V_ERROR(&value) == DISP_E_PARAMNOTFOUND ? "MISSING" : "ERROR";
    default:
        // Other types show their raw type number with the by-reference bit included, so VT_BYREF |
        // VT_VARIANT gives VT16396.
        std::snprintf(text, sizeof text, "VT%u", static_cast<unsigned>(V_VT(&value)));
        return text;
    }
}

void JournalDispatch(const wchar_t* label, DISPID id, WORD flags, const std::string& args, HRESULT hr,
                     const VARIANT& result)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"KESTRIN_DISPATCH_JOURNAL", path, MAX_PATH);
    // A result of zero means the variable is unset. A result of MAX_PATH or more is the size a
    // longer path would need, so such a path is skipped.
    if (length == 0 || length >= MAX_PATH)
        return;
    char head[48];
    std::snprintf(head, sizeof head, " %ld %s", static_cast<long>(id), KindName(flags));
    char tail[32];
    std::snprintf(tail, sizeof tail, " -> 0x%08lX ", static_cast<unsigned long>(hr));
    // For label grid, id 5, a method call with I4:3 that succeeds with no value, the line is: grid
    // 5 method I4:3 -> 0x00000000 EMPTY.
    const std::string line =
        Utf8(label) + head + (args.empty() ? "" : " " + args) + tail + DescribeVariant(result) + "\n";
    // One append per line; calls of several threads keep their lines whole.
    static CriticalSection lock;
    CriticalSectionLock hold(lock);
    // The file is opened for appending and closed again for each line, so other handles may read
    // or write it between calls.
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace ui
