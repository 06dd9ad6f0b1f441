// Dornick.dll and Morvant.dll as the main program links them, over disk
// images named in KESTRIN_DISK_IMAGES: what the library finds opens in the
// engine, an AVI download goes through the engine's port 90 (its file is
// read back by ffprobe on the host), and a format empties the disk.
#include "diskaccess/dornick_api.h"
#include "engine/core/api/play_api.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tests/engine/win32/import_slot.h"
#include "tools/mkdisk/demo_disk.h"
#include "tools/mkstream/tqav_writer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using dornick_test::TempPath;

constexpr std::uint32_t kOpenPort = 101;
constexpr std::uint32_t kAviPort = 90;
constexpr std::uint32_t kFrames = 50;

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The ffmpeg tool's QCIF pictures, one per TQAV frame, 25 a second.
std::vector<std::uint8_t> PictureRecording()
{
    const std::vector<decoder_test::Bytes> pictures = decoder_test::h264_access_units(
        decoder_test::read_file(std::string(KESTRIN_DORNICK_TEST_DATA) + "/qcif_50.h264"));
    std::vector<std::uint8_t> recording;
    for (std::uint32_t i = 0; i < pictures.size(); ++i) {
        mkstream::TqavFrameSpec frame;
        frame.type = i % 25 == 0 ? mkstream::kTqavKey : mkstream::kTqavP;
        frame.sequence = i + 1;
        frame.packed_time = mkdisk::packed_later(mkdisk::packed(2013, 3, 11, 8, 0, 0), i / 25);
        if (frame.type == mkstream::kTqavKey) {
            frame.extensions = mkstream::TqavPictureItem(2, 176, 144);
            mkstream::PutBytes(frame.extensions, mkstream::TqavCodecItem(2, 25));
        }
        frame.content = pictures[i];
        mkstream::PutBytes(recording, mkstream::TqavFrame(frame));
    }
    return recording;
}

class DornickEndToEnd : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        pictures_ = new std::vector<std::uint8_t>(PictureRecording());
        spec_ = new mkdisk::DiskSpec(dornick_test::TwoPartitionDisk(pictures_->size()));
        plain_ = new TempPath("-plain.img");
        riri_ = new TempPath("-riri.img");
        dornick_test::WritePlainImage(plain_->path(), 4096);
        dornick_test::WriteImage(riri_->path(), *spec_);
        for (std::size_t r = 0; r < spec_->recordings.size(); ++r)
            dornick_test::WriteContent(riri_->path(), *spec_, r,
                                       r == dornick_test::kMorningRecording ? *pictures_
                                                                            : mkstream::TqavSampleStream(2));
    }
    static void TearDownTestSuite()
    {
        DC_Destory(3);
        dornick_test::SetImageList("");
        DC_InitDisk();
        PLAY_InitDisk();
        delete riri_;
        delete plain_;
        delete spec_;
        delete pictures_;
    }
    void SetUp() override { dornick_test::SetImageList(plain_->path() + ";" + riri_->path()); }

    static std::vector<std::uint8_t>* pictures_;
    static mkdisk::DiskSpec* spec_;
    static TempPath* plain_;
    static TempPath* riri_;
};

std::vector<std::uint8_t>* DornickEndToEnd::pictures_ = nullptr;
mkdisk::DiskSpec* DornickEndToEnd::spec_ = nullptr;
TempPath* DornickEndToEnd::plain_ = nullptr;
TempPath* DornickEndToEnd::riri_ = nullptr;

TEST_F(DornickEndToEnd, WhatTheLibraryFindsOpensInTheEngine)
{
    EXPECT_EQ(DC_InitDisk(), 1);
    DC_Destory(1);
    DiskFileList* list = nullptr;
    ASSERT_EQ(DC_SearchRecords(16, nullptr, nullptr, &list), 4);
    std::vector<std::string> paths;
    for (const SDiskFileInfo* info : *list)
        paths.push_back(info->filePath);
    EXPECT_EQ(paths, dornick_test::ListedPaths(*spec_)) << "/mnt/idea0/... before /mnt/idea2/...";
    const SDiskFileInfo& night = *(*list)[dornick_test::kNightRecording];
    EXPECT_EQ(night.startDay, 9);
    EXPECT_EQ(night.endDay, 10);
    EXPECT_EQ(night.endHour, 0);

    PLAY_InitDisk();
    for (const std::string& path : paths) {
        EXPECT_EQ(PLAY_OpenFile(kOpenPort, path.c_str()), 1u) << path;
        EXPECT_NE(PLAY_CloseFile(kOpenPort), 0u) << path;
    }
    DC_Destory(1);
}

