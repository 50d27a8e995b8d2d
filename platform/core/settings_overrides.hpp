#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/object_template.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/settings_override.hpp"

namespace platform {

// Component settings given from outside the scene's files (a command line, a settings
// file), applied to the plain descriptions a scene or template file loads into, before any
// object is built. A later setting of the same path replaces an earlier one.
class SettingsOverrides {
public:
    // "PATH=VALUE". False (and why in error) when malformed.
    bool add(const std::string& text, std::string& error);
    // A JSON or TOML file of "PATH" = VALUE pairs.
    bool addFile(const std::filesystem::path& file, std::string& error);
    // The same from a document already read; `file` names it in messages.
    bool addDocument(const nlohmann::json& document, const std::string& file, std::string& error);
    void add(SettingsOverride setting);

    // Every setting must name an object of the scene (or a template of the assets), a
    // component on it, a setting that component has, and a value it takes; the first that
    // does not gives false and a message naming the closest existing names. Records each
    // setting's value in the files.
    bool check(const SceneDescription& scene, std::string& error);

    void applyTo(SceneDescription& scene) const;
    // Applies the settings of the template at `path` ("templates/CitizenMan").
    void applyToTemplate(const std::string& path, ObjectDescription& description) const;

    const std::vector<SettingsOverride>& list() const { return settings_; }
    std::vector<SettingsOverride>& list() { return settings_; }
    bool empty() const { return settings_.empty(); }

    // The settings templates get when they load (the Resources cache keeps them so).
    static void setForTemplates(SettingsOverrides settings);
    static const SettingsOverrides& forTemplates();
    static void resetClassWide();

private:
    bool checkOne(SettingsOverride& setting, const SceneDescription& scene, std::string& error) const;

    std::vector<SettingsOverride> settings_;
};

}  // namespace platform
