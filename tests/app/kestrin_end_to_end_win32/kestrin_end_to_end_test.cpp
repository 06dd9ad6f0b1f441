// Kestrin.exe with the real Morvant.dll and Dornick.dll on the demo disk:
// the first search finds the recordings and plays the first section, the
// next section starts when every pane has ended, a screenshot of the window
// playing is taken (by the check script, from outside Wine), and closing
// the window ends the process with code 0; the play bar's buttons pause,
// snap every playing channel and play faster. Every wait is bounded.
#include "tests/app/kestrin_end_to_end_win32/main_window_control.h"
#include "tools/mkdisk/demo_disk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStartBoundMs = 120000;
constexpr DWORD kSectionBoundMs = 90000;
constexpr DWORD kCloseBoundMs = 30000;

std::string g_work; // the check script's folder (shot requests)

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.find_last_of('\\'));
    return folder.substr(0, folder.find_last_of('\\') + 1); // the test sits one folder below bin
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const char* part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A part of the window that the screenshot must show painted, as a
// rectangle of the shot `shot` and its name: a part the program has not
// painted comes out black. False when there is no such part.
bool AddPart(std::ostream& out, const RECT& shot, HWND part, const std::string& name)
{
    RECT r;
    if (!part || !IsWindowVisible(part) || !GetWindowRect(part, &r))
        return false;
    out << r.left - shot.left << " " << r.top - shot.top << " " << r.right - r.left << " " << r.bottom - r.top
        << " " << name << " " << GetDlgCtrlID(part) << "\n";
    return true;
}

// Every shown control of the panel that holds `control`, beside it.
bool AddControls(std::ostream& out, const RECT& shot, HWND control, const std::string& name)
{
    if (!control)
        return false;
    for (HWND c = GetWindow(GetParent(control), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c))
            AddPart(out, shot, c, name);
    return true;
}

struct MarkedWindowSearch
{
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindMarked(HWND w, LPARAM lp)
{
    auto* search = reinterpret_cast<MarkedWindowSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == search->pid && GetPropW(w, L"Drivewell")) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

using kestrin_window::Control;

// Clicks a play bar button as the button tells its parent; false when the
// program did not take it in time.
bool ClickPlayBar(HWND main, int id)
{
    HWND button = Control(main, id);
    DWORD_PTR result = 0;
    return button && SendMessageTimeoutW(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(button), SMTO_ABORTIFHUNG, 10000, &result);
}

// Opens a play bar menu and chooses its entry at `index` (0 the first) with keys.
void ChooseFromPlayBarMenu(HWND main, int id, int index)
{
    HWND button = Control(main, id);
    HWND bar = GetParent(button);
    PostMessageW(bar, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    Sleep(500);
    for (int i = 0; i <= index; ++i)
        PostMessageW(bar, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(bar, WM_KEYDOWN, VK_RETURN, 0);
    Sleep(500);
}

// The paths of a folder's BMP files.
std::vector<std::string> Bitmaps(const std::string& folder)
{
    std::vector<std::string> paths;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.bmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return paths;
    do
        paths.push_back(folder + "\\" + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return paths;
}

// Those that begin as BMP files do.
int CountBitmaps(const std::string& folder)
{
    int count = 0;
    for (const std::string& path : Bitmaps(folder))
        count += ReadText(path).compare(0, 2, "BM") == 0;
    return count;
}

// The snapshot folder in the program's settings while a test runs.
class PictureFolderSetting
{
  public:
    PictureFolderSetting(const std::string& config, const std::string& folder) : config_(config)
    {
        WritePrivateProfileStringA("Path", "picture_path", folder.c_str(), config_.c_str());
    }
    ~PictureFolderSetting() { WritePrivateProfileStringA("Path", "picture_path", "", config_.c_str()); }

  private:
    std::string config_;
};

class KestrinEndToEnd : public testing::Test
{
  protected:
    void SetUp() override
    {
        const std::string bin = ProgramFolder();
        log_ = bin + "Kestrin.log";
        DeleteFileA(log_.c_str());
        const std::string image = bin + "kestrin-e2e\\demo-disk.img";
        std::string error;
        mkdisk::DiskSpec spec;
        ASSERT_TRUE(mkdisk::write_demo_disk(image, KESTRIN_DEMO_STREAM_FOLDER, &spec, &error)) << error;
        recordings_ = static_cast<int>(spec.recordings.size());
        SetEnvironmentVariableA("KESTRIN_DISK_IMAGES", image.c_str());

        std::wstring program = Widen(bin + "Kestrin.exe");
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                                   Widen(bin).c_str(), &startup, &process_));
        CloseHandle(process_.hThread);
    }

    void TearDown() override
    {
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process_.hProcess, 99);
            CloseHandle(process_.hProcess);
        }
    }

    bool Ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

    // Waits until the log holds `count` lines with `part`; false when the
    // bound passed or the program ended first.
    bool WaitForLog(const char* part, int count, DWORD bound_ms)
    {
        for (DWORD waited = 0; waited < bound_ms; waited += 100) {
            if (Count(ReadText(log_), part) >= count)
                return true;
            if (Ended())
                return false;
            Sleep(100);
        }
        return false;
    }

    HWND WaitForMainWindow()
    {
        for (DWORD waited = 0; waited < kStartBoundMs && !Ended(); waited += 100) {
            MarkedWindowSearch search = {process_.dwProcessId, nullptr};
            EnumWindows(&FindMarked, reinterpret_cast<LPARAM>(&search));
            if (search.found)
                return search.found;
            Sleep(100);
        }
        return nullptr;
    }

