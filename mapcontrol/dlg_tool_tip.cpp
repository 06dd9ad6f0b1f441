/*
 * Sets up and fills the info pop-up. OnInitDialog subclasses the two link lines and the close
 * button and shapes the window from its background bitmap. SetLinkTarget points both link lines at
 * the window that takes the clicks. SetInfo lays out each child from top to bottom, then fills the
 * texts and link parts. OnCancel clears the object id before closing, so ObjectId reads empty
 * afterwards.
 */
#include "mapcontrol/dlg_tool_tip.h"

#include "mapcontrol/map_texts.h"
#include "mapcontrol/model/language_text.h"
#include "mapcontrol/model/link_text.h"
#include "mapcontrol/quillon_resources.h"

namespace quillon {
namespace {

constexpr int kLineHeight = 13;

// Maps a mode to the kind string sent with each link; an unlisted value falls through to the point
// kind "4".
const wchar_t* LinkKind(TipLinkMode mode)
{
    switch (mode) {
    case kPlaybackLinks:
        return L"3";
    case kVehicleLinks:
        return L"2";
    case kPointLinks:
        break;
    }
    return L"4";
}

} // namespace

CDlgToolTip::CDlgToolTip() : CBitmapDialog(IDD_TOOL_TIP)
{
}

BOOL CDlgToolTip::OnInitDialog()
{
    CBitmapDialog::OnInitDialog();
    link_line_.SubclassDlgItem(IDC_TIP_LINKS, Handle());
    area_track_line_.SubclassDlgItem(IDC_TIP_AREA_TRACK, Handle());
    close_button_.SubclassDlgItem(IDCANCEL, Handle());
    SetBitmap(IDB_TIP_BACKGROUND);
    SetRegionFromBitmap(true);
    SetKeyColour(RGB(255, 255, 255));
    // The region is made only after the bitmap and key colour are set, so the white pixels of the
    // background are cut out of the window.
    MakeRegion();
    SetTransparentStatics(true);
    SetDragByBody(false);
    close_button_.SetSkin(IDB_TIP_CLOSE, IDB_TIP_CLOSE_DOWN, IDB_TIP_CLOSE_DOWN);
    return TRUE;
}

void CDlgToolTip::OnCancel()
{
    object_id_.clear();
    CBitmapDialog::OnCancel();
}

void CDlgToolTip::SetLinkTarget(HWND target)
{
    link_line_.SetNotify(target, kTipLinkMessage);
    area_track_line_.SetNotify(target, kTipLinkMessage);
}

void CDlgToolTip::SetInfo(const TipFill& fill)
{
    const RECT client = GetClientRect();
    const int l = client.left, t = client.top, r = client.right;
    int title_width;
    {
        ui::ClientDc dc(Handle());
        title_width = dc.GetTextExtent(fill.title.c_str(), static_cast<int>(fill.title.size())).cx;
    }
    const int lines = CountDetailLines(fill.details);
    auto place = [&](int id, int x, int y, int width, int height) {
        ::MoveWindow(GetDlgItem(id), x, y, width, height, TRUE);
    };
    place(IDCANCEL, r - 40, t + 10, 15, 15);
    place(IDC_TIP_TITLE, l + (r - l) / 2 - title_width / 2, t + 15, title_width, kLineHeight);
    place(IDC_TIP_DETAILS, l + 20, t + 46, r - l - 30, kLineHeight * lines);
    // A layout trace with t 0 and three detail lines: details at y 46, 39 pixels high; links at
    // 85; the area-track line at 98; the position at 111, or at 98 without a vehicle.
    int y = t + 46 + kLineHeight * lines;
    if (fill.links.empty()) {
        // With no links, the line is shrunk to zero size at the corner rather than hidden.
        place(IDC_TIP_LINKS, l, t, 0, 0);
    } else {
        place(IDC_TIP_LINKS, l + 20, y, r - l - 30, kLineHeight);
        y += kLineHeight;
    }
    if (fill.vehicle) {
        place(IDC_TIP_AREA_TRACK, l + 20, y, r - l - 30, kLineHeight);
        y += kLineHeight;
    } else {
        place(IDC_TIP_AREA_TRACK, l, t, 0, 0);
    }
    place(IDC_TIP_POSITION, l + 20, y, r - l - 30, 2 * kLineHeight);

    SetDlgItemTextW(Handle(), IDC_TIP_TITLE, fill.title.c_str());
    SetDlgItemTextW(Handle(), IDC_TIP_DETAILS, fill.details.c_str());

    link_line_.Clear();
    // The label part has an empty link, so it is drawn as plain text ahead of the links.
    link_line_.AddPart(fill.link_label, L"");
    for (const std::wstring& link : fill.links)
        link_line_.AddPart(link, LinkKind(fill.mode));
    link_line_.Layout();
    link_line_.Invalidate();

    // Without a vehicle, the area-track line keeps its old parts but has zero size from the layout
    // above.
    if (fill.vehicle) {
        const TipVehicle& vehicle = *fill.vehicle;
        area_track_line_.Clear();
        area_track_line_.AddPart(GetLanguageText(L"Info:"), L"");
        if (vehicle.has_area)
            area_track_line_.AddPart(GetLanguageText(vehicle.area_shown ? L"Hide area" : L"Display area"),
                                     L"1");
        if (vehicle.has_track)
            area_track_line_.AddPart(GetLanguageText(vehicle.track_shown ? L"Hide trace" : L"Display trace"),
                                     L"0");
        area_track_line_.Layout();
        area_track_line_.Invalidate();
    }
    const std::wstring position = FillPlaceholder(GetLanguageText(L"Position:  %s"), fill.position);
    SetDlgItemTextW(Handle(), IDC_TIP_POSITION, position.c_str());
    Invalidate();
}

} // namespace quillon
