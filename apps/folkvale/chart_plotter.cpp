/*
 * Draws the run's samples as six panels with PLplot: five of lines and one of stacked shares. Each
 * line is described by a Series, whose function pulls one value out of a sample; linePanel()
 * scales the axes to those values, draws the lines and adds the legend. PLplot keeps the current
 * panel, colour and line width as global state, so the order of the drawing calls matters, and
 * each panel moves on to the next place on the page by itself.
 */
#include "apps/folkvale/chart_plotter.hpp"

#include <plplot.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "apps/folkvale/plot_file.hpp"

namespace folkvale {

namespace {

// Palette indexes.
enum Colour : PLINT {
    // These numbers are positions in the list palette() returns, so both must keep the same order
    // and length: 0 to 28, 29 colours. PLplot takes colour 0 as the background.
    Background = 0,
    Ink = 1,
    Grid = 2,
    Alive = 3,
    Zombies = 4,
    Energy = 5,
    Connectedness = 6,
    Shannon = 7,
    Evenness = 8,
    // Takes up 9 to 21, so the event colours start at 22. Another chain state needs one more
    // colour in palette() and a larger step to the next entry.
    FirstState = 9,  // 13 colours, one per chain state
    // The per-interval events: Okabe-Ito colours, told apart by colour-blind readers too.
    BecameZombie = FirstState + 13,
    Rebirths,
    Matings,
    Trades,
    LinksStarted,
    LinksEnded,
    LinksInProgress,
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
            {80, 80, 80},
            // per-interval events
            {213, 94, 0},
            {0, 114, 178},
            {204, 121, 167},
            {230, 159, 0},
            {0, 158, 115},
            {86, 180, 233},
            {0, 0, 0}};
}

// One line of a panel. The label is a bare pointer, so its text must outlive the drawing; the
// callers use literals.
struct Series {
    const char* label;
    PLINT colour;
    // Empty where the sample has no value (a mean over nobody): the line breaks there.
    std::function<std::optional<double>(const PopulationSample&)> value;
};

double count(int n) { return static_cast<double>(n); }

// Result has one entry per sample, at the same index, which the panels use to pair x with values.
std::vector<PLFLT> minutesOf(const std::vector<PopulationSample>& samples) {
    std::vector<PLFLT> x;
    for (const auto& s : samples) x.push_back(s.gameTime / 60.0);
    return x;
}

void frame(PLFLT xmax, PLFLT ymin, PLFLT ymax, const char* title, const char* yLabel) {
    // Moves to the next part of the page, so the order in which panels are drawn decides where
    // they stand.
    pladv(0);
    plvpor(0.14, 0.95, 0.14, 0.86);
    plwind(0.0, xmax, ymin, ymax);
    plcol0(Grid);
    // The grid is drawn before the box so the ink-coloured axes lie on top of it. Zeros for
    // interval and subticks let PLplot choose them.
    plbox("g", 0.0, 0, "g", 0.0, 0);
    plcol0(Ink);
    plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
    pllab("game time (min)", yLabel, title);
}

void legend(const std::vector<Series>& series) {
    // pllegend reads one entry per line from each of these arrays, so all must be as long as
    // series. The null arguments belong to boxes and symbols, which line entries do not use.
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
    // The last sample's time is taken as the largest, so samples must be in time order. The lower
    // bound of 0.001 keeps the window from having zero width with no samples or just one at time
    // 0.
    const PLFLT xmax = std::max(x.empty() ? 0.0 : x.back(), 1e-3);
    // Starting both at 0 keeps the zero line in the picture. Values up to 100 then give an axis to
    // 130, while a panel with nothing but zeros, or no values, gets 0 to 1.
    PLFLT ymin = 0.0, ymax = 0.0;
    for (const auto& s : series)
        for (const auto& sample : samples)
            if (const auto v = s.value(sample)) {
                ymin = std::min(ymin, *v);
                ymax = std::max(ymax, *v);
            }
    // Room above the lines for the legend.
    ymax = ymax <= ymin ? ymin + 1.0 : ymax + (ymax - ymin) * 0.3;
    frame(xmax, ymin, ymax, title, yLabel);
    plwidth(2.0);
    for (const auto& s : series) {
        plcol0(s.colour);
        // One stretch of consecutive values at a time; a lone value is a dot.
        std::vector<PLFLT> px, py;
        // Draws the stretch gathered so far and empties it; with nothing gathered it does nothing,
        // so several gaps in a row are harmless. The values 3, 4, none, 5 give a line from 3 to 4
        // and a dot at 5.
        const auto draw = [&px, &py] {
            if (px.size() == 1) plpoin(1, px.data(), py.data(), 17);
            if (px.size() > 1) plline(static_cast<PLINT>(px.size()), px.data(), py.data());
            px.clear();
            py.clear();
        };
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (const auto v = s.value(samples[i])) {
                px.push_back(x[i]);
                py.push_back(*v);
            } else {
                draw();
            }
        }
        // The last stretch has no gap after it to trigger the drawing.
        draw();
    }
    // The width is global in PLplot, so it is put back before the next panel draws its axes.
    plwidth(1.0);
    legend(series);
}

