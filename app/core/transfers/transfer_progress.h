// Progress of the transfer workers (clip cuts, downloads, watermark checks)
// and the thinning of it before it reaches the lists.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define TRANSFER_CALL __stdcall
#else
#define TRANSFER_CALL
#endif

namespace kestrin {

// (item count, item index, item total, item done, user value); done
// kItemFailed reports a failed item. Runs on the worker's thread.
using TransferProgressFn = void(TRANSFER_CALL*)(std::uint32_t count, std::uint32_t index, std::uint32_t total,
                                                std::uint32_t done, void* user);

constexpr std::uint32_t kItemFailed = 0xFFFFFFFFu;

// Whole percents, truncated; an item of no length is complete.
int TransferPercent(std::uint32_t total, std::uint32_t done);

// Lets a percent through when it differs from the last one of the same
// item; a new item or a new run starts afresh, so each item's 100 passes.
class PercentSteps
{
  public:
    void Reset();
    bool Changed(std::uint32_t index, int percent);

  private:
    std::int64_t m_index = -1;
    int m_last = 0;
};

// The download library reports every block: only steps of more than one
// point pass. 100 does not: the library reports it before its files are
// closed, so the worker reports the end once the download returned whole.
// Reset per item.
class DownloadPercentFilter
{
  public:
    void Reset();
    bool Offer(std::uint32_t total, std::uint32_t done);

  private:
    int m_last = 0;
};

} // namespace kestrin
