/*
 * Draws the town from above into an image with PLplot. TownMapPlotter::write opens the output,
 * asks boundsOf for a square window in metres, then paints in layers: mesh, obstacles, people,
 * workers, anchor rings and names, and last the axes and legend. Later layers cover earlier ones,
 * so the order of the calls is the stacking order. The helpers share PLplot's global state
 * (current colour, text size, pen width, window) and pass little of it as arguments, so each
 * relies on what was set before it. Colours are palette indices, which ties the Colour enum to
 * palette().
 */
#include "apps/folkvale/town_map_plotter.hpp"

#include "apps/folkvale/label_placer.hpp"

#include <plplot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "apps/folkvale/plot_file.hpp"

namespace folkvale {

namespace {

// Each value is an index into the list palette() returns, so a new entry needs its colour at the
// same place there. FirstActivity must stay last, because the activities take the indices from it
// upwards.
enum Colour : PLINT {
    Background = 0,
    Ink = 1,
    Ground = 2,
    MeshEdge = 3,
    Obstacle = 4,
    Anchor = 5,
    Worker = 6,
    Water = 7,
    WaterEdge = 8,
    FirstActivity = 9,  // one per Activity
};

constexpr const char* kWaterTag = "Water";

// The nine fixed colours stand in the order of Colour, 0 to 8. The activity colours follow from
// index 9, so activity number 2 is drawn with colour 11.
std::vector<PlotFile::Rgb> palette() {
    std::vector<PlotFile::Rgb> colours = {{255, 255, 255}, {30, 30, 30},    {226, 232, 214},
                                          {190, 200, 175}, {120, 105, 95},  {60, 60, 60},
                                          {150, 150, 150}, {150, 200, 235}, {40, 100, 160}};
    for (const auto& c : kActivityColours) colours.push_back({c[0], c[1], c[2]});
    return colours;
}

// Starts inside out (minimum above maximum), so the first point added sets all four sides, and
// empty() can tell that nothing was added. Height is ignored.
struct Bounds {
    double xmin = std::numeric_limits<double>::max(), xmax = -std::numeric_limits<double>::max();
    double zmin = std::numeric_limits<double>::max(), zmax = -std::numeric_limits<double>::max();
    void add(const platform::Vector3& p) {
        xmin = std::min(xmin, double(p.x));
        xmax = std::max(xmax, double(p.x));
        zmin = std::min(zmin, double(p.z));
        zmax = std::max(zmax, double(p.z));
    }
    bool empty() const { return xmin > xmax; }
};

Bounds boundsOf(const TownMapPlotter::Content& c) {
    Bounds b;
    for (const auto& v : c.mesh.vertices) b.add(v);
    for (const auto& o : c.view.obstacles)
        for (const auto& corner : o.box.corners()) b.add(corner);
    for (const auto& a : c.view.anchors) b.add(a.position);
    for (const auto& w : c.view.workers) b.add(w.position);
    for (const auto& p : c.view.people) b.add(p.position);
    // With nothing to show, a 20 m square round the origin stands in, since the untouched limits
    // would give a meaningless window.
    if (b.empty()) {
        b.add({-10, 0, -10});
        b.add({10, 0, 10});
    }
    // A square window with a margin, so the picture keeps the town's proportions.
    const double cx = (b.xmin + b.xmax) / 2, cz = (b.zmin + b.zmax) / 2;
    // The longer side decides, with 4% added: a town of 100 by 60 m gets half = 52, so both axes
    // span 104 m. The floor of 1.0 keeps the window from having no width when there is a single
    // point.
    const double half = std::max({b.xmax - b.xmin, b.zmax - b.zmin, 1.0}) / 2 * 1.04;
    return {cx - half, cx + half, cz - half, cz + half};
}

// Fills with the current colour, which the caller sets first, and leaves Ink as the current
// colour. A caller drawing several squares must therefore set its colour before each one.
void square(const platform::Vector3& centre, double half) {
    PLFLT x[4] = {centre.x - half, centre.x + half, centre.x + half, centre.x - half};
    PLFLT y[4] = {centre.z - half, centre.z - half, centre.z + half, centre.z + half};
    plfill(4, x, y);
    plcol0(Ink);
    // plfill closes its polygon itself, but plline does not, so the outline repeats the first
    // corner.
    PLFLT lx[5] = {x[0], x[1], x[2], x[3], x[0]}, ly[5] = {y[0], y[1], y[2], y[3], y[0]};
    plline(5, lx, ly);
}

void drawMesh(const platform::NavMeshTriangulation& mesh) {
    const auto& v = mesh.vertices;
    // Three indices make a triangle. Testing i + 2 leaves out an incomplete group at the end: with
    // 7 indices, only i = 0 and i = 3 are drawn.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        PLFLT x[4], y[4];
        for (int k = 0; k < 3; ++k) {
            const auto& p = v[static_cast<std::size_t>(mesh.indices[i + k])];
            x[k] = p.x;
            y[k] = p.z;
        }
        x[3] = x[0];
        y[3] = y[0];
        plcol0(Ground);
        plfill(3, x, y);
        plcol0(MeshEdge);
        plline(4, x, y);
    }
}

// An obstacle's footprint: the bottom face of its box; water in its own colours.
void drawObstacle(const TownView::Obstacle& obstacle) {
    const auto c = obstacle.box.corners();
    const bool water = obstacle.tag == kWaterTag;
    // Corners 0, 1, 5, 4 run around the bottom face (bit 1 of a corner index is up).
    const std::array<int, 4> ring = {0, 1, 5, 4};
    PLFLT x[5], y[5];
    for (int k = 0; k < 4; ++k) {
        x[k] = c[static_cast<std::size_t>(ring[k])].x;
        y[k] = c[static_cast<std::size_t>(ring[k])].z;
    }
    x[4] = x[0];
    y[4] = y[0];
    plcol0(water ? Water : Obstacle);
    plfill(4, x, y);
    plcol0(water ? WaterEdge : Ink);
    plline(5, x, y);
}

// A person's disc with a dark rim, so light colours show on the light ground.
void person(const TownView::Person& p) {
    // Followers get a smaller disc than everyone else, so they stand out by size as well as
    // colour. Radii are in metres.
    const double radius = p.activity == Activity::Following ? 0.55 : 0.8;
    constexpr int sides = 12;
    std::array<PLFLT, sides + 1> x{}, y{};
    // Runs to sides inclusive, so the 13th point falls back on the first and closes the rim; the
    // fill needs only the first 12.
    for (int i = 0; i <= sides; ++i) {
        const double a = 2.0 * M_PI * i / sides;
        x[static_cast<std::size_t>(i)] = p.position.x + radius * std::cos(a);
        y[static_cast<std::size_t>(i)] = p.position.z + radius * std::sin(a);
    }
    plcol0(FirstActivity + static_cast<PLINT>(p.activity));
    plfill(sides, x.data(), y.data());
    plcol0(Ink);
    plline(sides + 1, x.data(), y.data());
}

void drawLegend() {
    std::vector<std::string> names = {"anchor", "worker", "water"};
    std::vector<PLINT> colours = {Anchor, Worker, Water};
    for (std::size_t i = 0; i < kActivityNames.size(); ++i) {
        names.emplace_back(kActivityNames[i]);
        colours.push_back(FirstActivity + static_cast<PLINT>(i));
    }
    const auto count = static_cast<PLINT>(names.size());
    std::vector<const char*> labels;
    // The labels point into the strings of names, so names must be complete before this loop and
    // must outlive the pllegend call.
    for (const auto& n : names) labels.push_back(n.c_str());
    std::vector<PLINT> options(names.size(), PL_LEGEND_COLOR_BOX), patterns(names.size(), 0),
        textColours(names.size(), Ink);
    std::vector<PLFLT> scales(names.size(), 0.8), widths(names.size(), 1.0);
    PLFLT w = 0, h = 0;
    // All entries are colour boxes, so the line and symbol arrays at the end can be null. The
    // legend stands outside the viewport, in the strip that write leaves free on the right.
    pllegend(&w, &h, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.03, 0.0, 0.05, Background, Ink, 1, 0, 0,
             count, options.data(), 0.8, 0.9, 2.0, 0.0, textColours.data(), labels.data(),
             colours.data(), patterns.data(), scales.data(), widths.data(), nullptr, nullptr,
             nullptr, nullptr, nullptr, nullptr, nullptr);
}


// Used both for the rings write draws and for the gap that keeps names off them, so the two stay
// in step.
constexpr double kAnchorRing = 2.5;  // metres

// The anchors' names, placed apart: none overlaps another or another's ring, all inside the
// map (a city's anchors stand closer than their names are long). The placer works with y
// down, so the map's z goes in negated; sizes are in metres, from the text's size on the page.
void drawAnchorNames(const std::vector<TownView::Place>& anchors, const Bounds& b) {
    // Reads the text height in millimetres as currently scaled, so write must set the text scale,
    // viewport and window before calling this.
    PLFLT defaultHeight = 0, height = 0;
    plgchr(&defaultHeight, &height);
    PLFLT pageX0 = 0, pageX1 = 0, pageY0 = 0, pageY1 = 0;
    plgspa(&pageX0, &pageX1, &pageY0, &pageY1);
    PLFLT viewX0 = 0, viewX1 = 0, viewY0 = 0, viewY1 = 0;
    plgvpd(&viewX0, &viewX1, &viewY0, &viewY1);
    // Viewport share times page size gives millimetres, divided by the metres shown: 140 mm for
    // 100 m is 1.4 mm per metre. Ten letters 3 mm high then take (8 + 0.6) * 3 / 1.4, about 18.4
    // m.
    const double mmPerX = (viewX1 - viewX0) * (pageX1 - pageX0) / (b.xmax - b.xmin);
    const double mmPerZ = (viewY1 - viewY0) * (pageY1 - pageY0) / (b.zmax - b.zmin);
    std::vector<std::string> texts;
    std::vector<LabelPlacer::Label> labels;
    for (const auto& a : anchors) {
        texts.push_back(a.nearestPlace.empty() ? a.name : a.name + " (" + a.nearestPlace + ")");
        // An average letter of the map's sans font is about 0.8 of the text's height wide.
        const double width = (0.8 * static_cast<double>(texts.back().size()) + 0.6) * height / mmPerX;
        labels.push_back({a.position.x, -a.position.z, static_cast<float>(width),
                          static_cast<float>(1.5 * height / mmPerZ),
                          static_cast<float>(kAnchorRing + 1.0)});
    }
    // With z negated, the upper edge of the map is -zmax: z from 10 to 110 becomes y from -110 to
    // -10.
    const platform::Rect map{static_cast<float>(b.xmin), static_cast<float>(-b.zmax),
                             static_cast<float>(b.xmax - b.xmin), static_cast<float>(b.zmax - b.zmin)};
    const auto placed = LabelPlacer::place(labels, {}, map);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // A name the placer found no room for is left out; its ring is already drawn by write.
        if (!placed[i]) continue;
        const platform::Rect& r = *placed[i];
        const double cx = r.x + r.width * 0.5, cz = -(r.y + r.height * 0.5);
        // A name pushed away from its ring is tied back to it.
        const double nx = std::clamp(double(labels[i].x), double(r.x), double(r.xMax()));
        // Clamping the anchor into the label's rectangle gives the label's nearest point, turned
        // back into map z.
        const double nz = -std::clamp(double(labels[i].y), double(r.y), double(r.yMax()));
        const double ax = labels[i].x, az = -labels[i].y;
        // The gap is 3.5 m, so the tie line appears once the label is more than 7 m from the
        // anchor's centre.
        if (std::hypot(nx - ax, nz - az) > 2.0 * labels[i].gap) {
            plcol0(Anchor);
            PLFLT lx[2] = {ax, nx}, ly[2] = {az, nz};
            plline(2, lx, ly);
        }
        plcol0(Anchor);
        plptex(cx, cz, 1.0, 0.0, 0.5, texts[i].c_str());
    }
}
}  // namespace

