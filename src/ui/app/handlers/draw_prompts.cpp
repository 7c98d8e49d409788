#include <orvo/ui/app/handlers/draw_prompts.hpp>

#include <array>

namespace orvo::ui::app::handlers {

namespace {

constexpr std::array<std::string_view, 59> kModeNames{
    "Select", "Pan", "ZoomWindow", "DrawLine", "DrawPolyline", "DrawCircle", "DrawArc", "DrawRectangle",
    "DrawEllipse", "DrawPoint", "DrawText", "DrawPolygon", "DrawDonut", "DrawDimLinear", "DrawDimAligned",
    "DrawDimAngular", "DrawDimRadius", "DrawDimDiameter", "DrawDimArcLength", "DrawDimBaseline", "DrawDimContinue",
    "DrawDimOrdinate", "DrawDimJogged", "QdimPlace", "DrawSpline", "DrawLeader", "DrawMLine", "Ucs3Point",
    "UcsOrigin", "UcsZAxis", "MoveEntities", "CopyEntities", "RotateEntities", "ScaleEntities", "MirrorEntities",
    "PasteClip", "StretchEntities", "PeditInsertVertex", "PeditDeleteVertex", "MeasureDistance", "MeasurePoint",
    "DrawRevCloud", "DimCenter", "CenterMarkPick", "InsertBlock", "DrawXLine", "DrawRay", "BoundaryPick",
    "DrawWipeout", "ImageClipBoundary", "MLeaderEdit", "MLeaderAlign", "MLEditPick", "ArrayPathCurve",
    "ViewportPolygon", "PolysolidPath", "ZoomRealtime", "PlaceImage", "PlaceTable"};

// One of three texts by the number of collected points (0, 1, 2 or more).
std::string by_count(std::size_t n, std::string_view a, std::string_view b, std::string_view c) {
  return std::string(n == 0 ? a : (n == 1 ? b : c));
}

}  // namespace

std::string_view draw_mode_name(ViewportMode mode) {
  const auto i = static_cast<std::size_t>(mode);
  return i < kModeNames.size() ? kModeNames[i] : std::string_view("Unknown");
}

void enter_mode(DrawState& s, ViewportMode mode) {
  s.mode = mode;
  s.draw_points.clear();
  s.pline_vertices.clear();
  s.pline_arc_mode = false;
  s.pline_tangent.reset();
  s.arc_submode = 0;
  s.circle_submode = 0;
  s.ellipse_submode = 0;
  s.polygon_kind = 0;
  s.m2p_pending = false;
  s.m2p_first.reset();
  s.from_pending = false;
  s.from_base.reset();
  if (mode == ViewportMode::DrawLine) {
    s.seq_points.clear();
    s.line_segment_ids.clear();
  }
}

void reset_draw_state(DrawState& s) {
  // Keeps the LINE run, the rectangle size and the polygon sides, as the next command may ask.
  auto seq = std::move(s.seq_points);
  auto ids = std::move(s.line_segment_ids);
  const auto rect_size = s.rect_size;
  s.reset();
  s.seq_points = std::move(seq);
  s.line_segment_ids = std::move(ids);
  s.rect_size = rect_size;
  enter_mode(s, ViewportMode::Select);
}

std::optional<std::string> current_prompt(const DrawState& s) {
  const std::size_t n = s.draw_points.size();
  switch (s.mode) {
    case ViewportMode::DrawLine:
      if (n == 0) return "Specify first point or [From]:";
      if (s.line_segment_ids.size() >= 2 || s.seq_points.size() >= 3) {
        return "Specify next point or [Angle/Length/Close/Undo]:";
      }
      return "Specify next point or [Angle/Length/Undo]:";
    case ViewportMode::DrawPolyline:
      if (n == 0) return "Specify start point:";
      if (s.pline_arc_mode) {
        return "Specify endpoint of arc or "
               "[Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width]:";
      }
      return "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:";
    case ViewportMode::DrawCircle:
      switch (s.circle_submode) {
        case 1: return "Specify diameter of circle:";
        case 2: return by_count(n, "Specify first point on circle:", "Specify second point on circle:",
                                "Specify third point on circle:");
        case 3: return n == 0 ? "Specify first end point of circle's diameter:"
                              : "Specify second end point of circle's diameter:";
        default: return n == 0 ? "Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:"
                               : "Specify radius of circle or [Diameter]:";
      }
    case ViewportMode::DrawArc:
      switch (s.arc_submode) {
        case 1: return by_count(n, "Specify center point of arc:", "Specify start point of arc:",
                                "Specify end point of arc or [Angle/chord Length]:");
        case 2: return by_count(n, "Specify start point of arc:", "Specify center point of arc:",
                                "Specify end point of arc:");
        case 3: return by_count(n, "Specify start point of arc or [Center]:", "Specify end point of arc:",
                                "Specify center point of arc or [Angle/Direction/Radius]:");
        case 4: return "Specify end point of arc:";
        case 5: return by_count(n, "Specify start point of arc:", "Specify center point of arc:",
                                "Specify included angle:");
        case 6: return by_count(n, "Specify start point of arc:", "Specify center point of arc:",
                                "Specify length of chord:");
        default: return by_count(n, "Specify start point of arc or [Center]:",
                                 "Specify second point of arc or [Center/End]:", "Specify end point of arc:");
      }
    case ViewportMode::DrawRectangle:
      return n == 0 ? "Specify first corner point or [Chamfer/Fillet/Width]:"
                    : "Specify other corner point or [Area/Dimensions/Rotation]:";
    case ViewportMode::DrawEllipse:
      if (s.ellipse_submode == 1) {
        return by_count(n, "Specify center of ellipse:", "Specify endpoint of axis:",
                        "Specify distance to other axis or [Rotation]:");
      }
      if (s.ellipse_submode == 2) {
        if (n >= 3) return "Specify start angle or [Parameter]:";
        return by_count(n, "Specify axis endpoint of elliptical arc or [Center]:", "Specify other endpoint of axis:",
                        "Specify distance to other axis or [Rotation]:");
      }
      return by_count(n, "Specify axis endpoint of ellipse or [Arc/Center]:", "Specify other endpoint of axis:",
                      "Specify distance to other axis or [Rotation]:");
    case ViewportMode::DrawPoint: return "Specify a point:";
    case ViewportMode::DrawText: return "Specify start point of text or [Justify/Style]:";
    case ViewportMode::DrawPolygon:
      if (s.polygon_kind == 1) return n == 0 ? "Specify center of polygon:" : "Specify radius of circle (circumscribed):";
      if (s.polygon_kind == 2) return n == 0 ? "Specify first endpoint of edge:" : "Specify second endpoint of edge:";
      return n == 0 ? "Specify center of polygon or [Edge]:" : "Specify radius of circle (inscribed):";
    case ViewportMode::DrawDonut: return "Specify inside diameter of donut:";
    case ViewportMode::Ucs3Point:
      return by_count(n, "Specify origin point:", "Specify point on positive X-axis:",
                      "Specify point on positive Y-axis:");
    case ViewportMode::UcsOrigin: return "Specify new origin point:";
    case ViewportMode::UcsZAxis:
      return n == 0 ? "Specify new origin point:" : "Specify point on positive portion of Z-axis:";
    case ViewportMode::MeasureDistance: return n == 0 ? "Specify first point:" : "Specify second point:";
    case ViewportMode::MeasurePoint: return "Specify point:";
    case ViewportMode::PickInsertBlock: return "Specify insertion point:";
    case ViewportMode::DrawXLine: return n == 0 ? "Specify a point:" : "Specify through point:";
    case ViewportMode::DrawRay: return n == 0 ? "Specify start point:" : "Specify through point:";
    case ViewportMode::DrawWipeout:
      if (n == 0) return "Specify first point of wipeout boundary:";
      if (n < 3) return "Specify next point (" + std::to_string(n) + " points):";
      return "Specify next point or press Enter to close (" + std::to_string(n) + " points):";
    case ViewportMode::ZoomRealtime: return "Drag up to zoom in, drag down to zoom out. Press ESC to exit.";
    default: return std::nullopt;
  }
}

bool has_enough_points(const DrawState& s) {
  const std::size_t n = s.draw_points.size();
  switch (s.mode) {
    case ViewportMode::DrawLine: case ViewportMode::DrawPolygon: case ViewportMode::UcsZAxis:
    case ViewportMode::DrawXLine: case ViewportMode::DrawRay:
      return n >= 2;
    case ViewportMode::DrawCircle:
      if (s.circle_submode == 2) return n >= 3;
      if (s.circle_submode == 4) return false;
      return n >= 2;
    case ViewportMode::DrawArc: return s.arc_submode == 4 ? n >= 1 : n >= 3;
    case ViewportMode::DrawRectangle: return s.rect_size ? n >= 1 : n >= 2;
    case ViewportMode::DrawEllipse: case ViewportMode::Ucs3Point: return n >= 3;
    case ViewportMode::DrawPoint: case ViewportMode::UcsOrigin: return n >= 1;
    default: return false;
  }
}

kit::Vec2 push_typed_point(DrawState& s, double u, double v, bool relative,
                           const core::document::UserCoordinateSystem& ucs) {
  const kit::Vec2 x{ucs.x_axis.x, ucs.x_axis.y}, y{ucs.y_axis.x, ucs.y_axis.y};
  const kit::Vec2 base = relative && !s.draw_points.empty() ? s.draw_points.back() : kit::Vec2{ucs.origin.x, ucs.origin.y};
  const kit::Vec2 p = base + x * u + y * v;
  s.draw_points.push_back(p);
  return p;
}

void push_line_sequence(DrawState& s, kit::Vec2 p) {
  if (!s.seq_points.empty() && s.seq_points.back().x == p.x && s.seq_points.back().y == p.y) return;
  s.seq_points.push_back(p);
}

}  // namespace orvo::ui::app::handlers
