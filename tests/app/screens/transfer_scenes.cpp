// The transfer dialogs in English with a few rows: the download list with a
// running, a failed and a finished file; the watermark check's list with a
// clean and a marked file; the detail list of the marked file.
#include "app/core/app_messages.h"
#include "app/core/language.h"
#include "app/core/transfers/transfer_platform_win32.h"
#include "app/core/transfers/water_mark_check.h"
#include "app/dialogs/detail_dlg.h"
#include "app/dialogs/download_dlg.h"
#include "app/dialogs/log_info_dlg.h"
#include "app/dialogs/water_mark_dlg.h"
#include "scenes.h"

#include <cstring>
#include <string>

namespace screens {
namespace {

// Builds four transfer-style dialogs in English and fills their lists with a few rows through the
// dialogs' own list messages. For each dialog it records probes with Phases: exact colours, text
// areas that must vary, and button skins. Each scene creates its dialog, shows it and pumps
// messages so it paints. It then works out cell rectangles from the fixed row and header heights,
// so the probes land right only while kRowHeight and kHeaderHeight match the list's real metrics.
// A scene returns 2 when its dialog cannot be created, and otherwise 0 or 1 as Shoot succeeds or
// fails.
constexpr COLORREF kRow = RGB(250, 250, 250), kEmptyList = RGB(30, 40, 50);
constexpr COLORREF kBackground = RGB(0xC8, 0xD2, 0xE6);
constexpr int kRowHeight = 23, kHeaderHeight = 23;

void AddRow(kestrin::CTransferListDlg& dialog, int row, const wchar_t* name)
{
    // The row index goes in wParam and the name pointer in lParam; SendMessage runs the dialog's
    // handler before it returns.
    dialog.SendMessage(kestrin::WM_LIST_ADD_ROW, row, reinterpret_cast<LPARAM>(name));
}

void SetCell(kestrin::CTransferListDlg& dialog, int row, int column, int value)
{
    // Packs the row into the low word and the column into the high word of wParam, so row 2,
    // column 1 gives 0x00010002. The raw value goes through ProgressOfRun with the dialog's
    // CurrentRun before it is sent as lParam.
    dialog.SendMessage(kestrin::WM_LIST_SET_PROGRESS, MAKELONG(row, column),
                       kestrin::ProgressOfRun(value, dialog.CurrentRun()));
}

// The middle band of a row's cell, where its text is drawn.
RECT CellText(HWND list, int row, int left, int width)
{
    // For row 1 the band's top is 23 + 1 * 23 + 5 = 51 pixels down the list's client area. Its
    // height is 23 - 10 = 13, which keeps 5 pixels clear above and below the text.
    const POINT at = ScreenPoint(list, left, kHeaderHeight + row * kRowHeight + 5);
    return RECT{at.x, at.y, at.x + width, at.y + kRowHeight - 10};
}

// What every transfer list shows: its rows' white, the dark below them, its
// header and the caption's title; and the dialog's own background beside the
// list where it has some (the detail list fills the dialog).
void ListProbes(Phases& phases, kestrin::CTransferListDlg& dialog, int rows, const POINT* background)
{
    // The client rectangle supplies the right edge. "row-blank" sits 6 pixels in from it and 10
    // pixels into the first row, where the row background shows without text.
    const RECT list = dialog.m_list.GetClientRect();
    phases.Colour("row-blank", ScreenPoint(dialog.m_list, list.right - 6, kHeaderHeight + 10), kRow);
    // This point lies past the last row at mid-width; with 3 rows it is 23 + 69 + 20 = 112 pixels
    // down.
    phases.Colour("below-rows",
                  ScreenPoint(dialog.m_list, list.right / 2, kHeaderHeight + rows * kRowHeight + 20),
                  kEmptyList);
    phases.Colour("header", ScreenPoint(dialog.m_list, 20, 5), RGB(0xEC, 0xF2, 0xFA));
    // Callers whose list covers the whole dialog pass null, so no background point is probed for
    // them.
    if (background)
        phases.Colour("background", ScreenPoint(dialog, background->x, background->y), kBackground);
    const POINT caption = ScreenPoint(dialog, 10, 4);
    // The title is checked only with Varied, over a 150 by 20 box starting at 10, 4 in the
    // dialog's coordinates.
    phases.Varied("caption-title", RECT{caption.x, caption.y, caption.x + 150, caption.y + 20}, 3);
}

} // namespace

int DownloadListScene(Phases& phases)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    kestrin::CDownLoadDlg dialog(nullptr);
    // As the main window does: made hidden at start, filled and shown later.
    if (!dialog.Create())
        return 2;
    dialog.ShowWindow(SW_HIDE);
    // Pumping while the dialog is hidden lets creation settle before any rows arrive.
    Pump(200);
    const wchar_t* names[] = {L"abc_ch1_2012.05.01.10.00.00_2012.05.01.10.15.00_0.tqv",
                              L"abc_ch2_2012.05.01.10.00.00_2012.05.01.10.15.00_0.tqv",
                              L"abc_ch3_2012.05.01.10.00.00_2012.05.01.10.15.00_0.tqv"};
    for (int row = 0; row < 3; ++row)
        AddRow(dialog, row, names[row]);
    // The values 100, -1 and 40 give the three rows different values in column 1, each converted
    // by ProgressOfRun.
    SetCell(dialog, 0, 1, 100);
    SetCell(dialog, 1, 1, -1);
    SetCell(dialog, 2, 1, 40);
    // The dialog is shown only after its rows are in. The 500 ms pump lets the list paint before
    // the probes are taken.
    dialog.ShowWindow(SW_SHOW);
    Pump(500);
    // The state column is taken to start at 70% of the list's width. For a 500-pixel list that is
    // 350, so the band runs from 354 and is 25 pixels wide.
    const int state = dialog.m_list.GetClientRect().right * 70 / 100;
    for (int row = 0; row < 3; ++row) {
        const std::string n = std::to_string(row);
        phases.Varied("name-" + n, CellText(dialog.m_list, row, 4, 200), 2);
        phases.Varied("state-" + n, CellText(dialog.m_list, row, state + 4, 25), 2);
    }
    const RECT client = dialog.GetClientRect();
    // This point is 20 pixels in and 22 pixels up from the client bottom, beside the cancel
    // button, where only the dialog background shows.
    const POINT beside_cancel{20, client.bottom - 22};
    ListProbes(phases, dialog, 3, &beside_cancel);
    // Probes the cancel button's skin 6 pixels inside its top-left corner.
    phases.Skin("cancel-skin", ScreenPoint(dialog.m_btnCancel, 6, 6), 250, true);
    const POINT cancel = ScreenPoint(dialog.m_btnCancel, 20, 5);
    phases.Varied("cancel-text", RECT{cancel.x, cancel.y, cancel.x + 40, cancel.y + 14}, 2);
    return phases.Shoot() ? 0 : 1;
}

