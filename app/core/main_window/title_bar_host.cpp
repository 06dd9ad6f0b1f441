// The title bar's tools that work on the main window: find, the device
// log's list and the format of the vehicle disk.
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/settings.h"
#include "app/core/video_file_manager.h"
#include "platform/scrivel/scrivel.h"

namespace kestrin {

namespace {

constexpr int kVehicleDiskReader = 1;

} // namespace

void CKestrinDlg::FindVideo(const ui::WideString& source)
{
    const MainWindowWatch watch;
    StopWaterMarkCheck();
    if (!watch.Closed())
        StartSearch(source);
}

LogList** CKestrinDlg::DeviceLogList()
{
    return &m_pStore->m_pLogList;
}

// Nothing may read the disk while it is formatted: a reader that does not
// stop in time leaves the disk as it is. Nor does the format run while a
// search's result is awaited, which would list and play what it removed; a
// search may begin inside the question or the waits.
void CKestrinDlg::FormatVehicleDisk()
{
    if (IsSearching())
        return;
    if (Box(L"HardiskFormat", kInfoBoxOkCancel) != BoxAnswer::kOk || IsSearching())
        return;
    // The waits serve the update's question, inside which the window may
    // close: then nothing is formatted.
    const MainWindowWatch watch;
    const DiskReadersStop stopped = StopDiskReaders(kTransferStopMs, [&watch] { return watch.Closed(); });
    if (watch.Closed() || IsSearching())
        return;
    if (!stopped.transfers_ended || !stopped.search_ended || !stopped.ports_closed) {
        WriteLogA(3, "", "CKestrinDlg::FormatVehicleDisk", "%s", "a reader of the disk did not end");
        EndWithBox(L"FormatFailed");
        return;
    }
    unsigned result = 1;
    {
        CFileRead reader(kVehicleDiskReader);
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        result = reader.format_disk(0);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
    if (result != 0) {
        WriteLogA(3, "", "CKestrinDlg::FormatVehicleDisk", "format_disk: %u", result);
        EndWithBox(L"FormatFailed");
        return;
    }
    if (Box(L"FormatSuc") != BoxAnswer::kWindowClosed)
        m_pPanels->ClearFileList();
}

} // namespace kestrin
