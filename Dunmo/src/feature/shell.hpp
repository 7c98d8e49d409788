#pragma once
// Faceted bodies from planar polygons, and hollowing a solid to a wall thickness.
//
// body_from_polygons welds corners closer than 1e-6 (the first position met stands for them),
// makes one straight edge per joined pair of welded corners and one plane per face, oriented
// by the face's normal hint (only the hint's sign against the corners' plane counts). The
// result is one body named "chamfer_result" with one closed shell, faces in input order.
// Errors: Kernel "chamfer build_loop: " + the kernel's display text when a face's loop is
// refused (a face without points); what was inserted before stays in the model.
//
// shell removes the named open faces of a body, keeps every other face with an inner copy
// moved into the material by `thickness`, and closes the rim of the opening with walls. Each
// inner vertex is the least-squares fit to the offset surfaces of the faces meeting there.
// Every face is carried over as the planar polygon of its first loop's vertices, so the result
// is faceted; the input body is removed. Errors (InvalidFeature unless noted):
//   "shell: kalınlık pozitif olmalı"      thickness not above 0 (also NaN), model unchanged
//   "shell: face normali hesaplanamadi"   a face or surface does not resolve, or a cylinder face
//                                          without an off-axis point, model unchanged
//   Kernel "shell remove_body hatasi: ..." the body does not exist, model unchanged
//   the builder's error                   input body already removed

#include <dunmo/feature/feature_error.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <span>
#include <vector>

namespace dunmo::feature {

using hovik::geom::Point3;

struct PolygonFace {
  std::vector<Point3> points;  // corners in loop order, the first not repeated at the end
  Point3 normal;               // orientation hint; need not be of unit length
};

[[nodiscard]] kit::Result<hovik::topo::BodyHandle, FeatureError> body_from_polygons(hovik::topo::Model& model,
                                                                                   std::vector<PolygonFace> faces);

[[nodiscard]] kit::Result<hovik::topo::BodyHandle, FeatureError> shell(
    hovik::topo::Model& model, hovik::topo::BodyHandle body, double thickness,
    std::span<const hovik::topo::FaceHandle> open_faces);

}  // namespace dunmo::feature
