// The skinned list's drawn header: edge and item strips, centred black
// texts, a fixed height, and a first column that can act as the list's
// select-all check box (its image index holds the state).
#pragma once

#include "platform/ui/bar_controls.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CSkinListCtrl;

class CSkinHeaderCtrl : public ui::HeaderCtrl
{
  public:
    CSkinHeaderCtrl();

    // Item 0 shows state image 0 of the list's state image list; TRUE.
    BOOL EnableCheckAll();

    int m_nHeight = 23;

  protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnReflectedNotify(NMHDR* header, LRESULT* result) override;

  private:
    CSkinListCtrl* List() const;
    void OnPaint();
    void OnWindowPosChanging(WINDOWPOS* pos);
    void ToggleCheckAll();

    ui::Bitmap m_bmpFirstEdge;
    ui::Bitmap m_bmpItem;
    ui::Bitmap m_bmpEdge;
    bool m_bFirstPressed = false;
};

} // namespace kestrin
