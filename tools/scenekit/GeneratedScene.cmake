# busgame_generated_scene(NAME <scene> BUILDER <builder> DESCRIPTION <file>)
#
# Declares that the committed scenes/<scene>.json is exactly what the scenekit builder <builder>
# makes of <file>. With tests on, this adds the test <scene>SceneIsWhatItsBuilderMakes: it builds
# the scene afresh into the build folder and, when the two differ, fails with the command that
# regenerates the committed file.
set(BUSGAME_CHECK_SCENE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckScene.cmake CACHE INTERNAL "")

function(busgame_generated_scene)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;BUILDER;DESCRIPTION" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "busgame_generated_scene: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(key NAME BUILDER DESCRIPTION)
    if(NOT arg_${key})
      message(FATAL_ERROR "busgame_generated_scene: ${key} is missing")
    endif()
  endforeach()
  if(NOT EXISTS ${arg_DESCRIPTION})
    message(FATAL_ERROR "busgame_generated_scene(${arg_NAME}): no description ${arg_DESCRIPTION}")
  endif()
  if(NOT BUSGAME_TESTS)
    return()
  endif()
  add_test(NAME ${arg_NAME}SceneIsWhatItsBuilderMakes
    COMMAND ${CMAKE_COMMAND}
      -DGENERATOR=$<TARGET_FILE:scenekit_cli>
      -DBUILDER=${arg_BUILDER}
      -DDESCRIPTION=${arg_DESCRIPTION}
      -DFRESH=${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.json
      -DCOMMITTED=${CMAKE_SOURCE_DIR}/scenes/${arg_NAME}.json
      -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
      -P ${BUSGAME_CHECK_SCENE_SCRIPT})
endfunction()
