# Bullet, as the target `bullet` the physics module links.
#
# Natively it is compiled with the game from Debian's source package (tools/install-deps.sh
# unpacks it into BUSGAME_DEPS/src, default ~/.cache/busgame-deps/src; BUSGAME_BULLET_SRC names
# another unpacked source), with the flags of Debian's own library, so every build steps the same
# floats as the shared library did (cmake/bullet/CMakeLists.txt). The browser build links the
# library tools/install-web-deps.sh built from the same source.
if(EMSCRIPTEN)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  add_library(bullet INTERFACE)
  target_link_libraries(bullet INTERFACE PkgConfig::BULLET)
  return()
endif()

set(BUSGAME_BULLET_SRC "" CACHE PATH "an unpacked Bullet source (default: the one in BUSGAME_DEPS/src)")
set(bullet_src "${BUSGAME_BULLET_SRC}")
if(NOT bullet_src)
  if(DEFINED ENV{BUSGAME_DEPS} AND NOT "$ENV{BUSGAME_DEPS}" STREQUAL "")
    set(bullet_deps "$ENV{BUSGAME_DEPS}")
  else()
    set(bullet_deps "$ENV{HOME}/.cache/busgame-deps")
  endif()
  file(GLOB bullet_found LIST_DIRECTORIES true "${bullet_deps}/src/bullet-*/src/btBulletCollisionAll.cpp")
  if(NOT bullet_found)
    message(FATAL_ERROR "Bullet's source is not in ${bullet_deps}/src (bullet-*/src/btBulletCollisionAll.cpp): "
      "run tools/install-deps.sh, or set BUSGAME_BULLET_SRC to an unpacked Bullet source")
  endif()
  list(SORT bullet_found)
  list(GET bullet_found -1 bullet_found)
  get_filename_component(bullet_src "${bullet_found}" DIRECTORY)
  get_filename_component(bullet_src "${bullet_src}" DIRECTORY)
endif()
if(NOT EXISTS "${bullet_src}/src/btBulletCollisionAll.cpp" OR NOT EXISTS "${bullet_src}/src/btBulletDynamicsAll.cpp")
  message(FATAL_ERROR "BUSGAME_BULLET_SRC=${bullet_src} is not an unpacked Bullet source "
    "(no src/btBulletCollisionAll.cpp and src/btBulletDynamicsAll.cpp in it)")
endif()
file(STRINGS "${bullet_src}/VERSION" bullet_version LIMIT_COUNT 1)
if(NOT bullet_version STREQUAL "3.24")
  # The pinned hash and the traces the tests compare were made with Debian's 3.24.
  message(WARNING "Bullet ${bullet_version} in ${bullet_src}: the game's traces were made with Bullet 3.24")
endif()
message(STATUS "Bullet ${bullet_version}: ${bullet_src}")
set(BUSGAME_BULLET_SOURCE_DIR "${bullet_src}")
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/bullet ${CMAKE_BINARY_DIR}/bullet)
