/*
 * Reads a sampling design out of a plan's JSON and turns it into points, each a row of setting
 * values. fromJson checks the entries and fills in kind, samples, seed and ranges; points then has
 * unitPoints draw rows in the unit cube and valueAt stretch each coordinate over its range. Column
 * i of a row belongs to ranges[i] throughout, so the order of ranges must not change between
 * drawing and use. Nothing is cached: each call to points draws afresh from the same seed or
 * sequence.
 */
#include "apps/folkvale/sweep/sweep_design.hpp"

#include <fmt/format.h>

#include <cmath>
#include <numeric>

#include "apps/folkvale/sweep/sobol_sequence.hpp"
#include "platform/core/random.hpp"

namespace folkvale {

namespace {

std::optional<SweepDesign::Kind> kindNamed(const std::string& name) {
    for (auto k : {SweepDesign::Kind::Random, SweepDesign::Kind::Lhs, SweepDesign::Kind::Sobol})
        if (name == SweepDesign::name(k)) return k;
    return std::nullopt;
}

// The sign is tested on the signed reading first, because a negative number read as unsigned would
// wrap to a huge one. out may be written even when the answer is false, so callers must drop it
// then.
bool wholeNumberOf(const nlohmann::json& v, std::uint64_t lowest, std::uint64_t highest,
                   std::uint64_t& out) {
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0) return false;
    out = v.get<std::uint64_t>();
    return out >= lowest && out <= highest;
}

}  // namespace

const char* SweepDesign::name(Kind kind) {
    switch (kind) {
        case Kind::Random: return "random";
        case Kind::Lhs: return "lhs";
        case Kind::Sobol: return "sobol";
    }
    return "random";
}

// The plan must be an object that has "design": indexing a const json by a missing key is
// undefined. SweepPlan::fromJson calls this after checking for it.
std::optional<SweepDesign> SweepDesign::fromJson(const nlohmann::json& plan, std::string& error) {
    SweepDesign design;
    const auto& kind = plan["design"];
    const auto k = kind.is_string() ? kindNamed(kind.get<std::string>()) : std::nullopt;
    if (!k) {
        error = "\"design\": " + kind.dump() + " is not a design (they are \"random\", \"lhs\", \"sobol\")";
        return std::nullopt;
    }
    design.kind = *k;
    if (!plan.contains("samples") || !wholeNumberOf(plan["samples"], 2, kMostSamples, design.samples)) {
        error = fmt::format("\"samples\" must be a whole number of 2 to {} (the {} design's points{})",
                            kMostSamples, name(design.kind),
                            design.kind == Kind::Sobol ? " are samples x (settings + 2)" : "");
        return std::nullopt;
    }
    if (plan.contains("design_seed") &&
        !wholeNumberOf(plan["design_seed"], 0, UINT64_MAX, design.seed)) {
        error = "\"design_seed\" must be a whole number of 0 or more";
        return std::nullopt;
    }
    const auto& ranges = plan.contains("ranges") ? plan["ranges"] : nlohmann::json();
    if (!ranges.is_object() || ranges.empty()) {
        error = "a design needs \"ranges\": a table of PATH = [LOW, HIGH]";
        return std::nullopt;
    }
    // A json object iterates in sorted key order, so ranges end up sorted by path, whatever order
    // the plan lists them in.
    for (const auto& [path, r] : ranges.items()) {
        const bool pair = r.is_array() && r.size() == 2 && r[0].is_number() && r[1].is_number();
        Range range{path};
        if (pair) {
            range.low = r[0].get<double>();
            range.high = r[1].get<double>();
            range.whole = r[0].is_number_integer() && r[1].is_number_integer();
        }
        // The comparisons are written negated so that a NaN end, for which every comparison is
        // false, is refused too.
        if (!pair || !(range.low < range.high) || !(std::abs(range.low) <= kMostMagnitude) ||
            !(std::abs(range.high) <= kMostMagnitude)) {
            error = "\"ranges\": \"" + path + "\" must be [LOW, HIGH], two numbers with LOW below HIGH, " +
                    "each within 1e15 of 0";
            return std::nullopt;
        }
        design.ranges.push_back(std::move(range));
    }
    if (design.kind == Kind::Sobol && design.ranges.size() > kMostSobolSettings) {
        error = fmt::format("the sobol design takes at most {} ranges", kMostSobolSettings);
        return std::nullopt;
    }
    return design;
}

