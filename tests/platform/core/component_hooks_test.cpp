#include <gtest/gtest.h>

#include "platform/core/component.hpp"

namespace platform {
namespace {

struct Plain : Component {};

struct Updates : Component {
    void update() override {}
};

// Overloads the hook name with another signature; only the no-argument form is a hook.
struct OverloadsUpdate : Component {
    using Component::update;
    void update(float /*deltaTime*/) {}
};

struct OverloadsAndOverrides : Component {
    void update() override {}
    void update(float /*deltaTime*/) {}
};

struct MovesRoot : Updates {
    void onAnimatorMove() override {}
};

TEST(ComponentHooks, OnlyDeclaredNoArgumentHooksCount) {
    static_assert(hooksOf<Plain>() == 0u);
    static_assert(hooksOf<Updates>() == HookUpdate);
    static_assert(hooksOf<OverloadsUpdate>() == 0u);
    static_assert(hooksOf<OverloadsAndOverrides>() == HookUpdate);
    static_assert(hooksOf<MovesRoot>() == (HookUpdate | HookAnimatorMove));
    SUCCEED();
}

}  // namespace
}  // namespace platform
