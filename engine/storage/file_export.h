// Copies one file of the vehicle disk byte for byte into a file of the PC on
// a worker thread, reporting progress, the end, a cancel or a failure to the
// caller's callback. One export runs at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

namespace storage {

// The engine's callbacks are stdcall on Windows.
#ifdef _WIN32
#define STORAGE_CALLBACK __stdcall
#else
#define STORAGE_CALLBACK
#endif

// Callback codes: (0, percent) after each block, (1, 100) at the end,
// (2, 0) cancelled, (-1, 0) the copy failed.
using ExportProgressFn = void(STORAGE_CALLBACK*)(int code, int value, void* user);

enum ExportCode : int {
    kExportProgress = 0,
    kExportDone = 1,
    kExportCancelled = 2,
    kExportFailed = -1,
};

constexpr std::size_t kExportMaxPath = 515;
constexpr std::size_t kExportBlockSize = 512000;

class CFileExport
{
  public:
    CFileExport();
    virtual ~CFileExport();
    CFileExport(const CFileExport&) = delete;
    CFileExport& operator=(const CFileExport&) = delete;

    // 1 when the export thread was started; 0 while another export runs,
    // for a missing path or one longer than kExportMaxPath characters, or
    // when no memory or thread could be had for it.
    std::uint32_t Start(const char* source, const char* destination, ExportProgressFn progress, void* user);
    // Asks the running export to stop after its block in hand; always 1.
    std::uint32_t Cancel();
    bool busy() const;

    // Shared with the thread, so that a thread still running when the
    // object goes away never touches it.
    struct Flags
    {
        std::atomic<bool> busy{false};
        std::atomic<bool> cancel{false};
    };

  private:
    std::shared_ptr<Flags> flags_;
    std::thread thread_;
};

} // namespace storage
