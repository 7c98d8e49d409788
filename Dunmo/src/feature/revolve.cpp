#include <dunmo/feature/revolve.hpp>

#include <dunmo/feature/facet_body.hpp>

#include <hovik/geom/frame.hpp>
#include <kit/assert.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace dunmo::feature {

using namespace hovik::topo;
namespace geom = hovik::geom;
using geom::Point3;

namespace {

constexpr double kOnAxis = 1e-10;     // |r| below: the point lies on the axis
constexpr double kSameHeight = 1e-10;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct RevolveFrame {
  Point3 origin, n, u, v;

  Point3 at(kit::Vec2 p, double t) const {
    const Point3 base = origin + n * p.y;
    if (std::abs(p.x) < kOnAxis) return base;
    return base + (u * std::cos(t) + v * std::sin(t)) * p.x;
  }
};

RevolveFrame make_frame(Point3 origin, Point3 direction) {
  const Point3 n = direction / direction.length();
  const Point3 ref = std::abs(n.x) < 0.9 ? Point3{1, 0, 0} : Point3{0, 1, 0};
  const Point3 u = geom::normalized_or_same(ref - n * ref.dot(n));
  return {origin, n, u, n.cross(u)};
}

bool on_axis(kit::Vec2 p) { return std::abs(p.x) < kOnAxis; }
bool is_full_turn(double angle) { return std::abs(angle - kTwoPi) < 1e-10; }

// Newell normal of a polygon: the loop runs counter-clockwise about it.
Point3 newell_normal(std::span<const Point3> positions, std::span<const std::uint32_t> corners) {
  Point3 n;
  const std::size_t m = corners.size();
  for (std::size_t k = 0; k < m; ++k) {
    const Point3 a = positions[corners[k]], b = positions[corners[(k + 1) % m]];
    n += Point3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  return n;
}

enum class SegmentKind : std::uint8_t {
  Axis = 0,
  DiscFromAxis = 1,
  ConeFromApex = 2,
  DiscToAxis = 3,
  ConeToApex = 4,
  Cylinder = 5,
  Annulus = 6,
  Frustum = 7,
};

SegmentKind classify(kit::Vec2 a, kit::Vec2 b) {
  const bool same_height = std::abs(a.y - b.y) < kSameHeight;
  if (on_axis(a) && on_axis(b)) return SegmentKind::Axis;
  if (on_axis(a)) return same_height ? SegmentKind::DiscFromAxis : SegmentKind::ConeFromApex;
  if (on_axis(b)) return same_height ? SegmentKind::DiscToAxis : SegmentKind::ConeToApex;
  if (std::abs(a.x - b.x) < kOnAxis) return SegmentKind::Cylinder;
  return same_height ? SegmentKind::Annulus : SegmentKind::Frustum;
}

}  // namespace

kit::Result<std::vector<kit::Vec2>, FeatureError> validate_profile(std::vector<kit::Vec2> profile) {
  if (profile.size() < 3) return kit::Err(FeatureError::invalid_profile("profil en az 3 nokta icermeli"));
  return profile;
}

bool has_annular_edges(std::span<const kit::Vec2> profile) {
  const std::size_t n = profile.size();
  for (std::size_t i = 0; i < n; ++i) {
    const kit::Vec2 a = profile[i], b = profile[(i + 1) % n];
    if (a.x > kOnAxis && b.x > kOnAxis && std::abs(a.y - b.y) < kSameHeight && std::abs(a.x - b.x) > kOnAxis) {
      return true;
    }
  }
  return false;
}

kit::Result<BodyHandle, FeatureError> revolve(Model& model, std::span<const kit::Vec2> profile, Point3 origin,
                                              Point3 direction, double angle, std::uint32_t segments) {
  if (!(angle > 0.0)) return kit::Err(FeatureError::invalid_feature("revolve acisi pozitif olmali"));
  if (!(direction.length() > 1e-30)) return kit::Err(FeatureError::invalid_feature("eksen yon vektoru sifir"));
  const RevolveFrame frame = make_frame(origin, direction);
  const bool full = is_full_turn(angle);
  const std::uint32_t steps = std::max<std::uint32_t>(segments, 1);
  const std::uint32_t sections = full ? steps : steps + 1;
  const double step = angle / steps;
  const std::size_t n = profile.size();

  // Vertex keys: on-axis points first (one vertex each), then every section's off-axis points.
  std::vector<std::uint32_t> rank(n);
  std::uint32_t n_on = 0, n_off = 0;
  for (std::size_t i = 0; i < n; ++i) rank[i] = on_axis(profile[i]) ? n_on++ : n_off++;
  std::vector<Point3> positions;
  positions.reserve(n_on + static_cast<std::size_t>(sections) * n_off);
  for (std::size_t i = 0; i < n; ++i) {
    if (on_axis(profile[i])) positions.push_back(frame.at(profile[i], 0.0));
  }
  for (std::uint32_t s = 0; s < sections; ++s) {
    const double t = s * step;
    for (std::size_t i = 0; i < n; ++i) {
      if (!on_axis(profile[i])) positions.push_back(frame.at(profile[i], t));
    }
  }
  const auto key = [&](std::size_t i, std::uint32_t s) -> std::uint32_t {
    return on_axis(profile[i]) ? rank[i] : n_on + s * n_off + rank[i];
  };

  // Facets as the sections are swept, then turned round: the sweep order runs clockwise about
  // the outward normal, and the body keeps every loop counter-clockwise about it (as the other
  // builders do), with the plane through the facet's own corners.
  std::vector<detail::Facet> facets;
  facets.reserve(n * steps + 2);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    if (on_axis(profile[i]) && on_axis(profile[j])) continue;
    for (std::uint32_t s = 0; s < steps; ++s) {
      const std::uint32_t s2 = full ? (s + 1) % steps : s + 1;
      detail::Facet f;
      if (!on_axis(profile[i]) && !on_axis(profile[j])) {
        f.corners = {key(i, s), key(j, s), key(j, s2), key(i, s2)};
      } else if (!on_axis(profile[i])) {
        f.corners = {key(i, s), key(j, s), key(i, s2)};
      } else {
        f.corners = {key(i, s), key(j, s), key(j, s2)};
      }
      facets.push_back(std::move(f));
    }
  }
  if (!full) {
    detail::Facet start;
    for (std::size_t i = n; i-- > 0;) start.corners.push_back(key(i, 0));
    facets.push_back(std::move(start));
    detail::Facet end;
    for (std::size_t i = 0; i < n; ++i) end.corners.push_back(key(i, steps));
    facets.push_back(std::move(end));
  }
  for (detail::Facet& f : facets) {
    std::reverse(f.corners.begin(), f.corners.end());
    f.normal = detail::unit_or(newell_normal(positions, f.corners), frame.n);
  }
  auto body = detail::build_facet_body(model, positions, facets,
                                       {.name = "revolve", .closed = full, .loop_invariant = "revolve loop kapali olmali"});
  return *body;
}

