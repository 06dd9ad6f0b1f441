// What the recording list shows of each recording: the seven column texts,
// the type key of the name, and the background colours that mark the
// recordings starting together.
#pragma once

#include "app/core/rec_core_info.h"

#include <cstdint>
#include <vector>

namespace kestrin {

// Row backgrounds as COLORREF values (0x00BBGGRR): the two group colours in
// turn, and the row of a file a pane plays.
constexpr std::uint32_t kFirstGroupColour = 0xFFDCC8;
constexpr std::uint32_t kSecondGroupColour = 0xFAFAFA;
constexpr std::uint32_t kPlayingFileColour = 0xC88096;

enum FileListColumn : int {
    kChannelColumn,
    kStartColumn,
    kEndColumn,
    kSizeColumn,
    kNameColumn,
    kTypeColumn,
    kPathColumn,
    kFileListColumns,
};

// One row; the type column holds the key of section "SerchDLG" that names
// the type, the list shows that key's text.
struct FileListRow
{
    ui::WideString texts[kFileListColumns];
    std::uint32_t colour = kFirstGroupColour;
};

// "%Y-%m-%d %H:%M:%S", or "Invalid DateTime".
ui::WideString FileListTimeText(const ui::DateTimeValue& t);
// Whole kilobytes, rounded down.
ui::WideString FileListSizeText(std::uint32_t bytes);
// The type key of the fifth "_" part of the name: exact letters R, M, A, C
// and H, "UnKnowVideo" for anything else.
const wchar_t* FileListTypeKey(const ui::WideString& name);
// A row begins a new group when its start lies more than 2 s (rounded) from
// the group's first start; groups take the two colours in turn.
std::vector<std::uint32_t> FileListRowColours(const RecordList& records);
std::vector<FileListRow> FileListRows(const RecordList& records);

} // namespace kestrin
