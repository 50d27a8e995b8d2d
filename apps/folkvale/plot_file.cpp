#include "apps/folkvale/plot_file.hpp"

#include <plplot.h>

#include <cstring>
#include <fstream>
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

// Whether a drawn file ends as its format does: a PNG with its IEND chunk, an SVG with its
// closing tag.
bool isWhole(const std::filesystem::path& file, const std::string& device) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    constexpr std::streamoff kTail = 64;
    if (size <= 0) return false;
    const std::streamoff from = size > kTail ? size - kTail : 0;
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    if (!in) return false;
    if (device == "svg") {
        const auto end = tail.find_last_not_of(" \n\r\t");
        return end != std::string::npos && tail.substr(0, end + 1).ends_with("</svg>");
    }
    static const std::string kPngEnd("IEND\xae\x42\x60\x82", 8);
    return tail.ends_with(kPngEnd);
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
    file_ = file;
    plsfnam(platform::AtomicFile::temporaryFor(file).string().c_str());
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
    plend();
    open_ = false;
    const std::filesystem::path drawn = platform::AtomicFile::temporaryFor(file_);
    std::error_code ec;
    if (!isWhole(drawn, deviceFor(file_))) {
        error = "cannot write \"" + file_.string() +
                "\": the picture was cut short (is the disk full?)";
        std::filesystem::remove(drawn, ec);
        return false;
    }
    std::filesystem::rename(drawn, file_, ec);
    if (ec) {
        error = "cannot write \"" + file_.string() + "\": " + ec.message();
        std::filesystem::remove(drawn, ec);
        return false;
    }
    return true;
}

PlotFile::~PlotFile() {
    std::string ignored;
    close(ignored);
}

}  // namespace folkvale
