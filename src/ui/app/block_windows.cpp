#include <orvo/ui/app/block_windows.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>
#include <orvo/ui/app/layer_actions.hpp>

#include <kit/text/ascii.hpp>

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;
namespace doc_ns = core::document;
using command_line::HistoryKind;

struct UnitRow {
  std::string_view text;
  double millimetres;
};

constexpr std::array<UnitRow, 21> kUnits{{{"Unitless", 0.0},
                                          {"Inches", 25.4},
                                          {"Feet", 304.8},
                                          {"Miles", 1609344.0},
                                          {"Millimeters", 1.0},
                                          {"Centimeters", 10.0},
                                          {"Meters", 1000.0},
                                          {"Kilometers", 1000000.0},
                                          {"Microinches", 0.0000254},
                                          {"Mils", 0.0254},
                                          {"Yards", 914.4},
                                          {"Angstroms", 0.0000001},
                                          {"Nanometers", 0.000001},
                                          {"Microns", 0.001},
                                          {"Decimeters", 100.0},
                                          {"Decameters", 10000.0},
                                          {"Hectometers", 100000.0},
                                          {"Gigameters", 1e12},
                                          {"Astronomical Units", 1.495978707e14},
                                          {"Light Years", 9.4607304725808e18},
                                          {"Parsecs", 3.0856775814914e19}}};

bool known_unit(std::int16_t code) { return code >= 1 && code <= 20; }

}  // namespace

void insert_block(App& app, const InsertRequest& request) {
  {
    auto docs = app.documents->read();
    const doc_ns::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    if (!doc->blocks.contains(request.name)) {
      app.command_line.push_error(fmt::format("Block '{}' not found.", request.name));
      return;
    }
  }
  const bool done = handlers::commit(app, "Insert", [&](doc_ns::Document& doc, handlers::Commit& c) {
    auto ref = std::make_unique<ent::Insert>(doc.next_entity_id(), request.name, request.at.x, request.at.y);
    ref->x_scale = request.scale[0];
    ref->y_scale = request.scale[1];
    ref->z_scale = request.scale[2];
    ref->rotation = request.rotation;
    doc.apply_current_properties(ref->properties_mut());
    c.added.push_back(std::move(ref));
    return true;
  });
  if (!done) return;
  app.has_unsaved = true;
  app.command_line.push_history(
      fmt::format("Block '{}' inserted at ({:.4f}, {:.4f}).", request.name, request.at.x, request.at.y),
      HistoryKind::Message);
}

void start_insert_on_screen(App& app, InsertRequest request) {
  app.command_line.set_active_command("INSERT");
  app.command_line.pending.insert_prompt_pending = false;
  app.command_line.push_history(fmt::format("Inserting block '{}'. Specify insertion point:", request.name),
                                HistoryKind::Message);
  handlers::enter_mode(app.handlers.draw, viewport::input::ViewportMode::PickInsertBlock);
  app.insert_on_screen = std::move(request);
}

bool insert_point(App& app, kit::Vec2 at) {
  if (!app.insert_on_screen) return false;
  // A cancelled INSERT leaves nothing waiting.
  if (app.command_line.active_command != std::optional<std::string>("INSERT")) {
    app.insert_on_screen.reset();
    return false;
  }
  InsertRequest request = *std::exchange(app.insert_on_screen, std::nullopt);
  request.at = at;
  app.command_line.clear_active_command();
  handlers::enter_mode(app.handlers.draw, viewport::input::ViewportMode::Select);
  insert_block(app, request);
  return true;
}

std::string_view insert_unit_text(std::int16_t code) { return known_unit(code) ? kUnits[code].text : kUnits[0].text; }

double insert_unit_factor(std::int16_t block_units, std::int16_t drawing_units) {
  if (!known_unit(block_units) || !known_unit(drawing_units)) return 1.0;
  return kUnits[block_units].millimetres / kUnits[drawing_units].millimetres;
}

}  // namespace orvo::ui::app
