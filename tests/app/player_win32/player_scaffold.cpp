/*
 * Implements the engine-free test scaffold. MainWindow is a hidden popup whose queued messages
 * Take drains, adopting the heap blocks that the two player messages carry. ScratchFolder makes a
 * folder under the temporary path and deletes it, with its files, on destruction. ReadFileBytes,
 * WriteFileBytes and Pump are standalone helpers.
 */
#include "player_scaffold.h"

#include "app/core/app_messages.h"
#include "app/core/player.h"
#include "app/core/posted_block.h"

namespace player_test {

MainWindow::MainWindow()
    : hwnd_(
          CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr))
{
}

MainWindow::~MainWindow()
{
    // Drained before the window goes, so blocks still queued for it are adopted.
    Take();
    DestroyWindow(hwnd_);
}

std::vector<MSG> MainWindow::Take()
{
    std::vector<MSG> taken;
    MSG msg;
    // Filtering on hwnd_ leaves the thread's other messages queued.
    while (PeekMessageW(&msg, hwnd_, 0, 0, PM_REMOVE)) {
        taken.push_back(msg);
        // Adopting the block and discarding the result frees it, as the main window would.
        if (msg.message == kestrin::WM_PLAYING_FILE)
            kestrin::AdoptPostedBlock<kestrin::PlayingFileBlock>(msg.hwnd, msg.message, msg.lParam);
        else if (msg.message == kestrin::WM_VIDEO_TIME)
            kestrin::AdoptPostedBlock<kestrin::VideoTimeBlock>(msg.hwnd, msg.message, msg.lParam);
    }
    return taken;
}

ScratchFolder::ScratchFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Process id plus tick count keeps parallel test processes out of each other's folders.
    path_ = std::wstring(temp) + L"kestrin-player-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount());
    CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder()
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path_ + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        // The "." and ".." entries come back too, but DeleteFileW only removes files.
        do
            DeleteFileW((path_ + L"\\" + data.cFileName).c_str());
        while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(path_.c_str());
}

std::vector<unsigned char> ReadFileBytes(const std::wstring& path)
{
    std::vector<unsigned char> bytes;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    // Shrinks to what was read, so a short read leaves no zero tail.
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void Pump(int ms)
{
    // Steps of 10 ms: Pump(35) runs four rounds, about 40 ms.
    for (int waited = 0; waited < ms; waited += 10) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

} // namespace player_test
