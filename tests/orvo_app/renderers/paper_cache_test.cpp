// The paper-space page: the sheet and its printable-area edges, the filtered and culled walk, and
// the cache that builds the page in slices within its frame budgets (a simulated clock advances a
// fixed time per drawn entity), equal to the page recorded in one go, then replays it on pans and
// shows it scaled while a zoom settles.
#include <orvo/ui/app/renderers/paper_cache.hpp>

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/linetypes.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <support/testdata.hpp>

#include <orvo/cad/entities/circle.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <numbers>

namespace orvo::ui::app::renderers {
namespace {

namespace ent = cad::entities;
namespace doc_ns = core::document;
namespace op = core::paint::op;
using core::paint::RecordingPainter;
using namespace std::chrono_literals;

doc_ns::ViewState paper_view(float zoom, kit::Vec2 centre) {
  doc_ns::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = zoom;
  v.center = centre;
  v.center_f = {static_cast<float>(centre.x), static_cast<float>(centre.y)};
  return v;
}

// A layout with `n` lines and texts spread over an A3 sheet, plus a hidden and a DEFPOINTS entity.
std::unique_ptr<doc_ns::Document> paper_document(std::size_t n) {
  auto d = std::make_unique<doc_ns::Document>("paper");
  d->switch_layout(d->add_layout("Layout1"));
  doc_ns::Layer off;
  off.name = "Off";
  off.on = false;
  d->layers.add(off);
  doc_ns::Layer defpoints;
  defpoints.name = "Defpoints";
  d->layers.add(defpoints);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = 20.0 + static_cast<double>(i % 10) * 38.0, y = 20.0 + static_cast<double>(i / 10) * 25.0;
    std::unique_ptr<ent::Entity> e;
    if (i % 2 == 0) {
      e = std::make_unique<ent::Line>(d->next_entity_id(), x, y, x + 30, y + 10);
    } else {
      e = std::make_unique<ent::Text>(d->next_entity_id(), "T" + std::to_string(i), ent::Point2{x, y}, 5.0);
    }
    e->properties_mut().paper_space = true;
    if (i == 3) e->properties_mut().layer = "Off";
    if (i == 5) e->properties_mut().layer = "DEFPOINTS";
    d->add_entity(std::move(e));
  }
  return d;
}

struct FakeClock {
  PaperClock::time_point t{};
  PaperClock::duration per_read = 0ms;
  PaperClock::time_point operator()() {
    const PaperClock::time_point now = t;
    t += per_read;
    return now;
  }
};

TEST(PaperSheet, SheetBorderAndPrintableEdges) {
  auto d = paper_document(0);
  doc_ns::Layout& l = d->layouts[d->current_layout];
  l.margin_left = 10;
  l.margin_right = 0;
  l.margin_top = 0;
  l.margin_bottom = 0;
  const doc_ns::PaperPlacement pl = l.paper_placement();
  const doc_ns::ViewState view = paper_view(1.0f, {pl.origin.x, pl.origin.y});
  PaperPaintSettings s;
  s.view = &view;
  RecordingPainter p;
  paint_paper_sheet(p, *d, s);
  const auto rects = [](const RecordingPainter& r) {
    std::vector<op::Rect> out;
    for (const auto& o : r.ops()) {
      if (const auto* x = std::get_if<op::Rect>(&o)) out.push_back(*x);
    }
    return out;
  };
  ASSERT_EQ(rects(p).size(), 3u);  // shadow, white sheet, border
  EXPECT_EQ(rects(p)[1].fill, (Rgba8{255, 255, 255, 255}));
  // Only the left margin is dashed: 6 on, 4 off, along the sheet's height.
  std::size_t dashes = 0;
  for (const auto& o : p.ops()) dashes += std::holds_alternative<op::Line>(o) ? 1 : 0;
  EXPECT_EQ(dashes, static_cast<std::size_t>(std::ceil(pl.height / 10.0)));
  // Background off: the border alone. A sheet of 4 points or less: nothing.
  s.show_paper_background = false;
  RecordingPainter b;
  paint_paper_sheet(b, *d, s);
  EXPECT_EQ(rects(b).size(), 1u);
  const doc_ns::ViewState tiny = paper_view(0.001f, {0, 0});
  s.view = &tiny;
  RecordingPainter t;
  paint_paper_sheet(t, *d, s);
  EXPECT_TRUE(t.ops().empty());
}

TEST(PaperSettings, LayerColoursOnPaperAndScales) {
  auto d = paper_document(0);
  for (const auto& [name, rgb] : std::vector<std::pair<std::string, std::array<std::uint8_t, 3>>>{
           {"White", {255, 255, 255}}, {"Nearly", {250, 252, 251}}, {"Cyan", {249, 255, 255}}}) {
    doc_ns::Layer l;
    l.name = name;
    l.color = rgb;
    d->layers.add(l);
  }
  EXPECT_EQ(layer_paper_color(*d, "white"), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(layer_paper_color(*d, "Nearly"), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(layer_paper_color(*d, "Cyan"), (Rgba8{249, 255, 255, 255}));
  EXPECT_EQ(layer_paper_color(*d, "nowhere"), (Rgba8{0, 0, 0, 255}));
  d->settings.ltscale = 2.0;
  const doc_ns::ViewState view = paper_view(10.0f, {0, 0});
  PaperPaintSettings pane;
  pane.view = &view;
  for (const auto& [units, scale] : std::vector<std::pair<std::int16_t, double>>{{1, 2 / 25.4}, {6, 0.002}, {0, 2}, {7, 2}}) {
    d->settings.insunits = units;
    EXPECT_FLOAT_EQ(make_entity_paint_settings(*d, pane, 1).linetype_scale, static_cast<float>(scale)) << units;
  }
  d->layouts[d->current_layout].paper_units = 0;
  EXPECT_FLOAT_EQ(make_entity_paint_settings(*d, pane, 1).px_per_mm, 10.0f / 25.4f);
  d->layouts[d->current_layout].paper_units = 1;
  EXPECT_FLOAT_EQ(make_entity_paint_settings(*d, pane, 0).px_per_mm, 10.0f);
}

TEST(PaperDispatch, ColoursWidthsDashesAndLabels) {
  auto d = paper_document(0);
  doc_ns::Layer white;
  white.name = "White";
  white.color = {255, 255, 255};
  white.lineweight = 0.5f;
  d->layers.add(white);
  d->dash_patterns["MYDASH"] = std::make_shared<doc_ns::DashPattern>(doc_ns::DashPattern{{{10, true}, {5, false}}, 15});
  const doc_ns::ViewState view = paper_view(1.0f, {0, 0});
  PaperPaintSettings s;
  s.view = &view;
  EntityPaintSettings ps = make_entity_paint_settings(*d, s, 1);
  ps.width_scale = 2.0f;
  ps.px_per_mm = 4.0f;
  const auto draw_line = [&](auto&& setup) {
    ent::Line l(ent::EntityId{77}, 0, 0, 40, 0);
    l.properties_mut().paper_space = true;
    setup(l);
    RecordingPainter p;
    draw_paper_entity(p, *d, l, s, ps, false);
    std::vector<op::Line> out;
    for (const auto& o : p.ops()) if (const auto* x = std::get_if<op::Line>(&o)) out.push_back(*x);
    return out;
  };
  // ByLayer on a white layer: black; the layer's 0.5 mm at 4 px/mm, times the width scale.
  auto lines = draw_line([](ent::Line& l) {
    l.properties_mut().layer = "White";
    l.properties_mut().lineweight = -1.0f;
  });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].stroke, (core::paint::Stroke{4.0f, Rgba8{0, 0, 0, 255}}));
  // Lineweight 0: exactly one pixel; 0.05 mm: at least one pixel, times the scale.
  lines = draw_line([](ent::Line& l) { l.properties_mut().lineweight = 0.0f; });
  EXPECT_EQ(lines[0].stroke.width, 1.0f);
  lines = draw_line([](ent::Line& l) { l.properties_mut().lineweight = 0.05f; });
  EXPECT_EQ(lines[0].stroke.width, 2.0f);
  // Dash 10, gap 5 over 40 px, centred: [0, 10], [15, 25], [30, 40].
  lines = draw_line([](ent::Line& l) { l.properties_mut().linetype = "MYDASH"; });
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].a.x, 0.0f);
  EXPECT_EQ(lines[0].b.x, 10.0f);
  EXPECT_EQ(lines[1].a.x, 15.0f);
  EXPECT_EQ(lines[2].b.x, 40.0f);
  // Selected: the selection colour, even over the paper rule.
  d->selection.insert(ent::EntityId{77});
  lines = draw_line([](ent::Line& l) { l.properties_mut().layer = "White"; });
  EXPECT_EQ(lines[0].stroke.color, ps.selection_color);
  d->selection.clear();
  // An attribute definition shows its tag when it has no default, at 8 to 48 pixels.
  ent::AttDef att(ent::EntityId{78}, "TAG", "Prompt", "", {5, 5}, 3.0);
  RecordingPainter a;
  draw_paper_entity(a, *d, att, s, ps, false);
  ASSERT_EQ(a.ops().size(), 1u);
  EXPECT_EQ(std::get<op::Text>(a.ops()[0]).text, "TAG");
  EXPECT_EQ(std::get<op::Text>(a.ops()[0]).font.size, 8.0f);
  // A table whose block is missing draws nothing.
  ent::Table t = ent::Table::with_size(ent::EntityId{79}, {0, 0}, 2, 2, 10, 5);
  t.block_name = "*T404";
  RecordingPainter tp;
  draw_paper_entity(tp, *d, t, s, ps, false);
  EXPECT_TRUE(tp.ops().empty());
}

