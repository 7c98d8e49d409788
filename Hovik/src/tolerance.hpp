#pragma once
// The kernel's tolerances, one place for all of them. Distances are model units unless a comment
// says otherwise; every model also carries its own linear and angular tolerance (topo::Model).

namespace hovik {

// Tolerances every model the system builds carries (Model::linear_tolerance / angular_tolerance).
inline constexpr double kDefaultLinearTolerance = 1e-6;   // model units: coincident points
inline constexpr double kDefaultAngularTolerance = 1e-9;  // radians (cross-product length of unit vectors)

// Fixed absolute thresholds.
inline constexpr double kZeroLength = 1e-12;              // model units: a vector or edge this short is zero
inline constexpr double kParamCoincident = 1e-9;          // parameter units: two (u, v) points are one
inline constexpr double kSquaredResidual = 1e-24;         // squared model units: projection converged; also
                                                          // the smallest determinant a 2x2 solve accepts
inline constexpr double kParamStepSquared = 1e-20;        // squared parameter units: projection step vanished
inline constexpr double kTinyDenominator = 1e-30;         // de Boor blend and rational weight guards
inline constexpr double kDirectionFloor = 1e-300;         // length under which a normal has no direction
inline constexpr double kRimTolerance = 1e-9;             // model units: a point lies on a primitive's rim
inline constexpr double kRigidTolerance = 1e-9;           // unit-less: orthonormality test of a rigid motion
inline constexpr double kPoleRatio = 1e-3;                // unit-less: |dS/du| <= ratio*|dS/dv| marks a pole
inline constexpr double kPivotFloor = 1e-12;              // unit-less: a collocation pivot below is singular

}  // namespace hovik
