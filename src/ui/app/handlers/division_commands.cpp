#include <orvo/ui/app/handlers/division_commands.hpp>

#include <orvo/cad/editing/curve_division.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <kit/text/ascii.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
namespace ed = cad::editing;
using command_line::HistoryKind;
using core::document::Document;

// Beyond this many markers a typed value is taken for a mistake rather than filling the drawing.
constexpr std::uint32_t kMaxSegments = 32767;
constexpr double kMaxMeasurePoints = 100000.0;

void notice(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Notice); }

// The curve's division or interval points, and its layer; none when it is gone.
struct Placement {
  std::vector<ent::Point2> points;
  std::string layer;
  bool found = false;
  bool measurable = false;  // a kind whose points can be found
  bool block_known = false;
};

// Division points inside the curve: the ends of an open curve get none, a closed curve keeps its
// start (which is also its end), so n parts always show n - 1 or n markers.
std::vector<ent::Point2> inner_division_points(const ent::Entity& e, std::uint32_t n) {
  std::vector<ent::Point2> all = ed::divide_curve_points(e, n);
  if (all.size() < 2) return {};
  const bool closed = ed::is_closed_curve(e);
  return std::vector<ent::Point2>(all.begin() + (closed ? 0 : 1), all.end() - 1);
}

double curve_walk_length(const ent::Entity& e) {
  const auto p = ed::divide_curve_points(e, 1000);
  double total = 0.0;
  for (std::size_t j = 1; j < p.size(); ++j) total += p[j].distance(p[j - 1]);
  return total;
}

Placement read_curve(App& app, ent::EntityId id, const std::string& block,
                     const std::function<std::vector<ent::Point2>(const ent::Entity&)>& points) {
  Placement pl;
  auto docs = app.documents->read();
  const Document* doc = docs->active_document();
  const ent::Entity* e = doc != nullptr ? doc->entity(id) : nullptr;
  if (e == nullptr) return pl;
  pl.found = true;
  pl.layer = e->properties().layer;
  pl.measurable = ed::divide_curve_points(*e, 1).size() >= 2;
  pl.points = points(*e);
  const std::string wanted = kit::ascii_upper(block);
  for (const auto& [name, def] : doc->blocks) {
    if (kit::ascii_upper(name) == wanted) pl.block_known = true;
  }
  return pl;
}

// Adds one entity per point, made by `make`, as one undo step.
std::size_t place(App& app, std::string label, const std::vector<ent::Point2>& points,
                  const std::function<std::unique_ptr<ent::Entity>(Document&, ent::Point2)>& make) {
  std::size_t n = 0;
  commit(app, std::move(label), [&](Document& doc, Commit& c) {
    for (ent::Point2 p : points) c.added.push_back(make(doc, p));
    n = c.added.size();
    return n > 0;
  });
  return n;
}

std::unique_ptr<ent::Entity> point_marker(Document& doc, ent::Point2 p) {
  auto e = std::make_unique<ent::Point>(doc.next_entity_id(), p.x, p.y);
  doc.apply_current_properties(e->properties_mut());
  return e;
}

std::optional<ent::EntityId> target(App& app, bool measure) {
  return measure ? app.command_line.measure_target : app.command_line.divide_target;
}

std::uint32_t count_of(double x) {
  if (!(x > 0.0)) return 0;
  return x >= 4294967295.0 ? UINT32_MAX : static_cast<std::uint32_t>(x);
}

}  // namespace

void end_division(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  const bool running = cl.active_command == "DIVIDE" || cl.active_command == "MEASURE";
  cl.divide_target.reset();
  cl.measure_target.reset();
  cl.divide_block_option = cl.measure_block_option = false;
  cl.divide_count.reset();
  cl.measure_interval.reset();
  if (running) cl.clear_active_command();
}

void start_division(App& app, bool measure) {
  std::optional<ent::EntityId> first;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) return;
    // The lowest id, so the same selection always gives the same object.
    for (ent::EntityId id : doc->selection) {
      if (!first || id < *first) first = id;
    }
  }
  end_division(app);
  command_line::CommandLineState& cl = app.command_line;
  if (!first) {
    cl.push_error(measure ? "MEASURE: Select an object first, then run MEASURE"
                          : "DIVIDE: Select an object first, then run DIVIDE");
    return;
  }
  cl.set_active_command(measure ? "MEASURE" : "DIVIDE");
  (measure ? cl.measure_target : cl.divide_target) = *first;
  cl.push_history(measure ? "Specify length of interval or [Block]:" : "Enter the number of segments or [Block]:",
                  HistoryKind::Message);
}

