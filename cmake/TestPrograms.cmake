# What every test program shares: busgame_test_program(TARGET [PCH]).
#   PCH        GoogleTest and the standard headers the tests use, parsed once for the program
#              (for programs of many sources; one of a single source gains nothing).
#   browser    the program itself at -O1, compiled and linked: the tests run the libraries as
#              the page has them (-O3), while the test code and the link, which binaryen
#              optimises as a whole, need no more.
function(busgame_test_program target)
  cmake_parse_arguments(arg "PCH" "" "" ${ARGN})
  if(arg_PCH)
    target_precompile_headers(${target} PRIVATE
      <gtest/gtest.h> <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
      <sstream> <string> <vector>)
  endif()
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -O1)
    target_link_options(${target} PRIVATE -O1)
  endif()
endfunction()
