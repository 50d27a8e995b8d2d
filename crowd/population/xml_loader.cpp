/*
 * Turns a population document into the factory's static production data and the marker objects
 * that data points to. Loading runs in two stages: the text is parsed into popDBFile, and only
 * after that succeeds are its entries applied, which creates markers in the world. Single values
 * and the walkers' anchors are replaced by each entry, while templates, key points and worker
 * definitions are added to what the lists already hold.
 */
#include "crowd/population/xml_loader.hpp"

#include <memory>
#include <optional>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/utils.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/render/primitive.hpp"
#include "platform/render/renderer.hpp"

namespace crowd {

using platform::Debug;

namespace {

// Names that find no template are logged and skipped, so the list can grow by fewer items than
// there are names; those found keep their order.
void appendTemplates(const std::vector<std::string>& names, CitizenFactory::TemplateList& into) {
    for (const std::string& name : names) {
        if (auto t = platform::Resources::load<platform::ObjectTemplate>(name))
            into.push_back(std::move(t));
        else
            Debug::log("LoadXML: Não foi possível encontrar o recurso especificado: " + name);
    }
}

}  // namespace

platform::GameObject& XMLLoader::createMarker(platform::World& world, const std::string& name,
                                              const platform::Vector3& position) {
    platform::GameObject& marker =
        platform::createPrimitive(world, platform::PrimitiveType::Cylinder);
    marker.setName(name);
    marker.transform().setPosition(position);
    // Only the drawing is switched off; the object stays in the world, so its transform still
    // gives the position.
    if (auto* renderer = marker.getComponent<platform::Renderer>()) renderer->setEnabled(false);
    return marker;
}

void XMLLoader::LoadItems(platform::World& world) {
    if (readFile(resourceOf(world))) loadData(world);
}

// Returns a copy, so the name stays valid if the active scene changes afterwards.
std::string XMLLoader::resourceOf(platform::World& world) {
    const std::string& own = world.sceneManager().activeScene().population;
    return own.empty() ? std::string(kResource) : own;
}

bool XMLLoader::readFile(const std::string& resourceName) {
    auto resource = platform::Resources::load<platform::TextAsset>(resourceName);
    if (!resource) {
        Debug::logError(
            resourceName +
            ": the population resource is missing; the population settings in force are kept");
        return false;
    }
    std::string error;
    // Parsed into a local first, so a failure leaves popDBFile with the last good document; the
    // false result also keeps loadData from running.
    auto document = populationDB::fromXml(resource->text, error);
    if (!document) {
        Debug::logError(resourceName + " (" + resource->file + "): " + error +
                        "; the population settings in force are kept");
        return false;
    }
    popDBFile = std::move(*document);
    return true;
}

// With several entries, the quantity, radius and anchors of the last one stand, while the lists
// gather items from all of them.
void XMLLoader::loadData(platform::World& world) {
    for (const ActorData& entry : popDBFile.list) {
        CitizenFactory::quantity_Production = entry.quantidade;
        Debug::log("LoadXML: quantity citizens " + std::to_string(entry.quantidade));

        CitizenFactory::anchorRadius_Production = static_cast<float>(entry.anchorRadius);
        Debug::log("LoadXML: anchorRadius " + std::to_string(entry.anchorRadius));

        // Emptied before the refill, so an entry without anchors leaves none in force.
        CitizenFactory::anchors_Production = {};
        for (std::size_t k = 0; k < entry.anchors.size(); ++k)
            CitizenFactory::anchors_Production.emplace_back(
                &createMarker(world, "WalkerAnchor" + std::to_string(k), entry.anchors[k]));
        Debug::log("LoadXML:Carregou anchors " +
                   std::to_string(CitizenFactory::anchors_Production.size()));

        // These calls append, so the totals logged below also count templates that were in the
        // lists before this entry.
        appendTemplates(entry.adults, CitizenFactory::listaTemplates_Adults_Production);
        appendTemplates(entry.children, CitizenFactory::listaTemplates_Children_Production);
        Debug::log("LoadXML:Carregou templates Adult Citizens " +
                   std::to_string(CitizenFactory::listaTemplates_Adults_Production.size()));
        Debug::log("LoadXML:Carregou templates Children " +
                   std::to_string(CitizenFactory::listaTemplates_Children_Production.size()));

        const auto clips = platform::AnimationClip::all();
        for (std::size_t k = 0; k < entry.worker.size(); ++k) {
            const TrabalhadorData& w = entry.worker[k];
            // Stays null when the worker has no name or the load finds nothing; the definition is
            // still added.
            std::shared_ptr<const platform::ObjectTemplate> figure;
            if (w.nome) figure = platform::Resources::load<platform::ObjectTemplate>(*w.nome);

            // Both markers of a worker share this name, so worker 0 gets two objects called
            // "KeyAnchor0"; the definition's pointers tell them apart.
            const std::string markerName = "KeyAnchor" + std::to_string(k);
            platform::GameObject& base = createMarker(world, markerName, w.posicao);
            CitizenFactory::keys_Production.emplace_back(&base);

            // The engine's clips in its order; the last of a name counts.
            std::shared_ptr<const platform::AnimationClip> production;
            std::shared_ptr<const platform::AnimationClip> transaction;
            // No break, so that a later clip of the same name replaces an earlier one. The
            // production name is tested first, and a clip matching both names fills only that
            // role. A name without a match leaves its pointer null.
            for (const auto& clip : clips) {
                if (w.animacao && clip->name == *w.animacao)
                    production = clip;
                else if (w.animacao2 && clip->name == *w.animacao2)
                    transaction = clip;
            }

            // Made for one-state workers too, so each worker adds exactly two key points, base
            // then delivery: starting from an empty list, worker 1 takes indices 2 and 3.
            platform::GameObject& delivery = createMarker(world, markerName, w.delivery);
            CitizenFactory::keys_Production.emplace_back(&delivery);

            ClassWorkerProducao definition;
            // The file's number is the enum's own value: 0 gives One_State, 1 gives Two_States.
            definition.tipo = static_cast<Profession::ProfessionType>(w.tipo);
            definition.count = w.count;
            definition.boneco = std::move(figure);
            definition.posicaoInicial = &base;
            definition.animacaoInicial = std::move(production);
            definition.posicaoDelivery = &delivery;
            definition.raioAtracao = w.raioAtracao;
            definition.freedom = w.freedom;
            definition.animacao2 = std::move(transaction);
            CitizenFactory::listaDefinicaoWorkers.push_back(std::move(definition));
        }
        Debug::log("LoadXML:Carregou workers ");
    }
}

}  // namespace crowd
