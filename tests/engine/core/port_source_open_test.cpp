/*
 * Tests how CPortSource opens a file. The cases cover how a trailer or the file size sets the data
 * length, how marks in the first bytes pick a format and data start, and how the index is built on
 * the index thread or taken from a handed-in blob. They also check how reads and ratios stay
 * within the data length. Each test writes its files into the fixture's scratch directory, opens
 * them with a fresh CPortSource, checks the accessors and calls Close. Notices collects the
 * file-ref notices a source sends, and the thread they came on, so a test can wait for an index
 * build and see which thread ran it. OutOfMemoryAfterOpen takes the place of the vehicle disk
 * system so that an allocation on the index thread fails after a chosen open.
 */
#include "engine/core/source/port_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/base/byte_order.h"
#include "engine/core/files/vehicle_disk_files.h"
#include "engine/core/source/source_detection.h"
#include "tests/engine/core/recording_files.h"
#include "tests/refused_allocation.h"
#include "tests/scoped_time_zone.h"
#include "tools/mkstream/device_writer.h"

namespace engine {
namespace {

using engine_test::Recording;
using engine_test::RecordingSpec;
using mkstream::Bytes;

// Records the file-ref notices and the thread they came on.
struct Notices
{
    // Guards values and thread, which the notifying thread writes while the test thread waits.
    std::mutex lock;
    // Signalled after each notice is stored.
    std::condition_variable arrived;
    // Notice values in arrival order; 1 is sent when the index is ready and 0 when a build fails.
    std::vector<std::uint32_t> values;
    // Thread of the latest notice, used to tell a notice sent inside OpenFile from one sent by the
    // index thread.
    std::thread::id thread;

