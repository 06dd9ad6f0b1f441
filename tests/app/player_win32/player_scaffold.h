// What the player's tests share without an engine: a main window whose
// posted messages they collect, the grid's owner, a scratch folder and
// file bytes.
#pragma once

#include "app/dialogs/video_group_owner.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace player_test {

// A hidden window standing in for the main window; Take pumps what was
// posted to it.
class MainWindow
{
  public:
    MainWindow();
    ~MainWindow();
    HWND Handle() const { return hwnd_; }
    // The messages posted so far (heap blocks freed as the main window does).
    std::vector<MSG> Take();

  private:
    HWND hwnd_;
};

// A folder of its own under the temporary folder, removed with its files.
class ScratchFolder
{
  public:
    ScratchFolder();
    ~ScratchFolder();
    const std::wstring& Path() const { return path_; }
    std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }

  private:
    std::wstring path_;
};

std::vector<unsigned char> ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);

// The main window as the video grid sees it: a pane count and a
// full-screen flag, the rest ignored.
class GridOwner : public kestrin::VideoGroupOwner
{
  public:
    HWND main = nullptr;
    int panes = 16;
    bool maximised = false;
    HWND MainWindow() override { return main; }
    int PaneCount() override { return panes; }
    void SetPaneCount(int count) override { panes = count; }
    bool IsMaximised() override { return maximised; }
    void SetMaximised(bool on) override { maximised = on; }
    void LeaveThumbnailMode() override {}
    void SetPlayBarPlaying() override {}
    void SectionPaths(ui::WideString (&)[16]) override {}
    std::function<void(const ui::WideString&)> play_recording;
    void PlayRecording(const ui::WideString& path) override
    {
        if (play_recording)
            play_recording(path);
    }
    void SetCurrentMode(int) override {}
    void StartPlayProgress() override {}
};

// Runs the thread's messages for about ms milliseconds.
void Pump(int ms);

} // namespace player_test
