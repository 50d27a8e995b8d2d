/*
 * Draws a sweep as a grid of PLplot panels, a row per varied setting and a column per entry of
 * kFigures. write() opens the plot and builds one Axis per setting, and panel() sorts the
 * summarised runs into groups, sizes the window from their values and draws them. PLplot draws
 * into a current stream, so each panel depends on the plot being open and on the pladv call that
 * moves to the next cell; the order of the loops in write() is therefore the layout.
 */
#include "apps/folkvale/sweep/sweep_chart.hpp"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "apps/folkvale/plot_file.hpp"
#include "apps/folkvale/sweep/sweep_chart_colours.hpp"

namespace folkvale {

namespace {

struct Figure {
    const char* key;  // in the summary's totals
    const char* title;
};
constexpr Figure kFigures[] = {{"rebirths", "rebirths"},
                               {"zombies_highest", "most zombies at once"},
                               {"matings", "matings"},
                               {"shannon_at_end", "diversity H at the end"}};

// A group's line uses FirstGroup + g and its band the colour kGroupColours further on, so
// palette() has to list all the lines first and then the bands in the same order.
constexpr PLINT FirstGroup = FirstOwnColour;
constexpr int kGroupColours = 6;

// A band colour goes three quarters of the way to white: a red of 31 becomes 31 + 224 * 3 / 4 =
// 199.
std::vector<PlotFile::Rgb> palette() {
    std::vector<PlotFile::Rgb> p;
    const PlotFile::Rgb lines[kGroupColours] = {{31, 120, 180}, {227, 26, 28},  {51, 160, 44},
                                                {255, 127, 0},  {106, 61, 154}, {177, 89, 40}};
    for (const auto& c : lines) p.push_back(c);
    // The bands: each line's colour, washed out.
    for (const auto& c : lines)
        p.push_back({static_cast<std::uint8_t>(c.r + (255 - c.r) * 3 / 4),
                     static_cast<std::uint8_t>(c.g + (255 - c.g) * 3 / 4),
                     static_cast<std::uint8_t>(c.b + (255 - c.b) * 3 / 4)});
    return sweepChartPalette(p);
}

// The input must be sorted and not empty, since size() - 1 would wrap around; bandOf() sees to
// both. For {1, 2, 3, 4} and p = 0.1, at is 0.3 and the result 1.3.
double quantile(const std::vector<double>& sorted, double p) {
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const auto above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// The values of one varied setting, in the order first met, and where each sits on x.
struct Axis {
    std::vector<nlohmann::json> values;
    bool numeric = true;
    // Text and other non-numeric values sit at 0, 1, 2 and so on by their position in values, so v
    // has to be one of the values axisOf() gathered.
    double x(const nlohmann::json& v) const {
        if (numeric) return v.get<double>();
        return static_cast<double>(std::find(values.begin(), values.end(), v) - values.begin());
    }
};

// One value that is not a number makes the whole axis categorical, and then the order of first
// appearance is kept. A numeric axis is sorted because panel() takes its ends from front() and
// back().
Axis axisOf(const SweepPlan& plan, std::size_t setting) {
    Axis axis;
    for (const auto& point : plan.points) {
        const auto& v = point[setting];
        if (std::find(axis.values.begin(), axis.values.end(), v) == axis.values.end())
            axis.values.push_back(v);
        if (!v.is_number()) axis.numeric = false;
    }
    if (axis.numeric)
        std::sort(axis.values.begin(), axis.values.end(),
                  [](const auto& a, const auto& b) { return a.template get<double>() < b.template get<double>(); });
    return axis;
}

// "Metabolism.metabolicRate_Day" for "templates/CitizenMan/Metabolism.metabolicRate_Day".
std::string shortName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The other settings' values of a point, as a legend label.
std::string groupLabel(const SweepPlan& plan, std::size_t setting, const SweepRun& run) {
    std::string label;
    // A design's points share no values: one cloud of points per setting.
    if (plan.design) return label;
    for (std::size_t i = 0; i < plan.varied.size(); ++i) {
        if (i == setting) continue;
        // A name without a dot is kept whole: find() gives npos, and npos + 1 wraps to 0.
        const std::string name = shortName(plan.varied[i]);
        label += (label.empty() ? "" : ", ") + name.substr(name.find('.') + 1) + " " +
                 SweepPlan::valueText(run.values[i]);
    }
    return label;
}

void panel(const SweepPlan& plan, std::size_t setting, const Axis& axis, const Figure& figure,
           const std::vector<SweepResult>& results) {
    // group label -> x -> values
    std::vector<std::string> groups;
    std::map<std::string, std::map<double, std::vector<double>>> data;
    for (const auto& r : results) {
        if (!r.summary) continue;
        const auto& totals = (*r.summary)["totals"];
        // The key is tested first because operator[] on a const JSON object requires it to exist.
        if (!totals.contains(figure.key) || !totals[figure.key].is_number()) continue;
        const std::string g = groupLabel(plan, setting, *r.run);
        if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
        data[g][axis.x(r.run->values[setting])].push_back(totals[figure.key].get<double>());
    }
    double xmin = axis.numeric ? axis.values.front().get<double>() : 0.0;
    double xmax = axis.numeric ? axis.values.back().get<double>()
                               : static_cast<double>(axis.values.size() - 1);
    // A lone value gets half a unit on each side, as the window needs a width above zero.
    const double pad = xmax > xmin ? (xmax - xmin) * 0.05 : 0.5;
    xmin -= pad;
    xmax += pad;
    double ymin = 0.0, ymax = 0.0;
    for (const auto& [g, byX] : data)
        for (const auto& [x, values] : byX)
            for (double v : values) {
                ymin = std::min(ymin, v);
                ymax = std::max(ymax, v);
            }
    // Starting from 0 keeps zero in view. The room above the data is larger when a legend will
    // cover it: values up to 100 give a top of 135 with several groups and 110 with one. If every
    // value is zero the window is 0 to 1.
    ymax = ymax <= ymin ? ymin + 1.0 : ymax + (ymax - ymin) * (groups.size() > 1 ? 0.35 : 0.1);

    pladv(0);
    plvpor(0.15, 0.95, 0.16, 0.86);
    plwind(xmin, xmax, ymin, ymax);
    plcol0(Grid);
    plbox("g", 0.0, 0, "g", 0.0, 0);
    plcol0(Ink);
    plbox(axis.numeric ? "bcnst" : "bc", 0.0, 0, "bcnstv", 0.0, 0);
    // plmtex takes its position as a fraction of the viewport's width. With three values the
    // window is -0.1 to 2.1, so the middle label lands at 1.1 / 2.2 = 0.5.
    if (!axis.numeric)
        for (std::size_t i = 0; i < axis.values.size(); ++i)
            plmtex("b", 1.5, (static_cast<double>(i) - xmin) / (xmax - xmin), 0.5,
                   SweepPlan::valueText(axis.values[i]).c_str());
    pllab(shortName(plan.varied[setting]).c_str(), "", figure.title);

    if (plan.design) {
        // A design's points mix every other setting's values: each run is a point of its own.
        std::vector<PLFLT> xs, ys;
        // groupLabel() gives every run of a design the empty label, so this one entry holds them
        // all.
        for (const auto& [x, values] : data[""])
            for (double v : values) {
                xs.push_back(x);
                ys.push_back(v);
            }
        plcol0(FirstGroup);
        plpoin(static_cast<PLINT>(xs.size()), xs.data(), ys.data(), 17);
        return;
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Colours repeat from the seventh group on.
        const PLINT colour = FirstGroup + static_cast<PLINT>(g % kGroupColours);
        std::vector<PLFLT> xs, lows, mids, highs;
        for (const auto& [x, values] : data[groups[g]]) {
            const auto band = SweepChart::bandOf(values);
            xs.push_back(x);
            lows.push_back(band.p10);
            mids.push_back(band.median);
            highs.push_back(band.p90);
        }
        if (xs.size() > 1) {
            std::vector<PLFLT> px(xs), py(highs);
            // The polygon goes along the highs from left to right and back along the lows from
            // right to left, so its outline does not cross itself.
            for (std::size_t i = xs.size(); i-- > 0;) {
                px.push_back(xs[i]);
                py.push_back(lows[i]);
            }
            plcol0(colour + kGroupColours);
            plfill(static_cast<PLINT>(px.size()), px.data(), py.data());
        }
        plcol0(colour);
        plwidth(2.0);
        // With a single x there is no area to fill, and this bar alone shows the band.
        for (std::size_t i = 0; i < xs.size(); ++i) {
            PLFLT bx[2] = {xs[i], xs[i]}, by[2] = {lows[i], highs[i]};
            plline(2, bx, by);
        }
        if (xs.size() > 1) plline(static_cast<PLINT>(xs.size()), xs.data(), mids.data());
        plpoin(static_cast<PLINT>(xs.size()), xs.data(), mids.data(), 17);
        plwidth(1.0);
    }
    // A lone group with an empty label means no other setting varies, so a legend would say
    // nothing.
    if (groups.size() > 1 || (!groups.empty() && !groups.front().empty())) {
        const auto n = static_cast<PLINT>(groups.size());
        std::vector<PLINT> options(groups.size(), PL_LEGEND_LINE), colours, styles(groups.size(), 1),
            textColours(groups.size(), Ink);
        std::vector<PLFLT> widths(groups.size(), 2.0);
        // These pointers lead into the strings of groups, which must not change before pllegend
        // returns.
        std::vector<const char*> labels;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            colours.push_back(FirstGroup + static_cast<PLINT>(g % kGroupColours));
            labels.push_back(groups[g].c_str());
        }
        PLFLT width = 0, height = 0;
        pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
                 PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 0.02, 0.02, 0.06,
                 Background, Ink, 1, 0, 0, n, options.data(), 0.7, 0.8, 1.6, 0.0,
                 textColours.data(), labels.data(), nullptr, nullptr, nullptr, nullptr,
                 colours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace

// The values are taken by copy so that sorting leaves the caller's order alone.
SweepChart::Band SweepChart::bandOf(std::vector<double> values) {
    if (values.empty()) return {0.0, 0.0, 0.0};
    std::sort(values.begin(), values.end());
    return {quantile(values, 0.1), quantile(values, 0.5), quantile(values, 0.9)};
}

bool SweepChart::write(const std::filesystem::path& file, const SweepPlan& plan,
                       const std::vector<SweepResult>& results, std::string& error) {
    if (plan.varied.empty()) {
        error = "the plan varies no setting, so there is nothing to draw";
        return false;
    }
    constexpr int columns = static_cast<int>(std::size(kFigures));
    const int rows = static_cast<int>(plan.varied.size());
    PlotFile plot;
    if (!plot.open(file, 360 * columns, 330 * rows, palette(), error, columns, rows)) return false;
    plschr(0.0, 0.85);
    for (std::size_t s = 0; s < plan.varied.size(); ++s) {
        // The axis covers all the plan's points, not just the finished runs, so a row's panels
        // share one x range even while runs are missing.
        const Axis axis = axisOf(plan, s);
        for (const auto& figure : kFigures) panel(plan, s, axis, figure, results);
    }
    return plot.close(error);
}

}  // namespace folkvale
