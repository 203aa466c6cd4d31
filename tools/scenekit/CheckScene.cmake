# Run by the <scene>SceneIsWhatItsBuilderMakes tests (see GeneratedScene.cmake): builds the scene
# into the build folder and fails when the committed one differs.
file(RELATIVE_PATH generator ${SOURCE_DIR} ${GENERATOR})
file(RELATIVE_PATH description ${SOURCE_DIR} ${DESCRIPTION})
file(RELATIVE_PATH committed ${SOURCE_DIR} ${COMMITTED})
set(command "${generator} ${BUILDER} ${description} ${committed}")

execute_process(COMMAND ${GENERATOR} ${BUILDER} ${DESCRIPTION} ${FRESH} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the '${BUILDER}' builder failed (${rc}) on ${description}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FRESH} ${COMMITTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${committed} is not what the '${BUILDER}' builder makes of ${description}.\n"
                      "Regenerate it, from ${SOURCE_DIR}:\n  ${command}\nand commit ${committed}.")
endif()
