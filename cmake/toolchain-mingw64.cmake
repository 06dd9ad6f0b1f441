# x86_64 Windows, mingw-w64 with POSIX threads: the same sources, built to run
# the Windows tests under 64-bit Wine on machines that cannot execute i386
# code (there 32-bit Wine cannot start at all).
set(KESTRIN_MINGW_PREFIX x86_64-w64-mingw32)
set(KESTRIN_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
