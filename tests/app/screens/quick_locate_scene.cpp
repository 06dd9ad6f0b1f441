// The quick locate dialog in English: its frame's label, the date and time
// fields and the two skinned buttons with their texts.
#include "app/core/language.h"
#include "app/dialogs/quick_position_dlg.h"
#include "scenes.h"

namespace screens {

// Returns 2 when the dialog cannot be created, 1 when no screenshot arrives, and 0 otherwise.
int QuickLocateScene(Phases& phases)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    kestrin::CQuickPositionDlg dialog;
    if (!dialog.Create())
        return 2;
    dialog.m_date.SetDate(ui::DateTimeValue(2013, 3, 9, 0, 0, 0));
    // The time field shows only its clock part, 10:05:00. The date given with it does not appear.
    dialog.m_time.SetTime(ui::DateTimeValue(1899, 12, 30, 10, 5, 0));
    dialog.ShowWindow(SW_SHOW);
    // Gives the shown dialog and its fields time to paint before the probes are placed.
    Pump(500);
    const POINT label = ScreenPoint(dialog.m_frame, 8, 0);
    phases.Varied("frame-label", RECT{label.x, label.y, label.x + 45, label.y + 12}, 2);
    // Each field gets a probe at the same offset, labelled by comparing the pointer with the date
    // field's address.
    for (auto* field : {&dialog.m_date, &dialog.m_time}) {
        const POINT text = ScreenPoint(*field, 4, 4);
        phases.Varied(field == &dialog.m_date ? "date-text" : "time-text",
                      RECT{text.x, text.y, text.x + 90, text.y + 16}, 2);
    }
    // Both buttons get the same skin and text offsets; `ok` only picks the labels.
    for (auto* button : {&dialog.m_btnOK, &dialog.m_btnCancel}) {
        const bool ok = button == &dialog.m_btnOK;
        phases.Skin(ok ? "ok-skin" : "cancel-skin", ScreenPoint(*button, 6, 6), 250, true);
        const POINT text = ScreenPoint(*button, 25, 5);
        phases.Varied(ok ? "ok-text" : "cancel-text", RECT{text.x, text.y, text.x + 40, text.y + 14}, 2);
    }
    // The caption title needs at least 3 colours, more than the other texts.
    const POINT caption = ScreenPoint(dialog, 10, 4);
    phases.Varied("caption-title", RECT{caption.x, caption.y, caption.x + 150, caption.y + 20}, 3);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
