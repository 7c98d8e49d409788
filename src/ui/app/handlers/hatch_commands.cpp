#include <orvo/ui/app/handlers/hatch_commands.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;
using core::document::Document;
using ent::EntityId;

constexpr double kQuarterBulge = 0.41421356237309503;  // tan(pi / 8)
constexpr double kTwoPi = 2.0 * std::numbers::pi;

ent::HatchLoop polyline_loop(std::vector<ent::HatchVertex> vertices) {
  ent::HatchLoop loop;
  loop.vertices = std::move(vertices);
  loop.path_type = 1 | 2;  // external, given as a polyline
  loop.is_closed = true;
  return loop;
}

// The entity's boundary, or the notice that says why it has none.
std::variant<ent::HatchLoop, std::string> boundary_of(const ent::Entity& e) {
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    const double x = c->center.x, y = c->center.y, r = c->radius;
    return polyline_loop({{x + r, y, kQuarterBulge}, {x, y + r, kQuarterBulge}, {x - r, y, kQuarterBulge},
                          {x, y - r, kQuarterBulge}});
  }
  if (const auto* p = ent::entity_cast<ent::Polyline>(e)) {
    if (!p->closed || p->vertices.size() < 3) return fmt::format("Skipping open polyline (entity {}).", e.id().value);
    std::vector<ent::HatchVertex> v;
    for (const auto& pv : p->vertices) v.push_back({pv.x, pv.y, pv.bulge});
    return polyline_loop(std::move(v));
  }
  if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    if (!(std::abs(el->start_param) < 0.01 && std::abs(el->end_param - kTwoPi) < 0.01)) {
      return fmt::format("Skipping elliptical arc (entity {}).", e.id().value);
    }
    const ent::Point2 m = el->major_axis, minor{-m.y * el->ratio, m.x * el->ratio};
    std::vector<ent::HatchVertex> v;
    for (int i = 0; i < 32; ++i) {
      const double a = i * 0.03125 * kTwoPi;
      v.push_back({el->center.x + std::cos(a) * m.x + std::sin(a) * minor.x,
                   el->center.y + std::cos(a) * m.y + std::sin(a) * minor.y, 0.0});
    }
    return polyline_loop(std::move(v));
  }
  return fmt::format("Skipping {} (not a closed boundary).", e.type_name());
}

}  // namespace

void start_hatch(App& app) {
  app.command_line.set_active_command("HATCH");
  hatch_from_selection(app);
}

void hatch_from_selection(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  app.handlers.hatch_select_pending = false;
  std::vector<ent::HatchLoop> loops;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) {
      cl.push_history("No active document.", HistoryKind::Notice);
      cl.clear_active_command();
      return;
    }
    if (doc->selection.empty()) {
      cl.set_active_command("HATCH");
      cl.push_history("Select closed objects for hatch boundary, then press Enter:", HistoryKind::Message);
      reset_draw_state(app.handlers.draw);
      app.handlers.hatch_select_pending = true;
      return;
    }
    std::vector<EntityId> ids(doc->selection.begin(), doc->selection.end());
    std::sort(ids.begin(), ids.end(), [](EntityId a, EntityId b) { return a.value < b.value; });
    for (EntityId id : ids) {
      const ent::Entity* e = doc->entity(id);
      if (e == nullptr) continue;
      auto b = boundary_of(*e);
      if (auto* loop = std::get_if<ent::HatchLoop>(&b)) {
        loops.push_back(std::move(*loop));
      } else {
        cl.push_history(std::get<std::string>(b), HistoryKind::Notice);
      }
    }
  }
  if (loops.empty()) {
    cl.push_history("No valid closed boundaries found in selection.", HistoryKind::Notice);
    cl.clear_active_command();
    return;
  }
  commit(app, "Add Entity", [&](Document& doc, Commit& c) {
    auto h = std::make_unique<ent::Hatch>(doc.next_entity_id(), "SOLID");
    h->loops = std::move(loops);
    h->refresh_bounds();
    doc.apply_current_properties(h->properties_mut());
    c.added.push_back(std::move(h));
    return true;
  });
  cl.push_history("Hatch created.", HistoryKind::Message);
  cl.clear_active_command();
}

bool hatch_accept_default(App& app) {
  if (!app.handlers.hatch_select_pending || app.command_line.active_command != "HATCH") return false;
  app.handlers.hatch_select_pending = false;
  bool any = false;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    any = doc != nullptr && !doc->selection.empty();
  }
  if (!any) {
    app.command_line.push_error("HATCH: No objects selected.");
    app.command_line.clear_active_command();
    return true;
  }
  hatch_from_selection(app);
  return true;
}

}  // namespace orvo::ui::app::handlers
