#pragma once

#include <memory>

#include "platform/core/world_service.hpp"

namespace platform {

class InputProvider;

// Feeds Input from a provider at the start of every frame of its World:
//   world.service<InputSystem>().setProvider(std::make_shared<ScriptedInput>());
// Without a provider every input reads as released.
class InputSystem : public WorldService {
public:
    explicit InputSystem(World& world) : WorldService(world) {}
    ~InputSystem() override;

    void setProvider(std::shared_ptr<InputProvider> provider) { provider_ = std::move(provider); }
    const std::shared_ptr<InputProvider>& provider() const { return provider_; }

    void beginFrame(float deltaTime) override;

private:
    std::shared_ptr<InputProvider> provider_;
};

}  // namespace platform
