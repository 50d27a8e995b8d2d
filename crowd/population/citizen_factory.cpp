/*
 * Fills the town with people. Starting citizens come one at a time from a routine, or all that
 * remain in one go; workers are made in a single pass, and descendants on request. Every path
 * looks for an uncrowded spot on the mesh, instantiates a template there, adds the person's
 * component and enters it in a class-wide registry, while followers are only attached to their
 * leader. The behaviour template has to exist before the first citizen. The static counter i links
 * the two ways of making the starting population, so the second continues where the first stopped.
 */
#include "crowd/population/citizen_factory.hpp"

#include <cmath>
#include <algorithm>
#include <string>

#include "crowd/behaviour/markov_template.hpp"
#include "crowd/locomotion/gajo_follower.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/global.hpp"
#include "crowd/population/person_grid.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace crowd {

using platform::Debug;
using platform::Vector3;

namespace {

// A smaller requested radius is raised to this, so even a radius of 0 leaves room to search.
constexpr float kMinimumRange = 5.0f;
constexpr int kSpotAttempts = 250;
constexpr float kMeshSearchDistance = 50.0f;
constexpr float kCrowdingDistance = 2.0f;
// A spot is refused once this many persons are near it; a single neighbour is still accepted.
constexpr int kMaxPersonsNearSpot = 2;
constexpr float kDescendantRange = 30.0f;
constexpr float kAdultFollowerChance = 97.5f;  // a draw in [0, 100] above this
constexpr float kChildFollowerChance = 95.0f;
constexpr float kWorkerRange = 5.0f;

// The mesh point nearest to a candidate spot within kMeshSearchDistance. Small searches come
// first: a point found within a search's distance is the nearest of all (everything farther
// lies outside its box), so the answer is the wide search's at a fraction of its cost.
bool nearestOnMesh(const platform::NavMesh& mesh, const Vector3& candidate,
                   platform::NavMeshHit& hit) {
    for (const float distance : {2.0f, 8.0f, 24.0f})
        if (mesh.samplePosition(candidate, distance, platform::NavMesh::AllAreas, hit)) return true;
    return mesh.samplePosition(candidate, kMeshSearchDistance, platform::NavMesh::AllAreas, hit);
}

// A follower made from a template, one unit along the world's x axis from its leader's spot.
void makeFollower(platform::World& world, const platform::ObjectTemplate& figure,
                  const Vector3& leaderSpot, GajoCitizen& leader, GajoFollower::WalkingMode mode) {
    platform::GameObject& copy =
        world.instantiate(figure, leaderSpot + Vector3::right(), platform::Quaternion::identity());
    // init comes before the activation, so the follower already knows its leader and walking mode
    // when its object becomes active.
    copy.addComponent<GajoFollower>().init(leader, mode);
    copy.setActive(true);
}

// The anchor and template a new citizen is made from, with a clear error when the
// population lacks them; nothing is created then.
bool canCreateCitizens(const char* who) {
    // Only empty lists are caught here. A list may still hold an empty slot, which callers must
    // check after drawing an index.
    if (CitizenFactory::listaTemplates_Adults_Production.empty()) {
        Debug::logError(
            std::string(who) +
            ": there is no citizen template in the population, so no citizen is created");
        return false;
    }
    if (CitizenFactory::anchors_Production.empty()) {
        Debug::logError(std::string(who) +
                        ": there is no anchor in the population, so no citizen is created");
        return false;
    }
    return true;
}

}  // namespace

void CitizenFactory::awake() {
    // The factory's own "start" operation, apart from its first-frame step.
    registerOperation("start", [this] { begin(); });
}

void CitizenFactory::start() { buildBehaviourTemplate(); }

void CitizenFactory::buildBehaviourTemplate() {
    // Both start and GenerateAdultPopulationAtOnce come through here, in either order; the flag
    // turns the later call into a no-op.
    if (behaviourTemplateBuilt_) return;
    MarkovTemplate markovTemplate;
    markovTemplate.init();
    behaviourTemplateBuilt_ = true;
}

// Workers are placed during this call, whereas the first citizen appears only after one creation
// interval. A population of 200 takes at least 200 * 0.05 = 10 game seconds.
void CitizenFactory::begin() {
    startRoutine(GenerateAdultPopulation());
    GenerateWorkingPopulation();
}

