// The skinned list and header with real mouse input: the select-all header,
// the row check boxes, the notifications the parent sees, the row height,
// the list's own scroll bars and HighlightRow; what a cell shows of a text
// with ampersands, read from the display.
#include "list_fixture.h"
#include "screen_grab.h"

#include <vector>

namespace skintest {
namespace {

TEST_F(SkinListTest, RowsAndHeaderAreOneRowHigh)
{
    Fill(3);
    RECT row{};
    list_->GetItemRect(0, LVIR_BOUNDS, &row);
    // Rows are 23 high, and the header is the same height, so row 0's top at 23 sits right under
    // it.
    EXPECT_EQ(row.bottom - row.top, 23);
    EXPECT_EQ(list_->m_HeaderCtrl.GetWindowRect().bottom - list_->m_HeaderCtrl.GetWindowRect().top, 23);
    EXPECT_EQ(row.top, 23) << "the first row starts under the header";
}

TEST_F(SkinListTest, AHeaderClickChecksAllRowsAndTheNextUnchecksThem)
{
    Fill(100);
    // The middle of the first header item, the column that carries the select-all image.
    const RECT first = list_->m_HeaderCtrl.GetItemRect(0);
    const POINT middle{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
    // Image 0 shows not all checked and image 1 all checked, the same pair that every check below
    // follows.
    EXPECT_EQ(HeaderImage(), 0);
    Click(list_->m_HeaderCtrl, middle);
    EXPECT_EQ(CheckedRows(), 100);
    EXPECT_EQ(HeaderImage(), 1);
    Click(list_->m_HeaderCtrl, middle);
    EXPECT_EQ(CheckedRows(), 0);
    EXPECT_EQ(HeaderImage(), 0);
    // LVN_COLUMNCLICK is in the parent's filter, so any forwarded column click would show up here;
    // lp is compared with the int code as OnNotify stored it.
    for (const Recorded& r : parent_->recorded)
        EXPECT_NE(r.lp, static_cast<int>(LVN_COLUMNCLICK)) << "a header click ends at the header";
}

TEST_F(SkinListTest, ACheckBoxClickTogglesItsRowOnceAndKeepsTheHeaderInStep)
{
    Fill(100);
    // Index -1 reaches every row: after one box is unchecked, 99 of the 100 rows remain checked.
    list_->SetCheck(-1, true);
    Click(*list_, CheckBoxOf(5));
    EXPECT_FALSE(list_->GetCheck(5)) << "exactly one toggle";
    EXPECT_EQ(CheckedRows(), 99);
    EXPECT_EQ(HeaderImage(), 0) << "unchecking a row clears the header image";
    Click(*list_, CheckBoxOf(5));
    EXPECT_TRUE(list_->GetCheck(5));
    EXPECT_EQ(HeaderImage(), 1) << "checking the last unchecked row sets it";
    // x 200 lies in row 7 well right of its box, so the full-row click selects without toggling.
    Click(*list_, POINT{200, CheckBoxOf(7).y}); // the row, not its box
    EXPECT_EQ(CheckedRows(), 100);
}

TEST_F(SkinListTest, TheParentSeesClicksButNotItemChanges)
{
    Fill(10);
    Click(*list_, CheckBoxOf(2));
    // LVN_ITEMCHANGED is also in the filter, so this exact list shows the toggle's item change
    // never reached the parent, and 1300 is the list's id from SetUp.
    const std::vector<Recorded> expected{{WM_NOTIFY, 1300, static_cast<int>(NM_CLICK)}};
    EXPECT_EQ(parent_->recorded, expected);
}

TEST_F(SkinListTest, TheListsOwnScrollBarsNeverShow)
{
    Fill(100);
    list_->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    PumpQueue();
    EXPECT_EQ(list_->GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0);
    const RECT window = list_->GetWindowRect(), client = list_->GetClientRect();
    // A client area the size of the window leaves no room for system bars in the nonclient area.
    EXPECT_EQ(client.right, window.right - window.left);
    EXPECT_EQ(client.bottom, window.bottom - window.top);
    EXPECT_GT(list_->GetTopIndex(), 0) << "it still scrolls";
}

TEST_F(SkinListTest, TheBarsStandBesideTheList)
{
    RECT v = list_->m_VScrollBar.GetWindowRect(), h = list_->m_HScrollBar.GetWindowRect();
    const RECT l = list_->GetWindowRect();
    // SetUp's layout of 10..425 by 10..265 gives the list 10..410 by 10..250, the vertical bar
    // 410..425 by 10..265 and the horizontal bar 10..410 by 250..265.
    EXPECT_EQ(v.left, l.right);
    EXPECT_EQ(v.top, l.top);
    EXPECT_EQ(v.right - v.left, 15);
    EXPECT_EQ(v.bottom, l.bottom + 15);
    EXPECT_EQ(h.left, l.left);
    EXPECT_EQ(h.top, l.bottom);
    EXPECT_EQ(h.right, l.right);
    EXPECT_EQ(h.bottom - h.top, 15);
}

TEST_F(SkinListTest, HighlightRowColoursTheRowAndGivesBackItsData)
{
    Fill(100);
    // Data set before the highlight, which switching the highlight off should give back.
    list_->SetItemData(42, 0xFAFAFA);
    const COLORREF red = RGB(255, 0, 0);
    // Row 42 is found by its column 0 text, and its item data then holds the colour.
    EXPECT_TRUE(list_->HighlightRow(L"Row 42", 0, true, red));
    EXPECT_EQ(list_->GetItemData(42), static_cast<LPARAM>(red));
    EXPECT_GT(list_->GetTopIndex(), 0) << "scrolled into view";
    // A text differing only in case matches no row, yet the call still returns true, and row 43
    // keeps data 0.
    EXPECT_TRUE(list_->HighlightRow(L"row 43", 0, true, RGB(0, 255, 0))) << "no row: case matters";
    EXPECT_EQ(list_->GetItemData(43), 0);
    list_->HighlightRow(L"Row 42", 0, false, red);
    EXPECT_EQ(list_->GetItemData(42), 0xFAFAFA);
    list_->SetItemData(42, 7);
    list_->HighlightRow(L"Row 42", 0, false, red);
    // The data saved at the highlight is restored again, not the 7 written after the first
    // switch-off.
    EXPECT_EQ(list_->GetItemData(42), 0xFAFAFA) << "switching off twice restores the same data";
    list_->HighlightRow(L"Row 3", 0, false, RGB(1, 2, 3));
    // Row 3 was never highlighted, so there is nothing to restore and its default data 0 stays.
    EXPECT_EQ(list_->GetItemData(3), 0) << "nothing saved under that colour";
}

// Disk and user texts keep every '&' in a column without a format of its
// own: the glyphs end where the whole text's width says, not one or two
// ampersands short of it.
TEST_F(SkinListTest, ACellShowsItsAmpersandsAsTheyStand)
{
    Fill(3);
    // Holds one single and one doubled ampersand; prefix handling would hide the first and draw
    // only one of the pair, leaving the ink short of the measured width.
    const wchar_t text[] = L"D:\\R&D\\a&&b";
    list_->SetItemText(1, 1, text);
    UpdateWindow(*list_);
    PumpQueue();
    // On input LVM_GETSUBITEMRECT takes the rectangle kind in left and the subitem index in top.
    RECT label{LVIR_LABEL, 1, 0, 0};
    ASSERT_TRUE(list_->SendMessage(LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&label)));
    HDC dc = GetDC(*list_);
    // The raw text is measured in the stock GUI font, with every ampersand counted as a glyph.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
    SelectObject(dc, old);
    ReleaseDC(*list_, dc);
    // Text is taken to start 5 pixels in from the label's left edge, and the same 5 is kept free
    // on the right.
    const int left = label.left + 5;
    ASSERT_LT(left + extent.cx, label.right - 5) << "the text fits its cell";

    const controls_test::ScreenGrab shown = controls_test::GrabClient(*list_);
    int last_ink = -1;
    // Finds the rightmost column with a dark red channel inside the label, skipping 5-pixel side
    // margins and 3-pixel top and bottom margins.
    for (int x = left; x < label.right - 5; ++x)
        for (int y = label.top + 3; y < label.bottom - 3; ++y)
            if (GetRValue(shown.At(x, y)) < 128)
                last_ink = x;
    // Allows 2 pixels of slack for glyph side bearings and antialiasing.
    EXPECT_NEAR(last_ink + 1, left + extent.cx, 2);
}

} // namespace
} // namespace skintest
