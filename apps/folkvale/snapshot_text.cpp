/*
 * Formats a citizen's record, sensing flags and decision engine into "what: value" strings. The
 * three list builders, for the record, the percepts and the decision engine, work independently
 * and share no state. They lean on the small word helpers, which turn enums, counts and vectors
 * into text and have a fallback for values without a name. Parts held by pointer are tested before
 * use, so an absent one gives "none" or leaves its line out.
 */
#include "apps/folkvale/snapshot_text.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "apps/folkvale/population_sample.hpp"
#include "crowd/behaviour/markov_gajo.hpp"

namespace folkvale {

namespace {

using crowd::GajoCitizen;
using Relationship = crowd::MemoryOfRelationships::TypeRelationship;
using LinkState = crowd::InteractionHandler::InteractionState;

// Adding 0.0f turns a negative zero into a positive one, so a resting value prints as "0.00" and
// not "-0.00". The same addition is made for the other floats printed in this file.
std::string triple(const platform::Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// Zero takes the plural form: 0 gives "0 times", 1 gives "once", 3 gives "3 times".
std::string times(int n) { return n == 1 ? std::string("once") : std::to_string(n) + " times"; }

// A store of exactly -1 is a resource the citizen does not carry.
std::string resources(const platform::Vector3& stores) {
    std::string text;
    // Stores (0.5, -1, 2) give "0.50, none, 2.00". Each pass adds some text, so an empty string
    // marks the first store, the one without a comma before it.
    for (float store : {stores.x, stores.y, stores.z}) {
        text += text.empty() ? "" : ", ";
        text += store == -1.0f ? std::string("none") : fmt::format("{:.2f}", store + 0.0f);
    }
    return text;
}

const char* relationshipWords(Relationship r) {
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added value. VOID and values outside the enum both end at "none".
    switch (r) {
        case Relationship::SOCIAL:
            return "social";
        case Relationship::TRADE:
            return "trade";
        case Relationship::VOID:
            break;
    }
    return "none";
}

std::string linkWords(const crowd::InteractionHandler& handler) {
    const GajoCitizen* partner = handler.interactingPartner();
    // The suffix is empty when there is no partner, so each state's words must also read well
    // alone: "linked", or "linked with citizen 7". The two states without a live link leave the
    // suffix out.
    const std::string with = partner ? " with citizen " + std::to_string(partner->id) : "";
    switch (handler.interactionState) {
        case LinkState::WANTS_TO_GET_LINK:
            return "asking for one" + with;
        case LinkState::IN_LINK:
            return "linked" + with;
        case LinkState::WANTS_TO_BREAK_LINK:
            return "breaking off" + with;
        case LinkState::FINISHED:
            return "just ended";
        case LinkState::NEPIA:
            break;
    }
    return "none";
}

}  // namespace

std::string SnapshotText::stateName(GajoCitizen::GajoState state) {
    // A state without a name is written as its number, so the result still tells which value was
    // met.
    const std::string_view name = GajoCitizen::stateName(state);
    return name.empty() ? std::to_string(static_cast<int>(state)) : std::string(name);
}

std::string SnapshotText::lifeWords(GajoCitizen::GajoState state) {
    switch (state) {
        case GajoCitizen::GajoState::INITIALIZE:
            return "starting";
        case GajoCitizen::GajoState::VIVO:
            return "alive";
        case GajoCitizen::GajoState::MORTO:
            return "dead";
        case GajoCitizen::GajoState::DECOMPOS:
            return "decomposing";
        case GajoCitizen::GajoState::ZOMBIE:
            return "zombie";
    }
    // Reached only by a value outside the five cases, for example "life state 9".
    return "life state " + std::to_string(static_cast<int>(state));
}

std::string SnapshotText::chainStateWords(int id) {
    // Both ends are checked before indexing, and the sign first, because the cast would make a
    // negative id a huge unsigned number. An id of -1 gives "state -1".
    if (id >= 0 && static_cast<std::size_t>(id) < kChainStateLegends.size())
        return std::string(kChainStateLegends[static_cast<std::size_t>(id)]);
    return "state " + std::to_string(id);
}

std::string SnapshotText::actionWords(std::string_view label) {
    if (label.empty()) return "none";
    // The name is copied into a string of its own because the underscores are replaced in place.
    std::string words(actionName(label));
    std::replace(words.begin(), words.end(), '_', ' ');
    return words;
}

std::string SnapshotText::genomeBits(const std::vector<int>& genome) {
    std::string bits;
    bits.reserve(genome.size());
    // Only a value of exactly 1 becomes '1', and anything else becomes '0': {1, 0, 2} gives "100".
    // The text is as long as the genome.
    for (int bit : genome) bits += bit == 1 ? '1' : '0';
    return bits;
}

std::vector<std::string> SnapshotText::lines(const crowd::BehaviorAI::Snapshot& s) {
    // A missing blueprint and an empty one both give an empty string here, which the last line
    // shows as "none".
    const std::string genome = s.blueprint ? genomeBits(*s.blueprint) : std::string();
    // A negative value means no choice has been made. It is caught here because chainStateWords
    // would otherwise print it as a numbered state.
    const std::string chosen = s.actionPerformed < 0
                                   ? std::string("no state chosen yet")
                                   : "chosen in " + chainStateWords(s.actionPerformed);
    // The same twelve lines come back in the same order for every record, with absent values put
    // into words, so a line's position does not depend on the citizen.
    return {
        "position: " + triple(s.position),
        "life: " + lifeWords(s.iEstado),
        "action: " + actionWords(s.action) + " (" + chosen + ")",
        "mood: " + triple(s.mood),
        "emotion: " + triple(s.emotion),
        "personality: " + triple(s.personality),
        fmt::format("energy: {:.2f} (tolerance {:.2f})", s.energy + 0.0f,
                    s.energyTolerance + 0.0f),
        fmt::format("connectedness: {:.2f}", s.connectedness + 0.0f),
        "resources: " + resources(s.chemicals),
        fmt::format("interactions: {} ({} cooperative of {}), mean length {:.2f} s",
                    s.numeroInteracoes, s.totalCooperativeInteractionsW, s.totalInteractionsN,
                    s.duracaoMediaInteracoes + 0.0f),
        std::string("last link: ") + relationshipWords(s.typeOfInteraction),
        "genome: " + (genome.empty() ? std::string("none") : genome),
    };
}

std::vector<std::string> SnapshotText::senses(const crowd::SensingFlags& f) {
    // Each label sits beside its flag, and the order of this table is the order of the output.
    // "interacting" and "not interacting" are read from separate flags; neither is worked out from
    // the other.
    const std::pair<const char*, bool> percepts[] = {
        {"hungry", f.bFome},
        {"in heat", f.bHeat},
        {"producer near", f.bPertoProdutor},
        {"producer exists", f.bProdutorExists},
        {"prey near", f.bPertoPrey},
        {"prey exists", f.bPreyExists},
        {"mate near", f.bPertoMate},
        {"mate exists", f.bMateExists},
        {"known partner", f.bConhecido},
        {"unknown partner", f.bDesconhecido},
        {"interacting", f.bInteract},
        {"not interacting", f.bNInteract},
        {"emergency", f.bEmergency},
    };
    std::vector<std::string> out;
    for (const auto& [name, value] : percepts) out.push_back(std::string(name) + ": " + yesNo(value));
    return out;
}

// Unlike the other two lists, this one varies in length: the chain, the reward and the link each
// appear only when their object exists. Callers should find a line by its label, not by its index.
std::vector<std::string> SnapshotText::decision(const crowd::BehaviorAI& b) {
    std::vector<std::string> out;
    if (b.myMarkov) out.push_back("chain state: " + chainStateWords(b.myMarkov->currentState));
    out.push_back(fmt::format("next tick after: {:.2f} s", b.dispatcherSpeed + 0.0f));
    if (const crowd::Rewards* r = b.rewards.get())
        out.push_back(fmt::format("reward: {:.2f} (motivation {:.2f}, urgency {:.2f}, dominance {:.2f})",
                                  r->rTotal + 0.0f, r->_mot + 0.0f, r->_urg + 0.0f, r->_dom + 0.0f));
    out.push_back(fmt::format("last action's success: {:.2f}", b.sucessoAccaoAnterior + 0.0f));
    if (const crowd::InteractionHandler* h = b.Interacao()) {
        out.push_back("link: " + linkWords(*h));
        const auto& partners = h->Memoria.listOfInteractionPartners;
        // An existing handler with no partners gets a line saying so, while a missing handler
        // gives neither link nor partner lines.
        if (partners.empty()) out.push_back("partners remembered: none");
        // One line for each remembered partner, in the stored order, such as "partner: citizen 4,
        // met 3 times, cooperated once".
        for (const crowd::IndividualRelatioship& p : partners)
            out.push_back(fmt::format("partner: citizen {}, met {}, cooperated {}", p.id,
                                      times(p.qtInteractions), times(p.qtCooperations)));
    }
    return out;
}

}  // namespace folkvale
