# The browser build: Debian's emscripten, with the libraries tools/install-web-deps.sh built
# (BUSGAME_WEB_DEPS, default ~/.cache/busgame-web). Programs run under node through CTest's
# emulator; the traps this emscripten has are in docs/web.md. The window game (busgame) links as a
# page instead (src/app/window): no real file system there, its data preloaded.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# GLFW, WebGL2 and OpenAL are built into emscripten; these define the targets the window's
# libraries link (cmake/web).
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/web")
set(glfw3_DIR "${CMAKE_CURRENT_LIST_DIR}/web" CACHE PATH "")

if(NOT BUSGAME_WEB_DEPS)
  if(DEFINED ENV{BUSGAME_WEB_DEPS})
    set(BUSGAME_WEB_DEPS "$ENV{BUSGAME_WEB_DEPS}")
  else()
    set(BUSGAME_WEB_DEPS "$ENV{HOME}/.cache/busgame-web")
  endif()
endif()
set(BUSGAME_WEB_DEPS "${BUSGAME_WEB_DEPS}" CACHE PATH "the browser build's libraries (tools/install-web-deps.sh)")
if(NOT EXISTS "${BUSGAME_WEB_DEPS}/lib/.built")
  message(FATAL_ERROR "No web libraries in ${BUSGAME_WEB_DEPS}: run tools/install-web-deps.sh")
endif()

# Node 20 refuses the flag emcmake's default emulator passes, and its fetch() cannot read the .wasm
# file next to the loader.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "" FORCE)
# The linker's JS optimiser needs Debian's acorn.
set(CMAKE_C_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs" CACHE STRING "")
set(CMAKE_CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs" CACHE STRING "")

# Every catch must stay a catch (the default compiles them away); no threads, no ports.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
# Programs for node: the real file system (scenes, assets, data folders), exit codes passed on.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1")

list(APPEND CMAKE_FIND_ROOT_PATH "${BUSGAME_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${BUSGAME_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(nlohmann_json_DIR "${BUSGAME_WEB_DEPS}/lib/cmake/nlohmann_json" CACHE PATH "")
set(SQLite3_INCLUDE_DIR "${BUSGAME_WEB_DEPS}/include" CACHE PATH "")
set(SQLite3_LIBRARY "${BUSGAME_WEB_DEPS}/lib/libsqlite3.a" CACHE FILEPATH "")
set(GTEST_INCLUDE_DIR "${BUSGAME_WEB_DEPS}/include" CACHE PATH "")
set(GTEST_LIBRARY "${BUSGAME_WEB_DEPS}/lib/libgtest.a" CACHE FILEPATH "")
set(GTEST_MAIN_LIBRARY "${BUSGAME_WEB_DEPS}/lib/libgtest_main.a" CACHE FILEPATH "")
