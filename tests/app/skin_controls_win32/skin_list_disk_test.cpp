// End to end: the recordings that Dornick.dll's search finds on a mkdisk
// fixture fill a skinned list, one row per recording of the fixture's
// manifest with its name, times and size; scrolled to the end by its bar,
// the list shows the last recording.
#include "diskaccess/dornick_api.h"
#include "list_fixture.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tools/mkdisk/fixtures.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace skintest {
namespace {

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring Cell(const kestrin::CSkinListCtrl& list, int row, int column)
{
    return list.GetItemText(row, column).c_str();
}

std::wstring TimeText(int y, int mo, int d, int h, int mi, int s)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return text;
}

struct ManifestRecording
{
    std::wstring start, end;
};

// "2013-05-18 07:00:00" as the listing's names write it: "2013.05.18.07.00.00".
std::wstring Dotted(std::wstring time)
{
    for (wchar_t& c : time)
        if (c == L'-' || c == L' ' || c == L':')
            c = L'.';
    return time;
}

// The manifest's "recording ... start DATE TIME end DATE TIME ..." lines.
std::vector<ManifestRecording> ManifestRecordings(const std::string& manifest)
{
    std::vector<ManifestRecording> out;
    std::istringstream lines(manifest);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word, date, time;
        ManifestRecording r{};
        if (!(words >> word) || word != "recording")
            continue;
        while (words >> word) {
            if (word == "start" && words >> date >> time)
                r.start = Wide(date + " " + time);
            else if (word == "end" && words >> date >> time)
                r.end = Wide(date + " " + time);
        }
        out.push_back(r);
    }
    return out;
}

class SkinListDiskTest : public SkinListTest
{
};

TEST_F(SkinListDiskTest, TheSearchFillsOneRowPerRecordingAndTheBarReachesTheLast)
{
    mkdisk::DiskSpec spec;
    ASSERT_TRUE(mkdisk::fixture("listing", &spec));
    const dornick_test::TempPath image("-listing.img");
    dornick_test::WriteImage(image.path(), spec);
    dornick_test::SetImageList(image.path());
    ASSERT_EQ(DC_InitDisk(), 1);
    DiskFileList* found = nullptr;
    const long count = DC_SearchRecords(16, nullptr, nullptr, &found);
    ASSERT_GT(count, 0);

    list_->InsertColumn(3, L"Bytes", LVCFMT_LEFT, 80);
    // Two rows in view under the header, so the list must scroll.
    list_->MoveWithScrollBars(RECT{10, 10, 425, 10 + 23 * 3 + 2 + 15});
    for (const SDiskFileInfo* info : *found) {
        const int row = list_->GetItemCount();
        list_->InsertItem(row, Wide(info->findRecord.name).c_str());
        list_->SetItemText(row, 1,
                           TimeText(info->startYear, info->startMonth, info->startDay, info->startHour,
                                    info->startMinute, info->startSecond)
                               .c_str());
        list_->SetItemText(row, 2,
                           TimeText(info->endYear, info->endMonth, info->endDay, info->endHour,
                                    info->endMinute, info->endSecond)
                               .c_str());
        list_->SetItemText(row, 3, std::to_wstring(info->findRecord.size).c_str());
    }
    PumpQueue();

    const std::vector<ManifestRecording> expected = ManifestRecordings(mkdisk::manifest(spec));
    ASSERT_EQ(list_->GetItemCount(), static_cast<int>(expected.size()));
    for (const ManifestRecording& r : expected) {
        int row = 0;
        while (row < list_->GetItemCount() && Cell(*list_, row, 1) != r.start)
            ++row;
        ASSERT_LT(row, list_->GetItemCount())
            << "no row starts at " << std::string(r.start.begin(), r.start.end());
        EXPECT_EQ(Cell(*list_, row, 2), r.end);
        // The listing's name carries both times: xxx_ch<n>_<start>_<end>_<type>_FF.<ext>.
        const std::wstring name = Cell(*list_, row, 0);
        EXPECT_NE(name.find(L"_" + Dotted(r.start) + L"_" + Dotted(r.end) + L"_"), std::wstring::npos)
            << std::string(name.begin(), name.end());
        EXPECT_GT(std::stoll(Cell(*list_, row, 3)), 0);
    }

    const int last = list_->GetItemCount() - 1;
    for (int i = 0; i <= last; ++i) // down-arrow clicks, more than enough
        Click(list_->m_VScrollBar, POINT{7, list_->m_VScrollBar.GetClientRect().bottom - 15 - 8});
    RECT shown{};
    list_->GetItemRect(last, LVIR_BOUNDS, &shown);
    EXPECT_LE(shown.bottom, list_->GetClientRect().bottom) << "the last recording is in view";
    EXPECT_GE(shown.top, 23);
    DC_Destory(1);
    dornick_test::SetImageList("");
    DC_InitDisk();
}

} // namespace
} // namespace skintest