kit::Result<BodyHandle, FeatureError> revolve_analytical(Model& model, std::span<const kit::Vec2> profile,
                                                         Point3 origin, Point3 direction, double angle,
                                                         std::uint32_t segments) {
  if (has_annular_edges(profile) || !is_full_turn(angle)) {
    return revolve(model, profile, origin, direction, angle, segments);
  }
  if (!(direction.length() > 1e-30)) return kit::Err(FeatureError::invalid_feature("eksen yon vektoru sifir"));
  const RevolveFrame frame = make_frame(origin, direction);
  const std::size_t n = profile.size();
  std::vector<SegmentKind> kinds(n);
  for (std::size_t i = 0; i < n; ++i) {
    kinds[i] = classify(profile[i], profile[(i + 1) % n]);
    if (kinds[i] == SegmentKind::Annulus) return revolve(model, profile, origin, direction, kTwoPi, 8);
  }

  const BodyHandle body = model.bodies.insert(Body{{}, std::string("revolve_analytical"), std::nullopt});
  const LumpHandle lump = model.lumps.insert(Lump{{}, body});
  const ShellHandle shell = model.shells.insert(Shell{{}, lump, true});

  // Vertices in the start half-plane: every off-axis point, and on-axis points that are apexes.
  std::vector<std::optional<VertexHandle>> vertex(n);
  for (std::size_t i = 0; i < n; ++i) {
    const SegmentKind before = kinds[(i + n - 1) % n], after = kinds[i];
    const bool apex = before == SegmentKind::ConeToApex || after == SegmentKind::ConeFromApex;
    if (!on_axis(profile[i]) || apex) vertex[i] = model.vertices.insert(Vertex{{}, frame.at(profile[i], 0.0)});
  }
  std::vector<std::optional<EdgeHandle>> circle(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (on_axis(profile[i])) continue;
    KIT_CHECK_MSG(vertex[i].has_value(), "off-axis vertex olmali");
    const geom::Frame cf = geom::Frame::from_origin_normal(frame.origin + frame.n * profile[i].y, frame.n, frame.u);
    const CurveHandle c = model.curves.insert(geom::Curve{geom::Circle{cf, profile[i].x}});
    circle[i] = model.edges.insert(Edge{{}, c, *vertex[i], *vertex[i]});
  }
  std::vector<std::optional<EdgeHandle>> seam(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    if (kinds[i] == SegmentKind::Axis || !vertex[i] || !vertex[j]) continue;
    const Point3 a = frame.at(profile[i], 0.0), b = frame.at(profile[j], 0.0);
    const CurveHandle c = model.curves.insert(geom::Curve{geom::Line{a, detail::unit_or(b - a, frame.n)}});
    seam[i] = model.edges.insert(Edge{{}, c, *vertex[i], *vertex[j]});
  }

  // Every loop runs counter-clockwise about the face's outward normal: in (angle, position along
  // the segment) the sweep is right-handed about the outward side of a counter-clockwise profile,
  // so a face goes out along the circle at i, up the seam, back along the circle at j and down
  // the seam again. Each face's sense is taken from its surface's own normal against that side.
  std::vector<FaceHandle> faces;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const kit::Vec2 a = profile[i], b = profile[j];
    const SegmentKind kind = kinds[i];
    if (kind == SegmentKind::Axis) continue;
    KIT_CHECK_MSG(kind != SegmentKind::Annulus, "has_annular_edges kontrol edildi");
    const Point3 outward = frame.u * (b.y - a.y) - frame.n * (b.x - a.x);
    const kit::Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    std::vector<LoopEntry> entries;
    geom::Surface surface;
    switch (kind) {
      case SegmentKind::DiscFromAxis:
      case SegmentKind::DiscToAxis: {
        const std::size_t rim = kind == SegmentKind::DiscFromAxis ? j : i;
        KIT_CHECK_MSG(circle[rim].has_value(), "disk icin circle edge");
        const Point3 centre = frame.origin + frame.n * profile[rim].y;
        surface.kind = geom::Plane{geom::Frame::from_origin_normal(centre, outward, frame.u)};
        entries = {{*circle[rim], kind == SegmentKind::DiscToAxis}};
        break;
      }
      case SegmentKind::ConeFromApex:
      case SegmentKind::ConeToApex: {
        const bool from_apex = kind == SegmentKind::ConeFromApex;
        const kit::Vec2 apex = from_apex ? a : b, rim = from_apex ? b : a;
        const std::size_t rim_i = from_apex ? j : i;
        KIT_CHECK_MSG(seam[i].has_value(), "koni icin seam kenar olmali");
        KIT_CHECK_MSG(circle[rim_i].has_value(), "koni icin circle edge");
        // The cone's axis points from the apex towards the rim, so its radius grows along it.
        const Point3 axis = rim.y > apex.y ? frame.n : -frame.n;
        const geom::Frame cf = geom::Frame::from_origin_normal(frame.origin + frame.n * apex.y, axis, frame.u);
        surface.kind = geom::Cone{cf, 0.0, std::atan(rim.x / std::abs(rim.y - apex.y))};
        if (from_apex) {
          entries = {{*seam[i], true}, {*circle[j], false}, {*seam[i], false}};
        } else {
          entries = {{*circle[i], true}, {*seam[i], true}, {*seam[i], false}};
        }
        break;
      }
      case SegmentKind::Cylinder:
      case SegmentKind::Frustum: {
        const bool cyl = kind == SegmentKind::Cylinder;
        KIT_CHECK_MSG(seam[i].has_value(), cyl ? "silindir icin seam kenar olmali" : "kesik koni icin seam kenar olmali");
        KIT_CHECK_MSG(circle[i].has_value(), cyl ? "silindir circle edge i" : "kesik koni circle edge i");
        KIT_CHECK_MSG(circle[j].has_value(), cyl ? "silindir circle edge i1" : "kesik koni circle edge i1");
        if (cyl) {
          const geom::Frame cf =
              geom::Frame::from_origin_normal(frame.origin + frame.n * std::min(a.y, b.y), frame.n, frame.u);
          surface.kind = geom::Cylinder{cf, a.x};
        } else {
          const geom::Frame cf = geom::Frame::from_origin_normal(frame.origin + frame.n * a.y, frame.n, frame.u);
          surface.kind = geom::Cone{cf, a.x, std::atan((b.x - a.x) / (b.y - a.y))};
        }
        entries = {{*circle[i], true}, {*seam[i], true}, {*circle[j], false}, {*seam[i], false}};
        break;
      }
      case SegmentKind::Axis:
      case SegmentKind::Annulus:
        break;
    }
    const Point3 mid_point = frame.at(mid, 0.0);
    const kit::Vec2 uv = surface.inverse(mid_point);
    const bool same_sense = surface.natural_normal(uv.x, uv.y).dot(outward) >= 0.0;
    const SurfaceHandle sh = model.surfaces.insert(std::move(surface));
    const FaceHandle fh = model.faces.insert(Face{{}, shell, sh, same_sense});
    auto loop = model.add_loop(fh, entries);
    KIT_CHECK_MSG(loop.has_value(), "revolve loop kapali olmali");
    Face* f = model.faces.get_mut(fh);
    KIT_CHECK_MSG(f != nullptr, "just inserted face");
    f->loops.push_back(*loop);
    faces.push_back(fh);
  }
  Shell* s = model.shells.get_mut(shell);
  KIT_CHECK_MSG(s != nullptr, "just inserted shell");
  s->faces = std::move(faces);
  Lump* l = model.lumps.get_mut(lump);
  KIT_CHECK_MSG(l != nullptr, "just inserted lump");
  l->shells = {shell};
  Body* bd = model.bodies.get_mut(body);
  KIT_CHECK_MSG(bd != nullptr, "just inserted body");
  bd->lumps = {lump};
  return body;
}

}  // namespace dunmo::feature
