# Test, fuzz and benchmark targets. Each test executable is ONE ctest test
# (two where it has rows of a full drive): under Wine a process costs
# seconds, so cases never get a process each.

if(KESTRIN_HOST OR KESTRIN_WIN32)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# kestrin_h264_test_streams(target folder name:WxH:frames ...): the target
# makes each <folder>/<name>.h264 with the ffmpeg tool at build time, from
# its moving test picture, with a key frame every 25 pictures, no B frames
# and an access-unit delimiter before each picture.
function(kestrin_h264_test_streams target folder)
  set(outputs)
  foreach(stream ${ARGN})
    string(REPLACE ":" ";" fields ${stream})
    list(GET fields 0 name)
    list(GET fields 1 size)
    list(GET fields 2 frames)
    add_custom_command(OUTPUT ${folder}/${name}.h264
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ffmpeg -y -loglevel error -f lavfi -i testsrc=size=${size}:rate=25 -frames:v ${frames}
        -c:v libx264 -pix_fmt yuv420p -x264-params keyint=25:scenecut=0:bframes=0:aud=1 -f h264 ${folder}/${name}.h264
      VERBATIM)
    list(APPEND outputs ${folder}/${name}.h264)
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()

# The test headers, parsed once per tree: every test program reuses this
# target's precompiled header, which saves most of what compiling a small
# test source costs. ccache takes a precompiled header only when told that
# time macros and definitions made before it need not be checked; no test
# source uses either, so only the test targets are told.
if(KESTRIN_HOST OR KESTRIN_WIN32)
  if(KESTRIN_CCACHE)
    set(kestrin_test_launcher env CCACHE_SLOPPINESS=pch_defines,time_macros ${kestrin_ccache_launcher})
  endif()
  add_library(kestrin_test_headers OBJECT ${CMAKE_SOURCE_DIR}/tests/test_headers.cpp)
  target_link_libraries(kestrin_test_headers PRIVATE GTest::gmock GTest::gtest)
  target_precompile_headers(kestrin_test_headers PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
  set_target_properties(kestrin_test_headers PROPERTIES CXX_COMPILER_LAUNCHER "${kestrin_test_launcher}")
endif()

# kestrin_add_test(name SOURCES a.cpp ... [LIBS lib ...] [TIMEOUT s] [FULL_DRIVE])
# FULL_DRIVE: the Windows test has rows of a full drive (tests/full_drive.h),
# which run as a second entry (kestrin_full_drive_rows); name runs the rest.
function(kestrin_add_test name)
  cmake_parse_arguments(T "FULL_DRIVE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(KESTRIN_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM kestrin_test_headers)
  set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${kestrin_test_launcher}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(environment "KESTRIN_SOURCE_DIR=${CMAKE_SOURCE_DIR};KESTRIN_BINARY_DIR=${CMAKE_BINARY_DIR}")
  set(other_rows)
  if(T_FULL_DRIVE)
    kestrin_full_drive_rows(${name} ${T_TIMEOUT} "${environment}")
    set(other_rows --gtest_filter=-${kestrin_full_drive_suites})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 ${other_rows})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

# kestrin_source_paths(a.cpp ... DEFINITIONS NAME="path" ...): definitions
# that hold this tree's paths, on only the sources that read them, so that
# the test's other sources compile alike in a clone elsewhere and hit the
# compiler cache.
function(kestrin_source_paths)
  cmake_parse_arguments(P "" "" "DEFINITIONS" ${ARGN})
  set_property(SOURCE ${P_UNPARSED_ARGUMENTS} APPEND PROPERTY COMPILE_DEFINITIONS ${P_DEFINITIONS})
endfunction()

# The rows of a full drive (suites named *FullDrive, tests/full_drive.h)
# write onto a small drive that really runs out of room, at a byte each row
# chooses: an ext2 file system of 1 KiB blocks that the fixture "small_drive"
# (tests/CMakeLists.txt) mounts at KESTRIN_SMALL_DRIVE.
# kestrin_full_drive_rows(test timeout environment) runs them as the entry
# test_full_drive, the only one that takes the drive (one at a time). Where
# the drive could not be mounted they skip, and the entry shows as skipped;
# a filter that finds no row fails it.
set(KESTRIN_SMALL_DRIVE ${CMAKE_BINARY_DIR}/small-drive)
set(kestrin_full_drive_suites "*FullDrive.*")
function(kestrin_full_drive_rows test timeout environment)
  set(drive_source ${CMAKE_SOURCE_DIR}/tests/full_drive.cpp)
  target_sources(${test} PRIVATE ${drive_source})
  kestrin_source_paths(${drive_source} DEFINITIONS KESTRIN_SMALL_DRIVE="Z:${KESTRIN_SMALL_DRIVE}")
  add_test(NAME ${test}_full_drive COMMAND ${test} --gtest_brief=1 --gtest_filter=${kestrin_full_drive_suites})
  set_tests_properties(${test}_full_drive PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${environment}"
    FIXTURES_REQUIRED small_drive RESOURCE_LOCK small_drive
    SKIP_REGULAR_EXPRESSION "no small drive at " FAIL_REGULAR_EXPRESSION "\\] 0 tests from ")
endfunction()

# kestrin_add_fuzzer(name SOURCES a.cpp ... [LIBS lib ...])
# Built only in the fuzz configuration, into <build>/fuzzers/, with the
# sanitizer options every target shares. tools/run-fuzzer runs one for a
# bounded time from its seeds (<build>/seeds/<name>, tests/corpus/<name>).
function(kestrin_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KESTRIN_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz_sanitizer_options.cpp)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
endfunction()

# kestrin_add_benchmark(name SOURCES a.cpp ... [LIBS lib ...]): built by the
# unsanitized host configuration (the "bench" preset), never run as a test.
function(kestrin_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KESTRIN_HOST OR KESTRIN_SANITIZE)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
endfunction()

# kestrin_add_export_check(dll_target def_file): a test, run on the build
# machine itself (label "static", no Wine), that the DLL exports exactly the
# .def's names, undecorated.
function(kestrin_add_export_check target def_file)
  add_test(NAME ${target}_exports
    COMMAND ${CMAKE_SOURCE_DIR}/tools/check-exports ${KESTRIN_MINGW_PREFIX}-objdump $<TARGET_FILE:${target}> ${def_file})
  set_tests_properties(${target}_exports PROPERTIES LABELS static)
endfunction()
