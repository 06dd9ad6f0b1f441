// Dornick.dll and Morvant.dll as the main program links them, over disk
// images named in KESTRIN_DISK_IMAGES: what the library finds opens in the
// engine, an AVI download goes through the engine's port 90 (its file is
// read back by ffprobe on the host), a download onto a full drive leaves no
// file, and a format empties the disk.
#include "diskaccess/dornick_api.h"
#include "engine/core/api/play_api.h"
#include "tests/diskaccess/support/recorder_disk.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tests/engine/win32/import_slot.h"
#include "tests/full_drive.h"
#include "tools/mkdisk/demo_disk.h"
#include "tools/mkstream/tqav_writer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// A file that is there to be read: this test program.
std::string ThisProgram()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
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

// A disk image, in the library's list, whose morning recording is
// `recording`; the path the library lists that recording under.
std::wstring MorningRecordingOnImage(const std::vector<std::uint8_t>& recording, const TempPath& image)
{
    const mkdisk::DiskSpec spec = dornick_test::TwoPartitionDisk(recording.size());
    dornick_test::WriteImage(image.path(), spec);
    dornick_test::WriteContent(image.path(), spec, dornick_test::kMorningRecording, recording);
    dornick_test::SetImageList(image.path());
    return Wide(dornick_test::ListedPaths(spec)[dornick_test::kMorningRecording]);
}

class DornickEndToEnd : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        pictures_ = new std::vector<std::uint8_t>(PictureRecording());
        spec_ = new mkdisk::DiskSpec(dornick_test::TwoPartitionDisk(pictures_->size()));
        dornick_test::AddDeviceLog(&spec_->partitions[0], 1000, dornick_test::kDeviceLogTexts);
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

using DornickEndToEndFullDrive = test_support::FullDriveRows<DornickEndToEnd>;

