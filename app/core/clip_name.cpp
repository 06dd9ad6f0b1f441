/*
 * Parses a clip file name. The folder and the prefix up to the first underscore are cut off, the
 * rest is converted to ANSI, and sscanf reads a channel and two times from it. Those are then
 * checked against loose ranges.
 */
#include "app/core/clip_name.h"

#include "app/core/ansi_text.h"
#include "platform/ui/wide_string.h"

#include <cstdio>
#include <cstring>

namespace kestrin {

namespace {

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool Plausible(const ClipTime& t)
{
    return t.year > 1999 && InRange(t.month, 1, 12) && t.day >= 1 && InRange(t.hour, 0, 24) &&
           InRange(t.minute, 0, 60) && InRange(t.second, 0, 60);
}

} // namespace

int ParseClipName(const wchar_t* file_name, int* channel, ClipTime* start, ClipTime* end)
{
    ui::WideString name(file_name);
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    name = name.Mid(name.Find(L'_') + 1);

    const std::string ansi = WideToAnsi(name);
    constexpr std::size_t kBuffer = 100;
    // Names of 100 ANSI bytes or more are rejected before the copy, so the buffer keeps its final
    // zero.
    if (ansi.size() > kBuffer - 1)
        return 1;
    char text[kBuffer] = {};
    std::memcpy(text, ansi.data(), ansi.size());

    int ch = 0;
    ClipTime s, e;
    char type[32] = {};
    std::sscanf(text, "ch%d_%d.%02d.%02d.%02d.%02d.%02d_%d.%02d.%02d.%02d.%02d.%02d_%31s", &ch, &s.year, &s.month,
                &s.day, &s.hour, &s.minute, &s.second, &e.year, &e.month, &e.day, &e.hour, &e.minute, &e.second,
                type);
    *channel = ch;
    *start = s;
    *end = e;
    return ch > 0 && Plausible(s) && Plausible(e) ? 0 : 1;
}

} // namespace kestrin
