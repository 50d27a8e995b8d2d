#include "apps/folkvale/town_dressing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "platform/anim/animator_hash.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/models/street_models.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"

namespace folkvale {

namespace {

using platform::Color;
using platform::MeshBuilder;
using platform::Model;
using platform::Vector3;
using Look = TownDressing::Look;

const MeshBuilder::Look kGrass{{0.36f, 0.56f, 0.28f, 1}};
const MeshBuilder::Look kRoad{{0.36f, 0.36f, 0.38f, 1}};
const MeshBuilder::Look kPavementStone{{0.7f, 0.69f, 0.66f, 1}};
const MeshBuilder::Look kSquareStone{{0.78f, 0.7f, 0.56f, 1}};
const MeshBuilder::Look kRim{{0.6f, 0.6f, 0.58f, 1}};
const MeshBuilder::Look kWater{{0.16f, 0.42f, 0.72f, 1}};
const MeshBuilder::Look kWaterLight{{0.36f, 0.62f, 0.86f, 1}};
const MeshBuilder::Look kWood{{0.5f, 0.34f, 0.2f, 1}};
const MeshBuilder::Look kCloth{{0.82f, 0.18f, 0.16f, 1}};
const MeshBuilder::Look kClothLight{{0.95f, 0.92f, 0.84f, 1}};
const MeshBuilder::Look kChapelWall{{0.86f, 0.84f, 0.78f, 1}};
const MeshBuilder::Look kChapelRoof{{0.45f, 0.22f, 0.18f, 1}};
const MeshBuilder::Look kDark{{0.2f, 0.18f, 0.17f, 1}};

// How far a flat layer lies over the one under it: enough apart for the depth buffer with
// the whole City in view, too little to be seen.
constexpr float kLift = 0.06f;

// Plaster, brick and stone, one picked by a building's name.
const std::array<Color, 7> kWalls{{{0.86f, 0.78f, 0.62f, 1},
                                   {0.66f, 0.38f, 0.3f, 1},
                                   {0.82f, 0.8f, 0.74f, 1},
                                   {0.6f, 0.62f, 0.66f, 1},
                                   {0.76f, 0.56f, 0.4f, 1},
                                   {0.9f, 0.86f, 0.66f, 1},
                                   {0.72f, 0.5f, 0.48f, 1}}};

// A fixed hash of a text (the engine's FNV-1a of names): the same name gives the same look
// in every run.
std::uint32_t fixedHash(const std::string& text) {
    return static_cast<std::uint32_t>(platform::animatorHash(text));
}

// A flat rectangle seen from above, x0 < x1 and z0 < z1, at height y.
void flat(MeshBuilder& b, float x0, float z0, float x1, float z1, float y, const MeshBuilder::Look& look) {
    b.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, look);
}

// The model's name: what it is and the box it dresses, so equal boxes share one model and a
// changed box gets its own.
std::string modelName(Look look, const std::string& object, const std::string& shape) {
    return fmt::format("TownDressing/{}/{}/{:08x}", static_cast<int>(look), object,
                       fixedHash(shape));
}

std::string sizeText(const Vector3& v) { return fmt::format("{:.3f},{:.3f},{:.3f}", v.x, v.y, v.z); }

}  // namespace

Look TownDressing::lookOf(bool walkable, const std::string& tag, const Vector3& size) {
    // A scene's own streets and pavements (walkable boxes under models of their own) are
    // not the town's ground.
    if (walkable) return tag == "Ground" ? Look::Ground : Look::Plain;
    if (tag == "Building") return Look::Building;
    if (tag == "Market") return Look::Market;
    if (tag == "Cemetery") return Look::Chapel;
    if (tag == "Water") return Look::Water;
    if (tag == "Park") {
        const bool flatBox = size.y < 1.0f && size.y < std::min(size.x, size.z);
        return flatBox ? Look::Water : Look::Tree;
    }
    return Look::Plain;
}

