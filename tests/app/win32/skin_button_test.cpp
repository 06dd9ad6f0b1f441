// The skinned button's behaviour: its region, and the pushed state that
// follows the pointer during a press.
#include "app/controls/skin_button.h"
#include "app_test_resources.h"
#include "platform/ui/window_class.h"

#include <gtest/gtest.h>

namespace {

// Top-level parent that counts BN_CLICKED notifications from the test button, so the tests can
// tell how many presses became clicks.
class Parent : public ui::Window
{
  public:
    int clicks = 0;
    bool Create()
    {
        const RECT rect{50, 50, 450, 250};
        return CreateEx(0, ui::RegisterPlainClass(0, LoadCursor(nullptr, IDC_ARROW)), L"buttons",
                        WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }

  protected:
    bool OnCommand(int id, int code, HWND) override
    {
        if (id == IDC_SKIN_BUTTON && code == BN_CLICKED)
            ++clicks;
        return false;
    }
};

class SkinButtonTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent_.Create());
        // The button covers (20,20)-(120,44) in the parent, 100 by 24 px, so its client point
        // (50,12) is inside and (200,100) is outside.
        ASSERT_TRUE(button_.Create(L"", WS_CHILD | WS_VISIBLE, RECT{20, 20, 120, 44}, parent_, IDC_SKIN_BUTTON));
        button_.SetText(L"OK");
    }
    void TearDown() override { parent_.DestroyWindow(); }

    POINT ScreenPoint(int x, int y) const
    {
        POINT p{x, y};
        ClientToScreen(button_, &p);
        return p;
    }
    // The pointer moves (as the system sees it), then the button hears of it.
    void MoveTo(int x, int y)
    {
        const POINT screen = ScreenPoint(x, y);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(button_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    }
    // Reads BST_PUSHED from the button's state, the flag the tests expect to follow the pointer.
    bool Pushed() const { return (button_.GetState() & BST_PUSHED) != 0; }

    Parent parent_;
    kestrin::CxSkinButton button_;
};

TEST_F(SkinButtonTest, IsOwnerDrawnOnceAttached)
{
    EXPECT_EQ(button_.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST_F(SkinButtonTest, RadiusZeroGivesNoRegionAndAboveZeroARoundOne)
{
    // The last argument is the corner radius: 0 leaves the window with no region, so GetWindowRgn
    // returns ERROR; 5 sets one that excludes the corner pixel (0,0) but contains (50,12).
    button_.SetSkin(250, 249, 251, 248, 0);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(button_, region), ERROR);
    button_.SetSkin(250, 249, 251, 248, 5);
    ASSERT_NE(GetWindowRgn(button_, region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the corner is cut";
    EXPECT_TRUE(PtInRegion(region, 50, 12));
    DeleteObject(region);
}

TEST_F(SkinButtonTest, ThePushedLookFollowsThePointerDuringAPress)
{
    button_.SetSkin(250, 249, 251, 248, 5);
    MoveTo(50, 12);
    SendMessageW(button_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 12));
    // The press takes the mouse capture, which losing the focus must release, as the last test
    // checks.
    EXPECT_EQ(GetCapture(), button_.Handle());
    EXPECT_TRUE(Pushed());
    MoveTo(200, 100); // off the button
    EXPECT_FALSE(Pushed());
    button_.UpdateWindow();
    EXPECT_FALSE(Pushed()) << "a repaint keeps the raised look while the pointer is away";
    MoveTo(60, 10); // back
    EXPECT_TRUE(Pushed());
    button_.UpdateWindow();
    EXPECT_TRUE(Pushed());
    SendMessageW(button_, WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
    EXPECT_FALSE(Pushed());
    // The release at (60,10) is inside the button, so exactly one BN_CLICKED reaches the parent.
    EXPECT_EQ(parent_.clicks, 1);
}

TEST_F(SkinButtonTest, ADoubleClickActsAsASecondPress)
{
    button_.SetSkin(250, 249, 251, 248, 0);
    MoveTo(50, 12);
    SendMessageW(button_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 12));
    SendMessageW(button_, WM_LBUTTONUP, 0, MAKELPARAM(50, 12));
    // WM_LBUTTONDBLCLK stands in for the second WM_LBUTTONDOWN of a quick double press, so it must
    // press the button again; two releases give two clicks.
    SendMessageW(button_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 12));
    EXPECT_TRUE(Pushed());
    SendMessageW(button_, WM_LBUTTONUP, 0, MAKELPARAM(50, 12));
    EXPECT_EQ(parent_.clicks, 2);
}

TEST_F(SkinButtonTest, LosingTheFocusEndsThePress)
{
    MoveTo(50, 12);
    SendMessageW(button_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 12));
    ASSERT_EQ(GetCapture(), button_.Handle());
    // Only the capture is checked after the focus goes, not the pushed state.
    SendMessageW(button_, WM_KILLFOCUS, 0, 0);
    EXPECT_NE(GetCapture(), button_.Handle());
}

} // namespace
