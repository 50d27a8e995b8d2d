/*
 * Sorts the registered citizens into eight genotype classes, turns the class counts into
 * frequencies of the living population, and logs the Shannon index and evenness. One computation
 * can be asked for through the registered operation or a direct call. A routine repeats it while
 * the period is above 0, and that routine runs only after start.
 */
#include "crowd/population/log.hpp"

#include <cmath>
#include <cstddef>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/utils.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"

namespace crowd {

namespace {

// ln 8 in single precision, widened: the largest Shannon index over eight classes.
constexpr double kMaxShannon = -2.079441547393799;

// The genotype class of a genome: bits 13, 14, 15 read as written, 000 to 111.
int genotypeClass(const std::vector<int>& dna) {
    // A genome too short to hold a bit reads as 0 there. Bits 1, 0, 1 give 4 + 0 + 1 = class 5.
    auto bit = [&dna](std::size_t k) { return k < dna.size() && dna[k] == 1 ? 1 : 0; };
    return bit(13) * 4 + bit(14) * 2 + bit(15);
}

}  // namespace

void Log::awake() {
    registerOperation("calculaIndices", [this] { calculaIndices(); });
}

void Log::start() {
    platform::Debug::log("Começou o Log!" + Utils::toText(static_cast<float>(time().time)));
    logStarted_ = true;
    restartPeriodic();
}

void Log::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.read(settings, "indicesPeriod", indicesPeriod_);
}

// Before start only the value is stored, and start picks it up. Afterwards the running wait is
// dropped, so the new period counts from this call.
void Log::setIndicesPeriod(float seconds) {
    indicesPeriod_ = seconds;
    if (logStarted_) restartPeriodic();
}

void Log::restartPeriodic() {
    if (periodic_.running()) stopRoutine(periodic_);
    periodic_ = {};
    if (indicesPeriod_ > 0.0f) periodic_ = startRoutine(periodicIndices());
}

platform::Routine Log::periodicIndices() {
    // The wait comes first, so the first figures appear one full period after the routine starts.
    while (indicesPeriod_ > 0.0f) {
        co_await platform::WaitForSeconds{indicesPeriod_};
        calculaIndices();
    }
}

Log::Indices Log::computeIndices() {
    Indices r;
    for (const auto& slot : CitizenFactory::listaGajos) {
        const GajoCitizen* citizen = slot.get();
        if (!citizen) continue;
        if (citizen->iEstado == GajoCitizen::GajoState::VIVO) ++r.living;
        // Every citizen with a genome is classed, alive or not, so with zombies about the
        // frequencies may add up to more than 1.
        if (citizen->blueprint && citizen->blueprint->dna)
            ++r.counts[genotypeClass(*citizen->blueprint->dna)];
    }
    double sum = 0.0;
    for (std::size_t k = 0; k < r.counts.size(); ++k) {
        // With 4 living citizens split 2 and 2 over two classes, p is 0.5 and t about -0.347 for
        // each, so the Shannon index is 0.693 and the evenness 0.333.
        const float p = static_cast<float>(r.counts[k]) / static_cast<float>(r.living);
        const float lnP = std::log(p);
        double t = static_cast<double>(p * lnP);
        // An empty class gives 0 times minus infinity, which is NaN, and must add 0 to the sum.
        // With nobody living p itself is not finite and stays so in r.p.
        if (!std::isfinite(t)) t = 0.0;
        r.p[k] = p;
        r.t[k] = t;
        sum += t;
    }
    // Both the sum and the constant carry a minus sign, so eight equal classes give exactly the
    // full evenness, about 1.
    r.evenness = sum / kMaxShannon;
    r.shannon = -sum;
    return r;
}

std::string Log::indicesLine(float playTime, const Indices& indices) {
    return Utils::toText(playTime) + "Evenness " + Utils::toText(indices.evenness) + " Shannon " +
           Utils::toText(indices.shannon) + " " + Utils::toText(indices.p[0]) + " " +
           Utils::toText(indices.t[0]) + " " + Utils::toText(std::log(indices.p[0]));
}

Log::Indices Log::calculaIndices() {
    Indices indices = computeIndices();
    platform::Debug::log(indicesLine(static_cast<float>(time().time), indices));
    return indices;
}

void Log::resetClassWide() { timeFrame = 0; }

}  // namespace crowd
