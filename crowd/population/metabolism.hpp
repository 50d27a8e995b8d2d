#pragma once

#include <array>

#include "crowd/population/dna.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

// Energy, connectedness and the three resource stores of a simulated person, driven one
// metabolic step per behaviour tick (not by the frame loop, nor by the enabled flag).
class Metabolism : public platform::Component {
public:
    static constexpr float multiplierConnectedness = 15.0f;
    static constexpr float multiplierEnergy = 15.0f;

    Metabolism() = default;

    // Sets up stores, day-night cycle, thresholds and starting levels from the genome; at
    // creation and again at every rebirth (age, digestion countdown and day carry over).
    void initialize(const Genome& dna);
    void performMetabolicFunctions();
    // Redraw energy / connectedness around their current thresholds.
    void energize();
    void connectedize();
    void die();
    // The rates a scene or template may set; the rest comes from the genome at initialize.
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    float metabolicRate_Day = 5.151f;
    float metabolicRate_Night = 1.151f;
    float speedOfChemicalConversion = 5.151f;
    int day_night_cycle_duration = 0;
    float connectedness = 0.0f;
    float decayUnitOfConnectedness = 0.1f;
    float boostConnectednessWithEncounters = 5.0f;
    float connectednessLevelForSuccessThreshold = 0.0f;
    float energy = 0.0f;
    float decayUnitOfEnergy = 0.1f;
    float gajoFomeEnergyThereshold = 0.0f;
    // Stores 0, 1 and 2; -1 marks a resource not carried.
    std::array<float, 3> chemicals{0.0f, 0.0f, 0.0f};
    float age = 0.0f;
    float digestionTime = 10.0f;
    platform::Ref<DNA> blueprint;
    bool day = true;

private:
    float convertEnergy();
    static float drawAround(float threshold);
};

}  // namespace crowd
