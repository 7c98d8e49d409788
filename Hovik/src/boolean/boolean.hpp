#pragma once
// Solid booleans of two bodies of one model: union, intersection, or A minus B.
//
// Recipe: imprint coplanar faces on each other, imprint the planar and then the curved
// intersections, mesh each imprinted body into a ray classifier, pair coplanar faces with matching
// outlines (twins), keep each remaining face by its side of the other body, stitch the kept faces
// into a new body ("boolean") and remove A and B. The keep rules are the constexpr functions below.
//
// Errors are KernelError values (InvalidTopology for this module's own, the imprint and stitch
// errors unchanged). Nothing is rolled back: after a failure A and B may be imprinted and a
// partial result may remain, so callers that must not see that work on a copy of the model.

#include <hovik/boolean/face_class.hpp>
#include <hovik/kernel_error.hpp>
#include <hovik/tess/options.hpp>
#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <cstdint>

namespace hovik::boolean {

enum class BooleanOp : std::uint8_t { Union = 0, Intersect = 1, Subtract = 2 };

enum class Operand : std::uint8_t { A, B };

// A face that is no twin, classified against the other body: is it kept?
constexpr bool keep_classified(BooleanOp op, Operand from, FaceClass side) {
  switch (op) {
    case BooleanOp::Union:
      return side == FaceClass::Outside;
    case BooleanOp::Intersect:
      return side == FaceClass::Inside;
    case BooleanOp::Subtract:
      return from == Operand::A ? side == FaceClass::Outside : side == FaceClass::Inside;
  }
  return false;
}

// Twins: faces of A and B on one plane with matching outlines. B's copy is never kept; A's copy
// stands for both. `same_normals`: the two faces' plane normals agree. With agreeing normals the
// material lies on one side (both bodies stand on the plane): union and intersection keep the face,
// subtraction removes it. With opposed normals the bodies touch there: union and intersection drop
// it, subtraction keeps A's face.
enum class TwinNormals : std::uint8_t { Same, Opposed };
constexpr bool keep_twin(BooleanOp op, Operand from, TwinNormals normals) {
  if (from == Operand::B) return false;
  switch (op) {
    case BooleanOp::Union:
    case BooleanOp::Intersect:
      return normals == TwinNormals::Same;
    case BooleanOp::Subtract:
      return normals == TwinNormals::Opposed;
  }
  return false;
}

// B's faces are reversed in the result of a subtraction only.
constexpr bool flip_in_result(BooleanOp op, Operand from) { return op == BooleanOp::Subtract && from == Operand::B; }

// Mesh options of the two classifiers (fine chords: the inset step is 0.004).
inline constexpr tess::TessOptions kClassifierOptions{.chord_tolerance = 0.002, .angle_tolerance = 0.26,
                                                      .crease_angle = 0.2617994, .min_segments = 1,
                                                      .max_points = 512};

// The new body, or an error; on success A and B are removed. Error of its own:
// "boolean: seçilen yüz yok (gövdeler kesişmiyor ya da biri diğerini yutuyor)" when no face is kept.
[[nodiscard]] kit::Result<topo::BodyHandle, KernelError> boolean(topo::Model& model, topo::BodyHandle a,
                                                                 topo::BodyHandle b, BooleanOp op);

// The coplanar step alone: cuts into each face the parts of a coplanar face's outline of the other
// body that run inside it. Error: "imprint_coplanar: coplanar yüzün düzlemi alınamadı" and the
// errors of imprint_chain.
[[nodiscard]] kit::Result<void, KernelError> imprint_coplanar(topo::Model& model, topo::BodyHandle a,
                                                              topo::BodyHandle b);

}  // namespace hovik::boolean
