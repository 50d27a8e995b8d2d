# cmake -DBUILD_DIR=... -DWORK_DIR=... -DREADELF=... -DWINDOW=ON|OFF -P installed_copy_test.cmake
# Installs the build into a temporary prefix, moves the prefix elsewhere, and runs the
# programs there with FOLKVALE_ASSETS pointing nowhere: they must use the installed assets.
# The installed folkvale must carry no debug info (split off beside it) and need no window,
# sound or GL library, so it runs on a cluster node without them.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(expect_run expected_status)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "${ARGN}\n  exit ${status}, expected ${expected_status}\n${out}\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

expect_run(0 ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix")
file(RENAME "${WORK_DIR}/prefix" "${WORK_DIR}/moved")
set(prefix "${WORK_DIR}/moved")
set(expected bin/folkvale bin/rooster bin/.debug/folkvale.debug
    share/folkvale/assets/scenes/Town.json share/folkvale/assets/Folkvale/population.xml
    share/folkvale/examples/town-sweep.toml)
if(WINDOW)
  list(APPEND expected bin/folkvale-view)
endif()
foreach(file ${expected})
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

expect_run(0 "${READELF}" --section-headers --wide "${prefix}/bin/folkvale")
if(last_out MATCHES "\\.debug_(info|line)")
  message(FATAL_ERROR "the installed folkvale carries debug info:\n${last_out}")
endif()
expect_run(0 "${READELF}" --section-headers --wide "${prefix}/bin/.debug/folkvale.debug")
if(NOT last_out MATCHES "\\.debug_info")
  message(FATAL_ERROR "bin/.debug/folkvale.debug holds no debug info:\n${last_out}")
endif()
expect_run(0 "${READELF}" --dynamic --wide "${prefix}/bin/folkvale")
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${last_out}")
foreach(library ${needed})
  if(library MATCHES "SDL|GL|EGL|X11|xcb|Xext|asound|pulse|openal|imgui|stb|wayland")
    message(FATAL_ERROR "the installed folkvale needs a window, sound or GL library: ${library}")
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
# `view` of the headless program is the viewer's, beside it: without a display the viewer
# says so (status 1), where the headless program alone would say it has no window (2).
if(WINDOW)
  expect_run(1 ${run} --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
    "${prefix}/bin/folkvale" view --minutes 0.01 --report view-report)
  if(NOT last_err MATCHES "no display")
    message(FATAL_ERROR "folkvale view did not reach the viewer:\n${last_err}")
  endif()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
