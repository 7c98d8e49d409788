#pragma once
// Object snap search: the snap point for the cursor, once per viewport frame. 2D only (world x
// and y). Candidates replace the best one only when strictly nearer, so ties keep the entity met
// first in the entity map's order.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/snap_point.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace orvo::ui::viewport::snap {

using cad::entities::EntityId;
using cad::entities::SnapPointKind;

enum class OsnapKind : std::uint8_t {
  Endpoint = 0, Midpoint = 1, Center = 2, Quadrant = 3, Intersection = 4, Perpendicular = 5, Tangent = 6,
  Nearest = 7, Node = 8, Insertion = 9, Parallel = 10, Extension = 11, ApparentIntersection = 12,
  GeometricCenter = 13, From = 14, None = 15,
};
inline constexpr std::uint8_t kNoOverride = 0xFF;
inline constexpr std::uint8_t kNoSnapKind = 0xFF;

// The "ENDPOINT" ... "EXTENSION" label a marker shows.
std::string_view snap_kind_label(SnapPointKind kind);
// The running mode that governs a found point kind.
OsnapKind governing_mode(SnapPointKind kind);

struct SnapQuery {
  bool view_rect_given = false;
  kit::Vec2 view_min, view_max;
  std::vector<kit::Vec2> picked_points;
  std::map<OsnapKind, bool> running_osnaps;  // absent keys take their defaults
  kit::Vec2f cursor;
  kit::Vec2f view_centre;
  kit::Vec2f screen_size;
  float aperture_px = 10.0f;
  float zoom = 1.0f;  // pixels per world unit
  bool deferred_tangent = false;
  bool ignore_hatch = false;
  bool ignore_dim_ext = false;
  std::uint8_t snap_override = kNoOverride;  // an OsnapKind, or kNoOverride
};

enum class SnapStatus : std::uint8_t { Found = 0, NoSnap = 1, TooManyEntities = 2 };

struct SnapOutcome {
  SnapStatus status = SnapStatus::NoSnap;
  std::uint8_t kind = kNoSnapKind;  // a SnapPointKind when Found
  kit::Vec2 point;
  EntityId entity;
  std::uint64_t entity_count = 0;  // TooManyEntities only
  bool hint_visible = false;
  kit::Vec2 hint;
};

// Above this many entities no snap is searched.
inline constexpr std::uint64_t kMaxSnapEntities = 20000;

SnapOutcome compute_object_snap(const SnapQuery& query, const core::document::EntityMap& entities,
                                std::uint64_t entity_count);

// Curve pieces of the intersection step.
struct CurvePiece {
  enum class Kind : std::uint8_t { Segment, Circle, Arc } kind = Kind::Segment;
  kit::Vec2 a, b;  // segment ends
  kit::Vec2 centre;
  double radius = 0.0, start = 0.0, end = 0.0;  // arc angles, radians, counter-clockwise
};
void entity_curve_pieces(const cad::entities::Entity& e, std::vector<CurvePiece>& out);
std::vector<kit::Vec2> piece_intersections(const CurvePiece& a, const CurvePiece& b);

}  // namespace orvo::ui::viewport::snap
