# Third-party libraries as imported targets:
#   kestrin::pugixml  XML and XPath (the update description file)
#   kestrin::mad      MPEG audio layers I-III
#   kestrin::avcodec  libavcodec and libavutil, with the system libraries they need
#
# host and fuzz take Debian's -dev packages; win32 takes the static builds of
# tools/build-win-deps from KESTRIN_WIN_DEPS, never the host's pkg-config files.
#
# A library that is not found defines no target and is named in the configure
# output; only a target that links it then fails (CMake: "links to target
# kestrin::... but the target was not found"), so folders that do not need it
# still configure.

find_package(PkgConfig REQUIRED)

# kestrin_import_dependency(<target> <pkg-config module> ...)
function(kestrin_import_dependency target)
  string(MAKE_C_IDENTIFIER "kestrin_dep_${target}" var)
  if(KESTRIN_WIN32)
    set(hint "run tools/build-win-deps and configure with KESTRIN_WIN_DEPS=<the prefix it prints>")
  else()
    set(hint "tools/install-deps.sh installs its -dev package")
  endif()
  if(KESTRIN_WIN32 AND NOT KESTRIN_WIN_DEPS)
    message(STATUS "${target}: not found; ${hint}")
    return()
  endif()
  # pkg_check_modules keeps an earlier answer while its arguments stay the
  # same, even when KESTRIN_WIN_DEPS now names another prefix: ask again.
  unset(__pkg_config_checked_${var} CACHE)
  pkg_check_modules(${var} QUIET ${ARGN})
  if(NOT ${var}_FOUND)
    message(STATUS "${target}: ${ARGN} not found; ${hint}")
    return()
  endif()
  # Windows links everything statically: the static flags name every library
  # in link order.
  if(KESTRIN_WIN32)
    set(link_flags ${${var}_STATIC_LDFLAGS})
  else()
    set(link_flags ${${var}_LDFLAGS})
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${${var}_INCLUDE_DIRS})
  target_compile_options(${target} INTERFACE ${${var}_CFLAGS_OTHER})
  target_link_libraries(${target} INTERFACE ${link_flags})
  message(STATUS "${target}: ${ARGN}")
endfunction()

if(KESTRIN_WIN32)
  set(kestrin_saved_pkg_config_libdir "$ENV{PKG_CONFIG_LIBDIR}")
  set(ENV{PKG_CONFIG_LIBDIR} "${KESTRIN_WIN_DEPS}/lib/pkgconfig")
endif()
kestrin_import_dependency(kestrin::pugixml pugixml)
kestrin_import_dependency(kestrin::mad mad)
kestrin_import_dependency(kestrin::avcodec libavcodec libavutil)
if(KESTRIN_WIN32)
  set(ENV{PKG_CONFIG_LIBDIR} "${kestrin_saved_pkg_config_libdir}")
endif()
