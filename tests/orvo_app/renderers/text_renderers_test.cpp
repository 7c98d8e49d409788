// TEXT and MTEXT on screen through a recording painter: SHX strokes of a real font placed,
// turned, stretched and mirrored; TrueType text laid out, turned, slanted and mirrored (filled
// outlines when a system font is present); text marks, hover outlines and highlight marks; the
// font fallback of MTEXT runs and its one-time report; the world-plane layer of 3D views.
#include <orvo/ui/app/renderers/paint_state.hpp>
#include <orvo/ui/app/renderers/text_entities.hpp>
#include <orvo/ui/app/renderers/text_painter.hpp>
#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/text_paint_state.hpp>
#include <orvo/cad/font_index.hpp>
#include <orvo/cad/mtext_format.hpp>
#include <orvo/cad/run_font_resolution.hpp>
#include <orvo/cad/shx/parser.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/vector_fill.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <kit/log.hpp>
#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <tuple>

namespace orvo::ui::app::renderers {
namespace {

namespace ent = cad::entities;
namespace op = core::paint::op;
using core::document::TextStyle;
using core::document::ViewState;
using core::paint::RecordingPainter;

constexpr Rgba8 kWhite{255, 255, 255, 255};

// A plan view with one pixel per unit whose centre (0, 0) lands on the pane point (0, 0).
ViewState plan_view(float zoom = 1.0f) {
  ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = zoom;
  return v;
}

template <typename T>
std::vector<T> ops_of(const RecordingPainter& p) {
  std::vector<T> out;
  for (const auto& o : p.ops()) {
    if (const auto* t = std::get_if<T>(&o)) out.push_back(*t);
  }
  return out;
}

std::vector<kit::Vec2f> all_points(const RecordingPainter& p) {
  std::vector<kit::Vec2f> out;
  for (const op::Polyline& l : ops_of<op::Polyline>(p)) out.insert(out.end(), l.pts.begin(), l.pts.end());
  return out;
}

class ShxTextTest : public testing::Test {
 protected:
  void SetUp() override {
    cad::shx::reset_for_tests();
    cad::run_fonts::reset_for_tests();
  }
  void TearDown() override {
    cad::shx::reset_for_tests();
    cad::run_fonts::reset_for_tests();
  }
  // iso3098 registered under `key`; false when the test data is missing.
  static bool load_iso3098(std::string_view key) {
    const auto path = talvern::test::testdata_path("shx/iso3098.shx");
    if (!path) return false;
    std::ifstream in(*path, std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    auto font = cad::shx::parse_font(bytes);
    if (!font) return false;
    cad::shx::register_font(key, std::make_shared<cad::shx::ShxFont>(std::move(*font)));
    return true;
  }
};

ent::Text text_at(std::string value, ent::Point2 at, double height) {
  ent::Text t(ent::EntityId{1}, std::move(value), at, height);
  return t;
}

// The "A" of iso3098 at 32 px with its baseline at (0, 100): legs (7, 96)-(17, 68)-(26, 96), bar
// (10, 88)-(23, 88). The drawing point (0, -100) is the pane point (0, 100).
TEST_F(ShxTextTest, StrokesPlacedTurnedStretchedAndMirrored) {
  if (!load_iso3098("iso3098")) GTEST_SKIP() << "test data not available: shx/iso3098.shx";
  const ViewState view = plan_view();
  TextStyle style;
  style.name = "ISO";
  style.font = "iso3098.shx";
  const std::vector<kit::Vec2f> upright{{7, 96}, {17, 68}, {26, 96}, {10, 88}, {23, 88}};
  struct Case {
    const char* name;
    double rotation, width;
    std::int16_t flags;
    std::function<kit::Vec2f(kit::Vec2f)> expect;  // the upright point to the expected one
  };
  const std::vector<Case> cases{
      {"upright", 0, 1, 0, [](kit::Vec2f p) { return p; }},
      // 90 degrees counter-clockwise: the baseline runs up the pane.
      {"turned", 90, 1, 0, [](kit::Vec2f p) { return kit::Vec2f{p.y - 100, 100 - p.x}; }},
      {"stretched", 0, 2, 0, [](kit::Vec2f p) { return kit::Vec2f{2 * p.x, p.y}; }},
      {"backward", 0, 1, 2, [](kit::Vec2f p) { return kit::Vec2f{-p.x, p.y}; }},
      {"upside down", 0, 1, 4, [](kit::Vec2f p) { return kit::Vec2f{p.x, 200 - p.y}; }},
  };
  for (const Case& c : cases) {
    style.generation_flags = c.flags;
    ent::Text t = text_at("A", {0, -100}, 32);
    t.rotation = c.rotation;
    t.width_factor = c.width;
    RecordingPainter p;
    paint_text_entity_screen(p, t, TextPaintInput{&view, {0, 0}, kWhite, false, true, &style});
    EXPECT_TRUE(ops_of<op::Text>(p).empty()) << c.name;
    const std::vector<kit::Vec2f> pts = all_points(p);
    ASSERT_EQ(pts.size(), upright.size()) << c.name;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const kit::Vec2f e = c.expect(upright[i]);
      EXPECT_NEAR(pts[i].x, e.x, 0.01) << c.name << " point " << i;
      EXPECT_NEAR(pts[i].y, e.y, 0.01) << c.name << " point " << i;
    }
  }
}

TEST_F(ShxTextTest, AlignmentHoverAndHighlight) {
  if (!load_iso3098("iso3098")) GTEST_SKIP() << "test data not available: shx/iso3098.shx";
  const ViewState view = plan_view();
  TextStyle style;
  style.font = "ISO3098";
  // Centred text whose insertion is already its final position draws left-aligned there.
  ent::Text t = text_at("A", {0, -100}, 32);
  t.halign = ent::TextHAlign::Center;
  t.alignment_point = ent::Point2{500, 500};
  t.no_alignment = true;
  RecordingPainter p;
  paint_text_entity_screen(p, t, TextPaintInput{&view, {0, 0}, kWhite, true, true, &style});
  ASSERT_FALSE(all_points(p).empty());
  EXPECT_NEAR(all_points(p)[0].x, 7.0f, 0.01);
  // Highlighted SHX text: a 1-pixel box in the grip colour, no grip squares.
  const auto paths = ops_of<op::Path>(p);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].stroke, (core::paint::Stroke{1.0f, grip_color(true)}));
  EXPECT_TRUE(ops_of<op::Rect>(p).empty());
  // Hovered: eight outline copies in the halo colour before the text.
  RecordingPainter h;
  {
    const HoverScope hover(true);
    paint_text_entity_screen(h, text_at("A", {0, -100}, 32), TextPaintInput{&view, {0, 0}, kWhite, false, true, &style});
  }
  EXPECT_FALSE(text_hover_flag());
  const auto lines = ops_of<op::Polyline>(h);
  ASSERT_EQ(lines.size(), 18u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(lines[i].stroke.color, HALO_COLOUR);
  EXPECT_EQ(lines[16].stroke.color, kWhite);
}

TEST(TrueTypeText, LayoutTurnedShapedAndMarks) {
  const ViewState view = plan_view();
  // No style: the GUI layout at the proportional size 1.4 x 20 px, its top 0.8 x 28 px above the baseline.
  RecordingPainter p;
  paint_text_entity_screen(p, text_at("AB", {10, -50}, 20), TextPaintInput{&view, {0, 0}, kWhite, false, true, nullptr});
  auto texts = ops_of<op::Text>(p);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0].font.size, 28.0f);
  EXPECT_NEAR(texts[0].pos.x, 10.0f, 1e-4);
  EXPECT_NEAR(texts[0].pos.y, 50.0f - 0.8f * 28.0f, 1e-3);
  EXPECT_EQ(texts[0].anchor, core::paint::Anchor::TopLeft);

  // Turned 90 degrees: the text shape turns by -pi/2 on the y-down pane about its top-left.
  ent::Text turned = text_at("AB", {10, -50}, 20);
  turned.rotation = 90;
  RecordingPainter r;
  paint_text_entity_screen(r, turned, TextPaintInput{&view, {0, 0}, kWhite, false, true, nullptr});
  texts = ops_of<op::Text>(r);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].font.angle, -std::numbers::pi / 2, 1e-5);
  EXPECT_NEAR(texts[0].pos.x, 10.0f - 0.8f * 28.0f, 1e-3);
  EXPECT_NEAR(texts[0].pos.y, 50.0f, 1e-3);

  // Right-aligned: the layout ends at the anchor.
  ent::Text right = text_at("AB", {0, 0}, 20);
  right.halign = ent::TextHAlign::Right;
  right.alignment_point = ent::Point2{100, -50};
  RecordingPainter ra;
  paint_text_entity_screen(ra, right, TextPaintInput{&view, {0, 0}, kWhite, true, true, nullptr});
  texts = ops_of<op::Text>(ra);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].pos.x, 100.0f - 2 * 0.6f * 28.0f, 1e-3);
  EXPECT_EQ(ops_of<op::Rect>(ra).size(), 2u);  // grip squares at the anchor and the alignment point

  // Below the readable size: one faded bar, 1 px wide at h = 1, colour x 0.75.
  RecordingPainter m;
  paint_text_entity_screen(m, text_at("AB", {0, 0}, 1), TextPaintInput{&view, {0, 0}, Rgba8{200, 100, 0, 255}, false, true, nullptr});
  const auto bars = ops_of<op::Line>(m);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_FLOAT_EQ(bars[0].stroke.width, 1.0f);
  EXPECT_EQ(bars[0].stroke.color, (Rgba8{150, 75, 0, 191}));
  RecordingPainter none;
  paint_text_entity_screen(none, text_at("AB", {0, 0}, 0.1), TextPaintInput{&view, {0, 0}, kWhite, false, true, nullptr});
  EXPECT_TRUE(none.ops().empty());

  // %%u around the first two characters: one underline 0.317 h below the baseline.
  RecordingPainter u;
  paint_text_entity_screen(u, text_at("%%uAB%%uCD", {0, -50}, 20), TextPaintInput{&view, {0, 0}, kWhite, false, true, nullptr});
  const auto under = ops_of<op::Line>(u);
  ASSERT_EQ(under.size(), 1u);
  EXPECT_NEAR(under[0].a.y, 50.0f + 0.317f * 20.0f, 1e-3);
  EXPECT_NEAR(under[0].b.x - under[0].a.x, 0.5f * 4 * 0.6f * 28.0f, 1e-3);
}