int WaterMarkListScene(Phases& phases)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    kestrin::FileReadFiles files;
    kestrin::EngineStreamPorts ports;
    // The dialog's constructor needs a check object. Here the rows and cells are fed only by
    // messages.
    kestrin::CWaterMarkCheck check(files, ports);
    kestrin::CWaterMarkDlg dialog(nullptr, check);
    if (!dialog.Create())
        return 2;
    // Unlike the download scene, this dialog is shown before its rows are added.
    dialog.ShowWindow(SW_SHOW);
    AddRow(dialog, 0, L"clean.tqv");
    AddRow(dialog, 1, L"marked.tqv");
    for (int row = 0; row < 2; ++row) {
        SetCell(dialog, row, 1, 100);
        // Column 1 gets 100 for both rows. Column 2 gets the row index, so 0 for clean.tqv and 1
        // for marked.tqv.
        SetCell(dialog, row, 2, row);
        SetCell(dialog, row, 3, 0);
    }
    // The base class's end-of-transfer message is sent with no parameters, after every cell is
    // set.
    dialog.SendMessage(kestrin::CTransferListDlg::kTransferEndedMessage);
    Pump(500);
    const int width = dialog.m_list.GetClientRect().right;
    // Columns start at 0, 50, 60 and 80 percent of the list's width; for 400 pixels that is 0,
    // 200, 240 and 320.
    const int columns[] = {0, width * 50 / 100, width * 60 / 100, width * 80 / 100};
    for (int row = 0; row < 2; ++row) {
        const std::string n = std::to_string(row);
        phases.Varied("name-" + n, CellText(dialog.m_list, row, columns[0] + 4, 50), 2);
        phases.Varied("percent-" + n, CellText(dialog.m_list, row, columns[1] + 4, 25), 2);
        phases.Varied("verdict-" + n, CellText(dialog.m_list, row, columns[2] + 4, 50), 2);
        phases.Varied("detail-" + n, CellText(dialog.m_list, row, columns[3] + 4, 30), 2);
    }
    const POINT above_list{10, 40};
    ListProbes(phases, dialog, 2, &above_list);
    // Both buttons are probed at the same offset, and the pointer comparison picks each probe's
    // name.
    for (auto* button : {&dialog.m_btnOK, &dialog.m_btnCancel}) {
        const POINT text = ScreenPoint(*button, 20, 5);
        phases.Varied(button == &dialog.m_btnOK ? "ok-text" : "cancel-text",
                      RECT{text.x, text.y, text.x + 40, text.y + 14}, 2);
    }
    return phases.Shoot() ? 0 : 1;
}