bool division_number(App& app, double x) {
  command_line::CommandLineState& cl = app.command_line;
  const bool divide = cl.active_command == "DIVIDE", measure = cl.active_command == "MEASURE";
  if (!divide && !measure) return false;
  if (divide) {
    const std::uint32_t n = count_of(x);
    if (n < 2) {
      cl.push_error("DIVIDE: Number of segments must be at least 2");
      return true;
    }
    if (n > kMaxSegments) {
      cl.push_error(fmt::format("DIVIDE: Number of segments must be at most {}", kMaxSegments));
      return true;
    }
    if (cl.divide_block_option) {
      cl.divide_count = n;
      cl.push_history("Enter block name to insert:", HistoryKind::Message);
      return true;
    }
    if (const auto id = target(app, false)) {
      const Placement pl = read_curve(app, *id, {}, [&](const ent::Entity& e) { return inner_division_points(e, n); });
      if (!pl.found) {
        cl.push_error("DIVIDE: Entity not found");
      } else if (pl.points.empty()) {
        cl.push_error("DIVIDE: Cannot divide this entity type");
      } else {
        const std::size_t placed = place(app, "DIVIDE", pl.points, point_marker);
        notice(app, fmt::format("DIVIDE: {} point(s) placed.", placed));
      }
    }
    end_division(app);
    return true;
  }
  if (!(x > 0.0) || !std::isfinite(x)) {
    cl.push_error("MEASURE: Interval must be positive");
    return true;
  }
  if (cl.measure_block_option) {
    cl.measure_interval = x;
    cl.push_history("Enter block name to insert:", HistoryKind::Message);
    return true;
  }
  if (const auto id = target(app, true)) {
    bool too_many = false;
    const Placement pl = read_curve(app, *id, {}, [&](const ent::Entity& e) {
      if (curve_walk_length(e) / x > kMaxMeasurePoints) {
        too_many = true;
        return std::vector<ent::Point2>{};
      }
      return ed::measure_curve_points(e, x);
    });
    if (!pl.found) {
      cl.push_error("MEASURE: Entity not found");
    } else if (!pl.measurable) {
      cl.push_error("MEASURE: Cannot measure this entity type");
    } else if (too_many) {
      cl.push_error("MEASURE: Interval too small for this object");
    } else {
      const std::size_t placed = place(app, "MEASURE", pl.points, point_marker);
      notice(app, fmt::format("MEASURE: {} point(s) placed at {:.4f} intervals.", placed, x));
    }
  }
  end_division(app);
  return true;
}

namespace {

// A reference of `block` at p on the curve's layer, every other property at its default.
std::function<std::unique_ptr<ent::Entity>(Document&, ent::Point2)> block_reference(const std::string& block,
                                                                                   const std::string& layer) {
  return [block, layer](Document& doc, ent::Point2 p) -> std::unique_ptr<ent::Entity> {
    auto e = std::make_unique<ent::Insert>(doc.next_entity_id(), block, p.x, p.y);
    e->properties_mut().layer = layer;
    return e;
  };
}

}  // namespace

void divide_with_block(App& app, std::uint64_t curve, std::uint32_t segments, const std::string& block) {
  command_line::CommandLineState& cl = app.command_line;
  const Placement pl =
      read_curve(app, ent::EntityId{curve}, block, [&](const ent::Entity& e) { return inner_division_points(e, segments); });
  if (!pl.found) {
    cl.push_error("DIVIDE: Entity not found");
  } else if (!pl.measurable) {
    cl.push_error("DIVIDE: Cannot divide this entity type");
  } else if (!pl.block_known) {
    cl.push_error(fmt::format("DIVIDE: Block '{}' not found. Use DIVIDE without Block option.", block));
  } else {
    const std::size_t placed = place(app, "DIVIDE Block", pl.points, block_reference(block, pl.layer));
    notice(app, fmt::format("DIVIDE: {} block '{}' reference(s) placed.", placed, block));
  }
  end_division(app);
}

void measure_with_block(App& app, std::uint64_t curve, double interval, const std::string& block) {
  command_line::CommandLineState& cl = app.command_line;
  bool too_many = false;
  const Placement pl = read_curve(app, ent::EntityId{curve}, block, [&](const ent::Entity& e) {
    if (curve_walk_length(e) / interval > kMaxMeasurePoints) {
      too_many = true;
      return std::vector<ent::Point2>{};
    }
    return ed::measure_curve_points(e, interval);
  });
  if (!pl.found) {
    cl.push_error("MEASURE: Entity not found");
  } else if (!pl.measurable) {
    cl.push_error("MEASURE: Cannot measure this entity type");
  } else if (!pl.block_known) {
    cl.push_error(fmt::format("MEASURE: Block '{}' not found. Use MEASURE without Block option.", block));
  } else if (too_many) {
    cl.push_error("MEASURE: Interval too small for this object");
  } else {
    const std::size_t placed = place(app, "MEASURE Block", pl.points, block_reference(block, pl.layer));
    notice(app, fmt::format("MEASURE: {} block '{}' reference(s) placed at {:.4f} intervals.", placed, block, interval));
  }
  end_division(app);
}

}  // namespace orvo::ui::app::handlers
