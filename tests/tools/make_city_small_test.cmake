# Runs make_city for a small town (300 m, 3,000 citizens) into a folder of its own and has
# folkvale validate read what it wrote: the population file is clean and every anchor of it
# stands on the scene's walkable mesh.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${MAKE_CITY}" --size 300 --citizens 3000 --out "${WORK_DIR}/City.json"
    --population "${WORK_DIR}/population.xml"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_city failed (${status}): ${err}")
endif()
if(NOT out MATCHES "4 anchors")
  message(FATAL_ERROR "make_city made another town than 7 blocks a side with 4 plazas: ${out}")
endif()
execute_process(
  COMMAND "${FOLKVALE}" validate "${WORK_DIR}/population.xml" --scene "${WORK_DIR}/City.json"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "clean: 1 entry, 3000 citizens, 4 anchors")
  message(FATAL_ERROR "the small city does not validate (${status}): ${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
