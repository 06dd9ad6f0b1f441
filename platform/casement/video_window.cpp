/*
 * Implements the video window's dispatch members. Each static handler receives the base Control
 * and recovers the VideoWindow through Self. It then reads its typed arguments from CallArgs,
 * updates pane or window state and fills the VARIANT result. kMembers maps each dispatch id and
 * invoke kind to a handler for the base class to look up. Handlers that change geometry call
 * Layout, and those that change one pane's look call RepaintPane. Pane indexes and button ids are
 * range-checked first, and out-of-range ones are ignored or answered with zero.
 */
#include "platform/casement/video_window.h"

#include "platform/casement/casement_ids.h"

namespace casement {
namespace {

// The cast holds as long as these handlers are reached only through the kMembers table that the
// VideoWindow constructor registers.
VideoWindow& Self(com::Control& control)
{
    return static_cast<VideoWindow&>(control);
}

// Index of a button in a pane's state; -1 for an id that is no button.
int ButtonIndex(long button)
{
    // The indexes follow Pane::buttons and StripButtonRect: sound 0, snapshot 1, zoom 2, close 3.
    switch (button) {
    case kSoundButton:
        return 0;
    case kSnapshotButton:
        return 1;
    case kZoomButton:
        return 2;
    case kCloseButton:
        return 3;
    default:
        return -1;
    }
}

bool IsPane(long pane)
{
    return pane >= 0 && pane < kPaneCount;
}

// VariantInit clears the result before its type is set; each caller then writes the field that
// matches that type.
void SetResult(VARIANT* result, VARTYPE type)
{
    VariantInit(result);
    V_VT(result) = type;
}

} // namespace

// Each entry pairs a dispatch id and an invoke kind with a handler. kBackColor appears twice, once
// for get and once for put, and FindMember tells the two apart by kind.
const com::Member VideoWindow::kMembers[] = {
    {kBackColor, INVOKE_PROPERTYGET, &VideoWindow::GetBackColor},
    {kBackColor, INVOKE_PROPERTYPUT, &VideoWindow::PutBackColor},
    {kSetWindowCount, INVOKE_FUNC, &VideoWindow::SetWindowCount},
    {kSetPaneButton, INVOKE_FUNC, &VideoWindow::SetPaneButton},
    {kGetPaneButton, INVOKE_FUNC, &VideoWindow::GetPaneButton},
    {kSetSinglePane, INVOKE_FUNC, &VideoWindow::SetSinglePane},
    {kGetDisplayState, INVOKE_FUNC, &VideoWindow::GetDisplayState},
    {kGetSelectedPane, INVOKE_FUNC, &VideoWindow::GetSelectedPane},
    {kGetPaneWindow, INVOKE_FUNC, &VideoWindow::GetPaneWindow},
    {kSetPaneIdle, INVOKE_FUNC, &VideoWindow::SetPaneIdle},
    {kSetLanguageFile, INVOKE_FUNC, &VideoWindow::SetLanguageFile},
    {kSetOption, INVOKE_FUNC, &VideoWindow::SetOption},
    {kSetZoomMode, INVOKE_FUNC, &VideoWindow::SetZoomMode},
    {kRefreshPane, INVOKE_FUNC, &VideoWindow::RefreshPane},
    {kInitialise, INVOKE_FUNC, &VideoWindow::Initialise},
    {kSetFrameWidth, INVOKE_FUNC, &VideoWindow::SetFrameWidth},
};

com::Control* VideoWindow::Create()
{
    return new VideoWindow();
}

VideoWindow::VideoWindow()
    : Control(kDispatchIid, kEventsIid, kMembers, sizeof kMembers / sizeof kMembers[0])
{
}

VideoWindow::~VideoWindow()
{
    // A container that let go without closing: the base destroys the
    // window, whose procedures must no longer find this object.
    if (Window())
        SetWindowLongPtrW(Window(), GWLP_USERDATA, 0);
}

HRESULT VideoWindow::GetBackColor(Control& control, const com::CallArgs&, VARIANT* result)
{
    SetResult(result, VT_UI4);
    V_UI4(result) = Self(control).back_colour_;
    return S_OK;
}

HRESULT VideoWindow::PutBackColor(Control& control, const com::CallArgs& args, VARIANT*)
{
    VideoWindow& self = Self(control);
    self.back_colour_ = static_cast<COLORREF>(args.UI4(0));
    // Without a window only the value is stored.
    if (self.Window())
        InvalidateRect(self.Window(), nullptr, TRUE);
    return S_OK;
}

HRESULT VideoWindow::SetWindowCount(Control& control, const com::CallArgs& args, VARIANT* result)
{
    VideoWindow& self = Self(control);
    // Counts other than 1, 4, 6, 8, 9 and 16 change nothing and answer false.
    const bool valid = IsLayoutCount(args.I4(0));
    if (valid) {
        self.count_ = args.I4(0);
        // Any accepted count leaves single-pane mode.
        self.single_ = false;
        // The selection falls back to pane 0 when it lies beyond the new count, for example
        // selected 7 with count 4.
        if (self.selected_ >= self.count_)
            self.selected_ = 0;
        self.Layout();
    }
    SetResult(result, VT_BOOL);
    V_BOOL(result) = valid ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT VideoWindow::SetPaneButton(Control& control, const com::CallArgs& args, VARIANT*)
{
    const int button = ButtonIndex(args.I4(1));
    if (IsPane(args.I4(0)) && button >= 0) {
        // Any nonzero short stores 1, so the stored state is always 0 or 1.
        Self(control).panes_[args.I4(0)].buttons[button] = args.I2(2) ? 1 : 0;
        Self(control).RepaintPane(args.I4(0));
    }
    return S_OK;
}

HRESULT VideoWindow::GetPaneButton(Control& control, const com::CallArgs& args, VARIANT* result)
{
    const int button = ButtonIndex(args.I4(1));
    SetResult(result, VT_I2);
    // An invalid pane or button id reads as 0 instead of failing.
    V_I2(result) = IsPane(args.I4(0)) && button >= 0 ? Self(control).panes_[args.I4(0)].buttons[button] : 0;
    return S_OK;
}

HRESULT VideoWindow::SetSinglePane(Control& control, const com::CallArgs& args, VARIANT*)
{
    Self(control).single_ = args.Bool(0);
    Self(control).Layout();
    return S_OK;
}

// Writes through the caller's by-reference shorts: the display mode into the first and the pane
// count into the second. There is no return value.
HRESULT VideoWindow::GetDisplayState(Control& control, const com::CallArgs& args, VARIANT*)
{
    *args.I2Ref(0) = Self(control).single_ ? kSinglePaneDisplay : kGridDisplay;
    *args.I2Ref(1) = static_cast<short>(Self(control).count_);
    return S_OK;
}

HRESULT VideoWindow::GetSelectedPane(Control& control, const com::CallArgs&, VARIANT* result)
{
    SetResult(result, VT_I4);
    V_I4(result) = Self(control).selected_;
    return S_OK;
}

HRESULT VideoWindow::GetPaneWindow(Control& control, const com::CallArgs& args, VARIANT* result)
{
    SetResult(result, VT_I4);
    // Window handles keep to 32 bits also in 64-bit processes.
    V_I4(result) = IsPane(args.I4(0)) ? HandleToLong(Self(control).panes_[args.I4(0)].video) : 0;
    return S_OK;
}

HRESULT VideoWindow::SetPaneIdle(Control& control, const com::CallArgs& args, VARIANT*)
{
    if (IsPane(args.I4(0))) {
        Self(control).panes_[args.I4(0)].idle = args.Bool(1);
        Self(control).RepaintPane(args.I4(0));
    }
    return S_OK;
}

HRESULT VideoWindow::SetLanguageFile(Control& control, const com::CallArgs& args, VARIANT* result)
{
    VideoWindow& self = Self(control);
    const bool loaded = self.texts_.Load(args.Bstr(0));
    // The redraw runs only after a successful load, and RDW_ALLCHILDREN makes the pane child
    // windows repaint as well.
    if (loaded && self.Window())
        RedrawWindow(self.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    SetResult(result, VT_I4);
    V_I4(result) = loaded ? 1 : 0;
    return S_OK;
}

HRESULT VideoWindow::SetOption(Control& control, const com::CallArgs& args, VARIANT* result)
{
    SetResult(result, VT_I4);
    const long id = args.I4(0);
    // Ids outside 0..31 would shift past the 32-bit mask, so they answer -1 and change nothing.
    if (id < 0 || id >= 32) {
        V_I4(result) = -1;
        return S_OK;
    }
    unsigned long& options = Self(control).options_;
    const unsigned long bit = 1ul << id;
    // The result is the option's state before the update: setting id 3 on options 0 answers 0 and
    // leaves options at 8.
    V_I4(result) = (options & bit) ? 1 : 0;
    options = args.Bool(1) ? (options | bit) : (options & ~bit);
    return S_OK;
}

HRESULT VideoWindow::SetZoomMode(Control& control, const com::CallArgs& args, VARIANT*)
{
    // The mode is only stored, and no repaint follows.
    if (IsPane(args.I4(0)))
        Self(control).panes_[args.I4(0)].zoom_mode = args.I2(1);
    return S_OK;
}

HRESULT VideoWindow::RefreshPane(Control& control, const com::CallArgs& args, VARIANT*)
{
    if (IsPane(args.I4(0)))
        Self(control).RepaintPane(args.I4(0));
    return S_OK;
}

HRESULT VideoWindow::Initialise(Control& control, const com::CallArgs&, VARIANT* result)
{
    SetResult(result, VT_BOOL);
    // Reports only whether the control window exists; nothing is created here.
    V_BOOL(result) = Self(control).Window() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT VideoWindow::SetFrameWidth(Control& control, const com::CallArgs& args, VARIANT*)
{
    const short width = args.I2(0);
    // Clamped to 1..6, so 0 becomes 1 and 10 becomes 6, and the panes are then laid out again.
    Self(control).frame_width_ = width < 1 ? 1 : (width > 6 ? 6 : width);
    Self(control).Layout();
    return S_OK;
}

} // namespace casement
