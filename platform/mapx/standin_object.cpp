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

} // namespace mapx
