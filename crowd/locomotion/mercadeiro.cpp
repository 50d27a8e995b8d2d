/*
 * Sets up a stationary merchant in stages: deserialize reads the settings, awake hands the idle
 * action to the animator, and start writes the resource genes and launches the routine, so the
 * settings must be read before awake.
 */
#include "crowd/locomotion/mercadeiro.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_reader.hpp"

namespace crowd {

using V = AnimatorVocabulary;

namespace {

// Accepts exactly one letter from a to h and uses its distance from a as the enum value, so "c"
// gives 2; other names give no value.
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
    settle();
}

void Mercadeiro::start() {
    // The cast carries the number across unchanged, so both enums must number the resources alike.
    if (_dna && _dna->dna)
        GajoWorker::writeResourceGenes(
            static_cast<GajoWorker::TipoResources>(typeOfResourceProduced), *_dna->dna);
    startRoutine(beginFountainOfResources());
}

}  // namespace crowd
