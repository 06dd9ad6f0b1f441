// OK of the settings dialog: the checks, then the writes in their order,
// the messages to the main window and the maps, and the restart.
#include "app/core/app_messages.h"
#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/config/config_host.h"
#include "app/dialogs/config/config_ini_store.h"

namespace kestrin {

namespace {

constexpr int kNormalPlayMode = 1023;
constexpr int kCheckedLayouts[] = {4, 6, 8, 9, 16};

// The questions go to message boxes over the dialog, which the main window's
// close ends with No; the map windows learn of a change by posted messages.
class DialogSide : public SaveDialogSide
{
  public:
    DialogSide(ConfigHost* host, HWND dialog) : host_(host), dialog_(dialog) {}
    bool Confirm(const wchar_t* text_key) override
    {
        return ShowKeyInfoBox(dialog_, text_key, kInfoBoxYesNo) == IDOK;
    }
    void NotifyMaps(MapChange change) override
    {
        if (!host_)
            return;
        HWND maps[2] = {};
        host_->ConfigMapWindows(maps);
        for (HWND map : maps)
            ::PostMessageW(map, WM_MAP_CONFIG_CHANGED, static_cast<WPARAM>(change), 0);
    }

  private:
    ConfigHost* host_;
    HWND dialog_;
};

} // namespace

void CConfigDlg::OnOK()
{
    if (!CheckPaths() || (m_bOtherPage && !CheckMapFile()))
        return;
    // A Window page whose layouts did not all load still shows and edits
    // those that did.
    const bool layouts = m_cbLayout.Handle() != nullptr;
    if (layouts)
        for (int panes : kCheckedLayouts)
            if (!CheckLayoutChannels(panes))
                return;
    ConfigIniStore config;
    const bool avi = m_rdoAvi.SendMessage(BM_GETCHECK) == BST_CHECKED;
    SavePaths(config, PathChoice{m_edtPicture.GetWindowText(), m_edtVideo.GetWindowText(),
                                 m_edtAvi.GetWindowText(), avi});
    if (layouts)
        SaveLayouts();
    if (m_pHost)
        m_pHost->ApplyWindowCount(GetLayoutWindowCount());
    // The Other page's controls are made only with it; unmade, they would
    // read as a track turned off.
    if (m_bOtherPage)
        SaveMapAndLanguage();
    if (m_pHost)
        m_pHost->SetPlayBarMode(kNormalPlayMode);
    CCommonDlg::OnOK();
}

void CConfigDlg::SaveMapAndLanguage()
{
    ConfigIniStore config;
    DialogSide side(m_pHost, Handle());
    const MainWindowWatch watch;
    const MapLanguageSaved saved = kestrin::SaveMapAndLanguage(config, OtherPageChoice(), side);
    if (!saved.pending_map_path.IsEmpty())
        m_strPendingMapPath = saved.pending_map_path;
    if (!saved.pending_map_type.IsEmpty())
        m_strPendingMapType = saved.pending_map_type;
    // A main window that closed while a question was open starts nothing.
    if (saved.restart && m_pHost && !watch.Closed()) {
        m_pHost->SetRestart();
        ::PostMessageW(m_pHost->ConfigMainWindow(), WM_CLOSE, 0, 0);
    }
}

} // namespace kestrin
