// The report-view list of the main program. Every row is drawn here (fixed
// rows of one height) with grid lines, a background colour taken from the
// row's item data (0: the default), per-column text colours and formats,
// an optional check box in the first column and a dark area under the last
// row. The header is drawn by CSkinHeaderCtrl; the two bitmap scroll bars
// are statics in the list's parent, right of and under it, and the list's
// own scroll bars never show. The parent must be a window object of the
// class layer, which reflects the list's notifications and drawing to it.
#pragma once

#include "app/controls/skin_header_ctrl.h"
#include "app/controls/skin_horizontal_scrollbar.h"
#include "app/controls/skin_verticle_scrollbar.h"
#include "platform/ui/controls.h"

#include <map>

namespace kestrin {

class CSkinListCtrl : public ui::ListCtrl
{
  public:
    // The list goes before its members, so its header and bars never
    // outlive it half-detached.
    ~CSkinListCtrl() override { DestroyWindow(); }

    // Places the bars beside the list and lets them follow it; 0.
    int PositionScrollBars();
    // Moves the list into the rectangle (the parent's client coordinates)
    // with room for the bars on the right and at the bottom.
    void MoveWithScrollBars(const RECT& rect);
    void SetColumnFormat(int column, UINT format) { m_mapColumnFormat[column] = format; }
    void SetColumnTextColor(int column, COLORREF colour) { m_mapColumnColor[column] = colour; }
    // Colours the first row whose text in the column is exactly `text` and
    // scrolls it into view, or gives it back the item data it had before a
    // highlight in that colour. TRUE.
    BOOL HighlightRow(const wchar_t* text, int column, bool on, COLORREF colour);

    CSkinHeaderCtrl m_HeaderCtrl;
    COLORREF m_crSelText = RGB(230, 230, 230);
    COLORREF m_crSelBack = RGB(50, 105, 195);
    CSkinVerticleScrollbar m_VScrollBar;
    CSkinHorizontalScrollbar m_HScrollBar;
    int m_nVScrollWidth = 15;
    int m_nHScrollHeight = 15;
    int m_nRowHeight = 23;
    // Cells hold disk texts (paths, log lines): an '&' is drawn as it stands.
    UINT m_nDefaultFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

  protected:
    void PreSubclassWindow() override;
    bool DrawItem(DRAWITEMSTRUCT* item) override;
    bool MeasureItem(MEASUREITEMSTRUCT* item) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnReflectedNotify(NMHDR* header, LRESULT* result) override;

  private:
    // Header, flat bars and the two skinned bars; once the list has its header.
    void SetUp();
    void UpdateThumbs();
    void OnPaint();
    void OnClick(POINT point);
    void UpdateCheckAll();
    UINT FormatOf(int column) const;
    bool ColourOf(int column, COLORREF* colour) const;

    std::map<int, UINT> m_mapColumnFormat;
    std::map<int, COLORREF> m_mapColumnColor;
    std::map<DWORD, DWORD> m_mapSavedData;
    bool m_bSetUpPending = false;
    // While the list handles a press, its own check box toggle is refused:
    // the reflected click toggles the box the user sees, once.
    bool m_bInPress = false;
    bool m_bOwnCheckChange = false;
};

} // namespace kestrin
