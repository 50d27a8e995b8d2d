#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/invoke_scheduler.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world_service.hpp"

namespace platform {

class ObjectTemplate;
class SceneManager;

// The running scene: owns every object and drives the frame loop in its fixed order:
//   the services' frame start (input), physics steps (fixedUpdate, then the physics services; zero or more per frame),
//   update, calls by name, the services' before-routines phase, routines, the services'
//   after-update phase (navigation),
//   animation with root motion, lateUpdate, end-of-frame routines, the destroy queue,
//   and a pending scene load.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& createGameObject(std::string name = "GameObject");
    // Builds an object (and its children) from a template; its name is the template's
    // name followed by "(Clone)".
    GameObject& instantiate(const ObjectTemplate& source, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    GameObject& instantiate(const ObjectTemplate& source);

    // Destroyed at the end of the frame (or after delay seconds of game time), with its
    // children; until then it still takes part in the frame.
    void destroy(GameObject& object, float delay = 0.0f);
    void destroy(Component& component);
    void destroyImmediate(GameObject& object);
    void dontDestroyOnLoad(GameObject& object);

    // Lookups see active objects only, in creation order. find takes a name or a path of
    // names separated by '/' starting at a root object.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o && o->activeInHierarchy())
                for (auto* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }
    template <class T>
    T* findObjectOfType() const {
        for (const auto& o : objects_)
            if (o && o->activeInHierarchy())
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    // Every live object, active or not, in creation order.
    std::vector<GameObject*> allObjects() const;

    // Counts the times a root object was moved or an object changed parent (or objects'
    // places in the scene's lists changed), so that caches of where objects stand can tell
    // when they are out of date.
    std::uint64_t rootMoves() const { return rootMoves_; }
    void noteRootMoved(const GameObject& object);
    // The lowest sceneOrder() of an object counted by rootMoves() after the count was
    // `since`, or none: a cache of old objects can then take newcomers without checking
    // every object it holds.
    std::optional<std::size_t> lowestMovedSince(std::uint64_t since) const;
    // Counts the times an object was renamed or put on another layer, so that answers
    // worked out ahead from the scene (who is whom, what a query sees) can tell they may
    // be out of date.
    std::uint64_t identityChanges() const { return identityChanges_; }
    void noteIdentityChanged() { ++identityChanges_; }

    // While kept, the log lists the objects that moved as roots, changed parent, activity
    // or layer, or were queued for destruction, and those a component said changed (each
    // time, so an object may come more than once): answers worked out ahead of a pass can
    // tell which of them still hold. An object destroyed at once, or a change of the
    // objects' places in the scene's lists, loses the log: then anything may have changed.
    // Each entry says what changed: bits a component chose, or kAnyChange (the engine's own
    // notes), so that an answer that did not read some state can let a change of it pass.
    struct Change {
        const GameObject* object;
        std::uint32_t what;
    };
    static constexpr std::uint32_t kAnyChange = ~0u;
    void keepChangeLog(bool keep);
    void noteChanged(const GameObject& object, std::uint32_t what = kAnyChange) {
        if (keepingChangeLog_) changeLog_.push_back({&object, what});
    }
    const std::vector<Change>& changeLog() const { return changeLog_; }
    bool changeLogLost() const { return changeLogLost_; }

    // The clock. Headless runs advance it by a fixed frame step.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setFrameStep(float seconds) { frameStep_ = seconds; }
    float frameStep() const { return frameStep_; }

    void step();                      // one frame of frameStep() seconds
    void step(float realSeconds);     // one frame of the given real duration
    void runFrames(int frames);
    void runFor(double gameSeconds);  // frames until game time has advanced this much
    bool inFrame() const { return inFrame_; }

    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    SceneManager& sceneManager() { return *sceneManager_; }

    // Engine services, created on first use.
    template <class S>
    S& service() {
        if (auto* s = findService<S>()) return *s;
        auto created = std::make_unique<S>(*this);
        S& ref = *created;
        services_.push_back({std::type_index(typeid(S)), std::move(created)});
        return ref;
    }
    template <class S>
    S* findService() const {
        for (const auto& entry : services_)
            if (entry.type == std::type_index(typeid(S))) return static_cast<S*>(entry.service.get());
        return nullptr;
    }
    void notifySceneLoaded();

    // Delivery of engine events to an object's components. onAnimatorMove goes to the
    // enabled components that declare it; the result tells whether any did.
    bool deliverAnimatorMove(GameObject& object);
    // Offers an animator's evaluation ahead to the handlers deliverAnimatorMove will call
    // (see Component::prepareAnimatorMove); safe beside other objects' on other threads.
    void prepareAnimatorMove(const GameObject& object, const Animator& evaluatedAhead) const;
    void deliverTriggerEnter(GameObject& object, GameObject& other);
    void deliverTriggerExit(GameObject& object, GameObject& other);

    // While constructing (a scene or a template), components are created without their
    // awake; it runs, object by object, when the outermost construction ends.
    void beginConstruction() { ++constructing_; }
    void endConstruction();

    // Removes every object not marked to survive scene changes, at once.
    void clearSceneObjects();

private:
    friend class GameObject;
    friend class Component;

    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<WorldService> service;
    };

    void registerComponent(Component& c);
    void awaken(Component& c);
    void activationChanged(GameObject& o, bool nowActive);
    void runPendingStarts();
    template <class Fn>
    void forEachComponent(unsigned hook, Fn&& fn);
    void callSafely(Component& c, void (Component::*hook)());
    void deliverTrigger(GameObject& object, GameObject& other, void (Component::*hook)(GameObject&));
    void fixedSteps();
    void processDestroyQueue();
    void destroyNow(GameObject& root);
    void destroyComponentNow(Component& c);
    void compact();

    Time time_;
    float frameStep_ = 1.0f / 60.0f;
    bool inFrame_ = false;
    int constructing_ = 0;
    std::uint64_t rootMoves_ = 0;
    std::uint64_t identityChanges_ = 0;
    bool keepingChangeLog_ = false;
    bool changeLogLost_ = false;
    std::vector<Change> changeLog_;
    // The suffix minima of the moved objects' scene orders: rising in both fields, the first
    // entry after a count holds the lowest order moved since.
    struct RootMove {
        std::uint64_t count;
        std::size_t sceneOrder;
    };
    std::vector<RootMove> lowestMoves_;
    // Every object counts as moved: their scene orders changed.
    void noteOrdersChanged();
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components with each frame-loop hook (update, fixedUpdate, lateUpdate), in the
    // order of components_, so a hook's pass visits only those that have it.
    static constexpr unsigned kLoopHooks[3] = {HookUpdate, HookFixedUpdate, HookLateUpdate};
    std::array<std::vector<Component*>, 3> hookLists_;
    void forget(Component& c);  // takes a component out of the lists, leaving a gap
    struct Pending {
        Component* component;
        std::weak_ptr<const void> life;
        bool alive() const { return !life.expired(); }
    };
    std::vector<Pending> pendingStart_;
    std::vector<Pending> pendingAwake_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct DelayedDestroy {
        GameObject* object;
        std::weak_ptr<const void> life;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    bool needsCompact_ = false;
    RoutineScheduler routines_{time_};
    InvokeScheduler invokes_{time_};
    std::vector<ServiceEntry> services_;
    std::unique_ptr<SceneManager> sceneManager_;
};

}  // namespace platform
