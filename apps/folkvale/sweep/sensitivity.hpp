#pragma once

#include <optional>
#include <vector>

namespace folkvale {

// Sensitivity of one output to each of k inputs.
struct SensitivityIndices {
    // Sobol's first and total order indices: the share of the output's variance due to the
    // input alone, and to the input with all its interactions.
    std::vector<std::optional<double>> firstOrder, totalOrder;
    // Morris's elementary effects, per whole range of the input: their mean, mean of the
    // absolute values (mu*) and standard deviation.
    std::vector<std::optional<double>> morrisMu, morrisMuStar, morrisSigma;
    std::size_t rows = 0;  // the samples the estimates rest on
};

class Sensitivity {
public:
    // Saltelli's sampling: for every base row j the outputs at A_j, at each AB_ij (A_j with
    // input i from B_j) and at B_j, with the inputs of A and B in [0, 1]. First order by
    // Saltelli (2010), total order by Jansen (1999); the elementary effects are the radial
    // steps from A_j to AB_ij (Campolongo et al. 2011). Indices stay empty when the output
    // does not vary.
    static SensitivityIndices saltelli(const std::vector<double>& fA, const std::vector<double>& fB,
                                       const std::vector<std::vector<double>>& fAB,
                                       const std::vector<std::vector<double>>& uA,
                                       const std::vector<std::vector<double>>& uB);
    // Any sample (random, Latin hypercube): first order indices only, as the share of the
    // variance explained by the means of equal-count bins of each input (about sqrt(n) of
    // them). Inputs in rows of k.
    static SensitivityIndices binned(const std::vector<std::vector<double>>& inputs,
                                     const std::vector<double>& outputs);
};

}  // namespace folkvale
