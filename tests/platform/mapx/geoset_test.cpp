// The stand-in's geoset text: what it reads, and the line of the first
// fault when it is no geoset.
#include "platform/mapx/geoset.h"

#include <gtest/gtest.h>

namespace {

using namespace mapx;

// The centre and zoom lines set the view, and each layer line opens a layer that takes the
// features below it until the next layer line.
TEST(Geoset, ReadsViewLayersAndFeatures)
{
    // Inside a quoted name a doubled quote stands for one quote, and the points of a line may be
    // split by a comma with or without a space.
    const std::string text = "# sample\n"
                             "centre 116.4 39.9\n"
                             "zoom 0.5\n"
                             "layer \"Districts\" key \"Name\"\n"
                             "region \"East \"\"Side\"\"\" 116.4 39.9, 116.5 39.9, 116.5 40.0\n"
                             "layer \"Roads\" key \"Road\"\n"
                             "line \"\xE9\x95\xBF\xE5\xAE\x89\xE8\xA1\x97\" 116.3 39.9,116.5 39.9\n"
                             "symbol \"Tower\" 116.39 39.91\n";
    Geoset geoset;
    std::string error;
    ASSERT_TRUE(ParseGeoset(text, &geoset, &error)) << error;
    EXPECT_DOUBLE_EQ(geoset.centre.x, 116.4);
    EXPECT_DOUBLE_EQ(geoset.centre.y, 39.9);
    EXPECT_DOUBLE_EQ(geoset.zoom, 0.5);
    ASSERT_EQ(geoset.layers.size(), 2u);
    EXPECT_EQ(geoset.layers[0].Name(), L"Districts");
    EXPECT_EQ(geoset.layers[0].KeyField(), L"Name");
    ASSERT_EQ(geoset.layers[0].Features().size(), 1u);
    EXPECT_EQ(geoset.layers[0].Features()[0].key_value, L"East \"Side\"");
    EXPECT_EQ(geoset.layers[0].Features()[0].type, kRegionFeature);
    // The region's three points form its single part.
    EXPECT_EQ(geoset.layers[0].Features()[0].parts[0].size(), 3u);
    ASSERT_EQ(geoset.layers[1].Features().size(), 2u);
    // The line's quoted bytes come back as this three-character wide key.
    EXPECT_EQ(geoset.layers[1].Features()[0].key_value, L"\x957F\x5B89\x8857");
    // Ids count per layer: the symbol is the second feature of Roads, so it gets 2 although it is
    // the third feature in the file.
    EXPECT_EQ(geoset.layers[1].Features()[1].id, 2);
    EXPECT_DOUBLE_EQ(geoset.layers[1].Features()[1].point.x, 116.39);
}

struct BadGeoset
{
    const char* text;
    const char* error;
};

TEST(Geoset, NamesTheLineOfTheFirstFault)
{
    // Line numbers count from 1 over every line of the text; a text with no layer fails without a
    // line number.
    const BadGeoset cases[] = {
        {"", "no layer"},
        {"centre 1\n", "line 1: centre needs x and y"},
        {"zoom 0\n", "line 1: zoom needs a width above 0"},
        {"symbol \"a\" 1 2\n", "line 1: symbol before any layer"},
        {"layer \"L\" key \"K\"\nline \"a\" 1 2\n", "line 2: line needs at least 2 points \"x y, x y\""},
        {"layer \"L\" key \"K\"\nregion \"a\" 1 2, 3 4\n",
         "line 2: region needs at least 3 points \"x y, x y\""},
        {"layer \"L\" key \"K\"\nsymbol a 1 2\n", "line 2: symbol needs a quoted name"},
        {"layer \"L\" key \"K\"\nsymbol \"a 1 2\n", "line 2: symbol needs a quoted name"},
        {"layer \"L\" key \"K\"\nsymbol \"a\" 1 x\n", "line 2: symbol needs x and y"},
        {"layer \"L\" \"K\"\n", "line 1: layer needs \"name\" key \"field\""},
        {"circle \"a\" 1 2\n", "line 1: unknown keyword 'circle'"},
    };
    // Each case parses into a fresh geoset, so what one case leaves behind cannot reach the next.
    for (const BadGeoset& c : cases) {
        Geoset geoset;
        std::string error;
        EXPECT_FALSE(ParseGeoset(c.text, &geoset, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
