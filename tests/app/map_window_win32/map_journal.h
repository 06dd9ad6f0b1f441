// What the map window tests share: the main window opened with its real
// map windows, the [Map] settings written into the test's config.ini, GPS
// fixes reported as the engine reports them, and the dispatch journal read
// back per map control.
#pragma once

#include "main_window_fixture.h"

#include <string>
#include <vector>

namespace map_window_test {

constexpr char kVectorMap[] = "{F89ED266-5BFA-4A1C-81E8-3255918EEF0F}";
constexpr char kWebMap[] = "{B24A697C-9855-42A3-A5EA-87F20CEC02CD}";

class MapWindowTest : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override;
    void TearDown() override;
    // The main window with its own panel calls, so the maps get the fixes.
    void OpenWithMaps(int map_type);
    HWND LiveMap() const;
    void SetMapSetting(const wchar_t* key, const wchar_t* value);
    // Plays channel 1, whose file then delivers the GPS data.
    void PlayGpsChannel();
    // A fix in degrees, as the engine's record carries it (x 3,600,000),
    // reported by the engine for the file of channel 1.
    void PostFix(double longitude, double latitude);
    // The journal's lines of one control ("26 method ..."), oldest first.
    std::vector<std::string> Calls(const char* control) const;
    void ForgetCalls();
    std::string BelvashJournal() const;

    std::wstring journal_, belvash_journal_, map_errors_, geoset_;
};

// The index of the first call beginning with prefix at or after from; -1.
int Find(const std::vector<std::string>& calls, const std::string& prefix, std::size_t from = 0);

} // namespace map_window_test
