// The control's events as a test's sink sees them: "id:arg|arg|...".
#pragma once

#include "platform/ui/event_sink.h"

#include <string>
#include <vector>

namespace quillon_test {

struct EventRecorder
{
    std::vector<std::wstring> seen;
    void Record(const ui::EventCall& call)
    {
        std::wstring line = std::to_wstring(call.Id()) + L":";
        for (UINT i = 0; i < call.Count(); ++i)
            line += (i ? L"|" : L"") + call.Text(i);
        seen.push_back(line);
    }
};

} // namespace quillon_test