bool TownMapPlotter::write(const std::filesystem::path& file, const Content& c,
                           std::string& error) {
    PlotFile plot;
    if (!plot.open(file, 1300, 1050, palette(), error)) return false;
    const Bounds b = boundsOf(c);
    pladv(0);
    // The fixed aspect of 1.0, together with the square window, gives x and z the same scale, so
    // circles stay round.
    plvpas(0.10, 0.80, 0.10, 0.93, 1.0);
    plwind(b.xmin, b.xmax, b.zmin, b.zmax);

    drawMesh(c.mesh);
    for (const auto& o : c.view.obstacles) drawObstacle(o);
    for (const auto& p : c.view.people) person(p);
    for (const auto& w : c.view.workers) {
        plcol0(Worker);
        square(w.position, 1.0);
    }
    // Set before drawAnchorNames, which measures the names at this scale; it goes back to 1.0
    // afterwards for the axes and title.
    plschr(0.0, 0.8);
    for (const auto& a : c.view.anchors) {
        plcol0(Anchor);
        plwidth(3.0);
        PLFLT x[25], y[25];
        // 25 points for 24 segments: the last repeats the first and closes the ring.
        for (int i = 0; i < 25; ++i) {
            const double t = 2.0 * M_PI * i / 24;
            x[i] = a.position.x + kAnchorRing * std::cos(t);
            y[i] = a.position.z + kAnchorRing * std::sin(t);
        }
        plline(25, x, y);
        plwidth(1.0);
    }
    drawAnchorNames(c.view.anchors, b);
    plschr(0.0, 1.0);
    plcol0(Ink);
    plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
    pllab("x (m)", "z (m)", c.title.c_str());
    drawLegend();
    // Success also depends on closing the plot, so a failure there reaches the caller through
    // error.
    return plot.close(error);
}

}  // namespace folkvale
