// R12 stand-ins for records kept whole as their pairs (kinds this library reads without
// modelling them): curves become polylines through them, a table becomes a reference to the
// block that draws it, text-bearing kinds become TEXT. The values are taken from the record's
// own pairs; a record too damaged to give its geometry is counted as left out.
#include <tarsk/writer/curve_sampling.hpp>
#include <tarsk/writer/entity_parts.hpp>

#include <tarsk/entities/mleader.hpp>
#include <tarsk/reader/pair.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace tarsk::writer::detail {

namespace {

// Typed access to the pairs of a record kept whole, read in file order by a cursor.
class RawCursor {
 public:
  explicit RawCursor(std::span<const RawPair> pairs) : pairs_(pairs) {}

  [[nodiscard]] bool done() const { return at_ >= pairs_.size(); }
  [[nodiscard]] std::int32_t code() const { return done() ? -1 : pairs_[at_].code; }
  void skip() { ++at_; }
  [[nodiscard]] std::size_t index() const { return at_; }
  [[nodiscard]] double real() {
    const double v = done() ? 0.0 : number(pairs_[at_].value);
    ++at_;
    return v;
  }
  [[nodiscard]] std::int64_t integer() { return static_cast<std::int64_t>(real()); }
  // x under `code`, then y under code + 10 and z under code + 20 when they follow.
  [[nodiscard]] Point3D point(std::int32_t x_code) {
    Point3D p{real(), 0.0, 0.0};
    if (code() == x_code + 10) p.y = real();
    if (code() == x_code + 20) p.z = real();
    return p;
  }
  // Moves to the next pair of that code; false when there is none.
  bool seek(std::int32_t wanted) {
    while (!done() && code() != wanted) ++at_;
    return !done();
  }

  static double number(std::string_view text) {
    const std::optional<double> v = parse_f64_fast(trim_ws(text));
    return v && std::isfinite(*v) ? *v : 0.0;
  }

