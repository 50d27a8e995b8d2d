/*
 * Checks the sweep's sampling designs and the sensitivity indices worked out from them. Points are
 * drawn in the unit cube, a function with a known answer is run over them, and the indices found
 * are held against that answer. saltelliOf is the bridge: it sorts a Saltelli design's points and
 * outputs into the groups the estimator takes. Other tests look at the points themselves: how
 * evenly they fill each dimension, how they repeat for a seed, and how they scale to a setting's
 * range.
 */
#include "apps/folkvale/sweep/sensitivity.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "apps/folkvale/sweep/sobol_sequence.hpp"
#include "apps/folkvale/sweep/sweep_design.hpp"

namespace {

using folkvale::Sensitivity;
using folkvale::SweepDesign;

constexpr double kPi = std::numbers::pi;

// Ishigami's function over [-pi, pi]^3, whose indices are known in closed form.
double ishigami(const std::vector<double>& unit) {
    // Stretches each unit coordinate over [-pi, pi]: 0 gives -pi, 0.5 gives 0 and 1 gives pi.
    const double x1 = -kPi + 2 * kPi * unit[0], x2 = -kPi + 2 * kPi * unit[1], x3 = -kPi + 2 * kPi * unit[2];
    return std::sin(x1) + 7.0 * std::sin(x2) * std::sin(x2) + 0.1 * std::pow(x3, 4) * std::sin(x1);
}

struct Analytic {
    double first[3], total[3];
};
Analytic ishigamiIndices() {
    const double a = 7.0, b = 0.1, p4 = std::pow(kPi, 4);
    // The variance splits into x1 alone, x2 alone and x1 with x3, about 4.35, 6.13 and 3.37 of
    // 13.84. The shared part counts in the totals of both x1 and x3, so the first orders are about
    // 0.31, 0.44 and 0, and the totals 0.56, 0.44 and 0.24.
    const double v1 = 0.5 * std::pow(1 + b * p4 / 5, 2), v2 = a * a / 8, v13 = b * b * std::pow(kPi, 8) * 8 / 225;
    const double v = v1 + v2 + v13;
    return {{v1 / v, v2 / v, 0.0}, {(v1 + v13) / v, v2 / v, v13 / v}};
}

SweepDesign designOf(SweepDesign::Kind kind, std::uint64_t samples, std::size_t settings, std::uint64_t seed = 1) {
    SweepDesign d;
    d.kind = kind;
    d.samples = samples;
    d.seed = seed;
    // Ranges of 0 to 1 leave the unit points unscaled.
    for (std::size_t i = 0; i < settings; ++i) d.ranges.push_back({"x" + std::to_string(i), 0.0, 1.0});
    return d;
}

// Runs a function over a Saltelli design, as the sweep lays its points out.
folkvale::SensitivityIndices saltelliOf(const SweepDesign& d,
                                        const std::function<double(const std::vector<double>&)>& f) {
    const auto points = d.unitPoints();
    // Each base sample takes k + 2 points in a row: A, then k mixed points, then B. With three
    // settings, points 0 to 4 are the first sample, with A at 0 and B at 4.
    const std::size_t k = d.ranges.size(), stride = k + 2;
    std::vector<double> fA, fB;
    std::vector<std::vector<double>> fAB(k), uA, uB;
    for (std::size_t j = 0; j * stride < points.size(); ++j) {
        fA.push_back(f(points[j * stride]));
        uA.push_back(points[j * stride]);
        // Mixed point i is A with setting i taken from B. Outputs are grouped by setting first and
        // sample second, as the estimator expects.
        for (std::size_t i = 0; i < k; ++i) fAB[i].push_back(f(points[j * stride + 1 + i]));
        fB.push_back(f(points[j * stride + k + 1]));
        uB.push_back(points[j * stride + k + 1]);
    }
    return Sensitivity::saltelli(fA, fB, fAB, uA, uB);
}

TEST(SobolSequenceTest, StartsAsTheKnownSequenceAndStratifiesEveryDimension) {
    // These coordinates are exact binary fractions, so they can be compared without a tolerance.
    // The order matters too: 0.75 comes before 0.25 in the first dimension.
    folkvale::SobolSequence two(2);
    const std::vector<std::vector<double>> first = {{0, 0}, {0.5, 0.5}, {0.75, 0.25}, {0.25, 0.75},
                                                    {0.375, 0.375}, {0.875, 0.875}};
    for (const auto& p : first) EXPECT_EQ(two.next(), p);

    // The first 2^m points put one point in each interval [i / 2^m, (i + 1) / 2^m) of every
    // dimension: wrong direction numbers break this.
    folkvale::SobolSequence all(folkvale::SobolSequence::kMostDimensions);
    constexpr int kPoints = 256;
    std::vector<std::vector<int>> seen(all.dimensions(), std::vector<int>(kPoints, 0));
    for (int n = 0; n < kPoints; ++n) {
        const auto p = all.next();
        // Truncating p * 256 gives the interval's number: 0.5 falls in interval 128.
        for (unsigned d = 0; d < all.dimensions(); ++d) ++seen[d][static_cast<int>(p[d] * kPoints)];
    }
    // With 256 points for 256 intervals, 256 counts of exactly one mean none is empty or hit
    // twice.
    for (unsigned d = 0; d < all.dimensions(); ++d)
        EXPECT_EQ(std::count(seen[d].begin(), seen[d].end(), 1), kPoints) << "dimension " << d + 1;
}

TEST(SensitivityTest, SaltelliFindsIshigamisIndices) {
    // 8192 base samples over three settings make 8192 * 5 = 40960 evaluations, enough for a
    // tolerance of 0.02.
    const auto indices = saltelliOf(designOf(SweepDesign::Kind::Sobol, 8192, 3), ishigami);
    const auto known = ishigamiIndices();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(indices.firstOrder[i] && indices.totalOrder[i]);
        EXPECT_NEAR(*indices.firstOrder[i], known.first[i], 0.02) << "x" << i + 1;
        EXPECT_NEAR(*indices.totalOrder[i], known.total[i], 0.02) << "x" << i + 1;
    }
    // x3 acts only with x1: no effect alone, but steps in x3 change the output.
    EXPECT_GT(*indices.morrisMuStar[2], 1.0);
}

