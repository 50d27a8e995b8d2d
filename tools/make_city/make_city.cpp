// Writes the large crowd scene and the City's own population file beside it (see
// city_generator.hpp).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/make_city/city_generator.hpp"

namespace {

// Where the two texts go, relative to the working directory. The scene refers to its population by
// o.populationResource, which is a separate option: moving the population file means changing
// both.
struct Files {
    std::string out = "assets/scenes/City.json";
    std::string population = "assets/Folkvale/City/population.xml";
};

// A failed open leaves the stream in a failed state, so the one test after writing covers that as
// well as a failed write. Missing folders are not created.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
        std::cerr << "make_city: cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    city_generator::CityOptions o;
    Files f;
    CLI::App app{"Writes the large crowd scene (a town of blocks, plazas, a market and a park)."};
    app.add_option("--size", o.size, "Side of the square town, metres")
        ->check(CLI::Range(100.0, 2000.0))
        ->capture_default_str();
    app.add_option("--pitch", o.pitch, "Block plus street, metres")
        ->check(CLI::Range(20.0, 200.0))
        ->capture_default_str();
    app.add_option("--citizens", o.citizens, "Crowd the anchors must have room for")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    app.add_option("--out", f.out, "Scene file to write")->capture_default_str();
    app.add_option("--population", f.population, "The scene's population file to write")
        ->capture_default_str();
    app.add_option("--population-name", o.populationResource,
                   "The population file's path under assets/, without .xml, as the scene names it")
        ->capture_default_str();
    // Returns from main by itself on --help or a value out of range.
    CLI11_PARSE(app, argc, argv);
    std::string error;
    const auto city = city_generator::makeCity(o, error);
    // The ranges check each option alone; 100 m with a pitch of 40 m passes them but holds only 2
    // blocks, and ends here before anything is written.
    if (!city) {
        std::cerr << "make_city: " << error << "\n";
        return 2;
    }
    // The scene goes first: if it fails the population is not tried, and if the population fails
    // the new scene stays on disk.
    if (!writeFile(f.out, city->scene) || !writeFile(f.population, city->population)) return 1;
    std::printf("%s: %.0f m x %.0f m, %d blocks a side, %zu anchors of radius %.0f m, room for "
                "about %.0f persons; its population in %s\n",
                f.out.c_str(), o.size, o.size, city->blocks, city->anchors, city->anchorRadius,
                city->room, f.population.c_str());
    return 0;
}
