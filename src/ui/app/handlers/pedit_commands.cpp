#include <orvo/ui/app/handlers/pedit_commands.hpp>

#include <orvo/cad/editing/polyline_edit.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <kit/log.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
namespace ed = cad::editing;
using command_line::CommandEventKind;
using command_line::HistoryKind;
using core::document::Document;

constexpr std::string_view kLogTarget = "orvo::ui::app::handlers::pedit";

void notice(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Notice); }

void option_prompt(App& app) {
  app.command_line.pedit_options_active = true;
  app.command_line.push_history(command_line::kPeditOptionPrompt, HistoryKind::Message);
}

// A detached copy of the target, none when it is gone or is no polyline.
std::optional<ent::Polyline> target_copy(App& app) {
  const auto id = app.command_line.pedit_target;
  if (!id) return std::nullopt;
  auto docs = app.documents->read();
  const Document* doc = docs->active_document();
  if (doc == nullptr) return std::nullopt;
  const ent::Entity* e = doc->entity(*id);
  if (e == nullptr) return std::nullopt;
  const auto* pl = ent::entity_cast<ent::Polyline>(*e);
  if (pl == nullptr) return std::nullopt;
  return *pl;
}

void store(App& app, std::string label, ent::Polyline changed) {
  commit(app, std::move(label), [&](Document&, Commit& c) {
    c.changed.push_back(std::make_unique<ent::Polyline>(std::move(changed)));
    return true;
  });
}

// What an in-place option did: the notice, or the error that refused it.
struct Outcome {
  bool done = true;
  std::string text;
};

// The shared frame of the options that change the target in place.
void in_place(App& app, std::string label, const std::function<Outcome(ent::Polyline&)>& change) {
  std::optional<ent::Polyline> poly = target_copy(app);
  if (!poly) {
    option_prompt(app);
    return;
  }
  const Outcome out = change(*poly);
  if (!out.done) {
    app.command_line.push_error(out.text);
    option_prompt(app);
    return;
  }
  store(app, std::move(label), std::move(*poly));
  notice(app, out.text);
  option_prompt(app);
}

void join(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  if (!cl.pedit_target) {
    cl.push_error("PEDIT: No polyline selected.");
    cl.end_pedit();
    return;
  }
  std::optional<ent::Polyline> target = target_copy(app);
  if (!target) {
    cl.push_error("PEDIT: Target polyline not found.");
  } else {
    std::vector<ent::EntityId> ids;
    std::vector<ed::PolylineVertices> lists;
    {
      auto docs = app.documents->read();
      if (const Document* doc = docs->active_document()) {
        // In id order, so a selection always joins the same way.
        std::vector<ent::EntityId> selected(doc->selection.begin(), doc->selection.end());
        std::sort(selected.begin(), selected.end());
        for (ent::EntityId id : selected) {
          if (id == target->id()) continue;
          const ent::Entity* e = doc->entity(id);
          const auto* pl = e != nullptr ? ent::entity_cast<ent::Polyline>(*e) : nullptr;
          if (pl == nullptr) continue;
          ids.push_back(id);
          lists.push_back(pl->vertices);
        }
      }
    }
    ed::JoinResult r = ed::join_polyline_vertices(target->vertices, lists);
    if (r.joined.empty()) {
      notice(app, "PEDIT: No polylines could be joined (endpoints must match).");
    } else {
      target->vertices = std::move(r.chain);
      commit(app, "PEDIT Join", [&](Document& doc, Commit& c) {
        c.changed.push_back(std::make_unique<ent::Polyline>(std::move(*target)));
        for (std::size_t k : r.joined) c.removed.push_back(ids[k]);
        for (std::size_t k : r.joined) doc.selection.erase(ids[k]);
        return true;
      });
      notice(app, fmt::format("PEDIT: {} polyline(s) joined.", r.joined.size()));
    }
  }
  cl.set_active_command("PEDIT");
  cl.push_history("Enter an option [Close/Open/Join/Width/Fit/Spline/Decurve/Insert/Delete/Reverse/Undo]:",
                  HistoryKind::Message);
  cl.pedit_options_active = true;
}

