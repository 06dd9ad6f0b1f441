// The skinned slider driven by posted mouse messages; its posts of the
// position message to the parent are compared with expected tables.
#include "app/controls/skin_slider.h"
#include "app/core/app_messages.h"
#include "capture_loss.h"
#include "recording_parent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kestrin::CSkinSlider;
using skintest::Recorded;

constexpr UINT kPosChanged = kestrin::kSliderPosChangedMessage;

// The horizontal strip's cells (thumbs 9 x 19).
const RECT kHorizontalCells[8] = {{0, 0, 9, 19},   {9, 0, 18, 19},  {18, 0, 27, 19}, {27, 0, 36, 19},
                                  {36, 0, 39, 19}, {39, 0, 42, 19}, {42, 0, 43, 19}, {43, 0, 44, 19}};
const RECT kVerticalCells[8] = {{0, 0, 18, 8},   {0, 8, 18, 16},  {0, 16, 18, 24}, {0, 24, 18, 32},
                                {0, 32, 18, 36}, {0, 36, 18, 40}, {0, 40, 18, 41}, {0, 41, 18, 42}};

class SkinSliderTest : public testing::Test
{
  protected:
    // One parent for the suite: closing a top-level window is slow under Wine.
    static void SetUpTestSuite()
    {
        parent_ = new skintest::RecordingParent({kPosChanged});
        ASSERT_TRUE(parent_->Create(RECT{50, 50, 450, 250}));
    }
    static void TearDownTestSuite()
    {
        delete parent_;
        parent_ = nullptr;
    }
    void SetUp() override
    {
        kestrin::WM_SLIDER_POSCHANGED = kPosChanged; // as a hosting dialog does
        // 109 wide with a 9-wide thumb: a travel of 100, one pixel per value
        // of 0..100; 25 high, so the thumb leaves 3 pixels above and below.
        ASSERT_TRUE(slider_.Create(WS_CHILD | WS_VISIBLE, RECT{20, 20, 129, 45}, *parent_, 1200));
        slider_.SetBitmaps(kHorizontalCells, 289);
        skintest::PumpQueue();
        parent_->recorded.clear();
    }

    void Post(UINT message, int x, int y, WPARAM keys = 0)
    {
        PostMessageW(slider_, message, keys, MAKELPARAM(x, y));
        skintest::PumpQueue();
    }
    void Click(int x, int y)
    {
        Post(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Post(WM_LBUTTONUP, x, y);
    }
    Recorded Moved(int pos) const
    {
        return {kPosChanged, reinterpret_cast<WPARAM>(&slider_), MAKELPARAM(pos, 1)};
    }

    static skintest::RecordingParent* parent_;
    CSkinSlider slider_;
};

skintest::RecordingParent* SkinSliderTest::parent_ = nullptr;

TEST_F(SkinSliderTest, ATrackPressWithoutTheJumpBitMovesOneStepAndPostsOnce)
{
    slider_.m_nStyle = kestrin::kSliderShowsThumb;
    slider_.m_nPos = 50;
    slider_.m_nStep = 5;
    Click(10, 12);
    EXPECT_EQ(slider_.m_nPos, 45);
    Click(100, 12);
    EXPECT_EQ(slider_.m_nPos, 50);
    EXPECT_EQ(parent_->recorded, (std::vector<Recorded>{Moved(45), Moved(50)}));
}

TEST_F(SkinSliderTest, APressAtTheCurrentValuePostsNothing)
{
    slider_.m_nStyle = kestrin::kSliderShowsThumb;
    slider_.m_nPos = 50;
    Click(50, 1); // above the thumb (at 50..58, 3..21), at the value 50
    EXPECT_EQ(slider_.m_nPos, 50);
    EXPECT_TRUE(parent_->recorded.empty());
}

TEST_F(SkinSliderTest, ATrackPressWithTheJumpBitJumpsThere)
{
    slider_.m_nPos = 50;
    Click(20, 12);
    Click(104, 12); // past the last thumb place
    EXPECT_EQ(parent_->recorded, (std::vector<Recorded>{Moved(20), Moved(100)}));
}

TEST_F(SkinSliderTest, ADragPostsOnEveryNewPointAndSetPosIsIgnoredMeanwhile)
{
    slider_.m_nMax = 10; // ten pixels per value
    slider_.m_nPos = 5;  // the thumb at 50..58
    Post(WM_LBUTTONDOWN, 54, 12, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), slider_.Handle());
    EXPECT_TRUE(parent_->recorded.empty()) << "a press on the thumb only starts a drag";
    const POINT points[] = {{71, 12}, {71, 12}, {73, 12}, {90, 30}, {300, 12}, {-40, 12}};
    for (const POINT& p : points)
        Post(WM_MOUSEMOVE, p.x, p.y, MK_LBUTTON);
    slider_.SetPos(3);
    EXPECT_EQ(slider_.m_nPos, 0) << "SetPos during a drag is ignored";
    Post(WM_LBUTTONUP, -40, 12);
    EXPECT_EQ(GetCapture(), nullptr);
    // 71 and 73 both read 7: a new point posts even when the value stays.
    EXPECT_EQ(parent_->recorded, (std::vector<Recorded>{Moved(7), Moved(7), Moved(9), Moved(10), Moved(0)}));
    slider_.SetPos(3);
    EXPECT_EQ(slider_.m_nPos, 3) << "after the release SetPos works again";
}

