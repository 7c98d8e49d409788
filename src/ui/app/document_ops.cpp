#include <orvo/ui/app/document_ops.hpp>

#include <orvo/ui/app/app.hpp>

#include <kit/num_text.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orvo::ui::app {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

void select_all(core::document::Document& doc) {
  core::document::IdSet all;
  for (const auto& [id, e] : doc.entities()) all.insert(id);
  doc.selection = std::move(all);
  ++doc.selection_generation;
}

std::optional<std::pair<double, double>> parse_point_pair(std::string_view text) {
  const std::size_t comma = text.find(',');
  const auto x = kit::parse_f64(trim(text.substr(0, comma)));
  if (!x || comma == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(comma + 1);
  const auto y = kit::parse_f64(trim(rest.substr(0, rest.find(','))));
  if (!y) return std::nullopt;
  return std::pair{*x, *y};
}

void zoom_to_rect(core::document::ViewState& view, kit::Vec2 min, kit::Vec2 max, double width, double height) {
  view.zoom_to_rect(static_cast<float>(min.x), static_cast<float>(min.y), static_cast<float>(max.x),
                    static_cast<float>(max.y), static_cast<float>(width), static_cast<float>(height));
}

bool zoom_to_limits(App& app) {
  kit::Vec2 lo, hi;
  {
    const auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return false;
    const bool model = doc->current_layout < doc->layouts.size() && doc->layouts[doc->current_layout].is_model;
    if (model || doc->current_layout >= doc->layouts.size()) {
      lo = doc->settings.limmin;
      hi = doc->settings.limmax;
    } else {
      lo = doc->layouts[doc->current_layout].limits_min;
      hi = doc->layouts[doc->current_layout].limits_max;
    }
  }
  if (lo.y >= hi.y || lo.x >= hi.x) return false;
  const double w = app.viewport_size.x > 0 ? app.viewport_size.x : 1280.0;
  const double h = app.viewport_size.y > 0 ? app.viewport_size.y : 800.0;
  {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return false;
    app.viewport.previous_views.push_back(doc->view);
    while (app.viewport.previous_views.size() > viewport::kPreviousViewLimit) app.viewport.previous_views.pop_front();
    zoom_to_rect(doc->view, lo, hi, w, h);
  }
  app.command_line.push_history(fmt::format("Zoom: no objects, zoomed to limits ({}, {}) to ({}, {})", kit::fixed(lo.x, 2),
                                            kit::fixed(lo.y, 2), kit::fixed(hi.x, 2), kit::fixed(hi.y, 2)),
                                command_line::HistoryKind::Notice);
  return true;
}

}  // namespace orvo::ui::app
