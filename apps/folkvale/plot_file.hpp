#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace folkvale {

// One picture drawn with PLplot into one file. PLplot keeps its drawing state globally, so
// one PlotFile is open at a time. The picture is drawn in memory and written by close(),
// through a temporary file and a rename: a full disk is a failure, never a picture cut
// short. Devices: "pngcairo" and "svg".
class PlotFile {
  public:
    struct Rgb {
        std::uint8_t r, g, b;
    };

    PlotFile() = default;
    PlotFile(const PlotFile&) = delete;
    PlotFile& operator=(const PlotFile&) = delete;
    ~PlotFile();

    // The device that suits a file's extension: .png or .svg.
    static std::string deviceFor(const std::filesystem::path& file);
    // False (and why in error) when PLplot lacks the device. Pixels for PNG, points for SVG.
    // Colour 0 is the background; the palette gives the indexes plcol0 draws with.
    // The page holds columns x rows panels, filled by successive pladv(0).
    bool open(const std::filesystem::path& file, int width, int height,
              const std::vector<Rgb>& palette, std::string& error, int columns = 1, int rows = 1);
    // False (and why in error) when the picture could not be written whole.
    bool close(std::string& error);

  private:
    bool open_ = false;
    std::filesystem::path file_;
    std::FILE* drawing_ = nullptr;  // PLplot's output, closed by its driver
    char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace folkvale
