#pragma once

// The large crowd scene: a square town of blocks and streets, with a lattice of plazas
// (every third block in each direction left open), a market and a park among them, an anchor
// on each, and key points for the workers; and its own population file, the same population
// spread over the same plazas, which the scene names as the one that runs with it. The same
// options give the same text, byte for byte.
#include <cstddef>
#include <optional>
#include <string>

namespace city_generator {

struct CityOptions {
    double size = 500.0;   // side of the square town, metres
    double pitch = 40.0;   // block plus street, metres
    int citizens = 10000;  // crowd the anchors must have room for
    // The name the scene gives its population file: the file's path under assets/.
    std::string populationResource = "Folkvale/City/population";
};

struct City {
    std::string scene;       // the scene file's text
    std::string population;  // the population file's text
    int blocks = 0;          // a side
    std::size_t anchors = 0;
    double anchorRadius = 0.0;
    double room = 0.0;  // persons the open ground round the anchors holds, about
};

// nullopt (and why in error) when the town holds fewer than 4 blocks a side.
std::optional<City> makeCity(const CityOptions& options, std::string& error);

}  // namespace city_generator