TEST(TrueTypeText, SlantedStretchedAndMirroredText) {
  const ViewState view = plan_view();
  TextStyle style;
  style.font = "arial.ttf";
  style.oblique_angle = 10;
  ent::Text t = text_at("AB", {0, -50}, 20);
  t.width_factor = 2;
  constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kDejaVu)) {
    // Without outlines: character by character, the pen advancing by width x factor.
    RecordingPainter p;
    paint_text_entity_screen(p, t, TextPaintInput{&view, {0, 0}, kWhite, false, true, &style});
    const auto texts = ops_of<op::Text>(p);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[1].pos.x - texts[0].pos.x, 2 * 0.6f * 28.0f, 1e-3);
    GTEST_SKIP() << "fonts-dejavu-core is not installed: outline fill not checked";
  }
  cad::font_index::with_state([&](cad::font_index::FontIndexState& s) { s.key_paths["ttf_arial"] = kDejaVu; });
  // Slanted: filled outlines leaning right (the top of the glyphs lies further right).
  RecordingPainter p;
  paint_text_entity_screen(p, t, TextPaintInput{&view, {0, 0}, kWhite, false, true, &style});
  auto meshes = ops_of<op::Triangles>(p);
  ASSERT_FALSE(meshes.empty());
  EXPECT_TRUE(ops_of<op::Text>(p).empty());
  float min_x = 1e9f, max_x = -1e9f;
  for (const auto& v : meshes.back().verts) {
    min_x = std::min(min_x, v.pos.x);
    max_x = std::max(max_x, v.pos.x);
  }
  EXPECT_GE(min_x, -0.5f);
  const float wide = max_x - min_x;
  // Backward: the same text mirrored to the left of the anchor.
  style.generation_flags = 2;
  style.oblique_angle = 0;
  t.width_factor = 1;
  RecordingPainter b;
  paint_text_entity_screen(b, t, TextPaintInput{&view, {0, 0}, kWhite, false, true, &style});
  meshes = ops_of<op::Triangles>(b);
  ASSERT_FALSE(meshes.empty());
  float bmax = -1e9f;
  for (const auto& v : meshes.back().verts) bmax = std::max(bmax, v.pos.x);
  EXPECT_LE(bmax, 0.5f);
  EXPECT_GT(wide, 30.0f);
}

