// The list's bitmap scroll bars with real mouse input: line, repeat, page
// and drag, read back through the list's top index and scroll position; a
// held arrow that loses the mouse capture.
#include "capture_loss.h"
#include "list_fixture.h"

#include <algorithm>
#include <vector>

namespace skintest {
namespace {

class SkinScrollbarTest : public SkinListTest
{
  protected:
    HWND Vertical() const { return list_->m_VScrollBar; }
    HWND Horizontal() const { return list_->m_HScrollBar; }
    int BarHeight() const { return list_->m_VScrollBar.GetClientRect().bottom; }
    // The down arrow sits over the 15-high bottom end: 16 high.
    POINT DownArrow() const { return POINT{7, BarHeight() - 15 - 8}; }
    int Limit() const { return kestrin::GetScrollLimit(*list_, SB_VERT); }
};

TEST_F(SkinScrollbarTest, AShortArrowClickScrollsOneLineAtTheRelease)
{
    Fill(100);
    Post(Vertical(), WM_LBUTTONDOWN, DownArrow(), MK_LBUTTON);
    EXPECT_EQ(list_->GetTopIndex(), 0);
    Post(Vertical(), WM_LBUTTONUP, DownArrow());
    EXPECT_EQ(list_->GetTopIndex(), 1);
    Click(Vertical(), POINT{7, 9}); // the up arrow
    EXPECT_EQ(list_->GetTopIndex(), 0);
}

// Held: the first delay (timer 2) hands over to the repeat (timer 1); after
// fifteen repeats (a second) the release adds one more line.
TEST_F(SkinScrollbarTest, AHeldArrowRepeatsAfterTheFirstDelay)
{
    Fill(100);
    Post(Vertical(), WM_LBUTTONDOWN, DownArrow(), MK_LBUTTON);
    std::vector<WPARAM> timers;
    int repeats = 0;
    while (repeats < 15) {
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0))
            break;
        if (msg.message == WM_TIMER && msg.hwnd == Vertical()) {
            timers.push_back(msg.wParam);
            repeats += msg.wParam == 1 ? 1 : 0;
        }
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(timers.front(), 2u);
    EXPECT_EQ(std::count(timers.begin(), timers.end(), 2u), 1);
    Post(Vertical(), WM_LBUTTONUP, DownArrow());
    EXPECT_EQ(list_->GetTopIndex(), 16);
}

TEST_F(SkinScrollbarTest, AChannelClickPages)
{
    Fill(100);
    const int page = static_cast<int>(list_->SendMessage(LVM_GETCOUNTPERPAGE));
    Click(Vertical(), POINT{7, 150});
    EXPECT_EQ(list_->GetTopIndex(), page);
    Click(Vertical(), POINT{7, 18}); // above the thumb, which moved down
    EXPECT_EQ(list_->GetTopIndex(), 0);
}

TEST_F(SkinScrollbarTest, AThumbDraggedPastTheEndScrollsToTheEnd)
{
    Fill(100);
    Post(Vertical(), WM_LBUTTONDOWN, POINT{7, 25}, MK_LBUTTON); // on the thumb at 17..42
    Post(Vertical(), WM_MOUSEMOVE, POINT{7, 120}, MK_LBUTTON);
    const int middle = list_->GetTopIndex();
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, Limit());
    Post(Vertical(), WM_MOUSEMOVE, POINT{7, BarHeight() + 300}, MK_LBUTTON);
    Post(Vertical(), WM_LBUTTONUP, POINT{7, BarHeight() + 300});
    EXPECT_EQ(list_->GetTopIndex(), Limit());
    Post(Vertical(), WM_LBUTTONDOWN, POINT{7, BarHeight() - 15 - 16 - 10}, MK_LBUTTON); // the thumb, now last
    Post(Vertical(), WM_MOUSEMOVE, POINT{7, -300}, MK_LBUTTON);
    Post(Vertical(), WM_LBUTTONUP, POINT{7, -300});
    EXPECT_EQ(list_->GetTopIndex(), 0);
}

TEST_F(SkinScrollbarTest, TheHorizontalBarPagesAndStepsInPixels)
{
    list_->InsertColumn(3, L"Wide", LVCFMT_LEFT, 900);
    Fill(5);
    EXPECT_GT(kestrin::GetScrollLimit(*list_, SB_HORZ), 0);
    const int width = list_->m_HScrollBar.GetClientRect().right;
    Click(Horizontal(), POINT{width - 8, 7}); // the right arrow
    const int line = GetScrollPos(*list_, SB_HORZ);
    EXPECT_GT(line, 0);
    Click(Horizontal(), POINT{width - 40, 7}); // the channel right of the thumb
    EXPECT_GT(GetScrollPos(*list_, SB_HORZ), line);
    Click(Horizontal(), POINT{8, 7}); // the left arrow
    Click(Horizontal(), POINT{20, 7}); // the channel left of the thumb
    EXPECT_EQ(GetScrollPos(*list_, SB_HORZ), 0);
}

// Without the capture the arrow is no longer held: the first delay (250 ms)
// and the repeats after it never come, and the list stays where it was.
TEST_F(SkinScrollbarTest, AHeldArrowStopsWhenTheCaptureGoes)
{
    list_->InsertColumn(3, L"Wide", LVCFMT_LEFT, 900);
    Fill(100);
    const int width = list_->m_HScrollBar.GetClientRect().right;
    const struct
    {
        HWND bar;
        POINT arrow;
        int scroll_bar;
    } arrows[] = {{Vertical(), DownArrow(), SB_VERT}, {Horizontal(), POINT{width - 8, 7}, SB_HORZ}};
    for (const auto& arrow : arrows) {
        for (const controls_test::CaptureLoss& loss : controls_test::kCaptureLosses) {
            SCOPED_TRACE(loss.what);
            Post(arrow.bar, WM_LBUTTONDOWN, arrow.arrow, MK_LBUTTON);
            ASSERT_EQ(GetCapture(), arrow.bar);
            loss.lose(arrow.bar, *list_);
            EXPECT_EQ(controls_test::TimerMessagesFor(arrow.bar, 350), 0);
            EXPECT_EQ(GetScrollPos(*list_, arrow.scroll_bar), 0);
        }
    }
}

} // namespace
} // namespace skintest
