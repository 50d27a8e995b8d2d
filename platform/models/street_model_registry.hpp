#pragma once

#include <string_view>

namespace platform {

// The names the street models go by in the ModelLibrary, for a MeshFilter's mesh.
namespace StreetModelNames {
inline constexpr std::string_view Person = "Person";
inline constexpr std::string_view Woman = "Woman";
inline constexpr std::string_view Child = "Child";
inline constexpr std::string_view Tree = "Tree";
inline constexpr std::string_view LampPost = "LampPost";
inline constexpr std::string_view ParkedCar = "ParkedCar";
inline constexpr std::string_view Building = "Building";
}  // namespace StreetModelNames

// Names the street models in the ModelLibrary: the people, and whole-model forms of the furniture: a tree
// of size 1, a lamp post, a parked car painted in its material's first colour, and a block
// of flats 10 wide, 10 deep and 12 high (scale its object for others).
void registerStreetModels();

}  // namespace platform
