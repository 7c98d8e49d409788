#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/core/document/document.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace orvo::ui::viewport::mesh {

namespace {

// Diagonal of the union of the finite entry boxes, or none.
std::optional<double> extents_diagonal(const core::document::Document& doc) {
  double min_x = std::numeric_limits<double>::infinity(), min_y = min_x;
  double max_x = -min_x, max_y = -min_x;
  bool any = false;
  for (const auto& e : doc.render_cache()) {
    if (e.infinite || e.paper_space) continue;
    if (!std::isfinite(e.bounds_min.x) || !std::isfinite(e.bounds_min.y) || !std::isfinite(e.bounds_max.x) ||
        !std::isfinite(e.bounds_max.y))
      continue;
    min_x = std::min(min_x, e.bounds_min.x);
    min_y = std::min(min_y, e.bounds_min.y);
    max_x = std::max(max_x, e.bounds_max.x);
    max_y = std::max(max_y, e.bounds_max.y);
    any = true;
  }
  if (!any) return std::nullopt;
  return std::hypot(max_x - min_x, max_y - min_y);
}

}  // namespace

TessellationContext& tessellation_context() {
  thread_local TessellationContext context;
  return context;
}

void refresh_chord_tolerance(const core::document::Document& doc) {
  TessellationContext& ctx = tessellation_context();
  const std::size_t count = doc.render_cache().size();
  const void* list = doc.render_cache().data();
  if (ctx.cached_document != &doc || ctx.cached_list != list || ctx.cached_count != count ||
      !(ctx.cached_tolerance > 0.0)) {
    const std::optional<double> diagonal = extents_diagonal(doc);
    ctx.cached_tolerance = diagonal ? std::clamp(0.000005 * *diagonal, 0.00001, 0.0015) : 0.0015;
    ctx.cached_document = &doc;
    ctx.cached_list = list;
    ctx.cached_count = count;
  }
  ctx.chord_tolerance = std::clamp(ctx.cached_tolerance, 0.00001, 0.1);
  if (frame_profile_enabled()) kit::diag::eprintln("[PERF] chord_tol(fixed)={:.6}", ctx.chord_tolerance);
}

void push_pending_dot(double x, double y, PackedColor color) {
  TessellationContext& ctx = tessellation_context();
  ctx.dots.push_back(line_vertex(ctx.origin, x, y, color));
}

void push_pending_dot_vertex(const WorldLineVertex& dot) { tessellation_context().dots.push_back(dot); }

std::vector<WorldLineVertex> take_pending_dots() {
  std::vector<WorldLineVertex> out;
  out.swap(tessellation_context().dots);
  return out;
}

bool frame_profile_enabled() { return kit::env::cached_is_exactly("ORVO_FRAME_PROFILE", "1"); }

OriginScope::OriginScope(kit::Vec2 origin) : saved_(tessellation_context().origin) {
  tessellation_context().origin = origin;
}

OriginScope::~OriginScope() { tessellation_context().origin = saved_; }

std::uint32_t full_circle_segments(double r) {
  if (r < 1e-6) return 8;
  const double t = tessellation_context().chord_tolerance;
  const double a = std::acos(std::max(1.0 - std::min(t, r) / r, -1.0));
  if (!(a > 0.0)) return 512;
  const double n = std::ceil(std::numbers::pi / a);
  return static_cast<std::uint32_t>(std::clamp(n, 24.0, 512.0));
}

LinetypeMarksScope::LinetypeMarksScope(core::document::SharedLinetypeMarks marks)
    : saved_(std::exchange(tessellation_context().linetype_marks, std::move(marks))) {}

LinetypeMarksScope::~LinetypeMarksScope() { tessellation_context().linetype_marks = std::move(saved_); }

void LinetypeMarksScope::clear() { tessellation_context().linetype_marks.reset(); }

}  // namespace orvo::ui::viewport::mesh
