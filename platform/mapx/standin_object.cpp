#include "platform/mapx/standin_object.h"

#include "platform/ui/dispatch_journal.h"

#include <cstdio>
#include <string>

namespace mapx {
namespace {

const char* KindName(INVOKEKIND kind)
{
    switch (kind) {
    case INVOKE_PROPERTYGET:
        return "get";
    case INVOKE_PROPERTYPUT:
        return "put";
    default:
        return "method";
    }
}

void AppendJournal(const std::string& line)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    if (FILE* file = _wfopen(path, L"ab")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
}

} // namespace

HRESULT StandInObject::Give(StandInObject* object, VARIANT* result)
{
    VariantInit(result);
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = nullptr;
    if (!object)
        return S_OK;
    IDispatch* dispatch = nullptr;
    object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    object->Release();
    V_DISPATCH(result) = dispatch;
    return S_OK;
}

void StandInObject::MemberCalled(DISPID id, INVOKEKIND kind, const com::CallArgs& args, const VARIANT& value,
                                 HRESULT hr)
{
    std::string line;
    for (const wchar_t* c = name_; *c; ++c)
        line.push_back(static_cast<char>(*c));
    char head[64];
    std::snprintf(head, sizeof head, " %ld %s", static_cast<long>(id), KindName(kind));
    line += head;
    for (UINT i = 0; i < args.Count(); ++i)
        line += " " + ui::DescribeVariant(args.Value(i));
    char tail[32];
    std::snprintf(tail, sizeof tail, " -> 0x%08lX ", static_cast<unsigned long>(hr));
    line += tail + ui::DescribeVariant(value) + "\n";
    AppendJournal(line);
}

void SetI4(VARIANT* result, long value)
{
    V_VT(result) = VT_I4;
    V_I4(result) = value;
}

void SetI2(VARIANT* result, short value)
{
    V_VT(result) = VT_I2;
    V_I2(result) = value;
}

void SetR8(VARIANT* result, double value)
{
    V_VT(result) = VT_R8;
    V_R8(result) = value;
}

void SetBool(VARIANT* result, bool value)
{
    V_VT(result) = VT_BOOL;
    V_BOOL(result) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetText(VARIANT* result, const std::wstring& value)
{
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
}

} // namespace mapx