void width_prompt(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  if (!cl.pedit_target) {
    cl.push_error("PEDIT: No polyline selected.");
    cl.end_pedit();
    return;
  }
  cl.pedit_options_active = false;
  cl.awaiting_pedit_width = true;
  cl.push_history("Enter new width for all segments <0.0>:", HistoryKind::Message);
}

void vertex_mode(App& app, ViewportMode mode) {
  if (!app.command_line.pedit_target) {
    app.command_line.push_error("PEDIT: No polyline selected.");
    return;
  }
  enter_mode(app.handlers.draw, mode);
}

}  // namespace

void start_pedit(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  std::optional<ent::EntityId> first;
  std::unique_ptr<ent::Entity> source;
  {
    auto docs = app.documents->read();
    if (const Document* doc = docs->active_document(); doc != nullptr && !doc->selection.empty()) {
      // The lowest id, so the same selection always gives the same target.
      first = *std::min_element(doc->selection.begin(), doc->selection.end());
      if (const ent::Entity* e = doc->entity(*first)) source = e->clone_box();
    }
  }
  if (!first || source == nullptr) {
    cl.push_error("PEDIT: Select a polyline first");
    cl.clear_active_command();
    return;
  }
  if (ent::entity_cast<ent::Polyline>(*source) != nullptr) {
    cl.pedit_target = *first;
    option_prompt(app);
    return;
  }
  ed::PolylineVertices verts;
  if (const auto* line = ent::entity_cast<ent::Line>(*source)) {
    verts = ed::line_polyline_vertices(line->start, line->end);
  } else if (const auto* arc = ent::entity_cast<ent::Arc>(*source)) {
    verts = ed::arc_polyline_vertices(arc->center, arc->radius, arc->start_angle, arc->end_angle);
  } else {
    cl.push_error("PEDIT: Selected object is not a polyline, line, or arc");
    cl.clear_active_command();
    return;
  }
  ent::EntityId made{};
  commit(app, "PEDIT Convert", [&](Document& doc, Commit& c) {
    made = doc.next_entity_id();
    auto pl = std::make_unique<ent::Polyline>(made, std::move(verts), false);
    pl->properties_mut() = source->properties();
    c.added.push_back(std::move(pl));
    c.removed.push_back(*first);
    doc.selection.erase(*first);
    doc.selection.insert(made);
    return true;
  });
  KIT_LOG_INFO(kLogTarget, "converted {} to polyline {}", *first, made);
  cl.pedit_target = made;
  notice(app, "PEDIT: Object converted to polyline");
  option_prompt(app);
}

