# kestrin_activex_control(target OUTPUT_NAME name IDL file.idl SOURCES a.cpp ...)
# An in-process control library "<name>.ocx" over platform/com: its type
# library, compiled by widl from the .idl and embedded as resource TYPELIB 1,
# and the four stdcall exports of a control module.
if(KESTRIN_WIN32)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(kestrin_wine_windows_dir /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
  else()
    set(kestrin_wine_windows_dir /usr/lib/i386-linux-gnu/wine/i386-windows)
  endif()
  find_program(KESTRIN_WIDL ${KESTRIN_MINGW_PREFIX}-widl)
endif()

function(kestrin_activex_control target)
  cmake_parse_arguments(A "" "OUTPUT_NAME;IDL" "SOURCES" ${ARGN})
  if(NOT KESTRIN_WIDL)
    message(STATUS "${target}: no ${KESTRIN_MINGW_PREFIX}-widl, the control is not built")
    return()
  endif()
  set(tlb ${CMAKE_CURRENT_BINARY_DIR}/${target}.tlb)
  # stdole2.tlb, which the library imports, comes from Wine's folder of the
  # target architecture.
  add_custom_command(OUTPUT ${tlb}
    COMMAND ${KESTRIN_WIDL} -L ${kestrin_wine_windows_dir} -t -o ${tlb} ${A_IDL}
    DEPENDS ${A_IDL}
    VERBATIM)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_typelib.rc)
  file(GENERATE OUTPUT ${rc} CONTENT "1 TYPELIB \"${tlb}\"\n")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${tlb})
  add_library(${target} SHARED ${A_SOURCES} ${rc} ${CMAKE_SOURCE_DIR}/platform/com/module_exports.cpp)
  target_link_libraries(${target} PRIVATE com_control)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME} SUFFIX .ocx)
  kestrin_stdcall_dll(${target} ${CMAKE_SOURCE_DIR}/platform/com/control_module.def)
  kestrin_add_export_check(${target} ${CMAKE_SOURCE_DIR}/platform/com/control_module.def)
  kestrin_register_control(${A_OUTPUT_NAME}.ocx)
endfunction()

# Regocx.bat beside the programs registers every control library of the
# build (regsvr32 /s each, from the batch file's own folder); the Wine
# harness runs it once per prefix start, and the test fixture
# "activex_controls" before the tests that host controls.
function(kestrin_register_control file_name)
  set_property(GLOBAL APPEND PROPERTY KESTRIN_CONTROL_FILES ${file_name})
endfunction()

function(kestrin_write_regocx)
  get_property(files GLOBAL PROPERTY KESTRIN_CONTROL_FILES)
  set(text "@echo off\n")
  foreach(file IN LISTS files)
    string(APPEND text "regsvr32 /s \"%~dp0${file}\"\nif errorlevel 1 exit /b 1\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bin/Regocx.bat CONTENT "${text}" NEWLINE_STYLE WIN32)
  string(REPLACE "/" "\\" windows_path "Z:${CMAKE_BINARY_DIR}/bin/Regocx.bat")
  add_test(NAME register_activex_controls
    COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-exec ${KESTRIN_WINE_ARCH} cmd /c ${windows_path})
  set_tests_properties(register_activex_controls PROPERTIES FIXTURES_SETUP activex_controls RUN_SERIAL TRUE)
endfunction()
