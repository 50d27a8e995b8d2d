#pragma once

#include <plplot.h>

#include <vector>

#include "apps/folkvale/plot_file.hpp"

namespace folkvale {

// The colours every chart of a sweep starts its palette with; a chart's own colours follow,
// numbered from FirstOwnColour.
enum SweepChartColour : PLINT { Background = 0, Ink = 1, Grid = 2, FirstOwnColour = 3 };

inline std::vector<PlotFile::Rgb> sweepChartPalette(const std::vector<PlotFile::Rgb>& own) {
    std::vector<PlotFile::Rgb> palette = {{255, 255, 255}, {30, 30, 30}, {210, 210, 210}};
    palette.insert(palette.end(), own.begin(), own.end());
    return palette;
}

}  // namespace folkvale
