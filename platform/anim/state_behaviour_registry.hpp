#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/state_behaviour.hpp"

namespace platform {

// Maps the behaviour type names written in controller assets to factories. Like the
// ComponentRegistry it is filled by each layer's registration function at start-up and
// holds no run state, so it is not part of the class-wide reset.
class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

    template <class T>
    static void add(const std::string& typeName) {
        factories()[typeName] = [] { return std::make_unique<T>(); };
    }
    static bool has(std::string_view typeName);
    // A new instance; null for an unknown type.
    static std::unique_ptr<StateBehaviour> create(std::string_view typeName);
    static std::vector<std::string> typeNames();

private:
    static std::map<std::string, Factory, std::less<>>& factories();
};

}  // namespace platform