// A circle kept in a mirrored plane (extrusion 0, 0, -1) is drawn where the world has it, not at
// its plane coordinates.
TEST(PaperDispatch, ExtrudedCircleDrawnFromItsWorldOutline) {
  auto d = paper_document(0);
  const doc_ns::ViewState view = paper_view(1.0f, {0, 0});
  PaperPaintSettings s;
  s.view = &view;
  const EntityPaintSettings ps = make_entity_paint_settings(*d, s, 1);
  ent::Circle c(ent::EntityId{90}, 10, 0, 2);
  c.properties_mut().paper_space = true;
  c.properties_mut().extrusion = kit::Vec3{0, 0, -1};
  RecordingPainter p;
  draw_paper_entity(p, *d, c, s, ps, false);
  const auto paths = p.ops_of<op::Polyline>();
  ASSERT_EQ(paths.size(), 1u);
  for (const kit::Vec2f q : paths[0].pts) EXPECT_NEAR(std::hypot(q.x + 10.0f, q.y), 2.0f, 1e-3);
}

TEST(PaperViewports, ModelThroughTheFrameResumedAcrossSlices) {
  auto d = paper_document(0);
  doc_ns::Layer hidden;
  hidden.name = "Hidden";
  d->layers.add(hidden);
  // Twenty model lines 5 apart, one on a layer the viewport freezes.
  for (int i = 0; i < 20; ++i) {
    auto l = std::make_unique<ent::Line>(d->next_entity_id(), i * 5.0, 0, i * 5.0, 10);
    if (i == 12) l->properties_mut().layer = "Hidden";
    d->add_entity(std::move(l));
  }
  auto vp = std::make_unique<ent::ViewportEntity>(d->next_entity_id(), ent::Point2{100, 100}, 100, 50);
  vp->viewport_id = 2;
  vp->view_center = {50, 5};
  vp->view_height = 25;  // 50 paper units high: scale 2 at zoom 1
  vp->frozen_layers = {"HIDDEN"};
  vp->properties_mut().paper_space = true;
  d->add_entity(std::move(vp));
  const doc_ns::ViewState view = paper_view(1.0f, {100, 100});
  FakeClock clock;
  PaperPaintSettings s;
  s.view = &view;
  s.screen_centre = {400, 300};
  s.now = std::ref(clock);
  const core::paint::RectF pane{{0, 0}, {800, 600}};
  RecordingPainter direct;
  EXPECT_TRUE(paint_paper_entities(direct, pane, *d, s, std::nullopt, nullptr));
  std::vector<op::Line> lines;
  for (const auto& o : direct.ops()) if (const auto* l = std::get_if<op::Line>(&o)) lines.push_back(*l);
  // Within 10% beyond the frame (model x 22.5 to 77.5): x = 25 to 75, the frozen x = 60 left out.
  ASSERT_EQ(lines.size(), 10u);
  // Model x = 50 at the viewport centre (400, 300), two pixels per model unit.
  EXPECT_EQ(lines[5].a, (kit::Vec2f{400, 310}));
  EXPECT_EQ(lines[5].b, (kit::Vec2f{400, 290}));
  // Under a walk with a past deadline: one model entity per call, resumed inside the viewport.
  PaperWalk walk;
  RecordingPainter sliced;
  std::size_t calls = 0;
  bool done = false;
  while (!done && calls < 100) {
    walk.deadline = clock.t - 1ms;
    done = paint_paper_entities(sliced, pane, *d, s, std::nullopt, &walk);
    ++calls;
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(calls, 11u);  // ten drawn entities, then the culled rest and the frame
  std::vector<core::paint::PaintOp> a, b;
  for (const auto& o : direct.ops()) if (!std::holds_alternative<op::Clip>(o)) a.push_back(o);
  for (const auto& o : sliced.ops()) if (!std::holds_alternative<op::Clip>(o)) b.push_back(o);
  EXPECT_EQ(a, b);
}

TEST(PaperCache, RealLayoutBuiltInSlicesEqualsOneShot) {
  TALVERN_REQUIRE_TESTDATA(source, "dxf/viewports.dxf");
  auto imported = cad::dxf::import::import_dxf(source.string(), {});
  ASSERT_TRUE(imported);
  doc_ns::Document& d = imported->document;
  std::size_t layout = 0;
  for (std::size_t i = 0; i < d.layouts.size(); ++i) {
    if (!d.layouts[i].is_model) layout = i;
  }
  ASSERT_NE(layout, 0u);
  d.switch_layout(layout);
  const doc_ns::PaperPlacement pl = d.layout().paper_placement();
  const doc_ns::ViewState view =
      paper_view(static_cast<float>(560.0 / std::max(pl.width, 1.0)), {pl.origin.x + pl.width / 2, pl.origin.y + pl.height / 2});
  FakeClock clock;
  clock.per_read = 7ms;
  PaperPaintSettings s;
  s.view = &view;
  s.screen_centre = {400, 300};
  s.now = std::ref(clock);
  PaperPageInputs page;
  const std::vector<PaperCacheItem> one_shot = record_paper_page(d, s, page);
  std::size_t texts = 0, frames = 0;
  for (const PaperCacheItem& item : one_shot) {
    texts += std::holds_alternative<op::Text>(item.op) ? 1 : 0;
    frames += std::holds_alternative<op::Rect>(item.op) ? 1 : 0;
  }
  EXPECT_GE(texts, 7u);   // the layout's seven TEXT entities at least
  EXPECT_GE(frames, 10u);  // viewport frames besides the sheet
  PaperCacheState st;
  RecordingPainter first;
  paint_paper_cached(st, first, d, s, page);  // the zoom settles first
  clock.t += 500ms;
  PaperFrameResult r;
  std::size_t slices = 0;
  do {
    RecordingPainter p;
    const PaperClock::duration before = st.build ? st.build->work : PaperClock::duration::zero();
    r = paint_paper_cached(st, p, d, s, page);
    if (st.build) {
      EXPECT_LE(st.build->work - before, 90ms + 2 * clock.per_read);
    }
    ++slices;
  } while (r.frame != PaperFrame::Built && slices < 200);
  EXPECT_GT(slices, 1u);
  ASSERT_TRUE(st.entry);
  EXPECT_EQ(st.entry->items, one_shot);
}

TEST(PaperWalkTest, FiltersCullsAndResumes) {
  auto d = paper_document(40);
  const doc_ns::ViewState view = paper_view(1.0f, {210, 148});
  FakeClock clock;
  PaperPaintSettings s;
  s.view = &view;
  s.screen_centre = {400, 300};
  s.now = std::ref(clock);
  const core::paint::RectF pane{{0, 0}, {800, 600}};
  RecordingPainter all;
  EXPECT_TRUE(paint_paper_entities(all, pane, *d, s, std::nullopt, nullptr));
  // A walk with a deadline already past still draws one entity, then stops.
  PaperWalk walk;
  walk.deadline = clock.t - 1ms;
  RecordingPainter one;
  EXPECT_FALSE(paint_paper_entities(one, pane, *d, s, std::nullopt, &walk));
  EXPECT_EQ(walk.next, 1u);
  EXPECT_FALSE(one.ops().empty());
  // Culling: a view far away draws nothing and runs to the end.
  const doc_ns::ViewState away = paper_view(1.0f, {5000, 5000});
  s.view = &away;
  RecordingPainter none;
  PaperWalk w2;
  w2.deadline = clock.t - 1ms;
  EXPECT_TRUE(paint_paper_entities(none, pane, *d, s, std::nullopt, &w2));
  EXPECT_TRUE(none.ops().empty());
}

// The first point of every stroke the painter got, in order.
std::vector<kit::Vec2f> stroke_starts(const RecordingPainter& p) {
  std::vector<kit::Vec2f> out;
  for (const auto& o : p.ops()) {
    if (const auto* l = std::get_if<op::Line>(&o)) out.push_back(l->a);
    if (const auto* l = std::get_if<op::Polyline>(&o); l && !l->pts.empty()) out.push_back(l->pts.front());
  }
  return out;
}

TEST(PaperBlockReferences, ClipFrameClipBoxAndArrayCells) {
  auto d = paper_document(0);
  doc_ns::BlockDefinition def;
  def.name = "B";
  doc_ns::block::Line member;
  member.start = {0, 0};
  member.end = {10, 0};
  def.entities.push_back(member);
  d->blocks["B"] = def;
  const doc_ns::ViewState view = paper_view(1.0f, {0, 0});
  PaperPaintSettings s;
  s.view = &view;
  const core::paint::RectF page{{-1000, -1000}, {1000, 1000}};
  const Rgba8 red{255, 0, 0, 255};
  const auto frame_lines = [&](const RecordingPainter& p) {
    std::size_t n = 0;
    for (const auto& o : p.ops()) {
      if (const auto* l = std::get_if<op::Line>(&o); l && l->stroke == core::paint::Stroke{1.0f, red}) ++n;
    }
    return n;
  };
  const auto clips = [&](const RecordingPainter& p) {
    std::vector<core::paint::RectF> out;
    for (const auto& o : p.ops()) if (const auto* c = std::get_if<op::Clip>(&o)) out.push_back(c->r);
    return out;
  };
  ent::Insert clipped(ent::EntityId{90}, "B", 0, 0);
  clipped.clip_boundary = {{0, 0}, {5, 5}};
  clipped.clip_enabled = true;
  {
    // Two corners make a four-sided frame; the block is clipped to its screen box, then the
    // painter's clip comes back.
    RecordingPainter p(page);
    draw_paper_block_reference(p, *d, clipped, def, red, 3.0f, s, false);
    EXPECT_EQ(frame_lines(p), 4u);
    const auto c = clips(p);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], (core::paint::RectF{{0, -5}, {5, 0}}));
    EXPECT_EQ(c[1], page);
  }
  {
    // Inverted: the frame, no clip.
    ent::Insert inverted = clipped;
    inverted.clip_inverted = true;
    RecordingPainter p(page);
    draw_paper_block_reference(p, *d, inverted, def, red, 3.0f, s, false);
    EXPECT_EQ(frame_lines(p), 4u);
    EXPECT_TRUE(clips(p).empty());
  }
  {
    // Frame display off: still clipped, no frame.
    PaperPaintSettings no_frame = s;
    no_frame.xclip_frame = false;
    RecordingPainter p(page);
    draw_paper_block_reference(p, *d, clipped, def, red, 3.0f, no_frame, false);
    EXPECT_EQ(frame_lines(p), 0u);
    EXPECT_EQ(clips(p).size(), 2u);
  }
  {
    // 3 columns, 2 rows, spacing 10 and 5, turned 90 degrees: cells moved by (0, 0), (0, 10),
    // (0, 20), (-5, 0), (-5, 10), (-5, 20); screen y points down.
    ent::Insert array(ent::EntityId{91}, "B", 0, 0);
    array.column_count = 3;
    array.row_count = 2;
    array.column_spacing = 10;
    array.row_spacing = 5;
    array.rotation = 90;
    RecordingPainter p(page);
    draw_paper_block_reference(p, *d, array, def, red, 3.0f, s, false);
    const std::vector<kit::Vec2f> starts = stroke_starts(p);
    const std::array<kit::Vec2f, 6> expected{{{0, 0}, {0, -10}, {0, -20}, {5, 0}, {5, -10}, {5, -20}}};
    ASSERT_EQ(starts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(starts[i].x, -expected[i].x, 1e-3) << i;
      EXPECT_NEAR(starts[i].y, expected[i].y, 1e-3) << i;
    }
  }
  {
    // Stored counts 0 x 5000: one column of 1024.
    ent::Insert tall(ent::EntityId{92}, "B", 0, 0);
    tall.column_count = 0;
    tall.row_count = 5000;
    tall.row_spacing = 0.01;
    RecordingPainter p(page);
    draw_paper_block_reference(p, *d, tall, def, red, 3.0f, s, false);
    EXPECT_EQ(stroke_starts(p).size(), 1024u);
  }
  {
    // An attribute shows once, on the first cell: two cells draw the single reference plus one
    // bare cell.
    ent::Insert bare(ent::EntityId{93}, "B", 0, 0);
    ent::Insert single = bare;
    ent::AttributeRecord a;
    a.tag = "T";
    a.value = "ONCE";
    a.insertion = {0, 0};
    a.height = 2;
    single.attributes.push_back(a);
    single.has_attributes = true;
    ent::Insert pair = single;
    pair.column_count = 2;
    pair.column_spacing = 20;
    const auto count = [&](const ent::Insert& i) {
      RecordingPainter p(page);
      draw_paper_block_reference(p, *d, i, def, red, 3.0f, s, false);
      return p.ops().size();
    };
    EXPECT_GT(count(single), count(bare));
    EXPECT_EQ(count(pair), count(single) + count(bare));
  }
}

