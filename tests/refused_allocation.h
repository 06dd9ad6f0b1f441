// A test program that links refused_allocation.cpp replaces operator new
// with one over malloc that refuses the allocation a test asks it to, as a
// program that has run out of memory sees it.
#pragma once

namespace test_support {

// The calling thread's next allocation through operator new throws
// std::bad_alloc.
void RefuseNextAllocation();

} // namespace test_support