 private:
  std::span<const RawPair> pairs_;
  std::size_t at_ = 0;
};

// The first pair of the code, as a number.
std::optional<double> first_real(std::span<const RawPair> pairs, std::int32_t code) {
  for (const RawPair& p : pairs) {
    if (p.code == code) return RawCursor::number(p.value);
  }
  return std::nullopt;
}

std::optional<Point3D> first_point(std::span<const RawPair> pairs, std::int32_t x_code) {
  RawCursor c(pairs);
  if (!c.seek(x_code)) return std::nullopt;
  return c.point(x_code);
}

std::vector<Point3D> all_points(std::span<const RawPair> pairs, std::int32_t x_code) {
  std::vector<Point3D> points;
  RawCursor c(pairs);
  while (c.seek(x_code)) points.push_back(c.point(x_code));
  return points;
}

// Records made from one source: the first keeps its handle and extended data.
EntityCommon first_common(const EntityCommon& source, bool first) {
  EntityCommon c = source;
  if (!first) {
    c.handle = 0;
    c.xdata = {};
  }
  return c;
}

void outline(WriteContext& ctx, const ProxyEntity& r, bool first, std::span<const Point3D> points, bool closed) {
  const EntityCommon c = first_common(r.common, first);
  write_outline(ctx, c, true, points, closed);
  write_xdata(ctx, c);
}

bool ellipse(WriteContext& ctx, const ProxyEntity& r) {
  const auto center = first_point(r.raw_data, 10);
  const auto major = first_point(r.raw_data, 11);
  if (!center || !major) return false;
  const double ratio = std::clamp(first_real(r.raw_data, 40).value_or(1.0), 0.0, 1.0);
  const double start = first_real(r.raw_data, 41).value_or(0.0);
  const double end = first_real(r.raw_data, 42).value_or(2.0 * std::numbers::pi);
  outline(ctx, r, true, ellipse_points(*center, *major, ratio, start, end), false);
  return true;
}

bool spline(WriteContext& ctx, const ProxyEntity& r) {
  std::vector<double> knots;
  for (const RawPair& p : r.raw_data) {
    if (p.code == 40) knots.push_back(RawCursor::number(p.value));
  }
  const int degree = static_cast<int>(first_real(r.raw_data, 71).value_or(3.0));
  const std::vector<Point3D> points =
      spline_points(degree, knots, all_points(r.raw_data, 10), all_points(r.raw_data, 11));
  if (points.empty()) return false;
  const bool closed = (static_cast<std::int64_t>(first_real(r.raw_data, 70).value_or(0.0)) & 1) != 0;
  outline(ctx, r, true, points, closed);
  return true;
}

bool leader(WriteContext& ctx, const ProxyEntity& r) {
  const std::vector<Point3D> points = all_points(r.raw_data, 10);
  if (points.empty()) return false;
  outline(ctx, r, true, points, false);
  return true;
}

// One polyline per line element, offset from the vertices along their miter directions by the
// element's first parameter; one through the vertices when there are no elements.
bool mline(WriteContext& ctx, const ProxyEntity& r) {
  struct MVertex {
    Point3D at;
    Point3D miter;
    std::vector<double> offsets;
  };
  std::vector<MVertex> vertices;
  RawCursor c(r.raw_data);
  while (!c.done()) {
    const std::int32_t code = c.code();
    if (code == 11) {
      vertices.push_back({c.point(11), {}, {}});
    } else if (code == 13 && !vertices.empty()) {
      vertices.back().miter = c.point(13);
    } else if (code == 74 && !vertices.empty()) {
      const std::int64_t n = c.integer();
      double first = 0.0;
      for (std::int64_t i = 0; i < n && c.code() == 41; ++i) {
        const double v = c.real();
        if (i == 0) first = v;
      }
      vertices.back().offsets.push_back(first);
    } else {
      c.skip();
    }
  }
  if (vertices.size() < 2) return false;
  const bool closed = (static_cast<std::int64_t>(first_real(r.raw_data, 71).value_or(0.0)) & 2) != 0;
  std::size_t elements = 0;
  for (const MVertex& v : vertices) elements = std::max(elements, v.offsets.size());
  if (elements == 0) {
    std::vector<Point3D> points;
    for (const MVertex& v : vertices) points.push_back(v.at);
    outline(ctx, r, true, points, closed);
    return true;
  }
  for (std::size_t e = 0; e < elements; ++e) {
    std::vector<Point3D> points;
    for (const MVertex& v : vertices) {
      const double k = e < v.offsets.size() ? v.offsets[e] : 0.0;
      points.push_back({v.at.x + k * v.miter.x, v.at.y + k * v.miter.y, v.at.z + k * v.miter.z});
    }
    outline(ctx, r, e == 0, points, closed);
  }
  return true;
}

bool ole2frame(WriteContext& ctx, const ProxyEntity& r) {
  const auto a = first_point(r.raw_data, 10);
  const auto b = first_point(r.raw_data, 11);
  if (!a || !b) return false;
  const std::array<Point3D, 4> corners{*a, Point3D{b->x, a->y, a->z}, *b, Point3D{a->x, b->y, a->z}};
  outline(ctx, r, true, corners, true);
  return true;
}

// The rectangle of a point cloud's extents; nothing for a degenerate one.
bool point_cloud(WriteContext& ctx, const ProxyEntity& r, std::int32_t min_code, std::int32_t max_code) {
  const auto lo = first_point(r.raw_data, min_code);
  const auto hi = first_point(r.raw_data, max_code);
  if (!lo || !hi) return false;
  if (std::fabs(hi->x - lo->x) < 1e-9 && std::fabs(hi->y - lo->y) < 1e-9) return false;
  const std::array<Point3D, 4> corners{*lo, Point3D{hi->x, lo->y, lo->z}, Point3D{hi->x, hi->y, lo->z},
                                       Point3D{lo->x, hi->y, lo->z}};
  outline(ctx, r, true, corners, true);
  return true;
}

bool rtext(WriteContext& ctx, const ProxyEntity& r) {
  Text t;
  t.common = r.common;
  t.position = first_point(r.raw_data, 10).value_or(Point3D{});
  t.height = first_real(r.raw_data, 40).value_or(1.0);
  t.rotation = first_real(r.raw_data, 50).value_or(0.0);
  for (const RawPair& p : r.raw_data) {
    if (p.code == 1) t.content = p.value;
    if (p.code == 7) t.style = p.value;
  }
  if (t.style.empty()) t.style = "STANDARD";
  write_record(ctx, t);
  write_xdata(ctx, t.common);
  return true;
}

// A table draws itself through its anonymous block: a reference to that block keeps it whole.
void table(WriteContext& ctx, const ProxyEntity& r) {
  std::string_view block;
  for (const RawPair& p : r.raw_data) {
    if (p.code == 2) {
      block = p.value;
      break;
    }
  }
  write_drawing_block_reference(ctx, "ACAD_TABLE", r.common, block, first_point(r.raw_data, 10).value_or(Point3D{}));
}

// An image's or wipeout's frame: P, P + su U, P + su U + sv V, P + sv V.
bool frame(WriteContext& ctx, const ProxyEntity& r) {
  const auto p = first_point(r.raw_data, 10);
  const auto u = first_point(r.raw_data, 11);
  const auto v = first_point(r.raw_data, 12);
  if (!p || !u || !v) return false;
  const double su = first_real(r.raw_data, 13).value_or(1.0);
  const double sv = first_real(r.raw_data, 23).value_or(1.0);
  const Point3D du{u->x * su, u->y * su, u->z * su};
  const Point3D dv{v->x * sv, v->y * sv, v->z * sv};
  const std::array<Point3D, 4> corners{*p, Point3D{p->x + du.x, p->y + du.y, p->z + du.z},
                                       Point3D{p->x + du.x + dv.x, p->y + du.y + dv.y, p->z + du.z + dv.z},
                                       Point3D{p->x + dv.x, p->y + dv.y, p->z + dv.z}};
  outline(ctx, r, true, corners, true);
  return true;
}

// A paper-space viewport kept as pairs (as inside a layout block) in the R12 form.
bool viewport(WriteContext& ctx, const ProxyEntity& r) {
  const auto center = first_point(r.raw_data, 10);
  if (!center) return false;
  Viewport vp;
  vp.common = r.common;
  vp.center = *center;
  auto real = [&](std::int32_t code, double fallback) { return first_real(r.raw_data, code).value_or(fallback); };
  vp.width = real(40, vp.width);
  vp.height = real(41, vp.height);
  vp.status = static_cast<std::int16_t>(real(68, vp.status));
  vp.id = static_cast<std::int16_t>(real(69, vp.id));
  vp.view_center = {real(12, 0.0), real(22, 0.0), 0.0};
  vp.snap_base = {real(13, 0.0), real(23, 0.0), 0.0};
  vp.snap_spacing = {real(14, vp.snap_spacing.x), real(24, vp.snap_spacing.y), 0.0};
  vp.grid_spacing = {real(15, vp.grid_spacing.x), real(25, vp.grid_spacing.y), 0.0};
  vp.view_direction = first_point(r.raw_data, 16).value_or(vp.view_direction);
  vp.view_target = first_point(r.raw_data, 17).value_or(vp.view_target);
  vp.lens_length = real(42, vp.lens_length);
  vp.front_clip = real(43, vp.front_clip);
  vp.back_clip = real(44, vp.back_clip);
  vp.view_height = real(45, vp.view_height);
  vp.snap_angle = real(50, vp.snap_angle);
  vp.twist_angle = real(51, vp.twist_angle);
  write_record(ctx, vp);
  return true;
}

// A multileader as its leader lines (each through its vertices to the landing point) and its
// text as TEXT lines at the text location.
bool multileader(WriteContext& ctx, const ProxyEntity& r) {
  bool first = true;
  bool in_context = false;
  bool in_leader = false;
  bool in_line = false;
  std::vector<Point3D> line;
  std::optional<Point3D> landing;
  MText text;
  text.attachment = MTextAttachment::TopLeft;
  text.height = 0.0;
  bool has_text = false;
  bool has_location = false;
  RawCursor c(r.raw_data);
  while (!c.done()) {
    const std::int32_t code = c.code();
    const std::string_view value = r.raw_data[c.index()].value;
    if (code == 10 && (in_line || (in_leader && !landing))) {
      const Point3D p = c.point(10);
      if (in_line) line.push_back(p);
      else landing = p;
      continue;
    }
    if (code == 12 && in_context && !in_leader && !has_location) {
      text.position = c.point(12);
      has_location = true;
      continue;
    }
    if (code == 41 && in_context && !in_leader && text.height == 0.0) {
      text.height = c.real();
      continue;
    }
    if (code == 300 && value == "CONTEXT_DATA{") {
      in_context = true;
    } else if (code == 302 && value == "LEADER{") {
      in_leader = true;
      landing.reset();
    } else if (code == 304 && value == "LEADER_LINE{") {
      in_line = true;
      line.clear();
    } else if (code == 305 && in_line) {
      in_line = false;
      if (landing) line.push_back(*landing);
      if (line.size() >= 2) {
        outline(ctx, r, first, line, false);
        first = false;
      }
    } else if (code == 303 && in_leader) {
      in_leader = false;
    } else if (code == 304 && in_context && !in_leader && !has_text) {
      text.content = std::string(value);
      has_text = true;
    }
    c.skip();
  }
  if (has_text && has_location && !text.content.empty()) {
    text.common = first_common(r.common, first);
    if (!(text.height > 0.0)) text.height = 1.0;
    write_text_lines(ctx, text);
    first = false;
  }
  return !first;
}

// Hatch boundaries as closed outlines (polyline paths keep their bulges, edge paths become the
// points along their edges); a solid fill as the SOLID triangles of each boundary.
bool hatch(WriteContext& ctx, const ProxyEntity& r) {
  RawCursor c(r.raw_data);
  double elevation = 0.0;
  if (c.seek(10)) elevation = c.point(10).z;
  const bool solid_fill = first_real(r.raw_data, 70).value_or(0.0) == 1.0;
  if (!c.seek(91)) return false;
  const std::int64_t paths = c.integer();
  bool any = false;
  for (std::int64_t path = 0; path < paths && c.code() == 92; ++path) {
    const std::int64_t type = c.integer();
    Polyline outline_path;
    outline_path.common = first_common(r.common, !any);
    outline_path.elevation = elevation;
    outline_path.closed = true;
    auto add = [&](double x, double y, double bulge) {
      Vertex v;
      v.location = {x, y, elevation};
      v.bulge = bulge;
      outline_path.vertices.push_back(std::move(v));
    };
    if ((type & 2) != 0) {
      const bool bulges = c.code() == 72 && c.integer() != 0;
      if (c.code() == 73) outline_path.closed = c.integer() != 0;
      const std::int64_t n = c.code() == 93 ? c.integer() : 0;
      for (std::int64_t i = 0; i < n && c.code() == 10; ++i) {
        const double x = c.real();
        const double y = c.code() == 20 ? c.real() : 0.0;
        const double b = bulges && c.code() == 42 ? c.real() : 0.0;
        add(x, y, b);
      }
    } else {
      const std::int64_t edges = c.code() == 93 ? c.integer() : 0;
      for (std::int64_t e = 0; e < edges && c.code() == 72; ++e) {
        const std::int64_t kind = c.integer();
        std::vector<Point3D> along;
        if (kind == 1) {
          along.push_back(c.point(10));
          along.push_back(c.point(11));
        } else if (kind == 2) {
          const Point3D centre = c.point(10);
          const double radius = c.code() == 40 ? c.real() : 0.0;
          const double a0 = c.code() == 50 ? c.real() : 0.0;
          const double a1 = c.code() == 51 ? c.real() : 360.0;
          const bool ccw = c.code() == 73 ? c.integer() != 0 : true;
          // Clockwise arcs are stored with mirrored angles.
          along = ccw ? arc_points(centre, radius, a0, a1, false) : arc_points(centre, radius, -a0, -a1, true);
        } else if (kind == 3) {
          const Point3D centre = c.point(10);
          const Point3D major = c.point(11);
          const double ratio = c.code() == 40 ? c.real() : 1.0;
          const double a0 = (c.code() == 50 ? c.real() : 0.0) * std::numbers::pi / 180.0;
          const double a1 = (c.code() == 51 ? c.real() : 360.0) * std::numbers::pi / 180.0;
          const bool ccw = c.code() == 73 ? c.integer() != 0 : true;
          if (ccw) {
            along = ellipse_points(centre, major, ratio, a0, a1);
          } else {   // clockwise arcs are stored with mirrored angles
            along = ellipse_points(centre, major, ratio, -a1, -a0);
            std::reverse(along.begin(), along.end());
          }
        } else if (kind == 4) {
          const int degree = c.code() == 94 ? static_cast<int>(c.integer()) : 3;
          if (c.code() == 73) c.skip();
          if (c.code() == 74) c.skip();
          const std::int64_t nk = c.code() == 95 ? c.integer() : 0;
          const std::int64_t nc = c.code() == 96 ? c.integer() : 0;
          std::vector<double> knots;
          for (std::int64_t i = 0; i < nk && c.code() == 40; ++i) knots.push_back(c.real());
          std::vector<Point3D> control;
          for (std::int64_t i = 0; i < nc && c.code() == 10; ++i) control.push_back(c.point(10));
          while (c.code() == 42) c.skip();
          std::vector<Point3D> fit;
          if (c.code() == 97) {
            const std::int64_t nf = c.integer();
            for (std::int64_t i = 0; i < nf && c.code() == 11; ++i) fit.push_back(c.point(11));
            if (c.code() == 12) (void)c.point(12);
            if (c.code() == 13) (void)c.point(13);
          }
          along = spline_points(degree, knots, control, fit);
        } else {
          return any;   // an edge this reading does not know: the rest cannot be followed
        }
        for (const Point3D& p : along) add(p.x, p.y, 0.0);
      }
    }
    // Source boundary object handles.
    if (c.code() == 97) {
      const std::int64_t n = c.integer();
      for (std::int64_t i = 0; i < n && c.code() == 330; ++i) c.skip();
    }
    if (outline_path.vertices.size() < 2) continue;
    if (solid_fill) {
      std::vector<std::pair<Point3D, double>> ring;
      for (const Vertex& v : outline_path.vertices) ring.emplace_back(v.location, v.bulge);
      if (write_filled_ring(ctx, outline_path.common, true, bulged_ring_points(ring), elevation)) {
        any = true;
        continue;
      }
    }
    write_record(ctx, outline_path);
    write_xdata(ctx, outline_path.common);
    ++ctx.report.produced["POLYLINE"];
    any = true;
  }
  return any;
}

// A cell's text without formatting groups ("{\\Fgdt;n}" gives "n"), "%%c" as the diameter
// sign, trimmed.
std::string clean_cell(std::string_view cell) {
  std::string out;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (c == '{' || c == '}') continue;
    if (c == '\\' && i + 1 < cell.size()) {
      const std::size_t end = cell.find(';', i);
      i = end == std::string_view::npos ? cell.size() : end;
      continue;
    }
    if (c == '%' && cell.substr(i, 3) == "%%c") {
      out += "\xE2\x8C\x80";   // U+2300
      i += 2;
      continue;
    }
    if (c == '%' && cell.substr(i, 3) == "%%C") {
      out += "\xE2\x8C\x80";
      i += 2;
      continue;
    }
    out += c;
  }
  return std::string(trim_ws(out));
}

}  // namespace

