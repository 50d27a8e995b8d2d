/*
 * Owns the game objects and runs them and the services frame by frame: step moves the clock, then
 * runs starts, fixed steps, updates, routines and late updates in a set order, and at the end
 * destroys what was queued. Components are also held by plain pointer in one common list and one
 * list per loop hook. A destroyed one leaves a null in its slot until compact closes the gaps
 * outside a frame. An exception from a component's loop hook is logged and the frame goes on.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <exception>
#include <iterator>

#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"

namespace platform {

World::World() : sceneManager_(std::make_unique<SceneManager>(*this)) {}

// Only roots are passed to destroyNow, which takes their children along. It empties slots of
// objects_ while the loop is still going over them, hence the null test.
World::~World() {
    // Objects go first (their onDestroy may still talk to the services), then services.
    for (auto& o : objects_)
        if (o && !o->transform().parent()) destroyNow(*o);
    compact();
    services_.clear();
}

GameObject& World::createGameObject(std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    // The object's index in objects_, taken before it is added, lets destroyNow empty its place
    // without a search.
    ref.slot_ = objects_.size();
    ref.scene_ = sceneManager_->activeSceneHandle();
    objects_.push_back(std::move(object));
    return ref;
}

// slot_ and hookSlots_ remember where the component stands in each list, so forget can clear those
// places directly.
void World::registerComponent(Component& c) {
    c.slot_ = components_.size();
    components_.push_back(&c);
    for (std::size_t h = 0; h < hookLists_.size(); ++h)
        if (c.hooks_ & kLoopHooks[h]) {
            c.hookSlots_[h] = hookLists_[h].size();
            hookLists_[h].push_back(&c);
        }
    // During construction awake waits for endConstruction, so the other components being built
    // exist by then. The liveness kept with the pointer tells later whether the component is still
    // there.
    if (constructing_ > 0)
        pendingAwake_.push_back({&c, c.liveness()});
    else
        awaken(c);
}

void World::callSafely(Component& c, void (Component::*hook)()) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        Debug::logException(e);
    } catch (...) {
        Debug::logException("unknown exception");
    }
}

// Runs once for each component. On an inactive object it does nothing, and activationChanged calls
// it again when the object becomes active.
void World::awaken(Component& c) {
    if (c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    c.awoken_ = true;
    callSafely(c, &Component::awake);
    // Tested again because awake may have disabled the component or its object, or may already
    // have led to onEnable.
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject().activeInHierarchy()) {
        c.enabledCalled_ = true;
        callSafely(c, &Component::onEnable);
    }
    // Queued even when disabled; runPendingStarts holds it back until it is active and enabled.
    pendingStart_.push_back({&c, c.liveness()});
}

// Constructions can nest: only the outermost end, which takes the count from 1 to 0, awakens the
// components.
void World::endConstruction() {
    if (--constructing_ > 0) return;
    // Moved out first, because an awake may begin another construction and fill pendingAwake_
    // again during the loop.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& p : pending)
        if (p.alive()) awaken(*p.component);
}

void World::activationChanged(GameObject& o, bool nowActive) {
    noteChanged(o);
    // Goes by index and reads the size each time, since a hook may add components and so move the
    // vector's storage.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (nowActive) {
            if (!c.awoken_) {
                if (constructing_ == 0) awaken(c);
            } else if (c.enabled_ && !c.enabledCalled_) {
                c.enabledCalled_ = true;
                callSafely(c, &Component::onEnable);
            }
        } else {
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                callSafely(c, &Component::onDisable);
            }
            // A deactivated object's routines end, as in the engine.
            routines_.stopAll(c);
        }
    }
}

// A start may create components, and their starts run in this same pass. p is a copy because the
// vector may move while it grows. Components that are not active and enabled stay queued for a
// later call.
void World::runPendingStarts() {
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Pending p = pendingStart_[i];
        if (!p.alive() || p.component->started_) continue;
        if (!p.component->isActiveAndEnabled()) continue;
        p.component->started_ = true;
        callSafely(*p.component, &Component::start);
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Pending& p) { return !p.alive() || p.component->started_; }),
                        pendingStart_.end());
}

// Clears the places without erasing them, so the other components' slots and the loops now running
// stay right.
void World::forget(Component& c) {
    components_[c.slot_] = nullptr;
    for (std::size_t h = 0; h < hookLists_.size(); ++h)
        if (c.hooks_ & kLoopHooks[h]) hookLists_[h][c.hookSlots_[h]] = nullptr;
}

// hook must be one of kLoopHooks, as its position there picks the list. Access is by index because
// a called component may add others and move the list's storage. Nulls are components destroyed
// since the last compact.
template <class Fn>
void World::forEachComponent(unsigned hook, Fn&& fn) {
    const auto h = static_cast<std::size_t>(
        std::find(std::begin(kLoopHooks), std::end(kLoopHooks), hook) - std::begin(kLoopHooks));
    // Components added meanwhile wait for the next pass, as they would in components_.
    const std::vector<Component*>& list = hookLists_[h];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled()) fn(*c);
    }
}

// Catches up in equal steps: with fixedDeltaTime 0.02 and 0.05 s of game time to cover, two steps
// run and 0.01 s waits for a later frame. Inside a step time and deltaTime read as the fixed ones,
// and both are put back after it.
void World::fixedSteps() {
    const double fixed = time_.fixedDeltaTime;
    if (fixed <= 0.0) return;
    // The small margin keeps rounding in the added times from putting off a step that is just due.
    while (time_.fixedTime + fixed <= time_.time + 1e-9) {
        time_.fixedTime += fixed;
        float savedDelta = time_.deltaTime;
        double savedTime = time_.time;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.time = time_.fixedTime;
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->beforeFixedUpdate(time_.fixedDeltaTime);
        forEachComponent(HookFixedUpdate, [this](Component& c) { callSafely(c, &Component::fixedUpdate); });
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->physicsStep(time_.fixedDeltaTime);
        // Lets what this step created start before the next fixed step.
        runPendingStarts();
        time_.inFixedStep = false;
        time_.deltaTime = savedDelta;
        time_.time = savedTime;
    }
}

void World::step() { step(frameStep_); }

void World::step(float realSeconds) {
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realSeconds;
    time_.unscaledTime += realSeconds;
    time_.realtimeSinceStartup += realSeconds;
    // Cut to the maximum before scaling: a real second at timeScale 2 gives 2/3 s of game time
    // with a maximum of 1/3 s, while the unscaled times take the whole second.
    time_.deltaTime = std::min(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    const float dt = time_.deltaTime;

    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->beginFrame(dt);
    // The hook loops pass over components not yet started, so starts run before the fixed steps
    // and again before update.
    runPendingStarts();
    fixedSteps();
    runPendingStarts();
    forEachComponent(HookUpdate, [this](Component& c) { callSafely(c, &Component::update); });
    invokes_.runDue();
    // destroy without a delay only queues the object, so it lives on to the end of the frame.
    // Resetting life marks the entry for the erase below.
    for (auto& d : delayedDestroys_)
        if (!d.life.expired() && time_.time >= d.at) {
            destroy(*d.object);
            d.life.reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.life.expired(); });
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->beforeRoutines(dt);
    routines_.resumeAfterUpdate();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->afterUpdate(dt);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->animate(dt);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->beforeLateUpdate(dt);
    forEachComponent(HookLateUpdate, [this](Component& c) { callSafely(c, &Component::lateUpdate); });
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->afterLateUpdate(dt);
    routines_.resumeAtEndOfFrame();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->endOfFrame();
    // Cleared before the queue is processed, because compact does nothing inside a frame. Pending
    // scene work comes last, when no phase is going over the lists.
    inFrame_ = false;
    processDestroyQueue();
    sceneManager_->processPending();
}

void World::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

// Runs whole frames, so it may end past the target. At timeScale 0 game time stands still and the
// loop would not end, hence the second test.
void World::runFor(double gameSeconds) {
    const double target = time_.time + gameSeconds;
    while (time_.time < target - 1e-9 && time_.timeScale > 0.0f) step();
}

// lowestMoves_ is kept rising in both count and scene order: a new move drops the entries at its
// order or above, which it makes needless. Starting from count 0, moves at orders 5, 2 and 7 leave
// (2, 2) and (3, 7); lowestMovedSince then gives 2 for count 1 and 7 for count 2.
void World::noteRootMoved(const GameObject& object) {
    ++rootMoves_;
    noteChanged(object);
    const std::size_t order = object.sceneOrder();
    while (!lowestMoves_.empty() && lowestMoves_.back().sceneOrder >= order) lowestMoves_.pop_back();
    lowestMoves_.push_back({rootMoves_, order});
}

// Switching either way starts over with an empty log that is not marked lost.
void World::keepChangeLog(bool keep) {
    keepingChangeLog_ = keep;
    changeLogLost_ = false;
    changeLog_.clear();
}

// Orders noted earlier no longer fit the objects, so one entry at order 0 replaces them: whoever
// asks with an older count is told that everything from the first object on may have moved.
void World::noteOrdersChanged() {
    if (keepingChangeLog_) changeLogLost_ = true;
    ++rootMoves_;
    lowestMoves_.assign(1, {rootMoves_, 0});
}

// since is an earlier value of the move count. The first entry after it has the lowest order, as
// the entries rise; nullopt means nothing moved since.
std::optional<std::size_t> World::lowestMovedSince(std::uint64_t since) const {
    const auto first = std::upper_bound(
        lowestMoves_.begin(), lowestMoves_.end(), since,
        [](std::uint64_t count, const RootMove& m) { return count < m.count; });
    if (first == lowestMoves_.end()) return std::nullopt;
    return first->sceneOrder;
}

// True once an enabled handler was called, even if that handler threw.
bool World::deliverAnimatorMove(GameObject& object) {
    bool handled = false;
    // A handler may add another: it is called too, as it would be in components_.
    const std::vector<Component*>& handlers = object.animatorMoveHandlers_;
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        Component& c = *handlers[i];
        if (c.enabled_ && !c.destroyQueued_) {
            handled = true;
            callSafely(c, &Component::onAnimatorMove);
        }
    }
    return handled;
}

// Picks handlers by the same test as deliverAnimatorMove.
void World::prepareAnimatorMove(const GameObject& object, const Animator& evaluatedAhead) const {
    for (Component* c : object.animatorMoveHandlers_)
        if (c->enabled_ && !c->destroyQueued_) c->prepareAnimatorMove(evaluatedAhead);
}

void World::deliverTrigger(GameObject& object, GameObject& other,
                           void (Component::*hook)(GameObject&)) {
    // A handler may destroy either object at once: stop as soon as one is gone.
    Ref<GameObject> objectRef(object);
    Ref<GameObject> otherRef(other);
    // Disabled components are called too, as enabled_ is not tested here. A std::exception from
    // one is logged and the next is still called.
    for (std::size_t i = 0; objectRef && otherRef && i < object.components_.size(); ++i) {
        try {
            (object.components_[i].get()->*hook)(other);
        } catch (const std::exception& e) {
            Debug::logException(e);
        }
    }
}

void World::deliverTriggerEnter(GameObject& object, GameObject& other) {
    deliverTrigger(object, other, &Component::onTriggerEnter);
}

void World::deliverTriggerExit(GameObject& object, GameObject& other) {
    deliverTrigger(object, other, &Component::onTriggerExit);
}

void World::notifySceneLoaded() {
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->sceneLoaded();
}

// --- destruction -------------------------------------------------------------------

void World::destroy(GameObject& object, float delay) {
    if (object.destroyQueued_) return;
    // A delayed destroy does not mark the object: lookups still find it, and it may be destroyed
    // sooner, which the liveness shows. The delay counts game time, so it stands still at
    // timeScale 0.
    if (delay > 0.0f) {
        delayedDestroys_.push_back({&object, object.liveness(), time_.time + delay});
        return;
    }
    object.destroyQueued_ = true;
    noteChanged(object);
    destroyQueue_.push_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    if (component.gameObject_) noteChanged(*component.gameObject_);
    componentDestroyQueue_.push_back(&component);
}

void World::destroyImmediate(GameObject& object) {
    destroyNow(object);
    if (!inFrame_) compact();  // never shift the lists under a running phase
}

// The mark goes on the root because clearSceneObjects looks only at roots, so the whole hierarchy
// is kept.
void World::dontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().persistent_ = true; }

// onDisable is called only after an onEnable, and onDestroy only after an awake. Routines, invokes
// and list entries must go before the component is erased from its object, since that frees it and
// c may not be used afterwards.
void World::destroyComponentNow(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        callSafely(c, &Component::onDisable);
    }
    if (c.awoken_) callSafely(c, &Component::onDestroy);
    routines_.stopAll(c);
    invokes_.cancel(c);
    forget(c);
    needsCompact_ = true;
    std::erase(c.gameObject_->animatorMoveHandlers_, &c);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        list.erase(it);  // frees the component
        noteOrdersChanged();  // the object's later components moved up
    }
}

void World::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    struct Collect {
        static void run(GameObject& o, std::vector<GameObject*>& out) {
            out.push_back(&o);
            for (Transform* c : o.transform().children()) run(c->gameObject(), out);
        }
    };
    // Collected before any hook runs, as a hook may change the hierarchy. Parents come before
    // their children.
    Collect::run(root, subtree);
    if (keepingChangeLog_) changeLogLost_ = true;
    // All are marked first, so find by name or tag passes over them and a further destroy from a
    // hook is ignored.
    for (GameObject* o : subtree) o->destroyQueued_ = true;
    // The hooks of the whole subtree run before any of its objects is freed, so they can still
    // reach one another.
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyQueued_ = true;
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                callSafely(c, &Component::onDisable);
            }
            if (c.awoken_) callSafely(c, &Component::onDestroy);
            routines_.stopAll(c);
            invokes_.cancel(c);
            forget(c);
        }
    }
    // Children first, so each still finds its parent when it lets go of it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        std::size_t slot = (*it)->slot_;
        objects_[slot].reset();
    }
    needsCompact_ = true;
}

// Components go before objects, since destroying an object frees its components and would leave
// their pointers dangling in the queue. Each queue is emptied in rounds because onDestroy may add
// to it.
void World::processDestroyQueue() {
    while (!componentDestroyQueue_.empty()) {
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : queue) destroyComponentNow(*c);
    }
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        // With a parent and its child both queued, destroying the parent frees the child as well;
        // the child's Ref is then empty and is skipped.
        std::vector<Ref<GameObject>> refs(queue.begin(), queue.end());
        for (auto& r : refs)
            if (r) destroyNow(*r);
    }
    compact();
}

// Restores the rule that each slot equals the index in its list: if the middle one of three is
// gone, the last moves from slot 2 to 1. Inside a frame it leaves needsCompact_ set, so the work
// is done later.
void World::compact() {
    if (!needsCompact_ || inFrame_) return;
    needsCompact_ = false;
    noteOrdersChanged();
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    for (std::size_t h = 0; h < hookLists_.size(); ++h) {
        std::erase(hookLists_[h], nullptr);
        for (std::size_t i = 0; i < hookLists_[h].size(); ++i)
            hookLists_[h][i]->hookSlots_[h] = i;
    }
}

// Roots are gathered as Refs first, because hooks run by destroyNow may create objects, which can
// move objects_, or destroy another root.
void World::clearSceneObjects() {
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o && !o->transform().parent() && !o->persistent_) roots.emplace_back(*o);
    for (auto& r : roots)
        if (r) destroyNow(*r);
    compact();
}

// --- lookup ------------------------------------------------------------------------

GameObject* World::find(std::string_view nameOrPath) const {
    // A single name matches at any depth, while "/Head" or "Parent/Child" must begin at a root.
    if (nameOrPath.empty()) return nullptr;
    bool rooted = nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o || o->destroyQueued_ || o->name() != first) continue;
        if ((rooted || slash != std::string_view::npos) && o->transform().parent()) continue;
        GameObject* found = o.get();
        if (slash != std::string_view::npos) {
            Transform* t = o->transform().find(nameOrPath.substr(slash + 1));
            found = t ? &t->gameObject() : nullptr;
        }
        // An inactive match does not end the search; a later object of the same name may still be
        // given.
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && !o->destroyQueued_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyQueued_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// Inactive objects and those queued for destruction are included; only emptied slots are left out.
std::vector<GameObject*> World::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

}  // namespace platform
