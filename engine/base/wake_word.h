// A number one thread sleeps on, with a bound, until another changes it.
// Where the system can wait on an address (Windows 8 and later, and Wine)
// no kernel object is involved: a wake with nobody asleep costs nothing, and
// under Wine a wait is a futex instead of two round trips to the server. On
// older systems an auto-reset event stands in, which serves one sleeper. The
// tests build the timing classes a second time with the address waits
// hidden (KESTRIN_WAKE_WORD_EVENT_FORM, wake_word.cpp) to run that form.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace engine {

class WakeWord
{
  public:
    // Forces the event form (tests of the older systems' path).
    enum class Form { kBest, kEvent };

    explicit WakeWord(Form form = Form::kBest);
    ~WakeWord();
    WakeWord(const WakeWord&) = delete;
    WakeWord& operator=(const WakeWord&) = delete;

    std::uint32_t Value() const { return value_.load(); }
    // Returns once the value differs from seen or the bound has passed; it
    // may return earlier, so callers check their condition again.
    void SleepWhile(std::uint32_t seen, DWORD bound_ms);
    // Changes the value and wakes the sleeper.
    void Wake();

    bool UsesEvent() const { return event_ != nullptr; }
    // Whether kBest finds the address waits on this system (or this build).
    static bool SystemHasAddressWaits();

  private:
    std::atomic<std::uint32_t> value_{0};
    HANDLE event_ = nullptr;
};

} // namespace engine