bool write_filled_ring(WriteContext& ctx, const EntityCommon& common, bool first, std::span<const Point3D> ring,
                       double elevation) {
  const std::vector<std::size_t> triangles = triangulate_ring(ring);
  if (triangles.empty()) return false;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    Solid solid;
    solid.common = first_common(common, first && t == 0);
    const Point3D& a = ring[triangles[t]];
    const Point3D& b = ring[triangles[t + 1]];
    const Point3D& c = ring[triangles[t + 2]];
    // SOLID corners go 1, 2, 4, 3 around: a triangle repeats its last corner.
    solid.corner1 = {a.x, a.y, elevation};
    solid.corner2 = {b.x, b.y, elevation};
    solid.corner3 = {c.x, c.y, elevation};
    solid.corner4 = solid.corner3;
    write_record(ctx, solid);
    write_xdata(ctx, solid.common);
    ++ctx.report.produced["SOLID"];
  }
  return true;
}

std::vector<Point3D> bulged_ring_points(std::span<const std::pair<Point3D, double>> vertices) {
  std::vector<Point3D> points;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const auto& [p, bulge] = vertices[i];
    points.push_back(p);
    const Point3D& q = vertices[(i + 1) % vertices.size()].first;
    if (bulge == 0.0 || !std::isfinite(bulge) || vertices.size() < 2) continue;
    // The arc from p to q whose included angle is 4 atan(bulge).
    const double angle = 4.0 * std::atan(bulge);
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double chord = std::hypot(dx, dy);
    if (chord == 0.0) continue;
    const double radius = chord / (2.0 * std::sin(angle / 2.0));
    const double h = radius * std::cos(angle / 2.0);
    const Point3D centre{(p.x + q.x) / 2.0 - h * dy / chord, (p.y + q.y) / 2.0 + h * dx / chord, p.z};
    const double start = std::atan2(p.y - centre.y, p.x - centre.x);
    const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(angle) / (std::numbers::pi / 36.0))), 1, 72);
    for (int k = 1; k < steps; ++k) {
      const double t = start + angle * static_cast<double>(k) / static_cast<double>(steps);
      points.push_back({centre.x + std::fabs(radius) * std::cos(t), centre.y + std::fabs(radius) * std::sin(t), p.z});
    }
  }
  return points;
}

