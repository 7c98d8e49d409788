#include <hovik/topo/sample.hpp>

#include <kit/assert.hpp>
#include <kit/function_ref.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

namespace hovik::topo {
namespace {

using geom::Circle;
using geom::Curve;
using geom::Frame;
using geom::Surface;

enum class FaceKind : std::uint8_t { Planar, Curved };

struct FaceOutline {
  FaceOutline(std::vector<std::size_t> pts, FaceKind k, Point3 n, std::string_view msg,
           std::optional<Point3> o = std::nullopt)
      : points(std::move(pts)), kind(k), normal(n), loop_message(msg), origin(o) {}
  std::vector<std::size_t> points;
  FaceKind kind = FaceKind::Planar;
  Point3 normal{};        // planar faces with a fixed normal (box); zero = from the points
  std::string_view loop_message;
  std::optional<Point3> origin;  // plane origin when fixed (cylinder caps); else the points' mean
};

// How a builder makes the carrier curve of an edge from point a to point b (a < b).
using CurveRule = kit::FunctionRef<CurveHandle(Model&, std::size_t, std::size_t)>;

struct Layout {
  std::vector<Point3> points;
  std::vector<FaceOutline> faces;
};

std::uint64_t edge_key(std::size_t a, std::size_t b) {
  return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint64_t>(std::max(a, b));
}

// The plane rule of the pyramid and the loft: normal of the first three points (world z when
// degenerate), origin at the mean of all the face's points.
Frame plane_from_points(const Layout& lay, const FaceOutline& f) {
  Point3 mean{};
  for (std::size_t i : f.points) mean += lay.points[i];
  mean = mean / static_cast<double>(f.points.size());
  if (f.origin) mean = *f.origin;
  if (f.normal.length_squared() > 0.0) return Frame::from_origin_normal(mean, f.normal);
  const Point3 p0 = lay.points[f.points[0]], p1 = lay.points[f.points[1]], p2 = lay.points[f.points[2]];
  const Point3 n = (p1 - p0).cross(p2 - p0);
  const double len = n.length();
  return Frame::from_origin_normal(mean, len < kZeroLength ? Point3{0, 0, 1} : n / len);
}

enum class OnCoincident : std::uint8_t { Ignore, Fail };

struct BuildOutcome {
  std::optional<BodyHandle> body;
  std::optional<std::string_view> broken;  // message of a loop that could not be made
};

// The common assembly of every builder (body, lump, shell, vertices, shared side surface, then
// per face its edges, plane, face and loop).
BuildOutcome assemble(Model& m, const Layout& lay, std::string name, std::optional<Surface> side, CurveRule curve_rule,
                      OnCoincident coincident) {
  const BodyHandle body = m.bodies.insert(Body{{}, std::move(name), std::nullopt});
  const LumpHandle lump = m.lumps.insert(Lump{{}, body});
  const ShellHandle shell = m.shells.insert(Shell{{}, lump, true});
  std::vector<VertexHandle> verts;
  verts.reserve(lay.points.size());
  for (const Point3& p : lay.points) verts.push_back(m.vertices.insert(Vertex{{}, p}));
  std::optional<SurfaceHandle> side_surface;
  if (side) side_surface = m.surfaces.insert(std::move(*side));

  std::unordered_map<std::uint64_t, EdgeHandle> edge_table;
  std::vector<FaceHandle> faces;
  for (const FaceOutline& fs : lay.faces) {
    std::vector<LoopEntry> entries;
    const std::size_t n = fs.points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t a = fs.points[i], b = fs.points[(i + 1) % n];
      if (coincident == OnCoincident::Fail && lay.points[a].distance(lay.points[b]) < kZeroLength) return {};
      const std::uint64_t key = edge_key(a, b);
      auto it = edge_table.find(key);
      if (it == edge_table.end()) {
        const std::size_t lo = std::min(a, b), hi = std::max(a, b);
        const CurveHandle curve = curve_rule(m, lo, hi);
        const EdgeHandle e = m.edges.insert(Edge{{}, curve, verts[lo], verts[hi]});
        it = edge_table.emplace(key, e).first;
      }
      entries.push_back(LoopEntry{it->second, b >= a});
    }
    SurfaceHandle surface;
    if (fs.kind == FaceKind::Planar) {
      surface = m.surfaces.insert(Surface{geom::Plane{plane_from_points(lay, fs)}});
    } else {
      KIT_CHECK(side_surface.has_value());
      surface = *side_surface;
    }
    const FaceHandle face = m.faces.insert(Face{{}, shell, surface, true});
    auto loop = m.add_loop(face, entries);
    if (!loop) return {std::nullopt, fs.loop_message};
    m.faces.get_mut(face)->loops.push_back(*loop);
    faces.push_back(face);
  }
  m.shells.get_mut(shell)->faces = std::move(faces);
  m.lumps.get_mut(lump)->shells = {shell};
  m.bodies.get_mut(body)->lumps = {lump};
  return {body, std::nullopt};
}

kit::Result<BodyHandle, KernelError> finish(BuildOutcome out) {
  // The loops are made from edges created a moment before, so add_loop cannot refuse them.
  if (out.broken) KIT_CHECK_MSG(false, *out.broken);
  KIT_CHECK(out.body.has_value());
  return *out.body;
}

CurveHandle line_rule(Model& m, const Layout& lay, std::size_t a, std::size_t b) {
  return m.curves.insert(geom::line_between(lay.points[a], lay.points[b]));
}

bool finite(Point3 p) { return p.is_finite(); }

KernelError bad_dimensions(std::string_view op) {
  return KernelError::invalid_geometry(std::string(op) + ": boyutlar pozitif ve sonlu olmalı");
}

Layout rim_layout(Point3 c, double r_base, double r_top, double height) {
  Layout lay;
  const double z1 = c.z + height;
  lay.points = {{c.x + r_base, c.y, c.z}, {c.x, c.y + r_base, c.z}, {c.x - r_base, c.y, c.z}, {c.x, c.y - r_base, c.z},
                {c.x + r_top, c.y, z1},   {c.x, c.y + r_top, z1},   {c.x - r_top, c.y, z1},   {c.x, c.y - r_top, z1}};
  return lay;
}

void rim_faces(Layout& lay, std::string_view side_msg, Point3 c, double height) {
  lay.faces = {{{0, 1, 5, 4}, FaceKind::Curved, {}, side_msg},
               {{1, 2, 6, 5}, FaceKind::Curved, {}, side_msg},
               {{2, 3, 7, 6}, FaceKind::Curved, {}, side_msg},
               {{3, 0, 4, 7}, FaceKind::Curved, {}, side_msg},
               {{0, 3, 2, 1}, FaceKind::Planar, {0, 0, -1}, "alt kapak loop kapalı olmalı", c},
               {{4, 5, 6, 7}, FaceKind::Planar, {0, 0, 1}, "üst kapak loop kapalı olmalı", Point3{c.x, c.y, c.z + height}}};
}

}  // namespace

