# Helpers every folder uses to declare programs and test executables.

# suite_program(<name> SOURCES ... LIBS ...): one of the sixteen programs, built into the program folder.
function(suite_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_PROGRAM_DIR})
  add_dependencies(${name} suite_data)
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
endfunction()

# The test executable itself, shared by suite_test and suite_window_test.
function(suite_test_executable name sources libs)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE suite_testsupport ${libs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_DIR})
  target_compile_definitions(${name} PRIVATE SUITE_PROGRAM_DIR="${SUITE_PROGRAM_DIR}")
  # Tests read the data shipped beside the programs.
  add_dependencies(${name} suite_data)
endfunction()

# The test executable a part of the tests joins. Parts over the same libraries share one executable
# (the editor's, the components', the platform's, the tone generator's): every executable costs a
# link and a precompiled-header load per folder, and the tests still run one process each. Parts
# keep their folders and their suite_test() lines; follow-up target_* calls name the group.
function(suite_test_group name out)
  if(name MATCHES "^editor_")
    set(${out} editor_tests PARENT_SCOPE)
  elseif(name MATCHES "^components_")
    set(${out} components_tests PARENT_SCOPE)
  elseif(name MATCHES "^(platform_|shared_|testsupport_)")
    set(${out} platform_tests PARENT_SCOPE)
  elseif(name MATCHES "^generator_")
    set(${out} generator_tests PARENT_SCOPE)
  else()
    set(${out} ${name} PARENT_SCOPE)
  endif()
endfunction()

# suite_test(<name> SOURCES ... LIBS ...): GoogleTest tests registered with CTest, one process per
# test, in the executable suite_test_group() names. Each test gets its own settings store, drive
# map and temporary folders (testsupport).
function(suite_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  suite_test_group(${name} exe)
  if(TARGET ${exe})
    target_sources(${exe} PRIVATE ${T_SOURCES})
    target_link_libraries(${exe} PRIVATE ${T_LIBS})
    return()
  endif()
  suite_test_executable(${exe} "${T_SOURCES}" "${T_LIBS}")
  # The test main sets the offscreen platform and the program folder (a list value here would be
  # split into separate properties).
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
endfunction()

# suite_library(<name> [STATIC] GLOB_DIR <dir> LIBS ...): a library of every .cpp in a folder
# (tests/ excluded), so that adding a file needs no edit here.
function(suite_library name)
  cmake_parse_arguments(L "" "" "DIRS;LIBS;PUBLIC_INCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${L_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  set(compiled ${srcs})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|c)$")
  if(compiled)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  else()
    # Nothing written yet: an empty interface keeps the dependents linking.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# suite_stub_program(<name>): a program not built yet; keeps the program folder complete.
function(suite_stub_program name)
  suite_program(${name} SOURCES ${CMAKE_SOURCE_DIR}/cmake/stub_main.cpp)
  target_compile_definitions(${name} PRIVATE SUITE_PROGRAM_NAME="${name}")
endfunction()

# suite_window_test(<name> SOURCES ... PROGRAMS ... LIBS ...): real-window scenarios (testsupport/
# RealWindow.h). The executable runs as one test so that its scenarios share one X server; they
# run one after another, the programs named are built first.
function(suite_window_test name)
  cmake_parse_arguments(T "" "" "SOURCES;PROGRAMS;LIBS" ${ARGN})
  suite_test_executable(${name} "${T_SOURCES}" "${T_LIBS}")
  add_dependencies(${name} ${T_PROGRAMS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SUITE_PROGRAM_DIR=${SUITE_PROGRAM_DIR}"
    TIMEOUT 900 LABELS window)
endfunction()
