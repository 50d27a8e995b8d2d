#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/model.hpp"

namespace platform {

// The models made in code, by mesh name: a MeshFilter or SkinnedMeshRenderer whose mesh
// names one is drawn as that model (at its own size, times its object's scale) instead of
// a primitive. Each model is built once, on first use.
class ModelLibrary {
  public:
    using Builder = std::function<Model()>;

    static void add(std::string name, Builder builder);
    // Null when no model has that name.
    static std::shared_ptr<const Model> find(std::string_view name);
    static bool has(std::string_view name);

    static void resetClassWide();
};

}  // namespace platform
