#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "crowd/population/dna.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

class GajoCitizen;
class PersonGrid;

// The citizens' part of a behaviour tick's sensing: the nearest free prey and mate (the
// first in registry order among equally near ones, a crowded one traded for the last
// compatible citizen outside its crowd) and the neighbour counts. It only reads, so it can
// be worked out ahead on any thread; it also says what it read, so that an answer worked
// out ahead can tell whether a change since touches it.
struct NeighbourScan {
    static constexpr float kNoDistance = 999999.0f;

    // Scans round `here` for citizen o; peopleLayer is the persons' layer.
    static NeighbourScan of(const PersonGrid& grid, const GajoCitizen& o,
                            const platform::Vector3& here, const Genome& own, int peopleLayer);

    GajoCitizen* prey = nullptr;
    GajoCitizen* mate = nullptr;
    float preyDistance = kNoDistance;
    float mateDistance = kNoDistance;
    std::uint8_t interacting = 0;
    std::uint8_t neighbours = 0;
    // False when the citizen registry no longer matches the grid: nothing else holds.
    bool consistent = true;

    // What the answer depends on: the persons within `reach` of `here`, those within
    // crowdRadius of each crowd centre, and (readTail) the persons of the scene's order
    // from tailFrom on; the citizen's own distances.
    platform::Vector3 here;
    float reach = 0.0f;
    float crowdRadius = 0.0f;
    std::array<platform::Vector3, 2> crowdCentres{};
    int crowdCentreCount = 0;
    bool readTail = false;
    std::array<std::size_t, 2> tailFrom{};  // object order, component order
    float hitDistance = 0.0f;
    float proxemia = 0.0f;
};

// The citizen's genome, or none.
const Genome& genomeOf(const GajoCitizen& g);

}  // namespace crowd