std::vector<std::vector<double>> SweepDesign::unitPoints() const {
    const std::size_t k = ranges.size();
    const auto n = static_cast<std::size_t>(samples);
    std::vector<std::vector<double>> out;
    if (kind == Kind::Sobol) {
        SobolSequence sequence(static_cast<unsigned>(2 * k));
        // Skip the first power of two at least N points: the sequence's first points (the
        // all-zero corner, then the centre in every dimension) make A and B alike.
        std::uint64_t skip = 1;
        while (skip < samples) skip *= 2;
        // With 100 samples the loop above stops at 128, so points 128 to 227 of the sequence are
        // used.
        for (std::uint64_t s = 0; s < skip; ++s) sequence.next();
        for (std::size_t j = 0; j < n; ++j) {
            const auto p = sequence.next();
            const std::vector<double> a(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k));
            const std::vector<double> b(p.begin() + static_cast<std::ptrdiff_t>(k), p.end());
            out.push_back(a);
            // With two settings, a = (a1, a2) and b = (b1, b2) give four rows: (a1, a2), (b1, a2),
            // (a1, b2), (b1, b2).
            for (std::size_t i = 0; i < k; ++i) {
                out.push_back(a);
                out.back()[i] = b[i];
            }
            out.push_back(b);
        }
        return out;
    }
    // Reached by random and lhs; the sobol branch has returned, so design_seed has no effect
    // there. The points depend on the order of the draws below as well as on the seed, so
    // reordering the loops changes them.
    platform::Random::initState(seed);
    out.assign(n, std::vector<double>(k));
    if (kind == Kind::Random) {
        for (auto& row : out)
            for (auto& u : row) u = platform::Random::value();
        return out;
    }
    // Latin hypercube: a shuffled stratum per point and setting, a uniform place inside it.
    for (std::size_t i = 0; i < k; ++i) {
        std::vector<int> strata(n);
        std::iota(strata.begin(), strata.end(), 0);
        // Fisher-Yates shuffle, from the back. It relies on range leaving out its upper end: at j
        // = n a pick of n would be past the last element.
        for (std::size_t j = n; j > 1; --j) {
            const auto pick = static_cast<std::size_t>(platform::Random::range(0, static_cast<int>(j)));
            std::swap(strata[j - 1], strata[pick]);
        }
        // With 4 points, stratum 2 and a draw of 0.5 give 2.5 / 4 = 0.625, inside that stratum's
        // 0.5 to 0.75.
        for (std::size_t j = 0; j < n; ++j)
            out[j][i] = std::min(1.0, (strata[j] + static_cast<double>(platform::Random::value())) /
                                          static_cast<double>(n));
    }
    return out;
}

nlohmann::json SweepDesign::valueAt(const Range& range, double unit) const {
    const double v = range.low + unit * (range.high - range.low);
    // Rounds to the nearest whole number, halves away from zero: in [1, 4] a unit of 0.5 gives 2.5
    // and so 3. The two end values each get half the share of an inner one. The result stays a
    // json integer, which the plan's check of citizens needs.
    if (range.whole) return static_cast<std::int64_t>(std::llround(v));
    return std::stod(fmt::format("{:.6g}", v));
}

std::vector<std::vector<nlohmann::json>> SweepDesign::points() const {
    std::vector<std::vector<nlohmann::json>> out;
    for (const auto& row : unitPoints()) {
        std::vector<nlohmann::json> values;
        for (std::size_t i = 0; i < ranges.size(); ++i) values.push_back(valueAt(ranges[i], row[i]));
        out.push_back(std::move(values));
    }
    return out;
}

}  // namespace folkvale
