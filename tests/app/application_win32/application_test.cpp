// The application's start-up under Wine: the index cache cap, the map
// component's registry values, and the probe program (the application
// object with a stand-in main window) started as a second instance, without
// its registration script, and restarted.
#include "app/core/application/index_cache.h"
#include "app/core/application/instance_guard.h"
#include "app/core/application/mapx_settings.h"
#include "app/core/application/ocx_registration.h"
#include "app/core/settings.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>
#include <windows.h>

#include <string>

namespace kestrin {
namespace {

// A single bound serves every wait in these tests: process ends, window searches, script runs and
// child terminations.
constexpr DWORD kBoundMs = 30000;
const wchar_t kProbeTitle[] = L"Kestrin application probe";

// The probe, its log, its restart flag and Regocx.bat are all kept in this one folder beside the
// test program.
std::wstring Beside(const wchar_t* name)
{
    return std::wstring(GetModuleFolder().c_str()) + name;
}

// Sets the size by moving the file pointer and ending the file there, without writing the bytes,
// so the 200000000-byte case writes no data.
void WriteFileOfSize(const std::wstring& path, LONGLONG bytes)
{
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = bytes;
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
}

void WriteText(const std::wstring& path, const std::string& text)
{
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Opens with read and write sharing so that a log another process still holds open can be read; a
// missing file gives an empty string.
std::string ReadText(const std::wstring& path)
{
    std::string text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, got);
    CloseHandle(file);
    return text;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// An Index folder of two files (the sizes given) and a sub-folder holding a
// file of its own.
std::wstring MakeIndex(LONGLONG first, LONGLONG second, LONGLONG in_subfolder)
{
    // The folder is deleted first so that files left by an earlier run do not add to the size.
    const std::wstring index = Beside(L"Index");
    DeleteDirectory(index.c_str());
    CreateDirectoryW(index.c_str(), nullptr);
    CreateDirectoryW((index + L"\\deeper").c_str(), nullptr);
    WriteFileOfSize(index + L"\\a.tqi", first);
    WriteFileOfSize(index + L"\\b.tqi", second);
    WriteFileOfSize(index + L"\\deeper\\c.tqi", in_subfolder);
    return index;
}

// first and second go straight into Index and in_subfolder into Index\deeper; deleted is the
// answer CapIndexCache should give.
struct CapCase
{
    LONGLONG first, second, in_subfolder;
    bool deleted;
};

class IndexCacheCap : public testing::TestWithParam<CapCase>
{
};

TEST_P(IndexCacheCap, DeletesTheFolderFrom101MiBOfItsOwnFiles)
{
    const CapCase c = GetParam();
    const std::wstring index = MakeIndex(c.first, c.second, c.in_subfolder);
    // Only the top-level files count, so the sub-folder's file is left out of the expected size.
    EXPECT_EQ(GetDirectorySize(index.c_str()), static_cast<std::uint64_t>(c.first + c.second));
    EXPECT_EQ(CapIndexCache(index.c_str()), c.deleted);
    EXPECT_EQ(Exists(index), !c.deleted);
    EXPECT_EQ(Exists(index + L"\\deeper\\c.tqi"), !c.deleted);
    DeleteDirectory(index.c_str());
}

// 105906176 bytes is 101 MiB (101 × 1048576). Exactly 101 MiB is deleted; one byte less is kept;
// one byte less plus 5000000 bytes in the sub-folder is still kept because those bytes do not
// count; an empty folder is kept; 200000000 bytes is deleted together with its sub-folder.
INSTANTIATE_TEST_SUITE_P(Sizes, IndexCacheCap,
                         testing::Values(CapCase{105906176 - 1000, 1000, 0, true},
                                         CapCase{105906175 - 1000, 1000, 0, false},
                                         CapCase{105906175, 0, 5000000, false}, CapCase{0, 0, 0, false},
                                         CapCase{200000000, 0, 10, true}));

// A folder that does not exist sizes to 0, and DeleteDirectory reports false for it.
TEST(IndexCache, AFolderThatCannotBeListedWeighsNothingAndIsNotDeleted)
{
    const std::wstring missing = Beside(L"NoSuchIndex");
    EXPECT_EQ(GetDirectorySize(missing.c_str()), 0u);
    EXPECT_FALSE(DeleteDirectory(missing.c_str()));
}

TEST(IndexCache, ALinkInsideIsRemovedWithoutEnteringWhatItPointsAt)
{
    const std::wstring outside = Beside(L"kept-outside");
    CreateDirectoryW(outside.c_str(), nullptr);
    WriteFileOfSize(outside + L"\\precious.tqi", 10);
    // Exactly at the cap, so it is the capping that has to remove the link.
    const std::wstring index = MakeIndex(105906176, 0, 0);
    const std::wstring link = index + L"\\link";
    // Directory links came with Vista: reached by name.
    using CreateLink = BOOLEAN(WINAPI*)(const wchar_t*, const wchar_t*, DWORD);
    // Looked up at run time so the test program still loads where kernel32 has no such export.
    const auto create_link = reinterpret_cast<CreateLink>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW")));
    const DWORD kDirectoryLink = 1;
    // Skipped rather than failed when the function is missing or the link cannot be made; the
    // error code goes into the skip message.
    if (!create_link || !create_link(link.c_str(), outside.c_str(), kDirectoryLink))
        GTEST_SKIP() << "no directory links here (error " << GetLastError() << ")";
    // Checks that the link really is a reparse point, so the test does exercise link handling.
    ASSERT_NE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_TRUE(CapIndexCache(index.c_str()));
    EXPECT_FALSE(Exists(index));
    // The target's file survives only if the deletion removed the link itself instead of recursing
    // through it.
    EXPECT_TRUE(Exists(outside + L"\\precious.tqi"));
    DeleteDirectory(outside.c_str());
}

// Any failure gives the marker <missing>, which none of the expected values equals, not even the
// empty SearchPaths.
std::wstring ReadValue(const wchar_t* name)
{
    wchar_t data[512] = {};
    DWORD bytes = sizeof data;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kMapXSettingsKey, name, RRF_RT_REG_SZ, nullptr, data, &bytes) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

TEST(MapXSettings, WritesTheFiveValuesAtTheCopyBesideTheProgram)
{
    // The key is removed first so that every value read back comes from this registration.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kMapXSettingsKey);
    ASSERT_TRUE(RegisterMapXSettings());
    const std::wstring mapinfo = Beside(L"map\\MapInfo");
    EXPECT_EQ(ReadValue(L"CommonDLLDir"), mapinfo);
    EXPECT_EQ(ReadValue(L"ProgramDir"), mapinfo);
    EXPECT_EQ(ReadValue(L"GeoDictionary"), mapinfo + L"\\maps\\GeoDict.DCT");
    EXPECT_EQ(ReadValue(L"SearchPaths"), L"");
    EXPECT_EQ(ReadValue(L"VersionCode"), L"5.02");
}

// Ends the processes this test started (the script's command processor)
// by their ids.
void EndChildren()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    // Only direct children of this process are ended; processes that they started themselves are
    // not touched.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != GetCurrentProcessId())
            continue;
        if (HANDLE child = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            TerminateProcess(child, 1);
            // Each ended process is waited on, up to the bound, before the next snapshot entry is
            // looked at.
            WaitForSingleObject(child, kBoundMs);
            CloseHandle(child);
        }
    }
    CloseHandle(snapshot);
}

TEST(OcxRegistration, AScriptThatDoesNotEndInTimeFailsTheStart)
{
    // An endless loop: with a 1000 ms limit the run must report failure, and the command processor
    // it leaves running is ended afterwards.
    WriteText(Beside(L"Regocx.bat"), "@echo off\r\n:again\r\ngoto again\r\n");
    EXPECT_FALSE(RunOcxRegistrationScript(1000));
    EndChildren();
    WriteText(Beside(L"Regocx.bat"), "@echo off\r\nexit /b 3\r\n");
    // Its own exit code is not judged: the controls may be registered already.
    EXPECT_TRUE(RunOcxRegistrationScript(kBoundMs));
    DeleteFileW(Beside(L"Regocx.bat").c_str());
    // With no script at all the run fails.
    EXPECT_FALSE(RunOcxRegistrationScript(kBoundMs));
}

// The probe program, its log and its registration script.
class Probe : public testing::Test
{
  protected:
    // Each probe test starts with no log, no restart flag and a script that exits 0.
    void SetUp() override
    {
        DeleteFileW(Log().c_str());
        DeleteFileW(Beside(L"restart.flag").c_str());
        WriteText(Beside(L"Regocx.bat"), "@echo off\r\nexit /b 0\r\n");
    }
    void TearDown() override
    {
        // Runs even after a failed assertion and posts WM_CLOSE until FindWindowW finds no probe
        // window, so the next test's searches start clean.
        for (HWND w = FindWindowW(nullptr, kProbeTitle); w; w = FindWindowW(nullptr, kProbeTitle)) {
            PostMessageW(w, WM_CLOSE, 0, 0);
            Sleep(100);
        }
    }

