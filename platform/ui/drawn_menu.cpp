/*
 * Builds owner-drawn pop-up menus whose item data points at the menu's own Item record, and
 * measures and draws those items for the owner window. A process-wide set of live Item pointers,
 * guarded by one lock, lets Measure and Draw tell these items from other owner-drawn ones. Append
 * registers each record, and Destroy unregisters the records before freeing them.
 */
#include "platform/ui/drawn_menu.h"

#include "platform/ui/critical_section.h"
#include "platform/ui/gdi.h"

#include <set>

namespace ui {
namespace {

// Widths in pixels: the check mark column before the label, the space after the text, and the gap
// between label and accelerator.
constexpr int kCheckColumn = 20;
constexpr int kTextMargin = 8;
constexpr int kColumnGap = 24;
constexpr int kSeparatorHeight = 7;

CriticalSection& ItemsLock()
{
    static CriticalSection lock;
    return lock;
}

// Every live item of every drawn menu, so that foreign owner-drawn menu
// items are left to their own owners.
std::set<const void*>& LiveItems()
{
    static std::set<const void*> items;
    return items;
}

HFONT CreateMenuFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    return CreateFontIndirectW(&metrics.lfMenuFont);
}

// The label and the accelerator column, split at the first tab.
void SplitAtTab(const std::wstring& text, std::wstring* label, std::wstring* accelerator)
{
    // Only the first tab splits, so "Save", tab, "Ctrl+S" gives Save and Ctrl+S. Without a tab,
    // substr(0, npos) keeps the whole text and the accelerator is empty.
    const std::size_t tab = text.find(L'\t');
    *label = text.substr(0, tab);
    *accelerator = tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

void DrawCheckMark(Dc& dc, const RECT& row, COLORREF colour)
{
    Pen pen(PS_SOLID, 2, colour);
    SelectScope select(dc, pen);
    // A tick from (left+5, middle) down to (left+8, middle+3), then up to (left+15, middle-4),
    // inside the 20-pixel check column.
    const int x = row.left + 5, y = (row.top + row.bottom) / 2;
    dc.MoveTo(x, y);
    dc.LineTo(x + 3, y + 3);
    dc.LineTo(x + 10, y - 4);
}

} // namespace

DrawnMenu::~DrawnMenu()
{
    Destroy();
}

void DrawnMenu::Destroy()
{
    CriticalSectionLock hold(ItemsLock());
    // Pointers leave the live set before their records are freed, so Known never matches a freed
    // item.
    for (const auto& item : items_)
        LiveItems().erase(item.get());
    items_.clear();
    if (menu_)
        DestroyMenu(menu_);
    menu_ = nullptr;
}

bool DrawnMenu::CreatePopupMenu()
{
    Destroy();
    menu_ = ::CreatePopupMenu();
    return menu_ != nullptr;
}

bool DrawnMenu::Append(UINT id, const wchar_t* text, bool separator)
{
    if (!menu_)
        return false;
    // With MF_OWNERDRAW, the pointer passed as text becomes the item's data. If AppendMenuW fails,
    // the record is freed on return and was never registered.
    auto item = std::make_unique<Item>(Item{id, text ? text : L"", separator});
    const UINT flags = MF_OWNERDRAW | (separator ? MF_SEPARATOR : 0);
    if (!AppendMenuW(menu_, flags, id, reinterpret_cast<const wchar_t*>(item.get())))
        return false;
    CriticalSectionLock hold(ItemsLock());
    LiveItems().insert(item.get());
    items_.push_back(std::move(item));
    return true;
}

bool DrawnMenu::AppendItem(UINT id, const wchar_t* text)
{
    return Append(id, text, false);
}

bool DrawnMenu::AppendSeparator()
{
    return Append(0, nullptr, true);
}

bool DrawnMenu::EnableItem(UINT id, bool enable)
{
    // EnableMenuItem, like CheckMenuItem below, returns -1 when no item has the id, so a missing
    // item reads as false.
    return menu_ && EnableMenuItem(menu_, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED)) != -1;
}

