/*
 * Checks how renderers get their meshes and materials, both from primitives made in code and from
 * scene text. The scene tests go through the fixture's load, which parses the JSON and fills the
 * world, and then look objects up by name. Materials are shared assets until a renderer's
 * material() is read, and much of the checking is about keeping that sharing intact.
 */
#include <gtest/gtest.h>

#include "platform/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/primitive.hpp"
#include "platform/render/skinned_mesh_renderer.hpp"
#include "support/world_test.hpp"

using namespace platform;

namespace {

class RendererTest : public testing_support::WorldTest {
protected:
    // Scene text names components by string, so their types have to be registered before a scene
    // is loaded.
    RendererTest() { registerComponentTypes(); }
    void load(const std::string& text) {
        // Parsing problems are collected here, while problems found when components read their
        // settings go to the debug log during the load.
        std::vector<std::string> errors;
        // The path is only a label for the text given; it turns up at the front of messages about
        // this scene.
        auto scene = SceneDescription::parse(text, "scenes/PlayerSelection.json", errors);
        // A failure here leaves only this helper. The calling test carries on with an empty world,
        // so its lookups by name would find nothing.
        ASSERT_TRUE(scene && errors.empty());
        world.sceneManager().load(*scene);
    }
};

}  // namespace

TEST_F(RendererTest, PrimitivesHaveTheirShapeARendererAndTheDefaultMaterial) {
    struct Case {
        PrimitiveType type;
        const char* name;
        Vector3 size;
    };
    // The capsule and cylinder are two units tall and one across; the plane is flat and ten units
    // on a side.
    const Case cases[] = {{PrimitiveType::Cube, "Cube", {1, 1, 1}},
                          {PrimitiveType::Sphere, "Sphere", {1, 1, 1}},
                          {PrimitiveType::Capsule, "Capsule", {1, 2, 1}},
                          {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}},
                          {PrimitiveType::Plane, "Plane", {10, 0, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = createPrimitive(world, c.type);
        EXPECT_EQ(o.name(), c.name);
        auto* filter = o.getComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->mesh().primitive, c.type);
        EXPECT_EQ(filter->mesh().size, c.size);
        // Asking for the base type finds whichever kind of renderer the object carries.
        auto* renderer = o.getComponent<Renderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->enabled());
        // Compares pointers: all primitives share the one default material and none gets a copy.
        EXPECT_EQ(renderer->sharedMaterial(), Material::defaultMaterial());
    }
}

TEST_F(RendererTest, ASkinnedMeshTakesACountryMaterialAndReadingMaterialMakesItsOwnCopy) {
    load(R"({"objects": [{"name": "Player", "children": [{"name": "RoosterMesh", "components": [
        {"type": "SkinnedMeshRenderer", "mesh": "Rooster", "size": [0.6, 0.8, 0.9],
         "material": "Pakistan"}]}]}]})");
    // The renderer sits on the child RoosterMesh, not on Player itself, so the search has to go
    // down the hierarchy.
    auto* skin = world.find("Player")->getComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->sharedMesh().name, "Rooster");
    EXPECT_EQ(skin->sharedMaterial(), Material::load("Pakistan"));

    skin->setMaterial(Material::load("Russian"));
    // The plain name shows that assigning a material makes no copy; the first read through
    // material() below does.
    EXPECT_EQ(skin->sharedMaterial()->name(), "Russian");
    ASSERT_EQ(skin->materials().size(), 1u);

    // A change through material() stays on this renderer; the asset keeps its colour.
    Material* own = skin->material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name(), "Russian (Instance)");
    own->setColor(Color::black());
    // A second read returns the same copy. Another one each time would lose the black colour just
    // set.
    EXPECT_EQ(skin->material(), own);
    // Once the copy exists, sharedMaterial() returns it too, not the loaded asset.
    EXPECT_EQ(skin->sharedMaterial()->color(), Color::black());
    // Loads are shared, so painting the asset itself would have turned every other user of
    // "Russian" black.
    EXPECT_NE(Material::load("Russian")->color(), Color::black());
    // Assigning a material again drops the copy.
    skin->setSharedMaterial(Material::load("Italy"));
    EXPECT_EQ(skin->sharedMaterial(), Material::load("Italy"));
}

TEST_F(RendererTest, MeshSettingsAndMaterialListsWithAMissingEntryReported) {
    load(R"({"objects": [
        {"name": "Anchor", "components": [{"type": "MeshFilter", "mesh": "Sphere"},
            {"type": "MeshRenderer", "materials": ["UK", "Nowhere", "France"]}]},
        {"name": "Fence", "components": [
            {"type": "MeshFilter", "mesh": "Fence", "size": [4, 1, 0.2]},
            {"type": "MeshRenderer", "enabled": false}]}
    ]})");
    auto* anchor = world.find("Anchor")->getComponent<MeshRenderer>();
    // A name that cannot be found keeps its place as a null entry. That leaves France at index 2,
    // so later materials do not slide to another slot, and code walking the list must expect
    // nulls.
    ASSERT_EQ(anchor->materials().size(), 3u);
    EXPECT_EQ(anchor->materials()[0]->name(), "UK");
    EXPECT_EQ(anchor->materials()[1], nullptr);
    EXPECT_EQ(anchor->materials()[2]->name(), "France");
    EXPECT_TRUE(
        Debug::contains("scenes/PlayerSelection.json: Anchor: \"materials\" names a material that "
                        "cannot be found: \"Nowhere\""));
    // No size was given for the Anchor's mesh, so it has the unit size.
    EXPECT_EQ(world.find("Anchor")->getComponent<MeshFilter>()->mesh().size, Vector3(1, 1, 1));
    const auto& fence = world.find("Fence")->getComponent<MeshFilter>()->mesh();
    EXPECT_EQ(fence.name, "Fence");
    // A name that is no primitive shape is kept as a name only, leaving primitive empty.
    EXPECT_FALSE(fence.primitive.has_value());
    EXPECT_EQ(fence.size, Vector3(4, 1, 0.2f));
    EXPECT_FALSE(world.find("Fence")->getComponent<Renderer>()->enabled());
}
