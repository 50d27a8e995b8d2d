#pragma once

#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/world_service.hpp"

namespace crowd {

class Navigation;

// Works out the people's step-aside sweeps (before each physics step's fixedUpdate) and
// late-step rays (before lateUpdate) on every core: each person's queries go into its own
// Navigation, which uses them only when it asks the same of the same physics. Nothing else
// is written and no random number is drawn, so the crowd walks as it would without it.
class NavigationPrepass : public platform::WorldService {
  public:
    using WorldService::WorldService;

    void add(Navigation& navigation);

    void beforeFixedUpdate(float fixedDeltaTime) override;
    void beforeLateUpdate(float deltaTime) override;

  private:
    void prepare(void (Navigation::*question)());

    std::vector<platform::Ref<Navigation>> navigations_;
};

}  // namespace crowd
