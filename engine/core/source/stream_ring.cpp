/*
 * Keeps a byte ring under one mutex. Write copies in all or nothing and Read copies out up to what
 * is stored, each wrapping at the buffer end with two memcpy calls. Equal read and write positions
 * mean either empty or full, and full_ tells which. Allocate and Reset leave the ring empty. After
 * Free, Write refuses every call and Read returns 0.
 */
#include "engine/core/source/stream_ring.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace engine {

bool StreamRing::Allocate(std::uint32_t size)
{
    if (size < kMinSize || size > kMaxSize)
        return false;
    std::lock_guard<std::mutex> guard(lock_);
    try {
        // assign may throw bad_alloc; the catch leaves an empty buffer rather than a half-sized
        // one.
        buffer_.assign(size, 0);
    } catch (const std::bad_alloc&) {
        buffer_.clear();
        return false;
    }
    write_ = read_ = 0;
    full_ = false;
    return true;
}

void StreamRing::Free()
{
    std::lock_guard<std::mutex> guard(lock_);
    // Swapping with an empty vector releases the memory, which clear would keep.
    std::vector<std::uint8_t>().swap(buffer_);
    write_ = read_ = 0;
    full_ = false;
}

bool StreamRing::HasBuffer() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return !buffer_.empty();
}

std::uint32_t StreamRing::Size() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return std::uint32_t(buffer_.size());
}

std::uint32_t StreamRing::FillLocked() const
{
    if (write_ > read_)
        return write_ - read_;
    if (write_ < read_)
        return std::uint32_t(buffer_.size()) - read_ + write_;
    return full_ ? std::uint32_t(buffer_.size()) : 0;
}

std::uint32_t StreamRing::Fill() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return FillLocked();
}

bool StreamRing::Write(const std::uint8_t* data, std::uint32_t n)
{
    std::lock_guard<std::mutex> guard(lock_);
    const std::uint32_t size = std::uint32_t(buffer_.size());
    if (n == 0 || n > size || data == nullptr || size - FillLocked() < n)
        return false;
    // first is what fits before the end: size 100, write_ 95, n 10 copies 5 bytes at the end and 5
    // at the start; without a wrap the second memcpy copies 0.
    const std::uint32_t first = std::min(n, size - write_);
    std::memcpy(buffer_.data() + write_, data, first);
    std::memcpy(buffer_.data(), data + first, n - first);
    write_ = (write_ + n) % size;
    // After a non-zero write the positions meet only when the ring is exactly full.
    if (write_ == read_)
        full_ = true;
    return true;
}

std::uint32_t StreamRing::Read(std::uint8_t* out, std::uint32_t n, std::atomic<std::uint32_t>* taken)
{
    std::lock_guard<std::mutex> guard(lock_);
    const std::uint32_t size = std::uint32_t(buffer_.size());
    const std::uint32_t count = std::min(n, FillLocked());
    if (count == 0)
        return 0;
    const std::uint32_t first = std::min(count, size - read_);
    std::memcpy(out, buffer_.data() + read_, first);
    std::memcpy(out + first, buffer_.data(), count - first);
    read_ = (read_ + count) % size;
    // Any read of at least one byte leaves free space.
    full_ = false;
    if (taken)
        *taken = count;
    return count;
}

void StreamRing::Reset()
{
    std::lock_guard<std::mutex> guard(lock_);
    write_ = read_ = 0;
    full_ = false;
}

} // namespace engine
