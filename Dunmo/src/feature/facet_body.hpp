#pragma once
// The construction shared by the faceted feature builders: one body, one lump, one shell, one
// vertex per listed position, one planar face per facet, and one straight edge per pair of
// positions that some facet joins (shared through a pair map, running from the lower-numbered
// position to the higher). Only the feature folder uses it.

#include <hovik/kernel_error.hpp>
#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dunmo::feature::detail {

using hovik::geom::Point3;

struct Facet {
  std::vector<std::uint32_t> corners;  // indices into the position list, in loop order
  Point3 normal;                       // the plane's normal, used as given
};

struct FacetBodySpec {
  std::string name;
  bool closed = true;
  // Empty: a loop the kernel refuses is returned as the kernel's error. Otherwise the refusal is
  // an internal invariant of the caller's construction, and this is its abort text.
  std::string_view loop_invariant;
};

// Builds the body; the plane of each facet passes through the plain average of its corners.
[[nodiscard]] kit::Result<hovik::topo::BodyHandle, hovik::KernelError> build_facet_body(
    hovik::topo::Model& model, std::span<const Point3> positions, std::span<const Facet> facets,
    const FacetBodySpec& spec);

// Unit vector of v, or `fallback` when v is not longer than 1e-30.
Point3 unit_or(Point3 v, Point3 fallback);

}  // namespace dunmo::feature::detail
