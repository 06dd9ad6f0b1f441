// The drawn edit: its context menu's greying and actions, its caret place,
// the two notifications it keeps from its parent, and what it shows of a
// text, read from the display.
#include "app/controls/simple_edit.h"
#include "app/core/language.h"
#include "control_host.h"
#include "screen_grab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using kestrin::CSimpleEdit;

constexpr UINT kEditId = 1030;

class SimpleEditTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        HWND plain = CreateWindowExW(
            WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 20, 20, 160,
            22, host_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
        ASSERT_TRUE(plain);
        SendMessageW(plain, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ASSERT_TRUE(edit_.SubclassWindow(plain));
        host_.commands.clear();
    }
    void TearDown() override
    {
        edit_.DestroyWindow();
        host_.commands.clear();
    }
    static void PutTextOnClipboard(const wchar_t* text)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(block), text, bytes);
        GlobalUnlock(block);
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }
    // The enabled items of the menu the edit would show now, as a string of
    // U(ndo) T(cut) C(opy) P(aste) D(elete) A(ll).
    std::string EnabledItems()
    {
        ui::DrawnMenu menu;
        EXPECT_TRUE(edit_.BuildContextMenu(menu));
        EXPECT_EQ(GetMenuItemCount(menu.Handle()), 8);
        const struct
        {
            UINT id;
            char letter;
        } items[] = {{CSimpleEdit::ID_EDIT_UNDO, 'U'},  {CSimpleEdit::ID_EDIT_CUT, 'T'},
                     {CSimpleEdit::ID_EDIT_COPY, 'C'},  {CSimpleEdit::ID_EDIT_PASTE, 'P'},
                     {CSimpleEdit::ID_EDIT_CLEAR, 'D'}, {CSimpleEdit::ID_EDIT_SELECT_ALL, 'A'}};
        std::string enabled;
        for (const auto& item : items)
            if (!(GetMenuState(menu.Handle(), item.id, MF_BYCOMMAND) & MF_GRAYED))
                enabled += item.letter;
        return enabled;
    }

    // The edit as the display shows it with a selection.
    controls_test::ScreenGrab Shown(int start, int end)
    {
        edit_.SetSel(start, end);
        edit_.Invalidate();
        edit_.UpdateWindow();
        for (int i = 0; i < 10; ++i) { // the display takes the drawing a little later
            controls_test::PumpMessages();
            Sleep(20);
        }
        return controls_test::GrabClient(edit_);
    }

    controls_test::ControlHost& host_ = controls_test::SharedHost();
    CSimpleEdit edit_;
};

TEST_F(SimpleEditTest, AttachingFlattensTheFrame)
{
    EXPECT_EQ(edit_.GetExStyle() & WS_EX_CLIENTEDGE, 0);
    const RECT client = edit_.GetClientRect();
    EXPECT_EQ(client.right, 160) << "the frame change gave the edge's room to the client";
    EXPECT_EQ(client.bottom, 22);
    RECT format{};
    edit_.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.left, 2) << "the text starts where the paint draws it, whatever the font";
    EXPECT_EQ(format.right, client.right - 2);
}

TEST_F(SimpleEditTest, TheMenuGreysByTheEditsState)
{
    PutTextOnClipboard(L"clip");
    EXPECT_EQ(EnabledItems(), "P") << "an empty edit offers only Paste";
    edit_.SetWindowText(L"hello");
    edit_.SetSel(0, -1);
    EXPECT_EQ(EnabledItems(), "TCPD") << "a wholly selected text greys Select all";
    edit_.SetSel(1, 3);
    EXPECT_EQ(EnabledItems(), "TCPDA");
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    edit_.SetSel(2, 2);
    EXPECT_EQ(EnabledItems(), "A");
}

TEST_F(SimpleEditTest, AChosenItemActsOnTheEdit)
{
    edit_.SetWindowText(L"hello");
    edit_.SetSel(1, 3);
    // Down to the sixth item (Delete), skipping the separator; the menu's
    // loop takes the keys from the queue.
    for (int i = 0; i < 5; ++i)
        PostMessageW(edit_, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(edit_, WM_KEYDOWN, VK_RETURN, 1);
    const RECT window = edit_.GetWindowRect();
    edit_.OnContextMenu(edit_, POINT{window.left + 10, window.top + 10});
    EXPECT_EQ(edit_.GetWindowText(), ui::WideString(L"hlo"));
}

TEST_F(SimpleEditTest, TheCaretStandsAfterTheLastCharacterOrAt2)
{
    SetFocus(edit_);
    edit_.SetWindowText(L"Kestrin");
    edit_.SetSel(7, 7);
    POINT system{}, painted{};
    GetCaretPos(&system); // where the system edit put it
    edit_.Invalidate();
    edit_.UpdateWindow();
    GetCaretPos(&painted);
    EXPECT_EQ(painted.x, system.x) << "right after the last character";
    EXPECT_GT(painted.x, 30);
    edit_.SetWindowText(L"");
    edit_.Invalidate();
    edit_.UpdateWindow();
    GetCaretPos(&painted);
    EXPECT_EQ(painted.x, 2);
}

TEST_F(SimpleEditTest, TheParentHearsNeitherUpdateNorScroll)
{
    SetFocus(edit_);
    host_.commands.clear();
    for (int i = 0; i < 40; ++i) // past the edit's width: it scrolls
        PostMessageW(edit_, WM_CHAR, 'w', 1);
    controls_test::PumpMessages();
    int changes = 0;
    for (const auto& command : host_.commands) {
        EXPECT_NE(command.code, EN_UPDATE);
        EXPECT_NE(command.code, EN_HSCROLL);
        changes += command.code == EN_CHANGE;
    }
    EXPECT_EQ(changes, 40) << "the other notifications still come";
    EXPECT_NE(LOWORD(edit_.SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(0, 0))), 0) << "the text did scroll";
}

