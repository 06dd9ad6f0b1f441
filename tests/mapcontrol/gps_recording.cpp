/*
 * Builds a five-second TQAV stream of key frames, each followed by a GPS data frame, writes it on
 * a vehicle-disk image named for this process, and plays it through the PLAY_ API on one port,
 * collecting each fix the GPS callback decodes. GpsRecord encodes a fix in units of 1/3,600,000
 * degree; OnGps decodes it back into Collected under its mutex and signals an event once every fix
 * is in. ReadFixesThroughTheEngine sets KESTRIN_DISK_IMAGES to the image before asking
 * FindDiskRecordings for the recording's path.
 */
#include "gps_recording.h"

#include "engine/core/api/play_api.h"
#include "tests/app/screens/disk_recording.h"
#include "tools/mkdisk/riri_image.h"
#include "tools/mkstream/tqav_writer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace quillon_test {

const std::vector<Fix> kFixes = {
    {116.30, 39.90}, {116.35, 39.93}, {116.40, 39.96}, {116.45, 39.93}, {116.50, 39.88}};

namespace {

constexpr std::uint32_t kPort = 153;
constexpr double kUnitsPerDegree = 3600000.0;

// The recorder's 128-byte GPS record: longitude and latitude in units of
// 1/3,600,000 degree at bytes 4 and 8.
mkstream::Bytes GpsRecord(const Fix& fix)
{
    mkstream::Bytes record(128, 0);
    // 116.30 * 3,600,000 is 418,680,000; adding 0.5 before truncation keeps a product such as
    // 418,679,999.99 from landing one unit short.
    const std::uint32_t longitude = static_cast<std::uint32_t>(fix.longitude * kUnitsPerDegree + 0.5);
    const std::uint32_t latitude = static_cast<std::uint32_t>(fix.latitude * kUnitsPerDegree + 0.5);
    for (int i = 0; i < 4; ++i) {
        record[4 + i] = static_cast<std::uint8_t>(longitude >> (8 * i));
        record[8 + i] = static_cast<std::uint8_t>(latitude >> (8 * i));
    }
    return record;
}

// One second per fix: a key frame, then the fix.
mkstream::Bytes TrackRecording()
{
    const std::uint32_t start = mkdisk::packed(2013, 5, 17, 10, 0, 0);
    mkstream::Bytes out;
    std::uint32_t sequence = 1;
    for (const Fix& fix : kFixes) {
        const std::uint32_t time = mkdisk::packed_later(start, sequence - 1);
        mkstream::TqavFrameSpec key;
        key.type = mkstream::kTqavKey;
        key.sequence = sequence++;
        key.packed_time = time;
        key.extensions = mkstream::TqavPictureItem(2, 176, 144);
        mkstream::PutBytes(key.extensions, mkstream::TqavCodecItem(2, 25));
        key.content = mkstream::Bytes(400, 0x11);
        mkstream::PutBytes(out, mkstream::TqavFrame(key));
        // The fix carries its key frame's time, so each second holds one picture and one GPS
        // record.
        mkstream::PutBytes(out, mkstream::TqavDataFrame(10, time, GpsRecord(fix)));
    }
    return out;
}

struct Collected
{
    std::mutex lock;
    std::vector<Fix> fixes;
    // Manual-reset and unsignalled at first: once set it stays set, so the wait sees it however
    // late it comes.
    HANDLE all = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

void PLAY_CALLBACK OnGps(const std::uint8_t* payload, const PLAY_GPS_INFO* info, void* user)
{
    auto* collected = static_cast<Collected*>(user);
    // A payload under 12 bytes cannot hold the latitude at bytes 8 to 11 and is skipped.
    if (!payload || info->nLength < 12)
        return;
    std::int32_t longitude = 0, latitude = 0;
    std::memcpy(&longitude, payload + 4, 4);
    std::memcpy(&latitude, payload + 8, 4);
    std::lock_guard<std::mutex> hold(collected->lock);
    // Read back as signed 32-bit, 418,680,000 units gives 116.30 degrees again.
    collected->fixes.push_back({longitude / kUnitsPerDegree, latitude / kUnitsPerDegree});
    // Signalled when the count reaches kFixes.size(); further callbacks still add fixes but do not
    // signal again.
    if (collected->fixes.size() == kFixes.size())
        SetEvent(collected->all);
}

std::string TempPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

void SetImages(const std::string& path)
{
    SetEnvironmentVariableA("KESTRIN_DISK_IMAGES", path.c_str());
    // Set twice: SetEnvironmentVariableA changes the process environment, _putenv_s the C
    // runtime's copy that getenv reads, so code reading either finds the image.
    _putenv_s("KESTRIN_DISK_IMAGES", path.c_str());
}

} // namespace

std::vector<Fix> ReadFixesThroughTheEngine()
{
    // Two test programs read this track at once: each writes its own image.
    const std::string image = TempPath(("quillon_gps_track-" + std::to_string(GetCurrentProcessId()) + ".img").c_str());
    std::string error, path;
    EXPECT_TRUE(screens::WriteDiskWithStream(TrackRecording(), image, &error)) << error;
    SetImages(image);
    EXPECT_TRUE(screens::FindDiskRecordings(&path, &error)) << error;
    Collected collected;
    EXPECT_EQ(PLAY_OpenFile(kPort, path.c_str()), 1u) << path;
    EXPECT_EQ(PLAY_SetGPSCallBack(kPort, &OnGps, &collected), 1u);
    EXPECT_EQ(PLAY_Play(kPort, nullptr), 1u);
    // A watchdog, not a measure: the recording lasts five seconds.
    EXPECT_EQ(WaitForSingleObject(collected.all, 60000), WAIT_OBJECT_0) << "not every fix came";
    // Playback is stopped and the file closed before the event handle is closed and `collected`
    // leaves scope, since the callback was given a pointer to it.
    PLAY_Stop(kPort);
    PLAY_CloseFile(kPort);
    CloseHandle(collected.all);
    std::remove(image.c_str());
    return collected.fixes;
}

} // namespace quillon_test
