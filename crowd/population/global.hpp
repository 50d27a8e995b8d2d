#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "crowd/behaviour/actions.hpp"
#include "crowd/population/singleton.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

// The crowd's class-wide switches. The component exists so a scene shows that the switches
// are in use; every value is class-wide and keeps its first-use value until someone sets it.
class Global : public Singleton<Global> {
public:
    enum class GameStateType : std::int32_t {
        GAME_INITIALIZING = 0,
        GAME_READY_HAS_AT_LEAST_ONE_CHARACTER = 1,
    };

    static inline GameStateType gameState = GameStateType::GAME_INITIALIZING;
    // Producers take part in sensing and choice only while this is on.
    static inline bool hasProdutores = true;
    static inline bool optionBellRing = false;
    static inline bool optionMoveBetweenNurseryAndCemetery = true;
    static inline bool isInhibitingDeathsBirths = false;
    // A citizen born from a parent genome starts at one of its goal points.
    static inline bool hasNurseries = true;
    static inline bool hasCemetery = true;
    static inline bool isMonitoringFPS = false;
    static inline bool followDoubleClickTarget = false;
    static inline int numStartGajos = 50;
    static inline int maxGajos = 150;
    static inline std::uint8_t maxWidth = 100;
    static inline std::uint8_t maxDepth = 100;
    static inline std::string msg;
    // Tick interval restored when a link ends.
    static inline float normalDispatcherInterval = 0.5f;
    // The citizen whose actions are copied into whatAmIDoing.
    static inline int whoIsBeingTracked = 0;
    static inline Actions::TypeOfActionBeingPerformed whatAmIDoing =
        Actions::TypeOfActionBeingPerformed::NEPIA;
    static inline platform::Ref<platform::GameObject> spot;

    static void resetClassWide();

    // The switches a run may be given (Global.normalDispatcherInterval=...); they take
    // effect when the component wakes, so reading settings alone changes nothing.
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;
    void awake() override;

private:
    struct Switches {
        float normalDispatcherInterval;
        bool hasProdutores;
        bool hasNurseries;
    };
    std::optional<Switches> given_;
};

}  // namespace crowd
