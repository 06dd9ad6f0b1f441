// Fuzz targets only: array blocks of 64 KiB or more go to a small pool on
// delete[] and come back from the next new[] of the same size. Every parser
// owns megabyte buffers; under the address sanitizer each fresh block is
// mapped, faulted in and unmapped again, which cost far more than parsing a
// small input. A pooled block is handed out as a fresh one looks (first
// 4 KiB 0xbe, the rest zero), so runs stay reproducible, and it stays
// poisoned while unused, so that a use after its release is still reported.
// Its whole pages are given back to the system rather than cleared: they
// come back zero, and a small input touches only a few of them again.
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t kLargeBlock = 64 * 1024;
constexpr std::size_t kFreshFill = 4096; // what the sanitizer fills a new block with
constexpr unsigned char kFreshByte = 0xbe;

struct Slot
{
    void* block;
    std::size_t size;
    bool in_use;
};

Slot g_slots[16];
std::mutex g_lock;

// Zeroes [from, to): whole pages by dropping them, the partial ones at the ends by hand.
void Zero(unsigned char* from, unsigned char* to)
{
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    auto* first = reinterpret_cast<unsigned char*>((std::uintptr_t(from) + page - 1) & ~(page - 1));
    auto* last = reinterpret_cast<unsigned char*>(std::uintptr_t(to) & ~(page - 1));
    if (first >= last || madvise(first, std::size_t(last - first), MADV_DONTNEED) != 0) {
        std::memset(from, 0, std::size_t(to - from));
        return;
    }
    std::memset(from, 0, std::size_t(first - from));
    std::memset(last, 0, std::size_t(to - last));
}

void* Fresh(void* block, std::size_t size)
{
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    auto* bytes = static_cast<unsigned char*>(block);
    const std::size_t fill = size < kFreshFill ? size : kFreshFill;
    Zero(bytes + fill, bytes + size);
    std::memset(bytes, kFreshByte, fill);
    return block;
}

void* TakeLarge(std::size_t size)
{
    std::lock_guard<std::mutex> hold(g_lock);
    Slot* empty = nullptr;
    for (Slot& slot : g_slots) {
        if (slot.block && !slot.in_use && slot.size == size) {
            slot.in_use = true;
            return Fresh(slot.block, size);
        }
        if (!slot.block && !empty)
            empty = &slot;
    }
    void* block = std::malloc(size);
    if (block && empty)
        *empty = Slot{block, size, true};
    return block;
}

void* Allocate(std::size_t size)
{
    return size >= kLargeBlock ? TakeLarge(size) : std::malloc(size ? size : 1);
}

void Release(void* block)
{
    if (!block)
        return;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        for (Slot& slot : g_slots) {
            if (slot.block != block)
                continue;
            if (!slot.in_use)
                std::abort(); // released twice
            slot.in_use = false;
            ASAN_POISON_MEMORY_REGION(block, slot.size);
            return;
        }
    }
    std::free(block);
}

} // namespace

void* operator new[](std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete[](void* block) noexcept
{
    Release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
