// What the transfer dialogs share: their report lists with columns sized in
// percents of the list, and the row messages the main window sends them.
#pragma once

#include "app/controls/skin_list_ctrl.h"
#include "app/core/common_dlg.h"

#include <windows.h>

#include <atomic>

namespace kestrin {

struct ListColumn
{
    const wchar_t* key; // of the dialog's language section
    int percent;        // of the list's width less its scroll bar
};

// Makes the list in rect (with its bars) and its columns.
bool CreateTransferList(CSkinListCtrl& list, HWND parent, UINT id, const RECT& rect, const wchar_t* section,
                        const ListColumn* columns, int count);
// WM_LIST_ADD_ROW and WM_LIST_CLEAR; true when the message was one.
bool HandleListRowMessage(CSkinListCtrl& list, UINT message, WPARAM wp, LPARAM lp);
// A check's cell from WM_LIST_SET_PROGRESS, texts of the dialog's section:
// column 1 the percent, 2 the verdict (0 unaltered, 1 altered), 3 "Detail".
void SetCheckCell(CSkinListCtrl& list, const wchar_t* section, int row, int column, int value);
// WM_LIST_SET_PROGRESS's lParam: the cell's value (-1..100) and the list's
// run it is for (CurrentRun(), its low 16 bits); wParam MAKEWPARAM(row,
// column). A list drops a value of a run before its current one.
inline LPARAM ProgressOfRun(int value, unsigned run)
{
    return MAKELPARAM(static_cast<WORD>(value), static_cast<WORD>(run));
}

// A skinned dialog around one transfer list: its size, place and title, and
// the list messages of the main window.
class CTransferListDlg : public CCommonDlg
{
  public:
    // Posted from a worker's thread when its transfer ended; wParam: the
    // run, as CurrentRun() gave it.
    static constexpr UINT kTransferEndedMessage = WM_APP + 1;

    CTransferListDlg(UINT template_id, HWND parent) : CCommonDlg(template_id, parent) {}

    // The main window shows the dialog for a new run: the handler of an
    // older run's box, which ends when the box does, leaves it shown, and
    // an older run's end and cells, posted before this one began, do
    // nothing.
    void BeginRun() { ++m_nRun; }
    // Read by the run's worker, which carries it in its end messages.
    unsigned CurrentRun() const { return m_nRun; }
    // Posts a cell's value for the current run; from any thread.
    void PostCell(unsigned row, int column, int value);

    CSkinListCtrl m_list;

  protected:
    // The base dialog's set-up, then the size, centred over the parent,
    // and the title of the language file.
    bool SetUpFrame(int width, int height, const wchar_t* section, const wchar_t* title_key);
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    // WM_LIST_SET_PROGRESS of the current run.
    virtual void SetProgress(int /*row*/, int /*column*/, int /*value*/) {}
    virtual void OnTransferEnded() {}
    // Ends the dialog unless a new run began since run was read.
    void EndRun(unsigned run, INT_PTR result)
    {
        if (m_nRun == run)
            EndDialog(result);
    }

    std::atomic<unsigned> m_nRun{0};
};

} // namespace kestrin
