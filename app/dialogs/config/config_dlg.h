// The settings dialog (empty template 111): the output folders and download
// type (page Path), the pane layouts with each pane's channel (page
// Window), the map file, map kind, track display and language (page
// Other). OK checks and writes config.ini, tells the map windows and the
// main window what changed and, for a confirmed map or language change,
// restarts the program. Run it as `CConfigDlg dlg(parent); dlg.DoModal();`.
#pragma once

#include "app/controls/simple_combo.h"
#include "app/controls/simple_edit.h"
#include "app/controls/simple_tab.h"
#include "app/controls/skin_button.h"
#include "app/core/common_dlg.h"
#include "app/dialogs/config/pane_channels.h"
#include "app/dialogs/config/settings_save.h"

#include <memory>
#include <vector>

namespace kestrin {

class ConfigHost;

class CConfigDlg : public CCommonDlg
{
  public:
    enum : int {
        IDD = 111,
        IDC_TAB = 1040,
        IDC_BROWSE_PICTURE = 1057,
        IDC_BROWSE_VIDEO = 1058,
        IDC_BROWSE_AVI = 1059,
        IDC_PICTURE_PATH = 1060,
        IDC_VIDEO_PATH = 1061,
        IDC_AVI_PATH = 1062,
        IDC_PICTURE_LABEL = 1063,
        IDC_VIDEO_LABEL = 1064,
        IDC_AVI_LABEL = 1065,
        IDC_FIRST_CHANNEL = 1071, // pane 1; pane 16 is 1086
        IDC_LAYOUT = 1087,
        IDC_LAYOUT_LABEL = 1088,
        IDC_FIRST_PANE_LABEL = 1089, // pane 1; pane 16 is 1104
        IDC_FIRST_LINE = 1105,       // six lines, to 1110
        IDC_TYPE_GROUP = 1111,
        IDC_TQV_TYPE = 1112,
        IDC_AVI_TYPE = 1113,
        IDC_BROWSE_MAP = 1135,
        IDC_MAP_LABEL = 1136,
        IDC_MAP_PATH = 1137,
        IDC_VECTOR_MAP = 1138,
        IDC_WEB_MAP = 1139,
        IDC_MAP_GROUP = 1140,
        IDC_LANGUAGE_GROUP = 1141,
        IDC_CHINESE = 1143,
        IDC_ENGLISH = 1144,
        IDC_SHOW_TRACK = 1149,
    };
    enum : int {
        kPathPage = 0,
        kWindowPage = 1,
        kOtherPage = 2,
    };

    // Without a parent the main window owns the dialog.
    explicit CConfigDlg(HWND parent = nullptr);
    ~CConfigDlg() override;

    CxSkinButton m_btnOK, m_btnCancel;
    CSimpleTab m_tab;
    // Path page.
    CSimpleEdit m_edtPicture, m_edtVideo, m_edtAvi;
    CxSkinButton m_btnPicture, m_btnVideo, m_btnAvi;
    ui::Static m_stPicture, m_stVideo, m_stAvi;
    ui::Button m_grpType, m_rdoTqv, m_rdoAvi;
    // Window page.
    CSimpleCombo m_cbLayout;
    ui::Static m_stLayout;
    ui::Button m_frame;
    std::vector<std::unique_ptr<CSimpleCombo>> m_cbChannels;
    std::vector<std::unique_ptr<ui::Static>> m_stPanes;
    std::vector<std::unique_ptr<ui::Static>> m_lines;
    PaneChannels m_paneChannels;
    // Other page.
    CxSkinButton m_btnMapFile;
    ui::Static m_stMapPath;
    CSimpleEdit m_edtMapPath;
    ui::Button m_rdoWebMap, m_rdoVectorMap, m_chkTrack;
    ui::Button m_grpMap, m_grpLanguage;
    ui::Button m_rdoChinese, m_rdoEnglish;
    // A map change declined at OK, written when the dialog goes.
    ui::WideString m_strPendingMapPath, m_strPendingMapType;
    ui::Brush m_brBack;

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;

  private:
    bool CreatePages();
    bool CreateFrame();
    bool CreatePathPage();
    bool CreateWindowPage();
    bool CreateOtherPage();
    void OnTabSelChange();
    void ShowPathPage(bool show);
    void ShowWindowFrame(bool show);
    void ShowOtherPage(bool show);
    // Folder choice for one path edit.
    void OnBrowseFolder(CSimpleEdit& edit, const wchar_t* tip_key);
    void OnBrowseMapFile();
    void OnMapTypeClicked();
    void SetFormattingRect(CSimpleEdit& edit);
    // Window page.
    void OnLayoutSelChange();
    void ShowLayout(int panes);
    void OnChannelSelChange(int id);
    int ChosenPaneCount() const;
    bool CheckLayoutChannels(int panes);
    void SaveLayouts();
    // OK.
    bool CheckPaths();
    bool CheckMapFile();
    OtherChoice OtherPageChoice() const;
    void SaveMapAndLanguage();
    bool IsTransparentControl(int id) const;
    // The tab control and a child in the dialog's client coordinates.
    RECT TabRect() const { return ChildRect(m_tab); }
    RECT ChildRect(const ui::Window& child) const;

    ConfigHost* m_pHost;
    // Made only after the Window page was made completely.
    bool m_bOtherPage = false;
};

} // namespace kestrin