    // The callback captures this, so the Notices must outlive every source it is handed to.
    CPortSource::FileRefNotice Sink()
    {
        return [this](std::uint32_t ready) {
            // Value and thread are stored under the lock before waiters wake, so WaitFor never
            // sees a half-written notice.
            std::lock_guard<std::mutex> guard(lock);
            values.push_back(ready);
            thread = std::this_thread::get_id();
            arrived.notify_all();
        };
    }
    // Returns false after ten seconds without count notices, so an ASSERT on it fails instead of
    // hanging the test.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        // The predicate form also returns at once when the notices came before the wait began.
        return arrived.wait_for(guard, std::chrono::seconds(10), [&] { return values.size() >= count; });
    }
};

class PortSourceOpenTest : public ::testing::Test
{
  protected:
    // Holds the time zone at UTC0 for each test, so times read from recordings do not depend on
    // the host's zone.
    test_support::ScopedTimeZone zone_{"UTC0"};
    // Makes a fresh temporary directory the current one, so relative names such as "case.bin" are
    // written there and removed afterwards.
    engine_test::ScratchDirectory dir_;
};

// n bytes of one repeated value, which matches no marker the format scan looks for.
Bytes Filler(std::size_t n)
{
    return Bytes(n, 0x55);
}

TEST_F(PortSourceOpenTest, TrailerAndLengthLimits)
{
    struct Case
    {
        // Names the case in failure messages.
        const char* what;
        Bytes file;
        // Expected result of OpenFile: kOpened or 0.
        int opened;
        // Expected DataLength, which is also read after a failed open and must then be 0.
        std::uint64_t data_length;
    } cases[] = {
        {"trailer limits the data",
         [] {
             Bytes b = Filler(6000);
             // The trailer's 5000 bytes, not the file's 6000, become the data length.
             mkstream::PutBytes(b, mkstream::TqitsTrailer(5000));
             return b;
         }(),
         CPortSource::kOpened, 5000},
        {"check one too high",
         [] {
             Bytes b = Filler(6000);
             mkstream::PutBytes(b, mkstream::TqitsTrailer(5000));
             // Raises the byte four from the end, the check named by the case, by one; the open
             // then fails instead of falling back to the file size.
             b[b.size() - 4] += 1;
             return b;
         }(),
         0, 0},
        {"version 0x0102",
         [] {
             Bytes b = Filler(6000);
             mkstream::PutBytes(b, mkstream::TqitsTrailer(5000));
             // Overwriting the byte 28 from the end gives the version named by the case, and the
             // open fails.
             b[b.size() - 28] = 0x02;
             return b;
         }(),
         0, 0},
        {"trailer names 1024 bytes",
         [] {
             Bytes b = Filler(6000);
             // A trailer length of 1024 is refused while 1025 opens; plain files show the same
             // cut, so the lower limit holds whether the length comes from a trailer or from the
             // file size.
             mkstream::PutBytes(b, mkstream::TqitsTrailer(1024));
             return b;
         }(),
         0, 0},
        {"trailer names 1025 bytes",
         [] {
             Bytes b = Filler(6000);
             mkstream::PutBytes(b, mkstream::TqitsTrailer(1025));
             return b;
         }(),
         CPortSource::kOpened, 1025},
        {"file of 1024 bytes", Filler(1024), 0, 0},
        {"file of 1025 bytes", Filler(1025), CPortSource::kOpened, 1025},
    };
    // Every case rewrites the same file and uses a new source, so nothing from the previous case
    // carries over.
    for (Case& c : cases) {
        engine_test::WriteFile("case.bin", c.file);
        CPortSource source;
        EXPECT_EQ(source.OpenFile("case.bin"), c.opened) << c.what;
        EXPECT_EQ(source.DataLength(), c.data_length) << c.what;
        source.Close();
    }
}

TEST_F(PortSourceOpenTest, PathLengthLimit)
{
    // Two directories of 200 characters each, then a name of 108 characters plus ".bin": 200 + 1 +
    // 200 + 1 + 108 + 4 = 514 characters.
    const std::string dirs = std::string(200, 'a') + "/" + std::string(200, 'b');
    std::filesystem::create_directories(dirs);
    const std::string ok = dirs + "/" + std::string(108, 'c') + ".bin";
    // Guards the arithmetic above, since the test depends on 514 being accepted and 515 refused.
    ASSERT_EQ(ok.size(), 514u);
    engine_test::WriteFile(ok, Filler(2000));
    // The same path with one more character, 515 in all, which OpenFile refuses even though the
    // file exists.
    engine_test::WriteFile(ok + "x", Filler(2000));
    CPortSource source;
#ifndef _WIN32 // ANSI paths of Windows end at MAX_PATH before this limit
    EXPECT_EQ(source.OpenFile(ok.c_str()), CPortSource::kOpened);
    source.Close();
#endif
    EXPECT_EQ(source.OpenFile((ok + "x").c_str()), 0) << "515 characters";
    // A null path returns 0 rather than failing harder.
    EXPECT_EQ(source.OpenFile(nullptr), 0);
}

TEST_F(PortSourceOpenTest, FormatDetectionTable)
{
    struct Case
    {
        const char* what;
        // Offsets and bytes copied into an otherwise uniform file.
        std::vector<std::pair<std::size_t, Bytes>> marks;
        std::uint32_t format;
        // Expected DataStart. The standard format reports 0 even with its mark at 500, while the
        // new-stream and TQAV forms report the mark's offset.
        std::uint32_t data_start;
    } cases[] = {
        {"new stream after a 128-byte head", {{128, {0, 0, 1, 0xFB}}}, kFormatNewStream, 128},
        {"TQAV early in a block, quick scan", {{2048 + 10, {'T', 'Q', 'A', 'V'}}}, kFormatTqav, 2058},
        {"TQAV at 1000 in a block, byte scan", {{1000, {'T', 'Q', 'A', 'V'}}}, kFormatTqav, 1000},
        {"audio start code wins the data start",
         {{10, {0, 0, 1, 0xF0}}, {300, {0, 0, 1, 0xFD}}},
         kFormatNewStream,
         10},
        {"packet stream", {{40, {0, 0, 1, 0xF2}}}, kFormatShStream, 40},
        {"ASF header", {{0, {0x30, 0x26, 0xB2, 0x75}}}, kFormatStandard, 0},
        {"MPEG-4 VOP only", {{500, {0, 0, 1, 0xB6}}}, kFormatStandard, 0},
        {"TQPT is no form", {{12, {'T', 'Q', 'P', 'T'}}}, kFormatUnknown, 0},
        {"nothing", {}, kFormatUnknown, 0},
    };
    // Every case, "nothing" included, must open, so format detection never decides whether
    // OpenFile succeeds. With two marks, the one at 10 gives the data start although the one at
    // 300 comes later.
    for (const Case& c : cases) {
        // The marks end by byte 2062, so they fit inside these 8192 bytes.
        Bytes file(8192, 0x11);
        for (const auto& [at, bytes] : c.marks)
            std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(at));
        engine_test::WriteFile("form.bin", file);
        CPortSource source;
        ASSERT_EQ(source.OpenFile("form.bin"), CPortSource::kOpened) << c.what;
        EXPECT_EQ(source.Format(), c.format) << c.what;
        EXPECT_EQ(source.DataStart(), c.data_start) << c.what;
        source.Close();
    }
}

