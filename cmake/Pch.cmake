# Precompiled headers shared by the whole tree: the common Qt and standard headers (and, for
# executables, GoogleTest) are parsed once per build, not once per file. Libraries and executables
# are compiled with different position-independence flags (-fPIC / -fPIE), and a header
# precompiled with one is refused with the other, so each kind reuses its own.
# Off by default: a precompiled header embeds its build folder's path, so with it on, builds in
# different folders cannot share the compiler cache. scripts/test turns it on (one clean build).
option(SUITE_PCH "Share one precompiled header across the tree" OFF)
# Extra options for the sources of executables (tests and the programs' main files). The test
# command compiles them unoptimised: most of their build time goes into optimising GoogleTest's
# expanded assertions, while the code under test lives in the libraries, built as configured.
set(SUITE_EXE_OPTIONS "" CACHE STRING "Compile options for the sources of executables")

if(SUITE_PCH)
  # pkg-config adds _REENTRANT to some targets only; one header serves all when every file has it.
  add_compile_definitions(_REENTRANT)
endif()

function(suite_pch_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sd ${subdirs})
    suite_pch_targets_in(${sd} sub)
    list(APPEND targets ${sub})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(suite_apply_exe_options)
  if(NOT SUITE_EXE_OPTIONS)
    return()
  endif()
  suite_pch_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_compile_options(${t} PRIVATE ${SUITE_EXE_OPTIONS})
    endif()
  endforeach()
endfunction()

function(suite_apply_pch)
  suite_apply_exe_options()
  if(NOT SUITE_PCH)
    return()
  endif()
  add_library(suite_pch_lib STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/pch_unit.cpp)
  target_link_libraries(suite_pch_lib PRIVATE Qt6::Widgets)
  target_precompile_headers(suite_pch_lib PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/suite_pch.h)
  add_executable(suite_pch_exe ${CMAKE_SOURCE_DIR}/cmake/pch/pch_main.cpp)
  target_link_libraries(suite_pch_exe PRIVATE Qt6::Widgets GTest::gtest)
  target_precompile_headers(suite_pch_exe PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/suite_test_pch.h)
  # The header is precompiled with the options of the executables that reuse it.
  target_compile_options(suite_pch_exe PRIVATE ${SUITE_EXE_OPTIONS})
  set_target_properties(suite_pch_lib suite_pch_exe PROPERTIES AUTOMOC OFF)

  suite_pch_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    if(t MATCHES "^suite_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(srcs ${t} SOURCES)
    set(has_cxx OFF)
    foreach(s ${srcs})
      if(s MATCHES "\\.cpp$")
        set(has_cxx ON)
      endif()
    endforeach()
    if(NOT has_cxx)
      continue()
    endif()
    if(type STREQUAL "STATIC_LIBRARY")
      set(from suite_pch_lib)
      target_link_libraries(${t} PRIVATE Qt6::Widgets)
    elseif(type STREQUAL "EXECUTABLE")
      set(from suite_pch_exe)
      target_link_libraries(${t} PRIVATE Qt6::Widgets GTest::gtest)
    else()
      continue()
    endif()
    target_precompile_headers(${t} REUSE_FROM ${from})
  endforeach()
endfunction()
