/*
 * Lays out one table row per citizen: add() runs each record through cells() and hands the result
 * to the file, which was opened with the names from columns(). Names and values pair up by
 * position alone, so a column added or moved in one list must change in the other too.
 */
#include "apps/folkvale/agents_csv.hpp"

#include "apps/folkvale/csv_text.hpp"

namespace folkvale {

std::vector<std::string> AgentsCsv::columns() {
    return {"game_time_s",   "id",     "x",      "y",      "z",
            "life_state",    "chain_state",     "last_action",    "energy",
            "connectedness", "mood_x", "mood_y", "mood_z", "genome"};
}

std::vector<std::string> AgentsCsv::cells(double gameTime, const AgentRecord& a) {
    using C = CsvText;
    // The member pointer picks the axis. Without a mood all three cells are empty text, so the row
    // still has its 14 cells.
    const auto mood = [&a](float platform::Vector3::*axis) {
        return a.mood ? C::fixed((*a.mood).*axis, 4) : std::string();
    };
    return {C::fixed(gameTime, 3),
            std::to_string(a.id),
            C::fixed(a.position.x, 3),
            C::fixed(a.position.y, 3),
            C::fixed(a.position.z, 3),
            a.lifeState,
            a.chainState ? std::to_string(*a.chainState) : std::string(),
            a.lastAction,
            C::fixed(a.energy, 4),
            C::fixed(a.connectedness, 4),
            mood(&platform::Vector3::x),
            mood(&platform::Vector3::y),
            mood(&platform::Vector3::z),
            a.genome};
}

void AgentsCsv::add(double gameTime, const std::vector<AgentRecord>& agents) {
    for (const AgentRecord& a : agents) file_.add(cells(gameTime, a));
}

}  // namespace folkvale
