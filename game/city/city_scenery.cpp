/*
 * Lays out a grid of city blocks around the places a scene already uses, and makes both their
 * drawn model and their box colliders. awake gathers those places, and blockIsFree then decides
 * whether a block gets buildings or becomes a green square with trees. The functions that lay out
 * lots, lamp posts, parked cars and trees depend only on the block, a fixed hash and, for trees,
 * the same list of places. The model and the colliders both call them, which is what keeps the two
 * in step: change a layout there, not in one of its users.
 */
#include "game/city/city_scenery.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/models/street_models.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/ui/canvas.hpp"

namespace game {

using platform::Color;
using platform::MeshBuilder;
using platform::Vector3;

namespace {

// A fixed hash of a block and a purpose: the scenery is the same in every run and draws
// nothing from the game's random numbers.
std::uint32_t hash(int a, int b, int salt) {
    // Unsigned arithmetic wraps round, so large products are well defined.
    std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^
                      static_cast<std::uint32_t>(b) * 19349663u ^
                      static_cast<std::uint32_t>(salt) * 83492791u;
    // The shifts fold high bits into the low ones, which the callers' remainders depend on.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
// From 0 to 1 with both ends reachable, in steps of 1/999.
float unit(int a, int b, int salt) { return static_cast<float>(hash(a, b, salt) % 1000u) / 999.0f; }

// Picked by hash modulo the size, so adding or removing a colour repaints blocks all over the
// city.
const std::array<Color, 8> kWalls{{{0.78f, 0.66f, 0.52f, 1},
                                   {0.62f, 0.36f, 0.28f, 1},
                                   {0.85f, 0.82f, 0.74f, 1},
                                   {0.55f, 0.6f, 0.66f, 1},
                                   {0.74f, 0.52f, 0.36f, 1},
                                   {0.9f, 0.86f, 0.62f, 1},
                                   {0.5f, 0.55f, 0.48f, 1},
                                   {0.7f, 0.45f, 0.45f, 1}}};
const std::array<Color, 5> kCarPaints{{{0.75f, 0.1f, 0.1f, 1},
                                       {0.15f, 0.3f, 0.7f, 1},
                                       {0.9f, 0.9f, 0.9f, 1},
                                       {0.15f, 0.15f, 0.17f, 1},
                                       {0.95f, 0.75f, 0.1f, 1}}};
// The alphas and colours here are shared by the blocks; buildings and cars bring their own
// colours.
const MeshBuilder::Look kPavement{{0.66f, 0.66f, 0.64f, 1}};
const MeshBuilder::Look kKerb{{0.5f, 0.5f, 0.5f, 1}};
const MeshBuilder::Look kGrass{{0.33f, 0.55f, 0.27f, 1}};
const MeshBuilder::Look kMarking{{0.95f, 0.95f, 0.9f, 1}};

using Lot = CityScenery::Lot;

// Two by two lots, or one tower when the hash says so.
std::vector<Lot> lotsOf(int column, int row) {
    const float s = CityScenery::BlockSize;
    const Vector3 c = CityScenery::blockCentre(column, row);
    // True for remainders from 800 up, about one block in five.
    const bool tower = unit(column, row, 1) > 0.8f;
    const int lots = tower ? 1 : 2;
    // Leaves one unit between two lots, or half a unit on each side of a tower. Were BlockSize 21,
    // two lots would be 10 wide each and a tower 20.
    const float lot = (s - 1.0f) / static_cast<float>(lots);
    std::vector<Lot> out;
    for (int i = 0; i < lots; ++i)
        for (int j = 0; j < lots; ++j) {
            // With two lots the index less 0.5 gives -0.5 or +0.5 of (lot + 1): for lots 10 wide,
            // centres at -5.5 and +5.5, which leaves the middle unit open. A tower stays at the
            // block's centre. The height of 0.12 is that of the pavement.
            const Vector3 at = c + Vector3{(static_cast<float>(i) - (lots - 1) * 0.5f) * (lot + 1.0f) * (lots > 1 ? 1.0f : 0.0f),
                                           0.12f,
                                           (static_cast<float>(j) - (lots - 1) * 0.5f) * (lot + 1.0f) * (lots > 1 ? 1.0f : 0.0f)};
            // 10 to 13, a different number for each of the four lots, so their heights differ.
            const int salt = 10 + i * 2 + j;
            // Towers are 30 to 44 high, other buildings 6 to 26.
            const float height = tower ? 30.0f + 14.0f * unit(column, row, salt)
                                       : 6.0f + 20.0f * unit(column, row, salt);
            // Width and depth only shrink, by up to 0.6, so a building cannot reach into its
            // neighbour's lot.
            out.push_back({at, lot - 0.6f * unit(column, row, salt + 7),
                           lot - 0.6f * unit(column, row, salt + 9), height,
                           kWalls[hash(column, row, salt + 5) % kWalls.size()]});
        }
    return out;
}

// Lamp posts at the corners of a built block.
std::vector<Vector3> lampPostsOf(int column, int row) {
    const Vector3 c = CityScenery::blockCentre(column, row);
    // The pavement reaches 1 beyond the block, so the posts stand 0.4 inside its edge.
    const float half = CityScenery::BlockSize * 0.5f + 0.6f;
    std::vector<Vector3> out;
    for (float x : {-half, half})
        for (float z : {-half, half}) out.push_back(c + Vector3{x, 0.12f, z});
    return out;
}

// A car's place on the ground, with its heading in degrees about the vertical; the collider is
// turned by the same heading.
struct ParkedCar {
    Vector3 at;
    float heading;
    Color paint;
};
// Parked cars along two sides of a built block, where the hash puts one.
std::vector<ParkedCar> parkedCarsOf(int column, int row) {
    const float s = CityScenery::BlockSize;
    const Vector3 c = CityScenery::blockCentre(column, row);
    const float half = s * 0.5f + 0.6f;
    std::vector<ParkedCar> out;
    for (int k = 0; k < 2; ++k) {
        // k = 0 is the side towards +x, k = 1 the one towards -z. Remainders up to 349 leave a
        // side empty, so about 65% of the sides have a car.
        if (unit(column, row, 30 + k) < 0.35f) continue;
        // Keeps the car's centre at least 3 from the block's corners, and so its 4 long body too.
        const float along = (unit(column, row, 40 + k) - 0.5f) * (s - 6.0f);
        const Color paint = kCarPaints[hash(column, row, 50 + k) % kCarPaints.size()];
        // The centre lies 2.6 beyond the block. Half the collider's width of 1.9 brings the near
        // side to 1.65, clear of the kerb at 1.15. On the other side the car is turned by 90
        // degrees to stand along x.
        if (k == 0)
            out.push_back({c + Vector3{half + 2.0f, 0, along}, 0.0f, paint});
        else
            out.push_back({c + Vector3{along, 0, -half - 2.0f}, 90.0f, paint});
    }
    return out;
}

// The size scales the trunk and crown colliders as well as the drawn tree.
struct Tree {
    Vector3 at;
    float size;
};
// A tree in each corner of a square, where nothing of the level stands; the middle stays
// open to the cameras that follow the player and the car.
std::vector<Tree> treesOf(int column, int row, const std::vector<Vector3>& keepClear) {
    const float s = CityScenery::BlockSize;
    const Vector3 c = CityScenery::blockCentre(column, row);
    std::vector<Tree> out;
    for (int i = 0; i < 4; ++i) {
        // Angles of 45, 135, 225 and 315 degrees. At 0.55 of the block size outwards, x and z are
        // each about 0.39 of it from the centre, inside the grass, which ends at 0.5.
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 4.0f;
        const Vector3 at = c + Vector3{std::cos(a) * s * 0.55f, 0, std::sin(a) * s * 0.55f};
        // A tree is left out when a kept place is less than 3 away in both x and z.
        bool free = true;
        for (const Vector3& p : keepClear)
            if (std::abs(p.x - at.x) < 3.0f && std::abs(p.z - at.z) < 3.0f) free = false;
        // Sizes run from 0.7 to 1.1. The corner's index is in the salt, so leaving out one tree
        // does not change the others.
        if (free) out.push_back({at, 0.7f + 0.4f * unit(column, row, 60 + i)});
    }
    return out;
}

void builtBlock(MeshBuilder& b, int column, int row, const Vector3& c) {
    const float s = CityScenery::BlockSize;
    b.box(c + Vector3{0, 0.06f, 0}, {s + 2.0f, 0.12f, s + 2.0f}, kPavement);
    // Wider than the pavement by 0.15 on each side and 0.02 lower, so it shows as a rim around it.
    b.box(c + Vector3{0, 0.05f, 0}, {s + 2.3f, 0.1f, s + 2.3f}, kKerb);
    for (const Lot& l : lotsOf(column, row)) platform::StreetModels::building(b, l.at, l.width, l.depth, l.height, l.wall);
    for (const Vector3& at : lampPostsOf(column, row)) platform::StreetModels::lampPost(b, at);
    for (const ParkedCar& car : parkedCarsOf(column, row))
        platform::StreetModels::parkedCar(b, car.at, car.heading, car.paint);
}

void square(MeshBuilder& b, int column, int row, const Vector3& c,
            const std::vector<Vector3>& keepClear) {
    const float s = CityScenery::BlockSize;
    b.box(c + Vector3{0, 0.015f, 0}, {s, 0.03f, s}, kGrass);
    for (const Tree& t : treesOf(column, row, keepClear)) platform::StreetModels::tree(b, t.at, t.size);
}

void laneMarkings(MeshBuilder& b) {
    const float e = CityScenery::edge();
    // Runs up to and including BlocksPerSide, as n blocks in a row have n + 1 lines around them;
    // the block centres lie half a Pitch from the lines.
    for (int k = 0; k <= CityScenery::BlocksPerSide; ++k) {
        const float line = -e + CityScenery::Pitch * static_cast<float>(k);
        // Each step of 5 holds a dash 2.2 long, from 0.15 to 2.35.
        for (float u = -e; u < e; u += 5.0f) {
            // Flat dashes, seen from above.
            b.quad({line - 0.09f, 0.01f, u + 0.15f}, {line - 0.09f, 0.01f, u + 2.35f},
                   {line + 0.09f, 0.01f, u + 2.35f}, {line + 0.09f, 0.01f, u + 0.15f}, kMarking);
            // The dashes along x lie 0.001 higher than those along z, so two that cross do not
            // share a plane and flicker.
            b.quad({u + 0.15f, 0.011f, line + 0.09f}, {u + 2.35f, 0.011f, line + 0.09f},
                   {u + 2.35f, 0.011f, line - 0.09f}, {u + 0.15f, 0.011f, line - 0.09f}, kMarking);
        }
    }
}

}  // namespace

std::vector<CityScenery::Lot> CityScenery::lots(int column, int row) { return lotsOf(column, row); }

Vector3 CityScenery::blockCentre(int column, int row) {
    // Columns run along x and rows along z, both counted from the corner at -edge.
    const float e = edge();
    return {-e + Pitch * (static_cast<float>(column) + 0.5f), 0.0f,
            -e + Pitch * (static_cast<float>(row) + 0.5f)};
}

bool CityScenery::blockIsFree(int column, int row, const std::vector<Vector3>& keepClear) {
    const Vector3 c = blockCentre(column, row);
    // Half the block, plus the 1 unit its pavement reaches beyond it, plus the clearance. Heights
    // are ignored, so a place far above the ground holds a block open too. With no places, all
    // blocks are free.
    const float reach = BlockSize * 0.5f + 1.0f + Clearance;
    for (const Vector3& p : keepClear)
        if (std::abs(p.x - c.x) < reach && std::abs(p.z - c.z) < reach) return false;
    return true;
}

platform::Model CityScenery::build(const std::vector<Vector3>& keepClear) {
    // A part a block, so the window skips the blocks out of view (and out of the sun's).
    platform::Model model;
    // The markings are the first part; the blocks follow column by column.
    MeshBuilder markings("markings");
    laneMarkings(markings);
    model.parts.push_back(markings.build());
    for (int column = 0; column < BlocksPerSide; ++column)
        for (int row = 0; row < BlocksPerSide; ++row) {
            MeshBuilder b("block" + std::to_string(column) + "_" + std::to_string(row));
            const Vector3 c = blockCentre(column, row);
            if (blockIsFree(column, row, keepClear))
                builtBlock(b, column, row, c);
            else
                square(b, column, row, c, keepClear);
            model.parts.push_back(b.build());
        }
    return model;
}

bool CityScenery::built(int column, int row) const {
    // Needed before the index is formed: row BlocksPerSide of column 0 would otherwise read row 0
    // of column 1.
    if (column < 0 || row < 0 || column >= BlocksPerSide || row >= BlocksPerSide) return false;
    const auto i = static_cast<std::size_t>(column * BlocksPerSide + row);
    // Before awake the list is empty, and the answer is false for any block.
    return i < built_.size() && built_[i];
}

// Takes the same list as build; a different one would put solid boxes where nothing is drawn.
void CityScenery::addColliders(const std::vector<Vector3>& keepClear) {
    auto& walls = world().createGameObject("CityBuildings");
    walls.transform().setParent(&transform());
    walls.setLayer(layer);
    // Makes one box with its middle at the given centre, so callers raise a thing that stands on
    // the ground by half its height.
    auto solid = [&](const char* name, const Vector3& centre, const Vector3& size, float heading) {
        auto& o = world().createGameObject(name);
        o.transform().setParent(&walls.transform());
        o.setLayer(layer);
        o.transform().setPosition(centre);
        o.transform().setRotation(platform::Quaternion::euler(0, heading, 0));
        o.addComponent<platform::BoxCollider>().setSize(size);
    };
    for (int column = 0; column < BlocksPerSide; ++column)
        for (int row = 0; row < BlocksPerSide; ++row) {
            if (!blockIsFree(column, row, keepClear)) {
                // A trunk the player walks round, and a crown the camera stays out of.
                for (const Tree& t : treesOf(column, row, keepClear)) {
                    // For size 1 the trunk spans heights 0 to 2.4 and the crown 1.7 to 4.3, so
                    // they overlap and leave no gap between them.
                    solid("Tree", t.at + Vector3{0, 1.2f * t.size, 0}, Vector3{0.5f, 2.4f, 0.5f} * t.size, 0);
                    solid("TreeCrown", t.at + Vector3{0, 3.0f * t.size, 0}, Vector3{1.6f, 2.6f, 1.6f} * t.size, 0);
                }
                continue;
            }
            for (const Lot& l : lotsOf(column, row))
                solid("Building", l.at + Vector3{0, l.height * 0.5f, 0}, {l.width, l.height, l.depth}, 0);
            for (const Vector3& at : lampPostsOf(column, row))
                solid("LampPost", at + Vector3{0, 2.2f, 0}, {0.3f, 4.4f, 0.3f}, 0);
            // Half of the 1.4 height lifts the box onto the ground; its long side of 4.0 is along
            // z until the heading turns it.
            for (const ParkedCar& car : parkedCarsOf(column, row))
                solid("ParkedCar", car.at + Vector3{0, 0.7f, 0}, {1.9f, 1.4f, 4.0f}, car.heading);
        }
}

void CityScenery::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    // awake hands this layer to the colliders it makes, so a later change does not reach them.
    reader.read(settings, "layer", layer);
}

void CityScenery::awake() {
    // Every place of the scene, shown or not, except the ground, the camera, the screen's
    // panels and the boxes that describe this scenery to the navigation (drawn by the
    // scenery itself, so the window leaves them out).
    std::vector<Vector3> keepClear;
    // Must come before the colliders and the view are made, or the scenery's own objects would
    // count as places to keep clear.
    for (platform::GameObject* o : world().allObjects()) {
        if (o == &gameObject() || o->getComponentInParent<platform::Canvas>()) continue;
        if (auto* source = o->getComponent<platform::NavMeshSource>()) {
            source->setDrawn(false);
            continue;
        }
        // Anything scaled to more than 50 along x is taken for ground, which would otherwise hold
        // open the block at its centre.
        if (o->transform().lossyScale().x > 50.0f) continue;
        const auto* filter = o->getComponent<platform::MeshFilter>();
        if (filter && filter->mesh().size.x > 50.0f) continue;  // the ground
        keepClear.push_back(o->transform().position());
    }
    // Filled column by column, the order in which built() works out its index.
    built_.clear();
    for (int column = 0; column < BlocksPerSide; ++column)
        for (int row = 0; row < BlocksPerSide; ++row)
            built_.push_back(blockIsFree(column, row, keepClear));
    addColliders(keepClear);
    // The builder holds its own copy of the list, so it can still run after awake has returned. A
    // model already registered under the name is kept.
    if (!platform::ModelLibrary::has(ModelName))
        platform::ModelLibrary::add(ModelName, [keepClear] { return build(keepClear); });
    auto& view = world().createGameObject("CitySceneryModel");
    view.transform().setParent(&transform());
    platform::Mesh mesh;
    // The name is the link to the model registered above; the mesh itself holds only a name and a
    // size.
    mesh.name = ModelName;
    mesh.size = {Pitch * BlocksPerSide, 1.0f, Pitch * BlocksPerSide};
    view.addComponent<platform::MeshFilter>().setMesh(mesh);
    view.addComponent<platform::MeshRenderer>();
}

}  // namespace game
