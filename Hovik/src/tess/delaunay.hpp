#pragma once
// Constrained Delaunay triangulation in the plane, with quality refinement. This is the facility
// behind the face triangulation: it is built from vertices and constraint edges, refined with a
// bounded number of added vertices, and read back as vertices and triangles.
//
// Vertices keep the caller's numbering: vertex i of the input is vertex i of the result, and
// refinement appends its points after them. Constraint edges are inserted in the given order;
// one that would cross an edge already constrained is refused and reported through the
// callback, and the triangulation goes on without it. Refinement never splits a constraint
// edge and never refines a triangle outside the region that the constraint edges enclose
// (crossing a constraint edge toggles inside and outside, starting outside the convex hull).
//
// Everything is deterministic: the same input gives the same vertices and triangles in the same
// order. Robust predicates (predicates.hpp) decide every orientation and in-circle test.

#include <kit/function_ref.hpp>
#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace hovik::tess {

enum class DelaunayErrc : std::uint8_t {
  Nan,               // a coordinate is not a finite number
  TooLarge,          // a coordinate's magnitude is beyond what the predicates can square safely
  TooSmall,          // a non-zero coordinate is too close to zero for exact products
  BadIndex,          // a constraint names a vertex that does not exist
  IndexOverflow,     // more vertices or triangles than 32-bit indices can address
  Inconsistent,      // the mesh lost an invariant (a walk or a flip sequence did not end)
};

// Short name of an error, as diagnostics print it.
[[nodiscard]] std::string_view delaunay_error_name(DelaunayErrc code);

struct RefineParams {
  double max_radius_edge_ratio = 0.0;  // circumradius over shortest edge; 0 disables the angle test
  double max_area = 0.0;               // largest triangle area; 0 or less disables the area test
  std::uint64_t max_added_vertices = 0;
};

class ConstrainedDelaunay {
 public:
  // Builds the triangulation of `vertices` and inserts `constraints` (pairs of vertex indices)
  // in order; a pair of equal indices is ignored. `on_refused(k)` is called with the position k
  // of each refused constraint.
  [[nodiscard]] static kit::Result<ConstrainedDelaunay, DelaunayErrc> build(
      std::span<const kit::Vec2> vertices, std::span<const std::pair<std::uint32_t, std::uint32_t>> constraints,
      kit::FunctionRef<void(std::size_t)> on_refused);

  // Adds vertices inside the constrained region until no inside triangle is larger than
  // `max_area` or worse shaped than the ratio allows, the budget is spent, or no allowed point
  // can improve the remaining triangles. A failure leaves the triangulation unusable.
  [[nodiscard]] kit::Result<void, DelaunayErrc> refine(const RefineParams& params);

  [[nodiscard]] std::size_t vertex_count() const { return points_.size() - kSuper; }
  [[nodiscard]] kit::Vec2 vertex(std::size_t i) const { return points_[i + kSuper]; }

  // Every triangle of the convex hull of the vertices (none touches the enclosing helper
  // triangle), counter-clockwise, in a fixed order.
  [[nodiscard]] std::vector<std::array<std::uint32_t, 3>> inner_faces() const;

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::uint32_t kSuper = 3;  // internal vertices 0..2 enclose everything

  struct Tri {
    std::array<std::uint32_t, 3> v{};        // counter-clockwise
    std::array<std::uint32_t, 3> n{};        // n[i]: neighbour across the edge opposite v[i]
    std::array<bool, 3> fixed{};             // the edge opposite v[i] is a constraint
    bool outside = false;                    // outside the constrained region
  };

  enum class Where : std::uint8_t { Inside, OnEdge, OnVertex, Outside };
  struct Location {
    Where where = Where::Outside;
    std::uint32_t tri = kNone;
    int index = 0;  // the edge (opposite v[index]) or the vertex v[index]
  };

  ConstrainedDelaunay() = default;

  [[nodiscard]] Location locate(kit::Vec2 p, std::uint32_t start) const;
  [[nodiscard]] kit::Result<std::uint32_t, DelaunayErrc> insert_at(kit::Vec2 p, const Location& loc);
  void set_tri(std::uint32_t t, std::array<std::uint32_t, 3> v, std::array<std::uint32_t, 3> n,
               std::array<bool, 3> fixed, bool outside);
  void relink(std::uint32_t t, std::uint32_t old_nb, std::uint32_t new_nb);
  [[nodiscard]] int edge_index(std::uint32_t t, std::uint32_t a, std::uint32_t b) const;
  [[nodiscard]] int vertex_index(std::uint32_t t, std::uint32_t v) const;
  void flip(std::uint32_t t, int i);
  [[nodiscard]] bool legal(std::uint32_t t, int i) const;
  [[nodiscard]] kit::Result<void, DelaunayErrc> legalize(std::vector<std::pair<std::uint32_t, int>> stack);
  [[nodiscard]] std::pair<std::uint32_t, int> find_edge(std::uint32_t a, std::uint32_t b) const;
  // One step of a constraint from s towards b: the edge s-b exists; a neighbour of s lies on
  // the segment; or the segment crosses edges up to `end` (b or a vertex on the segment), or
  // crosses a constraint edge (a conflict).
  struct Walk {
    enum class Kind : std::uint8_t { EdgeExists, Neighbour, Crossing, Conflict };
    Kind kind = Kind::EdgeExists;
    std::uint32_t end = kNone;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> crossed;
  };
  [[nodiscard]] kit::Result<Walk, DelaunayErrc> walk_segment(std::uint32_t s, std::uint32_t b) const;
  [[nodiscard]] kit::Result<bool, DelaunayErrc> insert_constraint(std::uint32_t a, std::uint32_t b);
  [[nodiscard]] kit::Result<void, DelaunayErrc> recover_edge(std::uint32_t a, std::uint32_t b,
                                                             std::vector<std::pair<std::uint32_t, std::uint32_t>> crossing);
  void mark_fixed(std::uint32_t a, std::uint32_t b);
  void mark_regions();

  std::vector<kit::Vec2> points_;
  std::vector<Tri> tris_;
  std::vector<std::uint32_t> vertex_tri_;  // one triangle touching each vertex
  // While refining: the triangles rewritten since the last scan, so a pass rescans only them.
  std::vector<std::uint32_t> touched_;
  bool track_touched_ = false;
  std::uint32_t last_ = 0;                 // where the next walk starts
};

}  // namespace hovik::tess