TEST_F(PortSourceOpenTest, IndexThreadBuildsTheIndexAndNotifies)
{
    const Bytes recording = Recording(RecordingSpec{}, nullptr);
    engine_test::WriteFile("rec.tqv", recording);
    Notices notices;
    // The source holds the sink, which is how the index thread reports a finished build.
    CPortSource source(notices.Sink());
    ASSERT_EQ(source.OpenFile("rec.tqv"), CPortSource::kOpened);
    ASSERT_TRUE(notices.WaitFor(1));
    // 1 means the build produced an index.
    EXPECT_EQ(notices.values[0], 1u);
    EXPECT_TRUE(source.IsIndexReady());
    // Recording writes a key frame and four P frames per second, so 60 frames means 12 seconds and
    // a duration of 11.
    EXPECT_EQ(source.GetTotalFrames(), 60u);
    EXPECT_EQ(source.GetDuration(), 11u);

    std::uint32_t length = 0;
    // With a null buffer, GetRefValue only reports the blob size and returns 0; the second call
    // fills the buffer and returns 1.
    EXPECT_EQ(source.GetRefValue(nullptr, &length), 0);
    EXPECT_EQ(length, IndexBlobLength(13));
    std::vector<std::uint8_t> blob(length);
    ASSERT_EQ(source.GetRefValue(blob.data(), &length), 1);
    // Byte 16 of the blob holds the format.
    EXPECT_EQ(blob[16], kFormatTqav);
    source.Close();
}

TEST_F(PortSourceOpenTest, FailedBuildNotifiesNotReadyOnce)
{
    Bytes file(8192, 0x11);
    const Bytes asf = {0x30, 0x26, 0xB2, 0x75};
    std::copy(asf.begin(), asf.end(), file.begin());
    engine_test::WriteFile("clip.asf", file);
    Notices notices;
    CPortSource source(notices.Sink());
    ASSERT_EQ(source.OpenFile("clip.asf"), CPortSource::kOpened);
    // A build that fails still sends one notice.
    ASSERT_TRUE(notices.WaitFor(1));
    // Values are compared after Close, so the single 0 is the only notice over the source's whole
    // life.
    source.Close();
    EXPECT_EQ(notices.values, std::vector<std::uint32_t>{0});
    EXPECT_FALSE(source.IsIndexReady());
}

// The index blob of a source with a built index; empty when it has none.
std::vector<std::uint8_t> RefValue(const CPortSource& source)
{
    std::uint32_t length = 0;
    source.GetRefValue(nullptr, &length);
    std::vector<std::uint8_t> blob(length);
    if (source.GetRefValue(blob.data(), &length) != 1)
        blob.clear();
    return blob;
}

// The caller of an open that failed closes the source and may open it again
// (a port stays free and keeps its objects): the next file's index is built,
// also one of the device-stream form, whose operator a fresh source holds.
TEST_F(PortSourceOpenTest, AnOpenThatFailedLeavesTheNextIndexBuildWorking)
{
    // 1024 bytes is below the length OpenFile accepts, so this name fails just as a missing file
    // does.
    engine_test::WriteFile("short.dat", Filler(1024));
    engine_test::WriteFile("rec.dat", mkstream::NewSampleStream(3));
    // Each failed name gets a new source, which is closed and then reopened on a valid stream.
    for (const char* failed : {"missing.dat", "short.dat"}) {
        SCOPED_TRACE(failed);
        Notices notices;
        CPortSource source(notices.Sink());
        EXPECT_EQ(source.OpenFile(failed), 0);
        source.Close();
        ASSERT_EQ(source.OpenFile("rec.dat"), CPortSource::kOpened);
        EXPECT_EQ(source.Format(), kFormatNewStream);
        ASSERT_TRUE(notices.WaitFor(1));
        // At this point only the ready notice of the second open has arrived; the failed open sent
        // none.
        EXPECT_EQ(notices.values, std::vector<std::uint32_t>{1});
        EXPECT_EQ(RefValue(source).size(), IndexBlobLength(4));
        source.Close();
    }
}

