/*
 * Checks pugixml on a small update description: parsing, XPath selection of one attribute, node
 * counting and a numeric sum, and the error offset reported when the document is cut short.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace {

const char kDescription[] = R"(<?xml version="1.0" encoding="utf-8"?>
<update>
  <file name="viewer" version="2.3.1" size="1048576"/>
  <file name="player" version="1.0.7" size="524288"/>
</update>)";

TEST(Pugixml, AnswersAnXPathQueryOnAParsedDocument)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kDescription));

    pugi::xpath_node match = document.select_node("/update/file[@name='player']/@version");
    ASSERT_TRUE(match);
    EXPECT_EQ(std::string("1.0.7"), match.attribute().value());
    EXPECT_EQ(2u, document.select_nodes("//file").size());
    // 1048576 + 524288 = 1572864, so the sum must take the size attribute of both file elements.
    EXPECT_DOUBLE_EQ(1572864.0, pugi::xpath_query("sum(//file/@size)").evaluate_number(document));
}

TEST(Pugixml, ReportsWhereATruncatedDocumentEnds)
{
    // The first 70 characters end inside the document, so the parse must fail, and the offset it
    // reports can be no further than the text it was given.
    const std::string truncated = std::string(kDescription).substr(0, 70);
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_string(truncated.c_str());

    EXPECT_FALSE(result);
    EXPECT_LE(result.offset, static_cast<ptrdiff_t>(truncated.size()));
}

} // namespace