Model TownDressing::ground(const platform::NavMeshBox& box, const std::vector<Plot>& built,
                           const std::vector<Square>& squares) {
    const Vector3 size = box.size;
    MeshBuilder b("ground");
    b.box(Vector3::zero(), size, kGrass);
    const float top = size.y * 0.5f;
    // Into the ground's own space, where the model is made.
    const platform::Quaternion back = platform::Quaternion::inverse(box.rotation);
    auto local = [&](const Vector3& world) { return back * (world - box.center); };
    // A plan's rectangle grown by `margin`, flat at `height` over the ground's top and cut
    // at the ground's edge.
    auto plan = [&](const platform::NavMeshBox& f, float margin, float height, const MeshBuilder::Look& look) {
        const float hx = f.size.x * 0.5f + margin;
        const float hz = f.size.z * 0.5f + margin;
        std::array<Vector3, 4> corners;
        const std::array<std::array<float, 2>, 4> signs = {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
        for (std::size_t i = 0; i < 4; ++i) {
            Vector3 c = local(f.center + f.rotation * Vector3{signs[i][0] * hx, 0.0f, signs[i][1] * hz});
            c.x = std::clamp(c.x, -size.x * 0.5f, size.x * 0.5f);
            c.z = std::clamp(c.z, -size.z * 0.5f, size.z * 0.5f);
            c.y = top + height;
            corners[i] = c;
        }
        b.quad(corners[0], corners[1], corners[2], corners[3], look);
    };
    // Layers, each over the one before: the streets round the buildings, the squares round
    // the anchors, the pavements along every wall (a market's stalls and the chapel stand on
    // pavement, off the streets).
    for (const Plot& p : built)
        if (p.street) plan(p.box, kPavement + kStreet, kLift, kRoad);
    for (const Square& sq : squares) {
        Vector3 c = local(sq.centre);
        // A disc: a cylinder as thin as a layer, its top two layers up.
        c.y = top + 1.5f * kLift;
        b.cylinder(c, sq.radius, kLift, kSquareStone, 32);
    }
    for (const Plot& p : built) plan(p.box, kPavement, 3.0f * kLift, kPavementStone);
    return Model::of(b.build());
}

Model TownDressing::building(const Vector3& size, const std::string& name) {
    MeshBuilder b("building");
    const Color wall = kWalls[fixedHash(name) % kWalls.size()];
    platform::StreetModels::building(b, {0.0f, -size.y * 0.5f, 0.0f}, size.x, size.z, size.y, wall);
    return Model::of(b.build());
}

Model TownDressing::market(const Vector3& size) {
    MeshBuilder b("stall");
    const float base = -size.y * 0.5f;
    // The counter, a post at each corner and a striped awning over it all.
    b.box({0.0f, base + size.y * 0.4f, 0.0f}, {size.x, size.y * 0.8f, size.z}, kWood);
    const float roof = base + std::max(2.2f, size.y + 1.0f);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.box({sx * (size.x * 0.5f - 0.08f), (base + roof) * 0.5f, sz * (size.z * 0.5f - 0.08f)},
                  {0.1f, roof - base, 0.1f}, kWood);
    const int stripes = std::max(3, static_cast<int>(size.x / 0.5f));
    const float stripe = (size.x + 0.4f) / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i)
        b.box({-size.x * 0.5f - 0.2f + stripe * (static_cast<float>(i) + 0.5f), roof, 0.0f},
              {stripe, 0.12f, size.z + 0.4f}, i % 2 ? kClothLight : kCloth);
    return Model::of(b.build());
}

Model TownDressing::chapel(const Vector3& size) {
    MeshBuilder b("chapel");
    const float base = -size.y * 0.5f;
    const float eaves = base + size.y * 0.6f;
    b.box({0.0f, (base + eaves) * 0.5f, 0.0f}, {size.x, eaves - base, size.z}, kChapelWall);
    // A pitched roof along the nave (z), up to the box's top.
    const float half = size.x * 0.5f + 0.3f;
    b.extrusion({{-half, 0.0f}, {half, 0.0f}, {0.0f, size.y * 0.5f - eaves}}, size.z + 0.4f,
                {0.0f, eaves, 0.0f}, kChapelRoof);
    // The door, and a cross over the front gable.
    b.box({0.0f, base + 1.0f, size.z * 0.5f + 0.02f}, {1.2f, 2.0f, 0.05f}, kDark);
    const float peak = size.y * 0.5f;
    b.box({0.0f, peak + 0.6f, size.z * 0.5f}, {0.15f, 1.2f, 0.15f}, kDark);
    b.box({0.0f, peak + 0.8f, size.z * 0.5f}, {0.6f, 0.15f, 0.15f}, kDark);
    return Model::of(b.build());
}