// The blob of the index that a source builds for the file.
std::vector<std::uint8_t> BuiltIndexBlob(const char* path)
{
    // The notices must outlive built, which is closed before the blob is returned.
    Notices notices;
    CPortSource built(notices.Sink());
    if (built.OpenFile(path) != CPortSource::kOpened)
        return {};
    // Empty when no notice comes within the wait or when the build left no index.
    std::vector<std::uint8_t> blob = notices.WaitFor(1) ? RefValue(built) : std::vector<std::uint8_t>{};
    built.Close();
    return blob;
}

TEST_F(PortSourceOpenTest, HandedInIndexFiresOnTheCallersThreadWithoutAnIndexThread)
{
    const Bytes recording = Recording(RecordingSpec{}, nullptr);
    engine_test::WriteFile("rec.tqv", recording);
    const std::vector<std::uint8_t> blob = BuiltIndexBlob("rec.tqv");
    ASSERT_FALSE(blob.empty());
    Notices notices;
    CPortSource source(notices.Sink());
    // SetRefValue accepts a blob only while the source holds no entries; a second call returns 0.
    ASSERT_EQ(source.SetRefValue(blob.data(), std::int32_t(blob.size())), 1);
    EXPECT_EQ(source.SetRefValue(blob.data(), std::int32_t(blob.size())), 0) << "already holds entries";
    ASSERT_EQ(source.OpenFile("rec.tqv"), CPortSource::kOpened);
    // No WaitFor here: with a handed-in index, the notice is sent during OpenFile itself.
    ASSERT_EQ(notices.values.size(), 1u) << "fired inside OpenFile";
    EXPECT_EQ(notices.values[0], 1u);
    EXPECT_EQ(notices.thread, std::this_thread::get_id());
    EXPECT_EQ(source.GetDuration(), 11u);
    // Worked value: (60 - 13 / 2) / 13 + 1 = 54 / 13 + 1 = 5, one entry for every second's five
    // frames.
    EXPECT_EQ(source.FramesPerIndexEntry(), (60u - 13 / 2) / 13 + 1);
    EXPECT_EQ(source.ReadPosition(), 0u) << "the read position is left alone";
    source.Close();
}

TEST_F(PortSourceOpenTest, AnIndexWithAKeyFrameLongerThanTheReadBufferIsTakenBack)
{
    RecordingSpec spec;
    // Makes the first key frame's content 400000 bytes.
    spec.first_key_bytes = 400000;
    engine_test::WriteFile("rec.tqv", Recording(spec, nullptr));
    const std::vector<std::uint8_t> blob = BuiltIndexBlob("rec.tqv");
    ASSERT_GE(blob.size(), 40u);
    // The entry is larger than 400000 because the frame around the content adds bytes.
    EXPECT_GT(ReadLe32(blob.data() + 24), 400000u) << "the first entry's length";
    Notices notices;
    CPortSource source(notices.Sink());
    ASSERT_EQ(source.SetRefValue(blob.data(), std::int32_t(blob.size())), 1);
    ASSERT_EQ(source.OpenFile("rec.tqv"), CPortSource::kOpened);
    // One ready notice, sent on the caller's thread, shows the handed-in index was kept rather
    // than rebuilt.
    ASSERT_EQ(notices.values, std::vector<std::uint32_t>{1}) << "no index built";
    EXPECT_EQ(notices.thread, std::this_thread::get_id());
    // The blob comes back unchanged.
    EXPECT_EQ(RefValue(source), blob);
    source.Close();
}

