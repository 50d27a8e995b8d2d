# Third-party libraries, all from Debian packages (see ./dev).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
# SHA-256 of the inputs a report names (Debian: libssl-dev).
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(TBB CONFIG REQUIRED)

# Bullet's CMake config is broken on Debian; pkg-config works (single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# TOML settings files and sweep plans (Debian: libtomlplusplus-dev).
pkg_check_modules(TOMLPLUSPLUS REQUIRED IMPORTED_TARGET tomlplusplus)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  list(APPEND RECAST_LIBRARIES ${RECAST_${lib}_LIBRARY})
endforeach()
add_library(recastnavigation INTERFACE)
# Its headers include each other without the folder prefix.
target_include_directories(recastnavigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnavigation INTERFACE ${RECAST_LIBRARIES})

# tweeny is header-only and ships no config.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(tweeny INTERFACE)
target_include_directories(tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

# The optional window front end: SDL2, OpenGL, Dear ImGui, stb_image_write. A machine
# without them builds and tests everything else.
find_package(SDL2 CONFIG QUIET)
set(folkvale_window_default OFF)
if(SDL2_FOUND)
  set(folkvale_window_default ON)
endif()
option(FOLKVALE_WINDOW "Build the window front end (SDL2, OpenGL, Dear ImGui)" ${folkvale_window_default})
if(FOLKVALE_WINDOW)
  find_package(OpenGL QUIET COMPONENTS OpenGL)
  find_package(glm CONFIG QUIET)
  pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui)
  pkg_check_modules(STB QUIET IMPORTED_TARGET stb)
  if(NOT (SDL2_FOUND AND TARGET OpenGL::GL AND glm_FOUND AND IMGUI_FOUND AND STB_FOUND))
    message(WARNING "Window front end left out: it needs libsdl2-dev, libgl-dev, libglm-dev, "
                    "libimgui-dev and libstb-dev")
    set(FOLKVALE_WINDOW OFF CACHE BOOL "Build the window front end (SDL2, OpenGL, Dear ImGui)" FORCE)
  endif()
endif()

# The Python module (python/): pybind11 over Debian's own interpreter, whose numpy and pandas
# are Debian's too. Optional: without them the module and its tests are left out. Under
# AddressSanitizer the interpreter runs its tests with the sanitizers' runtimes preloaded; the
# ThreadSanitizer and fuzz trees build only their own targets.
set(folkvale_python_default OFF)
if(NOT (FOLKVALE_TSAN OR FOLKVALE_FUZZ))
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter the module is for")
  find_package(Python3 QUIET COMPONENTS Interpreter Development.Module)
  find_package(pybind11 CONFIG QUIET)
  if(Python3_FOUND AND pybind11_FOUND)
    set(folkvale_python_default ON)
  else()
    message(STATUS "Python module left out: it needs pybind11-dev and python3-dev")
  endif()
endif()
option(FOLKVALE_PYTHON "Build the Python module (pybind11)" ${folkvale_python_default})
if(FOLKVALE_PYTHON)
  # The libraries go into the module, a shared object.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

if(FOLKVALE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(FOLKVALE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# One library per layer, built from every source file below its folder, so adding a
# file never means editing a list.
# Folders named after EXCLUDE are libraries of their own.
function(folkvale_layer_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(folder ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
