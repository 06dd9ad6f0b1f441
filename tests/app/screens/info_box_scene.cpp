// The message box of types 0, 1 and 4 side by side with the English texts:
// a one-line and a wrapped message, the buttons of each type.
#include "app/core/info_dlg.h"
#include "app/core/language.h"
#include "app/core/settings.h"
#include "scenes.h"

#include <memory>

namespace screens {
namespace {

// The probe at kBoxWidth - 4 expects each box's client area to be at least this wide, so x 346
// still shows the background; the x places of the boxes below are also spaced by more than this
// width.
constexpr int kBoxWidth = 350;
constexpr int kTop = 300;
// The colour expected behind the message text and around the buttons of every box.
constexpr COLORREF kBackground = RGB(200, 210, 230);

// Checks the button's skin bitmap 250 near its top left corner, and that its label is drawn in the
// 40 x 14 area from (20, 5).
void ProbeButton(Phases& phases, const std::string& label, const kestrin::CxSkinButton& button)
{
    phases.Skin(label + "-skin", ScreenPoint(button, 6, 6), 250, true);
    const POINT centre = ScreenPoint(button, 20, 5);
    phases.Varied(label + "-text", RECT{centre.x, centre.y, centre.x + 40, centre.y + 14}, 3);
}

// Probes the background at the left and inside the right edge, the message text's first line and
// the first button; second_button chooses between probing the second button and checking that its
// place shows only background.
void ProbeBox(Phases& phases, const std::string& label, kestrin::CInfoDlg& box, bool second_button)
{
    const RECT client = box.GetClientRect();
    phases.Colour(label + "-background", ScreenPoint(box, 8, 40), kBackground);
    phases.Colour(label + "-inside-right-edge", ScreenPoint(box, kBoxWidth - 4, 60), kBackground);
    const POINT text = ScreenPoint(box, 20, 49);
    phases.Varied(label + "-text", RECT{text.x, text.y, text.x + 200, text.y + 12}, 3);
    ProbeButton(phases, label + "-button1", box.m_btn1);
    if (second_button) {
        ProbeButton(phases, label + "-button2", box.m_btn2);
    } else {
        // Where a second button would be, only the background.
        phases.Colour(label + "-no-button2", ScreenPoint(box, 135 + 110 + 40, client.bottom - 32), kBackground);
    }
}

} // namespace

// Returns 2 when a box cannot be created, 1 when the shot fails and 0 when it passes.
int InfoBoxScene(Phases& phases)
{
    // The language is set before the boxes are made, so their title from LoadText(L"Info") and
    // their buttons come out in English.
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    const struct
    {
        int type;
        const wchar_t* text;
        int x;
    } boxes[] = {
        {kestrin::kInfoBoxOk, L"The search found no recording on the vehicle disk.", 40},
        {kestrin::kInfoBoxOkCancel,
         L"Downloading is still running. Closing the program now cancels every download that has not finished "
         L"yet. Close anyway?",
         420},
        {kestrin::kInfoBoxYesNo, L"Play the next section?", 800},
    };
    // The boxes stay alive until Shoot has read the screen; they are destroyed on return.
    std::unique_ptr<kestrin::CInfoDlg> shown[3];
    for (int i = 0; i < 3; ++i) {
        shown[i] = std::make_unique<kestrin::CInfoDlg>(nullptr, boxes[i].text, kestrin::LoadText(L"Info"),
                                                       boxes[i].type, L"", L"", 80);
        if (!shown[i]->Create())
            return 2;
        // With 350-wide boxes, x 40, 420 and 800 give 40..390, 420..770 and 800..1150, so no box
        // covers another.
        shown[i]->SetWindowPos(nullptr, boxes[i].x, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        shown[i]->ShowWindow(SW_SHOW);
    }
    ProbeBox(phases, "ok", *shown[0], false);
    ProbeBox(phases, "ok-cancel", *shown[1], true);
    ProbeBox(phases, "yes-no", *shown[2], true);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
