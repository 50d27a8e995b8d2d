/*
 * Gathers the resets and the type registrations of the crowd's modules behind two calls, each of
 * which runs the engine's own first.
 */
#include "crowd/class_wide.hpp"

#include "crowd/behaviour/markov_gajo.hpp"
#include "crowd/behaviour/markov_template.hpp"
#include "crowd/behaviour/template_markov_professions.hpp"
#include "crowd/events/crowd_events.hpp"
#include "crowd/locomotion/interaction_module.hpp"
#include "crowd/locomotion/locomotion_module.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/locomotion/workers_module.hpp"
#include "crowd/population/population_module.hpp"
#include "platform/class_wide.hpp"

namespace crowd {

// Empties the workers' state list among others, so its init must run again before getState can
// find a state there. Event subscriptions end here too.
void resetClassWideState() {
    platform::resetClassWideState();
    MarkovTemplate::resetClassWide();
    MarkovGajo::resetClassWide();
    TemplateMarkovProfessions::resetClassWide();
    resetPopulationClassWide();
    resetInteractionClassWide();
    CrowdEvents::resetClassWide();
    WalkerAI::resetClassWide();
}

void registerComponentTypes() {
    platform::registerComponentTypes();
    registerPopulationTypes();
    registerLocomotionTypes();
    registerInteractionTypes();
    registerWorkerTypes();
}

}  // namespace crowd
