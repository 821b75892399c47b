# cmake -DIN=compile_commands.json -DOUT=<file> -P SyntaxCommands.cmake
# Writes each C++ compile command of IN as one shell line that enters the
# command's folder and checks the source's syntax only (no object file), for
# scripts/check-includes.
file(READ "${IN}" json)
string(JSON count LENGTH "${json}")
set(out "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${json}" ${i} file)
  if(NOT file MATCHES "\\.cpp$")
    continue()
  endif()
  string(JSON directory GET "${json}" ${i} directory)
  string(JSON command GET "${json}" ${i} command)
  # "-o <object>" goes; -fsyntax-only writes nothing.
  string(REGEX REPLACE " -o [^ ]+" "" command "${command}")
  string(APPEND out "cd '${directory}' && ${command} -fsyntax-only\n")
endforeach()
file(WRITE "${OUT}" "${out}")
