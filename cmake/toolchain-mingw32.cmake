# i686 Windows, mingw-w64 with POSIX threads: the deliverables.
set(KESTRIN_MINGW_PREFIX i686-w64-mingw32)
set(KESTRIN_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
