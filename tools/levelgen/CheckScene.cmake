# Runs the generator into the build folder and fails when the committed scene differs.
execute_process(COMMAND ${GENERATOR} ${DESCRIPTION} ${FRESH} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelgen failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FRESH} ${COMMITTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what tools/levelgen makes of ${DESCRIPTION}; run\n"
                      "  levelgen ${DESCRIPTION} ${COMMITTED}\nand commit the result")
endif()
