// The splash window with the English picture and, for any other language
// value, the Chinese one, side by side.
#include "app/core/flush_dlg.h"
#include "app/core/language.h"
#include "scenes.h"

namespace screens {
namespace {

// The accent colour is checked inside the bar and at the client's last pixel, so the picture must
// reach the bottom-right corner. The title needs 2 or more colours.
void ProbeSplash(Phases& phases, const std::string& label, kestrin::CFlushDlg& splash, COLORREF accent)
{
    const RECT client = splash.GetClientRect();
    phases.Colour(label + "-accent-bar", ScreenPoint(splash, 160, 192), accent);
    phases.Colour(label + "-size", ScreenPoint(splash, client.right - 1, client.bottom - 1), accent);
    const POINT title = ScreenPoint(splash, 70, 34);
    phases.Varied(label + "-title", RECT{title.x, title.y, title.x + 180, title.y + 35}, 2);
}

} // namespace

int SplashScene(Phases& phases)
{
    // Each splash takes its picture from the language current when Create runs, so the language
    // changes between the two Create calls.
    kestrin::CFlushDlg english(nullptr), other(nullptr);
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    if (!english.Create())
        return 2;
    // A language value other than English; the probes expect the Chinese picture for it.
    kestrin::SetCurrentLanguage(7);
    if (!other.Create())
        return 2;
    // Left at Chinese once both windows exist.
    kestrin::SetCurrentLanguage(kestrin::kLanguageChinese);
    english.SetWindowPos(nullptr, 100, 560, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    other.SetWindowPos(nullptr, 500, 560, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    english.ShowWindow(SW_SHOW);
    other.ShowWindow(SW_SHOW);
    // Exits with 3, not 1, when the English client area is not 320 by 200.
    if (english.GetClientRect().right != 320 || english.GetClientRect().bottom != 200)
        return 3;
    ProbeSplash(phases, "english", english, RGB(31, 78, 140));
    ProbeSplash(phases, "chinese", other, RGB(200, 16, 46));
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
