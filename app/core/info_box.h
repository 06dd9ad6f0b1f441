// ShowInfoBox and the registry of the boxes open over the main window, which
// the main window's shutdown closes all at once; the watch that tells a
// handler, after a box or any other modal loop, that the window closed.
#pragma once

#include <windows.h>

#include <vector>

namespace kestrin {

class CInfoDlg;

// Keyed by box: two boxes with the same text are two entries.
class InfoBoxRegistry
{
  public:
    void Add(CInfoDlg* box);
    void Remove(CInfoDlg* box);
    std::size_t Count() const { return boxes_.size(); }
    // The main window closes: ends every open box with Cancel (their modal
    // loops unwind once the caller returns to them) and forgets them.
    void CloseAll();
    bool IsClosed() const { return closed_; }

  private:
    std::vector<CInfoDlg*> boxes_;
    bool closed_ = false;
};

// The main window and its registry, set by the main window for its life
// (null when it goes); UI thread only.
void SetInfoBoxHost(HWND main_window, InfoBoxRegistry* open_boxes);
HWND InfoBoxMainWindow();

// Made before a modal loop of the main window or of a window it owns (a
// box, a nested dialog, a menu), asked after it: anything may arrive while
// the loop runs, the main window's close too, and then what the caller
// would go on with has gone with the window. Never closed without a main
// window.
class MainWindowWatch
{
  public:
    MainWindowWatch();
    bool Closed() const;

  private:
    InfoBoxRegistry* registry_;
};

enum class BoxAnswer {
    kOk,
    kCancel,
    kWindowClosed, // the main window closed while the box was open: return at once
};

// Runs a modal box: type 0 OK, 1 OK and Cancel, 4 Yes and No. A null parent
// means the main window. A box over the main window or a window it owns is
// registered while it runs, and shows nothing once the main window has
// closed. The box's result: IDOK for button 1, IDCANCEL for button 2, the
// caption's close button, the main window's shutdown or a closed window.
INT_PTR ShowInfoBox(HWND parent, const wchar_t* text, const wchar_t* title, int type, const wchar_t* button1,
                    const wchar_t* button2, int button_width);
// The box of most messages: the text of a language key, titled by key
// "Info", the type's own buttons, 80 wide. Type as for ShowInfoBox.
INT_PTR ShowKeyInfoBox(HWND parent, const wchar_t* key, int type = 0);
// The two above, watched: a caller that goes on after its box asks these.
[[nodiscard]] BoxAnswer AskInfoBox(HWND parent, const wchar_t* text, const wchar_t* title, int type,
                                   const wchar_t* button1, const wchar_t* button2, int button_width);
[[nodiscard]] BoxAnswer AskKeyInfoBox(HWND parent, const wchar_t* key, int type = 0);

} // namespace kestrin
