/*
 * Turns the town's options into two texts, a JSON scene and an XML population, without touching
 * any file. makeCity picks the plazas, then fills two lists side by side: the scene's objects, and
 * the footprints of all that blocks walking. openArea measures free ground from the footprints
 * alone, so the search for the anchor radius has to wait until the last obstacle is in. The
 * workers come after the key points, because they look up their positions among the objects
 * already listed.
 */
#include "tools/make_city/city_generator.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "crowd/population/population_db.hpp"

namespace city_generator {

namespace {

using nlohmann::ordered_json;

constexpr double kStreet = 10.0;         // metres between blocks
constexpr double kAreaPerPerson = 4.0;   // square metres a placed person takes, about
// With the default 10000 citizens the radius search wants 10000 × 1.5 × 4 = 60000 square metres of
// open ground.
constexpr double kRoomMargin = 1.5;      // room for this many times the crowd

// A footprint seen from above: its centre and full side lengths, so tests against it halve width
// and depth.
struct Box {
    double x, z, width, depth;
};

// Obstacles are given half their height as y, so a box centred there stands on y = 0; the ground,
// 0.2 thick at y = -0.1, has its top at the same level.
ordered_json source(const std::string& name, const std::string& tag, const std::string& kind,
                    double x, double y, double z, double sx, double sy, double sz) {
    return {{"name", name},
            {"position", {x, y, z}},
            {"tag", tag},
            {"components", {{{"type", "NavMeshSource"}, {"kind", kind}, {"size", {sx, sy, sz}}}}}};
}

// A visible shape with no NavMeshSource. Its callers add no footprint for it either, so anchors
// and key points take nothing from the room that is counted.
ordered_json marker(const std::string& name, const std::string& tag, double x, double z,
                    const std::string& mesh, double sx, double sy, double sz) {
    return {{"name", name},
            {"position", {x, 0, z}},
            {"tag", tag},
            {"components",
             {{{"type", "MeshFilter"}, {"mesh", mesh}, {"size", {sx, sy, sz}}},
              {{"type", "MeshRenderer"}}}}};
}

// A fixed height per block, so the same options give the same file.
double buildingHeight(int i, int j) {
    const unsigned h = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(j * 19349663);
    // The remainder runs from 0 to 8, so heights run from 6 to 14 m. Block (0, 1) hashes to
    // 19349663, remainder 5, and stands 11 m high.
    return 6.0 + static_cast<double>(h % 9u);
}

// Open ground (not under a block or an obstacle) within radius of a point, on a 1 m lattice.
double openArea(const CityOptions& o, const std::vector<Box>& solid, double cx, double cz,
                double radius) {
    // Only the solids that reach into the disc's square, so a big town costs what a plaza's
    // neighbourhood costs.
    std::vector<Box> near;
    for (const Box& b : solid)
        if (std::fabs(b.x - cx) < radius + b.width / 2 && std::fabs(b.z - cz) < radius + b.depth / 2)
            near.push_back(b);
    double area = 0.0;
    const double half = o.size / 2.0;
    // Samples sit in the middle of 1 m cells, hence the half metre, and each one that passes the
    // tests counts as one square metre.
    for (double x = cx - radius + 0.5; x < cx + radius; x += 1.0)
        for (double z = cz - radius + 0.5; z < cz + radius; z += 1.0) {
            if ((x - cx) * (x - cx) + (z - cz) * (z - cz) > radius * radius) continue;
            // The ground ends at the town's edge, 250 m from the centre by default, so the part of
            // a disc beyond it holds nobody.
            if (std::fabs(x) > half || std::fabs(z) > half) continue;
            const bool covered = std::any_of(near.begin(), near.end(), [&](const Box& b) {
                return std::fabs(x - b.x) < b.width / 2 && std::fabs(z - b.z) < b.depth / 2;
            });
            if (!covered) area += 1.0;
        }
    return area;
}

}  // namespace

std::optional<City> makeCity(const CityOptions& o, std::string& error) {
    const int blocks = static_cast<int>(std::floor(o.size / o.pitch));
    // Passing this test also guarantees a plaza at block (1, 1); nearest() and the remainders by
    // plazas.size() below need the list not to be empty.
    if (blocks < 4) {
        error = "a town of " + std::to_string(o.size) + " m holds fewer than 4 blocks of " +
                std::to_string(o.pitch) + " m";
        return std::nullopt;
    }
    // Centres the grid on the origin. For 500 m and a pitch of 40 m, 12 blocks fit, start is -240
    // and the centres run from -220 to 220; the 20 m left over become a 10 m strip along each
    // edge.
    const double start = -o.pitch * blocks / 2.0;
    const auto centre = [&](int k) { return start + o.pitch * (k + 0.5); };
    const double building = o.pitch - kStreet;

    // Plazas on every third block; the one nearest the east of the centre is the market, the
    // one nearest the west the park.
    struct Plaza {
        int i, j;
        std::string name;
    };
    std::vector<Plaza> plazas;
    // Twelve blocks give indices 1, 4, 7 and 10 each way, so 16 plazas, ordered by i and then j.
    // Ties in nearest() and the index steps for the mill and the cart depend on this order.
    for (int i = 1; i < blocks; i += 3)
        for (int j = 1; j < blocks; j += 3) plazas.push_back({i, j, ""});
    const auto nearest = [&](double x, double z) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < plazas.size(); ++k) {
            const auto d = [&](const Plaza& p) {
                return std::hypot(centre(p.i) - x, centre(p.j) - z);
            };
            // The strict comparison keeps the earlier plaza on a tie: by default (180, -60) and
            // (180, 60) are equally far from the market's target (125, 0), and the first wins.
            if (d(plazas[k]) < d(plazas[best])) best = k;
        }
        return best;
    };
    const std::size_t market = nearest(o.size / 4, 0);
    std::size_t park = nearest(-o.size / 4, 0);
    if (park == market) park = (market + 1) % plazas.size();
    int plazaNumber = 0;
    // Only plazas that are neither market nor park use up a number, so the default town has Plaza1
    // to Plaza14 without gaps.
    for (std::size_t k = 0; k < plazas.size(); ++k)
        plazas[k].name = k == market ? "Market" : k == park ? "Park"
                                                            : "Plaza" + std::to_string(++plazaNumber);

    ordered_json objects = ordered_json::array();
    std::vector<Box> solid;
    objects.push_back(source("Ground", "Ground", "walkable", 0, -0.1, 0, o.size, 0.2, o.size));
    int buildingNumber = 0;
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            const bool open = std::any_of(plazas.begin(), plazas.end(),
                                          [&](const Plaza& p) { return p.i == i && p.j == j; });
            if (open) continue;
            const double h = buildingHeight(i, j);
            objects.push_back(source("Building" + std::to_string(++buildingNumber), "Building",
                                     "obstacle", centre(i), h / 2, centre(j), building, h,
                                     building));
            // Must match the centre and sides of the object just added, or openArea would count
            // ground that the building covers.
            solid.push_back({centre(i), centre(j), building, building});
        }
    // The market's stalls and the park's pond and trees.
    const double mx = centre(plazas[market].i), mz = centre(plazas[market].j);
    // The parity of k picks the side in x and k < 2 the side in z, which puts a stall at each
    // corner of a 12 m square and leaves the centre free for the anchor.
    for (int k = 0; k < 4; ++k) {
        const double x = mx + (k % 2 == 0 ? -6 : 6), z = mz + (k < 2 ? -6 : 6);
        objects.push_back(source("MarketStall" + std::to_string(k + 1), "Market", "obstacle", x,
                                 0.6, z, 3, 1.2, 2));
        solid.push_back({x, z, 3, 2});
    }
    const double px = centre(plazas[park].i), pz = centre(plazas[park].j);
    objects.push_back(source("ParkPond", "Park", "obstacle", px, 0.25, pz + 8, 10, 0.5, 6));
    solid.push_back({px, pz + 8, 10, 6});
    // Four trees stand in a row at x offsets -12, -4, 4 and 12; the last two begin a second row at
    // z offset -4, short of the pond, which starts at 5.
    for (int k = 0; k < 6; ++k) {
        const double x = px - 12 + 8 * (k % 4), z = pz - 10 + 6 * (k / 4);
        objects.push_back(source("ParkTree" + std::to_string(k + 1), "Park", "obstacle", x, 2, z,
                                 1.2, 4, 1.2));
        solid.push_back({x, z, 1.2, 1.2});
    }

    // The smallest radius, in whole metres, that leaves room for the crowd.
    double radius = o.pitch / 2;
    double room = 0.0;
    // One radius serves all plazas, so each try measures them all again. By default the first try,
    // 16 discs of 20 m, gives about 20000 square metres and falls short. The limit at o.size ends
    // the search for a crowd that cannot fit; the city is still returned, with the room that was
    // found.
    for (;; radius += 1.0) {
        room = 0.0;
        for (const Plaza& p : plazas) room += openArea(o, solid, centre(p.i), centre(p.j), radius);
        if (room / kAreaPerPerson >= kRoomMargin * o.citizens || radius > o.size) break;
    }

    ordered_json anchors = ordered_json::array();
    for (const Plaza& p : plazas) {
        objects.push_back(
            marker("Anchor" + p.name, "Anchor", centre(p.i), centre(p.j), "Cylinder", 1, 2, 1));
        anchors.push_back("Anchor" + p.name);
    }
    const auto key = [&](const std::string& name, double x, double z) {
        objects.push_back(marker(name, "KeyPoint", x, z, "Cube", 0.5, 0.5, 0.5));
    };
    key("KeyBakery", mx - 10, mz);
    key("KeyMarketStall", mx + 10, mz);
    key("KeyFarm", px - 14, pz + 14);
    // Two places on from the market in the list, wrapping at the end: by default the market is
    // index 13 of 16 and the mill gets 15, while the park at 1 gives the cart 3.
    const Plaza& mill = plazas[(market + 2) % plazas.size()];
    key("KeyMill", centre(mill.i), centre(mill.j) - 8);
    const Plaza& cart = plazas[(park + 2) % plazas.size()];
    key("KeyPlazaCart", centre(cart.i) + 6, centre(cart.j) - 6);

    crowd::ActorData entry;
    entry.quantidade = o.citizens;
    entry.adults = {"templates/CitizenWoman", "templates/CitizenMan"};
    entry.children = {"templates/Child"};
    entry.anchorRadius = static_cast<int>(radius);
    entry.anchorHeight = 2;
    for (const Plaza& p : plazas)
        entry.anchors.push_back({static_cast<float>(centre(p.i)), 0.0f,
                                 static_cast<float>(centre(p.j))});
    // Finds the first object of that name. An unknown name yields a default Vector3 and no error,
    // so the names passed to worker() must match those given to key() exactly.
    const auto at = [&](const std::string& name) {
        for (const auto& object : objects)
            if (object["name"] == name) {
                const auto& p = object["position"];
                return platform::Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            }
        return platform::Vector3();
    };
    // tipo 0 one state, 1 two states; a one-state worker delivers nowhere, so its base stands in.
    const auto worker = [&](int tipo, int count, const char* actor, const char* base, float attraction,
                            const char* production, const char* delivery, float freedom,
                            const char* transaction) {
        crowd::TrabalhadorData w;
        w.tipo = tipo;
        w.count = count;
        w.nome = actor;
        w.posicao = at(base);
        w.raioAtracao = attraction;
        w.animacao = production;
        // The baker has no delivery point, so by default both posicao and delivery are KeyBakery's
        // (170, 0, -60).
        w.delivery = at(delivery ? delivery : base);
        w.freedom = freedom;
        if (transaction) w.animacao2 = transaction;
        entry.worker.push_back(w);
    };
    worker(0, 2, "templates/Baker", "KeyBakery", 3, "InteractIdle", nullptr, 0, nullptr);
    worker(1, 2, "templates/Farmer", "KeyFarm", 4, "Rest", "KeyMarketStall", 2, "Transaction");
    worker(1, 1, "templates/Miller", "KeyMill", 3, "InteractIdle", "KeyPlazaCart", 1.5f,
           "Transaction");
    // The workers are the population file's alone: the loader adds a file's workers to the
    // manager's, so the scene keeps only their key points (as the town does).
    crowd::populationDB population;
    population.list.push_back(entry);

    // Repeats the crowd size, templates, anchors and radius held in entry, with anchors by name
    // instead of by coordinates; a change to one needs the same change in the other.
    objects.push_back(
        {{"name", "Folkvale"},
         {"position", {0, 0, 0}},
         {"components",
          {{{"type", "PopulationManager"},
            {"visualizeAnchors", false},
            {"quantity", o.citizens},
            {"templatesCitizens", {"templates/CitizenWoman", "templates/CitizenMan"}},
            {"templatesChildren", {"templates/Child"}},
            {"anchors", anchors},
            {"influenceRadius", radius},
            {"heightAnchors", 2},
            {"KeyPointsWorkers",
             {"KeyBakery", "KeyFarm", "KeyMarketStall", "KeyMill", "KeyPlazaCart"}}},
           {{"type", "Log"}}}}});

    City city;
    std::string& file = city.scene;
    file = "{\n  \"name\": \"City\",\n  \"population\": \"" + o.populationResource +
           "\",\n  \"objects\": [\n";
    // dump() without an indent keeps each object on one line, and the last gets no comma because
    // JSON allows none there.
    for (std::size_t k = 0; k < objects.size(); ++k)
        file += "    " + objects[k].dump() + (k + 1 < objects.size() ? ",\n" : "\n");
    file += "  ]\n}\n";
    city.population = population.toXml();
    city.blocks = blocks;
    city.anchors = plazas.size();
    city.anchorRadius = radius;
    city.room = room / kAreaPerPerson;
    return city;
}

}  // namespace city_generator
