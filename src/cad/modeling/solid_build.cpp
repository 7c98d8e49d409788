#include <orvo/cad/modeling/solid_build.hpp>

#include <orvo/cad/modeling/primitives.hpp>

#include <dunmo/feature/extrude.hpp>
#include <dunmo/feature/revolve.hpp>
#include <dunmo/feature/shell.hpp>
#include <dunmo/feature/sweep.hpp>

#include <hovik/boolean/boolean.hpp>
#include <hovik/boolean/imprint.hpp>
#include <hovik/topo/edit.hpp>
#include <hovik/topo/sample.hpp>
#include <hovik/topo/transform.hpp>
#include <kit/overloaded.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::cad::modeling {

using hovik::topo::BodyHandle;
using hovik::topo::FaceHandle;
using hovik::topo::Model;
using Replay = kit::Result<BodyHandle, std::string>;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 180.0 / kPi;

tl::unexpected<std::string> fail(std::string m) { return tl::make_unexpected(std::move(m)); }

bool finite(Point3 p) { return p.is_finite(); }
bool all_finite(std::span<const kit::Vec2> pts) {
  return std::all_of(pts.begin(), pts.end(), [](kit::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}
bool all_finite(std::span<const Point3> pts) {
  return std::all_of(pts.begin(), pts.end(), [](const Point3& p) { return p.is_finite(); });
}
bool positive(double v) { return v > 0.0 && std::isfinite(v); }

double shoelace(std::span<const kit::Vec2> pts) {
  double s = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const kit::Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s;
}

void drop_closing_point(std::vector<kit::Vec2>& pts) {
  if (pts.size() >= 2 && std::abs(pts.back().x - pts.front().x) < 1e-9 &&
      std::abs(pts.back().y - pts.front().y) < 1e-9) {
    pts.pop_back();
  }
}

kit::Result<std::vector<kit::Vec2>, std::string> normalise_profile(std::span<const kit::Vec2> profile) {
  std::vector<kit::Vec2> pts(profile.begin(), profile.end());
  drop_closing_point(pts);
  if (pts.size() < 3) return fail("closed profile needs at least 3 distinct points");
  if (!all_finite(pts)) return fail("closed profile has a point that is not a number");
  if (shoelace(pts) < 0.0) std::reverse(pts.begin(), pts.end());
  return pts;
}

std::string command_word(std::uint8_t op) {
  switch (op) {
    case 1: return "SUBTRACT";
    case 2: return "INTERSECT";
    default: return "UNION";
  }
}

hovik::boolean::BooleanOp boolean_op(std::uint8_t op) {
  switch (op) {
    case 1: return hovik::boolean::BooleanOp::Subtract;
    case 2: return hovik::boolean::BooleanOp::Intersect;
    default: return hovik::boolean::BooleanOp::Union;
  }
}

Replay kernel_result(kit::Result<BodyHandle, hovik::KernelError> r) {
  if (!r) return fail(r.error().to_string());
  return *r;
}

struct Replayer {
  Model& store;

  Replay run(const SolidRecipe& recipe, std::size_t depth) {
    if (depth >= kMaxRecipeDepth) {
      return fail(fmt::format("the solid's history nests deeper than {} steps", kMaxRecipeDepth));
    }
    return std::visit([&](const auto& step) { return replay(step, depth); }, recipe.kind);
  }

  // ---- primitives and profile features ----

  Replay replay(const recipe::Box& v, std::size_t) {
    if (!finite(v.corner) || !finite(v.size) || v.size.x == 0.0 || v.size.y == 0.0 || v.size.z == 0.0) {
      return fail("box needs a finite, non-zero length, width and height");
    }
    // A negative size spans the same box from the other corner; the kernel takes magnitudes
    // about the centre.
    return kernel_result(hovik::topo::make_box(store, std::abs(v.size.x), std::abs(v.size.y), std::abs(v.size.z),
                                               v.corner + v.size / 2.0));
  }
  Replay replay(const recipe::Cylinder& v, std::size_t) {
    if (!finite(v.base_center) || !positive(v.radius) || !positive(v.height)) {
      return fail("cylinder needs a positive radius and height");
    }
    return kernel_result(hovik::topo::make_cylinder(store, v.radius, v.height, v.base_center));
  }
  Replay replay(const recipe::Cone& v, std::size_t) {
    if (!finite(v.base_center) || !positive(v.radius) || !positive(v.height)) {
      return fail("cone needs a positive radius and height");
    }
    return kernel_result(hovik::topo::make_cone(store, v.radius, v.height, v.base_center));
  }
  Replay replay(const recipe::Sphere& v, std::size_t) {
    if (!finite(v.center) || !positive(v.radius)) return fail("sphere needs a positive radius");
    return kernel_result(hovik::topo::make_sphere(store, v.radius, v.center));
  }
  Replay replay(const recipe::Extrude& v, std::size_t) { return replay_extrude(store, v.profile, v.height); }
  Replay replay(const recipe::Revolve& v, std::size_t) {
    return replay_revolve(store, v.profile, v.axis_start, v.axis_end, v.angle_deg, v.segments);
  }
  Replay replay(const recipe::Sweep& v, std::size_t) {
    if (v.path.size() < 2) return fail("sweep path needs at least 2 points");
    if (!all_finite(v.path)) return fail("sweep path has a point that is not a number");
    KIT_TRY_ASSIGN(std::vector<kit::Vec2> profile, normalise_profile(v.profile));
    kit::Vec2 centre{0, 0};
    for (const kit::Vec2& p : profile) centre = {centre.x + p.x, centre.y + p.y};
    centre = {centre.x / profile.size(), centre.y / profile.size()};
    for (kit::Vec2& p : profile) p = {p.x - centre.x, p.y - centre.y};
    auto checked = dunmo::feature::validate_profile(std::move(profile));
    if (!checked) return fail(fmt::format("invalid profile: {}", checked.error().debug()));
    auto body = dunmo::feature::sweep(store, *checked, v.path);
    if (!body) return fail(fmt::format("sweep failed: {}", body.error().debug()));
    return *body;
  }
  Replay replay(const recipe::Loft& v, std::size_t) {
    auto body = hovik::topo::loft_two_sections(store, v.section_a, v.section_b);
    if (!body) return fail("loft needs two closed sections of the same point count, set apart from each other");
    return *body;
  }
  Replay replay(const recipe::Polysolid& v, std::size_t depth) {
    if (v.path.size() < 2) return fail("polysolid needs a path of at least two points");
    if (v.width == 0.0 || v.height == 0.0 || !std::isfinite(v.width) || !std::isfinite(v.height) ||
        !std::isfinite(v.elevation) || !all_finite(v.path)) {
      return fail("polysolid needs a non-zero width and height");
    }
    const double w = std::abs(v.width), t = std::abs(v.height);
    const double o = v.justify == 0 ? w / 2 : v.justify == 2 ? -w / 2 : 0.0;
    std::optional<BodyHandle> wall;
    for (std::size_t i = 0; i + 1 < v.path.size(); ++i) {
      const kit::Vec2 a = v.path[i], b = v.path[i + 1];
      const kit::Vec2 d{b.x - a.x, b.y - a.y};
      const double len = std::hypot(d.x, d.y);
      if (len < 1e-9) continue;
      const kit::Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
      const SolidRecipe segment = make_recipe(recipe::Placed{
          {0, 0, 1},
          std::atan2(d.y, d.x) * 57.29577951308232,
          {mid.x - o * d.y / len, mid.y + o * d.x / len, v.elevation},
          box_recipe(make_recipe(recipe::Box{{-len / 2, -w / 2, 0}, {len, w, t}}))});
      KIT_TRY_ASSIGN(const BodyHandle piece, run(segment, depth + 1));
      if (!wall) {
        wall = piece;
        continue;
      }
      auto joined = hovik::boolean::boolean(store, *wall, piece, hovik::boolean::BooleanOp::Union);
      if (!joined) return fail(fmt::format("polysolid: joining segments failed: {}", joined.error().debug()));
      wall = *joined;
    }
    if (!wall) return fail("polysolid path has no segment with length");
    return *wall;
  }
  Replay replay(const recipe::Pyramid& v, std::size_t) {
    if (!positive(v.radius) || !positive(v.height) || !finite(v.base_center)) {
      return fail("pyramid needs a positive radius and height");
    }
    if (v.top_radius >= v.radius) return fail("pyramid top radius must be smaller than its base");
    const double top = std::isnan(v.top_radius) ? 0.0 : std::max(v.top_radius, 0.0);
    return kernel_result(hovik::topo::make_pyramid(store, v.radius, top, v.height, v.sides, v.base_center));
  }
  Replay replay(const recipe::Wedge& v, std::size_t) {
    const Point3 s = v.size;
    if (s.x == 0.0 || s.y == 0.0 || s.z == 0.0 || !finite(s) || !finite(v.corner)) {
      return fail("wedge needs a non-zero length, width and height");
    }
    const std::vector<kit::Vec2> triangle{{0, 0}, {std::abs(s.x), 0}, {0, std::abs(s.z)}};
    KIT_TRY_ASSIGN(const BodyHandle body, replay_extrude(store, triangle, std::abs(s.y)));
    const auto t = hovik::topo::rotation_translation({1, 0, 0}, kPi / 2,
                                                     {v.corner.x, v.corner.y + std::abs(s.y), v.corner.z});
    if (auto r = hovik::topo::transform_body(store, body, t); !r) {
      return fail(fmt::format("wedge placement refused: {}", hovik::transform_error_name(r.error())));
    }
    return body;
  }
  Replay replay(const recipe::Torus& v, std::size_t) {
    const double big = v.major_radius, small = v.minor_radius;
    if (big == 0.0 || small == 0.0 || !std::isfinite(big) || !std::isfinite(small) || !finite(v.center)) {
      return fail("torus needs a non-zero major and minor radius");
    }
    if (std::abs(small) >= std::abs(big)) return fail("torus minor radius must be smaller than its major");
    std::vector<kit::Vec2> profile;
    for (int i = 0; i < 32; ++i) {
      const double th = 2 * kPi * i / 32;
      profile.push_back({std::abs(big) + std::abs(small) * std::cos(th), std::abs(small) * std::sin(th)});
    }
    KIT_TRY_ASSIGN(const BodyHandle body, replay_revolve(store, profile, {0, 0}, {0, 1}, 360, 48));
    const auto t = hovik::topo::rotation_translation({1, 0, 0}, kPi / 2, v.center);
    if (auto r = hovik::topo::transform_body(store, body, t); !r) {
      return fail(fmt::format("torus placement refused: {}", hovik::transform_error_name(r.error())));
    }
    return body;
  }

  // ---- composition and recorded edits ----

  Replay replay(const recipe::Boolean& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle a, run(*v.first, depth + 1));
    KIT_TRY_ASSIGN(const BodyHandle b, run(*v.second, depth + 1));
    auto r = hovik::boolean::boolean(store, a, b, boolean_op(v.op));
    if (!r) return fail(fmt::format("{} failed: {}", command_word(v.op), r.error().debug()));
    return *r;
  }
  Replay replay(const recipe::Placed& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle body, run(*v.inner, depth + 1));
    const double len = v.axis.length();
    const Point3 axis = len < 1e-12 || !std::isfinite(len) ? Point3{0, 0, 1} : v.axis / len;
    const auto t = hovik::topo::rotation_translation(axis, v.angle_deg * kPi / 180.0, v.translation);
    if (auto r = hovik::topo::transform_body(store, body, t); !r) {
      return fail(fmt::format("placement refused: {}", hovik::transform_error_name(r.error())));
    }
    return body;
  }
  Replay replay(const recipe::Mirrored& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle body, run(*v.inner, depth + 1));
    if (auto r = hovik::topo::mirror_body(store, body, v.plane_point, v.plane_normal); !r) {
      return fail(fmt::format("mirror refused: {}", hovik::transform_error_name(r.error())));
    }
    return body;
  }
  Replay replay(const recipe::FaceMove& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle body, run(*v.inner, depth + 1));
    const auto face = find_planar_face(store, body, v.face_point, v.face_normal);
    if (!face) return fail("FACEMOVE: the recorded face plane no longer matches the rebuilt solid");
    const Point3 d = v.displacement;
    auto r = hovik::topo::face_remap(store, *face, [d](Point3 p) { return p + d; });
    if (!r) return fail(fmt::format("FACEMOVE: {}", r.error().to_string()));
    return body;
  }
  Replay replay(const recipe::Shell& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle body, run(*v.inner, depth + 1));
    std::vector<FaceHandle> open;
    if (v.open_face) {
      const auto face = find_planar_face(store, body, v.open_face->point, v.open_face->normal);
      if (!face) return fail("SHELL: the recorded open-face plane no longer matches the rebuilt solid");
      open.push_back(*face);
    }
    auto r = dunmo::feature::shell(store, body, v.thickness, open);
    if (!r) return fail(fmt::format("SHELL: {}", r.error().debug()));
    return *r;
  }
  Replay replay(const recipe::FaceOffset& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle body, run(*v.inner, depth + 1));
    const auto face = find_planar_face(store, body, v.face_point, v.face_normal);
    if (!face) return fail("FACEOFFSET: the recorded face plane no longer matches the rebuilt solid");
    auto r = hovik::topo::move_planar_face(store, *face, v.distance);
    if (!r) return fail(fmt::format("FACEOFFSET: {}", r.error().to_string()));
    return body;
  }
  Replay replay(const recipe::FaceRotate& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle body, run(*v.inner, depth + 1));
    const auto face = find_planar_face(store, body, v.face_point, v.face_normal);
    if (!face) return fail("FACEROTATE: the recorded face plane no longer matches the rebuilt solid");
    auto r = hovik::topo::face_rotate(store, *face, v.axis_start, v.axis_end - v.axis_start, v.angle_deg * kPi / 180.0);
    if (!r) return fail(fmt::format("FACEROTATE: {}", r.error().to_string()));
    return body;
  }
  Replay replay(const recipe::Separate& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle body, run(*v.inner, depth + 1));
    auto pieces = hovik::topo::separate_body(store, body);
    if (!pieces) return fail(fmt::format("SEPARATE: {}", pieces.error().to_string()));
    if (v.piece == 0) return body;
    if (pieces->size() < v.piece) return fail("SEPARATE: the rebuilt solid has fewer pieces than recorded");
    return (*pieces)[v.piece - 1];
  }
  Replay replay(const recipe::Imprint& v, std::size_t depth) {
    KIT_TRY_ASSIGN(const BodyHandle a, run(*v.first, depth + 1));
    KIT_TRY_ASSIGN(const BodyHandle b, run(*v.second, depth + 1));
    auto count = hovik::boolean::imprint_body(store, a, b);
    if (!count) return fail(fmt::format("IMPRINT: {}", count.error().to_string()));
    if (*count == 0) return fail("IMPRINT: the rebuilt bodies do not touch — nothing to imprint");
    return v.which == 0 ? a : b;
  }
};

}  // namespace

