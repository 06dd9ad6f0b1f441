/*
 * Implements the shared fixture for the main window tests. RecordingPanels turns each panel call
 * into a text line that tests filter by prefix. The helpers script vehicle-disk records and a log
 * item for the fake disk library, and TqvSaveFolder points the [Path] settings at a scratch folder
 * while it lives. MainWindowTest wraps each test in control hosting and fake resets, and closes
 * the window before the fakes are reset.
 */
#include "main_window_fixture.h"

#include "app/core/settings.h"
#include "main_window_open.h"
#include "platform/ui/control_host.h"

#include <cstdio>
#include <cstring>

namespace main_window_test {

namespace {

// Formats into a fixed 256-byte buffer; vsnprintf cuts longer text, so a recorded line holds at
// most 255 characters.
std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

} // namespace

void RecordingPanels::SetTimeLinePosition(int permille)
{
    calls.push_back(Format("SetTimeLinePosition(%d)", permille));
}

void RecordingPanels::SetTimeLineCurrentTime(std::int64_t time)
{
    calls.push_back(Format("SetTimeLineCurrentTime(%lld)", static_cast<long long>(time)));
}

void RecordingPanels::SetTimeLineCutStart(std::int64_t time)
{
    calls.push_back(Format("SetTimeLineCutStart(%lld)", static_cast<long long>(time)));
}

void RecordingPanels::SetTimeLineCutEnd(std::int64_t time)
{
    calls.push_back(Format("SetTimeLineCutEnd(%lld)", static_cast<long long>(time)));
}

void RecordingPanels::SetFileListData(const kestrin::RecordStore& store)
{
    calls.push_back(Format("SetFileListData(%u)", static_cast<unsigned>(store.m_records.size())));
}

void RecordingPanels::MarkPlayingFile(const ui::WideString& name, int state)
{
    // Narrows by a plain cast of each wide character, so file names compare as ASCII text in the
    // recorded line.
    std::string narrow;
    for (wchar_t c : name.str())
        narrow += static_cast<char>(c);
    calls.push_back(Format("MarkPlayingFile(%s,%d)", narrow.c_str(), state));
}

void RecordingPanels::ClearGpsPoints(int map)
{
    calls.push_back(Format("ClearGpsPoints(%d)", map));
}

void RecordingPanels::ClearMapControl(int map)
{
    calls.push_back(Format("ClearMapControl(%d)", map));
}

void RecordingPanels::AddGpsPoint(int map, double longitude, double latitude)
{
    calls.push_back(Format("AddGpsPoint(%d,%.7f,%.7f)", map, longitude, latitude));
}

void RecordingPanels::SetPlayState(int playing)
{
    calls.push_back(Format("SetPlayState(%d)", playing));
    // Forwarded to the play bar only while bar is set; Close clears it before the window and its
    // bar go.
    if (bar)
        bar->SetPlayState(playing);
}

std::vector<std::string> RecordingPanels::Calls(const std::string& prefix) const
{
    // compare(0, n, prefix) matches lines that begin with prefix, so "SetPlayState" finds
    // "SetPlayState(1)"; an empty prefix returns every call.
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    return found;
}

SDiskFileInfo DiskRecord(int channel, int hour, int minute, int minutes)
{
    SDiskFileInfo info = {};
    // Minutes past midnight, e.g. DiskRecord(1, 10, 0, 10): end = 600 + 0 + 10 = 610, so the
    // record ends at 10:10 and is named ch1_1000.tqv.
    const int end = hour * 60 + minute + minutes;
    info.startYear = info.endYear = 2026;
    info.startMonth = info.endMonth = 2;
    info.startDay = info.endDay = 5;
    info.startHour = hour;
    info.startMinute = minute;
    info.endHour = end / 60;
    info.endMinute = end % 60;
    info.channelNo = channel;
    std::snprintf(info.findRecord.name, sizeof info.findRecord.name, "ch%d_%02d%02d.tqv", channel, hour,
                  minute);
    info.findRecord.size = 1 << 20;
    std::snprintf(info.filePath, sizeof info.filePath, "/mnt/idea0/2026-02-05/%03d/%s", channel,
                  info.findRecord.name);
    return info;
}

void AddTwoSectionsAndALog()
{
    for (const SDiskFileInfo& r :
         {DiskRecord(1, 10, 0, 10), DiskRecord(3, 10, 0, 10), DiskRecord(1, 11, 0, 10)})
        FAKEDC_AddRecord(&r);
    LogListData item{};
    item.logTime = 1362794400;
    FAKEDC_AddLogItem(&item);
}

TqvSaveFolder::TqvSaveFolder()
{
    // The destructor writes empty strings to both keys, so a later test does not see this folder.
    kestrin::WriteConfigString(L"video_path", L"Path", L"default_path");
    kestrin::WriteConfigString(m_folder.Path().c_str(), L"Path", L"video_path");
}

TqvSaveFolder::~TqvSaveFolder()
{
    kestrin::WriteConfigString(L"", L"Path", L"video_path");
    kestrin::WriteConfigString(L"", L"Path", L"default_path");
}

void MainWindowTest::SetUp()
{
    ASSERT_TRUE(SUCCEEDED(ui::InitControlHosting()));
    FAKE_Reset();
    FAKEDC_Reset();
}

void MainWindowTest::TearDown()
{
    // Close runs first so the window goes while the fakes and control hosting still stand;
    // releasing a held search lets a blocked search end.
    Close();
    FAKEDC_HoldSearch(0);
    FAKE_Reset();
    ui::EndControlHosting();
}

void MainWindowTest::Open(bool record_panels)
{
    dialog = OpenMainWindow(record_panels ? &panels : nullptr);
    ASSERT_TRUE(dialog);
    Pump(100);
}

void MainWindowTest::Close()
{
    panels.bar = nullptr;
    CloseMainWindow(dialog);
}

std::string MainWindowTest::Journal()
{
    // The first call, given no buffer, returns the length; the extra byte holds the terminator
    // that buffer.data() relies on.
    std::vector<char> buffer(FAKEDC_TakeJournal(nullptr, 0) + 1);
    FAKEDC_TakeJournal(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    return buffer.data();
}

std::wstring MainWindowTest::Text(const wchar_t* key)
{
    return kestrin::LoadText(key).str();
}

} // namespace main_window_test