Model TownDressing::tree(const Vector3& size) {
    MeshBuilder b("tree");
    // Its crown over the trunk the box stands for: the street tree of size 1 is 5 m tall.
    platform::StreetModels::tree(b, {0.0f, -size.y * 0.5f, 0.0f}, std::max(size.y, 1.0f) / 4.0f);
    return Model::of(b.build());
}

Model TownDressing::water(const Vector3& size) {
    MeshBuilder b("water");
    const float top = size.y * 0.5f;
    const float rim = std::min(0.4f, std::min(size.x, size.z) * 0.1f);
    // A stone rim round the water.
    b.box(Vector3::zero(), size, kRim);
    const float surface = top + kLift;
    flat(b, -size.x * 0.5f + rim, -size.z * 0.5f + rim, size.x * 0.5f - rim, size.z * 0.5f - rim,
         surface, kWater);
    // A few lighter ripples.
    for (int i = 1; i <= 3; ++i) {
        const float z = -size.z * 0.5f + size.z * static_cast<float>(i) / 4.0f;
        const float w = (size.x * 0.5f - rim) * (0.4f + 0.15f * static_cast<float>(i % 2));
        flat(b, -w, z - 0.06f, w, z + 0.06f, surface + kLift, kWaterLight);
    }
    return Model::of(b.build());
}

int TownDressing::dress(platform::World& world, const std::vector<Vector3>& anchors,
                        float anchorRadius) {
    std::vector<platform::NavMeshSource*> sources;
    std::vector<Plot> built;
    for (platform::NavMeshSource* source : world.findObjectsOfType<platform::NavMeshSource>()) {
        if (!source->enabled() || source->getComponent<platform::Renderer>()) continue;
        sources.push_back(source);
        const bool walkable = source->kind() == platform::NavMeshSource::Kind::Walkable;
        const Look look = lookOf(walkable, source->gameObject().tag(), source->size());
        if (look == Look::Building || look == Look::Market || look == Look::Chapel)
            built.push_back({source->box(), look == Look::Building});
    }
    std::vector<Square> squares;
    for (const Vector3& a : anchors)
        squares.push_back({a, std::clamp(anchorRadius, kSmallestSquare, kLargestSquare)});

    int dressed = 0;
    for (platform::NavMeshSource* source : sources) {
        platform::GameObject& object = source->gameObject();
        const bool walkable = source->kind() == platform::NavMeshSource::Kind::Walkable;
        const Look look = lookOf(walkable, object.tag(), source->size());
        if (look == Look::Plain) continue;
        const Vector3 size = source->size();
        std::string shape = sizeText(size);
        std::function<Model()> builder;
        switch (look) {
            case Look::Ground: {
                // Laid out in the ground's own space, at its own size.
                platform::NavMeshBox own = source->box();
                own.size = size;
                for (const Plot& p : built)
                    shape += ";" + sizeText(p.box.center) + sizeText(p.box.size) + (p.street ? "s" : "");
                for (const Square& s : squares) shape += ";" + sizeText(s.centre) + fmt::format("{:.3f}", s.radius);
                builder = [own, built, squares] { return ground(own, built, squares); };
                break;
            }
            case Look::Building:
                builder = [size, name = object.name()] { return building(size, name); };
                break;
            case Look::Market:
                builder = [size] { return market(size); };
                break;
            case Look::Chapel:
                builder = [size] { return chapel(size); };
                break;
            case Look::Tree:
                builder = [size] { return tree(size); };
                break;
            case Look::Water:
                builder = [size] { return water(size); };
                break;
            case Look::Plain:
                break;
        }
        const std::string name = modelName(look, object.name(), shape);
        if (!platform::ModelLibrary::has(name)) platform::ModelLibrary::add(name, builder);
        platform::Mesh mesh;
        mesh.name = name;
        mesh.size = size;
        object.addComponent<platform::MeshFilter>().setMesh(mesh);
        // White: a model's corners keep their own colours.
        object.addComponent<platform::MeshRenderer>().setSharedMaterial(
            std::make_shared<platform::Material>("TownDressing", Color::white()));
        ++dressed;
    }
    return dressed;
}

}  // namespace folkvale
