// The list's check image place and the empty list's header span.
#include "app/controls/list_geometry.h"

#include <gtest/gtest.h>

namespace {

using kestrin::HeaderSpan;

TEST(ListGeometry, CheckImageBoxIsCentredInTheLabel)
{
    const kestrin::ListBox box = kestrin::CheckImageBox(-20, 23, 46, 13, 13);
    EXPECT_EQ(box.left, -12);
    EXPECT_EQ(box.top, 28);
    EXPECT_EQ(box.right, 1);
    EXPECT_EQ(box.bottom, 41);
    EXPECT_TRUE(box.Contains(-12, 28));
    EXPECT_FALSE(box.Contains(1, 30));
    EXPECT_FALSE(box.Contains(0, 41));
}

struct SpanCase
{
    HeaderSpan next;
    int items_width, client_width;
    HeaderSpan expected;
};

const SpanCase kSpans[] = {
    {{-50, 300}, 300, 400, {0, 400}},  // scrolled left past its items: back to 0, the client's width
    {{20, 100}, 100, 400, {0, 400}},
    {{0, 600}, 600, 400, {0, 600}},    // wider than the client area: as asked
    {{-100, 600}, 600, 400, {-100, 600}},
    {{30, 600}, 600, 400, {0, 600}},   // never right of 0
    {{0, 0}, 0, 400, {0, 400}},        // no columns at all
};

TEST(ListGeometry, EmptyListHeaderSpan)
{
    for (const SpanCase& c : kSpans) {
        const HeaderSpan got = kestrin::WidenEmptyListHeader(c.next, c.items_width, c.client_width);
        EXPECT_EQ(got.x, c.expected.x) << c.next.x << "," << c.next.width;
        EXPECT_EQ(got.width, c.expected.width) << c.next.x << "," << c.next.width;
    }
}

} // namespace