TEST(SensitivityTest, BinnedFirstOrderOnALatinHypercubeFindsIshigamisIndices) {
    const SweepDesign d = designOf(SweepDesign::Kind::Lhs, 10000, 3);
    const auto inputs = d.unitPoints();
    std::vector<double> outputs;
    for (const auto& p : inputs) outputs.push_back(ishigami(p));
    const auto indices = Sensitivity::binned(inputs, outputs);
    const auto known = ishigamiIndices();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(indices.firstOrder[i]);
        EXPECT_NEAR(*indices.firstOrder[i], known.first[i], 0.03) << "x" << i + 1;
        // Binning yields no total order, and that has to show as an unset value, not as zero.
        EXPECT_FALSE(indices.totalOrder[i]);
    }
}

TEST(SensitivityTest, ElementaryEffectsOfALinearFunctionAreItsSlopes) {
    const auto indices = saltelliOf(designOf(SweepDesign::Kind::Sobol, 256, 3),
                                    [](const std::vector<double>& u) { return 4.0 * u[0] - 2.0 * u[1]; });
    // An elementary effect is the change in output divided by the step. For a linear function it
    // is the same at each sample, so the mean is the slope and the spread is zero.
    const double slopes[3] = {4.0, -2.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(*indices.morrisMu[i], slopes[i], 1e-9);
        EXPECT_NEAR(*indices.morrisMuStar[i], std::abs(slopes[i]), 1e-9);
        EXPECT_NEAR(*indices.morrisSigma[i], 0.0, 1e-9);
    }
    // The function is additive, so the first orders share out the whole variance, in truth 16/20
    // and 4/20. The setting it ignores leaves each mixed output equal to A's, hence the far
    // tighter bound.
    EXPECT_NEAR(*indices.firstOrder[0] + *indices.firstOrder[1], 1.0, 0.05);
    EXPECT_NEAR(*indices.totalOrder[2], 0.0, 1e-12);
}