platform::Routine CitizenFactory::GenerateAdultPopulation() {
    // The quantity is read afresh each time: the population manager may change it meanwhile.
    for (i = 0; i < quantity_Production; ++i) {
        // The wait comes before the creation, so a routine stopped here leaves i at a citizen not
        // yet made. An attempt that fails still uses up its index and is not repeated.
        co_await platform::WaitForSeconds{kCreationInterval};
        criaGajo_Producao(world(), i, anchorRadius_Production);
        Global::gameState = Global::GameStateType::GAME_READY_HAS_AT_LEAST_ONE_CHARACTER;
    }
}

void CitizenFactory::GenerateAdultPopulationAtOnce(const std::function<bool()>& stopRequested) {
    // The routine stops where it waits; i is the next citizen it would have made. Called
    // before the factory's first frame, the citizens would otherwise copy an empty chain.
    stopAllRoutines();
    // Has to precede the loop; it does nothing if start has already run.
    buildBehaviourTemplate();
    // Room for the citizens still to make and their followers (about one in thirteen has
    // one), so the crowd's agents are not moved to a larger crowd again and again.
    if (const int toMake = quantity_Production - i; toMake > 0) {
        // For 1000 citizens about 74 followers are expected (2.5 % adults, then 5 % of the rest
        // children), and 100 + 16 extra places are reserved.
        platform::NavMesh& mesh = world().service<platform::NavMesh>();
        mesh.reserveAgents(mesh.agentCount() + toMake + toMake / 10 + 16);
    }
    // This guard lasts until the function returns by either exit, so it must be declared ahead of
    // the loop.
    const PersonGrid::RegistryOnlyGrows makingOnly(world().service<PersonGrid>());
    for (; i < quantity_Production; ++i) {
        // Asked before the citizen is made, so i still names the next one and a later call resumes
        // there.
        if (stopRequested && stopRequested()) return;
        criaGajo_Producao(world(), i, anchorRadius_Production);
        Global::gameState = Global::GameStateType::GAME_READY_HAS_AT_LEAST_ONE_CHARACTER;
    }
}

// The parameter i hides the static counter and only ends up in the object's name; the registration
// number comes from qtGajosSinceBeginning. Each failure logs an error and returns before anything
// is instantiated.
void CitizenFactory::criaGajo_Producao(platform::World& world, int i, float radius) {
    if (anchors_Production.empty()) {
        Debug::logError(
            "Please add at least one anchor to the scene, to define where characters should "
            "appear");
        return;
    }
    // Anchors were checked above, so this can only fail for want of an adult template.
    if (!canCreateCitizens("criaGajo_Producao")) return;

    const int anchorIndex = platform::Random::range(0, static_cast<int>(anchors_Production.size()));
    platform::GameObject* anchor = anchors_Production[static_cast<std::size_t>(anchorIndex)].get();
    // An empty slot ends the attempt; no other anchor is drawn in its place.
    if (!anchor) {
        Debug::logError("criaGajo_Producao: anchor " + std::to_string(anchorIndex) +
                        " of the population is empty, so no citizen is created");
        return;
    }
    const Vector3 position = v3GetValidCoordinate(world, anchor->transform().position(), radius);

    const int templateIndex =
        platform::Random::range(0, static_cast<int>(listaTemplates_Adults_Production.size()));
    const auto& figure = listaTemplates_Adults_Production[static_cast<std::size_t>(templateIndex)];
    if (!figure) {
        Debug::logError("criaGajo_Producao: citizen template " + std::to_string(templateIndex) +
                        " of the population is empty, so no citizen is created");
        return;
    }
    platform::GameObject& copy =
        world.instantiate(*figure, position, platform::Quaternion::identity());
    copy.setName(copy.name() + std::to_string(i));

    GajoCitizen& citizen = copy.addComponent<GajoCitizen>();
    // The number is taken before init and is not handed back, so later citizens get higher ones.
    const int number = qtGajosSinceBeginning++;
    citizen.init(number, nullptr);
    // The citizen is registered after init, so a search of listaGajos made during init does not
    // find it.
    listaGajos.emplace_back(&citizen);

    criaFollower(world, citizen, position);
}

