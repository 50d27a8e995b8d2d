/*
 * Stores the progress of each challenge in a single value per opponent, telling the states apart
 * by type and text. A challenge writes the key as its own value; ending it rewrites that value as
 * withdrawn or defeated.
 */
#include "game/state/opponent_key.hpp"

#include <string>

#include "game/state/country_table.hpp"
#include "platform/core/debug.hpp"
#include "platform/prefs/prefs.hpp"

namespace game {

using platform::Prefs;

OpponentState OpponentKey::state(std::string_view key) {
    if (Prefs::getInt(key) == 1) return OpponentState::Defeated;
    const std::string text = Prefs::getString(key);
    if (text == key) return OpponentState::Challenged;
    if (text == WithdrawnText) return OpponentState::Withdrawn;
    return OpponentState::Open;
}

bool OpponentKey::isChallenged(std::string_view key) { return Prefs::getString(key) == key; }

bool OpponentKey::isDefeated(std::string_view key) { return Prefs::getInt(key) == 1; }

void OpponentKey::challenge(std::string_view key) {
    // Writing the text would replace the stored 1 and lose the defeat. A withdrawn opponent passes
    // and can be challenged again.
    if (isDefeated(key)) {
        platform::Debug::logWarning("Opponent \"" + std::string(key) +
                                    "\" is already defeated and cannot be challenged again");
        return;
    }
    Prefs::setString(key, key);
}

void OpponentKey::withdrawChallenged() {
    for (const Country* c : CountryTable::byOpponentOrder())
        if (isChallenged(c->opponentKey)) Prefs::setString(c->opponentKey, WithdrawnText);
}

// Both walks touch only challenged keys, so once either has run, the other finds nothing left to
// change.
void OpponentKey::defeatChallenged() {
    for (const Country* c : CountryTable::byOpponentOrder())
        if (isChallenged(c->opponentKey)) Prefs::setInt(c->opponentKey, 1);
}

}  // namespace game
