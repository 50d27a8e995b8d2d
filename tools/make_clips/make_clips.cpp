// Writes the game's sound clips as 16-bit PCM mono WAV files at 22050 Hz:
//   BackgroundMusic  a short tune that loops without a seam (8 s)
//   ButtonClick      a click (0.2 s)
//   Horn             two detuned square-ish tones (1.5 s)
//   RoosterCrow      a crow from pitch sweeps (2 s)
//   Hit              a kick landing: a low thud under a short crack (0.3 s)
//   Thump            a duller blow, for the rooster being kicked (0.3 s)
//   Whoosh           a kick or jump swinging through the air (0.25 s)
// Usage: make_clips FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds) {
    return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

double noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Rises over attack seconds and falls over release seconds at the end of a span of length.
double envelope(double t, double length, double attack, double release) {
    if (t < 0.0 || t >= length) return 0.0;
    double e = 1.0;
    if (t < attack) e = t / attack;
    if (length - t < release) e = std::min(e, (length - t) / release);
    return e;
}

// A square wave from its odd harmonics, kept below the Nyquist frequency.
double squareish(double phase, double frequency) {
    double v = 0.0;
    for (int n = 1; n * frequency < kRate * 0.45; n += 2) v += std::sin(phase * n) / n;
    return v * 4.0 / std::numbers::pi;
}

// Adds a tone whose frequency follows f(t) from start for length seconds.
void addSweep(Samples& out, double start, double length, const std::function<double(double)>& f,
              const std::function<double(double, double)>& wave, double level, double attack,
              double release) {
    double phase = 0.0;
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    const auto count = static_cast<std::size_t>(std::lround(length * kRate));
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frequency = f(t);
        out[first + i] += level * envelope(t, length, attack, release) * wave(phase, frequency);
        phase += kTwoPi * frequency / kRate;
    }
}

Samples backgroundMusic() {
    // 120 beats a minute, four bars of eighths in G major; every note ends inside its bar,
    // so the end joins the start.
    constexpr double kEighth = 0.25;
    Samples out = silence(32 * kEighth);
    struct Note {
        int midi;
        int eighths;
    };
    const Note melody[] = {
        {74, 1}, {71, 1}, {67, 1}, {71, 1}, {74, 2}, {79, 2},  // D B G B D G
        {76, 1}, {74, 1}, {72, 1}, {71, 1}, {69, 4},           // E D C B A
        {72, 1}, {69, 1}, {66, 1}, {69, 1}, {72, 2}, {76, 2},  // C A F# A C E
        {74, 1}, {72, 1}, {71, 1}, {69, 1}, {67, 4},           // D C B A G
    };
    auto soft = [](double phase, double) {
        return std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase);
    };
    double at = 0.0;
    for (const Note& n : melody) {
        const double length = n.eighths * kEighth;
        const double f = noteFrequency(n.midi);
        addSweep(out, at, length - 0.02, [f](double t) { return f * (1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t)); },
                 soft, 0.22, 0.01, 0.05);
        at += length;
    }
    // Bass on the beats: G, C C D D, D A D A, G D G G.
    const int bass[] = {43, 50, 43, 50, 48, 48, 50, 50, 50, 45, 50, 45, 43, 50, 43, 43};
    auto plucked = [](double phase, double) { return std::sin(phase) + 0.25 * std::sin(2.0 * phase); };
    for (int beat = 0; beat < 16; ++beat) {
        const double f = noteFrequency(bass[beat]);
        const double start = beat * 2 * kEighth;
        const auto first = static_cast<std::size_t>(std::lround(start * kRate));
        Samples note = silence(2 * kEighth);
        addSweep(note, 0.0, 2 * kEighth - 0.01, [f](double) { return f; }, plucked, 0.3, 0.005,
                 0.04);
        for (std::size_t i = 0; i < note.size() && first + i < out.size(); ++i)
            out[first + i] += note[i] * std::exp(-static_cast<double>(i) / kRate / 0.18);
    }
    return out;
}

