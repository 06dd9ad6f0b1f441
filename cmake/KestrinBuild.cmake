# Compiler flags, output names and dependency lookup for the three configurations.

set(KESTRIN_WIN32 OFF)
set(KESTRIN_HOST OFF)
set(KESTRIN_FUZZ OFF)
if(KESTRIN_CONFIG STREQUAL "win32")
  set(KESTRIN_WIN32 ON)
elseif(KESTRIN_CONFIG STREQUAL "fuzz")
  set(KESTRIN_FUZZ ON)
else()
  set(KESTRIN_HOST ON)
endif()

# A clone in any folder hits the cache its siblings filled: paths under the
# clone's root reach the compiler relative to the build tree, the working
# directory is not hashed, and the debug information names the root ".".
find_program(KESTRIN_CCACHE ccache)
if(KESTRIN_CCACHE)
  set(kestrin_ccache_launcher env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true ${KESTRIN_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${kestrin_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${kestrin_ccache_launcher})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

if(KESTRIN_WIN32)
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo)
  endif()
  # The deliverables carry their exact names: the engine finds its decoder
  # libraries from its own file name.
  set(CMAKE_SHARED_LIBRARY_PREFIX "")
  set(CMAKE_SHARED_MODULE_PREFIX "")
  set(CMAKE_IMPORT_LIBRARY_PREFIX "lib")
  # Programs and DLLs side by side, as they are installed: LoadLibrary finds them.
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 WINVER=0x0501)
  # Double arithmetic in SSE2 registers, as on x86_64: the x87 unit's 80-bit
  # intermediates round some results differently before they become integers
  # (a seek one millisecond early, a GPS key that misses its table). So the
  # i686 build needs a processor with SSE2 (a Pentium 4 or an Athlon 64 on).
  # The compiler realigns the stack where it needs to (-mstackrealign is its
  # default for this target), as Windows gives threads and callbacks 4-byte
  # alignment only. Compile options, not cached flags: a tree configured
  # before reads them too.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-msse2;-mfpmath=sse>")
  else()
    # The x86_64 build runs the tests where i386 code cannot: line tables
    # serve its backtraces, and full debug information only slows every
    # compile and link of its hundred test programs. The code is the same.
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-g1>")
    # On x86_64 winnt.h takes in every intrinsic of the processor family
    # through x86intrin.h: 60,000 lines, a second of every compile that
    # includes windows.h. No source here uses them through it (the SSE2
    # conversion includes its own header), so the header counts as read.
    add_compile_definitions(_X86INTRIN_H_INCLUDED)
  endif()
  # No runtime DLLs beside ours: libgcc, libstdc++ and winpthread go in statically.
  foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -static -static-libgcc -static-libstdc++")
  endforeach()
  set(KESTRIN_WIN_DEPS "$ENV{KESTRIN_WIN_DEPS}" CACHE PATH "Prefix of the cross-built dependencies")
  # A plain `cmake --preset win32` finds (or makes, once per machine) the
  # cross-built dependencies by itself.
  if(NOT KESTRIN_WIN_DEPS)
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/build-win-deps ${KESTRIN_WINE_ARCH}
      OUTPUT_VARIABLE deps_out RESULT_VARIABLE deps_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(deps_rc EQUAL 0)
      string(REGEX REPLACE ".*\n" "" deps_prefix "${deps_out}")
      set(KESTRIN_WIN_DEPS "${deps_prefix}" CACHE PATH "Prefix of the cross-built dependencies" FORCE)
    endif()
  endif()
  if(KESTRIN_WIN_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KESTRIN_WIN_DEPS})
    list(APPEND CMAKE_PREFIX_PATH ${KESTRIN_WIN_DEPS})
  endif()
elseif(KESTRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "the fuzz configuration needs clang (CC=clang CXX=clang++)")
  endif()
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Every input gets parsers of its own: a hundred records made and freed
  # per input cost more than parsing a small one.
  add_compile_definitions(KESTRIN_FRAME_LIST_INITIAL_RECORDS=4)
else()
  option(KESTRIN_SANITIZE "Host build under ASan+UBSan (off for benchmarks)" ON)
  option(KESTRIN_TSAN "Host build under ThreadSanitizer instead (the tsan preset)" OFF)
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Debug)
  endif()
  if(KESTRIN_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  elseif(KESTRIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# A stdcall DLL whose exports are listed, decorated, in a .def file. --kill-at
# strips the decoration from the export names (callers use GetProcAddress with
# the plain names); the import library, made from the .def file, keeps the
# decorated symbols that stdcall prototypes refer to. x86_64 has no stdcall
# decoration: there the .def is used with the decoration removed.
function(kestrin_stdcall_dll target def_file)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    file(READ ${def_file} def_text)
    string(REGEX REPLACE "@[0-9]+" "" def_text "${def_text}")
    get_filename_component(def_name ${def_file} NAME)
    set(plain_def ${CMAKE_CURRENT_BINARY_DIR}/${def_name})
    file(WRITE ${plain_def} "${def_text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_file})
    target_sources(${target} PRIVATE ${plain_def})
  else()
    target_sources(${target} PRIVATE ${def_file})
    target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
    # The linker's own import library names only the undecorated exports,
    # which callers' decorated references (name@bytes) do not find.
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_DLLTOOL} --input-def ${def_file} --dllname $<TARGET_FILE_NAME:${target}>
        --output-lib $<TARGET_LINKER_FILE:${target}> --kill-at
      VERBATIM)
  endif()
endfunction()

# "deliverables": every target of the shipped folders (the four binaries, the
# stand-in libraries they load, the files beside them), nothing of tests/,
# tools/ or bench/. Where the Windows tests run on another build, this tree
# builds only these and what its export checks read.
function(kestrin_add_deliverables_target)
  set(folders ${KESTRIN_FOLDERS})
  list(REMOVE_ITEM folders tests tools bench)
  set(dirs)
  foreach(folder IN LISTS folders)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
      list(APPEND dirs ${CMAKE_SOURCE_DIR}/${folder})
    endif()
  endforeach()
  set(targets)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(own DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(target IN LISTS own)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND targets ${target})
      endif()
    endforeach()
    list(APPEND dirs ${subdirs})
  endwhile()
  add_custom_target(deliverables)
  add_dependencies(deliverables ${targets})
endfunction()
