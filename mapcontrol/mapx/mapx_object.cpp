/*
 * Wraps a MapX IDispatch pointer with reference counting and typed calls. Every getter and setter
 * builds its arguments and goes through Call, which invokes the DISPID and turns a failed HRESULT
 * into MapxError, then reads the typed result. MapxClassId caches ProgID lookups for all threads.
 * MapxError builds text for an HRESULT when MapX gave none.
 */
#include "mapcontrol/mapx/mapx_object.h"

#include <map>
#include <mutex>

namespace quillon {

std::wstring MapxError::Description() const
{
    // MapX's own description comes first. Otherwise it is the system message for the code with
    // trailing line breaks trimmed. If that is empty, it is a hex text: "MapX error 0x" and eight
    // digits.
    if (!description_.empty())
        return description_;
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code_), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring description;
    if (length && text)
        description.assign(text, length);
    // LocalFree gets the buffer FormatMessage allocated, or null when none was allocated.
    LocalFree(text);
    while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r'))
        description.pop_back();
    if (description.empty()) {
        wchar_t number[40];
        wsprintfW(number, L"MapX error 0x%08lX", static_cast<unsigned long>(code_));
        description = number;
    }
    return description;
}

CLSID MapxClassId(const wchar_t* prog_id)
{
    // Controls of this module may live on several threads of the host.
    static std::mutex lock;
    // Class IDs found are cached per ProgID under the lock. A failed lookup throws and is not
    // stored, so a later call tries again.
    static std::map<std::wstring, CLSID> known;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = known.find(prog_id);
    if (found != known.end())
        return found->second;
    CLSID clsid{};
    const HRESULT hr = CLSIDFromProgID(prog_id, &clsid);
    if (FAILED(hr))
        throw MapxError(hr);
    known.emplace(prog_id, clsid);
    return clsid;
}

MapxObject::MapxObject(const MapxObject& other) : dispatch_(other.dispatch_)
{
    if (dispatch_)
        dispatch_->AddRef();
}

MapxObject& MapxObject::operator=(const MapxObject& other)
{
    // Calling AddRef before the release keeps self-assignment from freeing the object both sides
    // share.
    if (other.dispatch_)
        other.dispatch_->AddRef();
    ReleaseDispatch();
    dispatch_ = other.dispatch_;
    return *this;
}

MapxObject::~MapxObject()
{
    ReleaseDispatch();
}

void MapxObject::AttachDispatch(IDispatch* dispatch)
{
    // Takes over one reference the caller already holds and releases the previous pointer.
    ReleaseDispatch();
    dispatch_ = dispatch;
}

void MapxObject::ReleaseDispatch()
{
    if (dispatch_)
        dispatch_->Release();
    dispatch_ = nullptr;
}

void MapxObject::CreateDispatch(const wchar_t* prog_id)
{
    IDispatch* dispatch = nullptr;
    // Any failure, including an unknown ProgID thrown by MapxClassId, ends in MapxError before
    // anything is attached.
    const HRESULT hr = CoCreateInstance(MapxClassId(prog_id), nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                        reinterpret_cast<void**>(&dispatch));
    if (FAILED(hr))
        throw MapxError(hr);
    AttachDispatch(dispatch);
}

void MapxObject::Call(DISPID id, WORD flags, ui::DispatchArgs& args, ui::DispatchResult* result) const
{
    // Without a dispatch pointer, nothing is invoked and result stays as constructed, so reads
    // return its defaults and nothing throws.
    if (!dispatch_)
        return;
    ui::InvokeDispatch(dispatch_, L"MapX", id, flags, args, result);
    // result must be non-null, since its hr is read after every invoke.
    if (FAILED(result->hr))
        throw MapxError(result->hr, result->description);
}

void MapxObject::Method(DISPID id, ui::DispatchArgs& args) const
{
    ui::DispatchResult result;
    Call(id, DISPATCH_METHOD, args, &result);
}

IDispatch* MapxObject::ObjectResult(DISPID id, WORD flags, ui::DispatchArgs& args) const
{
    ui::DispatchResult result;
    Call(id, flags, args, &result);
    return result.Object();
}

double MapxObject::GetR8(DISPID id) const
{
    ui::DispatchArgs none;
    ui::DispatchResult result;
    Call(id, DISPATCH_PROPERTYGET, none, &result);
    return result.R8();
}

long MapxObject::GetI4(DISPID id) const
{
    ui::DispatchArgs none;
    ui::DispatchResult result;
    Call(id, DISPATCH_PROPERTYGET, none, &result);
    return result.I4();
}

short MapxObject::GetI2(DISPID id) const
{
    ui::DispatchArgs none;
    ui::DispatchResult result;
    Call(id, DISPATCH_PROPERTYGET, none, &result);
    return result.I2();
}

bool MapxObject::GetBool(DISPID id) const
{
    ui::DispatchArgs none;
    ui::DispatchResult result;
    Call(id, DISPATCH_PROPERTYGET, none, &result);
    return result.Bool();
}

std::wstring MapxObject::GetText(DISPID id) const
{
    ui::DispatchArgs none;
    ui::DispatchResult result;
    Call(id, DISPATCH_PROPERTYGET, none, &result);
    return result.Text();
}

IDispatch* MapxObject::GetRef(DISPID id) const
{
    ui::DispatchArgs none;
    return ObjectResult(id, DISPATCH_PROPERTYGET, none);
}

// Property writes use DISPATCH_PROPERTYPUT, so every Set method comes through here and shares
// Call's rule of throwing on failure.
void MapxObject::Put(DISPID id, ui::DispatchArgs& value)
{
    ui::DispatchResult result;
    Call(id, DISPATCH_PROPERTYPUT, value, &result);
}

void MapxObject::SetR8(DISPID id, double value)
{
    ui::DispatchArgs args;
    args.R8(value);
    Put(id, args);
}

void MapxObject::SetI4(DISPID id, long value)
{
    ui::DispatchArgs args;
    args.I4(value);
    Put(id, args);
}

void MapxObject::SetI2(DISPID id, short value)
{
    ui::DispatchArgs args;
    args.I2(value);
    Put(id, args);
}

void MapxObject::SetBool(DISPID id, bool value)
{
    ui::DispatchArgs args;
    args.Bool(value);
    Put(id, args);
}

void MapxObject::SetText(DISPID id, const wchar_t* value)
{
    ui::DispatchArgs args;
    args.Bstr(value);
    Put(id, args);
}

void MapxObject::SetRef(DISPID id, const MapxObject& value)
{
    ui::DispatchArgs args;
    args.Dispatch(value.Dispatch());
    Put(id, args);
}

} // namespace quillon