TEST_F(ShxTextTest, FontNamesAndFamilies) {
  using namespace cad::run_fonts;
  EXPECT_FALSE(entity_text_is_shx("", ""));
  EXPECT_TRUE(entity_text_is_shx("", "ROMANS.SHX"));  // by its name, loaded or not
  EXPECT_EQ(shx_stem("Romans.SHX.shx"), "romans");
  EXPECT_EQ(ttf_family_key("Times New Roman"), "ttf_times");
  EXPECT_EQ(ttf_family_key("Segoe UI"), "ttf_segoeui");
  EXPECT_EQ(ttf_family_key("Liberation Sans"), "ttf_arial");
  EXPECT_EQ(ttf_family_key("Arab"), std::nullopt);
  EXPECT_EQ(ttf_family_key("Comic Sans MS"), std::nullopt);
  cad::MTextRun plain;
  plain.text = "x";
  EXPECT_FALSE(run_uses_shx(plain, false));
  // gyp with above 21 and below 7 at height 2.1 reaches 0.7 below the baseline.
  auto font = std::make_shared<cad::shx::ShxFont>();
  font->above = 21;
  font->below = 7;
  font->fallback_advance = 21;
  EXPECT_NEAR(run_text_metrics(font, std::nullopt, "gyp", 2.1f, 1.0f).descent, -0.7, 1e-6);
  EXPECT_EQ(run_text_metrics(font, std::nullopt, "  ", 2.1f, 1.0f).height, 0.0);
}

