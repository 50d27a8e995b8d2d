/*
 * Turns the results of a sweep into sensitivity figures, a CSV table and a chart. analyse()
 * averages each output over the complete runs of a point, arranges the means as the design needs
 * them and passes them to Sensitivity; csv() and writeChart() then only format what it returned.
 * Throughout, index i means the same input in the design's ranges, in the plan's varied settings
 * and in the index vectors, so the three must keep one order. The panels draw on whichever PLplot
 * page is current, so they run only between opening and closing the plot.
 */
#include "apps/folkvale/sweep/sensitivity_report.hpp"

#include <fmt/format.h>
#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "apps/folkvale/plot_file.hpp"
#include "apps/folkvale/sweep/sweep_chart_colours.hpp"

namespace folkvale {

namespace {

// The outputs charted, when the runs have them.
constexpr const char* kCharted[] = {"rebirths", "zombies_highest", "matings", "shannon_at_end"};

// These count up in the order of the colours in indexPalette(); change one and the other must
// follow.
constexpr PLINT First = FirstOwnColour, Total = FirstOwnColour + 1, Effect = FirstOwnColour + 2;

std::vector<PlotFile::Rgb> indexPalette() {
    return sweepChartPalette({{0, 114, 178}, {230, 159, 0}, {0, 158, 115}});
}

// Each point's mean of each output over its complete runs; a point without one has none.
struct PointMeans {
    std::vector<std::string> names;
    std::map<std::string, std::map<std::size_t, double>> byOutput;  // output -> point -> mean
};

// Adds up a sum and a count per output and point, then divides: two seeds giving 10 and 14 make a
// mean of 12. Names keep the order in which the runs first show them, and the CSV rows follow it.
PointMeans pointMeans(const std::vector<SweepResult>& results) {
    PointMeans out;
    std::map<std::string, std::map<std::size_t, std::pair<double, int>>> sums;
    for (const auto& r : results) {
        if (r.state != RunRecord::State::Complete || !r.summary) continue;
        const auto totals = r.summary->value("totals", nlohmann::json::object());
        for (const auto& [key, value] : totals.items()) {
            if (value.is_object() || key == "samples") continue;
            if (std::find(out.names.begin(), out.names.end(), key) == out.names.end()) out.names.push_back(key);
            if (!value.is_number()) continue;
            // A new entry starts at zero for both sum and count. It is made only once a number is
            // at hand, so the division below never meets a count of 0.
            auto& [sum, count] = sums[key][r.run->point];
            sum += value.get<double>();
            ++count;
        }
    }
    for (const auto& [name, points] : sums)
        for (const auto& [point, sc] : points) out.byOutput[name][point] = sc.first / sc.second;
    return out;
}

// Maps a point's values to the unit scale of the design's ranges. The values must be numbers and
// at least as many as the ranges, in the same order; a value of another type throws.
std::vector<double> unitRow(const SweepDesign& design, const std::vector<nlohmann::json>& values) {
    std::vector<double> u;
    for (std::size_t i = 0; i < design.ranges.size(); ++i) u.push_back(design.ranges[i].unit(values[i].get<double>()));
    return u;
}

// Reads the plan's points as rows of k + 2: first A, then A with input i taken from B for each i,
// then B. With k = 3, row 2 is points 10 to 14: A is 10, the mixed ones are 11 to 13 and B is 14.
// Changing the order in which a Sobol plan lists its points would mix these up without any error.
SensitivityIndices sobolOf(const SweepPlan& plan, const std::map<std::size_t, double>& means) {
    const auto& design = *plan.design;
    const std::size_t k = design.ranges.size(), stride = k + 2;
    std::vector<double> fA, fB;
    std::vector<std::vector<double>> fAB(k), uA, uB;
    // Stops before a last row that the plan does not hold in full.
    for (std::size_t j = 0; (j + 1) * stride <= plan.points.size(); ++j) {
        const std::size_t base = j * stride;
        bool whole = true;
        for (std::size_t p = base; p < base + stride; ++p) whole = whole && means.contains(p);
        if (!whole) continue;  // a row with a point not run tells nothing
        // All five vectors grow together, once per whole row, so entry j stays the same row in
        // each even after rows were skipped.
        fA.push_back(means.at(base));
        for (std::size_t i = 0; i < k; ++i) fAB[i].push_back(means.at(base + 1 + i));
        fB.push_back(means.at(base + k + 1));
        uA.push_back(unitRow(design, plan.points[base]));
        uB.push_back(unitRow(design, plan.points[base + k + 1]));
    }
    return Sensitivity::saltelli(fA, fB, fAB, uA, uB);
}

// Needs no pairing of points: each point that has a mean is one sample, and the points without one
// are just left out.
SensitivityIndices binnedOf(const SweepPlan& plan, const std::map<std::size_t, double>& means) {
    std::vector<std::vector<double>> inputs;
    std::vector<double> outputs;
    for (const auto& [point, mean] : means) {
        inputs.push_back(unitRow(*plan.design, plan.points[point]));
        outputs.push_back(mean);
    }
    auto indices = Sensitivity::binned(inputs, outputs);
    return indices;
}

// Six significant digits, so 0.123456789 is written as 0.123457; no value gives an empty cell,
// which differs from a 0.
std::string number(const std::optional<double>& v) { return v ? fmt::format("{:.6g}", *v) : ""; }

// "metabolicRate_Day" for "templates/CitizenMan/Metabolism.metabolicRate_Day".
std::string fieldName(const std::string& path) {
    // Shortens only a path with a slash in it; another name keeps its dots.
    const auto dot = path.rfind('.');
    return dot == std::string::npos || path.find('/') == std::string::npos ? path : path.substr(dot + 1);
}

void barsPanel(const SweepPlan& plan, const SensitivityReport::Output& output, bool withTotal) {
    const auto& idx = output.indices;
    const auto k = static_cast<double>(plan.varied.size());
    // The axis shows at least 0 to 1, the range a share should have, and widens when an estimate
    // falls outside it, as sampling noise can make it do.
    double low = 0.0, high = 1.0;
    for (std::size_t i = 0; i < plan.varied.size(); ++i)
        for (const auto& v : {idx.firstOrder[i], idx.totalOrder[i]})
            if (v) {
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
    // Moves on to the next panel of the page, so the order of the calls decides where each panel
    // lands.
    pladv(0);
    plvpor(0.12, 0.95, 0.2, 0.86);
    // Bar i is centred on i + 1 and reaches 0.3 to either side, which leaves a margin at both
    // ends.
    plwind(0.4, k + 0.6, low, high * 1.15);
    // The grid goes first so that the axes and bars cover it.
    plcol0(Grid);
    plbox("", 0.0, 0, "g", 0.0, 0);
    plcol0(Ink);
    plbox("bc", 0.0, 0, "bcnstv", 0.0, 0);
    // plmtex wants a fraction of the axis, not a window coordinate: centre i + 1 less the left
    // edge 0.4, over the width k + 0.2. With two settings the first label sits at 0.6 / 2.2, about
    // 0.27.
    for (std::size_t i = 0; i < plan.varied.size(); ++i)
        plmtex("b", 1.5, (static_cast<double>(i) + 0.6) / (k + 0.2), 0.5, fieldName(plan.varied[i]).c_str());
    const std::string title =
        output.name + (withTotal ? ": Sobol indices" : ": first order indices") + fmt::format(" ({} samples)", idx.rows);
    pllab("", "share of the variance", title.c_str());
    auto bar = [](double x0, double x1, double y, PLINT colour) {
        PLFLT xs[4] = {x0, x1, x1, x0}, ys[4] = {0.0, 0.0, y, y};
        plcol0(colour);
        plfill(4, xs, ys);
    };
    for (std::size_t i = 0; i < plan.varied.size(); ++i) {
        const double x = static_cast<double>(i) + 1.0;
        // With both indices the first order takes the left half of the slot and the total the
        // right; alone, the first order fills it.
        if (idx.firstOrder[i]) bar(x - 0.3, withTotal ? x : x + 0.3, *idx.firstOrder[i], First);
        if (withTotal && idx.totalOrder[i]) bar(x, x + 0.3, *idx.totalOrder[i], Total);
    }
    plcol0(Ink);
    // Drawn after the bars, which would cover it, and needed because the axis may start below
    // zero.
    PLFLT zx[2] = {0.4, k + 0.6}, zy[2] = {0.0, 0.0};
    plline(2, zx, zy);
    if (!withTotal) return;
    PLINT options[2] = {PL_LEGEND_COLOR_BOX, PL_LEGEND_COLOR_BOX}, colours[2] = {First, Total},
          patterns[2] = {0, 0}, textColours[2] = {Ink, Ink};
    PLFLT scales[2] = {0.8, 0.8}, widths[2] = {1.0, 1.0};
    const char* labels[2] = {"first order", "total order"};
    PLFLT w = 0, h = 0;
    // The null arguments are for line and symbol entries, which a legend of colour boxes does not
    // use.
    pllegend(&w, &h, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 0.02, 0.02, 0.05, Background, Ink,
             1, 0, 0, 2, options, 0.7, 0.8, 1.6, 0.0, textColours, labels, colours, patterns, scales,
             widths, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void morrisPanel(const SweepPlan& plan, const SensitivityReport::Output& output) {
    const auto& idx = output.indices;
    double xmax = 0.0, ymax = 0.0;
    for (std::size_t i = 0; i < plan.varied.size(); ++i) {
        if (idx.morrisMuStar[i]) xmax = std::max(xmax, *idx.morrisMuStar[i]);
        if (idx.morrisSigma[i]) ymax = std::max(ymax, *idx.morrisSigma[i]);
    }
    // Leaves 30% of room for labels. When nothing is above zero the axis ends at 1, since a window
    // of no width cannot be drawn.
    xmax = xmax > 0.0 ? xmax * 1.3 : 1.0;
    ymax = ymax > 0.0 ? ymax * 1.3 : 1.0;
    pladv(0);
    plvpor(0.14, 0.95, 0.2, 0.86);
    plwind(0.0, xmax, 0.0, ymax);
    plcol0(Grid);
    plbox("g", 0.0, 0, "g", 0.0, 0);
    plcol0(Ink);
    plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
    pllab("mu* (mean |effect| over the whole range)", "sigma", (output.name + ": Morris elementary effects").c_str());
    for (std::size_t i = 0; i < plan.varied.size(); ++i) {
        if (!idx.morrisMuStar[i] || !idx.morrisSigma[i]) continue;
        PLFLT x = *idx.morrisMuStar[i], y = *idx.morrisSigma[i];
        plcol0(Effect);
        plpoin(1, &x, &y, 17);
        plcol0(Ink);
        // Labels of the points on the right go to their left, inside the panel.
        const bool right = x > xmax * 0.55;
        // The last but one argument sets which end of the text is anchored: 1 ends it at the
        // point, 0 starts it there. A largest mu* of 2 gives an axis to 2.6, so labels flip beyond
        // 1.43.
        plptex(x + (right ? -0.02 : 0.02) * xmax, y, 1.0, 0.0, right ? 1.0 : 0.0, fieldName(plan.varied[i]).c_str());
    }
}

}  // namespace

std::optional<std::vector<SensitivityReport::Output>> SensitivityReport::analyse(
    const SweepPlan& plan, const std::vector<SweepResult>& results, std::string& error) {
    if (!plan.design) {
        error = "--analyse needs a plan with a design (design = \"sobol\", \"lhs\" or \"random\")";
        return std::nullopt;
    }
    const auto means = pointMeans(results);
    std::vector<Output> out;
    for (const auto& name : means.names) {
        Output o{name, {}};
        const auto found = means.byOutput.find(name);
        const std::map<std::size_t, double> none;
        const auto& perPoint = found == means.byOutput.end() ? none : found->second;
        // Only a Sobol plan has the row layout sobolOf() relies on; the other kinds are binned.
        o.indices = plan.design->kind == SweepDesign::Kind::Sobol ? sobolOf(plan, perPoint) : binnedOf(plan, perPoint);
        out.push_back(std::move(o));
    }
    if (out.empty()) {
        error = "no run of the plan is complete, so there is nothing to analyse";
        return std::nullopt;
    }
    return out;
}

std::string SensitivityReport::csv(const SweepPlan& plan, const std::vector<Output>& outputs) {
    std::string text = "output,setting,first_order,total_order,morris_mu,morris_mu_star,morris_sigma,samples\n";
    for (const auto& o : outputs)
        for (std::size_t i = 0; i < plan.varied.size(); ++i) {
            const auto& x = o.indices;
            text += SweepTables::cell(o.name) + "," + SweepTables::cell(plan.varied[i]) + "," +
                    number(x.firstOrder[i]) + "," + number(x.totalOrder[i]) + "," + number(x.morrisMu[i]) +
                    "," + number(x.morrisMuStar[i]) + "," + number(x.morrisSigma[i]) + "," +
                    std::to_string(x.rows) + "\n";
        }
    return text;
}

bool SensitivityReport::writeChart(const std::filesystem::path& file, const SweepPlan& plan,
                                   const std::vector<Output>& outputs, std::string& error) {
    // Pointers into the caller's outputs, which stay unchanged while the chart is drawn. Panels
    // follow the order of kCharted, not that of the outputs.
    std::vector<const Output*> charted;
    for (const char* name : kCharted)
        for (const auto& o : outputs)
            if (o.name == name) charted.push_back(&o);
    // Runs with none of the preferred outputs still get a chart, of everything they have.
    if (charted.empty())
        for (const auto& o : outputs) charted.push_back(&o);
    const bool sobol = plan.design && plan.design->kind == SweepDesign::Kind::Sobol;
    // One row per output, and a second column for the Morris panel: four outputs of a Sobol design
    // make a page of 960 by 1200.
    const int columns = sobol ? 2 : 1, rows = static_cast<int>(charted.size());
    PlotFile plot;
    if (!plot.open(file, 480 * columns, 300 * rows, indexPalette(), error, columns, rows)) return false;
    plschr(0.0, 0.85);
    for (const auto* o : charted) {
        barsPanel(plan, *o, sobol);
        if (sobol) morrisPanel(plan, *o);
    }
    return plot.close(error);
}

}  // namespace folkvale