TEST_F(DornickEndToEnd, AnAviDownloadGoesThroughTheEnginesStreamPort)
{
    const std::string source = dornick_test::ListedPaths(*spec_)[dornick_test::kMorningRecording];
    const std::wstring base = Wide(std::string(KESTRIN_DORNICK_TEST_DATA) + "/dornick");
    EXPECT_EQ(DC_DownloadAvi(base.c_str(), Wide(source).c_str(), 0, nullptr, nullptr), 1);
    const std::vector<std::uint8_t> avi =
        dornick_test::ReadFile(std::string(KESTRIN_DORNICK_TEST_DATA) + "/dornick.avi");
    ASSERT_GT(avi.size(), 12u);
    EXPECT_EQ(std::string(avi.begin(), avi.begin() + 4), "RIFF");
}

void DORNICK_CALL CancelAtFirstBlock(std::intptr_t, std::uint32_t, std::uint32_t, void*)
{
    DC_CancelDownload();
}

TEST_F(DornickEndToEnd, ACancelledAviDownloadFreesPort90)
{
    const std::string source = dornick_test::ListedPaths(*spec_)[dornick_test::kMorningRecording];
    TempPath folder("-cancelled");
    const std::wstring base = Wide(folder.path());
    EXPECT_EQ(DC_DownloadAvi(base.c_str(), Wide(source).c_str(), 0, CancelAtFirstBlock, nullptr), -6);
    EXPECT_EQ(PLAY_GetBufferValue(kAviPort, 1), 0u) << "no player left on the port";
    ASSERT_EQ(PLAY_OpenStream(kAviPort, 0, 0, 102400), 1u) << "the port can be opened again";
    EXPECT_EQ(PLAY_CloseStream(kAviPort), 1u);
}

// The first GPS fix of port 90's stream cancels the download and is held
// in the GPS callback: the download's stop of the port cannot end the play
// thread, and its close of the port fails.
struct HeldFirstFix
{
    std::atomic<bool> seen{false};
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~HeldFirstFix()
    {
        SetEvent(release);
        CloseHandle(held);
        CloseHandle(release);
    }

    static void PLAY_CALLBACK OnFix(const std::uint8_t*, const PLAY_GPS_INFO*, void* user)
    {
        auto* hold = static_cast<HeldFirstFix*>(user);
        if (hold->seen.exchange(true))
            return;
        DC_CancelDownload();
        SetEvent(hold->held);
        WaitForSingleObject(hold->release, 30000);
    }
};