// A drive with room for 8 KiB: a download of a larger recording fails and
// leaves no file there, whether the engine writes it (AVI, whose every
// write AVIFile answers as done) or the library.
TEST_F(DornickEndToEndFullDrive, ADownloadOntoADriveWithoutRoomFailsAndLeavesNoFile)
{
    ASSERT_GT(pictures_->size(), 8192u);
    // This suite's images are new: the end of a suite before it left the
    // library with no disks.
    ASSERT_EQ(DC_InitDisk(), 1);
    const std::wstring source = Wide(dornick_test::ListedPaths(*spec_)[dornick_test::kMorningRecording]);
    const std::string base = test_support::SmallDrive() + "\\full";
    EXPECT_EQ(DC_DownloadAvi(Wide(base).c_str(), source.c_str(), 0, nullptr, nullptr), -6);
    EXPECT_EQ(PLAY_GetBufferValue(kAviPort, 1), 0u) << "no player left on the port";
    EXPECT_EQ(DC_DownloadTqv(Wide(base).c_str(), source.c_str(), 0, nullptr, nullptr), -3);
    for (const char* extension : {".avi", ".tqv", ".idx"})
        EXPECT_FALSE(dornick_test::FileExists(base + extension)) << extension;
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

// The morning recording, whose key frames say 352 x 288 from its second
// second on: the engine's AVI writer ends its file at the change, so the
// download is not whole; it fails and leaves no file.
TEST_F(DornickEndToEnd, AnAviDownloadAcrossAPictureSizeChangeFailsAndLeavesNoFile)
{
    const std::vector<decoder_test::Bytes> pictures = decoder_test::h264_access_units(
        decoder_test::read_file(std::string(KESTRIN_DORNICK_TEST_DATA) + "/qcif_50.h264"));
    const auto change = pictures.begin() + 25;
    const std::uint32_t start = mkdisk::packed(2013, 3, 11, 8, 0, 0);
    std::vector<std::uint8_t> recording = mkdisk::h264_tqav_recording({pictures.begin(), change}, start);
    mkstream::PutBytes(recording,
                       mkdisk::h264_tqav_recording({change, pictures.end()}, mkdisk::packed_later(start, 1),
                                                   -1, -1, 352, 288));
    TempPath image("-size-change.img");
    const std::wstring source = MorningRecordingOnImage(recording, image);
    ASSERT_EQ(DC_InitDisk(), 1);

    TempPath folder("-size-change");
    EXPECT_EQ(DC_DownloadAvi(Wide(folder.path()).c_str(), source.c_str(), 0, nullptr, nullptr), -6);
    EXPECT_FALSE(dornick_test::FileExists(folder.path() + ".avi"));
    EXPECT_EQ(PLAY_GetBufferValue(kAviPort, 1), 0u) << "no player left on the port";
    DeleteFileA((folder.path() + ".avi").c_str());
    DC_InitDisk(); // lets go of the image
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
    TempPath image("-gps.img");
    const std::wstring source = MorningRecordingOnImage(recording, image);
    ASSERT_EQ(DC_InitDisk(), 1);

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

enum class Lost {
    kAtTheFirstBlock,
    kBeforeTheFirstRead,
    kBeforeTheOpen,
};

enum class Copy {
    kTqv,
    kAvi,
    kByName,
};

struct LostDiskCase
{
    const char* name;
    Copy copy;
    Lost lost;
    long result;
};

long DownloadLosingTheDisk(Copy copy, const std::wstring& base, const std::string& path, LostDisk* lost)
{
    const std::wstring source = Wide(path);
    switch (copy) {
    case Copy::kTqv:
        return DC_DownloadTqv(base.c_str(), source.c_str(), 0, LoseTheDisk, lost);
    case Copy::kAvi:
        return DC_DownloadAvi(base.c_str(), source.c_str(), 0, LoseTheDisk, lost);
    case Copy::kByName:
        break;
    }
    const std::wstring name = source.substr(source.rfind(L'/') + 1);
    return DC_DownloadByFile(0, 0, L"2013-03-11 08:00:00", 1, name.c_str(), (base + L".tqv").c_str());
}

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
    const std::string path = dornick_test::ListedPaths(*spec_)[dornick_test::kMorningRecording];
    LostDisk lost{copy.path(), dornick_test::DataSector(*spec_, dornick_test::kMorningRecording) * 512,
                  false};
    if (c.lost == Lost::kBeforeTheOpen) {
        // The download of another recording started the file system; then
        // the partitions go.
        const std::string other = dornick_test::ListedPaths(*spec_)[3];
        CFileRead earlier(1);
        ASSERT_EQ(earlier.Open(other.c_str(), "rb"), 1);
        EXPECT_EQ(earlier.Close(), 0);
        lost.kept_bytes = dornick_test::kPartition0 * 512;
    }
    if (c.lost != Lost::kAtTheFirstBlock)
        LoseTheDisk(0, 0, 0, &lost);
    TempPath folder("-lost");
    const std::wstring base = Wide(folder.path());
    SetLastError(0);
    const long result = DownloadLosingTheDisk(c.copy, base, path, &lost);
    const DWORD error = GetLastError();
    EXPECT_TRUE(lost.cut) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DEV_NOT_EXIST)) << c.name;
    EXPECT_FALSE(dornick_test::FileExists(folder.path() + ".tqv")) << c.name;
    DC_InitDisk(); // lets go of the image
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, LostDiskDownload,
    ::testing::Values(
        LostDiskCase{"a .tqv copy", Copy::kTqv, Lost::kAtTheFirstBlock, -3},
        LostDiskCase{"a .tqv copy with nothing readable", Copy::kTqv, Lost::kBeforeTheFirstRead, -3},
        LostDiskCase{"a .tqv copy whose source does not open", Copy::kTqv, Lost::kBeforeTheOpen, -2},
        LostDiskCase{"an AVI conversion", Copy::kAvi, Lost::kAtTheFirstBlock, -5},
        LostDiskCase{"an AVI conversion whose source does not open", Copy::kAvi, Lost::kBeforeTheOpen, -4},
        LostDiskCase{"a copy by name with nothing readable", Copy::kByName, Lost::kBeforeTheFirstRead, -5}));

// The main program's player, too, reads GetLastError after a failed open
// to tell a lost vehicle disk (55) and start the device recovery.
TEST_F(DornickEndToEnd, APlaybackOpenOfALostDiskAnswersErrorDeviceGone)
{
    TempPath copy("-lost-playback.img");
    dornick_test::WriteImage(copy.path(), *spec_);
    dornick_test::SetImageList(copy.path());
    PLAY_InitDisk();
    const std::vector<std::string> paths = dornick_test::ListedPaths(*spec_);
    // Another recording starts the engine's file system; then the partitions go.
    ASSERT_EQ(PLAY_OpenFile(kOpenPort, paths[3].c_str()), 1u);
    EXPECT_NE(PLAY_CloseFile(kOpenPort), 0u);
    LostDisk lost{copy.path(), dornick_test::kPartition0 * 512, false};
    LoseTheDisk(0, 0, 0, &lost);
    SetLastError(0);
    EXPECT_EQ(PLAY_OpenFile(kOpenPort, paths[dornick_test::kMorningRecording].c_str()), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEV_NOT_EXIST));
    PLAY_CloseFile(kOpenPort);
    PLAY_InitDisk(); // lets go of the image
}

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

using DornickLibraryFullDrive = test_support::FullDriveRows<::testing::Test>;

