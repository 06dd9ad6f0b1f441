// The main window's frame: its rounded region, the placement of its panels
// and its background.
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/main_window/main_layout.h"
#include "app/dialogs/video_group_dlg.h"
#include "platform/ui/gdi.h"

namespace kestrin {

namespace {

// Shows as well as moves, so a panel hidden by the full-screen layout comes back when the normal
// layout places it again; the move asks for a repaint.
void Place(ui::Window& panel, const PanelRect& r)
{
    panel.MoveWindow(r.x, r.y, r.width, r.height, true);
    panel.ShowWindow(SW_SHOW);
}

} // namespace

void CKestrinDlg::OnSize(UINT type, int cx, int cy)
{
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // When the window is maximised outside full screen, the work area's right and bottom edges
    // replace the size the message gave; the region and SetWindowPos below use that size.
    MaximisedSize(type == SIZE_MAXIMIZED, m_bFullScreen != 0, work.right, work.bottom, &cx, &cy);
    // Round only the bottom corners: the top band covers the upper ones.
    HRGN region = CreateRoundRectRgn(0, 0, cx + 1, cy + 1, m_nCornerRadius, m_nCornerRadius);
    // The region's right and bottom edges are excluded, hence the +1. A band 2 * radius deep from
    // the top is OR-ed into the rounded rectangle, which squares off the upper corners; CombineRgn
    // writes into region, so the band can be deleted at once.
    HRGN top = CreateRectRgn(0, 0, cx + 1, 2 * m_nCornerRadius);
    CombineRgn(region, region, top, RGN_OR);
    DeleteObject(top);
    SetWindowRgn(Handle(), region, TRUE); // the window owns the region now
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutChildren();
    Default();
}

void CKestrinDlg::LayoutChildren()
{
    // OnSize can come before the panels and the video group exist; until all of them are windows,
    // nothing is placed.
    for (ui::Window* panel : {static_cast<ui::Window*>(&m_titleBar), static_cast<ui::Window*>(&m_fileList),
                              static_cast<ui::Window*>(&m_liveMap), static_cast<ui::Window*>(&m_previewMap),
                              static_cast<ui::Window*>(&m_playBar), static_cast<ui::Window*>(&m_timeLine)})
        if (!panel->IsWindow())
            return;
    if (!m_videoGroup || !m_videoGroup->IsWindow())
        return;
    const RECT client = GetClientRect();
    const MainLayout layout =
        ComputeMainLayout(client.left, client.top, client.right, client.bottom, m_bFullScreen != 0,
                          {m_nTitleHeight, m_nPlayBarHeight, m_nTimeLineHeight});
    // Full screen hides the title bar, file list and time line and places only the grid and the
    // play bar; the maps are left where they are.
    if (!layout.side_panels_shown) {
        for (ui::Window* panel :
             {static_cast<ui::Window*>(&m_titleBar), static_cast<ui::Window*>(&m_fileList),
              static_cast<ui::Window*>(&m_timeLine)})
            panel->ShowWindow(SW_HIDE);
        Place(*m_videoGroup, layout.video_grid);
        Place(m_playBar, layout.play_bar);
        return;
    }
    Place(m_titleBar, layout.title_bar);
    Place(m_fileList, layout.file_list);
    if (m_bMapsUnplaced) {
        // The maps are pop-up windows: placed once, then the user's.
        m_bMapsUnplaced = FALSE;
        POINT corners[2] = {{layout.maps.x, layout.maps.y},
                            {layout.maps.x + layout.maps.width, layout.maps.y + layout.maps.height}};
        // Pop-up windows take screen coordinates, so the two corners of the client rectangle are
        // mapped to the screen; both maps get the same rectangle.
        MapWindowPoints(Handle(), nullptr, corners, 2);
        for (CMapDlg* map : {&m_liveMap, &m_previewMap})
            map->MoveWindow(corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                            corners[1].y - corners[0].y);
    }
    Place(*m_videoGroup, layout.video_grid);
    Place(m_playBar, layout.play_bar);
    Place(m_timeLine, layout.time_line);
    // Each normal layout, every resize included, puts the time line back to range 0..1000 and
    // position 0.
    m_pPanels->InitTimeLineRange();
}

BOOL CKestrinDlg::OnEraseBkgnd(HDC dc)
{
    RECT r = GetWindowRect();
    // The window rectangle mapped into client coordinates covers the whole window, and all of it
    // is filled black.
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
    ui::Dc(dc).FillSolidRect(r, RGB(0, 0, 0));
    return FALSE;
}

void CKestrinDlg::OnPaint()
{
    if (!IsIconic(Handle())) {
        Default();
        return;
    }
    ui::PaintDc dc(Handle());
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.Handle()), 0);
    const RECT client = GetClientRect();
    // Centres the icon; the +1 rounds an odd margin up, e.g. client 37 wide and icon 32 give x =
    // (37 - 32 + 1) / 2 = 3.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
}

} // namespace kestrin