bool DrawnMenu::CheckItem(UINT id, bool check)
{
    return menu_ && CheckMenuItem(menu_, id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED)) != static_cast<DWORD>(-1);
}

UINT DrawnMenu::Track(HWND owner, int x, int y, UINT flags)
{
    if (!menu_)
        return 0;
    // TPM_RETURNCMD makes TrackPopupMenu return the command instead of sending it, and 0 when
    // nothing was chosen.
    return static_cast<UINT>(TrackPopupMenu(menu_, flags | TPM_RETURNCMD, x, y, 0, owner, nullptr));
}

DrawnMenu::Item* DrawnMenu::Known(ULONG_PTR data)
{
    CriticalSectionLock hold(ItemsLock());
    const void* item = reinterpret_cast<const void*>(data);
    return LiveItems().count(item) ? reinterpret_cast<Item*>(data) : nullptr;
}

bool DrawnMenu::Measure(MEASUREITEMSTRUCT* measure)
{
    const Item* item = Known(measure->itemData);
    if (!item)
        return false;
    if (item->separator) {
        measure->itemWidth = 0;
        measure->itemHeight = kSeparatorHeight;
        return true;
    }
    ClientDc dc(nullptr);
    Font font;
    font.Attach(CreateMenuFont());
    SelectScope select(dc, font.IsEmpty() ? GetStockObject(DEFAULT_GUI_FONT) : font.Handle());
    std::wstring label, accelerator;
    SplitAtTab(item->text, &label, &accelerator);
    const SIZE label_size = dc.GetTextExtent(label.c_str(), static_cast<int>(label.size()));
    const SIZE accelerator_size = dc.GetTextExtent(accelerator.c_str(), static_cast<int>(accelerator.size()));
    // With a label 60 wide and Ctrl+S 40 wide: 20+60+8+24+40 = 152. With no accelerator: 20+60+8 =
    // 88.
    measure->itemWidth = static_cast<UINT>(kCheckColumn + label_size.cx + kTextMargin +
                                           (accelerator.empty() ? 0 : kColumnGap + accelerator_size.cx));
    // The height is at least 18: text 15 high gives 21, and text 11 high gives 18.
    measure->itemHeight = static_cast<UINT>((std::max)(label_size.cy + 6, 18L));
    return true;
}

bool DrawnMenu::Draw(DRAWITEMSTRUCT* draw)
{
    const Item* item = Known(draw->itemData);
    if (!item)
        return false;
    Dc dc(draw->hDC);
    const RECT row = draw->rcItem;
    const bool grey = (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // A disabled item is never highlighted, even when selected.
    const bool selected = (draw->itemState & ODS_SELECTED) != 0 && !grey;
    dc.FillSolidRect(row, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item->separator) {
        RECT line = row;
        line.top = (row.top + row.bottom) / 2;
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return true;
    }
    const COLORREF text_colour = GetSysColor(grey ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (draw->itemState & ODS_CHECKED)
        DrawCheckMark(dc, row, text_colour);
    Font font;
    font.Attach(CreateMenuFont());
    // The stock GUI font stands in when no menu font could be made.
    SelectScope select(dc, font.IsEmpty() ? GetStockObject(DEFAULT_GUI_FONT) : font.Handle());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text_colour);
    std::wstring label, accelerator;
    SplitAtTab(item->text, &label, &accelerator);
    RECT text = row;
    text.left += kCheckColumn;
    text.right -= kTextMargin;
    dc.DrawText(label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The accelerator shares the label's rectangle and is right-aligned in it, so it ends
    // kTextMargin before the row's right edge.
    if (!accelerator.empty())
        dc.DrawText(accelerator.c_str(), static_cast<int>(accelerator.size()), &text,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    return true;
}

} // namespace ui
