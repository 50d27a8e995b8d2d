#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

// A genome bit array. Held with shared ownership: a descendant, the memories of other
// citizens and snapshots may hold the very same array, and changes made in place (mutation,
// recombination at rebirth) are seen by every holder.
using Genome = std::shared_ptr<std::vector<int>>;

// The genome of a simulated person: DNA_LENGHT bits, 0 or 1, read gene by gene.
class DNA : public platform::Component {
public:
    static inline int DNA_LENGHT = 42;

    DNA();

    // Takes the parent's array itself and mutates it, or draws a random genome when there
    // is no parent; then derives the ageing and introspection factors.
    void initializeGType(Genome dnaMyParent);

    int getSleepCycle() const;
    int getP() const;
    int getA() const;
    int getD() const;
    int getConnectedness() const;
    int getEnergyTolerance() const;
    // (P, A, D) / 63, each in [0, 1].
    platform::Vector3 getPersonality() const;

    void die();

    // A fresh array of DNA_LENGHT zeros, which also stands for "no genome recorded".
    static Genome emptyGenome();

    static void resetClassWide();

    Genome dna;
    float agingFactor = 0.0f;
    float introspectionFactor = 0.0f;

private:
    void initDNA();
    void initAlleles(int index, int qt);
    void mutacoes();
    // Value of the run of `width` bits from `first`, read afresh from the current array;
    // -1 once the array has been released.
    int gene(int first, int width) const;
};

}  // namespace crowd
