/*
 * Wraps another backend. Each read or write first looks for an armed fault on any sector of its
 * run. If it finds one, it returns that error without reaching the inner disk; otherwise it
 * forwards the call. Either way, the call and its result go into the log.
 */
#include "platform/hullgate/fault_injecting_disk.h"

namespace hullgate {

void FaultInjectingDisk::fail_read(int disk, std::uint64_t sector, int error, int times)
{
    // Arming a sector again replaces its earlier fault and count.
    read_faults_[{disk, sector}] = Fault{error, times};
}

void FaultInjectingDisk::fail_write(int disk, std::uint64_t sector, int error, int times)
{
    write_faults_[{disk, sector}] = Fault{error, times};
}

void FaultInjectingDisk::heal(int disk, std::uint64_t sector)
{
    read_faults_.erase({disk, sector});
    write_faults_.erase({disk, sector});
}

std::vector<DiskCall> FaultInjectingDisk::writes() const
{
    std::vector<DiskCall> out;
    for (const DiskCall& c : calls_)
        if (c.op == DiskOp::kWrite)
            out.push_back(c);
    return out;
}

int FaultInjectingDisk::take_fault(Faults& faults, int disk, std::uint64_t sector, std::uint32_t count)
{
    // lower_bound finds the first fault at or after the run's first sector. That fault counts only
    // if it is on the same disk and before sector + count, so a run over sectors 10 to 13 hits a
    // fault at 12 but not one at 14.
    auto it = faults.lower_bound({disk, sector});
    if (it == faults.end() || it->first.first != disk || it->first.second >= sector + count)
        return kOk;
    const int error = it->second.error;
    // A positive count is spent one per transfer and the entry is dropped when it reaches zero. A
    // count of zero or below never runs out.
    if (it->second.times > 0 && --it->second.times == 0)
        faults.erase(it);
    return error;
}

int FaultInjectingDisk::read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer)
{
    int result = take_fault(read_faults_, disk, sector, count);
    if (result == kOk)
        result = inner_->read(disk, sector, count, buffer);
    calls_.push_back(DiskCall{DiskOp::kRead, disk, sector, count, result});
    return result;
}

int FaultInjectingDisk::write(int disk, std::uint64_t sector, std::uint32_t count, const void* data)
{
    int result = take_fault(write_faults_, disk, sector, count);
    if (result == kOk)
        result = inner_->write(disk, sector, count, data);
    calls_.push_back(DiskCall{DiskOp::kWrite, disk, sector, count, result});
    return result;
}

} // namespace hullgate
