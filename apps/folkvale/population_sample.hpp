#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace folkvale {

// The titles of the citizens' behaviour chain states, in id order.
inline constexpr std::array<std::string_view, 13> kChainStateTitles = {
    "S0-Repouso",    "S1-MoveMate",  "S2-MovePrey",  "S3-Wander",      "S4-Quer Mate",
    "S5-InteractM",  "S6-InteractM", "S7-Mate",      "S8-Quer Atacar", "S9-InteractA",
    "S10-InteractA", "S11-Ataca",    "S12-Emergency"};

// What each chain state stands for, in id order: the charts' legend, where two states share
// a title's short name (S5 and S6, S9 and S10).
inline constexpr std::array<std::string_view, 13> kChainStateLegends = {
    "S0 rest",
    "S1 move to a mate",
    "S2 move to a prey",
    "S3 wander",
    "S4 wants a mate",
    "S5 court known mate",
    "S6 court unknown mate",
    "S7 mate",
    "S8 wants to attack",
    "S9 trade known prey",
    "S10 trade unknown prey",
    "S11 attack",
    "S12 emergency"};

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

// The actions as the report files name them (timeline columns after "action_", the
// summary's actions, agents.csv's last_action): plain English, one word form, in the order
// of kActionLabels.
inline constexpr std::array<std::string_view, kActionLabels.size()> kActionNames = {
    "still",
    "move",
    "wander",
    "attempt_social_start",
    "attempt_social_known",
    "attempt_social_unknown",
    "attempt_social_uncooperative",
    "attempt_social_cooperative_win",
    "attempt_social_cooperative_lose",
    "trade_begin",
    "trade_known",
    "trade_unknown",
    "trade_uncooperative",
    "trade_cooperative_win",
    "trade_cooperative_lose"};

// The chain states as the timeline's columns name them after "state_", in id order: the
// legend's words joined ("S5_court_known_mate").
inline constexpr std::array<std::string_view, kChainStateTitles.size()> kChainStateNames = {
    "S0_rest",
    "S1_move_to_mate",
    "S2_move_to_prey",
    "S3_wander",
    "S4_wants_mate",
    "S5_court_known_mate",
    "S6_court_unknown_mate",
    "S7_mate",
    "S8_wants_to_attack",
    "S9_trade_known_prey",
    "S10_trade_unknown_prey",
    "S11_attack",
    "S12_emergency"};

// Position of a label in kActionLabels, or kActionLabels.size() when it is none of them.
std::size_t actionLabelIndex(std::string_view label);
// The report's name of a snapshot label; the label itself when it is none of them.
std::string_view actionName(std::string_view label);

// What happened between two samples, counted from the crowd's event stream, so events
// shorter than the sampling step are not missed.
struct IntervalCounts {
    int becameZombie = 0;
    int rebirths = 0;
    int linksStarted = 0;
    int linksEnded = 0;
    int matings = 0;
    int trades = 0;
    int zombiesMost = 0;  // the most zombies at one moment of the interval
};

// The population's figures at one moment of a run.
struct PopulationSample {
    double gameTime = 0.0;
    int citizensAlive = 0;
    int zombies = 0;
    int rebirths = 0;  // since the run began
    // Over the living citizens; empty when there are none.
    std::optional<double> energyMean;
    std::optional<double> energyMin;
    std::optional<double> connectednessMean;
    int hungry = 0;
    int inHeat = 0;
    int linksInProgress = 0;
    // Citizens (alive or not) whose chain is in each state.
    std::array<int, kChainStateTitles.size()> chainStates{};
    // Behaviour ticks that ended with each snapshot label since the previous sample.
    std::array<int, kActionLabels.size()> actions{};
    // The statistics log's indices; empty when nobody is alive to measure.
    std::optional<double> shannon;
    std::optional<double> evenness;
    // What the workers still hold, all resources together.
    double workerStock = 0.0;
    // Since the previous sample (the first sample's is empty).
    IntervalCounts interval;
};

}  // namespace folkvale
