// The splash window shown while the first search of the vehicle disk runs:
// the picture of the user interface's language, stretched over the window.
// The search's end closes it with WM_CLOSE.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

namespace kestrin {

class CFlushDlg : public ui::Dialog
{
  public:
    explicit CFlushDlg(HWND parent) : ui::Dialog(IDD, parent) {}

    enum : UINT
    {
        IDD = 120,
        IDB_SPLASH_CHINESE = 330,
        IDB_SPLASH_ENGLISH = 331,
    };

  protected:
    // FALSE, without centring, when the picture cannot be loaded.
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  private:
    void OnPaint();

    ui::Bitmap m_bitmap;
};

} // namespace kestrin
