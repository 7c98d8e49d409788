#include <orvo/ui/app/renderers/world_plane.hpp>

#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::ui::app::renderers {

namespace {

using core::document::ViewState;

thread_local std::uint64_t layer_counter = 0;

// The camera axes turned by the twist (plan views: the twist alone), as the view projects.
struct Axes {
  kit::Vec3 right, up;
  double zc = 0.0;
};

Axes axes_of(const ViewState& v) {
  const double t = static_cast<double>(v.twist);
  const bool twisted = !(t == 0.0);
  const double c = twisted ? std::cos(t) : 1.0, s = twisted ? std::sin(t) : 0.0;
  if (is_plan_view(v)) return {{c, -s, 0}, {s, c, 0}, 0.0};
  Axes a;
  a.right = twisted ? v.right * c - v.up * s : v.right;
  a.up = twisted ? v.right * s + v.up * c : v.up;
  a.zc = v.plane_height;
  return a;
}

kit::Vec2f narrow(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

bool is_plan_view(const ViewState& v) { return v.azimuth == -std::numbers::pi / 2 && v.elevation == std::numbers::pi / 2; }

kit::Vec2f WorldPlaneTransform::map(kit::Vec2f p) const {
  const float fx = p.x - screen_centre.x, fy = p.y - screen_centre.y;
  return {origin.x + fx * axis_x.x - fy * axis_y.x, origin.y + fx * axis_x.y - fy * axis_y.y};
}

kit::Vec2f WorldPlaneTransform::map_vector(kit::Vec2f d) const {
  return {d.x * axis_x.x - d.y * axis_y.x, d.x * axis_x.y - d.y * axis_y.y};
}

std::optional<WorldPlaneTransform> plan_view_screen_transform(const ViewState& v, kit::Vec2f screen_centre) {
  if (is_plan_view(v)) return std::nullopt;
  const Axes a = axes_of(v);
  WorldPlaneTransform t;
  t.axis_x = narrow(a.right.x, -a.up.x);
  t.axis_y = narrow(a.right.y, -a.up.y);
  t.zoom = static_cast<double>(v.zoom);
  t.view_centre = v.center;
  t.screen_centre = screen_centre;
  t.origin = narrow(screen_centre.x - t.zoom * a.zc * a.right.z, screen_centre.y + t.zoom * a.zc * a.up.z);
  return t;
}

kit::Vec2f world_to_screen_at(const ViewState& v, const kit::Vec2f& centre, double x, double y) {
  const Axes a = axes_of(v);
  const double dx = x - v.center.x, dy = y - v.center.y;
  const double sx = a.right.x * dx + a.right.y * dy - a.zc * a.right.z;
  const double sy = a.up.x * dx + a.up.y * dy - a.zc * a.up.z;
  const double z = static_cast<double>(v.zoom);
  return narrow(centre.x + sx * z, centre.y - sy * z);
}

core::paint::ScreenMap ViewProjector::screen_map() const {
  const Axes a = axes_of(view_);
  const double z = static_cast<double>(view_.zoom);
  const double cx = view_.center.x, cy = view_.center.y;
  const double rc = a.right.x * cx + a.right.y * cy + a.zc * a.right.z;
  const double uc = a.up.x * cx + a.up.y * cy + a.zc * a.up.z;
  return core::paint::ScreenMap({z * a.right.x, z * a.right.y, 0, centre_.x - z * rc,  //
                                 -z * a.up.x, -z * a.up.y, 0, centre_.y + z * uc,     //
                                 0, 0, 1, 0,                                          //
                                 0, 0, 0, 1});
}

kit::Vec2f FlatPlanMapping::project(double x, double y) const {
  return narrow(t_.screen_centre.x + (x - t_.view_centre.x) * t_.zoom, t_.screen_centre.y - (y - t_.view_centre.y) * t_.zoom);
}

core::paint::ScreenMap FlatPlanMapping::screen_map() const {
  const double z = t_.zoom;
  return core::paint::ScreenMap({z, 0, 0, t_.screen_centre.x - z * t_.view_centre.x,   //
                                 0, -z, 0, t_.screen_centre.y + z * t_.view_centre.y,  //
                                 0, 0, 1, 0,                                           //
                                 0, 0, 0, 1});
}

std::vector<kit::Vec2f> WorldPlanePainter::mapped(std::span<const kit::Vec2f> pts) const {
  std::vector<kit::Vec2f> out;
  out.reserve(pts.size());
  for (const kit::Vec2f p : pts) out.push_back(t_.map(p));
  return out;
}

void WorldPlanePainter::line(kit::Vec2f a, kit::Vec2f b, core::paint::Stroke s) { target_.line(t_.map(a), t_.map(b), s); }

void WorldPlanePainter::polyline(std::span<const kit::Vec2f> pts, bool closed, core::paint::Stroke s) {
  target_.polyline(mapped(pts), closed, s);
}

void WorldPlanePainter::path(std::span<const kit::Vec2f> pts, bool closed, Rgba8 fill, core::paint::Stroke s) {
  target_.path(mapped(pts), closed, fill, s);
}

void WorldPlanePainter::circle(kit::Vec2f c, float r, Rgba8 fill, core::paint::Stroke s) {
  // A circle in the plane is an ellipse on the pane.
  std::vector<kit::Vec2f> pts;
  constexpr int kChords = 48;
  pts.reserve(kChords);
  for (int i = 0; i < kChords; ++i) {
    const double a = 2.0 * std::numbers::pi * i / kChords;
    pts.push_back(t_.map({c.x + r * static_cast<float>(std::cos(a)), c.y + r * static_cast<float>(std::sin(a))}));
  }
  target_.path(pts, true, fill, s);
}

void WorldPlanePainter::rect(core::paint::RectF r, Rgba8 fill, core::paint::Stroke s) {
  const std::array<kit::Vec2f, 4> pts{t_.map(r.min), t_.map({r.max.x, r.min.y}), t_.map(r.max), t_.map({r.min.x, r.max.y})};
  target_.path(pts, true, fill, s);
}

void WorldPlanePainter::fill_polygon(std::span<const kit::Vec2f> pts, Rgba8 fill) { target_.fill_polygon(mapped(pts), fill); }

void WorldPlanePainter::triangles(std::span<const core::paint::MeshVertex> verts, std::span<const std::uint32_t> idx) {
  std::vector<core::paint::MeshVertex> out(verts.begin(), verts.end());
  for (core::paint::MeshVertex& v : out) v.pos = t_.map(v.pos);
  target_.triangles(out, idx);
}

void WorldPlanePainter::text(kit::Vec2f pos, core::paint::Anchor anchor, std::string_view utf8,
                             const core::paint::FontSpec& font, Rgba8 c) {
  const float ca = std::cos(font.angle), sa = std::sin(font.angle);
  const kit::Vec2f along = t_.map_vector({ca, sa});
  const kit::Vec2f across = t_.map_vector({-sa, ca});
  core::paint::FontSpec f = font;
  f.angle = std::atan2(along.y, along.x);
  // The height the plane leaves across the baseline: the part of `across` normal to `along`.
  const float al = std::hypot(along.x, along.y);
  const float normal = al > 1e-12f ? std::abs(along.x * across.y - along.y * across.x) / al : 0.0f;
  f.size = font.size * normal;
  if (!(f.size > 0.0f)) return;
  target_.text(t_.map(pos), anchor, utf8, f, c);
}

kit::Vec2f WorldPlanePainter::measure_text(std::string_view utf8, const core::paint::FontSpec& font) {
  return target_.measure_text(utf8, font);
}

void WorldPlanePainter::image(core::paint::TextureId tex, const std::array<kit::Vec2f, 4>& quad, core::paint::RectF uv,
                              Rgba8 tint) {
  target_.image(tex, {t_.map(quad[0]), t_.map(quad[1]), t_.map(quad[2]), t_.map(quad[3])}, uv, tint);
}

core::paint::RectF WorldPlanePainter::clip_rect() const {
  constexpr float inf = std::numeric_limits<float>::infinity();
  return {{-inf, -inf}, {inf, inf}};
}

void with_screen_mapping(Painter& target, const ViewState& view, kit::Vec2f screen_centre,
                         kit::FunctionRef<void(Painter&, const PointMapping&)> draw) {
  if (const std::optional<WorldPlaneTransform> t = plan_view_screen_transform(view, screen_centre)) {
    ++layer_counter;
    WorldPlanePainter flat(target, *t);
    const FlatPlanMapping mapping(*t);
    draw(flat, mapping);
    return;
  }
  const ViewProjector projector(view, screen_centre);
  draw(target, projector);
}

std::uint64_t world_plane_layer_count() { return layer_counter; }

}  // namespace orvo::ui::app::renderers
