# cmake -DPROGRAM=<file> -DHOOKS=<LibraryHooks.cpp> -P CheckExports.cmake
# Fails when the program defines, for the libraries it loads, a C function
# other than those LibraryHooks lists, or lacks one of them: each library
# function the program defines in place of the library's own is listed, and
# its test checks it is in effect.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND readelf --dyn-syms -W ${PROGRAM} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
# Defined functions: a section number, not UND.
string(REGEX MATCHALL "FUNC +[A-Z]+ +DEFAULT +[0-9]+ +[A-Za-z_][^ \n@]*" found "${table}")
set(defined)
foreach(entry ${found})
  string(REGEX REPLACE ".* " "" name "${entry}")
  if(NOT name MATCHES "^_Z")
    list(APPEND defined ${name})
  endif()
endforeach()
file(READ ${HOOKS} source)
string(REGEX MATCHALL "[{]\"[A-Za-z0-9_]+\", \"" entries "${source}")
set(listed)
foreach(entry ${entries})
  string(REGEX REPLACE "^[{]\"([A-Za-z0-9_]+)\".*" "\\1" name "${entry}")
  list(APPEND listed ${name})
endforeach()
list(SORT defined)
list(SORT listed)
if(NOT defined STREQUAL listed)
  message(FATAL_ERROR "${PROGRAM} defines [${defined}], LibraryHooks lists [${listed}]")
endif()
message(STATUS "defines only the listed library functions: ${defined}")
