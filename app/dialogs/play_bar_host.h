// What the play bar works on: the main window's player, sections and video
// grid, its picture pop-up, transfers, time line marks and live map.
#pragma once

#include "platform/ui/wide_string.h"

#include <windows.h>

namespace kestrin {

class CPlayer;
class CVideoPropertyDlg;
class RecordStore;
class VideoWindowControl;

class PlayBarHost
{
  public:
    virtual ~PlayBarHost() = default;
    virtual CPlayer& BarPlayer() = 0;
    virtual RecordStore& BarSections() = 0;
    virtual VideoWindowControl& BarVideoWindow() = 0;
    virtual CVideoPropertyDlg& PicturePopUp() = 0;
    // A slice preview is shown: the bar's buttons wait.
    virtual bool IsSlicePreviewShown() = 0;
    // A search runs whose result replaces the sections: nothing starts a
    // playback until it plays.
    virtual bool IsSearching() = 0;
    virtual bool IsMaximised() = 0;
    virtual void StartWaterMarkCheck(const ui::WideString& path) = 0;
    virtual void CutSelected(int start_permille, int end_permille, BOOL all_channels) = 0;
    // The time line's cut marks, -1 when not set.
    virtual int TimeLineCutStart() = 0;
    virtual int TimeLineCutEnd() = 0;
    virtual void ClearTimeLineCutMarks() = 0;
    // Deletes the live map's trails and its GPS points.
    virtual void ClearLiveMapTrack() = 0;
};

} // namespace kestrin
