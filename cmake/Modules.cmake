# One library per module of src/, linked to exactly the modules it may use, and a manifest of
# those dependencies for the include check (tools/include-check), so the layer rule is
# kept by the build rather than by discipline.
#
#   busgame_module(<folder> [TARGET <name>] [ALSO <folder>...] [DEPENDS <folder>...]
#                  [LIBS <target>...] [PRIVATE_LIBS <target>...] [SOURCES <file>...]
#                  [DESKTOP_SOURCES <file>...] [BROWSER_SOURCES <file>...])
#
# <folder> is relative to src/ ("platform/physics", "levels"); the target is rt_<name> for a
# platform module and game_<name> for a game folder, unless TARGET names it. ALSO names further folders that form one
# module with it (folders whose classes call each other). A module without sources is an
# interface library (headers only). DESKTOP_SOURCES are built only natively and BROWSER_SOURCES
# only with emscripten: the implementations of a seam that need their system's headers. Which
# implementation runs is each executable's choice, not the build's.

function(busgame_module_target folder out)
  string(REGEX REPLACE "^platform/" "rt_" name "${folder}")
  if(name STREQUAL folder)
    set(name "game_${folder}")
  endif()
  string(REPLACE "/" "_" name "${name}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(busgame_module folder)
  cmake_parse_arguments(M "" "TARGET" "ALSO;DEPENDS;LIBS;PRIVATE_LIBS;SOURCES;DESKTOP_SOURCES;BROWSER_SOURCES" ${ARGN})
  if(EMSCRIPTEN)
    list(APPEND M_SOURCES ${M_BROWSER_SOURCES})
  else()
    list(APPEND M_SOURCES ${M_DESKTOP_SOURCES})
  endif()
  if(M_TARGET)
    set(target ${M_TARGET})
    set_property(GLOBAL PROPERTY BUSGAME_TARGET_${folder} ${M_TARGET})
  else()
    busgame_module_target(${folder} target)
  endif()
  set(deps)
  foreach(d ${M_DEPENDS})
    get_property(t GLOBAL PROPERTY BUSGAME_TARGET_${d})
    if(NOT t)
      busgame_module_target(${d} t)
    endif()
    list(APPEND deps ${t})
  endforeach()
  if(M_SOURCES)
    add_library(${target} STATIC ${M_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${deps} ${M_LIBS} PRIVATE ${M_PRIVATE_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${deps} ${M_LIBS})
  endif()
  foreach(f ${folder} ${M_ALSO})
    set(allowed ${folder} ${M_ALSO} ${M_DEPENDS})
    list(JOIN allowed " " allowed)
    set_property(GLOBAL APPEND PROPERTY BUSGAME_MODULES "${f}: ${allowed}")
  endforeach()
endfunction()

# Each module lists in DEPENDS only the folders its files include, so the include check catches a
# file reaching into a module its own does not need (a window file into the vehicle kit). The
# window backend's libraries, which the window executable links together:
set(BUSGAME_RENDER_MODULES platform/render/gl platform/render/window platform/render/ui platform/render/audio)

# Writes the manifest: one line per folder, "folder: folders its files may include".
function(busgame_write_module_manifest file)
  get_property(lines GLOBAL PROPERTY BUSGAME_MODULES)
  list(JOIN lines "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()