TEST_F(PortSourceOpenTest, HandedInIndexBeyondTheFileIsReplacedByABuild)
{
    const Bytes recording = Recording(RecordingSpec{}, nullptr);
    engine_test::WriteFile("rec.tqv", recording);
    PLAY_INDEX foreign{};
    foreign.begin_time = engine_test::kRecordingStart;
    foreign.format = kFormatTqav;
    // The second and third entries point 5000 and 9000 bytes past the end of the file.
    foreign.entries = {{0, 100, 0, 25, foreign.begin_time},
                       {std::uint32_t(recording.size()) + 5000, 100, 25, 25, 0},
                       {std::uint32_t(recording.size()) + 9000, 0, 50, 0, 0}};
    std::vector<std::uint8_t> blob(IndexBlobLength(foreign.entries.size()));
    WriteIndexBlob(foreign, blob.data());
    Notices notices;
    CPortSource source(notices.Sink());
    // The blob is accepted here; its entries are checked against the file only at OpenFile.
    ASSERT_EQ(source.SetRefValue(blob.data(), std::int32_t(blob.size())), 1);
    ASSERT_EQ(source.OpenFile("rec.tqv"), CPortSource::kOpened);
    ASSERT_TRUE(notices.WaitFor(1));
    // A notice from another thread shows the index was rebuilt rather than taken from the blob.
    EXPECT_EQ(notices.thread == std::this_thread::get_id(), false) << "built on the index thread";
    // 60 frames matches a real build, not the 50 that the foreign entries name.
    EXPECT_EQ(source.GetTotalFrames(), 60u);
    source.Close();
}

// The vehicle disk over this test's folder ("/rec.tqv" is "./rec.tqv"). The
// nth open of a file on another thread than the test's (the index thread)
// is followed by a refused allocation of that thread, as a build that runs
// out of memory sees it. It counts the files left open.
class OutOfMemoryAfterOpen : public VehicleDiskSystem, public ByteStreamFiles
{
  public:
    // Installs itself in the constructor and removes itself in the destructor, so the object must
    // outlive every source that opens files through it.
    explicit OutOfMemoryAfterOpen(int refused_after_open) : refused_after_open_(refused_after_open)
    {
        InstallVehicleDiskSystem(this);
    }
    ~OutOfMemoryAfterOpen() override { InstallVehicleDiskSystem(nullptr); }

    int open_files() const { return open_files_; }

    bool BringUp() override { return true; }
    ByteStreamFiles& Files() override { return *this; }
    void* Open(const char* path) override
    {
        char here[CPortSource::kPathCapacity + 1]; // no allocation of its own
        // Prefixing "." turns "/rec.tqv" into "./rec.tqv" inside the current scratch directory;
        // the path is cut at kPathCapacity characters.
        std::snprintf(here, sizeof here, ".%s", path);
        void* file = StdioFiles().Open(here);
        // Counts only opens that succeeded.
        open_files_ += file != nullptr;
        // The thread test comes first, so opens on the test thread do not advance the count. With
        // refused_after_open 0, the count starts at 1 after its first increment and never matches,
        // so nothing is refused.
        if (std::this_thread::get_id() != test_thread_ && ++opens_off_test_thread_ == refused_after_open_)
            test_support::RefuseNextAllocation();
        return file;
    }
    void Close(void* file) override
    {
        --open_files_;
        StdioFiles().Close(file);
    }
    std::uint32_t Read(void* file, void* buffer, std::uint32_t count) override
    {
        return StdioFiles().Read(file, buffer, count);
    }
    int Seek(void* file, std::int32_t offset, int origin) override
    {
        return StdioFiles().Seek(file, offset, origin);
    }
    std::int32_t Tell(void* file) override { return StdioFiles().Tell(file); }

  private:
    // Taken at construction, so the object must be made on the test thread.
    const std::thread::id test_thread_ = std::this_thread::get_id();
    const int refused_after_open_;
    int opens_off_test_thread_ = 0;
    // Atomic because the index thread opens and closes files while the test thread reads the
    // count.
    std::atomic<int> open_files_{0};
};

// One index build on a source of its own, which is closed after it: the
// notices it sent, and the index it left.
struct IndexBuild
{
    // All notices sent, in order.
    std::vector<std::uint32_t> notices;
    bool ready = false;
    std::uint32_t frames = 0;
};

IndexBuild BuildOnce(const char* path)
{
    Notices notices;
    CPortSource source(notices.Sink());
    IndexBuild build;
    // The index state is read only after a successful open and a notice; otherwise build keeps
    // ready false and frames 0.
    if (source.OpenFile(path) == CPortSource::kOpened && notices.WaitFor(1)) {
        build.ready = source.IsIndexReady();
        build.frames = source.GetTotalFrames();
    }
    source.Close();
    // Copied after Close, so it includes the notices sent up to then.
    build.notices = notices.values;
    return build;
}

