// Click and window or crossing selection against a small drawing: PICKADD and Shift, groups, and
// what a rectangle takes.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/selection_ops.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>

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

}  // namespace
}  // namespace orvo::ui::app
