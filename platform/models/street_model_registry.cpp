/*
 * Gives each street model a name in the ModelLibrary and a function that builds it. The people's
 * functions go in as they are, while each piece of furniture gets a lambda that builds a single
 * part called "body" at the origin.
 */
#include "platform/models/street_model_registry.hpp"

#include <string>

#include "platform/models/street_models.hpp"
#include "platform/render/model_library.hpp"

namespace platform {

void registerStreetModels() {
    using N = std::string;
    ModelLibrary::add(N(StreetModelNames::Person), StreetModels::person);
    ModelLibrary::add(N(StreetModelNames::Woman), StreetModels::woman);
    ModelLibrary::add(N(StreetModelNames::Child), StreetModels::child);
    ModelLibrary::add(N(StreetModelNames::Tree), [] {
        MeshBuilder b("body");
        StreetModels::tree(b, Vector3::zero(), 1.0f);
        return Model::of(b.build());
    });
    ModelLibrary::add(N(StreetModelNames::LampPost), [] {
        MeshBuilder b("body");
        StreetModels::lampPost(b, Vector3::zero());
        return Model::of(b.build());
    });
    ModelLibrary::add(N(StreetModelNames::ParkedCar), [] {
        MeshBuilder b("body");
        // White in the first paint slot leaves the colour to the material. The Color overload of
        // parkedCar takes a colour and names no slot.
        StreetModels::parkedCar(b, Vector3::zero(), 0.0f,
                                MeshBuilder::Look{Color::white(), Paint::First});
        return Model::of(b.build());
    });
    ModelLibrary::add(N(StreetModelNames::Building), [] {
        MeshBuilder b("body");
        StreetModels::building(b, Vector3::zero(), 10.0f, 10.0f, 12.0f, {0.78f, 0.72f, 0.62f, 1});
        return Model::of(b.build());
    });
}

}  // namespace platform