TEST(SensitivityTest, AConstantOutputHasNoIndices) {
    // With no variance there is nothing to divide by, so the indices stay unset. Elementary
    // effects need no variance and are plainly 0.
    const auto indices = saltelliOf(designOf(SweepDesign::Kind::Sobol, 16, 2),
                                    [](const std::vector<double>&) { return 3.0; });
    EXPECT_FALSE(indices.firstOrder[0]);
    EXPECT_FALSE(indices.totalOrder[1]);
    EXPECT_EQ(*indices.morrisMuStar[0], 0.0);
    const auto binned = Sensitivity::binned({{0.1}, {0.4}, {0.6}, {0.9}}, {2.0, 2.0, 2.0, 2.0});
    EXPECT_FALSE(binned.firstOrder[0]);
}

TEST(SweepDesignTest, LatinHypercubesTakeEachStratumOnceAndRepeatForTheirSeed) {
    const auto a = designOf(SweepDesign::Kind::Lhs, 50, 3, 7).unitPoints();
    for (std::size_t i = 0; i < 3; ++i) {
        std::vector<int> strata(50, 0);
        // Sample 0.37 of 50 falls in stratum 18. The cap at 49 keeps a product rounded up to 50
        // inside the vector.
        for (const auto& p : a) ++strata[std::min<std::size_t>(49, static_cast<std::size_t>(p[i] * 50))];
        EXPECT_EQ(std::count(strata.begin(), strata.end(), 1), 50) << "setting " << i;
    }
    EXPECT_EQ(designOf(SweepDesign::Kind::Lhs, 50, 3, 7).unitPoints(), a);
    EXPECT_NE(designOf(SweepDesign::Kind::Lhs, 50, 3, 8).unitPoints(), a);
    EXPECT_EQ(designOf(SweepDesign::Kind::Random, 20, 2, 7).unitPoints(),
              designOf(SweepDesign::Kind::Random, 20, 2, 7).unitPoints());
}

TEST(SweepDesignTest, SaltellisLayoutAndValuesInTheirRanges) {
    auto d = designOf(SweepDesign::Kind::Sobol, 4, 2);
    // The last member marks a setting that takes whole numbers.
    d.ranges = {{"citizens", 10, 80, true}, {"rate", 2.5, 15.0, false}};
    const auto unit = d.unitPoints();
    ASSERT_EQ(unit.size(), 4u * 4u);
    for (std::size_t j = 0; j < 4; ++j) {
        const auto& A = unit[j * 4];
        const auto& B = unit[j * 4 + 3];
        // The first mixed point swaps in B's first setting and the second swaps in B's second.
        EXPECT_EQ(unit[j * 4 + 1], (std::vector<double>{B[0], A[1]}));
        EXPECT_EQ(unit[j * 4 + 2], (std::vector<double>{A[0], B[1]}));
        // If A equalled B, the mixed points would be copies of A and their steps would have no
        // length.
        EXPECT_NE(A, B);
    }
    for (const auto& p : d.points()) {
        // The JSON type matters as well as the value: a whole-number setting must not arrive as
        // 10.0. Both ends of a range are allowed.
        ASSERT_TRUE(p[0].is_number_integer());
        EXPECT_GE(p[0].get<int>(), 10);
        EXPECT_LE(p[0].get<int>(), 80);
        ASSERT_TRUE(p[1].is_number_float());
        EXPECT_GE(p[1].get<double>(), 2.5);
        EXPECT_LE(p[1].get<double>(), 15.0);
    }
}

}  // namespace
