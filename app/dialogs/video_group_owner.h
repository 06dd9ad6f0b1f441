// What the video grid asks of the main window.
#pragma once

#include "platform/ui/wide_string.h"

#include <windows.h>

namespace kestrin {

class VideoGroupOwner
{
  public:
    virtual ~VideoGroupOwner() = default;
    virtual HWND MainWindow() = 0;
    virtual int PaneCount() = 0;
    virtual void SetPaneCount(int count) = 0;
    // The main window's full-screen (maximised) state.
    virtual bool IsMaximised() = 0;
    virtual void SetMaximised(bool maximised) = 0;
    // A thumbnail was chosen.
    virtual void LeaveThumbnailMode() = 0;
    virtual void SetPlayBarPlaying() = 0;
    virtual void SectionPaths(ui::WideString (&paths)[16]) = 0;
    virtual void PlayRecording(const ui::WideString& path) = 0;
    virtual void SetCurrentMode(int mode) = 0;
    // Arms the play-progress timer and resets the time line.
    virtual void StartPlayProgress() = 0;
};

} // namespace kestrin
