// Names of clips and downloads, from recording names of the disk and of the
// PC's clip folders.
#include "app/core/transfers/transfer_names.h"

#include <gtest/gtest.h>

namespace {

using kestrin::MakeClipFileName;
using kestrin::MakeDownloadName;

// The case's two numbers are seconds from the recording's start: 60 and 120 on a 10:00:00 start
// give 10:01:00 and 10:02:00.
struct ClipCase
{
    const wchar_t* source;
    int s1, s2;
    bool avi, vehicle_disk;
    const wchar_t* expected;
};

// Names with a valid channel and times get new times; other names keep their stem and gain
// "[s1-s2]". avi only swaps the extension.
TEST(TransferNames, ClipNames)
{
    const ClipCase cases[] = {
        {L"D:\\rec\\abc_ch2_2012.05.01.10.00.00_2012.05.01.10.30.00_0.tqv", 60, 120, false, false,
         L"abc_ch2_2012.05.01.10.01.00_2012.05.01.10.02.00_0.tqv"},
        {L"D:\\rec\\abc_ch2_2012.05.01.10.00.00_2012.05.01.10.30.00_0.tqv", 60, 120, true, false,
         L"abc_ch2_2012.05.01.10.01.00_2012.05.01.10.02.00_0.avi"},
        {L"D:\\clips\\clip.tqv", 60, 120, false, false, L"clip[60-120].tqv"},
        {L"D:\\clips\\clip.tqv", 60, 120, true, false, L"clip[60-120].avi"},
        // Across midnight and a month's end.
        {L"/mnt/idea0/2012-02-29/002/x_ch2_2012.02.29.23.59.30_2012.03.01.00.10.00_R_FF.tqv", 45, 3600, false,
         true, L"x_ch2_2012.03.01.00.00.15_2012.03.01.00.59.30_R_FF.tqv"},
        // A channel above 32 is no channel.
        {L"D:\\a_ch33_2012.05.01.10.00.00_2012.05.01.10.30.00_0.tqv", 1, 2, false, false,
         L"a_ch33_2012.05.01.10.00.00_2012.05.01.10.30.00_0[1-2].tqv"},
        // A channel but no valid start: the times read -1.
        {L"D:\\a_ch3_2012.13.01.10.00.00_2012.05.01.10.30.00_0.tqv", 1, 2, false, false,
         L"a_ch3_-1.-1.-1.-1.-1.-1_-1.-1.-1.-1.-1.-1_0.tqv"},
    };
    // The source is streamed with a failure so each failing case can be told apart.
    for (const ClipCase& c : cases)
        EXPECT_EQ(MakeClipFileName(c.source, c.s1, c.s2, c.avi, c.vehicle_disk).str(), c.expected)
            << c.source;
}

// Names from the disk or a clip folder never leave the save folder.
TEST(TransferNames, DiskNamesStayInTheFolder)
{
    // Each source mixes separators, "..", or a drive colon in the part after the folder.
    const ui::WideString names[] = {
        MakeClipFileName(L"/mnt/idea0/..\\..\\Windows\\evil.tqv", 0, 10, false, true),
        MakeClipFileName(L"/mnt/idea0/..\\x_ch2_2012.05.01.10.00.00_2012.05.01.10.30.00_..\\..\\a.tqv", 0, 10,
                         false, true),
        MakeClipFileName(L"/mnt/idea0/C:evil.tqv", 0, 10, true, true),
        MakeDownloadName(L"/mnt/idea0/2012-05-01/002/..\\..\\evil.tqv", true),
        MakeDownloadName(L"/mnt/idea0/2012-05-01/002/C:\\evil.tqv", true),
    };
    for (const ui::WideString& name : names) {
        // No separator or colon is left that could reach another folder or drive.
        EXPECT_EQ(name.str().find_first_of(L"\\/:"), std::wstring::npos) << name.c_str();
        EXPECT_EQ(name.str().find(L".."), std::wstring::npos) << name.c_str();
    }
    // Traced: after the last '/', each ".." becomes "_." and each backslash "_". With no channel
    // found, "[0-10]" is added.
    EXPECT_EQ(names[0].str(), L"_.__._Windows_evil[0-10].tqv");
}

TEST(TransferNames, DownloadNames)
{
    // A recorder path drops its folders and its extension.
    EXPECT_EQ(MakeDownloadName(
                  L"/mnt/idea0/2012-05-01/002/a_ch2_2012.05.01.10.00.00_2012.05.01.10.30.00_R_FF.tqv", true)
                  .str(),
              L"a_ch2_2012.05.01.10.00.00_2012.05.01.10.30.00_R_FF");
    // With false, backslashes separate folders, so only the stem "x" is left.
    EXPECT_EQ(MakeDownloadName(L"D:\\rec\\x.tqv", false).str(), L"x");
}

} // namespace
