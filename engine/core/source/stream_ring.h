// The ring buffer of a stream port: the caller's thread writes, the play
// thread reads. One lock guards the positions and the full flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class StreamRing
{
  public:
    static constexpr std::uint32_t kMinSize = 51200;
    static constexpr std::uint32_t kMaxSize = 102400000;

    // False for a size outside kMinSize..kMaxSize or no memory.
    bool Allocate(std::uint32_t size);
    void Free();
    bool HasBuffer() const;
    std::uint32_t Size() const;

    // All or nothing: false when n is 0, above the size or above the free space.
    bool Write(const std::uint8_t* data, std::uint32_t n);
    // The count read goes to *taken (when given) before the lock is let go:
    // whoever reads Fill() and then *taken never misses the bytes between.
    std::uint32_t Read(std::uint8_t* out, std::uint32_t n, std::atomic<std::uint32_t>* taken = nullptr);
    std::uint32_t Fill() const;
    void Reset();

  private:
    std::uint32_t FillLocked() const;

    mutable std::mutex lock_;
    std::vector<std::uint8_t> buffer_;
    std::uint32_t write_ = 0;
    std::uint32_t read_ = 0;
    bool full_ = false;
};

} // namespace engine
