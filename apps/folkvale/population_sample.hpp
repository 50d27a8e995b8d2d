#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace folkvale {

// The titles of the citizens' behaviour chain states, in id order.
inline constexpr std::array<std::string_view, 13> kChainStateTitles = {
    "S0-Repouso",    "S1-MoveMate",  "S2-MovePrey",  "S3-Wander",      "S4-Quer Mate",
    "S5-InteractM",  "S6-InteractM", "S7-Mate",      "S8-Quer Atacar", "S9-InteractA",
    "S10-InteractA", "S11-Ataca",    "S12-Emergency"};

// Every label a citizen's memory snapshot gives the action of its tick.
inline constexpr std::array<std::string_view, 15> kActionLabels = {"Still",
                                                                   "Move",
                                                                   "Wander",
                                                                   "Attempt_Social_Start",
                                                                   "Attempt_Social_Conhecido",
                                                                   "Attempt_Social_Desconhecido",
                                                                   "Attempt_Social_NCoop",
                                                                   "Attempt_Social_Coop_Win",
                                                                   "Attempt_Social_Coop_Lose",
                                                                   "Trade_Begin",
                                                                   "Trade_Conhecido",
                                                                   "Trade_Desconhecido",
                                                                   "Trade_NCoop",
                                                                   "Trade_Coop_Win",
                                                                   "Trade_Coop_Lose"};

// Position of a label in kActionLabels, or kActionLabels.size() when it is none of them.
std::size_t actionLabelIndex(std::string_view label);

// The population's figures at one moment of a run.
struct PopulationSample {
    double gameTime = 0.0;
    int citizensAlive = 0;
    int zombies = 0;
    int rebirths = 0;  // since the run began
    // Over the living citizens; 0 when there are none.
    double energyMean = 0.0;
    double energyMin = 0.0;
    double connectednessMean = 0.0;
    int hungry = 0;
    int inHeat = 0;
    int linksInProgress = 0;
    // Citizens (alive or not) whose chain is in each state.
    std::array<int, kChainStateTitles.size()> chainStates{};
    // Behaviour ticks that ended with each snapshot label since the previous sample.
    std::array<int, kActionLabels.size()> actions{};
    double shannon = 0.0;
    double evenness = 0.0;
    // What the workers still hold, all resources together.
    double workerStock = 0.0;
};

}  // namespace folkvale