TEST_F(ShxTextTest, MissingRunFontFallsBackAndIsReportedOnce) {
  using namespace cad::run_fonts;
  auto romans = std::make_shared<cad::shx::ShxFont>();
  romans->above = 21;
  auto isocp = std::make_shared<cad::shx::ShxFont>();
  isocp->above = 21;
  cad::shx::register_font("romans", romans);
  cad::shx::register_font("isocp", isocp);
  const kit::log::ScopedCapture capture("orvo::ui::viewport::insert_renderer=debug");
  cad::MTextRun missing;
  missing.text = "A";
  missing.font = "nosuchfont.shx";
  // A run whose SHX font is not loaded: romans, not the entity's own isocp.
  EXPECT_EQ(resolve_run_shx_font(missing, "isocp", true), romans);
  EXPECT_EQ(resolve_run_shx_font(missing, "isocp", true), romans);
  cad::MTextRun no_font;
  no_font.text = "A";
  EXPECT_EQ(resolve_run_shx_font(no_font, "isocp", true), romans);
  // A TrueType family with a key stays TrueType; one without a key takes the SHX fallback.
  cad::MTextRun times = no_font;
  times.font = "Times New Roman";
  times.font_is_family = true;
  EXPECT_EQ(resolve_run_shx_font(times, "isocp", true), nullptr);
  EXPECT_FALSE(run_uses_shx(times, true));
  cad::MTextRun comic = times;
  comic.font = "Comic Sans MS";
  EXPECT_TRUE(run_uses_shx(comic, true));
  EXPECT_EQ(resolve_run_shx_font(comic, "isocp", true), romans);
  const auto messages = capture.messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "MTEXT_SHX_PICK: source=default-romans font=romans"), 1);
  // Without romans or simplex, the entity's own SHX font is the last resort; nothing at all gives none.
  cad::shx::reset_for_tests();
  reset_for_tests();
  cad::shx::register_font("isocp", isocp);
  EXPECT_EQ(pick_fallback_shx_font("isocp.shx", true), isocp);
  EXPECT_EQ(pick_fallback_shx_font("isocp.shx", false), nullptr);
}

