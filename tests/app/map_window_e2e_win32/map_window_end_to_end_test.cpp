// Kestrin.exe with the real Morvant.dll plays the demo disk, whose first
// channel carries a GPS fix a second. With the live map hidden the fixes
// collect; shown once the first section has ended, the map draws them as
// one line with the car at the newest fix: on the vector map, and with
// map_type 1 on the web map. Every wait is bounded.
#include "app/core/main_window/gps_fix.h"
#include "tools/mkdisk/demo_disk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStartBoundMs = 120000;
constexpr DWORD kSectionBoundMs = 90000;
constexpr DWORD kCloseBoundMs = 30000;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Bin()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.find_last_of('\\'));
    return folder.substr(0, folder.find_last_of('\\') + 1); // the test sits one folder below bin
}

// The demo's fix of second s on the first channel as the map window writes
// it: the record's words (degrees x 3,600,000) decoded again.
std::string DemoItem(int second)
{
    const auto longitude = static_cast<std::uint32_t>((114.0570 + 0.0004 * second) * 3600000.0);
    const auto latitude = static_cast<std::uint32_t>(22.5430 * 3600000.0);
    const kestrin::MapPoint point = kestrin::FixToMapPoint(longitude, latitude);
    char item[64];
    std::snprintf(item, sizeof item, "%06f-%06f,", point.longitude, point.latitude);
    return item;
}

// The items of a line's point text, in their order.
std::vector<std::string> Items(const std::string& text)
{
    std::vector<std::string> items;
    for (std::size_t from = 0, comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        items.push_back(text.substr(from, comma + 1 - from));
    return items;
}

// The third text argument of a journal line ("... BSTR:"a" BSTR:"b" BSTR:"c" ...").
std::string ThirdText(const std::string& line)
{
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i)
        at = line.find("BSTR:\"", at) + 6;
    return line.substr(at, line.find('"', at) - at);
}

struct ProcessWindows
{
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectMaps(HWND w, LPARAM lp)
{
    auto* search = reinterpret_cast<ProcessWindows*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == search->pid && GetDlgItem(w, 1012))
        search->found.push_back(w);
    return TRUE;
}

BOOL CALLBACK FindMain(HWND w, LPARAM lp)
{
    auto* search = reinterpret_cast<ProcessWindows*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == search->pid && GetPropW(w, L"Drivewell"))
        search->found.push_back(w);
    return TRUE;
}

class MapWindowEndToEnd : public testing::Test
{
  protected:
    void SetUp() override
    {
        bin_ = Bin();
        config_ = bin_ + "config.ini";
        saved_config_ = ReadText(config_);
        journal_ = bin_ + "map-window-e2e\\dispatch.txt";
        log_ = bin_ + "Kestrin.log";
        image_ = bin_ + "map-window-e2e\\demo-disk.img";
        std::string error;
        mkdisk::DiskSpec spec;
        ASSERT_TRUE(mkdisk::write_demo_disk(image_, KESTRIN_DEMO_STREAM_FOLDER, &spec, &error)) << error;
        // A small map file of the vector map's own format.
        geoset_ = bin_ + "map-window-e2e\\e2e.gst";
        std::ofstream(geoset_, std::ios::binary) << "centre 114.06 22.54\nzoom 0.3\n";
    }