CurveHandle rim_edge_curve(Model& model, Point3 p, Point3 q, Point3 axis_centre, double rim_radius) {
  const double cx = axis_centre.x, cy = axis_centre.y;
  auto on_rim = [&](Point3 pt) { return std::abs(std::hypot(pt.x - cx, pt.y - cy) - rim_radius) <= kRimTolerance; };
  if (std::abs(p.z - q.z) <= kZeroLength && rim_radius > kZeroLength && on_rim(p) && on_rim(q)) {
    const double turn = (p.x - cx) * (q.y - cy) - (p.y - cy) * (q.x - cx);
    const Point3 n = turn >= 0.0 ? Point3{0, 0, 1} : Point3{0, 0, -1};
    const Frame f = Frame::from_origin_normal({cx, cy, p.z}, n, Point3{p.x - cx, p.y - cy, 0});
    return model.curves.insert(Curve{Circle{f, rim_radius}});
  }
  return model.curves.insert(geom::line_between(p, q));
}

kit::Result<BodyHandle, KernelError> make_box(Model& model, double size_x, double size_y, double size_z, Point3 centre) {
  if (!std::isfinite(size_x) || !std::isfinite(size_y) || !std::isfinite(size_z) || !finite(centre) || size_x == 0.0 ||
      size_y == 0.0 || size_z == 0.0) {
    return kit::Err(bad_dimensions("make_box"));
  }
  const Point3 h{std::abs(size_x) / 2, std::abs(size_y) / 2, std::abs(size_z) / 2};
  const Point3 c = centre;
  Layout lay;
  lay.points = {c + Point3{-h.x, -h.y, -h.z}, c + Point3{h.x, -h.y, -h.z}, c + Point3{h.x, h.y, -h.z},
                c + Point3{-h.x, h.y, -h.z},  c + Point3{-h.x, -h.y, h.z}, c + Point3{h.x, -h.y, h.z},
                c + Point3{h.x, h.y, h.z},    c + Point3{-h.x, h.y, h.z}};
  constexpr std::string_view kMsg = "kutu loop'u kapalı olmalı";
  lay.faces = {{{0, 3, 2, 1}, FaceKind::Planar, {0, 0, -1}, kMsg}, {{4, 5, 6, 7}, FaceKind::Planar, {0, 0, 1}, kMsg},
               {{0, 1, 5, 4}, FaceKind::Planar, {0, -1, 0}, kMsg}, {{1, 2, 6, 5}, FaceKind::Planar, {1, 0, 0}, kMsg},
               {{2, 3, 7, 6}, FaceKind::Planar, {0, 1, 0}, kMsg},  {{3, 0, 4, 7}, FaceKind::Planar, {-1, 0, 0}, kMsg}};
  auto rule = [&](Model& m, std::size_t a, std::size_t b) { return line_rule(m, lay, a, b); };
  return finish(assemble(model, lay, "box", std::nullopt, rule, OnCoincident::Ignore));
}

