#include "apps/folkvale/plot_file.hpp"

#include <plplot.h>

#include <cstring>
#include <vector>

#include "platform/core/debug.hpp"

namespace folkvale {

namespace {

// PLplot reports trouble it can carry on from through its abort handler.
void logPlplotProblem(PLCHAR_VECTOR message) {
    platform::Debug::logWarning(std::string("PLplot: ") + message);
}

bool deviceAvailable(const std::string& device) {
    // PLplot fills arrays its caller provides, up to the count it is given.
    std::vector<const char*> menuStore(256, nullptr), nameStore(256, nullptr);
    const char** menu = menuStore.data();
    const char** names = nameStore.data();
    int count = static_cast<int>(nameStore.size());
    plgDevs(&menu, &names, &count);
    for (int i = 0; i < count; ++i)
        if (names[i] && device == names[i]) return true;
    return false;
}

}  // namespace

std::string PlotFile::deviceFor(const std::filesystem::path& file) {
    return file.extension() == ".svg" ? "svg" : "pngcairo";
}

bool PlotFile::open(const std::filesystem::path& file, int width, int height,
                    const std::vector<Rgb>& palette, std::string& error, int columns, int rows) {
    const std::string device = deviceFor(file);
    // Without the device plinit would ask on the terminal which one to use.
    if (!deviceAvailable(device)) {
        error = "cannot draw \"" + file.string() + "\": PLplot has no \"" + device +
                "\" device (Debian package plplot-driver-cairo)";
        return false;
    }
    plsabort(logPlplotProblem);
    plsdev(device.c_str());
    plsfnam(file.string().c_str());
    plspage(0.0, 0.0, width, height, 0, 0);
    std::vector<PLINT> r, g, b;
    for (const auto& c : palette) {
        r.push_back(c.r);
        g.push_back(c.g);
        b.push_back(c.b);
    }
    plscmap0(r.data(), g.data(), b.data(), static_cast<PLINT>(palette.size()));
    plssub(columns, rows);
    plinit();
    open_ = true;
    return true;
}

void PlotFile::close() {
    if (!open_) return;
    plend();
    open_ = false;
}

PlotFile::~PlotFile() { close(); }

}  // namespace folkvale
