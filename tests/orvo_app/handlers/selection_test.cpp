// Click and window or crossing selection against a small drawing: PICKADD and Shift, groups, and
// what a rectangle takes.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/selection_ops.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/ui/viewport/input/navigation.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;

struct Drawing {
  App app{AppInit{nullptr, false}};
  ent::EntityId a, b, c;  // two lines and a circle
  Drawing() {
    settings::OptionsSettings::reset_for_tests();
    auto docs = app.documents->write();
    auto& doc = docs->new_drawing();
    auto add = [&doc](std::unique_ptr<ent::Entity> e) {
      const ent::EntityId id = e->id();
      doc.add_entity(std::move(e));
      return id;
    };
    a = add(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 10, 0));
    b = add(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 5, 10, 5));
    c = add(std::make_unique<ent::Circle>(doc.next_entity_id(), 30, 0, 2));
  }
  std::vector<ent::EntityId> selected() const {
    auto docs = app.documents->read();
    std::vector<ent::EntityId> out(docs->active_document()->selection.begin(), docs->active_document()->selection.end());
    std::sort(out.begin(), out.end(), [](auto x, auto y) { return x.value < y.value; });
    return out;
  }
};

using Ids = std::vector<ent::EntityId>;

TEST(ClickSelection, PickaddAndShift) {
  Drawing d;
  // PICKADD on: clicks add, Shift takes out, empty space clears.
  select_at_click(d.app, {5, 0}, false, 0.1);
  select_at_click(d.app, {5, 5}, false, 0.1);
  EXPECT_EQ(d.selected(), (Ids{d.a, d.b}));
  select_at_click(d.app, {5, 0}, true, 0.1);
  EXPECT_EQ(d.selected(), (Ids{d.b}));
  select_at_click(d.app, {50, 50}, true, 0.1);
  EXPECT_EQ(d.selected(), (Ids{d.b}));
  select_at_click(d.app, {50, 50}, false, 0.1);
  EXPECT_TRUE(d.selected().empty());
  // PICKADD off: a click replaces, Shift adds.
  d.app.pickadd = 0;
  select_at_click(d.app, {5, 0}, false, 0.1);
  select_at_click(d.app, {5, 5}, false, 0.1);
  EXPECT_EQ(d.selected(), (Ids{d.b}));
  select_at_click(d.app, {5, 0}, true, 0.1);
  EXPECT_EQ(d.selected(), (Ids{d.a, d.b}));
}

TEST(ClickSelection, AGroupIsPickedWhole) {
  Drawing d;
  d.app.documents->write()->active_document()->add_group("Pair", {d.a, d.c});
  select_at_click(d.app, {5, 0}, false, 0.1);
  EXPECT_EQ(d.selected(), (Ids{d.a, d.c}));
  auto o = settings::OptionsSettings::current();
  o.group_selection = false;
  settings::OptionsSettings::set_current(o);
  select_at_click(d.app, {30, 2}, true, 0.1);
  EXPECT_EQ(d.selected(), (Ids{d.a}));
  settings::OptionsSettings::reset_for_tests();
}

TEST(WindowSelection, WindowTakesWhatIsInsideCrossingWhatTouches) {
  Drawing d;
  // A window over half of both lines takes neither; the same crossing takes both.
  select_by_window_plan(d.app, -1, -1, 5, 6, false, false);
  EXPECT_TRUE(d.selected().empty());
  EXPECT_FALSE(d.app.last_crossing_window.has_value());
  select_by_window_plan(d.app, -1, -1, 5, 6, true, false);
  EXPECT_EQ(d.selected(), (Ids{d.a, d.b}));
  EXPECT_EQ(d.app.last_crossing_window, (std::array<double, 4>{-1, -1, 5, 6}));
  // A window round the circle adds it; the same with remove takes it out again.
  select_by_window_plan(d.app, 27, -3, 33, 3, false, false);
  EXPECT_EQ(d.selected(), (Ids{d.a, d.b, d.c}));
  select_by_window_plan(d.app, 27, -3, 33, 3, false, true);
  EXPECT_EQ(d.selected(), (Ids{d.a, d.b}));
  // A crossing rectangle inside the circle touches nothing.
  select_by_window_plan(d.app, 29.5, -0.5, 30.5, 0.5, true, false);
  EXPECT_EQ(d.selected(), (Ids{d.a, d.b}));
}

}  // namespace
}  // namespace orvo::ui::app

