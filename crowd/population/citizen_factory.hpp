#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "crowd/population/class_worker_producao.hpp"
#include "crowd/population/dna.hpp"
#include "crowd/population/singleton.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class World;
}

namespace crowd {

class GajoCitizen;
class GajoWorker;

// Creates the population and keeps its registries. All it shares with the rest of the
// crowd is class-wide: the registries, the running count that hands out registration
// numbers, and the production data that describes the population to create.
class CitizenFactory : public Singleton<CitizenFactory> {
public:
    using TemplateList = std::vector<std::shared_ptr<const platform::ObjectTemplate>>;
    using ObjectList = std::vector<platform::Ref<platform::GameObject>>;

    // Every citizen created, in order of creation; a removed citizen's slot stays, empty.
    static inline std::vector<platform::Ref<GajoCitizen>> listaGajos;
    // Every worker created, in order of creation.
    static inline std::vector<platform::Ref<GajoWorker>> listaProdutores;
    // Citizens created since start: the next registration number.
    static inline int qtGajosSinceBeginning = 0;
    static inline int qtGajosBeginingPopulation = 0;

    // --- production data, filled by the population manager or the population file -------
    static inline int quantity_Production = 0;
    static inline float anchorRadius_Production = 0.0f;
    // Saved to the population file; no generation step reads it.
    static inline float anchorHeight_Production = 0.0f;
    // Citizens appear around these; walkers take their goal points from them.
    static inline ObjectList anchors_Production;
    // Base and delivery markers made for the workers of the population file.
    static inline ObjectList keys_Production;
    static inline TemplateList listaTemplates_Adults_Production;
    static inline TemplateList listaTemplates_Children_Production;
    static inline std::vector<ClassWorkerProducao> listaDefinicaoWorkers;
    // The share of quantity_Production that walks at the graphics quality in force (a
    // game's lower settings draw fewer people); 1 unless the population manager says.
    static inline float walkingShare_Production = 1.0f;
    // quantity_Production scaled by walkingShare_Production, rounded to the nearest.
    static int walkingQuantity();

    // Index of the next citizen of the starting population.
    static inline int i = 0;

    void awake() override;
    // First frame: the shared behaviour template, before any citizen decides anything.
    void start() override;

    // Game seconds between two citizens of the starting population.
    static constexpr float kCreationInterval = 0.05f;

    // The starting population one citizen every 0.05 s, and every worker at once.
    void begin();
    platform::Routine GenerateAdultPopulation();
    // The rest of the starting population now rather than one every 0.05 s (for runs of
    // large towns); after begin. Asked before each citizen, stopRequested ends it early (a
    // program told to stop), i left at the next citizen.
    void GenerateAdultPopulationAtOnce(const std::function<bool()>& stopRequested = {});
    void GenerateWorkingPopulation();
    // One worker of a definition that has its template and base, registered as a producer.
    void makeWorker(const ClassWorkerProducao& d);

    // One citizen of the starting population near a random anchor, maybe with a follower.
    static void criaGajo_Producao(platform::World& world, int i, float radius);
    // The draw for a follower of a new citizen of the starting population: an adult with
    // probability 2.5 %, otherwise a child with probability 5 % when there are child templates.
    static void criaFollower(platform::World& world, GajoCitizen& leader,
                             const platform::Vector3& leaderSpot);
    // A descendant carrying (and mutating) the given genome array; none when the
    // population has no template or anchor to make it from.
    static GajoCitizen* createGajo(platform::World& world, Genome dna);
    // A point of the walkable mesh near pos with fewer than two persons close by; pos
    // itself when none is found.
    static platform::Vector3 v3GetValidCoordinate(platform::World& world,
                                                  const platform::Vector3& pos, float range);

    // Position in listaGajos of the first citizen with that registration number, or -1.
    int getIndexGajo(const GajoCitizen& g1) const;
    static int getIndexGajo(int index);

    static void resetClassWide();

private:
    // Every citizen copies the template into its own chain when it is made, so the template
    // must exist before the first one; built once per factory.
    void buildBehaviourTemplate();

    bool behaviourTemplateBuilt_ = false;
};

}  // namespace crowd
