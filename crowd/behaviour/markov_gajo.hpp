#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "crowd/behaviour/markov_template.hpp"
#include "crowd/behaviour/sensing_flags.hpp"

namespace crowd {

// A citizen's own copy of the behaviour template: it picks the next state among the
// transitions whose conditions the citizen's sensing flags satisfy, and learns its own
// weights from the rewards of what it did.
class MarkovGajo {
public:
    // The template's states and transitions as a chain copied them: ids, kinds, titles,
    // destinations and condition lists. Chains made from the same template share one, so a
    // citizen carries only what it learns.
    struct Shape {
        struct Row {
            std::int32_t destino = 0;
            std::shared_ptr<MarkovTemplate::Condicao> condicao;
        };
        struct State {
            std::int32_t id = -1;
            MarkovTemplate::Tipo tipo = MarkovTemplate::Tipo::performativo;
            std::string titulo;
            // The state's transitions are rows[firstRow, firstRow + rowCount).
            std::uint32_t firstRow = 0;
            std::uint32_t rowCount = 0;
        };
        std::vector<State> states;
        std::vector<Row> rows;
    };
    // What a citizen learns of one transition, starting from the template's weight.
    struct Learned {
        float probabilidade = 0.0f;
        std::int32_t numTimesPerfomed = 0;
    };

    // The decision engine that owns this chain; its flags decide what is eligible. Not
    // owned: the engine outlives its chain.
    const SensingFlags* parent = nullptr;
    std::int32_t currentState = 0;
    std::int32_t previousState = 0;
    std::int32_t familiaridadeComEstadoMarkov = 0;

    // Copies the template as it stands now; an empty template gives a chain with no states.
    explicit MarkovGajo(const SensingFlags* parent);
    // Copies another list of states in the same way (a chain of its own shape).
    MarkovGajo(const SensingFlags* parent, const MarkovTemplate::StateList& states);

    std::int32_t processMarkovChoice();
    void updatesChain(float reward);
    void showInternalMarkov() const;
    // The condition lists belong to the template, so the copies are dropped without dying.
    void die();

    // The copied states in the template's order, so a state's position is its id.
    std::size_t stateCount() const { return shape_ ? shape_->states.size() : 0; }
    const Shape::State& state(std::size_t position) const { return shape_->states[position]; }
    const Shape::Row& row(std::size_t position, std::size_t index) const {
        return shape_->rows[shape_->states[position].firstRow + index];
    }
    // The weights and use counts of a state's transitions, in their order.
    std::span<Learned> learned(std::size_t position);
    std::span<const Learned> learned(std::size_t position) const;

    // Forgets the shape chains share (with the template it was copied from).
    static void resetClassWide();

private:
    std::shared_ptr<const Shape> shape_;
    std::vector<Learned> learned_;

    const Shape::State* findState(std::int32_t id) const;
};

}  // namespace crowd
