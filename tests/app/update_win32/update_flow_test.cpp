// The main window's update flow against a server on 127.0.0.1: the
// installer starts only when it arrived whole and as described, names from
// the server stay in the Update folder, results show as boxes, and a close
// during a stalled download ends within its bound.
#include "app/core/app_messages.h"
#include "app/core/application/kestrin_app.h"
#include "app/core/settings.h"
#include "loopback_http_server.h"
#include "main_window_fixture.h"
#include "platform/ui/text_placeholders.h"
#include "update_files.h"

#include <cstdio>

namespace {

using namespace main_window_test;
using namespace update_test;

constexpr DWORD kCloseBoundMs = 5000;
// A close that waits for nothing that cannot end: well inside its bound.
constexpr DWORD kPromptCloseMs = 2000;
// A transfer blocked on a silent server ends when Cancel closes its
// handles, or (where closing does not abort a blocked read, as under Wine)
// at the receive time-out of 10 s.
constexpr DWORD kBlockedTransferEndMs = 15000;

bool PumpWithin(DWORD ms, const std::function<bool()>& done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms)
            return false;
        Pump(10);
    }
    return true;
}

const wchar_t* const kResultKeys[] = {L"VersionIsNew", L"ConnectFailed",    L"ServAddrError",
                                      L"NotSupport",   L"CreateFileFailed", L"DownloadFailed"};