bool handle_pedit_option(App& app, CommandEventKind kind) {
  switch (kind) {
    case CommandEventKind::StartPedit: start_pedit(app); return true;
    case CommandEventKind::PeditClose:
      in_place(app, "PEDIT Close", [](ent::Polyline& p) {
        p.closed = true;
        return Outcome{true, "PEDIT: Polyline closed"};
      });
      return true;
    case CommandEventKind::PeditOpen:
      in_place(app, "PEDIT Open", [](ent::Polyline& p) {
        p.closed = false;
        return Outcome{true, "PEDIT: Polyline opened"};
      });
      return true;
    case CommandEventKind::PeditReverse:
      in_place(app, "PEDIT Reverse", [](ent::Polyline& p) {
        p.vertices = ed::reverse_polyline_vertices(p.vertices, p.closed);
        return Outcome{true, "PEDIT: Polyline direction reversed"};
      });
      return true;
    case CommandEventKind::PeditDecurve:
      in_place(app, "PEDIT Decurve", [](ent::Polyline& p) {
        for (auto& v : p.vertices) v.bulge = 0.0;
        return Outcome{true, "PEDIT: Curves removed (decurve)"};
      });
      return true;
    case CommandEventKind::PeditFitCurve:
      in_place(app, "PEDIT Fit", [](ent::Polyline& p) {
        if (p.vertices.size() < 2) return Outcome{false, "PEDIT: Need at least 2 vertices for fit curve"};
        ed::fit_polyline_bulges(p.vertices, p.closed);
        return Outcome{true, "PEDIT: Fit curve applied"};
      });
      return true;
    case CommandEventKind::PeditSplineCurve:
      in_place(app, "PEDIT Spline", [](ent::Polyline& p) {
        if (p.vertices.size() < 3) return Outcome{false, "PEDIT: Need at least 3 vertices for spline curve"};
        p.vertices = ed::spline_polyline_vertices(p.vertices, p.closed);
        return Outcome{true, "PEDIT: Spline curve applied"};
      });
      return true;
    case CommandEventKind::PeditTaperWidth:
      in_place(app, "PEDIT Taper Width", [](ent::Polyline& p) {
        if (p.vertices.size() < 2) return Outcome{false, "PEDIT: Need at least 2 vertices for taper width"};
        ed::taper_polyline_widths(p.vertices);
        return Outcome{true, "PEDIT: Taper width applied"};
      });
      return true;
    case CommandEventKind::PeditLtypeGen:
      in_place(app, "PEDIT Ltype Gen", [](ent::Polyline& p) {
        p.linetype_generation = !p.linetype_generation;
        return Outcome{true, fmt::format("PEDIT: Linetype generation {}", p.linetype_generation ? "ON" : "OFF")};
      });
      return true;
    case CommandEventKind::PeditJoin: join(app); return true;
    case CommandEventKind::PeditWidth: width_prompt(app); return true;
    case CommandEventKind::PeditInsertVertex: vertex_mode(app, ViewportMode::PeditInsertVertex); return true;
    case CommandEventKind::PeditDeleteVertex: vertex_mode(app, ViewportMode::PeditDeleteVertex); return true;
    default: return false;
  }
}

bool pedit_width_answer(App& app, double width) {
  command_line::CommandLineState& cl = app.command_line;
  if (!cl.awaiting_pedit_width || cl.active_command != std::optional<std::string>("PEDIT")) return false;
  cl.awaiting_pedit_width = false;
  const double w = std::abs(width);
  if (std::optional<ent::Polyline> poly = target_copy(app)) {
    for (auto& v : poly->vertices) {
      v.start_width = w;
      v.end_width = w;
    }
    store(app, "PEDIT Width", std::move(*poly));
    notice(app, fmt::format("PEDIT: Width set to {:.4f}", w));
  }
  option_prompt(app);
  return true;
}

bool pedit_vertex_pick_pending(const App& app) {
  const ViewportMode m = app.handlers.draw.mode;
  return m == ViewportMode::PeditInsertVertex || m == ViewportMode::PeditDeleteVertex;
}

void pedit_vertex_pick(App& app, kit::Vec2 at) {
  const bool insert = app.handlers.draw.mode == ViewportMode::PeditInsertVertex;
  enter_mode(app.handlers.draw, ViewportMode::Select);
  std::optional<ent::Polyline> poly = target_copy(app);
  bool done = false;
  if (poly && insert) {
    done = ed::insert_polyline_vertex(poly->vertices, poly->closed, at);
  } else if (poly) {
    done = ed::delete_polyline_vertex(poly->vertices, at).has_value();
  }
  if (done) {
    store(app, insert ? "PEDIT Insert Vertex" : "PEDIT Delete Vertex", std::move(*poly));
    notice(app, insert ? "PEDIT: Vertex inserted" : "PEDIT: Vertex deleted");
  } else {
    notice(app, insert ? "PEDIT: Could not insert vertex" : "PEDIT: Could not delete vertex (need > 2 vertices)");
  }
  option_prompt(app);
}

void cancel_pedit(App& app) {
  if (pedit_vertex_pick_pending(app)) enter_mode(app.handlers.draw, ViewportMode::Select);
  command_line::CommandLineState& cl = app.command_line;
  if (cl.pedit_target || cl.pedit_options_active || cl.awaiting_pedit_width) cl.end_pedit();
}

}  // namespace orvo::ui::app::handlers
