#include "apps/folkvale/plot_file.hpp"

#include <plplot.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/atomic_file.hpp"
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
    // PLplot draws into memory: its drivers neither report a failed write nor survive one
    // (a full disk), so the file is written afterwards, whole or not at all.
    file_ = file;
    drawing_ = ::open_memstream(&bytes_, &size_);
    if (drawing_ == nullptr) {
        error = "cannot draw \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    plsfile(drawing_);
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

bool PlotFile::close(std::string& error) {
    if (!open_) return true;
    // The driver closes the stream it was given, which leaves the bytes in bytes_.
    plend();
    open_ = false;
    const std::string picture(bytes_ ? bytes_ : "", size_);
    std::free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
    std::string why;
    if (!platform::AtomicFile::write(file_, picture, why)) {
        error = "cannot write \"" + file_.string() + "\": " + why;
        return false;
    }
    return true;
}

PlotFile::~PlotFile() {
    std::string ignored;
    close(ignored);
}

}  // namespace folkvale
