// Closing the main window while a worker sends it a message and while
// workers never end: the close ends within its bound and leaves no handle
// open that it made.
#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "app/core/video_file_manager.h"
#include "main_window_fixture.h"

namespace {

using namespace main_window_test;

// The close must be over well before the process would be killed.
constexpr DWORD kCloseBoundMs = 5000;

HANDLE g_go = nullptr;
LONG g_senderDone = 0;

// An update worker that sends the main window a message once told to, then
// ends as every update worker does.
DWORD WINAPI SendingWorker(void* window)
{
    auto* dialog = static_cast<kestrin::CKestrinDlg*>(window);
    WaitForSingleObject(g_go, INFINITE);
    SendMessageW(dialog->Handle(), kestrin::WM_UPDATE_DOWNLOAD_FAILED, 0, 0);
    InterlockedExchange(&g_senderDone, 1);
    SetEvent(dialog->UpdateDoneEvent());
    return 0;
}

// An update worker that never ends.
DWORD WINAPI StuckWorker(void*)
{
    WaitForSingleObject(g_go, INFINITE);
    Sleep(INFINITE);
    return 0;
}

class MainWindowClose : public MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        g_go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        g_senderDone = 0;
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        CloseHandle(g_go);
    }
    void OpenWithUpdateWorker(kestrin::CKestrinDlg::UpdateThreadProc worker)
    {
        dialog.reset(new kestrin::CKestrinDlg);
        dialog->SetPanelCalls(&panels);
        dialog->SetUpdateThreadProc(worker);
        ASSERT_TRUE(dialog->Create(nullptr));
        Pump(100);
    }
    // Sends WM_CLOSE on this thread, as the system would; the time it took.
    DWORD TimedClose()
    {
        const DWORD start = GetTickCount();
        dialog->SendMessage(WM_CLOSE);
        return GetTickCount() - start;
    }
};

TEST_F(MainWindowClose, AWorkerInsideSendMessageDoesNotHoldTheClose)
{
    DWORD handles_before = 0, handles_after = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles_before);
    OpenWithUpdateWorker(&SendingWorker);
    // The worker sends while this thread pumps nothing: it is blocked in
    // SendMessage when the close begins.
    SetEvent(g_go);
    Sleep(200);
    EXPECT_EQ(g_senderDone, 0);
    const DWORD took = TimedClose();
    EXPECT_EQ(g_senderDone, 1) << "the close did not serve the worker's message";
    EXPECT_LT(took, 2000u) << "the close waited for its bound";
    EXPECT_FALSE(dialog->IsWindowVisible());
    Close();
    Sleep(100); // the worker's own exit
    GetProcessHandleCount(GetCurrentProcess(), &handles_after);
    EXPECT_LE(handles_after, handles_before);
}

TEST_F(MainWindowClose, WorkersThatNeverEndDoNotHoldTheClose)
{
    OpenWithUpdateWorker(&StuckWorker);
    SetEvent(g_go);
    // A second search that never comes back from the disk library.
    FAKEDC_HoldSearch(1);
    dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
    ASSERT_TRUE(PumpUntil([] { return FAKEDC_SearchesWaiting() == 1; }));
    const DWORD took = TimedClose();
    EXPECT_LT(took, kCloseBoundMs);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->Store(), nullptr);
    EXPECT_EQ(dialog->Player(), nullptr);
}

} // namespace
