/*
 * Supplies random numbers from one state shared by the whole program, with a queue of scripted
 * values that goes first. The range functions and value() each try the queue, then fall back to
 * the generator, and count a draw either way. The sphere and circle functions are built on those,
 * so a script steers them too, in the order in which they draw.
 */
#include "platform/core/random.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// xoshiro256** seeded through splitmix64: fast, well distributed, identical everywhere.
struct RandomState {
    std::uint64_t s[4] = {};
    std::deque<double> script;
    std::uint64_t draws = 0;

    // Spreads one seed over four different words, so even seed 0 avoids the all-zero state, from
    // which xoshiro would yield only zeros. The script is left alone.
    void seed(std::uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
        draws = 0;
    }

    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t next() {
        std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }

    RandomState() { seed(0); }
};

RandomState& randomState() {
    static RandomState s;
    return s;
}

bool takeScripted(double& out) {
    auto& st = randomState();
    if (st.script.empty()) return false;
    out = st.script.front();
    st.script.pop_front();
    ++st.draws;
    return true;
}

// Uniform in [0, 1] with both ends reachable.
float unitInclusive() {
    // The shift by 40 keeps 24 bits, 0 to 16777215, which a float holds exactly. Dividing by
    // 16777215 rather than 2^24 makes 1.0 reachable.
    constexpr double kMax = static_cast<double>((1u << 24) - 1);
    return static_cast<float>(static_cast<double>(randomState().next() >> 40) / kMax);
}

}  // namespace

void Random::initState(std::uint64_t seed) { randomState().seed(seed); }

std::uint64_t Random::nextBits() {
    ++randomState().draws;
    return randomState().next();
}

int Random::range(int a, int b) {
    double scripted;
    if (takeScripted(scripted)) {
        // The cast drops the fraction: a scripted 2.9 becomes 2 before the range check.
        int v = static_cast<int>(scripted);
        if (b > a && (v < a || v >= b))
            throw std::out_of_range("scripted draw " + std::to_string(v) + " outside [" +
                                    std::to_string(a) + ", " + std::to_string(b) + ")");
        return v;
    }
    if (b <= a) {
        // An empty range counts as a draw but leaves the generator where it was.
        ++randomState().draws;
        return a;
    }
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift keeps it unbiased enough for spans far below 2^32.
    std::uint64_t r = (nextBits() >> 32) * span >> 32;
    // For range(1, 7) the span is 6; top bits of 2147483648, half of 2^32, give r = 3 and the
    // result 4.
    return a + static_cast<int>(r);
}

float Random::range(float a, float b) {
    double scripted;
    if (takeScripted(scripted)) return static_cast<float>(scripted);
    ++randomState().draws;
    return a + (b - a) * unitInclusive();
}

float Random::value() {
    double scripted;
    if (takeScripted(scripted)) return static_cast<float>(scripted);
    ++randomState().draws;
    return unitInclusive();
}

// Volume grows with the cube of the radius, so the cube root spreads points evenly: a value of
// 0.125 gives radius 0.5. A script must list z, angle and radius value in that order.
Vector3 Random::insideUnitSphere() {
    Vector3 dir = onUnitSphere();
    float r = std::cbrt(value());
    return dir * r;
}

Vector3 Random::onUnitSphere() {
    float z = range(-1.0f, 1.0f);
    float a = range(0.0f, 2.0f * Mathf::PI);
    // A scripted z may lie outside [-1, 1]; the max keeps the square root from turning it into
    // NaN.
    float rxy = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {rxy * std::cos(a), rxy * std::sin(a), z};
}

Vector2 Random::insideUnitCircle() {
    float a = range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius, hence the square root: 0.25 gives radius 0.5.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

void Random::script(std::initializer_list<double> values) {
    randomState().script.assign(values.begin(), values.end());
}
void Random::scriptAppend(double value) { randomState().script.push_back(value); }
std::size_t Random::scriptedLeft() { return randomState().script.size(); }
void Random::clearScript() { randomState().script.clear(); }
std::uint64_t Random::drawCount() { return randomState().draws; }

void Random::resetClassWide() {
    randomState().script.clear();
    randomState().seed(0);
}

}  // namespace platform
