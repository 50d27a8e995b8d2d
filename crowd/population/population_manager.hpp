#pragma once

#include <optional>
#include <vector>

#include "crowd/population/class_worker_producao.hpp"
#include "crowd/population/workers_database.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

// The scene's description of its population. When created it names its object "Folkvale",
// attaches the start-up component and copies its settings into the factory's production
// data; it copies them again on its first frame, after hiding the anchor markers. An array
// setting left out of the scene is unset, which is not the same as set and empty: an unset
// template list leaves the factory's list as it was.
class PopulationManager : public platform::Component {
public:
    using TemplateArray = std::vector<std::shared_ptr<const platform::ObjectTemplate>>;
    using ObjectArray = std::vector<platform::Ref<platform::GameObject>>;

    void awake() override;
    void start() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    void copyDataFromSettingsToCitizenFactory();

    // --- "Standard inhabitants" -------------------------------------------------------------
    // While the scene is edited, keep the anchor markers visible.
    bool visualizeAnchors = false;
    // "Number of citizens"
    int quantity = 0;
    // "Model templates of the citizens"
    std::optional<TemplateArray> templatesCitizens;
    // "Model templates of children"
    std::optional<TemplateArray> templatesChildren;
    // "Adds a new anchor point"
    bool addAnchor = false;
    // "Reset anchors"
    bool clearAll = false;
    // "Key landmarks - characters will use them as way points"
    std::optional<ObjectArray> anchors;
    // "This radius is used to determine the range of the initial position of Citizens
    // (anchor, radius)"
    int influenceRadius = 0;
    static inline int global_influenceRadius = 0;
    // "Height dimension of the anchor"
    int heightAnchors = 1;
    static inline int global_heightAnchors = 0;

    // --- Our own ------------------------------------------------------------------------------
    // The share of the citizens that walk at each graphics quality level (from "Very Low"
    // on); a level past the list takes its last share. Empty, all walk.
    std::vector<float> shareByQualityLevel;
    // A completed mating records the partner's genome as a cooperative social encounter, so
    // rebirth recombines remembered genomes. Off, no genome is ever remembered in the town.
    bool evolution = false;
    static inline bool global_evolution = false;

    // --- "Workers" --------------------------------------------------------------------------
    bool isAddingWorker = false;
    std::optional<workersDatabase> workersDB;
    bool addKeys = false;
    bool clearKeys = false;
    std::optional<ObjectArray> KeyPointsWorkers;
    ObjectArray workersOnStage;
    bool isAddingOrigin = false;
    platform::Ref<platform::GameObject> seed;
    bool _cameraOrthoBeforeEditMode = false;
    platform::Quaternion _cameraRotBeforeEditMode;
    platform::Vector3 _cameraPositionBeforeEditMode;
    // Scratch record for copying worker definitions.
    ClassWorkerProducao dummy;

    static void resetClassWide();

private:
    void settleKeyPointsOnTerrain();
    static void hideMarkers(const std::optional<ObjectArray>& markers,
                            const char* missingSlotError);
};

}  // namespace crowd