kit::Result<BodyHandle, KernelError> make_cylinder(Model& model, double radius, double height, Point3 base_centre) {
  if (!std::isfinite(radius) || !std::isfinite(height) || !finite(base_centre) || radius <= 0.0 || height <= 0.0) {
    return kit::Err(bad_dimensions("make_cylinder"));
  }
  Layout lay = rim_layout(base_centre, radius, radius, height);
  rim_faces(lay, "silindir yan loop kapalı olmalı", base_centre, height);
  const Surface side{geom::Cylinder{Frame::from_origin_normal(base_centre, {0, 0, 1}), radius}};
  auto rule = [&](Model& m, std::size_t a, std::size_t b) {
    return rim_edge_curve(m, lay.points[a], lay.points[b], base_centre, radius);
  };
  return finish(assemble(model, lay, "cylinder", side, rule, OnCoincident::Ignore));
}

kit::Result<BodyHandle, KernelError> make_cone(Model& model, double radius, double height, Point3 base_centre) {
  if (!std::isfinite(radius) || !std::isfinite(height) || !finite(base_centre) || radius <= 0.0 || height <= 0.0) {
    return kit::Err(bad_dimensions("make_cone"));
  }
  Layout lay = rim_layout(base_centre, radius, radius / 2, height);
  rim_faces(lay, "koni yan loop kapalı olmalı", base_centre, height);
  const Surface side{
      geom::Cone{Frame::from_origin_normal(base_centre, {0, 0, 1}), radius, std::atan((radius / 2 - radius) / height)}};
  auto rule = [&](Model& m, std::size_t a, std::size_t b) {
    const Point3 p = lay.points[a];
    const double rim = std::abs(p.z - base_centre.z) <= kZeroLength ? radius : radius / 2;
    return rim_edge_curve(m, p, lay.points[b], base_centre, rim);
  };
  return finish(assemble(model, lay, "cone", side, rule, OnCoincident::Ignore));
}

