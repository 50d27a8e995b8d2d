#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/core/debug.hpp"
#include "platform/core/world.hpp"

namespace crowd {

// Base of a component of which a scene holds at most one (the citizen factory, the
// class-wide switches). T derives from Singleton<T>.
template <class T>
class Singleton : public platform::Component {
public:
    // The single instance: found in the scene, or created on an object that survives scene
    // changes. None once an instance has been destroyed (the application is quitting).
    static T* Instance(platform::World& world) {
        auto& s = state();
        if (s.applicationIsQuitting) {
            platform::Debug::logWarning("[Singleton] Instance '" + typeName() +
                                        "' already destroyed on application quit. Won't create again - "
                                        "returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.instance) {
            s.instance = world.findObjectOfType<T>();
            if (world.findObjectsOfType<T>().size() > 1) {
                platform::Debug::logError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopening the scene might fix it.");
                return s.instance.get();
            }
            if (!s.instance) {
                auto& object = world.createGameObject("(singleton) " + typeName());
                s.instance = &object.addComponent<T>();
                world.dontDestroyOnLoad(object);
                platform::Debug::log("[Singleton] An instance of " + typeName() +
                                     " is needed in the scene, so '" + object.name() +
                                     "' was created with DontDestroyOnLoad.");
            } else {
                platform::Debug::log("[Singleton] Using instance already created: " +
                                     s.instance->gameObject().name());
            }
        }
        return s.instance.get();
    }

    static bool applicationIsQuitting() { return state().applicationIsQuitting; }

    void onDestroy() override { state().applicationIsQuitting = true; }

    static void resetClassWide() {
        state().instance.reset();
        state().applicationIsQuitting = false;
    }

    // The class's own name, without its namespace.
    static std::string typeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

private:
    struct State {
        platform::Ref<T> instance;
        std::mutex lock;
        bool applicationIsQuitting = false;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace crowd
