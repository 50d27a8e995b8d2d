#pragma once

#include "platform/core/game_object.hpp"

namespace crowd {

struct MethodExtensionForComponents {
    // The T on child's object, attached first when there is none.
    template <class T>
    static T& GetOrAddComponent(const platform::Component& child) {
        if (T* existing = child.getComponent<T>()) return *existing;
        return child.gameObject().addComponent<T>();
    }
};

}  // namespace crowd
