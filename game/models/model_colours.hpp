#pragma once

#include "platform/render/mesh_builder.hpp"

namespace game {

// One gold for every model: the rooster's pieces and the city's props.
inline const platform::MeshBuilder::Look kGold{{0.98f, 0.78f, 0.18f, 1}};

}  // namespace game