    static std::wstring Log() { return Beside(L"application_probe.log"); }

    static std::string LogText() { return ReadText(Log()); }

    static int Count(const std::string& text, const char* part)
    {
        int n = 0;
        // The search resumes one byte after each match, so overlapping occurrences are counted
        // too.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    // The probe's process handle; null when it could not start.
    static HANDLE Start()
    {
        // Started with no command line and no inherited handles; the thread handle is not needed
        // and is closed at once.
        std::wstring path = Beside(L"application_probe.exe");
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            return nullptr;
        CloseHandle(process.hThread);
        return process.hProcess;
    }

    // The exit code, or -1 when the bound passed first (the probe is ended).
    static long Finish(HANDLE process)
    {
        long code = -1;
        if (WaitForSingleObject(process, kBoundMs) == WAIT_OBJECT_0) {
            DWORD exit_code = 0;
            GetExitCodeProcess(process, &exit_code);
            code = static_cast<long>(exit_code);
        } else {
            // A probe that overruns is killed so it cannot disturb later tests.
            TerminateProcess(process, 99);
        }
        CloseHandle(process);
        return code;
    }

    // The probe's window once it shows, of a process other than `not_of`.
    static HWND WaitForWindow(DWORD not_of = 0)
    {
        // Polls every 50 ms. not_of lets the restart test wait for the new process's window
        // instead of finding the closing one again.
        for (DWORD waited = 0; waited < kBoundMs; waited += 50) {
            HWND w = FindWindowW(nullptr, kProbeTitle);
            DWORD pid = 0;
            if (w && GetWindowThreadProcessId(w, &pid) && pid != not_of)
                return w;
            Sleep(50);
        }
        return nullptr;
    }
};

// Default handling only; these windows exist just to be found and brought to the front.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(hwnd, message, wp, lp);
}

HWND MakeTopWindow(const wchar_t* title, int x)
{
    WNDCLASSW type = {};
    type.lpfnWndProc = &PlainProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"ApplicationTestWindow";
    RegisterClassW(&type);
    HWND w = CreateWindowExW(0, type.lpszClassName, title, WS_POPUP | WS_VISIBLE, x, 50, 200, 150, nullptr,
                             nullptr, type.hInstance, nullptr);
    // Creation sent messages; the rest is pumped by the waits below.
    return w;
}

// Dispatches this thread's queued messages in 20 ms steps until about ms milliseconds have passed.
void Pump(DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 20) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(20);
    }
}

