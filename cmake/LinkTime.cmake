# Link-time optimisation of the game's two programs (BUSGAME_LTO, on in the release preset): every
# object is compiled as GCC's fat LTO object (the intermediate code beside the machine code), and
# busgame-sim and busgame are linked from the intermediate code, so Bullet's functions are
# inlined into the physics module and the vehicle kit and theirs into the frame (a whole
# autopilot level as a process: 0.96 of the time of the same build without, docs/performance.md).
# Every other program (benchmarks, tools) links the machine code as usual and costs no more to
# link. The floats are the same either way: inlining reorders no arithmetic without -ffast-math,
# and no multiply and add are fused (Bullet's objects forbid it, cmake/bullet/CMakeLists.txt; the
# x86-64 baseline the game's objects target has no such instruction), so the traces the tests pin
# do not move.
if(NOT BUSGAME_LTO)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(WARNING "BUSGAME_LTO needs GCC (fat LTO objects); with ${CMAKE_CXX_COMPILER_ID} the programs link without it")
  set(BUSGAME_LTO OFF)
  return()
endif()
set(BUSGAME_LTO_COMPILE_OPTIONS -flto=auto -ffat-lto-objects)
add_compile_options(${BUSGAME_LTO_COMPILE_OPTIONS})
# The archives' tools that read the intermediate code too.
set(CMAKE_AR "${CMAKE_CXX_COMPILER_AR}" CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB "${CMAKE_CXX_COMPILER_RANLIB}" CACHE FILEPATH "" FORCE)

# Called once every target exists: the programs linked from the intermediate code.
function(busgame_link_time_optimised)
  foreach(t ${ARGN})
    if(TARGET ${t})
      target_link_options(${t} PRIVATE -flto=auto)
    endif()
  endforeach()
endfunction()
