#include <orvo/core/document/spline_overview.hpp>

#include <atomic>

namespace orvo::core::document {

namespace {
std::atomic<double>& tolerance_cell() {
  static std::atomic<double> cell{0.0};
  return cell;
}
}  // namespace

double spline_overview_tolerance() { return tolerance_cell().load(std::memory_order_relaxed); }
void set_spline_overview_tolerance(double tolerance) { tolerance_cell().store(tolerance, std::memory_order_relaxed); }

}  // namespace orvo::core::document
