#pragma once

#include <cstdint>
#include <vector>

#include "crowd/population/individual_relatioship.hpp"

namespace crowd {

// A citizen's memory of the partners it has dealt with, with running totals and the state
// of the current encounter.
class MemoryOfRelationships {
public:
    enum class TypeRelationship : std::int32_t {
        VOID = 0,
        SOCIAL = 1,
        TRADE = 2,
    };

    MemoryOfRelationships() = default;

    // Records one encounter with the partner whose id is val; success > 0 makes it
    // cooperative. VOID records nothing.
    void setInteractionPartner(int val, float success, TypeRelationship typeRelationship);
    int howManyTimesHaveWeInteractedBefore(int val) const;

    int totalInteractionsN = 0;
    int totalCooperativeInteractionsW = 0;
    bool isCooperativeInteractionC = false;
    int totalCooperativeActionComEsteGajo = 0;
    int totalInteracoesComEsteGajo = 0;
    int idInteractionPartner = -1;
    float duracaoMediaInteracoes = 0.0f;
    int numeroInteracoes = 0;
    // In the order first met; one entry per partner id.
    std::vector<IndividualRelatioship> listOfInteractionPartners;
    TypeRelationship typeOfInteraction = TypeRelationship::VOID;
    float ganhoTradingOrSocializing = 0.0f;

private:
    static Genome genomeOfLivingCitizen(int id);
};

}  // namespace crowd
