// How messages travel through the class layer: notifications reflected to
// the control that sent them (some end there, some go on to the parent),
// measuring of a combo box while it is being created, the creation hooks,
// and the PreTranslateMessage chain.
#include "message_log.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_class.h"

#include <commctrl.h>

namespace {

using ui_test::Entry;
using ui_test::MessageLog;
using ui_test::SequenceIs;

// One log shared by every window. It is cleared in SetUp and again after each test's setup, so
// only the messages under test are compared.
MessageLog g_log;

// Returns an empty string for codes the tests ignore, and callers log nothing for those.
// CommandName below follows the same rule.
std::string NotifyName(UINT code)
{
    switch (code) {
    case NM_CLICK:
        return "NM_CLICK";
    case LVN_ITEMCHANGED:
        return "LVN_ITEMCHANGED";
    default:
        return "";
    }
}

std::string CommandName(int code)
{
    switch (code) {
    case EN_UPDATE:
        return "EN_UPDATE";
    case EN_CHANGE:
        return "EN_CHANGE";
    default:
        return "";
    }
}

class Parent : public ui::Window
{
  public:
    bool Create()
    {
        const RECT rect{40, 40, 440, 340};
        return CreateEx(0, ui::RegisterPlainClass(0, LoadCursor(nullptr, IDC_ARROW)), L"parent",
                        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
    }

  protected:
    // Logs only the codes it knows, and returns false for every code so as not to claim any
    // notification.
    bool OnNotify(NMHDR* header, LRESULT*) override
    {
        if (!NotifyName(header->code).empty())
            g_log.Add("parent", "WM_NOTIFY " + NotifyName(header->code));
        return false;
    }
    bool OnCommand(int, int code, HWND) override
    {
        if (!CommandName(code).empty())
            g_log.Add("parent", "WM_COMMAND " + CommandName(code));
        return false;
    }
};

// The file list's rule: a click goes on to the parent, a change ends here.
class List : public ui::ListCtrl
{
  protected:
    bool OnReflectedNotify(NMHDR* header, LRESULT* result) override
    {
        if (NotifyName(header->code).empty())
            return false;
        g_log.Add("list", "reflected " + NotifyName(header->code));
        *result = 0;
        // True only for LVN_ITEMCHANGED, which ends it at the list. NM_CLICK returns false, so the
        // parent logs it next, as the click test expects.
        return header->code == LVN_ITEMCHANGED;
    }
};

// The drawn edit's rule: EN_UPDATE ends here, EN_CHANGE goes on.
class Edit : public ui::Edit
{
  protected:
    bool OnReflectedCommand(int code) override
    {
        if (CommandName(code).empty())
            return false;
        g_log.Add("edit", "reflected " + CommandName(code));
        // EN_UPDATE returns true and stops here; EN_CHANGE returns false and reaches the parent's
        // OnCommand.
        return code == EN_UPDATE;
    }
};

class MeasuringCombo : public ui::ComboBox
{
  protected:
    bool PreCreateWindow(CREATESTRUCTW& cs) override
    {
        // CBS_OWNERDRAWVARIABLE makes the combo ask for a height for its field and for each item.
        // Setting it here puts it in place before the window exists, so the field is measured
        // during Create.
        cs.style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
        return true;
    }
    bool MeasureItem(MEASUREITEMSTRUCT* item) override
    {
        g_log.Add("combo", "MeasureItem " + std::to_string(static_cast<int>(item->itemID)));
        // itemID is unsigned, so it is cast to int to compare it with -1, the field. The field
        // gets 14 and each list item 16.
        item->itemHeight = static_cast<int>(item->itemID) == -1 ? 14 : 16;
        return true;
    }
    // Claims the draw request without painting; only measuring is under test.
    bool DrawItem(DRAWITEMSTRUCT*) override { return true; }
};

class OwnerDrawnButton : public ui::Button
{
  public:
    // Set through PreSubclassWindow; the test expects exactly one call per Create.
    int pre_subclass_calls = 0;
    int draw_calls = 0;