    // Asks the check script for a screenshot of the window and waits for
    // it. The request names the parts the shot must show painted; false
    // also when the window lacks one of them.
    static bool Screenshot(HWND main)
    {
        RECT r;
        GetWindowRect(main, &r);
        std::ostringstream parts;
        parts << r.left << " " << r.top << " " << r.right - r.left << " " << r.bottom - r.top << "\n";
        if (!AddPart(parts, r, Control(main, 1010, L"SysListView32"), "recording list") ||
            !AddControls(parts, r, Control(main, 1027), "recording list bar's button") ||
            !AddControls(parts, r, Control(main, 1008), "title bar's button") ||
            !AddControls(parts, r, Control(main, 1016), "play bar's button") ||
            !AddPart(parts, r, Control(main, 1000, L"KestrinControlHost"), "video grid"))
            return false;
        const std::string request = g_work + "\\shot.request", done = g_work + "\\shot.done";
        DeleteFileA(done.c_str());
        // Whole or not at all: the script reads the request once it is there.
        std::ofstream(request + ".part", std::ios::binary) << parts.str();
        MoveFileA((request + ".part").c_str(), request.c_str());
        for (DWORD waited = 0; waited < 30000; waited += 100) {
            if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES)
                return true;
            Sleep(100);
        }
        return false;
    }

    std::string log_;
    std::string bin_ = ProgramFolder();
    int recordings_ = 0;
    PROCESS_INFORMATION process_ = {};
};

TEST_F(KestrinEndToEnd, SearchesPlaysSectionAfterSectionAndClosesWithCodeZero)
{
    ASSERT_EQ(recordings_, mkdisk::kDemoChannels * mkdisk::kDemoSections);
    ASSERT_TRUE(WaitForLog("Play Search", 1, kStartBoundMs)) << ReadText(log_);
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr) << ReadText(log_);
    std::string log = ReadText(log_);
    EXPECT_EQ(Count(log, "环境配置完成！"), 1) << log;
    // The first search found every recording the demo disk holds.
    const std::string found = "SearchVideo: Find video:" + std::to_string(recordings_) + "\n";
    EXPECT_EQ(Count(log, found.c_str()), 1) << log;
    EXPECT_EQ(Count(log, "OpenFile e"), 1) << log;
    ASSERT_TRUE(WaitForLog("CPlayer::SynchronousLoop: start", 1, kSectionBoundMs)) << ReadText(log_);

    // The panes start one after another; a moment later all four show
    // pictures: the screenshot for the README.
    Sleep(500);
    if (!g_work.empty()) {
        EXPECT_TRUE(Screenshot(main));
    }

    // Every pane ends; the player closes the section and plays the next.
    ASSERT_TRUE(WaitForLog("CPlayer::CloseVideo: Synchronous thread ended", 1, kSectionBoundMs))
        << ReadText(log_);
    ASSERT_TRUE(WaitForLog("CPlayer::SynchronousLoop: start", 2, kSectionBoundMs)) << ReadText(log_);
    log = ReadText(log_);
    EXPECT_EQ(Count(log, "[3] CPlayer"), 0) << log;

    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, kCloseBoundMs), WAIT_OBJECT_0) << ReadText(log_);
    DWORD code = 99;
    GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(Count(ReadText(log_), "程序正常退出！DoModal返回值为"), 1) << ReadText(log_);
}

TEST_F(KestrinEndToEnd, ThePlayBarPausesSnapsEveryPlayingChannelAndPlaysFaster)
{
    const std::string pictures = bin_ + "kestrin-e2e\\snapshots";
    CreateDirectoryA(pictures.c_str(), nullptr);
    for (const std::string& path : Bitmaps(pictures))
        DeleteFileA(path.c_str());
    ASSERT_TRUE(Bitmaps(pictures).empty());
    PictureFolderSetting setting(bin_ + "config.ini", pictures);
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr) << ReadText(log_);
    ASSERT_TRUE(WaitForLog("CPlayer::SynchronousLoop: start", 1, kSectionBoundMs)) << ReadText(log_);

    // Paused, the section stays while every playing channel is snapped.
    ASSERT_TRUE(ClickPlayBar(main, 1016));
    ASSERT_TRUE(ClickPlayBar(main, 1024));
    for (DWORD waited = 0; waited < 10000 && CountBitmaps(pictures) < mkdisk::kDemoChannels; waited += 100)
        Sleep(100);
    EXPECT_EQ(CountBitmaps(pictures), mkdisk::kDemoChannels);

    // Resumed, then "2" and "4" from the fast-forward menu: off normal speed
    // the panes are no longer kept in step, and the section plays to its end.
    ASSERT_TRUE(ClickPlayBar(main, 1016));
    ChooseFromPlayBarMenu(main, 1020, 0);
    ChooseFromPlayBarMenu(main, 1020, 1);
    ASSERT_TRUE(WaitForLog("CPlayer::SynchronousLoop: end", 1, kSectionBoundMs)) << ReadText(log_);
    ASSERT_TRUE(WaitForLog("CPlayer::CloseVideo: Synchronous thread ended", 1, kSectionBoundMs))
        << ReadText(log_);
    const std::string log = ReadText(log_);
    EXPECT_LT(log.find("CPlayer::SynchronousLoop: end"),
              log.find("CPlayer::CloseVideo: Synchronous thread ended"))
        << "the speed ended the synchronisation, not the section's close";
    EXPECT_EQ(Count(log, "[3] CPlayer"), 0) << log;

    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, kCloseBoundMs), WAIT_OBJECT_0) << ReadText(log_);
    DWORD code = 99;
    GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        g_work = argv[1];
    return RUN_ALL_TESTS();
}
