/*
 * Derives a person's resource stores, day length, thresholds and starting levels from its genome,
 * then spends and refills them step by step. Each step ages the person, lowers energy and
 * connectedness at the day or night rate, and now and then digests a portion of the stores into
 * energy. initialize must come before the steps, since it finds the genome component and sets the
 * levels.
 */
#include "crowd/population/metabolism.hpp"

#include <cstddef>
#include <string>

#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"

namespace crowd {

namespace {

constexpr int kResourceBits = 10;  // bits 10, 11, 12: resources 0, 1, 2 carried
constexpr int kStoreDrawLimit = 200;
constexpr float kDigestionPeriod = 10.0f;
constexpr float kDigestionEnergyCeiling = 100.0f;

// Needs a genome that isn't null. An index past its end counts as a bit not set.
bool bitSet(const Genome& dna, int index) {
    return static_cast<std::size_t>(index) < dna->size() &&
           (*dna)[static_cast<std::size_t>(index)] == 1;
}

}  // namespace

// Comes to 80 percent of the threshold plus up to 50 at random. For a threshold of 45, a random
// value of 0.5 gives 45 + 25 - 9 = 61.
float Metabolism::drawAround(float threshold) {
    return threshold + platform::Random::value() * 50.0f - threshold / 5.0f;
}

void Metabolism::initialize(const Genome& dna) {
    blueprint = getComponent<DNA>();
    // Checked before stores, thresholds and levels are touched, so a failed start keeps their
    // earlier values.
    if (!blueprint || !dna) {
        platform::Debug::logError("Metabolism of \"" + gameObject().name() +
                                  "\" has no genome to start from; left as it was");
        return;
    }

    // Resets the three stores first, so a rebirth with other bits doesn't keep a store of the
    // former genome.
    chemicals = {-1.0f, -1.0f, -1.0f};
    const bool carries0 = bitSet(dna, kResourceBits);
    const bool carries1 = bitSet(dna, kResourceBits + 1);
    const bool carries2 = bitSet(dna, kResourceBits + 2);
    // Every person carries at least one resource: with neither of the first two, the third.
    if (carries0) chemicals[0] = static_cast<float>(platform::Random::range(0, kStoreDrawLimit));
    if (carries1) chemicals[1] = static_cast<float>(platform::Random::range(0, kStoreDrawLimit));
    if (carries2 || (!carries0 && !carries1))
        chemicals[2] = static_cast<float>(platform::Random::range(0, kStoreDrawLimit));

    const int sleep = blueprint->getSleepCycle();
    const float sleepF = static_cast<float>(sleep);
    // Adds up to a third of the sleep cycle, cut to whole minutes: a cycle of 12 with a random
    // value of 0.5 gives 12 + 2 = 14.
    day_night_cycle_duration = sleep + static_cast<int>(platform::Random::value() * sleepF / 3.0f);

    // A tolerance of 2 gives 2 * 15 + 15 = 45.
    gajoFomeEnergyThereshold =
        static_cast<float>(blueprint->getEnergyTolerance()) * multiplierEnergy + 15.0f;
    connectednessLevelForSuccessThreshold =
        static_cast<float>(blueprint->getConnectedness()) * multiplierConnectedness + 15.0f;

    // Both draws read the thresholds set just above, so they must stay after them.
    energize();
    connectedize();
}

void Metabolism::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "metabolicRate_Day", metabolicRate_Day);
    reader.read(settings, "metabolicRate_Night", metabolicRate_Night);
    reader.read(settings, "speedOfChemicalConversion", speedOfChemicalConversion);
    reader.read(settings, "decayUnitOfConnectedness", decayUnitOfConnectedness);
    reader.read(settings, "boostConnectednessWithEncounters", boostConnectednessWithEncounters);
    reader.read(settings, "decayUnitOfEnergy", decayUnitOfEnergy);
}

void Metabolism::energize() { energy = drawAround(gajoFomeEnergyThereshold); }

void Metabolism::connectedize() {
    connectedness = drawAround(connectednessLevelForSuccessThreshold);
}

void Metabolism::performMetabolicFunctions() {
    if (blueprint) age += blueprint->agingFactor;

    // Minutes of play, halves to even; day flips at every step taken while they equal the
    // cycle length.
    const float minutes = platform::Mathf::round(static_cast<float>(time().time) / 60.0f);
    if (minutes == static_cast<float>(day_night_cycle_duration)) day = !day;

    const float rate = day ? metabolicRate_Day : metabolicRate_Night;
    connectedness -= decayUnitOfConnectedness * rate;
    energy -= decayUnitOfEnergy * rate;

    // Counts steps, not seconds: from 10 the value first drops below 0 on the eleventh step. With
    // energy at 100 or more it keeps falling, and digestion happens at the first step that finds
    // energy below the ceiling.
    digestionTime -= 1.0f;
    if (digestionTime < 0.0f && energy < kDigestionEnergyCeiling) {
        digestionTime = kDigestionPeriod;
        energy += convertEnergy();
    }
}

float Metabolism::convertEnergy() {
    float gain = 0.0f;
    for (float& store : chemicals) {
        // Skips empty stores as well as the -1 of a resource not carried. Three stores of 50 at
        // speed 5.151 yield 15.453 together, while a store of 4 is used up for no gain.
        if (store > 0.0f) {
            store -= speedOfChemicalConversion;
            // The portion that empties a store yields nothing.
            if (store > 0.0f) gain += speedOfChemicalConversion;
        }
    }
    return gain < speedOfChemicalConversion ? 0.0f : gain;
}

// Without the genome component later steps no longer add to age, until initialize finds it again.
void Metabolism::die() { blueprint.reset(); }

}  // namespace crowd
