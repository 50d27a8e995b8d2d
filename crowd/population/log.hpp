#pragma once

#include <array>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

namespace crowd {

// Measures the genetic diversity of the population: citizens sorted into eight genotype
// classes by genome bits 13, 14 and 15, and the Shannon index and evenness of the class
// frequencies written to the debug log. Runs on demand, and every indicesPeriod seconds of
// game time when that is above 0 (scene setting "indicesPeriod"; off by default).
class Log : public platform::Component {
public:
    static inline int timeFrame = 0;

    // The figures of one computation, as the logged line shows them.
    struct Indices {
        int living = 0;
        std::array<int, 8> counts{};
        std::array<float, 8> p{};
        std::array<double, 8> t{};
        double evenness = 0.0;
        double shannon = 0.0;
    };

    void awake() override;
    void start() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // Computes the indices of the citizen registry and logs them; also returns them.
    Indices calculaIndices();
    // Seconds of game time between computations; 0 or less stops them.
    void setIndicesPeriod(float seconds);
    float indicesPeriod() const { return indicesPeriod_; }

    static Indices computeIndices();
    static std::string indicesLine(float playTime, const Indices& indices);

    static void resetClassWide();

private:
    platform::Routine periodicIndices();
    void restartPeriodic();

    float indicesPeriod_ = 0.0f;
    platform::RoutineHandle periodic_;
    bool logStarted_ = false;
};

}  // namespace crowd
