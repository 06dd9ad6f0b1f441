/*
 * Builds the page's children on init: the status text, the zoom slider and the navigation buttons
 * first, then the MapX map. Map events and custom tools are set up only if the map is created. The
 * buttons and the slider change zoom_.level, and ApplyZoomLevel then pushes that level to the
 * map's zoom width, the Cars layer's visibility and the slider. Every window message runs while
 * the owning control is held. WM_DESTROY disconnects the map events before releasing the map and
 * clears ready_.
 */
#include "mapcontrol/quillon_prop_page.h"

#include "mapcontrol/map_texts.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_resources.h"

namespace quillon {
namespace {

constexpr int kButtonSize = 15;
constexpr int kSliderWidth = 15;
constexpr int kSliderHeight = 108;
constexpr float kPanStep = 40;

// The navigation cross by the right edge: offsets from (right, top).
struct NavigationButton
{
    int id;
    UINT bitmap;
    int from_right;
    int from_top;
};
// Entries are in the same order as buttons_ and button_bitmaps_, seven each. For example, pan up
// sits 40 from the right edge and 5 from the top.
constexpr NavigationButton kButtons[] = {
    {IDC_PAN_UP, IDB_PAN_UP, 40, 5},        {IDC_PAN_DOWN, IDB_PAN_DOWN, 40, 45},
    {IDC_PAN_LEFT, IDB_PAN_LEFT, 60, 25},   {IDC_PAN_RIGHT, IDB_PAN_RIGHT, 20, 25},
    {IDC_WHOLE_MAP, IDB_WHOLE_MAP, 40, 25}, {IDC_ZOOM_IN, IDB_ZOOM_IN, 40, 65},
    {IDC_ZOOM_OUT, IDB_ZOOM_OUT, 40, 188},
};

// (number, MapX tool type, cursor), in the order they are defined.
struct ToolDefinition
{
    short number;
    short type;
    short cursor;
};
// Entries 2 and 3 are tool numbers with no named constant. The type and cursor values are passed
// to MapX as they stand.
constexpr ToolDefinition kTools[] = {
    {kToolMeasureDistance, 1, 2},
    {kToolMeasureArea, 1, 31},
    {kToolFrameZoom, 3, 2},
    {kToolSimulateTrack, 0, 5},
    {kToolVehicleFrameSelect, 3, 30},
    {kToolClosedTrail, 1, 10},
    {kToolOpenTrail, 1, 10},
    {kToolObjectClick, 0, 40},
    {kToolDrawPoint, 0, 21},
    {2, 1, 10},
    {3, 1, 10},
    {kToolPointFrameSelect, 3, 30},
};

} // namespace

CQuillonPropPage::CQuillonPropPage() : Dialog(IDD_PROPPAGE_QUILLON)
{
}

// Returns FALSE on both paths; ready_ is set only when the whole setup finished.
BOOL CQuillonPropPage::OnInitDialog()
{
    Dialog::OnInitDialog();
    const RECT client = GetClientRect();
    CreateStatusText(client);
    CreateSlider(client);
    CreateButtons(client);
    // Without MapX the page keeps its buttons and every map call does nothing.
    if (!map_.Create(Handle(), client, IDC_MAPX))
        return FALSE;
    map_events_.Connect(Handle(), *this, kMapEvents);
    // The tip is created only once and starts hidden.
    if (!tool_tip_.Handle() && tool_tip_.Create(Handle())) {
        tool_tip_.SetLinkTarget(GetParent());
        tool_tip_.ShowWindow(SW_HIDE);
    }
    DefineTools();
    map_.SetMouseIcon((ModuleFolder() + L"Hand.cur").c_str());
    ready_ = true;
    return FALSE;
}

void CQuillonPropPage::CreateStatusText(const RECT& client)
{
    const RECT rect{client.left + 10, client.top + 10, client.left + 190, client.top + 25};
    status_text_.Create(L"", WS_CHILD | WS_VISIBLE, rect, Handle(), IDC_STATUS_TEXT);
    LOGFONTW font{};
    font.lfHeight = 15;
    font.lfWeight = FW_SEMIBOLD;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = FF_SWISS;
    lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
    status_font_.CreateFontIndirect(font);
    status_text_.SetTextColor(RGB(255, 0, 0));
    status_text_.SetBackColor(RGB(208, 208, 208));
    status_text_.SetFontCopy(status_font_);
    status_text_.ShowWindow(SW_HIDE);
}

void CQuillonPropPage::CreateSlider(const RECT& client)
{
    // The rectangle is 15 by 108, matching kSliderWidth and kSliderHeight used on resize.
    const RECT rect{client.right - 40, client.top + 80, client.right - 25, client.top + 188};
    slider_.CreateEx(WS_EX_TRANSPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE | 0x30E, rect, Handle(),
                     IDC_ZOOM_SLIDER);
    slider_.SetBitmapChannel(IDB_SLIDER_CHANNEL);
    slider_.SetBitmapThumb(IDB_SLIDER_THUMB);
    slider_.SetVertical(true);
    slider_.SetRange(0, kMaxZoomLevel);
    // The slider runs opposite to the level, so the top position kMaxZoomLevel means level 0 (see
    // kSliderMovedMessage).
    slider_.SetPos(kMaxZoomLevel);
    slider_.Invalidate();
    slider_.ShowWindow(SW_SHOW);
}

void CQuillonPropPage::CreateButtons(const RECT& client)
{
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const NavigationButton& button = kButtons[i];
        // For example, with client.right 500, pan up is placed at x 460, y client.top + 5.
        const int x = client.right - button.from_right, y = client.top + button.from_top;
        buttons_[i].Create(L"", WS_CHILD | WS_VISIBLE | BS_BITMAP,
                           RECT{x, y, x + kButtonSize, y + kButtonSize}, Handle(),
                           static_cast<UINT>(button.id));
        button_bitmaps_[i].LoadBitmap(button.bitmap);
        buttons_[i].SendMessage(BM_SETIMAGE, IMAGE_BITMAP,
                                reinterpret_cast<LPARAM>(button_bitmaps_[i].Handle()));
        buttons_[i].ShowWindow(SW_SHOW);
    }
}

