# cmake -DBUILD_DIR=... -DWORK_DIR=... -P installed_copy_test.cmake
# Installs the build into a temporary prefix, moves the prefix elsewhere, and runs the
# programs there with FOLKVALE_ASSETS pointing nowhere: they must use the installed assets.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(expect_run expected_status)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "${ARGN}\n  exit ${status}, expected ${expected_status}\n${out}\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
endfunction()

expect_run(0 ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix")
file(RENAME "${WORK_DIR}/prefix" "${WORK_DIR}/moved")
set(prefix "${WORK_DIR}/moved")
foreach(file bin/folkvale bin/rooster share/folkvale/assets/scenes/Town.json
             share/folkvale/assets/Folkvale/population.xml)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
# A scene only the installed copy has: found only if the installed assets are the ones used.
file(COPY_FILE "${prefix}/share/folkvale/assets/scenes/Town.json"
     "${prefix}/share/folkvale/assets/scenes/InstalledTown.json")

set(run ${CMAKE_COMMAND} -E env FOLKVALE_ASSETS=${WORK_DIR}/nowhere)
expect_run(0 ${run} "${prefix}/bin/folkvale" validate
  "${prefix}/share/folkvale/assets/Folkvale/population.xml")
if(NOT last_out MATCHES ": clean: ")
  message(FATAL_ERROR "validate of the installed population file is not clean:\n${last_out}")
endif()
expect_run(0 ${run} "${prefix}/bin/folkvale" export --scene InstalledTown --out town.xml)
expect_run(0 ${run} "${prefix}/bin/folkvale" simulate --scene InstalledTown --minutes 0.02
  --quiet --report report)
expect_run(0 ${run} "${prefix}/bin/rooster" --headless --frames 10 --data data)
file(REMOVE_RECURSE "${WORK_DIR}")
