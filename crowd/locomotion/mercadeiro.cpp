#include "crowd/locomotion/mercadeiro.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"

namespace crowd {

using V = AnimatorVocabulary;

namespace {

std::optional<Mercadeiro::Resources> resourcesFromName(std::string_view name) {
    if (name.size() != 1 || name[0] < 'a' || name[0] > 'h') return std::nullopt;
    return static_cast<Mercadeiro::Resources>(name[0] - 'a');
}

}  // namespace

void Mercadeiro::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "idleAction", idleAction);
    reader.readNamed(settings, "typeOfResourceProduced", typeOfResourceProduced, resourcesFromName);
}

void Mercadeiro::awake() {
    animator = gameObject().getComponentInChildren<platform::Animator>();
    if (auto* a = animator.get()) a->setInteger(V::numMercadeiro, idleAction);
    originalRotation = transform().rotation();
    originalPosition = transform().position();
    _dna = &addComponent<DNA>();
    std::fill(_dna->dna->begin(), _dna->dna->end(), 0);
}

void Mercadeiro::start() {
    if (_dna && _dna->dna)
        GajoWorker::writeResourceGenes(
            static_cast<GajoWorker::TipoResources>(typeOfResourceProduced), *_dna->dna);
    startRoutine(beginFountainOfResources());
}

platform::Routine Mercadeiro::beginFountainOfResources() {
    for (float& store : _chemicals) store += GajoWorker::stockFill;
    co_await platform::WaitForSeconds{100.0f};
}

void Mercadeiro::startInteraction(GajoCitizen& gajo) {
    _client = &gajo;
    transform().lookAt(gajo.transform().position());
    startRoutine(interactionAnimation());
    transform().lookAt(gajo.transform().position());
}

platform::Routine Mercadeiro::interactionAnimation() {
    if (auto* a = animator.get()) {
        a->rebind();
        a->setInteger(V::numMercadeiro, 0);
    }
    co_await platform::WaitForSeconds{GajoWorker::servingTime};
    endInteraction();
}

void Mercadeiro::endInteraction() {
    if (auto* a = animator.get()) a->setInteger(V::numMercadeiro, idleAction);
    transform().setPosition(originalPosition);
    transform().setRotation(originalRotation);
    GajoWorker::releaseCustomer(_client.get());
    _client = nullptr;
}

void Mercadeiro::lateUpdate() {
    if (_client) GajoWorker::drawServing(transform().position(), _client.get());
}

Genome Mercadeiro::dna() const { return _dna && _dna->dna ? _dna->dna : DNA::emptyGenome(); }

void Mercadeiro::dna(Genome value) {
    if (_dna) _dna->dna = std::move(value);
}

}  // namespace crowd
