/*
 * Copies the production data of CitizenFactory into popDBFile and writes it out as XML. SaveItems
 * drives the work: it checks that the scene has the "Folkvale" object, fills popDBFile with one
 * ActorData, then serializes it to targetPath. The filling has to come first, because writeFile
 * writes whatever popDBFile holds at that moment. Empty models and anchors are logged and left
 * out, while a worker with missing parts still gets its entry.
 */
#include "crowd/population/xml_saver.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "crowd/population/citizen_factory.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/world.hpp"

namespace crowd {

namespace {

// Toward zero, as the file stores whole numbers; values beyond an int are held at its ends.
int truncated(float v) {
    // NaN would fail both range tests below and reach the cast, where converting it to int is
    // undefined.
    if (std::isnan(v)) return 0;
    const float t = std::trunc(v);
    // As a float the largest int rounds up to 2147483648, so the test needs >= to keep that value
    // away from the cast. 3e9 gives 2147483647, while 2.9 gives 2 and -2.9 gives -2.
    if (t >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// A missing object gives the zero vector, which in the file looks the same as an object standing
// at the origin.
platform::Vector3 positionOf(const platform::Ref<platform::GameObject>& object) {
    return object ? object->transform().position() : platform::Vector3::zero();
}

// No clip gives no value rather than an empty name, so the two cases stay distinct in the record.
std::optional<std::string> nameOf(const std::shared_ptr<const platform::AnimationClip>& clip) {
    if (!clip) return std::nullopt;
    return clip->name;
}

}  // namespace

std::filesystem::path XMLSaver::targetPath() {
    // The resources of a build are the data folder itself, so the file lands where the
    // loader reads the resource "Folkvale/population".
    const bool iPhone =
        platform::Application::platform() == platform::RuntimePlatform::IPhonePlayer;
    const std::filesystem::path base =
        iPhone ? platform::Application::persistentDataPath() / "Resources"
               : platform::Application::dataPath();
    return base / "Folkvale" / "population.xml";
}

void XMLSaver::SaveItems(platform::World& world) {
    // Without that object nothing happens: popDBFile and the file both stay as they were, and
    // nothing is thrown.
    if (!world.find("Folkvale")) return;
    loadDataFromCitizenFactoryData();
    writeFile();
}

void XMLSaver::loadDataFromCitizenFactoryData() {
    // Starting from an empty record keeps a second save from adding to the entries of the first.
    popDBFile = populationDB{};
    ActorData& data = popDBFile.list.emplace_back();
    data.quantidade = CitizenFactory::quantity_Production;
    for (const auto& t : CitizenFactory::listaTemplates_Adults_Production) {
        // A skipped entry closes the gap: from A, empty, C the file gets A and C, with C now at
        // index 1.
        if (!t) {
            platform::Debug::logError("There is no associated 3d model (citizen)!");
            continue;
        }
        data.adults.push_back(t->path());
    }
    for (const auto& t : CitizenFactory::listaTemplates_Children_Production) {
        if (!t) {
            platform::Debug::logError("There is no associated 3d model (children)!");
            continue;
        }
        data.children.push_back(t->path());
    }
    for (const auto& anchor : CitizenFactory::anchors_Production) {
        if (!anchor) {
            platform::Debug::logError("There is no anchors (anchor)!");
            continue;
        }
        data.anchors.push_back(anchor->transform().position());
    }
    data.anchorRadius = truncated(CitizenFactory::anchorRadius_Production);
    data.anchorHeight = truncated(CitizenFactory::anchorHeight_Production);
    // Each definition gives one entry in the same order, even when its model, positions or clips
    // are missing.
    for (const ClassWorkerProducao& d : CitizenFactory::listaDefinicaoWorkers) {
        TrabalhadorData& w = data.worker.emplace_back();
        w.tipo = static_cast<int>(d.tipo);
        w.count = d.count;
        if (d.boneco) w.nome = d.boneco->path();
        w.posicao = positionOf(d.posicaoInicial);
        w.raioAtracao = d.raioAtracao;
        w.animacao = nameOf(d.animacaoInicial);
        w.delivery = positionOf(d.posicaoDelivery);
        w.freedom = d.freedom;
        w.animacao2 = nameOf(d.animacao2);
    }
}

void XMLSaver::writeFile() {
    const std::filesystem::path target = targetPath();
    // The text is complete before the disk is touched, so an error while building it changes no
    // folder or file.
    const std::string text = popDBFile.toXml();
    auto failure = [&target](const std::string& what) {
        return std::runtime_error("Folkvale/population: cannot write " + target.string() + ": " +
                                  what);
    };

    std::error_code ec;
    // A folder that already exists is not an error. The error_code form is used so that a failure
    // is thrown as the message naming the target.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) throw failure(ec.message());

    // Written beside the target and moved over it only once complete, so a failed export
    // never leaves half a file.
    std::string why;
    if (!platform::AtomicFile::write(target, text, why)) throw failure(why);
}

}  // namespace crowd
