// The drawn combo box made in code: its style and item heights.
#include "app/controls/simple_combo.h"
#include "control_host.h"

#include <gtest/gtest.h>

namespace {

TEST(SimpleCombo, MadeInCodeItIsAnOwnerDrawnListWithHeights14And16)
{
    controls_test::ControlHost& host = controls_test::SharedHost();
    kestrin::CSimpleCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{20, 100, 140, 300}, host, 1018));
    const LONG_PTR style = combo.GetStyle();
    EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
    EXPECT_TRUE(style & CBS_OWNERDRAWVARIABLE);
    EXPECT_TRUE(style & CBS_HASSTRINGS);
    // The selection field is measured through the parent, as the system does
    // (which then adds the field's own frame to what CB_GETITEMHEIGHT says).
    MEASUREITEMSTRUCT field{ODT_COMBOBOX, 1018, static_cast<UINT>(-1), 0, 0, 0};
    host.SendMessage(WM_MEASUREITEM, 1018, reinterpret_cast<LPARAM>(&field));
    EXPECT_EQ(field.itemHeight, 14u);
    MEASUREITEMSTRUCT item{ODT_COMBOBOX, 1018, 3, 0, 0, 0};
    host.SendMessage(WM_MEASUREITEM, 1018, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.itemHeight, 16u);
    combo.AddString(L"first");
    combo.AddString(L"second");
    EXPECT_EQ(combo.SendMessage(CB_GETITEMHEIGHT, 0), 16);
    EXPECT_EQ(combo.SendMessage(CB_GETITEMHEIGHT, 1), 16);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "no selection until the owner sets one";
}

} // namespace