// Makes at most one follower: a successful adult draw returns before the child draw. The adult
// template list must not be empty, which criaGajo_Producao has checked before calling.
void CitizenFactory::criaFollower(platform::World& world, GajoCitizen& leader,
                                  const Vector3& leaderSpot) {
    const float u = platform::Random::range(0.0f, 100.0f);
    if (u > kAdultFollowerChance) {
        const int k =
            platform::Random::range(0, static_cast<int>(listaTemplates_Adults_Production.size()));
        const auto& figure = listaTemplates_Adults_Production[static_cast<std::size_t>(k)];
        if (!figure) {
            Debug::logError("Follower:Citizen template is null!");
            return;
        }
        makeFollower(world, *figure, leaderSpot, leader, GajoFollower::WalkingMode::ADULT);
        return;
    }
    if (listaTemplates_Children_Production.empty()) return;
    // The child template is drawn before the chance that decides whether it is used. Swapping the
    // two would change how many random numbers a call consumes and so shift the later draws.
    const int k =
        platform::Random::range(0, static_cast<int>(listaTemplates_Children_Production.size()));
    const auto& figure = listaTemplates_Children_Production[static_cast<std::size_t>(k)];
    if (!figure) {
        Debug::logError("Children template is null!");
        return;
    }
    // Reached by the 97.5 % without an adult follower, so about 4.9 % of all citizens get a child
    // when templates exist.
    if (platform::Random::range(0.0f, 100.0f) > kChildFollowerChance)
        makeFollower(world, *figure, leaderSpot, leader, GajoFollower::WalkingMode::CHILD);
}

// Differs from criaGajo_Producao in three ways: the citizen receives a genome, the search radius
// is fixed, and no follower is drawn. Returns null, with an error logged, if a list is empty or a
// drawn slot is.
GajoCitizen* CitizenFactory::createGajo(platform::World& world, Genome dna) {
    if (!canCreateCitizens("createGajo")) return nullptr;
    const int templateIndex =
        platform::Random::range(0, static_cast<int>(listaTemplates_Adults_Production.size()));
    const int anchorIndex = platform::Random::range(0, static_cast<int>(anchors_Production.size()));
    const auto& figure = listaTemplates_Adults_Production[static_cast<std::size_t>(templateIndex)];
    platform::GameObject* anchor = anchors_Production[static_cast<std::size_t>(anchorIndex)].get();
    // Both indices are drawn before either is checked; if both slots are empty, the message names
    // the template.
    if (!figure || !anchor) {
        Debug::logError("createGajo: the drawn " +
                        std::string(!figure ? "citizen template " : "anchor ") +
                        std::to_string(!figure ? templateIndex : anchorIndex) +
                        " of the population is empty, so no descendant is created");
        return nullptr;
    }
    const Vector3 position =
        v3GetValidCoordinate(world, anchor->transform().position(), kDescendantRange);
    platform::GameObject& copy =
        world.instantiate(*figure, position, platform::Quaternion::identity());
    copy.setName(copy.name() + std::to_string(static_cast<int>(listaGajos.size()) - 1));

    GajoCitizen& citizen = copy.addComponent<GajoCitizen>();
    const int number = qtGajosSinceBeginning++;
    citizen.init(number, std::move(dna));
    listaGajos.emplace_back(&citizen);
    return &citizen;
}

// Tries random points around pos, moves each onto the mesh and takes the first with fewer than two
// active persons within kCrowdingDistance. Besides returning a point it refreshes the shared grid
// and draws debug lines.
Vector3 CitizenFactory::v3GetValidCoordinate(platform::World& world, const Vector3& pos,
                                             float range) {
    const float r = range > kMinimumRange ? range : kMinimumRange;
    const platform::NavMesh& mesh = world.service<platform::NavMesh>();
    // Every simulated person counts: citizens, workers, merchants and followers alike.
    PersonGrid& grid = world.service<PersonGrid>();
    // Brings the grid up to date once, before the attempts, so that people made just before this
    // call are counted.
    grid.refresh();
    std::vector<const PersonGrid::Person*> near;
    for (int attempt = 0; attempt < kSpotAttempts; ++attempt) {
        // The point is drawn from a ball, so its height varies as well. The mesh point found for
        // it can lie farther than r from pos, since the widest mesh search reaches 50 units.
        const Vector3 candidate = pos + platform::Random::insideUnitSphere() * r;
        platform::NavMeshHit hit;
        // A candidate with no mesh in reach still costs one of the 250 attempts.
        if (!nearestOnMesh(mesh, candidate, hit)) continue;
        near.clear();
        grid.visitOutward(
            hit.position, [] { return kCrowdingDistance; },
            [&](const PersonGrid::Person& person) {
                // People about to be destroyed or inactive take up no room, although the grid may
                // still list them.
                if (person.gajo->destroyQueued() || !person.gajo->gameObject().activeInHierarchy())
                    return;
                // Measured from the person's current position; a person at exactly the crowding
                // distance does not count.
                if (Vector3::distance(person.gajo->transform().position(), hit.position) <
                    kCrowdingDistance)
                    near.push_back(&person);
            });
        // Lines in the scene's order of persons; a pile in one cell is listed so already.
        if (!std::is_sorted(near.begin(), near.end(), PersonGrid::sceneOrderBefore))
            std::sort(near.begin(), near.end(), PersonGrid::sceneOrderBefore);
        // Lines are drawn for refused spots and also for an accepted one that has a single
        // neighbour.
        for (const PersonGrid::Person* person : near)
            Debug::drawLine(hit.position, person->gajo->transform().position(),
                            platform::Color::red());
        if (static_cast<int>(near.size()) < kMaxPersonsNearSpot) return hit.position;
    }
    // The fallback is pos unchanged: it is neither moved onto the mesh nor checked for crowding.
    return pos;
}

