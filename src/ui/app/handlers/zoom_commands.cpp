#include <orvo/ui/app/handlers/zoom_commands.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/document_ops.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::ui::app::handlers {

namespace {

namespace ev = command_line::ev;
using command_line::HistoryKind;
using core::document::Document;

constexpr float kMinZoomFactor = 1e-4f;
constexpr float kMaxZoomFactor = 1e4f;
constexpr float kZoomStep = 1.5f;

void notice(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Notice); }

float clamp_factor(float z) { return std::min(kMaxZoomFactor, std::max(kMinZoomFactor, z)); }

// The pane's size in pixels, none before the first frame laid it out.
std::optional<kit::Vec2f> pane_size(const App& app) {
  if (app.viewport_size.x > 0 && app.viewport_size.y > 0) return app.viewport_size;
  return std::nullopt;
}

// Fits both views to the rectangle; the pane's view is remembered for ZOOM Previous first.
void fit_both(App& app, kit::Vec2 lo, kit::Vec2 hi, kit::Vec2f size) {
  const float x0 = static_cast<float>(lo.x), y0 = static_cast<float>(lo.y);
  const float x1 = static_cast<float>(hi.x), y1 = static_cast<float>(hi.y);
  app.viewport.zoom_to_rect(x0, y0, x1, y1, size.x, size.y);
  auto docs = app.documents->write();
  if (Document* doc = docs->active_document()) doc->view.zoom_to_rect(x0, y0, x1, y1, size.x, size.y);
}

void zoom_extents(App& app, bool all) {
  std::optional<cad::entities::Bounds2D> box;
  std::size_t count = 0;
  {
    auto docs = app.documents->read();
    if (const Document* doc = docs->active_document()) {
      box = doc->compute_extents();
      count = doc->entities().size();
    }
  }
  const auto size = pane_size(app);
  if (box && !box->is_empty() && size) {
    if (all) {
      notice(app, fmt::format("Zoom All: {} entities", count));
    } else {
      notice(app, fmt::format("Zoom Extents: {} entities, ({:.2f}, {:.2f}) to ({:.2f}, {:.2f})", count, box->min.x,
                              box->min.y, box->max.x, box->max.y));
    }
    fit_both(app, box->min, box->max, *size);
    return;
  }
  if (!zoom_to_limits(app)) app.command_line.push_error("No objects to zoom to.");
}

void zoom_object(App& app) {
  constexpr double kMax = std::numeric_limits<double>::max();
  kit::Vec2 lo{kMax, kMax}, hi{-kMax, -kMax};
  std::size_t selected = 0, found = 0;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc != nullptr && !doc->entities().empty()) {
      selected = doc->selection.size();
      for (const auto id : doc->selection) {
        const cad::entities::Entity* e = doc->entity(id);
        if (e == nullptr) continue;
        ++found;
        const auto b = e->bounds();
        // A NaN coordinate is passed over.
        lo = {std::fmin(lo.x, b.min.x), std::fmin(lo.y, b.min.y)};
        hi = {std::fmax(hi.x, b.max.x), std::fmax(hi.y, b.max.y)};
      }
    }
  }
  const auto size = pane_size(app);
  if (found == 0) {
    app.command_line.push_error("ZOOM Object: select one or more objects first");
    return;
  }
  if (size) fit_both(app, lo, hi, *size);
  notice(app, fmt::format("Zoom Object: fit {} object(s)", selected));
}

// Multiplies the drawing's zoom, within the fixed factor limits.
float scale_zoom(App& app, float factor, bool divide = false) {
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  const float from = doc != nullptr ? doc->view.zoom : 1.0f;
  const float z = clamp_factor(divide ? from / factor : from * factor);
  if (doc != nullptr) doc->view.zoom = z;
  return z;
}

void zoom_center(App& app, double x, double y, double height) {
  if (!(height > 0.0)) {
    app.command_line.push_error("ZOOM Center: height must be positive");
    return;
  }
  {
    auto docs = app.documents->write();
    if (Document* doc = docs->active_document()) {
      doc->view.center = {x, y};
      doc->view.center_f = {static_cast<float>(x), static_cast<float>(y)};
      doc->view.zoom = clamp_factor(app.viewport_size.y / static_cast<float>(height));
    }
  }
  notice(app, fmt::format("Zoom Center: ({:.4f}, {:.4f}), height {:.4f}", x, y, height));
}

void zoom_previous(App& app) {
  auto& views = app.viewport.previous_views;
  if (views.empty()) {
    notice(app, "No previous view.");
    return;
  }
  app.viewport.view = views.back();
  views.pop_back();
  {
    auto docs = app.documents->write();
    if (Document* doc = docs->active_document()) doc->view = app.viewport.view;
  }
  notice(app, "Previous view restored.");
}

}  // namespace

bool zoom_window_pending(const App& app) { return app.handlers.draw.mode == ViewportMode::ZoomWindow; }

void zoom_window_point(App& app, kit::Vec2 at) {
  std::optional<kit::Vec2>& first = app.handlers.zoom_window_first_corner;
  if (!first) {
    first = at;
    app.command_line.push_history("Specify opposite corner:", HistoryKind::Message);
    return;
  }
  const kit::Vec2 a = *first;
  first.reset();
  if (const auto size = pane_size(app)) {
    fit_both(app, {std::min(a.x, at.x), std::min(a.y, at.y)}, {std::max(a.x, at.x), std::max(a.y, at.y)}, *size);
  }
  enter_mode(app.handlers.draw, ViewportMode::Select);
  app.command_line.clear_active_command();
}

bool handle_zoom_event(App& app, const command_line::CommandEvent& event) {
  switch (event.kind()) {
    case command_line::CommandEventKind::ZoomWindow:
      app.handlers.zoom_window_first_corner.reset();
      enter_mode(app.handlers.draw, ViewportMode::ZoomWindow);
      return true;
    case command_line::CommandEventKind::ZoomExtents: zoom_extents(app, false); return true;
    case command_line::CommandEventKind::ZoomAll: zoom_extents(app, true); return true;
    case command_line::CommandEventKind::ZoomObject: zoom_object(app); return true;
    case command_line::CommandEventKind::ZoomScale:
      notice(app, fmt::format("Zoom: {:.4f}x", scale_zoom(app, static_cast<float>(event.get<ev::ZoomScale>()->f0))));
      return true;
    case command_line::CommandEventKind::ZoomIn:
      notice(app, fmt::format("Zoom: {:.2f}x", scale_zoom(app, kZoomStep)));
      return true;
    case command_line::CommandEventKind::ZoomOut:
      notice(app, fmt::format("Zoom: {:.2f}x", scale_zoom(app, kZoomStep, true)));
      return true;
    case command_line::CommandEventKind::ZoomCenter: {
      const auto& e = *event.get<ev::ZoomCenter>();
      zoom_center(app, e.x, e.y, e.height);
      return true;
    }
    case command_line::CommandEventKind::ZoomPrevious: zoom_previous(app); return true;
    default: return false;
  }
}

}  // namespace orvo::ui::app::handlers
