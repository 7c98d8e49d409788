#include <orvo/ui/app/handlers/center_mark_commands.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;
using core::document::Document;
using ent::EntityId;

constexpr std::string_view kPickPrompt = "Select circle or arc to add center mark or [Layer]:";

struct Marked {
  ent::Point2 center;
  EntityId id;
  double radius = 0.0;
};

std::optional<Marked> circle_or_arc(const ent::Entity& e) {
  if (const auto* c = ent::entity_cast<ent::Circle>(e); c != nullptr && c->radius > 1e-9) {
    return Marked{c->center, c->id(), c->radius};
  }
  if (const auto* a = ent::entity_cast<ent::Arc>(e); a != nullptr && a->radius > 1e-9) {
    return Marked{a->center, a->id(), a->radius};
  }
  return std::nullopt;
}

// One undo step holding the new marks; their count.
std::size_t add_marks(App& app, const std::vector<Marked>& on) {
  std::size_t made = 0;
  commit(app, "CENTERMARK", [&](Document& doc, Commit& c) {
    for (const Marked& m : on) {
      auto mark = std::make_unique<ent::CenterMark>(doc.next_entity_id(), m.center, m.radius, doc.settings.centerexe,
                                                    doc.settings.centerltscale, doc.settings.centermarkexe);
      mark->associated = m.id;
      doc.apply_center_mark_properties(mark->properties_mut());
      c.added.push_back(std::move(mark));
    }
    made = c.added.size();
    return made > 0;
  });
  return made;
}

bool center_mark_running(const App& app) {
  return app.command_line.active_command == std::optional<std::string>("CENTERMARK");
}

}  // namespace

bool is_valid_layer_name(std::string_view name) {
  if (kit::utf8::code_point_count(name) > 255) return false;
  return name.find_first_of("\"*,/:;<=>?\\`|") == std::string_view::npos;
}

void center_mark(App& app) {
  std::vector<Marked> on;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) {
      app.command_line.push_error("CENTERMARK: No active document.");
      return;
    }
    std::vector<EntityId> ids(doc->selection.begin(), doc->selection.end());
    std::sort(ids.begin(), ids.end(), [](EntityId a, EntityId b) { return a.value < b.value; });
    for (EntityId id : ids) {
      if (const ent::Entity* e = doc->entity(id)) {
        if (auto m = circle_or_arc(*e)) on.push_back(*m);
      }
    }
  }
  if (on.empty()) {
    {
      auto docs = app.documents->write();
      if (Document* doc = docs->active_document()) doc->clear_selection();
    }
    reset_draw_state(app.handlers.draw);
    app.command_line.set_active_command("CENTERMARK");
    app.command_line.push_history(kPickPrompt, HistoryKind::Message);
    return;
  }
  const std::size_t made = add_marks(app, on);
  app.command_line.push_history(fmt::format("CENTERMARK: {} center mark(s) created.", made), HistoryKind::Message);
}

bool center_mark_pick(App& app, kit::Vec2 at, double tolerance) {
  if (!center_mark_running(app)) return false;
  std::optional<Marked> hit;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) return true;
    for (const auto& [id, e] : doc->entities()) {
      if (!e->hit_test({at.x, at.y}, tolerance)) continue;
      if (auto m = circle_or_arc(*e); m && (!hit || m->id.value < hit->id.value)) hit = m;
    }
  }
  if (hit) {
    add_marks(app, {*hit});
    app.command_line.push_history("CENTERMARK: 1 center mark(s) created.", HistoryKind::Message);
  }
  app.command_line.push_history(kPickPrompt, HistoryKind::Message);
  return true;
}

bool center_mark_accept_default(App& app) {
  if (!center_mark_running(app)) return false;
  app.command_line.clear_active_command();
  return true;
}

void center_mark_layer_prompt(App& app) {
  std::string shown = "Use current";
  {
    auto docs = app.documents->read();
    if (const Document* doc = docs->active_document(); doc != nullptr && doc->center_mark_layer != ".") {
      shown = doc->center_mark_layer;
    }
  }
  app.command_line.push_history(
      fmt::format("Enter layer name or select object to specify layer to place centermarks or . for use current "
                  "[?/eXit] <\"{}\">:",
                  shown),
      HistoryKind::Message);
}

void center_mark_layer(App& app, std::string_view answer) {
  const std::string_view t = kit::utf8::trim(answer);
  const std::string key = kit::ascii_upper(t);
  if (key == "?") {
    std::vector<std::string> names;
    {
      auto docs = app.documents->read();
      if (const Document* doc = docs->active_document()) {
        for (const auto& layer : doc->layers.layers) names.push_back(layer.name);
      }
    }
    app.command_line.push_history(fmt::format("Layers: {}", fmt::join(names, ", ")), HistoryKind::Notice);
    app.command_line.pending.centermark_layer_pending = true;
    center_mark_layer_prompt(app);
    return;
  }
  if (!(key.empty() || key == "X" || key == "EXIT")) {
    auto docs = app.documents->write();
    if (Document* doc = docs->active_document()) {
      if (key == ".") {
        doc->set_center_mark_layer(".");
      } else if (is_valid_layer_name(t)) {
        if (doc->layers.get(t) == nullptr) {
          core::document::Layer layer;
          layer.name = std::string(t);
          doc->layers.add(std::move(layer));
          doc->mark_dirty();
          app.has_unsaved = true;
        }
        doc->set_center_mark_layer(t);
      }
    }
  }
  app.command_line.push_history(kPickPrompt, HistoryKind::Message);
}

}  // namespace orvo::ui::app::handlers
