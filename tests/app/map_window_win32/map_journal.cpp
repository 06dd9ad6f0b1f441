/*
 * Win32 fixture helpers for the map window tests. SetUp points the dispatch journal, the Belvash
 * journal and the map error log at fresh files beside the module through environment variables. It
 * also writes a small vector map file and records its path and map_track in config.ini. A test
 * then opens the dialog with OpenWithMaps, plays a channel, posts fixes through the fake GPS port
 * and reads each control's calls back from the journal. TearDown clears the variables, expects an
 * empty error log and restores the map settings.
 */
#include "map_journal.h"

#include "app/core/gps_record.h"
#include "app/core/settings.h"
#include "app/dialogs/video_group_dlg.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace map_window_test {

namespace {

std::string ReadFile(const std::wstring& path)
{
    // A missing file gives an empty string, so TearDown's check passes when no map error was ever
    // logged.
    std::ifstream file(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void PutWord(kestrin::GpsRecord& record, int at, double degrees)
{
    // Degrees are stored as rounded units of 1/3,600,000, so 22.5 becomes 81,000,000. The word is
    // copied in host byte order, and the offset needs no alignment.
    const std::int32_t word = static_cast<std::int32_t>(std::lround(degrees * 3600000.0));
    std::memcpy(record.bytes + at, &word, sizeof word);
}

} // namespace

// Returns the index of the first call at or after from that starts with prefix, or -1 if there is
// none.
int Find(const std::vector<std::string>& calls, const std::string& prefix, std::size_t from)
{
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (calls[i].compare(0, prefix.size(), prefix) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void MapWindowTest::SetUp()
{
    // The base fixture is set up first. Old journals are then deleted so each test reads only its
    // own calls.
    MainWindowTest::SetUp();
    const std::wstring folder = kestrin::GetModuleFolder().str();
    journal_ = folder + L"map_dispatch.txt";
    belvash_journal_ = folder + L"belvash.txt";
    DeleteFileW(journal_.c_str());
    DeleteFileW(belvash_journal_.c_str());
    SetEnvironmentVariableW(L"KESTRIN_DISPATCH_JOURNAL", journal_.c_str());
    SetEnvironmentVariableW(L"KESTRIN_BELVASH_JOURNAL", belvash_journal_.c_str());
    // The vector map's file must open and load when its window shows; a
    // map error is logged rather than waiting in a box for a click.
    map_errors_ = folder + L"map_errors.txt";
    DeleteFileW(map_errors_.c_str());
    SetEnvironmentVariableW(L"KESTRIN_MAP_ERROR_LOG", map_errors_.c_str());
    geoset_ = folder + L"map_window.gst";
    // The map file gives a centre, a zoom, one layer and one line.
    std::ofstream(geoset_.c_str(), std::ios::binary) << "centre 113.9 22.5\nzoom 0.3\n"
                                                        "layer \"Roads\" key \"Name\"\n"
                                                        "line \"Ring\" 113.8 22.4, 114.0 22.6\n";
    SetMapSetting(L"map_path", geoset_.c_str());
    SetMapSetting(L"map_track", L"1");
}

void MapWindowTest::TearDown()
{
    // Once the variables are cleared, the map settings are put back to map_type 0, an empty path
    // and map_track 1 for the next test.
    MainWindowTest::TearDown();
    SetEnvironmentVariableW(L"KESTRIN_DISPATCH_JOURNAL", nullptr);
    SetEnvironmentVariableW(L"KESTRIN_BELVASH_JOURNAL", nullptr);
    SetEnvironmentVariableW(L"KESTRIN_MAP_ERROR_LOG", nullptr);
    // The map loads without an error.
    EXPECT_EQ(ReadFile(map_errors_), "");
    DeleteFileW(geoset_.c_str());
    SetMapSetting(L"map_type", L"0");
    SetMapSetting(L"map_path", L"");
    SetMapSetting(L"map_track", L"1");
}

void MapWindowTest::OpenWithMaps(int map_type)
{
    SetMapSetting(L"map_type", map_type ? L"1" : L"0");
    // The map_type setting is written before the dialog is made. Pumping for 100 ms then lets its
    // windows come up.
    dialog.reset(new kestrin::CKestrinDlg);
    ASSERT_TRUE(dialog->Create(nullptr));
    dialog->ShowWindow(SW_SHOW);
    main_window_test::Pump(100);
}

HWND MapWindowTest::LiveMap() const
{
    return dialog->PanelWindow(kestrin::CKestrinDlg::Panel::kLiveMap);
}

void MapWindowTest::SetMapSetting(const wchar_t* key, const wchar_t* value)
{
    const std::wstring ini = kestrin::GetModuleFolder().str() + L"config.ini";
    // Every setting lands in the [Map] section of config.ini in the module's folder.
    WritePrivateProfileStringW(L"Map", key, value, ini.c_str());
}

void MapWindowTest::PlayGpsChannel()
{
    // Only channel 0 gets a clip. OpenFile must report 1 before playing starts.
    ui::WideString paths[kestrin::kPlayerChannels];
    paths[0] = L"C:\\clips\\ch1_a.tqv";
    kestrin::CPlayer& player = *dialog->Player();
    ASSERT_EQ(player.OpenFile(paths), 1);
    player.Play(dialog->VideoGroup()->VideoWindow(), 1);
}

void MapWindowTest::PostFix(double longitude, double latitude)
{
    // The record starts zeroed, with the longitude at byte 4 and the latitude at byte 8. The fake
    // port must report exactly one record fired.
    kestrin::GpsRecord record{};
    PutWord(record, 4, longitude);
    PutWord(record, 8, latitude);
    ASSERT_EQ(FAKE_FireGps(kestrin::PORT_CHANNEL_BASE, record.bytes, kestrin::GpsRecord::kSize), 1u);
}

std::vector<std::string> MapWindowTest::Calls(const char* control) const
{
    std::vector<std::string> calls;
    std::istringstream lines(ReadFile(journal_));
    const std::string label = std::string(control) + " ";
    // Only lines starting with the control's label and a space are kept, with that label removed.
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, label.size(), label) == 0)
            calls.push_back(line.substr(label.size()));
    }
    return calls;
}

void MapWindowTest::ForgetCalls()
{
    // Deleting both journals makes later reads see only calls made after this point.
    DeleteFileW(journal_.c_str());
    DeleteFileW(belvash_journal_.c_str());
}

std::string MapWindowTest::BelvashJournal() const
{
    return ReadFile(belvash_journal_);
}

} // namespace map_window_test