void write_tolerance_for_r12(WriteContext& ctx, const EntityCommon& common, std::string_view dim_style,
                             std::string_view text, const Point3D& insertion, const Point3D& direction) {
  ++ctx.report.converted["TOLERANCE"];
  double h = 2.5;
  double g = 0.625;
  if (ctx.document != nullptr) {
    if (auto it = ctx.document->dim_styles.find(dim_style); it != ctx.document->dim_styles.end()) {
      h = it->second.dimtxt > 0.0 ? it->second.dimtxt : 2.5;
      g = it->second.dimgap > 0.0 ? it->second.dimgap : 0.4 * h;
    }
  }
  const double e = (h + 2.0 * g) / 2.0;
  const double angle = (direction.x != 0.0 || direction.y != 0.0) ? std::atan2(direction.y, direction.x) : 0.0;
  const double ca = std::cos(angle);
  const double sa = std::sin(angle);
  auto place = [&](double x, double y) {
    return Point3D{insertion.x + x * ca - y * sa, insertion.y + x * sa + y * ca, insertion.z};
  };
  std::string_view first_line = text.substr(0, text.find('\n'));
  std::vector<std::string> cells;
  for (;;) {
    const std::size_t at = first_line.find("%%v");
    cells.push_back(clean_cell(first_line.substr(0, at)));
    if (at == std::string_view::npos) break;
    first_line.remove_prefix(at + 3);
  }
  EntityCommon part = common;
  bool first = true;
  auto line = [&](double x0, double y0, double x1, double y1) {
    Line l;
    l.common = first_common(part, first);
    l.start = place(x0, y0);
    l.end = place(x1, y1);
    write_record(ctx, l);
    write_xdata(ctx, l.common);
    ++ctx.report.produced["LINE"];
    first = false;
  };
  std::vector<Text> texts;
  double x = 0.0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const double k = std::max<double>(1.0, static_cast<double>(kit::utf8::decode(cells[i]).size()));
    const double c = std::max(2.0 * g + k * h * 0.75, 2.0 * e);
    if (i > 0) line(x, -e, x, e);
    if (!cells[i].empty()) {
      Text t;
      t.content = cells[i];
      t.height = h;
      t.rotation = angle * 180.0 / std::numbers::pi;
      t.halign = TextHAlign::Center;
      t.valign = TextVAlign::Middle;
      t.position = place(x + c / 2.0, 0.0);
      t.alignment_point = t.position;
      texts.push_back(std::move(t));
    }
    x += c;
  }
  const double w = std::max(2.0 * e, x);
  line(0.0, -e, w, -e);
  line(w, -e, w, e);
  line(w, e, 0.0, e);
  line(0.0, e, 0.0, -e);
  for (Text& t : texts) {
    t.common = first_common(part, false);
    write_record(ctx, t);
    ++ctx.report.produced["TEXT"];
  }
}

