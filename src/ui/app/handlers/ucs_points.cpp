#include <orvo/ui/app/handlers/ucs_points.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace orvo::ui::app::handlers {

namespace {

using command_line::HistoryKind;
using core::document::Document;
using core::document::UserCoordinateSystem;

kit::Vec3 flat(kit::Vec2 v) { return {v.x, v.y, 0.0}; }

// Stores the UCS under its name (replacing one of that name) and makes it current.
void store_current(Document& doc, UserCoordinateSystem ucs) {
  const std::string name = ucs.name;
  doc.ucs.systems.insert_or_assign(name, std::move(ucs));
  doc.set_current_ucs(name);
}

}  // namespace

bool ucs_from_draw_points(App& app) {
  DrawState& s = app.handlers.draw;
  const ViewportMode mode = s.mode;
  if (mode != ViewportMode::Ucs3Point && mode != ViewportMode::UcsOrigin && mode != ViewportMode::UcsZAxis) return false;
  const std::vector<kit::Vec2> p = s.draw_points;
  std::string message;
  std::string error;
  {
    auto docs = app.documents->write();
    Document* doc = docs->active_document();
    if (doc == nullptr) return true;
    if (mode == ViewportMode::Ucs3Point) {
      const kit::Vec2 x = p[1] - p[0];
      if (x.length() <= 1e-10) {
        error = "X-axis point too close to origin";
      } else {
        const kit::Vec2 xa = x / x.length();
        // Y is square to X on the side of the third point (a skewed system would shear every
        // point typed in it); a third point on the X axis gives the left-hand perpendicular.
        const kit::Vec2 y = p[2] - p[0];
        const double side = xa.x * y.y - xa.y * y.x;
        const kit::Vec2 left{-xa.y, xa.x};
        const kit::Vec2 ya = side < -1e-10 * std::max(1.0, y.length()) ? left * -1.0 : left;
        UserCoordinateSystem u;
        u.name = fmt::format("UCS_{}", doc->ucs.systems.size());
        u.origin = flat(p[0]);
        u.x_axis = flat(xa);
        u.y_axis = flat(ya);
        message = fmt::format("UCS '{}' created from 3 points and set as current.", u.name);
        store_current(*doc, std::move(u));
      }
    } else if (mode == ViewportMode::UcsOrigin) {
      const auto it = doc->ucs.systems.find(doc->ucs.current);
      UserCoordinateSystem u = it != doc->ucs.systems.end() ? it->second : UserCoordinateSystem::world();
      u.name = "*ORIGIN*";
      u.origin = flat(p[0]);
      store_current(*doc, std::move(u));
      message = fmt::format("UCS origin moved to {:.4f},{:.4f}.", p[0].x, p[0].y);
    } else {
      const kit::Vec2 d = p[1] - p[0];
      UserCoordinateSystem u;
      u.name = "*ZAXIS*";
      u.origin = flat(p[0]);
      if (d.length() > 1e-9) {
        const kit::Vec2 z = d / d.length();
        u.x_axis = {-z.y, z.x, 0.0};
        u.y_axis = {0.0, 0.0, 1.0};
      }
      store_current(*doc, std::move(u));
      message = "UCS set from the Z-axis vector.";
    }
  }
  reset_draw_state(s);
  app.command_line.clear_active_command();
  if (!error.empty()) {
    app.command_line.push_error(error);
  } else {
    app.command_line.push_history(message, HistoryKind::Message);
  }
  return true;
}

}  // namespace orvo::ui::app::handlers
