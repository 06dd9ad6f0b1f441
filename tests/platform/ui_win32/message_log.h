// Message-sequence checks: windows append what reached them to one log, and
// a test compares the log with a table; a failure names the first entry
// that differs.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {

struct Entry
{
    std::string window;
    std::string what;
    bool operator==(const Entry& other) const { return window == other.window && what == other.what; }
};

class MessageLog
{
  public:
    void Add(const std::string& window, const std::string& what) { entries_.push_back({window, what}); }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

inline testing::AssertionResult SequenceIs(const MessageLog& log, const std::vector<Entry>& expected)
{
    const std::vector<Entry>& got = log.Entries();
    for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string g = i < got.size() ? got[i].window + ": " + got[i].what : "(nothing)";
        const std::string e =
            i < expected.size() ? expected[i].window + ": " + expected[i].what : "(nothing)";
        if (g != e)
            return testing::AssertionFailure()
                   << "entry " << i << " is \"" << g << "\", expected \"" << e << "\"";
    }
    return testing::AssertionSuccess();
}

// Handles this thread's messages until none is left.
inline void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace ui_test