void write_mleader_for_r12(WriteContext& ctx, const MLeader& m) {
  bool first = true;
  for (const MLeaderLeader& leader : m.context.leaders) {
    for (const MLeaderLine& line : leader.lines) {
      std::vector<Point3D> points = line.vertices;
      points.push_back(leader.last_leader_point);
      if (points.size() < 2) continue;
      const EntityCommon c = first_common(m.common, first);
      write_outline(ctx, c, true, points, false);
      write_xdata(ctx, c);
      first = false;
    }
  }
  if (m.context.has_text_content && !m.default_text.empty()) {
    MText text;
    text.attachment = MTextAttachment::TopLeft;
    text.common = first_common(m.common, first);
    text.position = m.context.mtext_insert;
    text.height = m.context.text_height > 0.0 ? m.context.text_height : 1.0;
    text.content = m.default_text;
    write_text_lines(ctx, text);
    first = false;
  }
  if (first) {
    ++ctx.report.dropped["MULTILEADER"];
    return;
  }
  ++ctx.report.converted["MULTILEADER"];
}

bool write_kept_record_for_r12(WriteContext& ctx, const ProxyEntity& r) {
  const std::string_view name = r.original_type;
  bool done = false;
  std::string_view produced;   // outlines count themselves
  if (name == "ELLIPSE") {
    done = ellipse(ctx, r);
  } else if (name == "SPLINE") {
    done = spline(ctx, r);
  } else if (name == "LEADER") {
    done = leader(ctx, r);
  } else if (name == "MLINE") {
    done = mline(ctx, r);
  } else if (name == "OLE2FRAME") {
    done = ole2frame(ctx, r);
  } else if (name == "POINTCLOUD") {
    done = point_cloud(ctx, r, 11, 12);
  } else if (name == "POINTCLOUDEX") {
    done = point_cloud(ctx, r, 10, 11);
  } else if (name == "RTEXT") {
    done = rtext(ctx, r);
    produced = "TEXT";
  } else if (name == "ACAD_TABLE") {
    table(ctx, r);   // counts itself
    return true;
  } else if (name == "IMAGE" || name == "WIPEOUT") {
    done = frame(ctx, r);
  } else if (name == "VIEWPORT") {
    done = viewport(ctx, r);
    produced = "VIEWPORT";
  } else if (name == "MULTILEADER" || name == "MLEADER") {
    done = multileader(ctx, r);
  } else if (name == "TOLERANCE") {
    std::string_view style = "STANDARD";
    std::string_view text;
    for (const RawPair& p : r.raw_data) {
      if (p.code == 3) style = p.value;
      if (p.code == 1) text = p.value;
    }
    write_tolerance_for_r12(ctx, r.common, style, text, first_point(r.raw_data, 10).value_or(Point3D{}),
                            first_point(r.raw_data, 11).value_or(Point3D{1.0, 0.0, 0.0}));
    return true;   // counts itself
  } else if (name == "SECTIONOBJECT") {
    const std::vector<Point3D> points = all_points(r.raw_data, 11);
    done = points.size() >= 2;
    if (done) outline(ctx, r, true, points, true);
  } else if (name == "HATCH") {
    done = hatch(ctx, r);
  }
  if (!done) return false;
  ++ctx.report.converted[std::string(name)];
  if (!produced.empty()) ++ctx.report.produced[std::string(produced)];
  return true;
}

}  // namespace tarsk::writer::detail