kit::Result<BodyHandle, KernelError> make_sphere(Model& model, double radius, Point3 centre) {
  if (!std::isfinite(radius) || !finite(centre) || radius <= 0.0) return kit::Err(bad_dimensions("make_sphere"));
  const Point3 c = centre;
  const double r = radius;
  Layout lay;
  lay.points = {c + Point3{r, 0, 0}, c + Point3{0, r, 0}, c - Point3{r, 0, 0},
                c - Point3{0, r, 0}, c + Point3{0, 0, r}, c - Point3{0, 0, r}};
  constexpr std::string_view kMsg = "küre loop'u kapalı olmalı";
  for (auto pts : {std::vector<std::size_t>{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {3, 2, 5}, {2, 1, 5}, {1, 0, 5},
                   {0, 3, 5}}) {
    lay.faces.push_back({pts, FaceKind::Curved, {}, kMsg});
  }
  const Surface side{geom::Sphere{Frame::from_origin_normal(c, {0, 0, 1}), r}};
  auto rule = [&](Model& m, std::size_t a, std::size_t b) {
    const Point3 p = lay.points[a], q = lay.points[b];
    const Point3 n = (p - c).cross(q - c);
    const bool on = std::abs((p - c).length() - r) <= kRimTolerance && std::abs((q - c).length() - r) <= kRimTolerance;
    if (r > kZeroLength && on && n.length() > kZeroLength) {
      return m.curves.insert(Curve{Circle{Frame::from_origin_normal(c, n, p - c), r}});
    }
    return m.curves.insert(geom::line_between(p, q));
  };
  return finish(assemble(model, lay, "sphere", side, rule, OnCoincident::Ignore));
}

kit::Result<BodyHandle, KernelError> make_pyramid(Model& model, double base_radius, double top_radius, double height,
                                                  std::uint64_t sides, Point3 base_centre) {
  if (!std::isfinite(base_radius) || !std::isfinite(top_radius) || !std::isfinite(height) || !finite(base_centre) ||
      base_radius <= 0.0 || top_radius < 0.0 || height <= 0.0) {
    return kit::Err(bad_dimensions("make_pyramid"));
  }
  const std::size_t n = sides < 4 ? 3 : static_cast<std::size_t>(std::min<std::uint64_t>(sides, 64));
  const bool frustum = std::abs(top_radius) >= kZeroLength;
  const Point3 c = base_centre;
  Layout lay;
  for (std::size_t k = 0; k < n; ++k) {
    const double th = static_cast<double>(k) * 2.0 * std::numbers::pi / static_cast<double>(n);
    lay.points.push_back({c.x + base_radius * std::cos(th), c.y + base_radius * std::sin(th), c.z});
  }
  if (frustum) {
    for (std::size_t k = 0; k < n; ++k) {
      const double th = static_cast<double>(k) * 2.0 * std::numbers::pi / static_cast<double>(n);
      lay.points.push_back({c.x + top_radius * std::cos(th), c.y + top_radius * std::sin(th), c.z + height});
    }
  } else {
    lay.points.push_back({c.x, c.y, c.z + height});
  }
  constexpr std::string_view kMsg = "piramit loop'u kapalı olmalı";
  FaceOutline base{{}, FaceKind::Planar, {}, kMsg};
  for (std::size_t k = n; k-- > 0;) base.points.push_back(k);
  lay.faces.push_back(base);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t k1 = (k + 1) % n;
    if (frustum) {
      lay.faces.push_back({{k, k1, n + k1, n + k}, FaceKind::Planar, {}, kMsg});
    } else {
      lay.faces.push_back({{k, k1, n}, FaceKind::Planar, {}, kMsg});
    }
  }
  if (frustum) {
    FaceOutline top{{}, FaceKind::Planar, {}, kMsg};
    for (std::size_t k = 0; k < n; ++k) top.points.push_back(n + k);
    lay.faces.push_back(top);
  }
  auto rule = [&](Model& m, std::size_t a, std::size_t b) { return line_rule(m, lay, a, b); };
  return finish(assemble(model, lay, frustum ? "pyramid frustum" : "pyramid", std::nullopt, rule, OnCoincident::Ignore));
}

std::optional<BodyHandle> loft_two_sections(Model& model, std::span<const Point3> section_a,
                                            std::span<const Point3> section_b) {
  const std::size_t n = section_a.size();
  if (n <= 2 || section_b.size() != n) return std::nullopt;
  if (!std::all_of(section_a.begin(), section_a.end(), finite) ||
      !std::all_of(section_b.begin(), section_b.end(), finite)) {
    return std::nullopt;
  }
  Layout lay;
  lay.points.assign(section_a.begin(), section_a.end());
  lay.points.insert(lay.points.end(), section_b.begin(), section_b.end());
  FaceOutline bottom{{}, FaceKind::Planar, {}, {}};
  for (std::size_t k = n; k-- > 0;) bottom.points.push_back(k);
  lay.faces.push_back(bottom);
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t j1 = (j + 1) % n;
    lay.faces.push_back({{j, j1, n + j1, n + j}, FaceKind::Planar, {}, {}});
  }
  FaceOutline top{{}, FaceKind::Planar, {}, {}};
  for (std::size_t k = 0; k < n; ++k) top.points.push_back(n + k);
  lay.faces.push_back(top);
  auto rule = [&](Model& m, std::size_t a, std::size_t b) { return line_rule(m, lay, a, b); };
  BuildOutcome out = assemble(model, lay, "loft", std::nullopt, rule, OnCoincident::Fail);
  if (out.broken) return std::nullopt;
  return out.body;
}

}  // namespace hovik::topo
