# Runs make_city with its defaults into a folder of its own and compares what it wrote with
# the committed scene and population file: the shipped city is what the tool makes.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${MAKE_CITY}" --out "${WORK_DIR}/City.json" --population "${WORK_DIR}/population.xml"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_city failed (${status}): ${err}")
endif()
foreach(pair "City.json;${ASSETS}/scenes/City.json"
             "population.xml;${ASSETS}/Folkvale/City/population.xml")
  list(GET pair 0 written)
  list(GET pair 1 shipped)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/${written}" "${shipped}"
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${shipped} is not what make_city writes (${WORK_DIR}/${written}); "
                        "run make_city again")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
