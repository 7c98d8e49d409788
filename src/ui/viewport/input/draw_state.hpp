#pragma once
// The viewport's interaction modes, the drawing state the mode handlers, command handlers and
// command line share, and the per-frame output record the drawing-area handler applies.

#include <orvo/ui/viewport/snap/snap_calculator.hpp>

#include <orvo/cad/entities/entity_id.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvo::ui::viewport::input {

using cad::entities::EntityId;

enum class ViewportMode : std::uint8_t {
  Select = 0, Pan = 1, ZoomWindow = 2, DrawLine = 3, DrawPolyline = 4, DrawCircle = 5, DrawArc = 6,
  DrawRectangle = 7, DrawEllipse = 8, DrawPoint = 9, DrawText = 10, DrawPolygon = 11, DrawDonut = 12,
  DrawDimLinear = 13, DrawDimAligned = 14, DrawDimAngular = 15, DrawDimRadius = 16, DrawDimDiameter = 17,
  DrawDimArcLength = 18, DrawDimBaseline = 19, DrawDimContinue = 20, DrawDimOrdinate = 21, DrawDimJogged = 22,
  QdimPlace = 23, DrawSpline = 24, DrawLeader = 25, DrawMLine = 26, Ucs3Point = 27, UcsOrigin = 28, UcsZAxis = 29,
  MoveEntities = 30, CopyEntities = 31, RotateEntities = 32, ScaleEntities = 33, MirrorEntities = 34,
  PasteClip = 35, StretchEntities = 36, PeditInsertVertex = 37, PeditDeleteVertex = 38, MeasureDistance = 39,
  MeasurePoint = 40, DrawRevCloud = 41, DimCenter = 42, CenterMark = 43, PickInsertBlock = 44, DrawXLine = 45,
  DrawRay = 46, BoundaryPick = 47, DrawWipeout = 48, ImageClipBoundary = 49, MLeaderEdit = 50, MLeaderAlign = 51,
  MLEdit = 52, PickArrayPathCurve = 53, ViewportPolygon = 54, PolysolidPath = 55, ZoomRealtime = 56,
  PlaceImage = 57, PlaceTable = 58,
};

struct DrawState {
  ViewportMode mode = ViewportMode::Select;
  std::vector<kit::Vec2> draw_points;
  std::vector<kit::Vec2> seq_points;
  std::vector<EntityId> line_segment_ids;
  std::optional<double> last_segment_angle;  // degrees
  std::optional<double> typed_angle;         // degrees
  std::optional<double> typed_length;
  double line_width = 0.0;
  std::vector<cad::entities::PolylineVertex> pline_vertices;
  double pline_width = 0.0;
  bool pline_arc_mode = false;
  std::optional<double> pline_tangent;  // radians
  bool pline_3d = false;
  std::uint8_t circle_submode = 0, arc_submode = 0, ellipse_submode = 0, polygon_kind = 0;
  std::uint64_t polygon_sides = 4;
  double donut_inner_radius = 0.5, donut_outer_radius = 1.0;
  std::optional<std::pair<double, double>> rect_size;
  double rect_width = 0.0, rect_rotation = 0.0, rect_fillet = 0.0, rect_chamfer1 = 0.0, rect_chamfer2 = 0.0;
  bool rect_as_viewport = false;       // the next rectangle becomes a paper-space viewport
  bool leader_is_multileader = false;  // the leader being drawn was asked for as a multileader
  std::uint8_t snap_override = snap::kNoOverride;
  bool tangent_pick = false;  // a first TAN pick waits for the next click
  std::optional<EntityId> tan_entity_id;
  std::optional<double> tan_region_angle;  // radians
  struct DeferredSnap {
    snap::OsnapKind kind = snap::OsnapKind::Perpendicular;  // Perpendicular or Tangent
    EntityId entity;
    kit::Vec2 click;
  };
  std::optional<DeferredSnap> deferred_snap;
  bool from_pending = false;
  std::optional<kit::Vec2> from_base;
  bool m2p_pending = false;
  std::optional<kit::Vec2> m2p_first;
  bool ortho = false, iso_ortho = false;
  std::uint8_t iso_plane = 0;
  bool polar = false, polar_relative = false, polar_snap = false;
  double polar_increment = 90.0;
  std::vector<double> polar_extra_angles;
  double polar_snap_distance = 0.0;
  std::optional<double> polar_hit;  // degrees
  std::map<snap::OsnapKind, bool> running_osnaps;
  bool skip_next_select_click = false;
  bool vbo_dirty = false;

  // Clears the collected points and per-shape values (command start and cancel).
  void reset();
};

// Filled during one frame; the drawing-area handler applies it afterwards.
struct ViewportFrameOutput {
  bool clicked = false, pressed = false, released = false, skip = false;  // input flags of the frame
  std::optional<kit::Vec2> last_point;
  std::optional<EntityId> snapped_entity;
  std::vector<EntityId> created_ids;
  std::string message;
  std::vector<kit::Vec2> spline_fit_points;
  std::optional<kit::Vec2> text_request;
  std::optional<std::pair<bool, EntityId>> leader_created;  // (multileader, id)
  bool escape_consumed = false;
  bool finished = false;
  std::optional<std::array<double, 4>> window_world;  // min x, min y, max x, max y
  std::optional<std::array<float, 4>> window_world_f32;
  std::optional<std::array<float, 4>> window_screen;
  bool crossing = false;
  std::optional<kit::Vec2f> pick_at;
  std::optional<kit::Vec2f> double_click_at;
  std::vector<EntityId> lasso_ids;
  std::optional<EntityId> hover;
};

}  // namespace orvo::ui::viewport::input
