// R12 stand-ins for records kept whole as their pairs (kinds this library reads without
// modelling them): curves become polylines through them, a table becomes a reference to the
// block that draws it, text-bearing kinds become TEXT. The values are taken from the record's
// own pairs; a record too damaged to give its geometry is counted as left out.
#include <tarsk/writer/curve_sampling.hpp>
#include <tarsk/writer/entity_parts.hpp>

#include <tarsk/reader/pair.hpp>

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
bool table(WriteContext& ctx, const ProxyEntity& r) {
  Insert insert;
  insert.common = r.common;
  for (const RawPair& p : r.raw_data) {
    if (p.code == 2 && insert.block_name.empty()) insert.block_name = p.value;
  }
  if (insert.block_name.empty() || !ctx.block_names.contains(insert.block_name)) return false;
  insert.position = first_point(r.raw_data, 10).value_or(Point3D{});
  write_record(ctx, insert);
  return true;
}

// Hatch boundaries as closed outlines: polyline paths keep their bulges, edge paths become the
// points along their edges.
bool hatch(WriteContext& ctx, const ProxyEntity& r) {
  RawCursor c(r.raw_data);
  double elevation = 0.0;
  if (c.seek(10)) elevation = c.point(10).z;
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
    write_record(ctx, outline_path);
    write_xdata(ctx, outline_path.common);
    ++ctx.report.produced["POLYLINE"];
    any = true;
  }
  return any;
}

}  // namespace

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
    done = table(ctx, r);
    produced = "INSERT";
  } else if (name == "HATCH") {
    done = hatch(ctx, r);
  }
  if (!done) return false;
  ++ctx.report.converted[std::string(name)];
  if (!produced.empty()) ++ctx.report.produced[std::string(produced)];
  return true;
}

}  // namespace tarsk::writer::detail