int DetailListScene(Phases& phases)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    // Two failures of different kinds become the detail list's two rows, with their times given as
    // plain text.
    const kestrin::WaterMarkFailures failures{
        {kestrin::WaterMarkFailure::kWaterMarkError, L"2012-05-01 10:00:04"},
        {kestrin::WaterMarkFailure::kFrameError, L"2012-05-01 10:00:07"}};
    kestrin::CDetailDlg dialog(failures, nullptr);
    if (!dialog.Create())
        return 2;
    dialog.ShowWindow(SW_SHOW);
    Pump(500);
    // The time column is taken to start at 40% of the list's width.
    const int time = dialog.m_list.GetClientRect().right * 40 / 100;
    for (int row = 0; row < 2; ++row) {
        const std::string n = std::to_string(row);
        phases.Varied("kind-" + n, CellText(dialog.m_list, row, 4, 80), 2);
        phases.Varied("time-" + n, CellText(dialog.m_list, row, time + 4, 100), 2);
    }
    // The list fills this dialog, so there is no background point to probe.
    ListProbes(phases, dialog, 2, nullptr);
    return phases.Shoot() ? 0 : 1;
}

int DeviceLogScene(Phases& phases)
{
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    // Value-initialised, so any text field not copied in, such as start's logDetail, stays empty.
    LogListData start{}, stop{};
    start.logTime = 1336307400;
    std::strcpy(start.logEvent, "Start");
    std::strcpy(start.logType, "Disk");
    std::strcpy(start.logUser, "Admin");
    stop.logTime = 1336307700;
    std::strcpy(stop.logEvent, "Stop");
    std::strcpy(stop.logType, "Disk");
    std::strcpy(stop.logUser, "Admin");
    std::strcpy(stop.logDetail, "done");
    // The log holds pointers to start and stop. Both are declared before the dialog, so they
    // outlive it.
    const LogList log{&start, &stop};
    kestrin::CLogInfoDlg dialog(nullptr, log);
    if (!dialog.Create())
        return 2;
    dialog.ShowWindow(SW_SHOW);
    Pump(500);
    // The list is taken as five equal columns. For 500 pixels each is 100 wide, and cell c's band
    // starts at c * 100 + 4.
    const int column = (dialog.m_list.GetClientRect().right) / 5;
    for (int row = 0; row < 2; ++row) {
        const std::string n = std::to_string(row);
        phases.Varied("time-" + n, CellText(dialog.m_list, row, 4, 100), 2);
        // Row 0 probes columns 1 to 3 and row 1 columns 1 to 4; of the two entries, only stop sets
        // logDetail.
        for (int c = 1; c < (row == 0 ? 4 : 5); ++c)
            phases.Varied("cell-" + n + "-" + std::to_string(c),
                          CellText(dialog.m_list, row, c * column + 4, 20), 2);
    }
    const POINT above_list{10, 40};
    ListProbes(phases, dialog, 2, &above_list);
    // Probes the OK button's skin 6 pixels inside its top-left corner, as the download scene does
    // for cancel.
    phases.Skin("ok-skin", ScreenPoint(dialog.m_btnOK, 6, 6), 250, true);
    const POINT ok = ScreenPoint(dialog.m_btnOK, 25, 5);
    phases.Varied("ok-text", RECT{ok.x, ok.y, ok.x + 30, ok.y + 14}, 2);
    return phases.Shoot() ? 0 : 1;
}

} // namespace screens
