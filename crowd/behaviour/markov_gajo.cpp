/*
 * Runs one citizen's behaviour chain and adjusts its weights by reward. The constructor splits the
 * template into a shape (states, destinations, condition lists), shared by chains copied from the
 * same template, and a private array of weights and use counts, one entry per shape row.
 * processMarkovChoice moves currentState along the heaviest row whose conditions the parent's
 * flags satisfy and keeps the state it left. updatesChain rewards that previousState and
 * currentState pair, so it has to run after the choice it judges and before the next one.
 */
#include "crowd/behaviour/markov_gajo.hpp"

#include "crowd/behaviour/estado.hpp"
#include "crowd/behaviour/state_list.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"

namespace crowd {

using platform::Debug;
using platform::Random;

namespace {

// The shape of the template the last chain copied. The template does not change during a
// run, so every citizen after the first shares it; a changed template gets a new one.
std::shared_ptr<const MarkovGajo::Shape>& sharedShape() {
    // Returned by reference so that the constructor can replace it and resetClassWide can drop it.
    // Each chain holds its own shared_ptr, so a replaced shape lives on until the last chain using
    // it lets go.
    static std::shared_ptr<const MarkovGajo::Shape> shape;
    return shape;
}

// Condition lists compare by identity: the shape holds the ones it names, so a list at the
// same address is the same list.
bool shapeOf(const MarkovGajo::Shape& shape, const MarkovTemplate::StateList& list) {
    // Keeps the index into shape.states within bounds below.
    if (shape.states.size() != list.size()) return false;
    for (std::size_t s = 0; s < list.size(); ++s) {
        const Estado& source = *list[s];
        const MarkovGajo::Shape::State& state = shape.states[s];
        // The row counts have to match before rows are compared, or firstRow + t could run into
        // the next state's rows. Weights are left out of the comparison because they live in
        // learned_, not in the shape.
        if (state.id != source.id || state.tipo != source.tipo || state.titulo != source.titulo ||
            state.rowCount != source.transicoes.size())
            return false;
        for (std::size_t t = 0; t < source.transicoes.size(); ++t) {
            const MarkovGajo::Shape::Row& row = shape.rows[state.firstRow + t];
            if (row.destino != source.transicoes[t].destino ||
                row.condicao != source.transicoes[t].condicao)
                return false;
        }
    }
    return true;
}

// Flattens the states' transitions into one row array. States with 14 and 8 transitions, for
// example, get firstRow 0 and 14, and the third state starts at 22.
std::shared_ptr<const MarkovGajo::Shape> makeShape(const MarkovTemplate::StateList& list) {
    auto shape = std::make_shared<MarkovGajo::Shape>();
    shape->states.reserve(list.size());
    std::size_t rows = 0;
    for (const auto& source : list) rows += source->transicoes.size();
    shape->rows.reserve(rows);
    for (const auto& source : list) {
        MarkovGajo::Shape::State& state = shape->states.emplace_back();
        state.id = source->id;
        state.tipo = source->tipo;
        state.titulo = source->titulo;
        state.firstRow = static_cast<std::uint32_t>(shape->rows.size());
        state.rowCount = static_cast<std::uint32_t>(source->transicoes.size());
        for (const Estado::Transicao& transition : source->transicoes)
            shape->rows.push_back({transition.destino, transition.condicao});
    }
    return shape;
}

}  // namespace

MarkovGajo::MarkovGajo(const SensingFlags* parent)
    : MarkovGajo(parent, MarkovTemplate::stateList) {}

MarkovGajo::MarkovGajo(const SensingFlags* parent, const MarkovTemplate::StateList& list)
    : parent(parent) {
    // Compared by address: a chain built from another list gets a shape of its own and does not
    // displace the one shared for the template.
    if (&list == &MarkovTemplate::stateList) {
        auto& shared = sharedShape();
        if (!shared || !shapeOf(*shared, list)) shared = makeShape(list);
        shape_ = shared;
    } else {
        shape_ = makeShape(list);
    }
    learned_.reserve(shape_->rows.size());
    // Walks the list in the same order as makeShape, so learned_[r] and shape_->rows[r] describe
    // the same transition. Every lookup by row number relies on this.
    for (const auto& source : list)
        for (const Estado::Transicao& transition : source->transicoes)
            learned_.push_back({transition.probabilidade, 0});
}

void MarkovGajo::resetClassWide() { sharedShape().reset(); }

// The position is not checked: it must be below stateCount(), which is 0 after die. The span views
// learned_ directly, so writes through it change the chain.
std::span<MarkovGajo::Learned> MarkovGajo::learned(std::size_t position) {
    const Shape::State& s = shape_->states[position];
    return {learned_.data() + s.firstRow, s.rowCount};
}

std::span<const MarkovGajo::Learned> MarkovGajo::learned(std::size_t position) const {
    const Shape::State& s = shape_->states[position];
    return {learned_.data() + s.firstRow, s.rowCount};
}

// Searches by id; null for an unknown id or once die has dropped the shape.
const MarkovGajo::Shape::State* MarkovGajo::findState(std::int32_t id) const {
    if (!shape_) return nullptr;
    for (const Shape::State& state : shape_->states)
        if (state.id == id) return &state;
    return nullptr;
}

std::int32_t MarkovGajo::processMarkovChoice() {
    const Shape::State* state = findState(currentState);
    if (state == nullptr || parent == nullptr) return currentState;

    // Heaviest eligible transition; each tie is a fair coin, so among equal weights the
    // later rows are favoured (1/2, 1/4, ...).
    Learned* chosen = nullptr;
    std::int32_t destino = 0;
    // Starting at 0 means a transition whose weight has worn down to 0 meets the tie branch and
    // can still be taken on a won coin, as long as nothing heavier has been seen.
    float best = 0.0f;
    for (std::uint32_t r = state->firstRow; r < state->firstRow + state->rowCount; ++r) {
        const Shape::Row& row = shape_->rows[r];
        if (!parent->holdsAll(row.condicao.get())) continue;
        Learned& own = learned_[r];
        const float weight = own.probabilidade;
        if (weight > best) {
            chosen = &own;
            destino = row.destino;
            best = weight;
        } else if (weight == best) {
            if (Random::range(0, 10) >= 5) {
                chosen = &own;
                destino = row.destino;
            }
        }
    }

    // Nothing eligible, or only zero weights that lost their coin: the chain falls back to state
    // 0, while previousState and the use counts stay as they were.
    if (chosen == nullptr) {
        currentState = 0;
        return currentState;
    }
    // Saved before currentState is overwritten, since updatesChain needs both ends of the move. A
    // self-transition leaves the two equal.
    previousState = currentState;
    currentState = destino;
    chosen->numTimesPerfomed += 1;
    familiaridadeComEstadoMarkov = chosen->numTimesPerfomed;
    return currentState;
}

void MarkovGajo::updatesChain(float reward) {
    if (!shape_) return;
    // First pass: reinforce the previous state's first way into the current one and count
    // the competing ways in; second pass: spread the loss over them. No allocation per tick.
    int competing = 0;
    for (const Shape::State& state : shape_->states) {
        const bool reinforced = state.id == previousState;
        for (std::uint32_t r = state.firstRow; r < state.firstRow + state.rowCount; ++r) {
            if (shape_->rows[r].destino != currentState) continue;
            if (reinforced) {
                float& weight = learned_[r].probabilidade;
                weight += reward;
                if (weight > 1.0f) weight = 1.0f;
                // Ends the scan of this state, so its further rows to the same destination are
                // neither reinforced nor counted as competing.
                break;
            }
            ++competing;
        }
    }
    // Without competitors there is nothing to take from, and the division below would be by zero.
    if (competing == 0) return;

    // A reward of 0.2 with four competing rows takes 0.05 from each. The share is per row, so a
    // state with two rows into currentState pays twice.
    const float loss = reward / static_cast<float>(competing);
    for (const Shape::State& state : shape_->states) {
        if (state.id == previousState) continue;
        for (std::uint32_t r = state.firstRow; r < state.firstRow + state.rowCount; ++r) {
            if (shape_->rows[r].destino != currentState) continue;
            float& weight = learned_[r].probabilidade;
            weight -= loss;
            // A weight of 0.03 losing 0.05 stops at 0 here.
            if (weight < 0.0f) weight = 0.0f;
        }
    }
}

void MarkovGajo::showInternalMarkov() const {
    Debug::log("---------------Inicio---------------------------------------");
    for (std::size_t s = 0; s < stateCount(); ++s)
        for (std::size_t t = 0; t < state(s).rowCount; ++t)
            Debug::log("Markov Gajo " + state_list::transitionLine(state(s).id, row(s, t).destino,
                                                                   row(s, t).condicao.get()));
    Debug::log("---------------Carregou---------------------------------------");
}

// Afterwards stateCount() is 0, processMarkovChoice returns currentState unchanged and
// updatesChain returns at once; state, row and learned must no longer be called.
void MarkovGajo::die() {
    parent = nullptr;
    shape_.reset();
    learned_.clear();
}

}  // namespace crowd