TEST_F(Probe, ASecondStartEndsWithoutAWindowAndBringsTheFirstToTheFront)
{
    // This process takes the instance semaphore first, so the probe finds it taken; running coming
    // back false shows nobody held it before.
    bool running = true;
    HANDLE semaphore = CreateInstanceSemaphore(&running);
    ASSERT_FALSE(running);
    HWND first = MakeTopWindow(L"first instance", 50);
    // The instance property marks this window as the one the probe should bring to the front.
    SetPropW(first, kInstanceName, reinterpret_cast<HANDLE>(1));
    HWND other = MakeTopWindow(L"another program", 300);
    // Another window is put in front first, so the later foreground check shows that the probe
    // changed it.
    SetForegroundWindow(other);
    Pump(200);
    ASSERT_EQ(GetForegroundWindow(), other);

    HANDLE probe = Start();
    ASSERT_NE(probe, nullptr);
    // The waits pump: the probe's calls reach this thread's windows.
    for (DWORD waited = 0; waited < kBoundMs && WaitForSingleObject(probe, 0) == WAIT_TIMEOUT; waited += 20)
        Pump(20);
    // The probe's WinMain always returns 0, so a second instance is expected to exit with 0 too.
    EXPECT_EQ(Finish(probe), 0);
    Pump(200);
    EXPECT_EQ(GetForegroundWindow(), first);
    const std::string log = LogText();
    // The second-start line must appear once, and the line the full start-up writes (two of them
    // in the restart test) must not appear.
    EXPECT_EQ(Count(log, "已经存在一个进程，程序主动退出！"), 1) << log;
    EXPECT_EQ(Count(log, "环境配置完成！"), 0) << log;
    EXPECT_EQ(FindWindowW(nullptr, kProbeTitle), nullptr);
    DestroyWindow(other);
    DestroyWindow(first);
    // Closing the semaphore frees the single-instance slot for the next test.
    CloseHandle(semaphore);
}