    void TearDown() override
    {
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process_.hProcess, 99);
            CloseHandle(process_.hProcess);
        }
        std::ofstream(config_, std::ios::binary) << saved_config_;
    }

    // Starts Kestrin with map_type, waits until the first section has been
    // played, then shows the map windows and waits for the car marker.
    std::vector<std::string> RunUntilTheCar(int map_type, const char* control)
    {
        WritePrivateProfileStringA("Map", "map_type", map_type ? "1" : "0", config_.c_str());
        WritePrivateProfileStringA("Map", "map_path", geoset_.c_str(), config_.c_str());
        WritePrivateProfileStringA("Map", "map_track", "1", config_.c_str());
        DeleteFileA(journal_.c_str());
        DeleteFileA(log_.c_str());
        SetEnvironmentVariableA("KESTRIN_DISK_IMAGES", image_.c_str());
        SetEnvironmentVariableA("KESTRIN_DISPATCH_JOURNAL", journal_.c_str());
        SetEnvironmentVariableA("KESTRIN_MAP_ERROR_LOG", (bin_ + "map-window-e2e\\map-errors.txt").c_str());
        std::wstring program(bin_.begin(), bin_.end());
        const std::wstring folder = program;
        program += L"Kestrin.exe";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        EXPECT_TRUE(CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                                   folder.c_str(), &startup, &process_));
        CloseHandle(process_.hThread);
        EXPECT_TRUE(
            WaitForLog("CPlayer::CloseVideo: Synchronous thread ended", kStartBoundMs + kSectionBoundMs))
            << ReadText(log_);
        Sleep(1000); // the last fixes' posts
        ProcessWindows maps{process_.dwProcessId, {}};
        EnumWindows(&CollectMaps, reinterpret_cast<LPARAM>(&maps));
        EXPECT_EQ(2u, maps.found.size());
        for (HWND map : maps.found)
            ShowWindow(map, SW_SHOWNOACTIVATE);
        std::vector<std::string> calls;
        const std::string label = std::string(control) + " ";
        for (DWORD waited = 0; waited < 15000; waited += 200) {
            calls.clear();
            std::istringstream lines(ReadText(journal_));
            for (std::string line; std::getline(lines, line);) {
                if (line.compare(0, label.size(), label) == 0)
                    calls.push_back(line.substr(label.size()));
            }
            if (!calls.empty() && calls.back().compare(0, 24, "9 method BSTR:\"12506\" BSTR") == 0)
                break;
            Sleep(200);
        }
        Close();
        return calls;
    }

    bool WaitForLog(const char* part, DWORD bound_ms)
    {
        for (DWORD waited = 0; waited < bound_ms; waited += 100) {
            if (ReadText(log_).find(part) != std::string::npos)
                return true;
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0)
                return false;
            Sleep(100);
        }
        return false;
    }

    void Close()
    {
        ProcessWindows main{process_.dwProcessId, {}};
        EnumWindows(&FindMain, reinterpret_cast<LPARAM>(&main));
        if (!main.found.empty())
            PostMessageW(main.found[0], WM_CLOSE, 0, 0);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process_.hProcess, kCloseBoundMs));
        CloseHandle(process_.hProcess);
        process_ = {};
    }

    // The first line holds consecutive demo fixes, newest first or oldest
    // first, and the car stands at the newest.
    static void ExpectTrack(const std::vector<std::string>& calls, const char* line_call, bool newest_first)
    {
        // The first line after showing holds every fix collected while hidden.
        int line = -1;
        for (std::size_t i = 0; i < calls.size() && line < 0; ++i) {
            if (calls[i].compare(0, std::strlen(line_call), line_call) == 0)
                line = static_cast<int>(i);
        }
        ASSERT_GE(line, 0);
        ASSERT_LT(line + 1, static_cast<int>(calls.size()));
        std::vector<std::string> items = Items(ThirdText(calls[line]));
        ASSERT_GE(items.size(), 3u) << calls[line];
        if (newest_first)
            std::reverse(items.begin(), items.end());
        int first = -1;
        for (int s = 0; s < 60 && first < 0; ++s)
            first = DemoItem(s) == items[0] ? s : -1;
        ASSERT_GE(first, 0) << items[0];
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(DemoItem(first + static_cast<int>(i)), items[i]);
        const std::string car = calls[line + 1];
        const std::string newest = items.back();
        const std::string longitude = newest.substr(0, newest.find('-'));
        const std::string latitude =
            newest.substr(newest.find('-') + 1, newest.size() - newest.find('-') - 2);
        EXPECT_EQ(0u, car.find("9 method BSTR:\"12506\" BSTR:\"\" R8:" + longitude + " R8:" + latitude))
            << car;
    }

    std::string bin_, config_, saved_config_, journal_, log_, image_, geoset_;
    PROCESS_INFORMATION process_ = {};
};

TEST_F(MapWindowEndToEnd, RecordingFixesBecomeOneLineAndTheCarOnBothMaps)
{
    ExpectTrack(RunUntilTheCar(0, "{F89ED266-5BFA-4A1C-81E8-3255918EEF0F}"), "67 method", true);
    ExpectTrack(RunUntilTheCar(1, "{B24A697C-9855-42A3-A5EA-87F20CEC02CD}"), "68 method", false);
}

} // namespace