TEST_F(ShxTextTest, MTextRunWithMissingFontIsStrokedWithTheFallback) {
  if (!load_iso3098("romans")) GTEST_SKIP() << "test data not available: shx/iso3098.shx";
  const ViewState view = plan_view();
  ent::MText m(ent::EntityId{2}, {0, 0}, 20, "{\\Fnosuchfont.shx;A}");
  RecordingPainter p;
  draw_entity_screen(p, m, MTextPassContext{&view, {0, 0}, false}, kWhite, false);
  EXPECT_TRUE(ops_of<op::Text>(p).empty());
  EXPECT_EQ(ops_of<op::Polyline>(p).size(), 2u);  // the two strokes of the fallback font's "A"
}

TEST(MTextPasses, HaloPassesAndTheWorldPlane) {
  const ViewState view = plan_view();
  ent::MText m(ent::EntityId{3}, {0, 0}, 10, "Hi");
  RecordingPainter plain;
  draw_entity_screen(plain, m, MTextPassContext{&view, {0, 0}, false}, kWhite, false);
  const auto one = ops_of<op::Text>(plain);
  ASSERT_EQ(one.size(), 1u);
  RecordingPainter hovered;
  draw_entity_screen(hovered, m, MTextPassContext{&view, {0, 0}, false}, kWhite, true);
  const auto texts = ops_of<op::Text>(hovered);
  ASSERT_EQ(texts.size(), 10u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(texts[i].color, HALO_COLOUR);
  EXPECT_EQ(texts[9].color, kWhite);
  EXPECT_EQ(texts[9].pos, one[0].pos);
  EXPECT_NEAR(texts[4].pos.y - one[0].pos.y, 1.0f, 1e-4);  // pass 4: offset (0, 1)
  EXPECT_EQ(ent::outline_pass_state().pass, -1);
  EXPECT_FALSE(ent::outline_pass_state().final_pass);

  // A 3D view looking down at 60 degrees: the text lies in the plane, its height foreshortened.
  ViewState tilted = view;
  tilted.azimuth = -std::numbers::pi / 2;
  tilted.elevation = std::numbers::pi / 3;
  tilted.right = {1, 0, 0};
  tilted.up = {0, 0.5, std::sqrt(3.0) / 2};
  const std::uint64_t layers = world_plane_layer_count();
  RecordingPainter flat;
  draw_entity_screen(flat, m, MTextPassContext{&tilted, {0, 0}, false}, kWhite, false);
  EXPECT_EQ(world_plane_layer_count(), layers + 1);
  const auto t3 = ops_of<op::Text>(flat);
  ASSERT_EQ(t3.size(), 1u);
  EXPECT_NEAR(t3[0].font.size, one[0].font.size * 0.5f, 1e-3);
  EXPECT_NEAR(t3[0].pos.y, one[0].pos.y * 0.5f, 1e-3);
}

TEST(WorldPlane, TransformsAndProjection) {
  ViewState v = plan_view(2.0f);
  EXPECT_FALSE(plan_view_screen_transform(v, {0, 0}));
  v.elevation = std::nextafter(std::numbers::pi / 2, 4.0);
  const auto t = plan_view_screen_transform(v, {100, 50});
  ASSERT_TRUE(t);
  EXPECT_EQ(t->axis_x, (kit::Vec2f{1, 0}));
  EXPECT_EQ(t->axis_y, (kit::Vec2f{0, -1}));
  EXPECT_EQ(t->origin, (kit::Vec2f{100, 50}));
  EXPECT_EQ(t->map({3, 4}), (kit::Vec2f{3, 4}));
  // A twisted plan view: (centre x + 1, centre y) lands zoom pixels above the screen centre.
  ViewState twisted = plan_view(2.0f);
  twisted.center = {5, 5};
  twisted.twist = static_cast<float>(std::numbers::pi / 2);
  const kit::Vec2f p = world_to_screen_at(twisted, {100, 50}, 6, 5);
  EXPECT_NEAR(p.x, 100.0f, 1e-4);
  EXPECT_NEAR(p.y, 48.0f, 1e-4);
  const ViewProjector proj(twisted, {100, 50});
  const kit::Vec2f q = proj.screen_map()(kit::Vec2{6, 5});
  EXPECT_NEAR(q.x, p.x, 1e-4);
  EXPECT_NEAR(q.y, p.y, 1e-4);
}

}  // namespace
}  // namespace orvo::ui::app::renderers

