/*
 * Holds a genome as an array of bits and turns runs of them into numbers. A genome is either taken
 * over from a parent and mutated, or drawn at random run by run; the two factors are then computed
 * once from the first four bits. The getters read the array anew at each call, so they follow
 * changes made by another holder, while the factors keep their value until initializeGType runs
 * again.
 */
#include "crowd/population/dna.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "crowd/population/utils.hpp"
#include "platform/core/random.hpp"

namespace crowd {

namespace {

struct GeneRun {
    int index;
    int qt;
};

// The genes as runs of bits, in the order a random genome draws them; together they cover
// every bit once.
constexpr std::array<GeneRun, 13> kGeneRuns{{{0, 2},
                                             {2, 2},
                                             {4, 3},
                                             {7, 3},
                                             {10, 3},
                                             {13, 2},
                                             {15, 3},
                                             {18, 1},
                                             {19, 3},
                                             {22, 6},
                                             {28, 6},
                                             {34, 6},
                                             {40, 2}}};

// Tested for each bit on its own: of 42 bits, about four flip per call (42 * 0.1 = 4.2).
constexpr float kMutationRate = 0.1f;

}  // namespace

DNA::DNA() : dna(emptyGenome()) {}

Genome DNA::emptyGenome() {
    return std::make_shared<std::vector<int>>(static_cast<std::size_t>(DNA_LENGHT), 0);
}

void DNA::initializeGType(Genome dnaMyParent) {
    if (dnaMyParent) {
        // Only the pointer moves, so the mutation on the next line also changes the parent's bits.
        dna = std::move(dnaMyParent);
        mutacoes();
    } else {
        // The array is missing after die, and initAlleles dereferences it unchecked.
        if (!dna) dna = emptyGenome();
        initDNA();
    }
    // Two bits give 0 to 3, hence a factor from 0.0 to 0.3.
    agingFactor = static_cast<float>(gene(0, 2)) * 0.1f;
    introspectionFactor = static_cast<float>(gene(2, 2)) * 0.1f;
}

void DNA::initDNA() {
    for (const GeneRun& run : kGeneRuns) initAlleles(run.index, run.qt);
}

void DNA::initAlleles(int index, int qt) {
    for (int i = index; i < index + qt; ++i) {
        int bit = platform::Random::value() > 0.5f ? 1 : 0;
        // A run may reach past a shorter array; the surplus bits are drawn but not stored.
        if (i >= 0 && static_cast<std::size_t>(i) < dna->size())
            (*dna)[static_cast<std::size_t>(i)] = bit;
    }
}

void DNA::mutacoes() {
    for (int& bit : *dna)
        if (platform::Random::value() < kMutationRate) bit = bit != 0 ? 0 : 1;
}

int DNA::gene(int first, int width) const {
    if (!dna) return Utils::convertFromBinaryValue(nullptr);
    std::vector<int> bits;
    bits.reserve(static_cast<std::size_t>(width));
    for (int i = first; i < first + width && static_cast<std::size_t>(i) < dna->size(); ++i)
        bits.push_back((*dna)[static_cast<std::size_t>(i)]);
    return Utils::convertFromBinaryValue(&bits);
}

int DNA::getSleepCycle() const { return gene(19, 3); }
int DNA::getP() const { return gene(22, 6); }
int DNA::getA() const { return gene(28, 6); }
int DNA::getD() const { return gene(34, 6); }
int DNA::getConnectedness() const { return gene(13, 2); }
int DNA::getEnergyTolerance() const { return gene(40, 2); }

platform::Vector3 DNA::getPersonality() const {
    return {static_cast<float>(getP()) / 63.0f, static_cast<float>(getA()) / 63.0f,
            static_cast<float>(getD()) / 63.0f};
}

void DNA::die() { dna.reset(); }

void DNA::resetClassWide() { DNA_LENGHT = 42; }

}  // namespace crowd
