/*
 * Sets up a skinned report list with check boxes, three columns and a select-all header inside one
 * recording parent that the whole suite shares, and gives tests helpers to fill rows, post real
 * mouse input and find check boxes. The parent lives for the suite, while each test gets a new
 * list that SetUp creates and TearDown deletes. The queue is pumped after both, so posts made
 * during creation or destruction are handled before the next step. SetUp clears the parent's
 * record last, so a test sees only what its own actions cause.
 */
#include "list_fixture.h"

#include <string>

namespace skintest {

RecordingParent* SkinListTest::parent_ = nullptr;

// One parent for the suite: closing a top-level window is slow under Wine.
void SkinListTest::SetUpTestSuite()
{
    // No plain messages are recorded, only WM_NOTIFY with these four codes, cast to int because
    // OnNotify stores codes as int.
    parent_ = new RecordingParent({}, {static_cast<int>(NM_CLICK), static_cast<int>(LVN_ITEMCHANGED),
                                        static_cast<int>(LVN_COLUMNCLICK), static_cast<int>(HDN_ITEMCLICKW)});
    ASSERT_TRUE(parent_->Create(RECT{40, 40, 640, 440}));
}

void SkinListTest::TearDownTestSuite()
{
    delete parent_;
    parent_ = nullptr;
}

void SkinListTest::SetUp()
{
    list_ = new kestrin::CSkinListCtrl;
    ASSERT_TRUE(list_->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{10, 10, 300, 200}, *parent_,
                              1300));
    list_->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // Images added later are cut from the bitmap in 13-wide cells, and the list keeps its own
    // copy, so the strip can be deleted straight after the add.
    checks_ = ImageList_Create(13, 13, ILC_COLOR24, 2, 0);
    HBITMAP strip = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(269));
    ImageList_Add(checks_, strip, nullptr);
    DeleteObject(strip);
    // Replaces the state images that LVS_EX_CHECKBOXES installed, so the row boxes draw from the
    // program's bitmap.
    list_->SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(checks_));
    list_->InsertColumn(0, L"Name", LVCFMT_LEFT, 150);
    list_->InsertColumn(1, L"Start", LVCFMT_LEFT, 120);
    list_->InsertColumn(2, L"Size", LVCFMT_LEFT, 120);
    list_->m_HeaderCtrl.EnableCheckAll();
    // Its owner's layout, which also has the list measure its rows: 400 x 240
    // with the bars beside it.
    list_->MoveWithScrollBars(RECT{10, 10, 425, 265});
    PumpQueue();
    // Drops whatever creation, column insertion and layout sent to the parent.
    parent_->recorded.clear();
}

void SkinListTest::TearDown()
{
    delete list_; // the list's statics go with it
    list_ = nullptr;
    // Handles what destruction posted, so none of it reaches the next test's record.
    PumpQueue();
}

void SkinListTest::Fill(int rows)
{
    for (int i = 0; i < rows; ++i) {
        const std::wstring name = L"Row " + std::to_wstring(i);
        list_->InsertItem(i, name.c_str());
        list_->SetItemText(i, 1, L"2026-12-14 08:00:00");
        list_->SetItemText(i, 2, L"12 MB");
    }
    PumpQueue();
    // Handles the posts that insertion caused, then paints the parent's pending update region.
    UpdateWindow(*parent_);
}

void SkinListTest::Post(HWND window, UINT message, POINT at, WPARAM keys)
{
    // Keys go in wParam and the point in lParam as in real mouse input; each coordinate keeps only
    // 16 bits, so a negative x such as -300 comes back signed when read as a signed word.
    PostMessageW(window, message, keys, MAKELPARAM(at.x, at.y));
    PumpQueue();
}

void SkinListTest::Click(HWND window, POINT at)
{
    // The release carries no key flags because the button is up by then.
    Post(window, WM_LBUTTONDOWN, at, MK_LBUTTON);
    Post(window, WM_LBUTTONUP, at);
}

POINT SkinListTest::CheckBoxOf(int row) const
{
    RECT bounds{};
    list_->GetItemRect(row, LVIR_BOUNDS, &bounds);
    // The point is 14 pixels in from the row's left edge and halfway down the row; for a row
    // spanning 23..46 from x 0 it gives (14, 34).
    return POINT{bounds.left + 8 + 6, (bounds.top + bounds.bottom) / 2};
}

int SkinListTest::CheckedRows() const
{
    int checked = 0;
    for (int i = 0, count = list_->GetItemCount(); i < count; ++i)
        checked += list_->GetCheck(i) ? 1 : 0;
    return checked;
}

} // namespace skintest
