// Clip names from outside: a folder scan of files with these names (each
// input line one name, two bytes a character) never reads past a name and
// gives every kept clip a channel from 0 (100 for an unnamed one).
#include "app/core/clip_name.h"
#include "app/core/clip_scan.h"
#include "app/core/record_filter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<kestrin::ClipFile> files(1);
    for (size_t i = 0; i + 1 < size; i += 2) {
        const wchar_t c = static_cast<wchar_t>(data[i] | data[i + 1] << 8);
        if (c == L'\n')
            files.emplace_back();
        else if (c != 0)
            files.back().name += ui::WideString(std::wstring(1, c));
    }
    for (const auto& file : files) {
        int channel = 0;
        kestrin::ClipTime start, end;
        if (kestrin::ParseClipName(file.name, &channel, &start, &end) == 0 && channel <= 0)
            std::abort();
    }
    kestrin::RecordList unnamed, found, ordered;
    kestrin::ScanLocalClips(files, ui::DateTimeValue(2020, 1, 1, 0, 0, 0), &unnamed, &found, &ordered);
    for (const auto& r : found) {
        if (r.channel < 0)
            std::abort();
        kestrin::RecordTypeCode(r.name);
    }
    if (found.size() != ordered.size() || unnamed.size() > found.size())
        std::abort();
    return 0;
}
