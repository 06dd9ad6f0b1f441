// Owner-drawn pop-up menus: the items draw themselves (text, an optional
// accelerator column after a tab, a check mark, grey when disabled), and
// Track returns the chosen command. The owner must be a window object of
// this layer: it hands the menu's measure and draw requests on.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace ui {

class DrawnMenu
{
  public:
    DrawnMenu() = default;
    ~DrawnMenu();
    DrawnMenu(const DrawnMenu&) = delete;
    DrawnMenu& operator=(const DrawnMenu&) = delete;

    bool CreatePopupMenu();
    bool AppendItem(UINT id, const wchar_t* text);
    bool AppendSeparator();
    bool EnableItem(UINT id, bool enable);
    bool CheckItem(UINT id, bool check);
    // The chosen command, or 0 when the menu was dismissed.
    UINT Track(HWND owner, int x, int y, UINT flags = TPM_LEFTALIGN | TPM_LEFTBUTTON);
    HMENU Handle() const { return menu_; }

    // For the owner window: true when the item is one of a drawn menu's.
    static bool Measure(MEASUREITEMSTRUCT* item);
    static bool Draw(DRAWITEMSTRUCT* item);

  private:
    struct Item
    {
        UINT id;
        std::wstring text;
        bool separator;
    };
    static Item* Known(ULONG_PTR data);
    bool Append(UINT id, const wchar_t* text, bool separator);
    void Destroy();

    HMENU menu_ = nullptr;
    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace ui
