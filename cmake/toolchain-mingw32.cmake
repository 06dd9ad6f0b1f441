# i686 Windows, mingw-w64 with POSIX threads: the deliverables.
set(KESTRIN_MINGW_PREFIX i686-w64-mingw32)
set(KESTRIN_WINE_ARCH win32)
# Double arithmetic in SSE2 registers, as on x86_64: the x87 unit's 80-bit
# intermediates round some results differently before they become integers
# (a seek one millisecond early, a GPS key that misses its table). Every
# processor since the Pentium 4 and the Athlon 64 has SSE2. The compiler
# realigns the stack where it needs to (-mstackrealign is its default for
# this target), as Windows gives threads and callbacks 4-byte alignment only.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
