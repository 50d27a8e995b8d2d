# Third-party libraries, all from Debian packages (see ./dev).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)

# Bullet's CMake config is broken on Debian; pkg-config works (single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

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

if(FOLKVALE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(FOLKVALE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# One library per layer, built from every source file below its folder, so adding a
# file never means editing a list.
function(folkvale_layer_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
