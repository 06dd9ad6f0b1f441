// The drawn single-line edit: the system edit's typing, caret, selection and
// clipboard with a flat look of its own (field, two-tone frame, text and
// highlight), and its own context menu with the language's texts. The owner
// attaches it to a plain edit (SubclassWindow) and sets its two members to 0.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/drawn_menu.h"

namespace kestrin {

class CSimpleEdit : public ui::Edit
{
  public:
    // The menu's commands, the class library's edit command ids.
    enum : UINT {
        ID_EDIT_CLEAR = 0xE120,
        ID_EDIT_COPY = 0xE122,
        ID_EDIT_CUT = 0xE123,
        ID_EDIT_PASTE = 0xE125,
        ID_EDIT_SELECT_ALL = 0xE12A,
        ID_EDIT_UNDO = 0xE12B,
    };

    void OnContextMenu(HWND window, POINT screen_point);
    // The eight items with their texts, greyed by the edit's state.
    bool BuildContextMenu(ui::DrawnMenu& menu);

    int m_nLastSelStart = 0;
    int m_nLastSelEnd = 0;

  protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnReflectedCommand(int code) override;

  private:
    // The text's distance from the left and right edges of the field.
    static constexpr int kTextInset = 2;

    void KeepTextInset();
    void OnPaint();
    // The x where character `index` starts; -1 when the edit has none there.
    int CharLeft(int index) const;
    int CharWidth(HDC dc, int index) const;
};

} // namespace kestrin