namespace orvo::ui::app {
namespace {

// On a paper layout clicks and windows take that layout's paper-space entities only: never the
// model-space line drawn at the same place, nor another layout's line.
TEST(PaperLayoutSelection, PicksOnlyThisLayoutsPaperEntities) {
  Drawing d;  // model space: lines a (y 0) and b (y 5), circle c
  ent::EntityId mine;
  {
    auto docs = d.app.documents->write();
    auto& doc = *docs->active_document();
    const auto layout1 = std::find_if(doc.layouts.begin(), doc.layouts.end(), [](const auto& l) { return l.name == "Layout1"; });
    ASSERT_NE(layout1, doc.layouts.end());
    doc.switch_layout(static_cast<std::size_t>(layout1 - doc.layouts.begin()));
    auto paper_line = [&doc](double y, std::string layout) {
      auto l = std::make_unique<ent::Line>(doc.next_entity_id(), 0, y, 10, y);
      l->properties_mut().paper_space = true;
      l->properties_mut().aux_text = std::move(layout);
      const ent::EntityId id = l->id();
      doc.add_entity(std::move(l));
      return id;
    };
    mine = paper_line(0, "Layout1");
    paper_line(5, "Layout2");
    doc.update_render_cache();
  }
  select_at_click(d.app, {5, 0}, false, 0.1);
  EXPECT_EQ(d.selected(), (Ids{mine}));
  select_at_click(d.app, {5, 5}, false, 0.1);  // only another layout's line and a model line there
  EXPECT_TRUE(d.selected().empty());
  select_by_window_plan(d.app, -1, -1, 11, 6, false, false);
  EXPECT_EQ(d.selected(), (Ids{mine}));
  select_by_window_plan(d.app, -1, -1, 40, 6, true, false);
  EXPECT_EQ(d.selected(), (Ids{mine}));
}

// A 3 x 2 table (columns 30 wide, rows 8 high, flowing down from the origin) in a drawing area
// of 800 x 600 centred at (400, 300).
struct TableClicks {
  App app{AppInit{nullptr, false}};
  ent::EntityId id;
  TableClicks() {
    settings::OptionsSettings::reset_for_tests();
    app.drawing_area_centre = kit::Vec2f{400, 300};
    app.viewport_size = kit::Vec2f{800, 600};
    auto docs = app.documents->write();
    auto& doc = docs->new_drawing();
    id = doc.next_entity_id();
    doc.add_entity(std::make_unique<ent::Table>(ent::Table::with_size(id, {0, 0}, 3, 2, 30.0, 8.0)));
  }
  const ent::Table& table() const {
    auto docs = app.documents->read();
    return *ent::entity_cast<ent::Table>(*docs->active_document()->entity(id));
  }
  void select_table() {
    auto docs = app.documents->write();
    docs->active_document()->selection.insert(id);
  }
  bool table_selected() const { return app.documents->read()->active_document()->selection.contains(id); }
  // The world point under a screen point, nudged by (dx, dy) pixels.
  kit::Vec2 at_screen(kit::Vec2f s, float dx = 0, float dy = 0) const {
    return viewport::input::screen_to_world(app.viewport.view, {s.x + dx, s.y + dy}, *app.drawing_area_centre);
  }
};

TEST(TableClick, HandlesOfASelectedTableAppendARowOrAColumn) {
  TableClicks t;
  t.select_table();
  const auto handles = table_handle_positions(t.app.viewport.view, t.table(), *t.app.drawing_area_centre);
  ASSERT_TRUE(handles);
  const kit::Vec2f corner_lo = viewport::input::world_to_screen(t.app.viewport.view, {0, -24}, {400, 300});
  EXPECT_NEAR(handles->first.x, corner_lo.x + 15, 1e-3);
  EXPECT_NEAR(handles->first.y, corner_lo.y + 15, 1e-3);

  select_at_click(t.app, t.at_screen(handles->first, 5, -5), true, 0.1);  // Shift: no handle
  EXPECT_EQ(t.table().rows.size(), 3u);
  select_at_click(t.app, t.at_screen(handles->first, 5, -5), false, 0.1);
  EXPECT_EQ(t.table().rows.size(), 4u);
  EXPECT_EQ(t.table().column_widths.size(), 2u);
  select_at_click(t.app, t.at_screen(handles->second, 8, 0), false, 0.1);
  EXPECT_EQ(t.table().column_widths.size(), 3u);
  EXPECT_EQ(t.table().rows.size(), 4u);
  select_at_click(t.app, t.at_screen(handles->second, 12, 0), false, 0.1);  // beyond 9 pixels
  EXPECT_EQ(t.table().column_widths.size(), 3u);
}

TEST(TableClick, InsideACellMakesItCurrentOnTheOutlineSelects) {
  TableClicks t;
  select_at_click(t.app, {45, -12}, false, 0.1);  // middle of row 1, column 1
  ASSERT_TRUE(t.app.handlers.current_table_cell);
  EXPECT_EQ(*t.app.handlers.current_table_cell, (handlers::TableCellRef{t.id, 1, 1}));
  EXPECT_FALSE(t.table_selected());
  select_at_click(t.app, {0, -12}, false, 0.1);  // the left outline
  EXPECT_TRUE(t.table_selected());
  EXPECT_FALSE(t.app.handlers.current_table_cell);
  select_at_click(t.app, {30, -4}, false, 0.1);  // a border of the selected table: its cell, to the left
  ASSERT_TRUE(t.app.handlers.current_table_cell);
  EXPECT_EQ(*t.app.handlers.current_table_cell, (handlers::TableCellRef{t.id, 0, 0}));
  EXPECT_EQ(pick_table_cell_at(*t.app.documents->read()->active_document(), 61, -4), std::nullopt);
}

}  // namespace
}  // namespace orvo::ui::app
