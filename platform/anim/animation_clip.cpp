/*
 * Finds clips by walking the assets folder for controller files and loading each through
 * Resources; find() repeats that whole walk for every lookup.
 */
#include "platform/anim/animation_clip.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/anim/animator_controller.hpp"
#include "platform/core/resources.hpp"

namespace platform {

std::vector<std::shared_ptr<const AnimationClip>> AnimationClip::all() {
    namespace fs = std::filesystem;
    const fs::path root = Resources::assetsRoot();
    std::vector<std::string> paths;
    std::error_code ec;
    // A missing root or a failed step sets ec, which ends the walk with the paths found so far.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (!it->is_regular_file(ec) || file.extension() != ".json") continue;
        if (file.parent_path().filename() != "Animators") continue;
        fs::path relative = file.lexically_relative(root);
        // Hero/Animators/Run.json below the root becomes Hero/Animators/Run.
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    // Directory order is unspecified; sorting keeps the result, and which of two equal names wins,
    // the same on every run.
    std::sort(paths.begin(), paths.end());
    std::vector<std::shared_ptr<const AnimationClip>> out;
    for (const auto& path : paths)
        if (auto controller = Resources::load<AnimatorController>(path))
            out.insert(out.end(), controller->clips().begin(), controller->clips().end());
    return out;
}

std::shared_ptr<const AnimationClip> AnimationClip::find(std::string_view name) {
    std::shared_ptr<const AnimationClip> found;
    // Runs to the end on purpose, as the last match wins.
    for (auto& clip : all())
        if (clip->name == name) found = clip;
    return found;
}

}  // namespace platform