  protected:
    bool PreCreateWindow(CREATESTRUCTW& cs) override
    {
        cs.style |= BS_OWNERDRAW;
        return true;
    }
    void PreSubclassWindow() override { ++pre_subclass_calls; }
    bool DrawItem(DRAWITEMSTRUCT* item) override
    {
        ++draw_calls;
        // Paints the item rectangle black, so each counted call does real drawing.
        FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return true;
    }
};

class RoutingTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Registers the common control classes, the list view among them, before any test creates
        // a List.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        g_log.Clear();
        ASSERT_TRUE(parent_.Create());
    }
    // Destroying the parent also destroys the child controls the tests created on it.
    void TearDown() override { parent_.DestroyWindow(); }
    Parent parent_;
};

TEST_F(RoutingTest, ListClickReachesTheListAndItsParent)
{
    List list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{10, 10, 300, 200}, parent_, 1010));
    list.InsertColumn(0, L"name", LVCFMT_LEFT, 200);
    list.InsertItem(0, L"ch1");
    g_log.Clear();
    // A click on the empty area below the row: the button's release is
    // queued first, so that the list's drag detection ends at once.
    PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(50, 150));
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 150));
    // Drains the thread's queue, so nothing posted during the click is left for a later test.
    ui_test::PumpPending();
    EXPECT_TRUE(SequenceIs(g_log, {{"list", "reflected NM_CLICK"}, {"parent", "WM_NOTIFY NM_CLICK"}}));
}

TEST_F(RoutingTest, ItemChangedEndsAtTheList)
{
    List list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{10, 10, 300, 200}, parent_, 1010));
    list.InsertColumn(0, L"name", LVCFMT_LEFT, 200);
    list.InsertItem(0, L"ch1");
    g_log.Clear();
    // The change notification arrives during this call, so the log can be checked at once. The
    // parent logs nothing because the list returned true.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(SequenceIs(g_log, {{"list", "reflected LVN_ITEMCHANGED"}}));
}

TEST_F(RoutingTest, EditUpdateEndsAtTheEditAndChangeGoesOn)
{
    Edit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 220, 200, 240}, parent_, 1011));
    g_log.Clear();
    SetFocus(edit);
    // Sent straight to the edit, which reports EN_UPDATE before EN_CHANGE while it handles the
    // character.
    SendMessageW(edit, WM_CHAR, 'a', 1);
    EXPECT_TRUE(SequenceIs(g_log, {{"edit", "reflected EN_UPDATE"},
                                   {"edit", "reflected EN_CHANGE"},
                                   {"parent", "WM_COMMAND EN_CHANGE"}}));
    EXPECT_EQ(edit.GetWindowText().str(), L"a");
}

TEST_F(RoutingTest, ComboMeasuresItsFieldWhileBeingCreated)
{
    MeasuringCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{10, 250, 200, 400}, parent_, 1018));
    ASSERT_FALSE(g_log.Entries().empty());
    // The first entry is the field, -1, measured inside Create before any string exists.
    EXPECT_EQ(g_log.Entries().front(), (Entry{"combo", "MeasureItem -1"}));
    EXPECT_EQ(combo.GetStyle() & CBS_OWNERDRAWVARIABLE, CBS_OWNERDRAWVARIABLE);
    g_log.Clear();
    combo.AddString(L"ch1");
    // One added string gives one measure request, for index 0.
    EXPECT_TRUE(SequenceIs(g_log, {{"combo", "MeasureItem 0"}}));
}

TEST_F(RoutingTest, CreatedControlGetsItsPreCreateStyleAndOnePreSubclass)
{
    OwnerDrawnButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, RECT{320, 10, 380, 40}, parent_, 1001));
    EXPECT_EQ(button.pre_subclass_calls, 1);
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    button.Invalidate();
    // UpdateWindow after Invalidate paints at once, so draw_calls can be checked without pumping
    // messages.
    button.UpdateWindow();
    EXPECT_GT(button.draw_calls, 0);
    EXPECT_EQ(ui::Window::FromHandle(button), &button);
}

TEST_F(RoutingTest, UnhandledMessagesReachTheOriginalProcedure)
{
    ui::Edit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 220, 200, 240}, parent_, 1011));
    edit.SetWindowText(L"kept");
    edit.SetSel(1, 3);
    int start = 0, end = 0;
    edit.GetSel(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    const HWND handle = edit;
    // After DestroyWindow the object's handle is null, and the old handle no longer maps to any
    // object.
    EXPECT_TRUE(edit.DestroyWindow());
    EXPECT_EQ(edit.Handle(), nullptr);
    EXPECT_EQ(ui::Window::FromHandle(handle), nullptr);
}

} // namespace