TEST_F(Probe, WithoutItsRegistrationScriptTheProgramEndsWithoutAWindow)
{
    // Without its script the probe still exits 0, logging the registration line once and never the
    // full start-up line.
    DeleteFileW(Beside(L"Regocx.bat").c_str());
    HANDLE probe = Start();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(Finish(probe), 0);
    const std::string log = LogText();
    EXPECT_EQ(Count(log, "相关控件注册失败！程序退出！----ShellExecute返回值="), 1) << log;
    EXPECT_EQ(Count(log, "环境配置完成！"), 0) << log;
}

TEST_F(Probe, ARestartLeavesExactlyOneNewProcess)
{
    // The probe's WM_DESTROY deletes this flag and restarts the program once; the restarted
    // process finds no flag and does not restart again.
    WriteText(Beside(L"restart.flag"), "1");
    HANDLE first = Start();
    ASSERT_NE(first, nullptr);
    HWND window = WaitForWindow();
    ASSERT_NE(window, nullptr) << LogText();
    DWORD first_pid = 0;
    GetWindowThreadProcessId(window, &first_pid);
    // WM_CLOSE makes the probe remove its instance property and destroy its window, and the loop
    // ends on PostQuitMessage.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(Finish(first), 0);

    // Excluding the first process's id keeps its window, if it is still listed, from being taken
    // for the restarted one.
    HWND second = WaitForWindow(first_pid);
    ASSERT_NE(second, nullptr) << LogText();
    DWORD second_pid = 0;
    GetWindowThreadProcessId(second, &second_pid);
    // The restarted process was not started here, so a handle to it is opened by id for Finish.
    HANDLE restarted = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, second_pid);
    ASSERT_NE(restarted, nullptr);
    PostMessageW(second, WM_CLOSE, 0, 0);
    EXPECT_EQ(Finish(restarted), 0);

    // A pause before checking that no further probe window appeared after the second close.
    Sleep(500);
    EXPECT_EQ(FindWindowW(nullptr, kProbeTitle), nullptr);
    const std::string log = LogText();
    // Every expected count is 2, one for each of the two processes, and the second-instance line
    // never appears because the first process was gone before the restart began.
    EXPECT_EQ(Count(log, "环境配置完成！"), 2) << log;
    EXPECT_EQ(Count(log, "程序正常退出！DoModal返回值为1。"), 2) << log;
    EXPECT_EQ(Count(log, "已经存在一个进程"), 0) << log;
    EXPECT_EQ(Count(log, "脚本注册控件！----ShellExecute返回值="), 2) << log;
}

} // namespace
} // namespace kestrin