Replay replay_extrude(Model& store, std::span<const kit::Vec2> profile, double height) {
  if (height == 0.0 || std::isnan(height)) return fail("extrude height must be non-zero");
  if (!std::isfinite(height)) return fail("extrude height must be finite");
  KIT_TRY_ASSIGN(const std::vector<kit::Vec2> pts, normalise_profile(profile));
  auto body = dunmo::feature::extrude(store, pts, {0, 0, 1}, height);
  if (!body) return fail(fmt::format("extrude failed: {}", body.error().debug()));
  return *body;
}

Replay replay_revolve(Model& store, std::span<const kit::Vec2> profile, kit::Vec2 a, kit::Vec2 b, double angle,
                      std::uint32_t segments) {
  if (angle == 0.0 || std::isnan(angle)) return fail("revolve angle must be non-zero");
  if (!std::isfinite(angle)) return fail("revolve angle must be finite");
  const double axis_len = std::hypot(b.x - a.x, b.y - a.y);
  if (!(axis_len > 1e-9) || !std::isfinite(axis_len)) return fail("revolve axis endpoints coincide");
  std::vector<kit::Vec2> pts(profile.begin(), profile.end());
  if (pts.size() < 2) return fail("closed profile needs at least 3 distinct points");
  drop_closing_point(pts);
  if (pts.size() < 3) return fail("closed profile needs at least 3 distinct points");
  if (!all_finite(pts)) return fail("closed profile has a point that is not a number");
  const kit::Vec2 u{(b.x - a.x) / axis_len, (b.y - a.y) / axis_len};
  std::vector<kit::Vec2> rh;
  rh.reserve(pts.size());
  for (const kit::Vec2& p : pts) {
    rh.push_back({u.x * (p.y - a.y) - u.y * (p.x - a.x), u.x * (p.x - a.x) + u.y * (p.y - a.y)});
  }
  double largest = 0.0, sign = 1.0;
  for (const kit::Vec2& p : rh) {
    if (std::abs(p.x) > largest) {
      largest = std::abs(p.x);
      sign = p.x < 0 ? -1.0 : 1.0;
    }
  }
  if (!(largest > 1e-9)) return fail("revolve profile lies on the axis (zero radius)");
  for (kit::Vec2& p : rh) {
    p.x *= sign;
    if (p.x < -1e-7) return fail("revolve profile crosses the axis");
    if (p.x < 0.0) p.x = 0.0;
  }
  if (shoelace(rh) < 0.0) std::reverse(rh.begin(), rh.end());
  auto checked = dunmo::feature::validate_profile(std::move(rh));
  if (!checked) return fail(fmt::format("invalid profile: {}", checked.error().debug()));
  const double sweep = std::abs(std::abs(angle) - 360.0) < 1e-9 ? 2 * kPi : std::abs(angle) * kPi / 180.0;
  const std::uint32_t steps = std::clamp<std::uint32_t>(segments, 3, kMaxRevolveSegments);
  auto body = dunmo::feature::revolve_analytical(store, *checked, {a.x, a.y, 0}, {u.x, u.y, 0}, sweep, steps);
  if (!body) return fail(fmt::format("revolve failed: {}", body.error().debug()));
  return *body;
}

