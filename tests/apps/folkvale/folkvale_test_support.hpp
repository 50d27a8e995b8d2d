/*
 * Supplies ready-made inputs for the folkvale tests: two scenes as JSON text and the yard's
 * population as XML text, each with the number of citizens chosen by the caller. The yard exists
 * in both forms, so its anchors, radii, templates and worker are written twice and have to be
 * changed together. Nothing is kept between calls.
 */
#pragma once

#include <filesystem>
#include <string>

#include "crowd/population/population_db.hpp"
#include "support/world_test.hpp"

namespace folkvale_test {

// A small walled yard with a population manager: two anchors, the town's templates, one
// worker. Small enough for a run of half a minute to stay quick.
inline std::string yardScene(int quantity) {
    // The text is cut in two so that the quantity goes in as a bare JSON number. The manager
    // refers to anchors and key points by object name, so renaming AnchorWell, AnchorGate or
    // KeyBench means changing both places. With positions as centres, the ground's top lies at
    // -0.1 + 0.2 / 2 = 0, the height at which the anchors stand.
    return R"({"name": "Yard", "objects": [
      {"name": "Ground", "position": [0, -0.1, 0],
       "components": [{"type": "NavMeshSource", "kind": "walkable", "size": [40, 0.2, 40]}]},
      {"name": "Shed", "position": [6, 1.5, 6],
       "components": [{"type": "NavMeshSource", "kind": "obstacle", "size": [6, 3, 6]}]},
      {"name": "AnchorWell", "position": [-8, 0, -8]},
      {"name": "AnchorGate", "position": [10, 0, -10]},
      {"name": "KeyBench", "position": [-10, 0, 10]},
      {"name": "Folkvale", "components": [{"type": "PopulationManager", "quantity": )" +
           std::to_string(quantity) + R"(,
         "templatesCitizens": ["templates/CitizenWoman", "templates/CitizenMan"],
         "templatesChildren": ["templates/Child"],
         "anchors": ["AnchorWell", "AnchorGate"], "influenceRadius": 5, "heightAnchors": 1,
         "workersDB": {"list": [{"type": "One_State", "count": 1, "actor": "templates/Baker",
                                  "baseAnchor": "KeyBench", "radiusAttraction": 2,
                                  "animationProduction": "InteractIdle"}]},
         "KeyPointsWorkers": ["KeyBench"]}, {"type": "Log"}]}
    ]})";
}

// A small square of a town for the viewer's dressing: the ground, a house, a pond, a tree
// and a market stall, each tagged as what it is, one anchor at (0, 0, -4) and a baker.
inline std::string townletScene(int quantity) {
    // Heights follow the sizes, so each obstacle rests on the ground at 0: the pond is 0.4 high
    // and centred at 0.2, the house 4 high and centred at 2. The circle of radius 5 around the
    // anchor reaches from -5 to 5 in x and from -9 to 1 in z, clear of the obstacles.
    return R"({"name": "Townlet", "objects": [
      {"name": "Ground", "position": [0, -0.1, 0], "tag": "Ground",
       "components": [{"type": "NavMeshSource", "kind": "walkable", "size": [40, 0.2, 40]}]},
      {"name": "House", "position": [8, 2, 8], "tag": "Building",
       "components": [{"type": "NavMeshSource", "kind": "obstacle", "size": [6, 4, 6]}]},
      {"name": "Pond", "position": [-8, 0.2, 8], "tag": "Water",
       "components": [{"type": "NavMeshSource", "kind": "obstacle", "size": [6, 0.4, 4]}]},
      {"name": "Oak", "position": [-12, 2, -12], "tag": "Park",
       "components": [{"type": "NavMeshSource", "kind": "obstacle", "size": [1.2, 4, 1.2]}]},
      {"name": "Stall", "position": [12, 0.6, -12], "tag": "Market",
       "components": [{"type": "NavMeshSource", "kind": "obstacle", "size": [3, 1.2, 2]}]},
      {"name": "AnchorSquare", "position": [0, 0, -4], "tag": "Anchor"},
      {"name": "KeyBench", "position": [-14, 0, 0]},
      {"name": "Folkvale", "components": [{"type": "PopulationManager", "quantity": )" +
           std::to_string(quantity) + R"(,
         "templatesCitizens": ["templates/CitizenWoman", "templates/CitizenMan"],
         "templatesChildren": ["templates/Child"],
         "anchors": ["AnchorSquare"], "influenceRadius": 5, "heightAnchors": 1,
         "workersDB": {"list": [{"type": "One_State", "count": 1, "actor": "templates/Baker",
                                  "baseAnchor": "KeyBench", "radiusAttraction": 2,
                                  "animationProduction": "InteractIdle"}]},
         "KeyPointsWorkers": ["KeyBench"]}, {"type": "Log"}]}
    ]})";
}

// The yard's population as a population file.
inline std::string yardPopulation(int quantity) {
    crowd::ActorData a;
    a.quantidade = quantity;
    a.adults = {"templates/CitizenWoman", "templates/CitizenMan"};
    a.children = {"templates/Child"};
    // A population file gives places as coordinates, not names: these are the positions of
    // AnchorWell and AnchorGate in the yard scene, in the same order.
    a.anchors = {{-8, 0, -8}, {10, 0, -10}};
    a.anchorRadius = 5;
    a.anchorHeight = 1;
    crowd::TrabalhadorData baker;
    baker.count = 1;
    baker.nome = "templates/Baker";
    // The position of KeyBench, which the scene names as the baker's base anchor.
    baker.posicao = {-10, 0, 10};
    baker.raioAtracao = 2;
    baker.animacao = "InteractIdle";
    a.worker = {baker};
    crowd::populationDB db;
    // The database holds a single entry, copied in once its worker list is filled; later changes
    // to the local value would not reach the XML.
    db.list.push_back(a);
    return db.toXml();
}

}  // namespace folkvale_test
