// Panels that show nothing, for tests that run the main window's handlers
// without its panels: a test overrides the calls it watches. The play bar
// keeps the mode the main window writes.
#pragma once

#include "app/core/main_window/main_panel_calls.h"
#include "app/core/player.h"

namespace kestrin {

class PlainPanelCalls : public MainPanelCalls
{
  public:
    void ResetTimeLine() override {}
    void InitTimeLineRange() override {}
    void SetTimeLinePosition(int) override {}
    void SetTimeLineCurrentTime(std::int64_t) override {}
    void ClearTimeLineCurrentTime() override {}
    void SetTimeLineCutStart(std::int64_t) override {}
    void SetTimeLineCutEnd(std::int64_t) override {}
    int TimeLineCutStart() override { return -1; }
    int TimeLineCutEnd() override { return -1; }
    void ClearTimeLineCutMarks() override {}
    void ClearFileList() override {}
    void SetFileListData(const RecordStore&) override {}
    std::vector<CheckedRecording> CheckedRecordings() override { return {}; }
    void MarkPlayingFile(const ui::WideString&, int) override {}
    void ClearGpsPoints(int) override {}
    void ClearMapControl(int) override {}
    void AddGpsPoint(int, double, double) override {}
    void ShowPreviewMap() override {}
    void SetPlayState(int) override {}
    void SetPlayBarMode(int mode) override { m_mode = mode; }
    int PlayBarMode() override { return m_mode; }

  private:
    int m_mode = kNormalPlayMode;
};

} // namespace kestrin
