#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "crowd/locomotion/stock_keeper.hpp"

namespace platform {
class SceneReader;
}

namespace crowd {

// A merchant placed in the scene: a stationary producer with a resource type, a stock and
// the workers' serving animation, but no production cycle and no walking.
class Mercadeiro : public StockKeeper {
  public:
    enum class Resources : std::int32_t { a = 0, b = 1, c = 2, d = 3, e = 4, f = 5, g = 6, h = 7 };

    void awake() override;
    void start() override;
    // "idleAction" (int) and "typeOfResourceProduced" ("a" to "h").
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    Resources typeOfResourceProduced = Resources::a;
};

}  // namespace crowd
