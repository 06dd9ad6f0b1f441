#include "platform/mapx/standin_object.h"

#include "platform/ui/dispatch_journal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace mapx {
namespace {

// Gives the kind word used in journal lines and failure names; any kind other than get or put is
// "method".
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

// Keeps only the low byte of each wide character, which is enough for the ASCII names and values
// used here.
std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (const wchar_t* c = text; *c; ++c)
        narrow.push_back(static_cast<char>(*c));
    return narrow;
}

// The member or object KESTRIN_MAPX_FAIL chooses, or "".
std::string ChosenFailure()
{
    wchar_t chosen[128];
    // GetEnvironmentVariableW returns the size it needs when the buffer is too small, so an unset
    // value or one of 128 characters or more counts as no choice.
    const DWORD length = GetEnvironmentVariableW(L"KESTRIN_MAPX_FAIL", chosen, 128);
    return length == 0 || length >= 128 ? std::string() : Narrow(chosen);
}

// The calls of a "member #n" choice so far; a new choice, or none, starts
// the count again.
class CountedCalls
{
  public:
    long Next(const std::string& chosen)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        // A different choice restarts the count. For example, switching from "Map 7 get #3" to
        // "Map 7 get #2" counts from zero again.
        if (counting_ != chosen) {
            counting_ = chosen;
            calls_ = 0;
        }
        // The first call after a choice is made returns 1.
        return ++calls_;
    }

  private:
    std::mutex lock_;
    std::string counting_;
    long calls_ = 0;
};

CountedCalls& Counted()
{
    static CountedCalls calls;
    return calls;
}

// Whether this call of member is the one chosen: every call for "member"
// and "member throw", only the n-th since the choice was made for
// "member #n".
bool IsChosenCall(const std::string& chosen, const std::string& member)
{
    if (chosen == member || chosen == member + " throw")
        return true;
    const std::string counted = member + " #";
    // Only calls of the member whose name prefixes the choice are counted. "Map 7 get #3" fails
    // just when Next returns 3; the fourth and later calls pass.
    return chosen.compare(0, counted.size(), counted) == 0 &&
           Counted().Next(chosen) == std::atol(chosen.c_str() + counted.size());
}

void AppendJournal(const std::string& line)
{
    wchar_t path[MAX_PATH];
    // With no journal variable set, or one too long for the buffer, nothing is written.
    const DWORD length = GetEnvironmentVariableW(L"KESTRIN_MAPX_JOURNAL", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    // The file is opened per line in append mode, so lines from every object pile up in call
    // order; binary mode keeps "\n" as written.
    if (FILE* file = _wfopen(path, L"ab")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
}

} // namespace

StandInObject::StandInObject(const wchar_t* name, const IID& dispatch_iid, const IID& events_iid,
                             const com::Member* members, std::size_t member_count)
    : Control(dispatch_iid, events_iid, members, member_count), name_(name)
{
    // A choice of "<name> new", such as "Fields new", makes the constructor of every object with
    // that name throw.
    if (ChosenFailure() == Narrow(name) + " new")
        throw std::runtime_error("The MapX stand-in cannot make a " + Narrow(name));
}

HRESULT StandInObject::BeforeMember(DISPID id, INVOKEKIND kind)
{
    const std::string chosen = ChosenFailure();
    if (chosen.empty()) {
        // Calling Next with the empty choice resets the counter, so a choice that is set, cleared
        // and set again counts from its own start.
        Counted().Next(chosen);
        return S_OK;
    }
    // This is the member's name as the journal shows it, for example "Map 7 get".
    const std::string member = Narrow(name_) + " " + std::to_string(id) + " " + KindName(kind);
    if (!IsChosenCall(chosen, member))
        return S_OK;
    if (chosen == member + " throw")
        throw std::runtime_error("The MapX stand-in throws at " + member);
    const std::string text = "The MapX stand-in refuses " + member;
    // Returns E_FAIL with the text as its description to whatever called BeforeMember.
    return com::FailWith(E_FAIL, std::wstring(text.begin(), text.end()));
}

HRESULT StandInObject::Give(StandInObject* object, VARIANT* result)
{
    // The result is typed as an object with a null pointer before anything else, so a null object
    // gives an empty object result.
    VariantInit(result);
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = nullptr;
    if (!object)
        return S_OK;
    IDispatch* dispatch = nullptr;
    // The caller receives the reference from QueryInterface, and the creation reference is then
    // dropped, so the result owns the object. If the query fails, the result stays null.
    object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    object->Release();
    V_DISPATCH(result) = dispatch;
    return S_OK;
}

void StandInObject::MemberCalled(DISPID id, INVOKEKIND kind, const com::CallArgs& args, const VARIANT& value,
                                 HRESULT hr)
{
    std::string line = Narrow(name_);
    char head[64];
    std::snprintf(head, sizeof head, " %ld %s", static_cast<long>(id), KindName(kind));
    line += head;
    for (UINT i = 0; i < args.Count(); ++i)
        line += " " + ui::DescribeVariant(args.Value(i));
    char tail[32];
    // The HRESULT is written as eight hex digits, such as 0x80004005.
    std::snprintf(tail, sizeof tail, " -> 0x%08lX ", static_cast<unsigned long>(hr));
    line += tail + ui::DescribeVariant(value) + "\n";
    AppendJournal(line);
}

} // namespace mapx
