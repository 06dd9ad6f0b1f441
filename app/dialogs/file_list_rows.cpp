/*
 * Builds the recording list's row texts and colours from a search result. Each record's seven
 * column texts come from the small formatting helpers, and FileListRowColours walks the records in
 * order and flips between the two group colours whenever a start lies more than two seconds from
 * its group's first start. FileListRows pairs each record with the colour at the same index.
 */
#include "app/dialogs/file_list_rows.h"

#include <cstdlib>

namespace kestrin {

namespace {

constexpr std::int64_t kGroupSpreadSeconds = 2;

// The index-th part of the name split at '_'; false when it has fewer.
bool NamePart(const std::wstring& name, int index, std::wstring* part)
{
    // For "a_b_c_d_R_x" and index 4, the loop steps past four '_' and begin lands on "R".
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        begin = name.find(L'_', begin);
        if (begin == std::wstring::npos)
            return false;
        ++begin;
    }
    const std::size_t end = name.find(L'_', begin);
    *part = name.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
    return true;
}

} // namespace

ui::WideString FileListTimeText(const ui::DateTimeValue& t)
{
    if (!t.IsValid())
        return ui::WideString(L"Invalid DateTime");
    ui::WideString text;
    text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                t.GetMinute(), t.GetSecond());
    return text;
}

ui::WideString FileListSizeText(std::uint32_t bytes)
{
    ui::WideString text;
    // The shift drops the low 10 bits: 1536 bytes shows as 1 and 1023 as 0.
    text.Format(L"%u", static_cast<unsigned>(bytes >> 10));
    return text;
}

const wchar_t* FileListTypeKey(const ui::WideString& name)
{
    static const struct
    {
        const wchar_t* letter;
        const wchar_t* key;
    } kTypes[] = {{L"R", L"CommonVideo"},
                  {L"M", L"CheckVideo"},
                  {L"A", L"AlarmVideo"},
                  {L"C", L"CardVideo"},
                  {L"H", L"ManualVideo"}};
    std::wstring part;
    if (NamePart(name.str(), 4, &part))
        for (const auto& type : kTypes)
            if (part == type.letter)
                return type.key;
    return L"UnKnowVideo";
}

std::vector<std::uint32_t> FileListRowColours(const RecordList& records)
{
    std::vector<std::uint32_t> colours;
    colours.reserve(records.size());
    std::uint32_t colour = kFirstGroupColour;
    // group_start is null only for an empty list, and then the loop never runs to use it.
    const ui::DateTimeValue* group_start = records.empty() ? nullptr : &records.front().start;
    for (const _REC_CORE_INFO& record : records) {
        // Each start is measured from the group's first start, not from the row before: starts at
        // 10:00:00, :02 and :03 put the third row in a new group.
        if (std::llabs((record.start - *group_start).GetTotalSeconds()) > kGroupSpreadSeconds) {
            colour = colour == kFirstGroupColour ? kSecondGroupColour : kFirstGroupColour;
            group_start = &record.start;
        }
        colours.push_back(colour);
    }
    return colours;
}

std::vector<FileListRow> FileListRows(const RecordList& records)
{
    const std::vector<std::uint32_t> colours = FileListRowColours(records);
    std::vector<FileListRow> rows;
    rows.reserve(records.size());
    std::size_t i = 0;
    for (const _REC_CORE_INFO& record : records) {
        FileListRow row;
        row.texts[kChannelColumn].Format(L"%d", record.channel + 1);
        row.texts[kStartColumn] = FileListTimeText(record.start);
        row.texts[kEndColumn] = FileListTimeText(record.end);
        row.texts[kSizeColumn] = FileListSizeText(record.size);
        row.texts[kNameColumn] = record.name;
        row.texts[kTypeColumn] = FileListTypeKey(record.name);
        row.texts[kPathColumn] = record.path;
        // colours holds one entry per record in the same order, so i follows the loop.
        row.colour = colours[i++];
        rows.push_back(row);
    }
    return rows;
}

} // namespace kestrin
