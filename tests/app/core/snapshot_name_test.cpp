// Snapshot names and their "(n)" forms.
#include "app/core/snapshot_name.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using kestrin::MakeUniqueSnapshotName;
using kestrin::SnapshotBaseName;

// Year, month, day, hour, minute and second, giving the stamp 20260304050607.
constexpr kestrin::SnapshotTime kTime{2026, 3, 4, 5, 6, 7};

TEST(SnapshotName, ChannelRecordingAndStamp)
{
    // The name is "CHN" plus channel + 1, then the recording's file name without its extension,
    // then the stamp.
    EXPECT_EQ(SnapshotBaseName(0, L"D:\\clips\\ch1_drive.tqv", false, kTime).str(),
              L"CHN1_ch1_drive_20260304050607");
    // With the flag set, the recording's name is left out, which leaves two underscores in a row.
    EXPECT_EQ(SnapshotBaseName(15, L"/mnt/idea0/2026-03-04/016/x_FF.tqv", true, kTime).str(),
              L"CHN16__20260304050607");
}

TEST(SnapshotName, NineDistinctNamesThenTheFirstAgain)
{
    std::set<std::wstring> written;
    const auto exists = [&](const ui::WideString& name) { return written.count(name.str()) != 0; };
    // Each shot is recorded as written, so the next call sees it as existing.
    for (int shot = 0; shot < 11; ++shot)
        written.insert(MakeUniqueSnapshotName(L"CHN1__20260304050607", exists).str());
    // Eleven shots leave nine names: the plain one and numbered forms up to "(9)".
    EXPECT_EQ(written.size(), 9u);
    EXPECT_EQ(written.count(L"CHN1__20260304050607(9).BMP"), 1u);
    // Once all of those exist the plain name comes back, so further shots reuse it.
    EXPECT_EQ(MakeUniqueSnapshotName(L"CHN1__20260304050607", exists).str(), L"CHN1__20260304050607.BMP");
}

} // namespace