// Shares of the citizens in each chain state, stacked from state 0 upward.
void statePanel(const std::vector<PopulationSample>& samples) {
    const auto x = minutesOf(samples);
    const PLFLT xmax = std::max(x.empty() ? 0.0 : x.back(), 1e-3);
    pladv(0);
    // Ends at 0.62 instead of the 0.95 of frame(), which leaves room on the right for the legend
    // outside the axes.
    plvpor(0.14, 0.62, 0.14, 0.86);
    plwind(0.0, xmax, 0.0, 1.0);
    const std::size_t n = samples.size();
    std::vector<PLFLT> below(n, 0.0);
    // A band needs two samples to have any width; with fewer, only the axes and the legend are
    // drawn.
    for (std::size_t state = 0; state < kChainStateTitles.size() && n > 1; ++state) {
        std::vector<PLFLT> above(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Shares are of the sum over the states, not of the citizens alive, so the stack
            // reaches 1 wherever someone is counted. Counts of 2, 3 and 5 put the band tops at
            // 0.2, 0.5 and 1.0; a sample with nobody gives bands of no height.
            int total = 0;
            for (int c : samples[i].chainStates) total += c;
            const double share =
                total > 0 ? static_cast<double>(samples[i].chainStates[state]) / total : 0.0;
            above[i] = below[i] + share;
        }
        // One band: along the top edge forward, back along the bottom edge.
        std::vector<PLFLT> px(x.begin(), x.end()), py(above.begin(), above.end());
        // The test comes before the decrement, so the unsigned index runs from n - 1 down to 0
        // without wrapping.
        for (std::size_t i = n; i-- > 0;) {
            px.push_back(x[i]);
            py.push_back(below[i]);
        }
        plcol0(FirstState + static_cast<PLINT>(state));
        plfill(static_cast<PLINT>(px.size()), px.data(), py.data());
        // This band's top edge is the floor of the next one. Nothing reads above after the move.
        below = std::move(above);
    }
    // The axes come after the bands, which would otherwise paint over them.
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
        titles.emplace_back(kChainStateLegends[i]);
    }
    // Pointers are taken only once titles is complete: growing the vector can move its strings and
    // leave earlier pointers dangling.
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
    using S = PopulationSample;
    using V = std::optional<double>;
    PlotFile plot;
    // Six panels follow, matching the 2 by 3 asked for here. Nothing is drawn when the file cannot
    // be opened, and error then comes from open().
    if (!plot.open(file, 1400, 1500, palette(), error, 2, 3)) return false;
    // The 0.0 keeps the default character height and 0.9 scales it. It has to follow open() and
    // precede the panels it is meant for.
    plschr(0.0, 0.9);
    // Zombie phases are often shorter than the sampling step: the most at once within each
    // interval, not the count at the sample.
    linePanel(samples, ("Population - " + title).c_str(), "citizens",
              {{"alive", Alive, [](const S& s) -> V { return count(s.citizensAlive); }},
               {"zombies (most at once)", Zombies,
                [](const S& s) -> V { return count(s.interval.zombiesMost); }}});
    // These values do not go through count(), so an empty mean reaches linePanel() as a gap and is
    // not drawn as 0.
    linePanel(samples, "Energy and connectedness", "mean over living citizens",
              {{"energy", Energy, [](const S& s) { return s.energyMean; }},
               {"connectedness", Connectedness, [](const S& s) { return s.connectednessMean; }}});
    linePanel(samples, "Diversity", "index",
              {{"Shannon H", Shannon, [](const S& s) { return s.shannon; }},
               {"evenness", Evenness, [](const S& s) { return s.evenness; }}});
    // The four lines share one vertical scale, set by the most frequent kind of event.
    linePanel(samples, "Events in each interval", "events since the previous sample",
              {{"became zombie", BecameZombie,
                [](const S& s) -> V { return count(s.interval.becameZombie); }},
               {"rebirths", Rebirths, [](const S& s) -> V { return count(s.interval.rebirths); }},
               {"matings", Matings, [](const S& s) -> V { return count(s.interval.matings); }},
               {"trades", Trades, [](const S& s) -> V { return count(s.interval.trades); }}});
    linePanel(samples, "Links", "links",
              {{"started in the interval", LinksStarted,
                [](const S& s) -> V { return count(s.interval.linksStarted); }},
               {"ended in the interval", LinksEnded,
                [](const S& s) -> V { return count(s.interval.linksEnded); }},
               {"in progress", LinksInProgress,
                [](const S& s) -> V { return count(s.linksInProgress); }}});
    statePanel(samples);
    plot.close();
    return true;
}

}  // namespace folkvale