Replay replay_solid_recipe(Model& store, const SolidRecipe& recipe) { return Replayer{store}.run(recipe, 0); }

kit::Result<SolidBuild, std::string> build_solid_from_recipe(const SolidRecipe& recipe) {
  auto store = std::make_shared<Model>(1e-6, 1e-9);
  KIT_TRY_ASSIGN(const BodyHandle body, replay_solid_recipe(*store, recipe));
  SolidMesh mesh = mesh_solid_body(*store, body, recipe.kind_name());
  return SolidBuild{std::move(mesh), std::move(store), body};
}

std::optional<FaceHandle> find_planar_face(const Model& store, BodyHandle body, Point3 p, Point3 n) {
  if (n.length() < 1e-12) return std::nullopt;
  std::optional<FaceHandle> found;
  store.faces.for_each([&](FaceHandle fh, const hovik::topo::Face& f) {
    if (found) return;
    const hovik::topo::Shell* shell = store.shells.get(f.shell);
    if (!shell) return;
    const hovik::topo::Lump* lump = store.lumps.get(shell->lump);
    if (!lump || lump->body != body || !store.bodies.contains(body)) return;
    const hovik::geom::Surface* s = store.surfaces.get(f.surface);
    const hovik::geom::Plane* plane = s ? s->as_plane() : nullptr;
    if (!plane) return;
    const Point3 m = plane->frame.z;
    if ((m - n).length() >= 1e-6 && (m + n).length() >= 1e-6) return;
    if (std::abs((plane->frame.origin - p).dot(n)) >= 1e-4) return;
    found = fh;
  });
  return found;
}

}  // namespace orvo::cad::modeling