TEST_F(DornickEndToEnd, AnAviDownloadAfterOneWhosePortCouldNotCloseOpensThePortAgain)
{
    // The morning recording with a GPS fix before each key frame.
    const std::vector<std::uint8_t> recording = mkdisk::h264_tqav_recording(
        decoder_test::h264_access_units(
            decoder_test::read_file(std::string(KESTRIN_DORNICK_TEST_DATA) + "/qcif_50.h264")),
        mkdisk::packed(2013, 3, 11, 8, 0, 0), 0);
    const mkdisk::DiskSpec spec = dornick_test::TwoPartitionDisk(recording.size());
    TempPath image("-gps.img");
    dornick_test::WriteImage(image.path(), spec);
    dornick_test::WriteContent(image.path(), spec, dornick_test::kMorningRecording, recording);
    dornick_test::SetImageList(image.path());
    ASSERT_EQ(DC_InitDisk(), 1);
    const std::wstring source = Wide(dornick_test::ListedPaths(spec)[dornick_test::kMorningRecording]);

    TempPath held_folder("-held");
    HeldFirstFix hold;
    ASSERT_EQ(PLAY_SetStreamOpenMode(kAviPort, 1), 1u);
    ASSERT_EQ(PLAY_SetGPSCallBack(kAviPort, &HeldFirstFix::OnFix, &hold), 1u);
    DC_DownloadAvi(Wide(held_folder.path()).c_str(), source.c_str(), 0, nullptr, nullptr);
    ASSERT_EQ(WaitForSingleObject(hold.held, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "no fix was held";
    EXPECT_EQ(PLAY_OpenStream(kAviPort, 0, 0, 102400), 0u) << "the port stays open while its stop cannot end";
    SetEvent(hold.release);
    Sleep(300);

    TempPath folder("-after-held");
    EXPECT_EQ(DC_DownloadAvi(Wide(folder.path()).c_str(), source.c_str(), 0, nullptr, nullptr), 1);
    const std::vector<std::uint8_t> avi = dornick_test::ReadFile(folder.path() + ".avi");
    ASSERT_GT(avi.size(), 12u);
    EXPECT_EQ(std::string(avi.begin(), avi.begin() + 4), "RIFF");
    EXPECT_EQ(PLAY_GetBufferValue(kAviPort, 1), 0u) << "no player left on the port";
    DeleteFileA((held_folder.path() + ".avi").c_str());
    DeleteFileA((folder.path() + ".avi").c_str());
    DC_InitDisk(); // lets go of the image
}

// The download cuts its image short behind the recording's start at the
// first block: the rest of the copy finds the disk gone.
struct LostDisk
{
    std::string image;
    std::uint64_t kept_bytes;
    bool cut;
};

void DORNICK_CALL LoseTheDisk(std::intptr_t, std::uint32_t, std::uint32_t, void* user)
{
    auto& lost = *static_cast<LostDisk*>(user);
    if (!lost.cut)
        std::filesystem::resize_file(lost.image, lost.kept_bytes);
    lost.cut = true;
}

struct LostDiskCase
{
    const char* name;
    bool avi;
    bool lost_before; // before the download begins, else at its first block
    long result;
};

class LostDiskDownload : public DornickEndToEnd, public ::testing::WithParamInterface<LostDiskCase>
{
};

// The main program reads GetLastError after the download to tell a lost
// device (55) from another failure.
TEST_P(LostDiskDownload, AnswersItsFailureWithErrorDeviceGone)
{
    const LostDiskCase& c = GetParam();
    TempPath copy("-lost.img");
    dornick_test::WriteImage(copy.path(), *spec_);
    dornick_test::WriteContent(copy.path(), *spec_, dornick_test::kMorningRecording, *pictures_);
    dornick_test::SetImageList(copy.path());
    ASSERT_EQ(DC_InitDisk(), 1);
    LostDisk lost{copy.path(), dornick_test::DataSector(*spec_, dornick_test::kMorningRecording) * 512,
                  false};
    if (c.lost_before)
        LoseTheDisk(0, 0, 0, &lost);
    TempPath folder("-lost");
    const std::wstring base = Wide(folder.path());
    const std::wstring source = Wide(dornick_test::ListedPaths(*spec_)[dornick_test::kMorningRecording]);
    SetLastError(0);
    const long result = c.avi ? DC_DownloadAvi(base.c_str(), source.c_str(), 0, LoseTheDisk, &lost)
                              : DC_DownloadTqv(base.c_str(), source.c_str(), 0, LoseTheDisk, &lost);
    const DWORD error = GetLastError();
    EXPECT_TRUE(lost.cut) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DEV_NOT_EXIST)) << c.name;
    EXPECT_FALSE(dornick_test::FileExists(folder.path() + ".tqv")) << c.name;
    DC_InitDisk(); // lets go of the image
}

INSTANTIATE_TEST_SUITE_P(Downloads, LostDiskDownload,
                         ::testing::Values(LostDiskCase{"a .tqv copy", false, false, -3},
                                           LostDiskCase{"a .tqv copy with nothing readable", false, true, -3},
                                           LostDiskCase{"an AVI conversion", true, false, -5}));

TEST_F(DornickEndToEnd, ADownloadByNameMakesItsFolderAndCopiesTheRecordingIntoIt)
{
    ASSERT_EQ(DC_InitDisk(), 1);
    TempPath folder("-by-name");
    const std::string made = folder.path() + "\\made\\deeper";
    const std::string listed = dornick_test::ListedPaths(*spec_)[dornick_test::kMorningRecording];
    const std::wstring name = Wide(listed.substr(listed.rfind('/') + 1));
    const std::wstring local = Wide(made + "\\copy.tqv");
    EXPECT_EQ(DC_DownloadByFile(0, 0, L"2013-03-11 08:00:00", 1, name.c_str(), local.c_str()), 1048576)
        << "one block of 1 MiB counted";
    EXPECT_EQ(dornick_test::ReadFile(made + "\\copy.tqv"),
              dornick_test::ReadRecordingBytes(riri_->path(), *spec_, dornick_test::kMorningRecording).data);
    std::vector<std::string> made_files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        made_files.push_back(entry.path().lexically_relative(folder.path()).generic_string());
    std::sort(made_files.begin(), made_files.end());
    EXPECT_EQ(made_files, (std::vector<std::string>{"made", "made/deeper", "made/deeper/copy.tqv"}))
        << "the copy stays inside the folder its path names";
}

