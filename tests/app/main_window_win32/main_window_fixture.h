// What the main window's tests share: the window opened on the journal
// engine and the scripted disk library, the panels' side recorded, the
// message boxes answered and recorded, and a watchdog that ends a test that
// would hang.
#pragma once

#include "app/core/main_window/kestrin_dlg.h"
#include "dornick_script.h"
#include "engine_journal.h"
#include "main_window_support.h"
#include "player_scaffold.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace main_window_test {

// Every call the main window makes of its panels, as text lines.
class RecordingPanels : public kestrin::MainPanelCalls
{
  public:
    std::vector<std::string> calls;
    int mode = 1023;
    std::vector<kestrin::CheckedRecording> checked;
    void ResetTimeLine() override { calls.push_back("ResetTimeLine"); }
    void InitTimeLineRange() override {}
    void SetTimeLinePosition(int permille) override;
    void SetTimeLineCurrentTime(std::int64_t time) override;
    void ClearTimeLineCurrentTime() override { calls.push_back("ClearTimeLineCurrentTime"); }
    void SetTimeLineCutStart(std::int64_t time) override;
    void SetTimeLineCutEnd(std::int64_t time) override;
    int cutStart = -1, cutEnd = -1;
    int TimeLineCutStart() override { return cutStart; }
    int TimeLineCutEnd() override { return cutEnd; }
    void ClearTimeLineCutMarks() override { calls.push_back("ClearTimeLineCutMarks"); }
    void ClearFileList() override { calls.push_back("ClearFileList"); }
    void SetFileListData(const kestrin::RecordStore& store) override;
    void MarkPlayingFile(const ui::WideString& name, int state) override;
    std::vector<kestrin::CheckedRecording> CheckedRecordings() override { return checked; }
    void ClearGpsPoints(int map) override;
    void ClearMapControl(int map) override;
    void AddGpsPoint(int map, double longitude, double latitude) override;
    void ShowPreviewMap() override { calls.push_back("ShowPreviewMap"); }
    void SetPlayState(int playing) override;
    void SetPlayBarMode(int m) override
    {
        mode = m;
        if (bar)
            bar->SetPlayMode(m);
    }
    int PlayBarMode() override { return bar ? bar->PlayMode() : mode; }
    // When set, the play state and mode are also the play bar's, as in the
    // program; cleared before the window goes.
    kestrin::CPlayBarDlg* bar = nullptr;
    // The calls that begin with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const;
};

// A vehicle-disk recording of a 1-based channel from hh:mm for minutes.
SDiskFileInfo DiskRecord(int channel, int hour, int minute, int minutes);
// Two sections that the next search of the vehicle disk finds: channels 1
// and 3 at 10:00 for 10 minutes, channel 1 at 11:00; and one device log
// item.
void AddTwoSectionsAndALog();

// While it lives, downloads and clips go as .tqv files to a folder of the
// test (config.ini's [Path] default_path and video_path), removed with its
// files after.
class TqvSaveFolder
{
  public:
    TqvSaveFolder();
    ~TqvSaveFolder();

  private:
    player_test::ScratchFolder m_folder;
};

class MainWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the window (its first search runs behind the splash), shown;
    // its panel calls recorded, or its own when not.
    void Open(bool record_panels = true);
    void Close();
    std::string Journal();
    std::wstring Text(const wchar_t* key);

    Watchdog watchdog{120000};
    RecordingPanels panels;
    BoxAnswerer boxes;
    std::unique_ptr<kestrin::CKestrinDlg> dialog;
};

} // namespace main_window_test