class UpdateFlow : public MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        folder = kestrin::GetModuleFolder().str();
        WriteFileBytes(folder + L"version.xml", Description("2.0", L"http://127.0.0.1/old.exe"));
        DeleteFileW((folder + L"version_new.xml").c_str());
        update = FreshFolder(L"Update");
        kestrin::WriteConfigString(server.Url("/app").c_str(), L"Path", L"Upgrade");
        installer = ReadFileBytes(folder + L"update_test_installer.exe");
        ASSERT_FALSE(installer.empty());
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        kestrin::WriteConfigString(L"", L"Path", L"Upgrade");
    }
    // 2.1 offered, its installer served at /pkg/name.
    void Offer(const std::string& name, const Reply& package, const std::string& digest)
    {
        server.Serve("/pkg/" + name, package);
        server.Serve("/app/version.xml", Reply{200, Description("2.1", server.Url("/pkg/" + name), digest)});
    }
    void OpenWithUpdates()
    {
        dialog.reset(new kestrin::CKestrinDlg);
        dialog->SetPanelCalls(&panels);
        dialog->SetUpdateThreadProc(&kestrin::CKestrinDlg::UpdateThread);
        ASSERT_TRUE(dialog->Create(nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    // The installer's transfer stops a third of the way until the event
    // that this gives is set.
    HANDLE OfferAHeldInstaller(const std::string& digest)
    {
        HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        Reply held{200, installer};
        held.sendOnly = installer.size() / 3;
        held.release = release;
        Offer("Setup.exe", held, digest);
        return release;
    }
    // The installer's transfer stops a third of the way and stays open.
    void OpenOnAStalledDownload()
    {
        Reply stalled{200, installer};
        stalled.sendOnly = installer.size() / 3;
        stalled.stall = true;
        Offer("Setup.exe", stalled, "");
        OpenWithUpdates();
    }
    bool UpdateThreadEnded(DWORD ms = 10000)
    {
        return PumpWithin(
            ms, [this] { return WaitForSingleObject(dialog->UpdateDoneEvent(), 0) == WAIT_OBJECT_0; });
    }
    bool AnyResultBoxShown()
    {
        for (const wchar_t* key : kResultKeys)
            if (BoxShown(key))
                return true;
        return false;
    }
    // The boxes whose text holds part.
    int BoxesWith(const wchar_t* part)
    {
        int count = 0;
        for (const std::wstring& text : boxes.texts)
            count += text.find(part) != std::wstring::npos;
        return count;
    }
    bool BoxShown(const wchar_t* key)
    {
        for (const std::wstring& text : boxes.texts)
            if (text == Text(key))
                return true;
        return false;
    }
    // The user's check: the installed version's box is answered, then the
    // check runs; its end.
    bool CheckByHand()
    {
        dialog->SendMessage(kestrin::WM_CHECK_VERSION);
        return UpdateThreadEnded();
    }

    LoopbackHttpServer server;
    std::wstring folder, update;
    std::string installer;
};

TEST_F(UpdateFlow, AWholeInstallerRunsAndTheWindowCloses)
{
    struct Case
    {
        const char* name;
        bool digest;
    };
    for (const Case& c : {Case{"Setup.exe", true}, Case{"SetupNoDigest.exe", false}}) {
        Offer(c.name, Reply{200, installer}, c.digest ? Sha256Hex(installer) : "");
        OpenWithUpdates();
        const std::wstring target = update + std::wstring(c.name, c.name + strlen(c.name));
        EXPECT_TRUE(PumpUntil([&] { return FileExists(target + L".ran"); }))
            << c.name << ": the installer did not run";
        EXPECT_TRUE(PumpUntil([this] { return !dialog->IsWindowVisible(); }))
            << c.name << ": the window stayed";
        EXPECT_EQ(ReadFileBytes(target), installer) << c.name;
        EXPECT_EQ(BoxesWith(L"2.1"), 1) << c.name << ": the question";
        EXPECT_FALSE(AnyResultBoxShown()) << c.name;
        Close();
        boxes.texts.clear();
    }
}

TEST_F(UpdateFlow, AnInstallerNotAsDescribedIsDeletedAndNeverRuns)
{
    std::string wrong = Sha256Hex(installer);
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    Reply cut{200, installer};
    cut.sendOnly = installer.size() / 2;
    struct Case
    {
        const char* what;
        Reply reply;
        std::string digest;
    };
    for (const Case& c : {Case{"wrong digest", Reply{200, installer}, wrong}, Case{"cut short", cut, ""},
                          Case{"cut short with digest", cut, Sha256Hex(installer)}}) {
        Offer("Setup.exe", c.reply, c.digest);
        OpenWithUpdates();
        ASSERT_TRUE(UpdateThreadEnded()) << c.what;
        Pump(300);
        EXPECT_FALSE(FileExists(update + L"Setup.exe")) << c.what;
        EXPECT_FALSE(FileExists(update + L"Setup.exe.ran")) << c.what;
        EXPECT_TRUE(dialog->IsWindowVisible()) << c.what;
        EXPECT_FALSE(dialog->ProgressDialog().IsWindowVisible()) << c.what;
        EXPECT_TRUE(BoxShown(L"DownloadFailed")) << c.what;
        Close();
        boxes.texts.clear();
    }
}

TEST_F(UpdateFlow, ANameThatLeavesTheUpdateFolderIsRefused)
{
    server.Serve("/app/version.xml", Reply{200, Description("2.1", server.Url("/pkg/..\\..\\evil.exe"))});
    OpenWithUpdates();
    ASSERT_TRUE(UpdateThreadEnded());
    Pump(200);
    EXPECT_EQ(server.AllRequests(), 1) << "only the description is asked for";
    EXPECT_FALSE(FileExists(folder + L"evil.exe"));
    EXPECT_TRUE(BoxShown(L"DownloadFailed"));
}

TEST_F(UpdateFlow, TheAutomaticCheckIsSilentAndTheUsersCheckShowsTheResult)
{
    OpenWithUpdates(); // 404 for the description
    ASSERT_TRUE(UpdateThreadEnded());
    Pump(200);
    EXPECT_FALSE(AnyResultBoxShown());
    EXPECT_FALSE(FileExists(folder + L"version_new.xml"));

    ASSERT_TRUE(CheckByHand());
    Pump(200);
    EXPECT_TRUE(BoxShown(L"DownloadFailed"));
    EXPECT_FALSE(FileExists(folder + L"version_new.xml"));
    EXPECT_EQ(server.Requests("/app/version.xml"), 2);

    kestrin::WriteConfigString(L"ftp://127.0.0.1/app", L"Path", L"Upgrade");
    ASSERT_TRUE(CheckByHand());
    Pump(200);
    EXPECT_TRUE(BoxShown(L"NotSupport"));
    EXPECT_EQ(server.AllRequests(), 2) << "an ftp address is never asked";
}

TEST_F(UpdateFlow, CancelOfTheProgressDialogNeverInstalls)
{
    OpenOnAStalledDownload();
    ASSERT_TRUE(PumpUntil([this] { return dialog->ProgressDialog().IsWindowVisible(); }));
    dialog->ProgressDialog().SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(dialog->ProgressDialog().IsWindowVisible());
    ASSERT_TRUE(UpdateThreadEnded(kBlockedTransferEndMs));
    Pump(300);
    EXPECT_FALSE(FileExists(update + L"Setup.exe"));
    EXPECT_FALSE(FileExists(update + L"Setup.exe.ran"));
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_FALSE(AnyResultBoxShown()) << "the automatic check shows no result after a cancel";
}

TEST_F(UpdateFlow, ACloseDuringAStalledDownloadEndsWithinItsBound)
{
    OpenOnAStalledDownload();
    ASSERT_TRUE(PumpUntil([this] { return dialog->ProgressDialog().IsWindowVisible(); }));
    const DWORD start = GetTickCount();
    dialog->SendMessage(WM_CLOSE);
    EXPECT_LT(GetTickCount() - start, kCloseBoundMs);
    EXPECT_FALSE(dialog->IsWindowVisible());
    // The window object outlives the update thread, as the process does.
    EXPECT_TRUE(PumpWithin(kBlockedTransferEndMs, [this] { return server.StalledClientLeft(); }))
        << "the transfer was not closed";
    ASSERT_TRUE(UpdateThreadEnded(kBlockedTransferEndMs));
    EXPECT_FALSE(FileExists(update + L"Setup.exe"));
    EXPECT_FALSE(FileExists(update + L"Setup.exe.ran"));
}

// Closes the program's window, once its update's progress shows, while a
// search of the disk that never returns takes the close's whole deadline.
void CALLBACK CloseWhileDownloading(HWND, UINT, UINT_PTR timer, DWORD)
{
    auto* main = static_cast<kestrin::CKestrinDlg*>(kestrin::theApp.m_pMainWnd);
    if (!main || !main->ProgressDialog().IsWindowVisible())
        return;
    KillTimer(nullptr, timer);
    FAKEDC_HoldSearch(1);
    main->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
    PumpUntil([] { return FAKEDC_SearchesWaiting() == 1; });
    main->SendMessage(WM_CLOSE);
}

// The program's own run of its window, whose close cannot wait for the
// update thread (a stalled download): the thread ends after the run on what
// it uses and says so on the window's event, and the program ends with code
// 0 and no dump.
TEST_F(UpdateFlow, AnUpdateThreadThatOutlivesTheProgramsCloseEndsOnWhatItUses)
{
    ExpectACleanEnd([this] {
        const Watchdog bound(60000);
        HANDLE release = OfferAHeldInstaller("");
        // Made here first, the window's event is this one.
        HANDLE update_done = CreateEventW(nullptr, TRUE, TRUE, L"EventAutoUpdateThreadEnd");
        SetTimer(nullptr, 0, 50, &CloseWhileDownloading);
        kestrin::RunMainWindow(kestrin::theApp);
        const bool left_running = WaitForSingleObject(update_done, 0) == WAIT_TIMEOUT;
        SetEvent(release);
        const bool ended = PumpWithin(kBlockedTransferEndMs, [update_done] {
            return WaitForSingleObject(update_done, 0) == WAIT_OBJECT_0;
        });
        if (!left_running)
            std::fprintf(stderr, "the close waited for the update thread\n");
        if (!ended)
            std::fprintf(stderr, "the update thread's end was not signalled\n");
        return left_running && ended;
    });
}

// A close in the middle of a handler's box, as the program makes it: the
// "No disk!" box of a search started from the shown window is open when the
// update's download completes; the box's loop takes the posted completion,
// the installer starts and the window closes. The search's handler returns
// at once, and the program ends with code 0 and no dump.
TEST_F(UpdateFlow, AnUpdateThatCompletesUnderASearchsBoxEndsTheProgramCleanly)
{
    ExpectACleanEnd([this] {
        const Watchdog bound(30000);
        HANDLE release = OfferAHeldInstaller(Sha256Hex(installer));
        OpenWithUpdates();
        PumpUntil([this] { return dialog->ProgressDialog().IsWindowVisible(); });
        FAKEDC_SetResult("DC_SearchRecords", -1, ERROR_FILE_NOT_FOUND);
        boxes.steps[Text(L"No disk!")] = [release](HWND) { SetEvent(release); };
        dialog->StartSearch(kestrin::LoadText(L"Vehicle HDD"));
        const bool ended =
            PumpUntil([this] { return FileExists(update + L"Setup.exe.ran") && !dialog->IsWindowVisible(); });
        return ended && BoxShown(L"No disk!");
    });
}

// The update flow's handlers that show a box, each closed while its box is
// open (the rows of the main window's table that need the update server),
// one after another in a process of their own. The close waits for no
// thread that waits for its box's answer (the question's), and the window
// object goes right after it.
struct UpdateRow
{
    const char* handler;
    std::wstring text;
    std::function<void()> run;
};

std::wstring Filled(const wchar_t* key, std::initializer_list<std::wstring_view> values)
{
    return ui::FillPlaceholders(kestrin::LoadText(key).c_str(), values);
}

TEST_F(UpdateFlow, EveryUpdateBoxThatTheWindowClosesUnderEndsTheProgramWithCodeZeroAndNoDump)
{
    const UpdateRow rows[] = {
        {"OnNewVersion", Filled(L"VersionIsOld", {L"2.1", L"\n  1. one"}),
         [this] {
             Offer("Setup.exe", Reply{200, installer}, "");
             OpenWithUpdates();
         }},
        {"OnCheckVersion", Filled(L"CurrentVersion", {L"2.0"}),
         [this] {
             server.Serve("/app/version.xml", Reply{404, ""});
             OpenWithUpdates();
             UpdateThreadEnded();
             dialog->SendMessage(kestrin::WM_CHECK_VERSION);
         }},
        {"OnUpdateResult", kestrin::LoadText(L"DownloadFailed").str(),
         [this] {
             OpenWithUpdates();
             UpdateThreadEnded();
             // Its result's box closes the window, which resets the event
             // that CheckByHand would wait for.
             dialog->SendMessage(kestrin::WM_CHECK_VERSION);
         }},
    };
    ExpectACleanEnd([this, &rows] {
        for (const UpdateRow& row : rows) {
            const Watchdog bound(30000);
            std::fprintf(stderr, "%s\n", row.handler);
            DWORD close_took = kCloseBoundMs;
            boxes.steps[row.text] = [this, &close_took](HWND) {
                const DWORD start = GetTickCount();
                dialog->SendMessage(WM_CLOSE);
                close_took = GetTickCount() - start;
            };
            row.run();
            PumpUntil([this] { return !dialog->IsWindowVisible(); });
            const bool closed =
                !dialog->IsWindowVisible() && dialog->Store() == nullptr && BoxesWith(row.text.c_str()) == 1;
            Close();
            boxes.texts.clear();
            boxes.leftOpen.clear();
            if (!closed) {
                std::fprintf(stderr, "%s: the window did not close in its box\n", row.handler);
                return false;
            }
            if (close_took >= kPromptCloseMs) {
                std::fprintf(stderr, "%s: the close took %lu ms\n", row.handler, close_took);
                return false;
            }
        }
        return true;
    });
}

} // namespace
