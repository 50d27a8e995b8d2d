/*
 * Gives each person of the crowd a drawn model and a palette whose first colour follows its
 * present activity. apply goes through citizens, followers and workers and hands each to dress,
 * which swaps the mesh where needed and rewrites the palette only when the shirt differs. It can
 * therefore run every frame: after the first dressing a call mostly compares colours.
 */
#include "apps/folkvale/citizen_look.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "apps/folkvale/crowd_probe.hpp"
#include "crowd/locomotion/gajo_follower.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/models/street_model_registry.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"

namespace folkvale {

namespace {

using platform::Color;

const std::array<Color, 6> kTrousers{{{0.2f, 0.25f, 0.42f, 1},
                                      {0.28f, 0.28f, 0.3f, 1},
                                      {0.45f, 0.36f, 0.25f, 1},
                                      {0.16f, 0.16f, 0.18f, 1},
                                      {0.36f, 0.42f, 0.3f, 1},
                                      {0.55f, 0.52f, 0.46f, 1}}};
const std::array<Color, 5> kSkins{{{0.96f, 0.8f, 0.66f, 1},
                                   {0.87f, 0.67f, 0.5f, 1},
                                   {0.72f, 0.52f, 0.36f, 1},
                                   {0.55f, 0.38f, 0.25f, 1},
                                   {0.38f, 0.26f, 0.18f, 1}}};

// A number spread over the palettes, so neighbours by number do not dress alike.
std::size_t pick(int number, std::size_t size, unsigned salt) {
    // The product wraps at 32 bits and the shift folds high bits into the low ones, which the
    // remainder depends on. With the trousers' salt and 6 colours, number 0 gives index 2 and
    // number 1 gives index 1. Trousers and skin use different salts, so one does not settle the
    // other. size must not be 0.
    auto h = static_cast<std::uint32_t>(number) * 2654435761u ^ salt;
    h ^= h >> 15;
    return h % size;
}

// One person: the model, the template's own head put away, and the clothes' colours.
void dress(platform::GameObject& person, int number, const Color& shirt) {
    auto* filter = person.getComponent<platform::MeshFilter>();
    auto* renderer = person.getComponent<platform::MeshRenderer>();
    if (!filter || !renderer) return;
    const std::string_view model = CitizenLook::modelFor(person);
    // A plain shape, or a mesh name the library does not have, is replaced; a mesh the library
    // knows stays. Clearing primitive along with the name is what lets the next call skip this
    // block, provided the library has the new model.
    if (filter->mesh().primitive || !platform::ModelLibrary::has(filter->mesh().name)) {
        platform::Mesh mesh = filter->mesh();
        mesh.name = std::string(model);
        mesh.primitive.reset();
        filter->setMesh(mesh);
        // The model has a head of its own.
        for (platform::Transform* child : person.transform().children())
            if (auto* r = child->gameObject().getComponent<platform::MeshRenderer>()) r->setEnabled(false);
    }
    // The renderer needs a material before material() is asked for the one whose palette is
    // written below.
    if (!renderer->sharedMaterial())
        renderer->setSharedMaterial(std::make_shared<platform::Material>("Person", Color::white()));
    platform::Material* own = renderer->material();
    // Written only when the shirt changes: every frame over a city's crowd otherwise.
    const std::vector<Color>& worn = own->palette();
    // The palette's order is shirt, trousers, skin. The length is tested first, so worn[0] is not
    // read from an empty palette.
    if (worn.size() >= 3 && worn[0] == shirt) return;
    std::vector<Color> palette = worn;
    // Fewer than three colours means nothing has dressed the person yet. A full palette keeps its
    // trousers and skin, and only entry 0 changes.
    if (palette.size() < 3) palette = {shirt, CitizenLook::trousers(number), CitizenLook::skin(number)};
    palette[0] = shirt;
    own->setPalette(std::move(palette));
}

}  // namespace

std::string_view CitizenLook::modelFor(const platform::GameObject& person) {
    // The tag is tested before the name, so a person tagged Child is drawn as a child even if its
    // name contains "Woman".
    if (person.tag() == "Child") return platform::StreetModelNames::Child;
    if (person.name().find("Woman") != std::string::npos) return platform::StreetModelNames::Woman;
    return platform::StreetModelNames::Person;
}

Color CitizenLook::shirt(Activity activity) {
    // The enum's value is the row in the table, so both must keep the same order. Trading, {230,
    // 159, 0}, becomes about (0.90, 0.62, 0).
    const auto& c = kActivityColours[static_cast<std::size_t>(activity)];
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
}

Color CitizenLook::trousers(int number) { return kTrousers[pick(number, kTrousers.size(), 0x9e37u)]; }

Color CitizenLook::skin(int number) { return kSkins[pick(number, kSkins.size(), 0x51edu)]; }

void CitizenLook::apply(platform::World& world) {
    for (const auto& slot : crowd::CitizenFactory::listaGajos)
        if (crowd::GajoCitizen* c = slot.get())
            dress(c->gameObject(), c->id, shirt(CrowdProbe::activity(*c)));
    // Followers and workers have no registration number: their place in the world's list
    // stands for it, past every citizen's.
    int number = 1 << 20;
    for (crowd::GajoFollower* f : world.findObjectsOfType<crowd::GajoFollower>())
        dress(f->gameObject(), number++, shirt(Activity::Following));
    // Workers carry on the followers' count, so no two of them share a number. A shift in these
    // numbers between frames does no harm: the number is used only while a palette has fewer than
    // three colours.
    for (const auto& slot : crowd::CitizenFactory::listaProdutores)
        if (crowd::GajoWorker* w = slot.get()) dress(w->gameObject(), number++, kWorkerShirt);
}

}  // namespace folkvale