TEST_F(DornickEndToEnd, AFormattedImageHoldsOneEmptyPartition)
{
    TempPath copy("-format.img");
    dornick_test::WriteImage(copy.path(), *spec_);
    dornick_test::SetImageList(copy.path());
    ASSERT_EQ(DC_InitDisk(), 1);
    CFileRead reader(1);
    EXPECT_EQ(reader.format_disk(0), 0u);
    DC_Destory(1);
    DiskFileList* list = nullptr;
    EXPECT_EQ(DC_SearchRecords(16, nullptr, nullptr, &list), 0);
    DC_Destory(1);
}

TEST(DornickLibrary, AnUnknownReaderTypeThrowsAcrossTheLibrary)
{
    try {
        CFileRead reader(7);
        FAIL() << "constructed";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Get file read object failed");
    }
}

// While one lives, the next allocation of Dornick.dll fails (its C
// runtime's malloc, replaced in its import table), as when the process runs
// out of memory; the ones after it, the exception's own among them, work.
class RefusedAllocation
{
  public:
    RefusedAllocation()
    {
        refusals_ = 1;
        real_ = reinterpret_cast<MallocFn>(
            ReplaceImport(GetModuleHandleA("Dornick.dll"), "malloc", reinterpret_cast<void*>(&Malloc)));
    }
    ~RefusedAllocation()
    {
        if (real_)
            ReplaceImport(GetModuleHandleA("Dornick.dll"), "malloc", reinterpret_cast<void*>(real_));
    }
    RefusedAllocation(const RefusedAllocation&) = delete;
    RefusedAllocation& operator=(const RefusedAllocation&) = delete;

    bool installed() const { return real_ != nullptr; }
    bool refused() const { return refusals_ == 0; }

  private:
    using MallocFn = void*(__cdecl*)(std::size_t);
    static void* __cdecl Malloc(std::size_t size)
    {
        if (refusals_ > 0) {
            --refusals_;
            return nullptr;
        }
        return real_(size);
    }
    static MallocFn real_;
    static int refusals_;
};

RefusedAllocation::MallocFn RefusedAllocation::real_ = nullptr;
int RefusedAllocation::refusals_ = 0;

struct RefusedAllocationCase
{
    const char* name;
    long (*call)(const std::wstring& base);
    long failure;
};

long SearchRecords(const std::wstring&)
{
    DiskFileList untouched;
    DiskFileList* list = &untouched;
    const long found = DC_SearchRecords(16, nullptr, nullptr, &list);
    return list == &untouched ? found : 99;
}

long ReadDeviceLog(const std::wstring&)
{
    LogList untouched;
    LogList* log = &untouched;
    const long read = DC_LogInfo(&log);
    return log == &untouched ? read : 99;
}

long DownloadTqv(const std::wstring& base)
{
    return DC_DownloadTqv(base.c_str(), L"/mnt/idea0/2013-03-11/001/any.tqv", 0, nullptr, nullptr);
}

long DownloadByFile(const std::wstring& base)
{
    return DC_DownloadByFile(0, 0, L"2013-03-11 08:00:00", 1, L"any.tqv", (base + L".tqv").c_str());
}

// The one exception the library lets out is the reader's text.
long MakeReader(const std::wstring&)
{
    try {
        CFileRead reader(0);
    } catch (const char* text) {
        return std::string(text) == "Get file read object failed" ? -1 : 99;
    }
    return 0;
}

// Only the reader's text may leave the library: any other exception would
// end the calling program.
TEST(DornickLibrary, AFailedAllocationAnswersEachCallsFailureAndLeavesNoFile)
{
    const RefusedAllocationCase cases[] = {
        {"DC_SearchRecords", &SearchRecords, -1}, {"DC_LogInfo", &ReadDeviceLog, 0},
        {"DC_DownloadTqv", &DownloadTqv, -3},     {"DC_DownloadByFile", &DownloadByFile, -1},
        {"CFileRead", &MakeReader, -1},
    };
    TempPath folder("-no-memory");
    const std::wstring base = Wide(folder.path() + "\\a clip with a long name");
    for (const RefusedAllocationCase& c : cases) {
        long answer = 0;
        bool refused = false;
        {
            const RefusedAllocation refusal;
            ASSERT_TRUE(refusal.installed());
            answer = c.call(base);
            refused = refusal.refused();
        }
        EXPECT_TRUE(refused) << c.name << " allocates";
        EXPECT_EQ(answer, c.failure) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path())) << "no copy was begun";
}

} // namespace