// A drag whose capture goes without a button-up (a box opens, Alt+Tab)
// has ended: the next press is taken at once, SetPos works again and the
// thumb no longer looks pressed.
TEST_F(SkinSliderTest, ADragEndsWhenTheCaptureGoes)
{
    for (const controls_test::CaptureLoss& loss : controls_test::kCaptureLosses) {
        SCOPED_TRACE(loss.what);
        slider_.m_nPos = 5; // the thumb at 5..13
        Post(WM_LBUTTONDOWN, 9, 12, MK_LBUTTON);
        ASSERT_EQ(GetCapture(), slider_.Handle());
        loss.lose(slider_, *parent_);
        skintest::PumpQueue();
        parent_->recorded.clear();
        slider_.SetPos(7);
        EXPECT_EQ(slider_.m_nPos, 7);
        Click(60, 12);
        EXPECT_EQ(parent_->recorded, std::vector<Recorded>{Moved(60)});
    }
}

TEST_F(SkinSliderTest, SetPosOutsideTheRangeIsIgnored)
{
    slider_.SetPos(101);
    slider_.SetPos(-1);
    EXPECT_EQ(slider_.m_nPos, 0);
    slider_.SetPos(100);
    EXPECT_EQ(slider_.m_nPos, 100);
    EXPECT_TRUE(parent_->recorded.empty()) << "SetPos posts nothing";
}

TEST_F(SkinSliderTest, WithoutTheThumbBitPressesAreNotTaken)
{
    slider_.m_nStyle = kestrin::kSliderJumps;
    Click(60, 12);
    EXPECT_EQ(slider_.m_nPos, 0);
    EXPECT_TRUE(parent_->recorded.empty());
}

TEST_F(SkinSliderTest, AZeroRangeYieldsZeroNotTheMinimum)
{
    slider_.m_nMin = slider_.m_nMax = slider_.m_nPos = 5;
    Click(80, 12);
    EXPECT_EQ(parent_->recorded, (std::vector<Recorded>{Moved(0)}));
}

TEST_F(SkinSliderTest, AVerticalSliderHasItsMinimumAtTheBottom)
{
    CSkinSlider volume;
    // 18 x 108 with an 8-high thumb: a travel of 100.
    ASSERT_TRUE(volume.Create(WS_CHILD | WS_VISIBLE, RECT{200, 20, 218, 128}, *parent_, 1201));
    volume.SetBitmaps(kVerticalCells, 281);
    volume.m_nStyle = kestrin::kSliderShowsThumb | kestrin::kSliderVertical | kestrin::kSliderJumps;
    for (int y : {90, 10, 100}) {
        PostMessageW(volume, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(9, y));
        PostMessageW(volume, WM_LBUTTONUP, 0, MAKELPARAM(9, y));
        skintest::PumpQueue();
    }
    const WPARAM self = reinterpret_cast<WPARAM>(&volume);
    EXPECT_EQ(parent_->recorded, (std::vector<Recorded>{{kPosChanged, self, MAKELPARAM(10, 1)},
                                                        {kPosChanged, self, MAKELPARAM(90, 1)},
                                                        {kPosChanged, self, MAKELPARAM(0, 1)}}));
}

TEST_F(SkinSliderTest, ThePositionMessageIsTheOneTheHostStored)
{
    kestrin::WM_SLIDER_POSCHANGED = kPosChanged + 1;
    Click(30, 12);
    kestrin::WM_SLIDER_POSCHANGED = kPosChanged;
    EXPECT_TRUE(parent_->recorded.empty());
    EXPECT_EQ(slider_.m_nPos, 30);
}

struct TipSearch
{
    HWND owner, found;
};

BOOL CALLBACK FindTipOf(HWND hwnd, LPARAM lp)
{
    auto* search = reinterpret_cast<TipSearch*>(lp);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (GetWindow(hwnd, GW_OWNER) == search->owner && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0)
        search->found = hwnd;
    return TRUE;
}

// The tooltip, when wanted, is a window of this thread owned by the
// slider's top-level window (a pop-up's owner is always a top-level window).
HWND FindTip(HWND owner)
{
    TipSearch search{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindTipOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(SkinSliderTest, TheTooltipComesWithTheFirstMoveOnlyWhenWanted)
{
    slider_.m_bShowTip = false;
    Post(WM_MOUSEMOVE, 30, 12);
    EXPECT_EQ(FindTip(*parent_), nullptr);
    slider_.m_bShowTip = true;
    Post(WM_MOUSEMOVE, 31, 12);
    EXPECT_NE(FindTip(*parent_), nullptr);
}

TEST_F(SkinSliderTest, TheHandCursorIsShownOverTheSlider)
{
    const HCURSOR hand = kestrin::LoadHandCursor();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(SendMessageW(slider_, WM_SETCURSOR, reinterpret_cast<WPARAM>(slider_.Handle()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), hand);
}

} // namespace
