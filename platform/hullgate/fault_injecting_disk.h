// Test-only: a backend over another that fails reads or writes touching
// chosen sectors and logs every call, so tests can check what reached the
// disk and in which order.
#pragma once

#include "platform/hullgate/disk_backend.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace hullgate {

enum class DiskOp { kRead, kWrite };

struct DiskCall
{
    DiskOp op;
    int disk;
    std::uint64_t sector;
    std::uint32_t count;
    int result;

    bool operator==(const DiskCall& o) const
    {
        return op == o.op && disk == o.disk && sector == o.sector && count == o.count && result == o.result;
    }
};

class FaultInjectingDisk : public DiskBackend
{
  public:
    explicit FaultInjectingDisk(std::unique_ptr<DiskBackend> inner) : inner_(std::move(inner)) {}

    // times: how many transfers fail before the sector works again; -1 = all.
    void fail_read(int disk, std::uint64_t sector, int error = kIoError, int times = -1);
    void fail_write(int disk, std::uint64_t sector, int error = kIoError, int times = -1);
    void heal(int disk, std::uint64_t sector);

    const std::vector<DiskCall>& calls() const { return calls_; }
    std::vector<DiskCall> writes() const;
    void clear_calls() { calls_.clear(); }

    int disk_count() const override { return inner_->disk_count(); }
    std::uint64_t disk_sectors(int disk) const override { return inner_->disk_sectors(disk); }
    int read(int disk, std::uint64_t sector, std::uint32_t count, void* buffer) override;
    int write(int disk, std::uint64_t sector, std::uint32_t count, const void* data) override;

  private:
    struct Fault
    {
        int error;
        int times;
    };
    using Faults = std::map<std::pair<int, std::uint64_t>, Fault>;
    // The error of the first faulty sector in the run (used up by one), or kOk.
    static int take_fault(Faults& faults, int disk, std::uint64_t sector, std::uint32_t count);

    std::unique_ptr<DiskBackend> inner_;
    Faults read_faults_;
    Faults write_faults_;
    std::vector<DiskCall> calls_;
};

} // namespace hullgate
