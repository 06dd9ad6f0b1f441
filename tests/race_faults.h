// What reader threads of a race test saw that they must not, each kind
// once, kept for the assertion after the threads ended.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

class RaceFaults
{
  public:
    void Add(const std::string& fault)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (std::find(faults_.begin(), faults_.end(), fault) == faults_.end())
            faults_.push_back(fault);
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return faults_;
    }

  private:
    std::mutex lock_;
    std::vector<std::string> faults_;
};

// A read that a restart cut short gives the first bytes of the file.
inline bool IsPrefixOf(const std::vector<std::uint8_t>& part, const std::vector<std::uint8_t>& whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

} // namespace test_support