void CQuillonPropPage::DefineTools()
{
    for (const ToolDefinition& tool : kTools)
        map_.CreateCustomTool(tool.number, tool.type, tool.cursor);
}

void CQuillonPropPage::OnSize(int width, int height)
{
    // Does nothing until the map window exists. On resize, tops are measured from 0 and right
    // offsets from the new width.
    if (!map_.Handle())
        return;
    ::MoveWindow(map_.Handle(), 0, 0, width, height, TRUE);
    slider_.MoveWindow(width - 40, 80, kSliderWidth, kSliderHeight);
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        buttons_[i].MoveWindow(width - kButtons[i].from_right, kButtons[i].from_top, kButtonSize,
                               kButtonSize);
}

void CQuillonPropPage::ApplyZoomLevel()
{
    // Returns early when the zoom model does not accept the map's current zoom.
    if (!zoom_.TakeView(map_.GetZoom()))
        return;
    CMapXLayer cars = owner_ ? owner_->CarsLayer() : CMapXLayer();
    if (!cars.IsEmpty()) {
        // Car features are shown only at levels from the owner's point-show level upward, and the
        // layer is touched only when visibility actually changes.
        const bool visible = zoom_.level >= owner_->PointShowLevel();
        if (cars.GetVisible() != visible)
            cars.SetVisible(visible);
    }
    map_.SetZoom(ZoomWidthForLevel(zoom_.initial_zoom, zoom_.level));
    slider_.SetPos(SliderPositionForLevel(zoom_.level));
}

bool CQuillonPropPage::OnCommand(int id, int code, HWND control)
{
    switch (id) {
    case IDC_PAN_UP:
        map_.Pan(0, kPanStep);
        return true;
    case IDC_PAN_DOWN:
        map_.Pan(0, -kPanStep);
        return true;
    case IDC_PAN_LEFT:
        map_.Pan(-kPanStep, 0);
        return true;
    case IDC_PAN_RIGHT:
        map_.Pan(kPanStep, 0);
        return true;
    case IDC_WHOLE_MAP:
        // Without a first view there is nothing to return to.
        if (zoom_.initial_zoom > 0) {
            // The level first: the map reports the view change while zooming.
            zoom_.level = 0;
            map_.ZoomTo(zoom_.initial_zoom, initial_centre_x_, initial_centre_y_);
        }
        return true;
    case IDC_ZOOM_IN:
        // ApplyZoomLevel runs even when no further step was possible.
        zoom_.StepIn();
        ApplyZoomLevel();
        return true;
    case IDC_ZOOM_OUT:
        zoom_.StepOut();
        ApplyZoomLevel();
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}

std::optional<com::Control::Hold> CQuillonPropPage::HoldOwner() const
{
    if (!owner_)
        return std::nullopt;
    return std::optional<com::Control::Hold>(std::in_place, *owner_);
}

LRESULT CQuillonPropPage::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    const auto hold = HoldOwner();
    return OnMessage(message, wp, lp);
}

LRESULT CQuillonPropPage::OnMessage(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SIZE: {
        // Default handling runs first, then the children are laid out to the new client size.
        const LRESULT result = Dialog::WindowProc(message, wp, lp);
        OnSize(LOWORD(lp), HIWORD(lp));
        return result;
    }
    case kSliderMovedMessage:
        // lp is the slider position, and the level is its mirror. For example, with kMaxZoomLevel
        // 10, position 3 gives level 7.
        zoom_.level = kMaxZoomLevel - static_cast<int>(lp);
        ApplyZoomLevel();
        return 1;
    case WM_DESTROY:
        // Events are disconnected before the map is released, so no event reaches a map that is
        // gone.
        map_events_.Disconnect();
        map_.ReleaseDispatch();
        ready_ = false;
        break;
    default:
        break;
    }
    return Dialog::WindowProc(message, wp, lp);
}

} // namespace quillon