// A PC file a little longer than the drive's room: the C runtime holds its
// last bytes until the close, which is where they find no room.
TEST_F(DornickLibraryFullDrive, APcFileWhoseLastBytesFindNoRoomFailsItsClose)
{
    const std::string path = test_support::SmallDrive() + "\\long.tqv";
    const std::vector<char> block(2048, 'x');
    CFileRead file(0);
    ASSERT_EQ(file.Open(path.c_str(), "w+b"), 1);
    for (unsigned written = 0; written < 8192 + 1000; written += 2048)
        EXPECT_EQ(file.Write(block.data(), 1, 2048), 2048u) << written;
    EXPECT_NE(file.Close(), 0);
    DeleteFileA(path.c_str());
}

// The caller is another module: a throw could not reach it (each module
// has its own runtime), so the failure comes back as the answers.
TEST(DornickLibrary, AnUnknownReaderTypeAnswersFailuresAcrossTheLibrary)
{
    CFileRead reader(7);
    EXPECT_EQ(reader.Open(ThisProgram().c_str(), "rb"), 0);
    char buffer[4] = {};
    EXPECT_EQ(reader.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(reader.GetLength(), -1);
    EXPECT_EQ(reader.Close(), -1);
    EXPECT_EQ(reader.format_disk(0), 1u);
}

// While one lives, the n-th allocation that Dornick.dll's C++ code makes
// fails (the malloc of its operator new, replaced in its import table), as
// when the process runs out of memory; the others, the exception's own
// among them, work. The C runtime's own helpers are left alone: its scanf,
// which reads paths, writes through a null answer of malloc itself.
class RefusedAllocation
{
  public:
    explicit RefusedAllocation(int n)
    {
        countdown_ = n;
        real_ = reinterpret_cast<MallocFn>(
            ReplaceImport(GetModuleHandleA("Dornick.dll"), "malloc", reinterpret_cast<void*>(&Malloc)));
        if (new_site_ == nullptr && real_ != nullptr)
            FindNewSite();
    }
    ~RefusedAllocation()
    {
        if (real_)
            ReplaceImport(GetModuleHandleA("Dornick.dll"), "malloc", reinterpret_cast<void*>(real_));
    }
    RefusedAllocation(const RefusedAllocation&) = delete;
    RefusedAllocation& operator=(const RefusedAllocation&) = delete;

    bool installed() const { return real_ != nullptr && new_site_ != nullptr; }
    bool refused() const { return countdown_ == 0; }

  private:
    using MallocFn = void*(__cdecl*)(std::size_t);
    static void* __cdecl Malloc(std::size_t size)
    {
        void* const site = __builtin_return_address(0);
        if (learning_ && new_site_ == nullptr)
            new_site_ = site;
        else if (site == new_site_ && countdown_ > 0 && --countdown_ == 0)
            return nullptr;
        return real_(size);
    }
    // The device log's first allocation is its new list.
    static void FindNewSite()
    {
        const int n = countdown_;
        countdown_ = 0;
        learning_ = true;
        DC_Destory(2);
        LogList* log = nullptr;
        DC_LogInfo(&log);
        DC_Destory(2);
        learning_ = false;
        countdown_ = n;
    }
    static MallocFn real_;
    static void* new_site_;
    static bool learning_;
    static int countdown_;
};

RefusedAllocation::MallocFn RefusedAllocation::real_ = nullptr;
void* RefusedAllocation::new_site_ = nullptr;
bool RefusedAllocation::learning_ = false;
int RefusedAllocation::countdown_ = 0;

// A call's destination base and the recording it reads.
struct Target
{
    std::wstring base;
    std::wstring source;
};

struct RefusedAllocationCase
{
    const char* name;
    long (*call)(const Target& target);
    long failure; // whichever allocation is refused
    long success; // when none is
    std::vector<std::string> made;   // in the folder, on success
    std::vector<std::string> failed; // what a failure may leave for the caller to delete
    // The answer of a failure before the call made its file, which tells
    // the caller to keep the one that was there (0: failure).
    long before_file;
};

long SearchRecords(const Target&)
{
    DC_Destory(1);
    DiskFileList untouched;
    DiskFileList* list = &untouched;
    const long found = DC_SearchRecords(16, nullptr, nullptr, &list);
    return (list == &untouched) == (found < 0) ? found : 99;
}

long QueryRecords(const Target&)
{
    QueryList untouched;
    QueryList* list = &untouched;
    const long found = DC_QueryRecords(0, 0, L"", L"", 0, &list);
    return (list == &untouched) == (found == 0) ? found : 99;
}

long ReadDeviceLog(const Target&)
{
    DC_Destory(2);
    LogList untouched;
    LogList* log = &untouched;
    const int read = DC_LogInfo(&log);
    return (log == &untouched) == (read == 0) ? read : 99;
}

long DownloadTqv(const Target& t)
{
    return DC_DownloadTqv(t.base.c_str(), t.source.c_str(), 0, nullptr, nullptr);
}

long DownloadAvi(const Target& t)
{
    return DC_DownloadAvi(t.base.c_str(), t.source.c_str(), 0, nullptr, nullptr);
}

long DownloadByFile(const Target& t)
{
    const std::wstring name = t.source.substr(t.source.rfind(L'/') + 1);
    return DC_DownloadByFile(0, 0, L"2013-03-11 08:00:00", 1, name.c_str(), (t.base + L".tqv").c_str());
}

// A reader that cannot be made answers as one with nothing open.
long MakeReader(const Target&)
{
    CFileRead reader(0);
    return reader.Open(ThisProgram().c_str(), "rb");
}

// How many vehicle-disk files the library's file system serves at once:
// all 256 entries of its handle table, unless some were left taken.
int FilesOpenAtOnce(const std::string& path)
{
    std::vector<std::unique_ptr<CFileRead>> readers;
    while (readers.size() < 300) {
        auto reader = std::make_unique<CFileRead>(1);
        if (reader->Open(path.c_str(), "rb") != 1)
            break;
        readers.push_back(std::move(reader));
    }
    return static_cast<int>(readers.size());
}

// The files a call made in the folder, which are deleted; one still held
// open cannot be and is marked so.
std::vector<std::string> TakeFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    for (std::string& name : names)
        if (!std::filesystem::remove(std::filesystem::path(folder) / name, error))
            name += " (held open)";
    std::sort(names.begin(), names.end());
    return names;
}

