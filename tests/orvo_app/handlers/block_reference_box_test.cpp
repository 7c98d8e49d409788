// Block references of a real drawing are selected and zoomed to by their contents, not by their
// insertion points.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/selection_ops.hpp>

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/entities/insert.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;

// The first of the eight circle references of example_2000.dxf: a circle of radius 130 about its
// insertion point.
constexpr double kX = 8482.03056736465, kY = -1381.341268226861;

struct Opened {
  App app{AppInit{nullptr, false}};
  ent::EntityId circle;
  bool load(const std::filesystem::path& path) {
    auto imported = cad::dxf::import::import_dxf(path.string(), {});
    if (!imported) return false;
    auto docs = app.documents->write();
    docs->documents.push_back(std::make_unique<core::document::Document>(std::move(imported->document)));
    docs->active = docs->documents.size() - 1;
    for (const auto& [id, e] : docs->documents.back()->entities()) {
      const auto* ins = ent::entity_cast<ent::Insert>(*e);
      if (ins && std::abs(ins->insertion_point.x - kX) < 1e-6 && std::abs(ins->insertion_point.y - kY) < 1e-6) circle = id;
    }
    app.viewport_size = {1000, 1000};
    return circle.value != 0;
  }
  std::vector<ent::EntityId> selected() {
    auto docs = app.documents->read();
    const auto& sel = docs->active_document()->selection;
    return {sel.begin(), sel.end()};
  }
  void clear() { app.documents->write()->active_document()->clear_selection(); }
};

TEST(BlockReferenceBoxes, WindowCrossingAndZoomExtentsFollowTheContents) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/example_2000.dxf");
  Opened o;
  ASSERT_TRUE(o.load(path));
  // A window round the insertion point alone does not hold the circle.
  select_by_window_plan(o.app, kX - 10, kY - 10, kX + 10, kY + 10, false, false);
  EXPECT_TRUE(o.selected().empty());
  // A window round the whole circle takes it (and nothing else).
  select_by_window_plan(o.app, kX - 131, kY - 131, kX + 131, kY + 131, false, false);
  EXPECT_EQ(o.selected(), (std::vector<ent::EntityId>{o.circle}));
  o.clear();
  // A crossing over the circle's top, far from its insertion point, takes it.
  select_by_window_plan(o.app, kX - 5, kY + 125, kX + 5, kY + 135, true, false);
  EXPECT_EQ(o.selected(), (std::vector<ent::EntityId>{o.circle}));

  // ZOOM E shows the lines of the large turned reference, between (-2680430, -1672547) and
  // (731427, 876719) by ezdxf.
  o.app.command_line.input = "ZOOM E";
  o.app.command_line.submit();
  handlers::drain_command_events(o.app);
  // The notice names the rectangle fitted (the view itself stops at its smallest zoom here).
  const auto notice = std::find_if(o.app.command_line.history.begin(), o.app.command_line.history.end(),
                                   [](const auto& h) { return h.text.starts_with("Zoom Extents: "); });
  ASSERT_NE(notice, o.app.command_line.history.end());
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_EQ(std::sscanf(notice->text.c_str(), "Zoom Extents: %*d entities, (%lf, %lf) to (%lf, %lf)", &x0, &y0, &x1, &y1), 4)
      << notice->text;
  EXPECT_LE(x0, -2680430.0);
  EXPECT_LE(y0, -1672547.0);
  EXPECT_GE(x1, 731426.0);
  EXPECT_GE(y1, 876718.0);
  // The view is centred on that rectangle.
  const core::document::ViewState v = o.app.documents->read()->active_document()->view;
  EXPECT_NEAR(v.center.x, (x0 + x1) / 2, 1.0);
  EXPECT_NEAR(v.center.y, (y0 + y1) / 2, 1.0);
}

}  // namespace
}  // namespace orvo::ui::app
