// A top-level window that hosts the controls under test and records the
// messages they post or send it, for comparison with expected tables.
#pragma once

#include "platform/ui/window.h"

#include <ostream>
#include <set>
#include <vector>

namespace skintest {

struct Recorded
{
    UINT message;
    WPARAM wp;
    LPARAM lp;
    bool operator==(const Recorded& other) const
    {
        return message == other.message && wp == other.wp && lp == other.lp;
    }
};
std::ostream& operator<<(std::ostream& out, const Recorded& r);

class RecordingParent : public ui::Window
{
  public:
    // Records the listed messages (and, for WM_NOTIFY, the listed codes).
    explicit RecordingParent(std::set<UINT> messages, std::set<int> notify_codes = {})
        : messages_(std::move(messages)), notify_codes_(std::move(notify_codes))
    {
    }
    bool Create(const RECT& rect);

    std::vector<Recorded> recorded;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    std::set<UINT> messages_;
    std::set<int> notify_codes_;
};

// Handles this thread's queued messages (posted input, posts of the controls).
void PumpQueue();

} // namespace skintest