// No exception may leave the library: it would end the calling program.
// Whichever allocation fails, the call answers its
// failure (or works around it) and leaves nothing behind: no file, no
// file-system handle, no player on port 90; and the same call then works.
TEST_F(DornickEndToEnd, AFailedAllocationAnswersEachCallsFailureAndLeavesNothingBehind)
{
    const std::vector<std::string> none;
    const std::vector<std::string> tqv = {"a clip.tqv"}; // the recording has no side index
    const std::vector<std::string> avi = {"a clip.avi"}; // a failed one too, as after a cancel
    const RefusedAllocationCase cases[] = {
        {"DC_SearchRecords", &SearchRecords, -1, 4, none, none, 0},
        {"DC_QueryRecords", &QueryRecords, 0, 4, none, none, 0},
        {"DC_LogInfo", &ReadDeviceLog, 0, 1, none, none, 0},
        {"DC_DownloadTqv", &DownloadTqv, -3, 1, tqv, none, 0},
        {"DC_DownloadAvi", &DownloadAvi, -6, 1, avi, avi, -3},
        {"DC_DownloadByFile", &DownloadByFile, -1, 1048576, tqv, none, 0},
        {"CFileRead", &MakeReader, 0, 1, none, none, 0},
    };
    ASSERT_EQ(DC_InitDisk(), 1);
    TempPath folder("-no-memory");
    std::filesystem::create_directory(folder.path());
    const std::string morning = dornick_test::ListedPaths(*spec_)[dornick_test::kMorningRecording];
    const Target target{Wide(folder.path() + "\\a clip"), Wide(morning)};
    for (const RefusedAllocationCase& c : cases) {
        for (int n = 1;; ++n) {
            long answer = 0;
            bool refused = false;
            {
                const RefusedAllocation refusal(n);
                ASSERT_TRUE(refusal.installed());
                answer = c.call(target);
                refused = refusal.refused();
            }
            const std::vector<std::string> left = TakeFiles(folder.path());
            if (!refused) {
                EXPECT_GT(n, 1) << c.name << " allocates";
                EXPECT_EQ(answer, c.success) << c.name << " without a refusal";
                EXPECT_EQ(left, c.made) << c.name << " without a refusal";
                break;
            }
            if (answer == c.success) { // a refusal the library works around
                EXPECT_EQ(left, c.made) << c.name << ", allocation " << n << " refused";
            } else {
                const long failure = left.empty() && c.before_file != 0 ? c.before_file : c.failure;
                EXPECT_EQ(answer, failure) << c.name << ", allocation " << n << " refused";
                EXPECT_TRUE(left.empty() || left == c.failed) << c.name << ", allocation " << n << " refused";
            }
            EXPECT_EQ(PLAY_GetBufferValue(kAviPort, 1), 0u) << c.name << ", allocation " << n << " refused";
            ASSERT_LT(n, 1000) << c.name;
        }
        EXPECT_EQ(FilesOpenAtOnce(morning), 256) << c.name;
    }
    DC_Destory(3);
}

} // namespace
