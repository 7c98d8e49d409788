#pragma once
// Picking on kernel-backed solids and reading SOLIDEDIT's text arguments: the face under a plan
// point (the highest display triangle containing it), the straight edge nearest a plan point,
// and "x,y,z" texts. Picks use x and y only.

#include <orvo/cad/modeling/solid_mesh.hpp>

#include <hovik/topo/model.hpp>
#include <kit/vec.hpp>
#include <wirra/interp/value.hpp>

#include <optional>
#include <span>
#include <string_view>

namespace orvo::core::lisp {

// A string value of three comma-separated reals ("1, 2 ,3"); none for anything else.
[[nodiscard]] std::optional<kit::Vec3> parse_xyz_text(const wirra::Value& value);

// True when the text holds a "<" (a distance written with an angle).
[[nodiscard]] bool has_angle_mark(std::string_view text);

struct TrianglePick {
  bool found = false;
  std::size_t index = 0;  // the list length when nothing was found
};

// The triangle whose plan projection contains p (edges and corners count, either orientation)
// with the highest mean z; the first of equals wins.
[[nodiscard]] TrianglePick topmost_triangle_at(std::span<const cad::modeling::Triangle3> triangles, kit::Vec2 p);

struct EdgeHit {
  double distance = 0.0;
  kit::Vec3 start, end;
};

// The live straight edge of the model nearest p in plan within the tolerance (the first of
// equals in slot order); curved and broken edges are passed over.
[[nodiscard]] std::optional<EdgeHit> nearest_straight_edge(const hovik::topo::Model& model, kit::Vec2 p,
                                                           double tolerance);

}  // namespace orvo::core::lisp
