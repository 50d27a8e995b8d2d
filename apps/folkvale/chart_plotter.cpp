#include "apps/folkvale/chart_plotter.hpp"

#include <plplot.h>

#include <algorithm>
#include <functional>

#include "apps/folkvale/plot_file.hpp"

namespace folkvale {

namespace {

// Palette indexes.
enum Colour : PLINT {
    Background = 0,
    Ink = 1,
    Grid = 2,
    Alive = 3,
    Zombies = 4,
    Energy = 5,
    Connectedness = 6,
    Shannon = 7,
    Evenness = 8,
    FirstState = 9,  // 13 colours, one per chain state
};

std::vector<PlotFile::Rgb> palette() {
    return {{255, 255, 255},
            {30, 30, 30},
            {200, 200, 200},
            {46, 139, 87},
            {200, 40, 40},
            {230, 140, 20},
            {40, 90, 200},
            {120, 50, 160},
            {110, 110, 110},
            // chain states
            {166, 206, 227},
            {31, 120, 180},
            {178, 223, 138},
            {51, 160, 44},
            {251, 154, 153},
            {227, 26, 28},
            {253, 191, 111},
            {255, 127, 0},
            {202, 178, 214},
            {106, 61, 154},
            {255, 255, 153},
            {177, 89, 40},
            {80, 80, 80}};
}

struct Series {
    const char* label;
    PLINT colour;
    std::function<double(const PopulationSample&)> value;
};

std::vector<PLFLT> minutesOf(const std::vector<PopulationSample>& samples) {
    std::vector<PLFLT> x;
    for (const auto& s : samples) x.push_back(s.gameTime / 60.0);
    return x;
}

void frame(PLFLT xmax, PLFLT ymin, PLFLT ymax, const char* title, const char* yLabel) {
    pladv(0);
    plvpor(0.14, 0.95, 0.14, 0.86);
    plwind(0.0, xmax, ymin, ymax);
    plcol0(Grid);
    plbox("g", 0.0, 0, "g", 0.0, 0);
    plcol0(Ink);
    plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
    pllab("game time (min)", yLabel, title);
}

void legend(const std::vector<Series>& series) {
    std::vector<PLINT> options(series.size(), PL_LEGEND_LINE), colours, styles(series.size(), 1),
        textColours(series.size(), Ink);
    std::vector<PLFLT> widths(series.size(), 2.0);
    std::vector<const char*> labels;
    for (const auto& s : series) {
        colours.push_back(s.colour);
        labels.push_back(s.label);
    }
    PLFLT width = 0, height = 0;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_TOP | PL_POSITION_RIGHT | PL_POSITION_INSIDE, 0.02, 0.02, 0.08, Background,
             Ink, 1, 0, 0, static_cast<PLINT>(series.size()), options.data(), 0.8, 0.9, 2.0, 0.0,
             textColours.data(), labels.data(), nullptr, nullptr, nullptr, nullptr, colours.data(),
             styles.data(), widths.data(), nullptr, nullptr, nullptr, nullptr);
}

void linePanel(const std::vector<PopulationSample>& samples, const char* title, const char* yLabel,
               const std::vector<Series>& series) {
    const auto x = minutesOf(samples);
    const PLFLT xmax = std::max(x.empty() ? 0.0 : x.back(), 1e-3);
    PLFLT ymin = 0.0, ymax = 0.0;
    for (const auto& s : series)
        for (const auto& sample : samples) {
            ymin = std::min(ymin, s.value(sample));
            ymax = std::max(ymax, s.value(sample));
        }
    // Room above the lines for the legend.
    ymax = ymax <= ymin ? ymin + 1.0 : ymax + (ymax - ymin) * 0.3;
    frame(xmax, ymin, ymax, title, yLabel);
    plwidth(2.0);
    for (const auto& s : series) {
        std::vector<PLFLT> y;
        for (const auto& sample : samples) y.push_back(s.value(sample));
        plcol0(s.colour);
        if (y.size() == 1)
            plpoin(1, x.data(), y.data(), 17);
        else if (!y.empty())
            plline(static_cast<PLINT>(y.size()), x.data(), y.data());
    }
    plwidth(1.0);
    legend(series);
}

// Shares of the citizens in each chain state, stacked from state 0 upward.
void statePanel(const std::vector<PopulationSample>& samples) {
    const auto x = minutesOf(samples);
    const PLFLT xmax = std::max(x.empty() ? 0.0 : x.back(), 1e-3);
    pladv(0);
    plvpor(0.14, 0.72, 0.14, 0.86);
    plwind(0.0, xmax, 0.0, 1.0);
    const std::size_t n = samples.size();
    std::vector<PLFLT> below(n, 0.0);
    for (std::size_t state = 0; state < kChainStateTitles.size() && n > 1; ++state) {
        std::vector<PLFLT> above(n);
        for (std::size_t i = 0; i < n; ++i) {
            int total = 0;
            for (int c : samples[i].chainStates) total += c;
            const double share =
                total > 0 ? static_cast<double>(samples[i].chainStates[state]) / total : 0.0;
            above[i] = below[i] + share;
        }
        // One band: along the top edge forward, back along the bottom edge.
        std::vector<PLFLT> px(x.begin(), x.end()), py(above.begin(), above.end());
        for (std::size_t i = n; i-- > 0;) {
            px.push_back(x[i]);
            py.push_back(below[i]);
        }
        plcol0(FirstState + static_cast<PLINT>(state));
        plfill(static_cast<PLINT>(px.size()), px.data(), py.data());
        below = std::move(above);
    }
    plcol0(Ink);
    plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
    pllab("game time (min)", "share of citizens", "Chain states");

    const std::size_t count = kChainStateTitles.size();
    std::vector<PLINT> options(count, PL_LEGEND_COLOR_BOX), boxColours, patterns(count, 0),
        textColours(count, Ink);
    std::vector<PLFLT> scales(count, 0.8), lineWidths(count, 1.0);
    std::vector<std::string> titles;
    std::vector<const char*> labels;
    for (std::size_t i = 0; i < count; ++i) {
        boxColours.push_back(FirstState + static_cast<PLINT>(i));
        titles.emplace_back(kChainStateTitles[i]);
    }
    for (const auto& t : titles) labels.push_back(t.c_str());
    PLFLT width = 0, height = 0;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND, PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.02,
             0.0, 0.04, Background, Ink, 1, 0, 0, static_cast<PLINT>(count), options.data(), 0.6,
             0.7, 1.6, 0.0, textColours.data(), labels.data(), boxColours.data(), patterns.data(),
             scales.data(), lineWidths.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr);
}

}  // namespace

bool ChartPlotter::write(const std::filesystem::path& file,
                         const std::vector<PopulationSample>& samples, const std::string& title,
                         std::string& error) {
    PlotFile plot;
    if (!plot.open(file, 1400, 1000, palette(), error, 2, 2)) return false;
    plschr(0.0, 0.9);
    linePanel(samples, ("Population - " + title).c_str(), "citizens",
              {{"alive", Alive, [](const PopulationSample& s) { return double(s.citizensAlive); }},
               {"zombies", Zombies, [](const PopulationSample& s) { return double(s.zombies); }}});
    linePanel(samples, "Energy and connectedness", "mean over living citizens",
              {{"energy", Energy, [](const PopulationSample& s) { return s.energyMean; }},
               {"connectedness", Connectedness,
                [](const PopulationSample& s) { return s.connectednessMean; }}});
    linePanel(samples, "Diversity", "index",
              {{"Shannon H", Shannon, [](const PopulationSample& s) { return s.shannon; }},
               {"evenness", Evenness, [](const PopulationSample& s) { return s.evenness; }}});
    statePanel(samples);
    return plot.close(error);
}

}  // namespace folkvale
