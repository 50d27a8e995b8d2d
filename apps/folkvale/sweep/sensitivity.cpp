/*
 * Estimates how much of one output's variance each input accounts for, from outputs already
 * computed. saltelli() needs matching A, AB and B samples and can fill all the indices, while
 * binned() takes rows of any sample and fills the first order only. Both start from noIndices(),
 * so an index that cannot be estimated stays empty and is not mistaken for zero.
 */
#include "apps/folkvale/sweep/sensitivity.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace folkvale {

namespace {

double mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double variance(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0.0;
    for (double x : v) s += (x - m) * (x - m);
    // Divides by n, not n - 1, so {1, 3} gives 1. binned() divides its sum by n as well, which
    // keeps its shares at 1 or below.
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

// Below this share of the mean's size the output counts as constant.
bool varies(double var, double scale) { return var > 1e-24 * std::max(1.0, scale * scale); }

// Every index of k inputs empty, resting on n samples.
SensitivityIndices noIndices(std::size_t k, std::size_t n) {
    SensitivityIndices out;
    out.rows = n;
    for (auto* v : {&out.firstOrder, &out.totalOrder, &out.morrisMu, &out.morrisMuStar, &out.morrisSigma})
        v->assign(k, std::nullopt);
    return out;
}

}  // namespace

SensitivityIndices Sensitivity::saltelli(const std::vector<double>& fA, const std::vector<double>& fB,
                                         const std::vector<std::vector<double>>& fAB,
                                         const std::vector<std::vector<double>>& uA,
                                         const std::vector<std::vector<double>>& uB) {
    // The sizes come from fAB and fA alone. The other vectors are indexed unchecked and must match
    // them: n outputs in fB and in each fAB[i], n rows of k in uA and uB.
    const std::size_t k = fAB.size(), n = fA.size();
    SensitivityIndices out = noIndices(k, n);
    if (n < 2) return out;
    // The variance comes from the A and B outputs together, 2n values; the AB outputs share inputs
    // with A and are left out.
    std::vector<double> both(fA);
    both.insert(both.end(), fB.begin(), fB.end());
    const double var = variance(both);
    const double centre = mean(both);
    const bool vary = varies(var, centre);
    for (std::size_t i = 0; i < k; ++i) {
        double first = 0.0, total = 0.0;
        std::vector<double> effects;
        for (std::size_t j = 0; j < n; ++j) {
            // Centred outputs: the same estimate, far less spread when the mean is large
            // beside the variance (a diversity index of about 2 that moves by hundredths).
            first += (fB[j] - centre) * (fAB[i][j] - fA[j]);
            total += (fA[j] - fAB[i][j]) * (fA[j] - fAB[i][j]);
            // Dividing by the step scales the effect to the input's whole range: a step of 0.25
            // that raises the output by 0.5 is an effect of 2. Rows where A and B nearly agree on
            // the input are skipped here, as the division would blow up.
            const double step = uB[j][i] - uA[j][i];
            if (std::abs(step) > 1e-9) effects.push_back((fAB[i][j] - fA[j]) / step);
        }
        // The shares divide by the variance, so they need an output that varies; the elementary
        // effects below only need a step.
        if (vary) {
            out.firstOrder[i] = first / static_cast<double>(n) / var;
            out.totalOrder[i] = 0.5 * total / static_cast<double>(n) / var;
        }
        if (!effects.empty()) {
            const double mu = mean(effects);
            double absolute = 0.0, squares = 0.0;
            for (double e : effects) {
                absolute += std::abs(e);
                squares += (e - mu) * (e - mu);
            }
            out.morrisMu[i] = mu;
            out.morrisMuStar[i] = absolute / static_cast<double>(effects.size());
            // The sample deviation divides by one less than the count, so a single effect gets 0
            // instead of a division by zero.
            out.morrisSigma[i] = effects.size() > 1 ? std::sqrt(squares / static_cast<double>(effects.size() - 1))
                                                    : 0.0;
        }
    }
    return out;
}

SensitivityIndices Sensitivity::binned(const std::vector<std::vector<double>>& inputs,
                                       const std::vector<double>& outputs) {
    const std::size_t n = outputs.size(), k = inputs.empty() ? 0 : inputs.front().size();
    SensitivityIndices out = noIndices(k, n);
    const double var = variance(outputs);
    if (n < 4 || !varies(var, mean(outputs))) return out;
    // For n = 10 this gives 3 bins with edges 0, 3, 6 and 10, so 3, 3 and 4 rows. With n at least
    // 4 there are never more bins than rows, so no bin is empty when its mean is taken.
    const auto bins = std::max<std::size_t>(2, static_cast<std::size_t>(std::sqrt(static_cast<double>(n))));
    const double m = mean(outputs);
    for (std::size_t i = 0; i < k; ++i) {
        std::vector<std::size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        // Sorts row numbers, not rows, so the outputs can be read in the order of input i; equal
        // inputs keep their sample order.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return inputs[a][i] < inputs[b][i]; });
        double between = 0.0;
        for (std::size_t b = 0; b < bins; ++b) {
            const std::size_t from = b * n / bins, to = (b + 1) * n / bins;
            double sum = 0.0;
            for (std::size_t r = from; r < to; ++r) sum += outputs[order[r]];
            const double binMean = sum / static_cast<double>(to - from);
            between += static_cast<double>(to - from) * (binMean - m) * (binMean - m);
        }
        out.firstOrder[i] = between / static_cast<double>(n) / var;
    }
    return out;
}

}  // namespace folkvale
