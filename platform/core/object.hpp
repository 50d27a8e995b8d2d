#pragma once

#include <memory>

namespace platform {

// Base of everything that lives in a World (objects and components). It owns a liveness
// token; Ref<T> watches it, so a handle reads as empty once its target is destroyed.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> liveness() const { return life_; }

private:
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

}  // namespace platform
