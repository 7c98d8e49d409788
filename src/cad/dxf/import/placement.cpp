#include <orvo/cad/dxf/import/placement.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>

#include <cmath>
#include <limits>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import";
constexpr double kFarFromOrigin = 1e6;
// 2^-150: below this a height would overflow the single-precision zoom.
constexpr double kMinPaperHeight = 7.006492321624085e-46;

void store_paper_view(core::document::Document& doc, kit::Vec2 center, float zoom) {
  core::document::Layout& layout = doc.layouts[doc.current_layout];
  for (core::document::ViewState* v : {&layout.view, &doc.view}) {
    v->center = center;
    v->center_f = {static_cast<float>(center.x), static_cast<float>(center.y)};
    v->zoom = zoom;
  }
}

float fit_zoom(double height) { return (800.0f / static_cast<float>(height)) * 0.9f; }

}  // namespace

void apply_world_origin(core::document::Document& doc, const std::optional<entities::Bounds2D>& extents) {
  if (!extents) return;
  const kit::Vec2 center{(extents->min.x + extents->max.x) * 0.5, (extents->min.y + extents->max.y) * 0.5};
  if (std::fabs(center.x) > kFarFromOrigin || std::fabs(center.y) > kFarFromOrigin) {
    doc.world_origin = center;
    KIT_LOG_INFO(kLogTarget,
                 "[WORLD_ORIGIN] shifting GPU vertex frame by ({}, {}) — drawing centroid is far from origin; without "
                 "this f32 precision would collapse the geometry to a single pixel",
                 kit::fixed(center.x, 2), kit::fixed(center.y, 2));
  }
}

void recenter_paper_space(core::document::Document& doc) {
  if (doc.settings.tilemode != 0 || doc.current_layout >= doc.layouts.size()) return;
  const core::document::Layout& layout = doc.layouts[doc.current_layout];
  if (layout.is_model) return;
  if (layout.extents_max.x > layout.extents_min.x && layout.extents_max.y > layout.extents_min.y) {
    const kit::Vec2 center{(layout.extents_min.x + layout.extents_max.x) * 0.5,
                           (layout.extents_min.y + layout.extents_max.y) * 0.5};
    const double height = layout.extents_max.y - layout.extents_min.y;
    if (!(height > kMinPaperHeight)) return;
    const float zoom = fit_zoom(height);
    store_paper_view(doc, center, zoom);
    KIT_LOG_INFO(kLogTarget, "Post-import paper space re-center: ({}, {}) zoom={}", kit::fixed(center.x, 2),
                 kit::fixed(center.y, 2), kit::fixed(zoom, 2));
    return;
  }
  constexpr double big = std::numeric_limits<double>::max();
  kit::Vec2 lo{big, big}, hi{-big, -big};
  for (const auto& [id, e] : doc.entities()) {
    if (!e->properties().paper_space) continue;
    const entities::Bounds2D b = e->bounds();
    if (!(b.max.x > b.min.x)) continue;
    lo = {std::fmin(lo.x, b.min.x), std::fmin(lo.y, b.min.y)};
    hi = {std::fmax(hi.x, b.max.x), std::fmax(hi.y, b.max.y)};
  }
  if (!(hi.x > lo.x && hi.y > lo.y)) return;
  const kit::Vec2 center{(lo.x + hi.x) * 0.5, (lo.y + hi.y) * 0.5};
  const float zoom = fit_zoom(hi.y - lo.y);
  store_paper_view(doc, center, zoom);
  KIT_LOG_INFO(kLogTarget, "Post-import paper space entity-based re-center: ({}, {}) zoom={}", kit::fixed(center.x, 2),
               kit::fixed(center.y, 2), kit::fixed(zoom, 2));
}

}  // namespace orvo::cad::dxf::import