// Out of memory on the index thread: the build fails as a failed build
// does (no index, the notice with 0), nothing stays open, and the next
// build works.
TEST_F(PortSourceOpenTest, AnIndexBuildWithoutMemoryFailsAndTheNextBuildWorks)
{
    const struct
    {
        const char* refused;
        bool side_index;
        int after_open; // the index thread's next allocation after its nth open is refused
    } cases[] = {
        {"the scan's read block", false, 1},
        {"the side index's records", true, 2},
    };
    std::vector<mkstream::TqiiKeyFrame> keys;
    engine_test::WriteFile("rec.tqv", Recording(RecordingSpec{}, &keys));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        // Removed first, so the first case builds without a side index. The second case writes one
        // from the key frames Recording reported, and its refusal comes after the second open.
        std::filesystem::remove("rec.idx");
        if (c.side_index)
            engine_test::WriteFile("rec.idx", mkstream::TqiiIndex(keys));
        {
            // Scoped so this disk is removed before the next one is installed.
            OutOfMemoryAfterOpen disk(c.after_open);
            const IndexBuild refused = BuildOnce("/rec.tqv");
            EXPECT_EQ(refused.notices, std::vector<std::uint32_t>{0});
            EXPECT_FALSE(refused.ready);
            EXPECT_EQ(refused.frames, 0u);
            // Zero shows that the failed build closed each file it opened.
            EXPECT_EQ(disk.open_files(), 0);
        }
        // after_open 0 never refuses, so this build runs with full memory.
        OutOfMemoryAfterOpen disk(0);
        const IndexBuild next = BuildOnce("/rec.tqv");
        EXPECT_EQ(next.notices, std::vector<std::uint32_t>{1});
        EXPECT_TRUE(next.ready);
    }
}

TEST_F(PortSourceOpenTest, ReadsStopAtTheDataLength)
{
    Bytes file = Filler(6000);
    mkstream::PutBytes(file, mkstream::TqitsTrailer(5000));
    engine_test::WriteFile("cut.bin", file);
    CPortSource source;
    ASSERT_EQ(source.OpenFile("cut.bin"), CPortSource::kOpened);
    std::vector<std::uint8_t> buffer(8000);
    // 5000 bytes of data are read as 4000, then the remaining 1000, then 0, even though the file
    // holds 6000.
    EXPECT_EQ(source.Read(buffer.data(), 4000), 4000);
    EXPECT_EQ(source.Read(buffer.data(), 4000), 1000);
    EXPECT_EQ(source.Read(buffer.data(), 4000), 0);
    source.SetPositionByRatio(0.5f);
    // The ratio applies to the data length: 0.5 × 5000 = 2500.
    EXPECT_EQ(source.ReadPosition(), 2500u);
    float ratio = 0;
    // The last byte of the data, 4999, maps to 1.0.
    EXPECT_EQ(source.RatioOfBytes(4999, &ratio), 1);
    EXPECT_FLOAT_EQ(ratio, 1.0f);
    source.Close();
}

TEST_F(PortSourceOpenTest, CardPathsReadFromTheReadPosition)
{
    Bytes file(4000);
    // Byte i holds i / 16, so each position can be recognised by its value.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = std::uint8_t(i / 16);
    std::filesystem::create_directories("cd");
    engine_test::WriteFile("cd/card.bin", file); // third character '/': the card kind
    CPortSource source;
    ASSERT_EQ(source.OpenFile("cd/card.bin"), CPortSource::kOpened);
    EXPECT_EQ(source.AccessKind(), kPlayFileSystemCard);
    std::uint8_t byte = 0;
    ASSERT_EQ(source.Read(&byte, 1), 1);
    source.SetPositionByRatio(0.5f);
    // After a ratio of 0.5 the read comes from 2000 = 0.5 × 4000, not from where the first
    // one-byte read left off.
    ASSERT_EQ(source.Read(&byte, 1), 1);
    EXPECT_EQ(byte, file[2000]);
    source.Close();
}

