#pragma once
// Adaptive refinement of a parameter interval: the common core of edge sampling and of the
// uniform surface grid's counts. Starting from min_segments equal intervals, each pass splits
// every interval whose midpoint deviates from the chord by more than the chord tolerance or
// whose two halves turn by more than the angle tolerance; passes stop when nothing splits,
// after the ninth pass, or once the list holds more than max_points entries.

#include <hovik/tess/options.hpp>

#include <kit/function_ref.hpp>
#include <kit/vec.hpp>

#include <vector>

namespace hovik::tess {

// Parameters from t0 over the signed length delta (t0 first, t0 + delta last), refined against
// the curve `point`. Never fails.
[[nodiscard]] std::vector<double> refine_interval(double t0, double delta, kit::FunctionRef<kit::Vec3(double)> point,
                                                  const TessOptions& options);

}  // namespace hovik::tess
