#pragma once
// The spline overview tolerance: how far the world-mesh tessellation of curves may simplify in
// very large drawings. Process-wide; 0 means no simplification. Set by Document::update_fields.

namespace orvo::core::document {

double spline_overview_tolerance();
void set_spline_overview_tolerance(double tolerance);

}  // namespace orvo::core::document