// RIFF header padded so that the 'movi' list's size sits at 2040, its
// chunks, then "idx1" with one 16-byte entry per chunk (id, flags, offset,
// size).
Bytes AviWithIndex(const std::vector<std::uint8_t>& key_flags, std::uint32_t idx1_length_extra)
{
    constexpr std::uint32_t kChunk = 1000;
    // "movi" plus each chunk's head and content.
    const std::uint32_t movi_size = 4 + std::uint32_t(key_flags.size()) * (kChunk + 8);
    Bytes out;
    mkstream::PutText(out, "RIFF");
    mkstream::PutLe32(out, 0);
    mkstream::PutText(out, "AVI ");
    out.resize(2036, 0);
    mkstream::PutText(out, "LIST");
    mkstream::PutLe32(out, movi_size);
    mkstream::PutText(out, "movi");
    for (std::size_t i = 0; i < key_flags.size(); ++i) {
        mkstream::PutText(out, "00dc");
        mkstream::PutLe32(out, kChunk);
        out.resize(out.size() + kChunk, 0x42);
    }
    mkstream::PutText(out, "idx1");
    // The declared length is n × 16 plus extra, so a caller can declare more than is written.
    mkstream::PutLe32(out, std::uint32_t(key_flags.size()) * 16 + idx1_length_extra);
    for (std::size_t i = 0; i < key_flags.size(); ++i) {
        mkstream::PutText(out, "00dc");
        mkstream::PutLe32(out, key_flags[i]);
        mkstream::PutLe32(out, 2048 + std::uint32_t(i) * (kChunk + 8));
        mkstream::PutLe32(out, kChunk);
    }
    return out;
}

TEST_F(PortSourceOpenTest, AviIndexGivesKeyFramesAndTheDataEnd)
{
    // For a 4-chunk clip the extra length makes the declared idx1 length run far past the file's
    // end.
    for (std::uint32_t extra : {0u, 0x7FFFFFF0u}) { // an idx1 length past the file is cut to the file
        // Chunks 0 and 2 carry flag 0x10, and the test expects them as the key frames.
        engine_test::WriteFile("clip.avi", AviWithIndex({0x10, 0, 0x10, 0}, extra));
        Notices notices;
        CPortSource source(notices.Sink());
        ASSERT_EQ(source.OpenFile("clip.avi"), CPortSource::kOpened);
        // The AVI index is used even though format detection reports no known format.
        EXPECT_EQ(source.Format(), kFormatUnknown);
        ASSERT_TRUE(source.IsIndexReady());
        EXPECT_EQ(source.GetTotalFrames(), 4u);
        // Worked value: (4 - 1) / 2 + 1 = 2 frames per entry for 4 frames and 2 key frames.
        EXPECT_EQ(source.FramesPerIndexEntry(), (4u - 1) / 2 + 1);
        // The last chunk's offset 2048 + 3 × 1008 = 5072 plus its size 1000 gives 6072, which
        // excludes the chunk's 8-byte head.
        const std::uint32_t data_end = 2048 + 3 * 1008 + 1000;
        EXPECT_EQ(source.DataLength(), data_end);
        KeyFramePosition key{};
        ASSERT_EQ(source.GetKeyFramePos(3, kByFrameNumber, &key), 1);
        // Frame 3 falls back to the key frame at frame 2, at 2048 + 2 × 1008 = 4064.
        EXPECT_EQ(key.offset, 2048u + 2 * 1008);
        EXPECT_EQ(key.frame_number, 2u);
        ASSERT_EQ(source.GetNextKeyFramePos(3, kByFrameNumber, &key), 1);
        // The entry after the last key frame sits at 6072 + 1024 = 7096.
        EXPECT_EQ(key.offset, data_end + 1024) << "the closing entry";
        source.Close();
        // The AVI index is made inside OpenFile, and no notice is sent at all.
        EXPECT_TRUE(notices.values.empty()) << "no index thread for AVI";
    }
}

TEST_F(PortSourceOpenTest, AviWithoutKeyFramesHasNoIndex)
{
    engine_test::WriteFile("clip.avi", AviWithIndex({0, 0, 0}, 0));
    CPortSource source;
    ASSERT_EQ(source.OpenFile("clip.avi"), CPortSource::kOpened);
    EXPECT_FALSE(source.IsIndexReady());
    // Without key frames there is no index, and FramesPerIndexEntry reports 25.
    EXPECT_EQ(source.FramesPerIndexEntry(), 25u);
    source.Close();
}

} // namespace
} // namespace engine
