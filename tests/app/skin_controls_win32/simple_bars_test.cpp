// The progress bar and the tab control keep the system controls' state;
// what they change of them at attachment and creation.
#include "app/controls/simple_progress.h"
#include "app/controls/simple_tab.h"
#include "recording_parent.h"

#include <gtest/gtest.h>

namespace skintest {
namespace {

class SimpleBarsTest : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        parent_ = new RecordingParent({});
        ASSERT_TRUE(parent_->Create(RECT{60, 60, 560, 360}));
    }
    static void TearDownTestSuite()
    {
        delete parent_;
        parent_ = nullptr;
    }
    static RecordingParent* parent_;
};

RecordingParent* SimpleBarsTest::parent_ = nullptr;

// Attached to a bar that a dialog template made: the control gives itself a
// static edge while it is created, so only an attached bar can lose it.
TEST_F(SimpleBarsTest, AnAttachedProgressBarLosesItsBordersAndKeepsRangeAndPosition)
{
    kestrin::CSimpleProgress bar;
    HWND made =
        CreateWindowExW(WS_EX_STATICEDGE, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                        200, 14, *parent_, reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(bar.SubclassWindow(made));
    EXPECT_EQ(bar.GetStyle() & WS_BORDER, 0);
    EXPECT_EQ(bar.GetExStyle() & WS_EX_STATICEDGE, 0);
    bar.LoadSkin();
    bar.SetRange(0, 100);
    bar.SetPos(40);
    int lower = -1, upper = -1;
    bar.GetRange(&lower, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(bar.GetPos(), 40);
}

TEST_F(SimpleBarsTest, TheTabControlsItemsAreOneHundredWide)
{
    kestrin::CSimpleTab tab;
    tab.m_nTabWidth = 100;
    tab.m_nTabHeight = 30;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, RECT{10, 40, 410, 240}, *parent_, 2));
    tab.InsertItem(0, L"Window");
    tab.InsertItem(1, L"Record");
    RECT item{};
    tab.SendMessage(TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.right - item.left, 100);
    EXPECT_EQ(item.bottom - item.top, 33);
    EXPECT_STREQ(tab.GetItemText(1).c_str(), L"Record");
}

} // namespace
} // namespace skintest
