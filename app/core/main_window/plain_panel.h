// A panel of the main window shown from its template as a plain coloured
// area; the panel's own controls come with the panel's own class.
#pragma once

#include "platform/ui/dialog.h"

namespace kestrin {

class CPlainPanel : public ui::Dialog
{
  public:
    CPlainPanel(UINT template_id, COLORREF colour) : ui::Dialog(template_id), m_colour(colour) {}

  protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    // Esc and Enter in a panel must not end it.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    COLORREF m_colour;
};

} // namespace kestrin