TEST(PaperCache, SlicedBuildWithinBudgetsEqualsOneShotPage) {
  auto d = paper_document(60);
  const doc_ns::ViewState view = paper_view(1.5f, {210, 148});
  FakeClock clock;
  clock.per_read = 3ms;  // each clock read costs 3 ms: a slice of 90 ms draws about 30 entities
  PaperPaintSettings s;
  s.view = &view;
  s.screen_centre = {400, 300};
  s.now = std::ref(clock);
  PaperPageInputs page;
  const std::vector<PaperCacheItem> one_shot = record_paper_page(*d, s, page);
  ASSERT_FALSE(one_shot.empty());

  PaperCacheState st;
  // The first frame sees the zoom change from nothing: the page is painted directly until it settles.
  RecordingPainter first;
  PaperFrameResult r = paint_paper_cached(st, first, *d, s, page);
  EXPECT_EQ(r.frame, PaperFrame::Miss);
  ASSERT_TRUE(r.repaint_after);
  EXPECT_FALSE(st.build);
  clock.t += 200ms;
  std::size_t frames = 0;
  do {
    RecordingPainter p;
    const PaperClock::duration before = st.build ? st.build->work : PaperClock::duration::zero();
    r = paint_paper_cached(st, p, *d, s, page);
    ++frames;
    if (st.build) {
      // A slice stops at its first drawn entity past the 90 ms budget.
      EXPECT_LE(st.build->work - before, 90ms + 2 * clock.per_read);
      EXPECT_EQ(r.repaint_after, PaperClock::duration::zero());
    }
    ASSERT_LT(frames, 20u);
  } while (r.frame != PaperFrame::Built);
  EXPECT_GT(frames, 1u);  // the page took more than one frame
  ASSERT_TRUE(st.entry);
  EXPECT_EQ(st.entry->items, one_shot);
  EXPECT_EQ(st.build_count, 1u);

  // The next frame replays the entry as it stands.
  RecordingPainter hit;
  EXPECT_EQ(paint_paper_cached(st, hit, *d, s, page).frame, PaperFrame::Hit);
  // A pan of 30 px replays it moved by 30 px.
  doc_ns::ViewState panned = view;
  panned.center.x += 20.0;  // 20 units x 1.5 px
  s.view = &panned;
  RecordingPainter moved;
  EXPECT_EQ(paint_paper_cached(st, moved, *d, s, page).frame, PaperFrame::Hit);
  std::vector<op::Line> a, b;
  for (const auto& o : hit.ops()) if (const auto* l = std::get_if<op::Line>(&o)) a.push_back(*l);
  for (const auto& o : moved.ops()) if (const auto* l = std::get_if<op::Line>(&o)) b.push_back(*l);
  ASSERT_FALSE(a.empty());
  EXPECT_NEAR(b.front().a.x, a.front().a.x - 30.0f, 1e-3);

  // A zoom: the old page scaled while the zoom settles, with a repaint asked for after it.
  doc_ns::ViewState zoomed = view;
  zoomed.zoom = 3.0f;
  s.view = &zoomed;
  RecordingPainter preview;
  r = paint_paper_cached(st, preview, *d, s, page);
  EXPECT_EQ(r.frame, PaperFrame::Preview);
  ASSERT_TRUE(r.repaint_after);
  EXPECT_GT(*r.repaint_after, 0ms);
  // Once settled, the new page builds in 16 ms slices while the preview shows.
  clock.t += 200ms;
  RecordingPainter slice;
  r = paint_paper_cached(st, slice, *d, s, page);
  EXPECT_EQ(r.frame, PaperFrame::Preview);
  ASSERT_TRUE(st.build);
  EXPECT_LE(st.build->work, 16ms + 2 * clock.per_read);
  EXPECT_GE(st.build->work, 16ms);
  // An edit changes the key: the old entry no longer matches.
  d->bump_epoch();
  RecordingPainter miss;
  EXPECT_EQ(paint_paper_cached(st, miss, *d, s, page).frame, PaperFrame::Miss);
}

}  // namespace
}  // namespace orvo::ui::app::renderers
