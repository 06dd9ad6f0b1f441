// Drawn pop-up menus: the owner hands the menu's measure and draw requests
// to it, keys choose a command, and a grey item cannot be chosen.
#include "menu_keys.h"
#include "message_log.h"
#include "platform/ui/drawn_menu.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

#include <vector>

namespace {

// Distinct ids for the three items. Track's result is compared with them, and 0 means the menu
// closed with nothing chosen.
constexpr UINT kUndo = 0xE12B, kCut = 0xE123, kCopy = 0xE122;

// Counts the measure and draw requests that reach the owner. It then passes every message on to
// ui::Window::WindowProc, so counting does not change how the owner answers.
class Owner : public ui::Window
{
  public:
    bool Create()
    {
        const RECT rect{100, 100, 300, 300};
        return CreateEx(0, ui::RegisterPlainClass(0), L"owner", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
    int measured = 0, drawn = 0;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_MEASUREITEM)
            ++measured;
        if (message == WM_DRAWITEM)
            ++drawn;
        return ui::Window::WindowProc(message, wp, lp);
    }
};

// The keys are handed over before Track, because Track runs the menu's own loop and returns only
// once the menu closes. The point 120,120 lies inside the owner's rectangle.
UINT TrackWithKeys(ui::DrawnMenu& menu, Owner& owner, std::vector<WPARAM> keys)
{
    menu_keys::TypeIntoNextMenu(owner, std::move(keys));
    return menu.Track(owner, 120, 120);
}

TEST(DrawnMenu, KeysChooseACommandAndGreyItemsAreSkipped)
{
    Owner owner;
    ASSERT_TRUE(owner.Create());
    ui::DrawnMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendItem(kUndo, L"Undo\tCtrl+Z"));
    ASSERT_TRUE(menu.AppendSeparator());
    ASSERT_TRUE(menu.AppendItem(kCut, L"Cut"));
    ASSERT_TRUE(menu.AppendItem(kCopy, L"Copy"));
    ASSERT_TRUE(menu.EnableItem(kUndo, false));
    ASSERT_TRUE(menu.CheckItem(kCopy, true));

    // The first Down lands on the grey Undo, the second passes the separator to reach Cut, and
    // Return chooses Cut.
    EXPECT_EQ(TrackWithKeys(menu, owner, {VK_DOWN, VK_DOWN, VK_RETURN}), kCut);
    EXPECT_GT(owner.measured, 0);
    EXPECT_GT(owner.drawn, 0);
    // Return on the grey Undo chooses nothing, so Escape ends the menu and Track returns 0.
    EXPECT_EQ(TrackWithKeys(menu, owner, {VK_DOWN, VK_RETURN, VK_ESCAPE}), 0u) << "Undo is grey";
    EXPECT_EQ(TrackWithKeys(menu, owner, {VK_ESCAPE}), 0u);
    owner.DestroyWindow();
}

TEST(DrawnMenu, ForeignOwnerDrawnItemsAreNotTaken)
{
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    int foreign = 0;
    measure.itemData = reinterpret_cast<ULONG_PTR>(&foreign);
    // itemData points at an int that no DrawnMenu made, so Measure must decline it rather than
    // read it as one of its own items.
    EXPECT_FALSE(ui::DrawnMenu::Measure(&measure));
}

} // namespace
