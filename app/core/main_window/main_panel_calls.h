// What the main window asks of its panels (title bar, play bar, time line,
// file list and the two maps) while it searches, plays and previews. The
// panels answer through this one seam, so the handlers do not depend on how
// a panel draws itself.
#pragma once

#include "app/core/record_store.h"
#include "app/dialogs/file_list_host.h"

#include <cstdint>
#include <vector>

namespace kestrin {

class MainPanelCalls
{
  public:
    virtual ~MainPanelCalls() = default;

    // Time line: buttons back to normal, mode normal.
    virtual void ResetTimeLine() = 0;
    // Range 0..1000 and position 0, after each layout.
    virtual void InitTimeLineRange() = 0;
    // Play position (0..1000) and its marks.
    virtual void SetTimeLinePosition(int permille) = 0;
    virtual void SetTimeLineCurrentTime(std::int64_t time) = 0;
    virtual void ClearTimeLineCurrentTime() = 0;
    virtual void SetTimeLineCutStart(std::int64_t time) = 0;
    virtual void SetTimeLineCutEnd(std::int64_t time) = 0;
    // The marks the user set for a cut (-1: none); the play bar cuts between
    // them and then clears both.
    virtual int TimeLineCutStart() = 0;
    virtual int TimeLineCutEnd() = 0;
    virtual void ClearTimeLineCutMarks() = 0;

    // File list.
    virtual void ClearFileList() = 0;
    virtual void SetFileListData(const RecordStore& store) = 0;
    // state 1: the recording started playing, 0: it stopped.
    virtual void MarkPlayingFile(const ui::WideString& name, int state) = 0;
    // In row order.
    virtual std::vector<CheckedRecording> CheckedRecordings() = 0;

    // Maps: live 0, start preview 1.
    virtual void ClearGpsPoints(int map) = 0;
    // Deletes every trail and point of the map's control.
    virtual void ClearMapControl(int map) = 0;
    virtual void AddGpsPoint(int map, double longitude, double latitude) = 0;
    virtual void ShowPreviewMap() = 0;

    // Play bar.
    virtual void SetPlayState(int playing) = 0;
    virtual void SetPlayBarMode(int mode) = 0;
    virtual int PlayBarMode() = 0;
};

enum : int {
    kLiveMap = 0,
    kPreviewMap = 1,
};

} // namespace kestrin
