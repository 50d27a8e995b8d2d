/*
 * Records encounters between citizens as one entry per partner id, and keeps totals over all
 * partners. Recording an encounter looks the partner up in the citizen registry, so that a
 * cooperative social meeting can store the genome it has at that moment.
 */
#include "crowd/population/memory_of_relationships.hpp"

#include <algorithm>
#include <utility>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"

namespace crowd {

// Gives the empty genome when no living citizen with a genome has this id, so callers don't get
// null from a failed search.
Genome MemoryOfRelationships::genomeOfLivingCitizen(int id) {
    Genome g = DNA::emptyGenome();
    // The last living citizen with that id wins.
    for (const auto& slot : CitizenFactory::listaGajos) {
        const GajoCitizen* citizen = slot.get();
        if (!citizen || citizen->getId() != id) continue;
        if (citizen->iEstado != GajoCitizen::GajoState::VIVO) continue;
        if (citizen->blueprint && citizen->blueprint->dna) g = citizen->blueprint->dna;
    }
    return g;
}

void MemoryOfRelationships::setInteractionPartner(int val, float success,
                                                  TypeRelationship typeRelationship) {
    // Leaves before anything is written, so the current partner and the last kind of encounter
    // stay too.
    if (typeRelationship == TypeRelationship::VOID) return;
    idInteractionPartner = val;

    const Genome g = genomeOfLivingCitizen(val);
    const bool cooperative = success > 0.0f;
    const bool social = typeRelationship == TypeRelationship::SOCIAL;

    auto entry = std::find_if(listOfInteractionPartners.begin(), listOfInteractionPartners.end(),
                              [val](const IndividualRelatioship& r) { return r.id == val; });
    if (entry != listOfInteractionPartners.end()) {
        // Takes the count before this encounter: at a third meeting it becomes 2 while the entry
        // goes to 3.
        totalInteracoesComEsteGajo = entry->qtInteractions;
        entry->qtInteractions += 1;
        if (cooperative) {
            totalCooperativeActionComEsteGajo = entry->qtCooperations;
            entry->qtCooperations += 1;
            // The latest cooperative social meeting replaces the stored genome. A partner that is
            // no longer living replaces it with the empty one.
            if (social) entry->dna = g;
        }
    } else {
        IndividualRelatioship fresh;
        fresh.id = val;
        fresh.qtInteractions = 1;
        if (cooperative) {
            fresh.qtCooperations = 1;
            if (social) fresh.dna = g;
        }
        listOfInteractionPartners.push_back(std::move(fresh));
    }

    totalInteractionsN += 1;
    if (cooperative) {
        isCooperativeInteractionC = true;
        totalCooperativeInteractionsW += 1;
    } else {
        isCooperativeInteractionC = false;
    }
    typeOfInteraction = typeRelationship;
}

// A partner never recorded gives 0.
int MemoryOfRelationships::howManyTimesHaveWeInteractedBefore(int val) const {
    int count = 0;
    for (const auto& r : listOfInteractionPartners)
        if (r.id == val) count = r.qtInteractions;
    return count;
}

}  // namespace crowd