Samples buttonClick() {
    Samples out = silence(0.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = 0.7 * std::exp(-t / 0.006) * std::sin(kTwoPi * 1800.0 * t) +
                 0.3 * std::exp(-t / 0.015) * std::sin(kTwoPi * 600.0 * t);
    }
    out.back() = 0.0;
    return out;
}

Samples horn() {
    Samples out = silence(1.5);
    for (double f : {311.1, 311.1 * 1.013})
        addSweep(out, 0.0, 1.35, [f](double) { return f; }, squareish, 0.22, 0.02, 0.08);
    return out;
}

Samples roosterCrow() {
    Samples out = silence(2.0);
    // A bright, slightly rough voice: falling harmonics, a quick flutter.
    auto voice = [](double phase, double) {
        double v = 0.0;
        for (int n = 1; n <= 8; ++n) v += std::sin(phase * n) / (n == 2 || n == 3 ? 1.2 : n);
        return v * (1.0 - 0.25 * (0.5 + 0.5 * std::sin(phase * 0.09)));
    };
    struct Syllable {
        double start, length, from, peak, to;
    };
    const Syllable crow[] = {
        {0.00, 0.18, 500.0, 720.0, 600.0},    // cock
        {0.22, 0.12, 600.0, 760.0, 700.0},    // a
        {0.40, 0.35, 700.0, 960.0, 850.0},    // doodle
        {0.82, 0.95, 880.0, 1010.0, 560.0},   // doo
    };
    for (const Syllable& s : crow) {
        auto pitch = [s](double t) {
            const double x = t / s.length;
            const double base = x < 0.3 ? s.from + (s.peak - s.from) * (x / 0.3)
                                        : s.peak + (s.to - s.peak) * ((x - 0.3) / 0.7);
            return base * (1.0 + 0.02 * std::sin(kTwoPi * 7.0 * t));
        };
        addSweep(out, s.start, s.length, pitch, voice, 0.2, 0.015, 0.06);
    }
    return out;
}

// A blow: a falling low tone for the body, inharmonic partials for the crack.
Samples blow(double low, double crack, double level) {
    Samples out = silence(0.3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double body = std::sin(kTwoPi * low * t * (1.0 - 0.6 * t)) * std::exp(-t / 0.07);
        const double snap = (std::sin(kTwoPi * crack * t) + 0.6 * std::sin(kTwoPi * crack * 1.73 * t) +
                             0.4 * std::sin(kTwoPi * crack * 2.41 * t)) *
                            std::exp(-t / 0.012);
        out[i] = level * (0.8 * body + 0.35 * snap);
    }
    out.back() = 0.0;
    return out;
}

Samples whoosh() {
    Samples out = silence(0.25);
    auto breathy = [](double phase, double) {
        return std::sin(phase) * 0.5 + std::sin(phase * 2.9) * 0.3 + std::sin(phase * 5.3) * 0.2;
    };
    addSweep(out, 0.0, 0.24, [](double t) { return 260.0 + 900.0 * t; }, breathy, 0.3, 0.06, 0.12);
    return out;
}

void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::string& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (double s : samples)
        put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0))));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_clips FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, Samples> clips[] = {
        {"BackgroundMusic", backgroundMusic()},
        {"ButtonClick", buttonClick()},
        {"Horn", horn()},
        {"RoosterCrow", roosterCrow()},
        {"Hit", blow(110.0, 2300.0, 0.75)},
        {"Thump", blow(75.0, 1200.0, 0.75)},
        {"Whoosh", whoosh()},
    };
    int status = 0;
    for (const auto& [name, samples] : clips) {
        double peak = 0.0;
        for (double s : samples) peak = std::max(peak, std::abs(s));
        const std::string file = folder + "/" + name + ".wav";
        if (!writeWav(file, samples)) {
            std::fprintf(stderr, "%s: could not be written\n", file.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: %.3f s, peak %.2f\n", file.c_str(),
                    static_cast<double>(samples.size()) / kRate, peak);
    }
    return status;
}
