#include "engine/base/wake_word.h"

namespace engine {
namespace {

// Without any way to be woken, the sleeper looks again this often.
constexpr DWORD kPollMs = 10;

using WaitOnAddressFn = BOOL(WINAPI*)(volatile void*, void*, SIZE_T, DWORD);
using WakeByAddressFn = void(WINAPI*)(void*);

struct AddressWaits
{
    WaitOnAddressFn wait = nullptr;
    WakeByAddressFn wake_all = nullptr;
};

// Looked up once: the target system may predate both. A test build made
// with KESTRIN_WAKE_WORD_EVENT_FORM finds neither, as on Windows 7, so that
// the queue and timer tests run once in each form (the product never
// defines it, and reads no setting for it).
const AddressWaits& address_waits()
{
    static const AddressWaits waits = [] {
        AddressWaits found;
#ifdef KESTRIN_WAKE_WORD_EVENT_FORM
        return found;
#endif
        const HMODULE module = GetModuleHandleA("kernelbase.dll");
        if (!module)
            return found;
        found.wait = reinterpret_cast<WaitOnAddressFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "WaitOnAddress")));
        found.wake_all = reinterpret_cast<WakeByAddressFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "WakeByAddressAll")));
        if (!found.wait || !found.wake_all)
            found = AddressWaits{};
        return found;
    }();
    return waits;
}

} // namespace

bool WakeWord::SystemHasAddressWaits()
{
    return address_waits().wait != nullptr;
}

WakeWord::WakeWord(Form form)
{
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t), "waited on as a plain word");
    if (form == Form::kEvent || !address_waits().wait)
        event_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

WakeWord::~WakeWord()
{
    if (event_)
        CloseHandle(event_);
}

void WakeWord::SleepWhile(std::uint32_t seen, DWORD bound_ms)
{
    if (value_.load() != seen)
        return;
    if (event_)
        WaitForSingleObject(event_, bound_ms);
    else if (address_waits().wait)
        address_waits().wait(&value_, &seen, sizeof seen, bound_ms);
    else
        Sleep(bound_ms < kPollMs ? bound_ms : kPollMs);
}

void WakeWord::Wake()
{
    value_.fetch_add(1);
    if (event_)
        SetEvent(event_);
    else if (address_waits().wake_all)
        address_waits().wake_all(&value_);
}

} // namespace engine