// How much of each column's height the glyphs cover over the field, unselected.
std::vector<double> DarkInk(const controls_test::ScreenGrab& shown, int top, int bottom)
{
    std::vector<double> ink(static_cast<size_t>(shown.Width()));
    for (int x = 0; x < shown.Width(); ++x)
        for (int y = top; y < bottom; ++y)
            ink[static_cast<size_t>(x)] += std::max(0, 216 - GetRValue(shown.At(x, y))) / 216.0;
    return ink;
}

// The same inside the highlight, where the glyphs are white on blue.
double WhiteInk(const controls_test::ScreenGrab& shown, int x, int top, int bottom)
{
    double ink = 0;
    for (int y = top; y < bottom; ++y)
        ink += GetRValue(shown.At(x, y)) / 255.0;
    return ink;
}

// The selected text's white ink inside the highlight matches the dark ink the
// same text had unselected best with no shift: the band lies under its
// glyphs, in Chinese as in Latin text, at any start.
TEST_F(SimpleEditTest, TheHighlightLiesUnderTheSelectedGlyphs)
{
    edit_.SetWindowText(L"\x5f55\x50cf Kestrin");
    SetFocus(host_); // no caret in the pictures
    const struct
    {
        int start, end;
    } selections[] = {{3, 7}, {1, 4}, {0, 2}, {8, 10}};
    const controls_test::ScreenGrab plain = Shown(0, 0);
    for (const auto& selection : selections) {
        SCOPED_TRACE(testing::Message() << "selection " << selection.start << ".." << selection.end);
        const controls_test::ScreenGrab selected = Shown(selection.start, selection.end);
        RECT band{selected.Width(), selected.Height(), -1, -1};
        for (int y = 0; y < selected.Height(); ++y)
            for (int x = 0; x < selected.Width(); ++x)
                if (selected.At(x, y) == RGB(0, 0, 255))
                    band = RECT{std::min<LONG>(band.left, x), std::min<LONG>(band.top, y),
                                std::max<LONG>(band.right, x + 1), std::max<LONG>(band.bottom, y + 1)};
        ASSERT_LT(band.left, band.right) << "no highlight shown";
        const std::vector<double> dark = DarkInk(plain, band.top, band.bottom);
        int best_shift = 0;
        double best = 1e9, white_total = 0;
        for (int shift = -3; shift <= 3; ++shift) {
            double differences = 0;
            white_total = 0;
            for (int x = band.left; x < band.right; ++x) {
                const double white = WhiteInk(selected, x, band.top, band.bottom);
                const int from = x + shift;
                const double unselected =
                    from >= 0 && from < plain.Width() ? dark[static_cast<size_t>(from)] : 0;
                differences += (white - unselected) * (white - unselected);
                white_total += white;
            }
            if (differences < best) {
                best = differences;
                best_shift = shift;
            }
        }
        EXPECT_GT(white_total, 3) << "the selected glyphs drew";
        EXPECT_EQ(best_shift, 0) << "the glyphs in the highlight moved by " << best_shift;
    }
}

// A path shows every '&' where the system places its characters (and its
// caret and selection): each character's place holds ink, the last one's
// too, which a text drawn one or two ampersands short leaves empty.
TEST_F(SimpleEditTest, AmpersandsAreShownAsTheyStand)
{
    SetFocus(host_); // no caret in the pictures
    for (const std::wstring text : {L"D:\\R&D\\clips", L"a&&b&&c"}) {
        SCOPED_TRACE(testing::Message() << text.size() << " characters");
        edit_.SetWindowText(text.c_str());
        const controls_test::ScreenGrab shown = Shown(0, 0);
        const std::vector<double> ink = DarkInk(shown, 3, shown.Height() - 3);
        const int count = static_cast<int>(text.size());
        for (int i = 0; i < count; ++i) {
            const int left = static_cast<short>(LOWORD(edit_.SendMessage(EM_POSFROMCHAR, i)));
            const int right = i + 1 < count
                                  ? static_cast<short>(LOWORD(edit_.SendMessage(EM_POSFROMCHAR, i + 1)))
                                  : left + 4;
            double covered = 0;
            for (int x = left; x < right; ++x)
                covered += ink[static_cast<size_t>(x)];
            EXPECT_GT(covered, 1) << "no glyph where character " << i << " stands";
        }
    }
}

} // namespace
