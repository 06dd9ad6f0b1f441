// Operator new over malloc, with a refusal a test can ask for on one thread.
#include "tests/refused_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_refuse_next = false;

} // namespace

namespace test_support {

void RefuseNextAllocation()
{
    t_refuse_next = true;
}

} // namespace test_support

void* operator new(std::size_t size)
{
    if (t_refuse_next) {
        t_refuse_next = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Replaced too, or the library's own would hand out blocks that the
// operator delete here frees (a mismatch to the address sanitizer).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
