// Collects the callbacks of a file export and lets a test wait for its last.
#pragma once

#include "engine/storage/file_export.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace storage::testing {

using Report = std::pair<int, int>;

class ExportReports
{
  public:
    static void STORAGE_CALLBACK Callback(int code, int value, void* user)
    {
        ExportReports* self = static_cast<ExportReports*>(user);
        std::lock_guard<std::mutex> guard(self->lock_);
        self->seen_.push_back({code, value});
        if (self->on_progress && code == kExportProgress)
            self->on_progress();
        if (code != kExportProgress)
            self->done_.notify_all();
    }

    // Everything reported once the end, a cancel or a failure came, or after 20 s.
    std::vector<Report> WaitForEnd()
    {
        std::unique_lock<std::mutex> guard(lock_);
        done_.wait_for(guard, std::chrono::seconds(20),
                       [this] { return !seen_.empty() && seen_.back().first != kExportProgress; });
        return seen_;
    }

    // Runs on the export thread after each progress report.
    std::function<void()> on_progress;

  private:
    std::mutex lock_;
    std::condition_variable done_;
    std::vector<Report> seen_;
};

} // namespace storage::testing