#include <orvo/ui/viewport/blocks/insert_renderer.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/document.hpp>

namespace orvo::ui::app::renderers {
namespace {

TEST(BlockTexts, TextAndMTextFollowTheReference) {
  core::document::Document doc("blocks");
  core::document::BlockDefinition def;
  def.name = "TAGS";
  core::document::block::Text t;
  t.position = {10, 0};
  t.height = 10;
  t.text = "AB";
  t.halign = 2;  // right-aligned at its alignment point
  t.alignment_point = kit::Vec2{30, 0};
  def.entities.push_back(t);
  core::document::block::MText m;
  m.position = {0, 40};
  m.height = 10;
  m.text = "Note";
  def.entities.push_back(m);
  doc.blocks["TAGS"] = def;
  ent::Insert ins(ent::EntityId{5}, "TAGS", 100, 0);
  ins.rotation = 90;
  const ViewState view = plan_view();
  viewport::blocks::InsertDrawContext ctx;
  ctx.document = &doc;
  ctx.view = &view;
  RecordingPainter p;
  viewport::blocks::draw_insert(p, ins, *doc.block("TAGS"), kWhite, ctx, 0, false);
  const auto texts = ops_of<op::Text>(p);
  ASSERT_EQ(texts.size(), 2u);
  // The TEXT turns with the reference and ends at its alignment point (100, 30) -> pane (100, -30).
  EXPECT_NEAR(texts[0].font.angle, -std::numbers::pi / 2, 1e-5);
  EXPECT_EQ(texts[0].text, "AB");
  const float w = 2 * 0.6f * 14.0f;
  EXPECT_NEAR(texts[0].pos.y, -30.0f + w, 1e-3);
  // The MTEXT is drawn at the turned insertion point (100 - 40, 0).
  EXPECT_EQ(texts[1].text, "Note");
  EXPECT_NEAR(texts[1].font.angle, -std::numbers::pi / 2, 1e-5);
}

}  // namespace
}  // namespace orvo::ui::app::renderers

#include <orvo/ui/app/renderers/rotated_text.hpp>

namespace orvo::ui::app::renderers {
namespace {

TEST(RotatedText, PlainWhenSmallAndUnstretchedElseEnlargedAboutThePivot) {
  const TextShape shape{{110, 50}, "AB", core::paint::FontSpec{{}, 10.0f, 0.0f}, kWhite};
  for (const auto& [scale, wf, plain] : std::vector<std::tuple<float, float, bool>>{
           {1.0f, 1.00005f, true}, {0.5f, 1.0f, true}, {1.0f, 1.0002f, false}, {2.0f, 1.0f, false}}) {
    RecordingPainter p;
    paint_rotated_text(p, shape, {100, 50}, scale, wf, 0.0f);
    const auto texts = ops_of<op::Text>(p);
    ASSERT_FALSE(texts.empty());
    if (plain) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].pos, shape.pos);
      EXPECT_EQ(texts[0].font.size, 10.0f);
    } else if (wf == 1.0f) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].pos, (kit::Vec2f{120, 50}));  // 10 px from the pivot becomes 20
      EXPECT_EQ(texts[0].font.size, 20.0f);
    } else {
      EXPECT_EQ(texts.size(), 2u);  // stretched: character by character
    }
  }
  // Stretched by 2 along a turned baseline (90 degrees down the pane): the second character sits
  // twice its advance further along.
  RecordingPainter turned;
  const TextShape down{{100, 50}, "AB", core::paint::FontSpec{{}, 10.0f, static_cast<float>(std::numbers::pi / 2)}, kWhite};
  paint_rotated_text(turned, down, {100, 50}, 1.0f, 2.0f, static_cast<float>(std::numbers::pi / 2));
  const auto texts = ops_of<op::Text>(turned);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NEAR(texts[1].pos.x, 100.0f, 1e-4);
  EXPECT_NEAR(texts[1].pos.y - texts[0].pos.y, 2 * 6.0f, 1e-4);
}

}  // namespace
}  // namespace orvo::ui::app::renderers
