// What the recording list and its bar work on: the main window's previews,
// playback, watermark check and download, its player, sections and video
// grid, and its time line.
#pragma once

#include "platform/ui/wide_string.h"

#include <windows.h>

namespace kestrin {

class CPlayer;
class CTimeLineDlg;
class RecordStore;
class VideoWindowControl;

// A checked row of the file list: its size column (kilobytes), its name
// column and the recording's full path.
struct CheckedRecording
{
    ui::WideString sizeKb, name, path;
};

class FileListHost
{
  public:
    virtual ~FileListHost() = default;
    virtual HWND MainWindow() = 0;
    virtual void PlayRecording(const ui::WideString& path) = 0;
    virtual void StartPreview(const ui::WideString& path) = 0;
    // kind 2: a clip whose name does not parse; else the search source.
    virtual void StartSlicePreview(const ui::WideString& path, int kind) = 0;
    virtual void StartWaterMarkCheck(const ui::WideString& path) = 0;
    virtual void DownloadSelected() = 0;
    // The last search's source: 0 a PC folder, else the vehicle disk.
    virtual int SearchSourceKind() = 0;
    virtual bool IsSlicePreviewShown() = 0;
    // A search runs whose result replaces the list: Find waits for it.
    virtual bool IsSearching() = 0;
    virtual CTimeLineDlg& TimeLine() = 0;
    virtual CPlayer& BarPlayer() = 0;
    virtual RecordStore& BarSections() = 0;
    virtual VideoWindowControl& BarVideoWindow() = 0;
    // Plays what the player opened as a new playback, in the mode the play
    // bar shows (CPlayer::PlayInMode), and shows the bar playing.
    virtual void PlayOpenedSection() = 0;
};

} // namespace kestrin
