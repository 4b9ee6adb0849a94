# suite_soname(<var> <prefix> <name>): the soname of lib<name> among the libraries that
# pkg_check_modules(<prefix> ...) found (libcurl.so.4 for curl), for a library opened on first use
# (platform/core/LazyLibrary.h) rather than linked: the name that matches the headers compiled
# against. The -dev package stays required at configure time.
function(suite_soname var prefix name)
  set(objdump ${CMAKE_OBJDUMP})
  if(NOT objdump)
    find_program(objdump NAMES objdump llvm-objdump REQUIRED)
  endif()
  foreach(file ${${prefix}_LINK_LIBRARIES})
    get_filename_component(base ${file} NAME)
    if(base STREQUAL "lib${name}.so")
      execute_process(COMMAND ${objdump} -p ${file} OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET)
      if(rc EQUAL 0 AND out MATCHES "SONAME +([^\n ]+)")
        set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "No soname found for lib${name} among: ${${prefix}_LINK_LIBRARIES}")
endfunction()
