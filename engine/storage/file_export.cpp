#include "engine/storage/file_export.h"

#include "engine/core/files/play_file.h"
#include "engine/core/files/vehicle_disk_files.h"
#include "fs/copy_extent.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace storage {
namespace {

struct ExportJob
{
    std::string source;
    std::string destination;
    ExportProgressFn progress;
    void* user;
    std::shared_ptr<CFileExport::Flags> flags;

    void Report(int code, int value) const
    {
        if (progress != nullptr)
            progress(code, value, user);
    }
};

bool PathFits(const char* path)
{
    return path != nullptr && std::strlen(path) <= kExportMaxPath;
}

class DiskSource
{
  public:
    explicit DiskSource(const std::string& path)
        : handle_(engine::PlayFileOpen(path.c_str(), engine::kPlayFileVehicleDisk))
    {
    }
    ~DiskSource() { engine::PlayFileClose(handle_, engine::kPlayFileVehicleDisk); }
    DiskSource(const DiskSource&) = delete;
    DiskSource& operator=(const DiskSource&) = delete;

    bool is_open() const { return handle_ != nullptr; }
    // From where the handle stands (after a recording's index part, for a
    // new one) to the end of the file.
    riri::CopyExtent Extent() const
    {
        const std::int32_t position = engine::VehicleDiskFiles().Tell(handle_);
        return riri::CopyExtent(position < 0 ? 0 : std::uint32_t(position),
                                engine::PlayFileSize(handle_, engine::kPlayFileVehicleDisk));
    }
    std::uint32_t Read(void* buffer, std::uint32_t count)
    {
        std::uint32_t got = 0;
        engine::PlayFileRead(handle_, buffer, count, &got, engine::kPlayFileVehicleDisk);
        return got;
    }

  private:
    engine::PlayFileHandle handle_;
};

struct CloseFile
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The copy loop; the result is the thread's exit code.
int Copy(const ExportJob& job, DiskSource& source, const riri::CopyExtent& extent, std::FILE* destination)
{
    std::vector<std::uint8_t> buffer(kExportBlockSize);
    if (job.flags->cancel.load()) {
        job.Report(kExportCancelled, 0);
        return 0;
    }
    std::uint64_t total = 0;
    for (;;) {
        const std::uint32_t got = source.Read(buffer.data(), std::uint32_t(buffer.size()));
        if (got == 0) {
            // A read that ends before the extent taken at the start means the
            // disk went away or the file system restarted under the handle.
            if (!extent.complete(total) || std::fflush(destination) != 0) {
                job.Report(kExportFailed, 0);
                return -1;
            }
            job.Report(kExportDone, 100);
            return 0;
        }
        if (std::fwrite(buffer.data(), 1, got, destination) != got) {
            job.Report(kExportFailed, 0);
            return -1;
        }
        total += got;
        job.Report(kExportProgress, extent.percent(total));
        if (job.flags->cancel.load()) {
            job.Report(kExportCancelled, 0);
            return 0;
        }
    }
}

int ExportThread(const ExportJob& job)
{
    riri::CopyExtent extent(0, 0);
    {
        DiskSource probe(job.source);
        if (!probe.is_open())
            return -1;
        extent = probe.Extent();
    }
    DiskSource source(job.source);
    if (!source.is_open())
        return -1;
    // Closed on every way out, a thrown one too.
    const std::unique_ptr<std::FILE, CloseFile> destination(std::fopen(job.destination.c_str(), "wb"));
    if (destination == nullptr)
        return -1;
    return Copy(job, source, extent, destination.get());
}

} // namespace

CFileExport::CFileExport() : flags_(std::make_shared<Flags>())
{
}

CFileExport::~CFileExport()
{
    // A running export holds its own reference to the flags; it is left to
    // end by itself rather than waited for (the library may be unloading).
    if (thread_.joinable())
        thread_.detach();
}

std::uint32_t CFileExport::Start(const char* source, const char* destination, ExportProgressFn progress,
                                 void* user)
{
    bool idle = false;
    if (!flags_->busy.compare_exchange_strong(idle, true))
        return 0;
    if (!PathFits(source) || !PathFits(destination)) {
        flags_->busy.store(false);
        return 0;
    }
    // The previous thread cleared busy as its last step: it has ended.
    if (thread_.joinable())
        thread_.join();
    try {
        ExportJob job{source, destination, progress, user, flags_};
        flags_->cancel.store(false);
        thread_ = std::thread([job = std::move(job)] {
            try {
                ExportThread(job);
            } catch (...) {
                // Out of memory on the way: the copy failed, and an
                // exception leaving the thread would end the process.
                job.Report(kExportFailed, 0);
            }
            job.flags->busy.store(false);
        });
    } catch (...) {
        // No memory for the job or no thread: nothing runs.
        flags_->busy.store(false);
        return 0;
    }
    return 1;
}

std::uint32_t CFileExport::Cancel()
{
    flags_->cancel.store(true);
    return 1;
}

bool CFileExport::busy() const
{
    return flags_->busy.load();
}

} // namespace storage
