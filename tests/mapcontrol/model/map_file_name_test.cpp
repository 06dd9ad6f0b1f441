// The map picture's file name stays in the folder the host chose.
#include "mapcontrol/model/map_file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(MapFileName, OnlyANameWithoutSeparatorColonOrTwoDotsIsPlain)
{
    struct Case
    {
        const wchar_t* name;
        bool plain;
    };
    const Case cases[] = {
        {L"map", true},  {L"map 2026.12", true}, {L"地图", true},         {L"..\\x", false},
        {L"..", false},  {L"a..b", false},       {L"a\\b", false},        {L"a/b", false},
        {L"C:x", false}, {L"map:stream", false}, {L"\\\\host\\s", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quillon::IsPlainFileName(c.name), c.plain) << static_cast<int>(c.plain);
}

} // namespace
