// The recording list panel beside the video grid: one row per recording of
// the last search or filter, rows of recordings that start together in one
// colour, the rows the panes play marked. A right click offers the GPS
// start preview, the slice preview and the watermark check of a row; a
// double click plays it. The two-button bar sits under the list.
#pragma once

#include "app/controls/skin_list_ctrl.h"
#include "app/core/rec_core_info.h"
#include "app/dialogs/file_list_host.h"
#include "app/dialogs/month_cal_dlg.h"
#include "app/dialogs/two_btn_dlg.h"
#include "platform/ui/dialog.h"

#include <vector>

namespace kestrin {

class CFileListDlg : public ui::Dialog
{
  public:
    enum : UINT {
        IDD = 107,
        IDC_FILE_LIST = 1010,
        ID_START_PREVIEW = 1066,
        ID_SLICE_PREVIEW = 1067,
        ID_WATER_MARK = 1068,
    };

    explicit CFileListDlg(FileListHost& host);
    ~CFileListDlg() override;

    // Replaces every row.
    void SetListData(const RecordList& records);
    void ClearList();
    // Marks (playing 1) or unmarks (0) the first row of that file name.
    void MarkPlayingFile(const ui::WideString& name, int playing);
    std::vector<CheckedRecording> CheckedRecordings() const;

    HIMAGELIST m_imageList = nullptr;
    CMonthCalDlg m_monthCalDlg;
    CTwoBtnDlg m_twoBtnDlg;
    CSkinListCtrl m_list;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

  private:
    bool CreateList();
    void LayOut(int width, int height);
    void OnRowMenu(int row);
    void OnRowMenuCommand(UINT id, int row);
    ui::WideString PathOf(int row) const;

    FileListHost& m_host;
    HFONT m_listFont = nullptr;
};

} // namespace kestrin
