/*
 * Turns byte counts into whole percents and thins the stream of percents per item and per
 * download.
 */
#include "app/core/transfers/transfer_progress.h"

namespace kestrin {

int TransferPercent(std::uint32_t total, std::uint32_t done)
{
    if (total == 0 || done >= total)
        return 100;
    // Example: total 3 and done 2 give 66.
    return static_cast<int>(static_cast<double>(done) / total * 100.0);
}

void PercentSteps::Reset()
{
    m_index = -1;
    m_last = 0;
}

bool PercentSteps::Changed(std::uint32_t index, int percent)
{
    // m_index is 64-bit, so its -1 after Reset matches no 32-bit index and the first call always
    // passes.
    if (m_index == index && m_last == percent)
        return false;
    m_index = index;
    m_last = percent;
    return true;
}

void DownloadPercentFilter::Reset()
{
    m_last = 0;
}

bool DownloadPercentFilter::Offer(std::uint32_t total, std::uint32_t done)
{
    if (total == 0)
        return false;
    const int percent = TransferPercent(total, done);
    // Example: after 10, a report of 11 is held back and 12 passes.
    if (percent == 100 || percent - m_last <= 1)
        return false;
    m_last = percent;
    return true;
}

} // namespace kestrin