// A definition without a figure is skipped whole with one message, while one without a base object
// logs once for each worker it asks for. Other definitions are still processed.
void CitizenFactory::GenerateWorkingPopulation() {
    for (const ClassWorkerProducao& d : listaDefinicaoWorkers) {
        if (!d.boneco) {
            Debug::logError(
                "Please add a character to the list of workers!! Alternatively, please delete the "
                "empty entry.");
            continue;
        }
        for (int k = 0; k < d.count; ++k) {
            if (!d.posicaoInicial) {
                Debug::logError("Please add a base object to the worker definition!");
                continue;
            }
            makeWorker(d);
        }
    }
}

// Expects boneco and posicaoInicial to be set, as GenerateWorkingPopulation checks before calling.
// The base object is the centre of the search for a spot and also becomes the worker's base
// position.
void CitizenFactory::makeWorker(const ClassWorkerProducao& d) {
    const Vector3 position =
        v3GetValidCoordinate(world(), d.posicaoInicial->transform().position(), kWorkerRange);
    platform::GameObject& copy =
        world().instantiate(*d.boneco, position, platform::Quaternion::identity());
    GajoWorker& worker = copy.addComponent<GajoWorker>();
    listaProdutores.emplace_back(&worker);
    worker.type = d.tipo;
    worker.basePositionTr = d.posicaoInicial;
    worker.freedomBasePosition = d.raioAtracao;
    // Without an initial animation in the definition, the worker keeps the one it was constructed
    // with.
    if (d.animacaoInicial) worker.animationProduction = d.animacaoInicial;
    // Only a two-state worker with a delivery object is marked as walking. Other professions are
    // marked as not walking, even if their definition has a delivery object.
    if (d.tipo != Profession::ProfessionType::Two_States) {
        worker.isWalkingAgent = false;
    } else if (d.posicaoDelivery) {
        worker.entregaPositionTr = d.posicaoDelivery;
        worker.animationTransaction = d.animacao2;
        worker.isWalkingAgent = true;
    } else {
        Debug::logError(
            "There is no Delivery Object defined in a two state indivivual - Worker section");
    }
    worker.classe_animacao = 1;
    // init runs last so that it sees the fields filled in above.
    worker.init();
}

int CitizenFactory::getIndexGajo(const GajoCitizen& g1) const { return getIndexGajo(g1.getId()); }

int CitizenFactory::getIndexGajo(int index) {
    // Removed citizens leave empty slots, which are skipped but still counted, so the result is a
    // true index into listaGajos.
    for (std::size_t k = 0; k < listaGajos.size(); ++k)
        if (const GajoCitizen* g = listaGajos[k].get(); g && g->getId() == index)
            return static_cast<int>(k);
    return -1;
}

int CitizenFactory::walkingQuantity() {
    // Halves round away from zero: 5 people at a share of 0.5 give 2.5 and so 3.
    return static_cast<int>(std::lround(static_cast<double>(quantity_Production) *
                                        static_cast<double>(walkingShare_Production)));
}

// Returns the class-wide data to its initial values. Clearing the registries only drops
// references; it does not destroy the people in the world.
void CitizenFactory::resetClassWide() {
    Singleton<CitizenFactory>::resetClassWide();
    listaGajos.clear();
    listaProdutores.clear();
    qtGajosSinceBeginning = 0;
    qtGajosBeginingPopulation = 0;
    quantity_Production = 0;
    anchorRadius_Production = 0.0f;
    anchorHeight_Production = 0.0f;
    anchors_Production.clear();
    keys_Production.clear();
    listaTemplates_Adults_Production.clear();
    listaTemplates_Children_Production.clear();
    listaDefinicaoWorkers.clear();
    // The neutral share is 1, not 0: with 0, walkingQuantity would return 0 for any population.
    walkingShare_Production = 1.0f;
    i = 0;
}

}  // namespace crowd
