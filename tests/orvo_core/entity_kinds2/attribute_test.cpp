#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/imported_xdata.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>
#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

// Restores the process-wide display mode after each test.
class Attributes : public ::testing::Test {
 protected:
  void TearDown() override { set_attribute_display_mode(AttributeDisplay::Normal); }
};

std::vector<std::string> drawn(const Entity& e) {
  RecordingPainter rec;
  e.draw(rec, ScreenMap::plan({0, 0}, 1.0, 100, 100), Rgba8{1, 2, 3, 255}, false);
  std::vector<std::string> out;
  for (const auto& o : rec.ops()) out.push_back(std::get<op::Text>(o).text);
  return out;
}

TEST_F(Attributes, DisplayModeAndInvisibleFlag) {
  Attrib visible(EntityId{1}, "TAG", "v", {0, 0}, 2.5);
  Attrib hidden = visible;
  hidden.flags = kAttributeInvisible | kAttributeConstant;
  AttDef def(EntityId{2}, "TAG", "Value?", "x", {0, 0}, 2.5);
  def.flags = kAttributeInvisible;
  struct Case { AttributeDisplay mode; std::size_t visible, hidden; };
  for (const Case c : {Case{AttributeDisplay::Normal, 1, 0}, Case{AttributeDisplay::On, 1, 1}, Case{AttributeDisplay::Off, 0, 0}}) {
    set_attribute_display_mode(c.mode);
    EXPECT_EQ(drawn(visible).size(), c.visible) << int(c.mode);
    EXPECT_EQ(drawn(hidden).size(), c.hidden) << int(c.mode);
    EXPECT_EQ(drawn(def), (std::vector<std::string>{"<TAG>"})) << int(c.mode);
  }
  EXPECT_TRUE(hidden.constant());
  EXPECT_TRUE(hidden.invisible());
  EXPECT_EQ(attribute_display_label(AttributeDisplay::Off), "OFF (all attributes hidden)");
}

TEST_F(Attributes, PaintedUprightAtTheInsertionPoint) {
  Attrib a(EntityId{1}, "T", "Value", {10, 20}, 20.0);
  a.place.rotation = 30.0;  // not applied on screen
  a.place.halign = 2;
  RecordingPainter rec;
  a.draw(rec, ScreenMap::plan({0, 0}, 1.0, 100, 100), Rgba8{1, 2, 3, 255}, true);
  const auto& t = std::get<op::Text>(rec.ops().at(0));
  EXPECT_EQ(t.anchor, core::paint::Anchor::BottomLeft);
  EXPECT_EQ(t.pos, (kit::Vec2f{60, 30}));
  EXPECT_EQ(t.font.size, 20.0f);
  EXPECT_EQ(t.font.angle, 0.0f);
  EXPECT_EQ(t.color, (Rgba8{0, 150, 255, 255}));
  a.place.height = 1.0;  // 1 px on screen: at least 8
  RecordingPainter small;
  a.draw(small, ScreenMap::plan({0, 0}, 1.0, 100, 100), Rgba8{1, 2, 3, 255}, false);
  EXPECT_EQ(std::get<op::Text>(small.ops().at(0)).font.size, 8.0f);
}

TEST_F(Attributes, AttDefBoxesByAlignment) {
  struct Case { const char* name; std::uint8_t halign, valign; std::optional<Point2> align; Bounds2D box; };
  // tag 4, prompt 12, empty default: width 0.85 x 2.5 x 12.5 = 26.5625
  const double c = 26.5625;
  const Case cases[] = {
      {"left", 0, 0, std::nullopt, {{10, 5}, {10 + c, 7.5}}},
      {"left with alignment point: boxed at the insertion point", 0, 0, Point2{50, 50}, {{10, 5}, {10 + c, 7.5}}},
      {"right", 2, 0, Point2{50, 50}, {{50 - c, 50}, {50, 52.5}}},
      {"center", 1, 0, Point2{50, 50}, {{50 - c / 2, 50}, {50 + c / 2, 52.5}}},
      {"middle", 4, 2, Point2{50, 50}, {{50 - c / 2, 48.75}, {50 + c / 2, 51.25}}},
      {"top", 1, 3, Point2{50, 50}, {{50 - c / 2, 47.5}, {50 + c / 2, 50}}},
  };
  for (const Case& k : cases) {
    AttDef d(EntityId{1}, "NAME", "Enter a name", "", {10, 5}, 2.5);
    d.place.halign = k.halign;
    d.place.valign = k.valign;
    d.place.alignment_point = k.align;
    d.place.rotation = 45.0;  // does not enter the box
    const Bounds2D b = d.bounds();
    EXPECT_NEAR(b.min.x, k.box.min.x, 1e-12) << k.name;
    EXPECT_NEAR(b.min.y, k.box.min.y, 1e-12) << k.name;
    EXPECT_NEAR(b.max.x, k.box.max.x, 1e-12) << k.name;
    EXPECT_NEAR(b.max.y, k.box.max.y, 1e-12) << k.name;
  }
  // The default value's shown form counts when it is the longest.
  AttDef longer(EntityId{1}, "A", "B", "%%c123456789012345", {0, 0}, 1.0);
  EXPECT_NEAR(longer.bounds().max.x, 0.85 * 16.5, 1e-12);
}

TEST_F(Attributes, AttribBoundsFollowJustification) {
  Attrib a(EntityId{1}, "T", "ABCD", {0, 0}, 2.0);  // width 1 x 2 x 0.6 x 4 = 4.8
  EXPECT_NEAR(a.bounds().max.x, 4.8, 1e-12);
  a.place.alignment_point = Point2{10, 10};
  a.place.halign = 1;
  EXPECT_NEAR(a.bounds().min.x, 7.6, 1e-12);
  EXPECT_NEAR(a.bounds().min.y, 10, 1e-12);
  a.known_width = 2.0;
  EXPECT_NEAR(a.bounds().max.x, 11, 1e-12);
  EXPECT_TRUE(a.hit_test({11.05, 11}, 0.1));
  EXPECT_FALSE(a.hit_test({11.2, 11}, 0.1));
}

TEST_F(Attributes, OperationsOfBothKinds) {
  AttDef d(EntityId{1}, "TAG", "P", "dv", {1, 1}, 2.0);
  d.place.alignment_point = Point2{3, 1};
  EXPECT_EQ(d.snap_points(), (std::vector<SnapPoint>{{SnapPointKind::Insertion, 1, 1}}));
  EXPECT_FALSE(d.move_grip(1, {0, 0}));
  ASSERT_TRUE(d.move_grip(0, {2, 2}));
  EXPECT_EQ(d.place.pos, (Point2{2, 2}));
  d.scale({0, 0}, -2.0);
  EXPECT_EQ(d.place.height, 4.0);
  EXPECT_EQ(d.place.pos, (Point2{-4, -4}));
  EXPECT_EQ(*d.place.alignment_point, (Point2{-6, -2}));
  d.place.rotation = 30.0;
  d.mirror({5, 5}, {5, 5});  // too short an axis: points stay, rotation still negates
  EXPECT_EQ(d.place.pos, (Point2{-4, -4}));
  EXPECT_EQ(d.place.rotation, -30.0);
  d.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(d.place.rotation, 60.0, 1e-12);
  EXPECT_NEAR(d.place.pos.x, 4.0, 1e-12);
  d.translate(1, 0);
  EXPECT_NEAR(d.place.alignment_point->x, 3.0, 1e-12);
  EXPECT_EQ(d.type_name(), "AttDef");
  AttDef other = d;
  other.default_value = "changed";
  EXPECT_NE(d.cache_key(), other.cache_key());
  const auto copy = d.clone_box();
  ASSERT_NE(entity_cast<AttDef>(*copy), nullptr);
  EXPECT_EQ(entity_cast<AttDef>(*copy)->tag, "TAG");
  const Bounds2D b = d.bounds();
  EXPECT_TRUE(d.inside_window(b.min, b.max));
  EXPECT_TRUE(d.crosses_window({b.max.x, b.max.y}, {b.max.x + 1, b.max.y + 1}));

  Attrib a(EntityId{2}, "TAG", "v", {0, 0}, 1.0);
  EXPECT_EQ(a.type_name(), "Attrib");
  EXPECT_FALSE(a.move_grip(1, {0, 0}));
}

TEST_F(Attributes, AttributesUnderTheirInsert) {
  // A definition placed in the block at (2, 1) gives the reference at (100, 50) its attribute at
  // (102, 51), with the default value and the definition's flags; the reference shows the visible
  // ones only.
  AttDef name(EntityId{1}, "NAME", "Name?", "Pump", {2, 1}, 2.5);
  AttDef code(EntityId{2}, "CODE", "Code?", "P-1", {2, -3}, 2.5);
  code.flags = kAttributeInvisible | kAttributeConstant;
  code.place.halign = 1;
  code.place.alignment_point = Point2{6, -3};
  Insert ref(EntityId{10}, "PUMP", 100, 50);
  for (const AttDef* def : {&name, &code}) ref.attributes.push_back(def->instantiate(EntityId{0}, ref.insertion_point).record());
  ASSERT_EQ(ref.attributes.size(), 2u);
  EXPECT_EQ(ref.attributes[0].insertion, (Point2{102, 51}));
  EXPECT_EQ(ref.attributes[0].value, "Pump");
  EXPECT_FALSE(attribute_shown(ref.attributes[1]));
  EXPECT_EQ(*ref.attributes[1].alignment_point, (Point2{106, 47}));
  // The centred one is boxed around its alignment point: "P-1" is 3 x 2.5 x 0.6 = 4.5 wide.
  EXPECT_NEAR(ref.attributes[1].bounds().min.x, 106 - 2.25, 1e-12);
  EXPECT_TRUE(attribute_shown(ref.attributes[0]));
}

XDataValue int16(std::int16_t v) { return XDataValue{1070, v}; }
XDataValue text(std::string v) { return XDataValue{1000, std::move(v)}; }
XDataValue point(double x, double y) { return XDataValue{1010, kit::Vec3{x, y, 0}}; }

TEST(ImportedXdata, InspectionData) {
  struct Case {
    const char* name;
    std::vector<XDataValue> values;
    bool inspection;
    InspectionShape shape;
    std::optional<std::string> label, rate;
  };
  const Case cases[] = {
      {"label and rate bits without texts", {int16(393), int16(1), int16(394), int16(48)}, true, InspectionShape::Round,
       "", ""},
      {"off leaves everything", {int16(393), int16(0), int16(394), int16(4), int16(395), text("L")}, false,
       InspectionShape::Round, std::nullopt, std::nullopt},
      {"texts and angular frame", {int16(393), int16(1), int16(394), int16(2 | 16 | 32), int16(395), text("A"),
                                   int16(396), text("100%")},
       true, InspectionShape::Angular, "A", "100%"},
      {"wrong holding kind skipped", {int16(394), text("x"), int16(393), int16(1), int16(394), int16(4), int16(395)},
       true, InspectionShape::None, std::nullopt, std::nullopt},
      {"leading text passed over", {text("junk"), int16(393), int16(1)}, true, InspectionShape::Round, std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    Dimension d(EntityId{1});
    read_inspection_xdata(d, {XDataGroup{"OTHER", {int16(393), int16(1)}}, XDataGroup{"ACAD_DSTYLE_DIMINSPECT", c.values}});
    EXPECT_EQ(d.inspection, c.inspection) << c.name;
    EXPECT_EQ(d.inspection_shape, c.shape) << c.name;
    EXPECT_EQ(d.inspection_label, c.label) << c.name;
    EXPECT_EQ(d.inspection_rate, c.rate) << c.name;
  }
}

TEST(ImportedXdata, ClipBoundary) {
  Insert one(EntityId{1}, "B", 0, 0);
  read_xclip_xdata(one, {XDataGroup{"ORVO_XCLIP", {point(1, 1), int16(1)}}});
  EXPECT_FALSE(one.clip_enabled);
  EXPECT_TRUE(one.clip_boundary.empty());
  Insert two(EntityId{2}, "B", 0, 0);
  read_xclip_xdata(two, {XDataGroup{"ORVO_XCLIP", {point(0, 0), int16(7), point(4, 3), int16(1)}}});
  EXPECT_TRUE(two.clip_enabled);
  EXPECT_FALSE(two.clip_polygonal);  // the last flags value counts
  EXPECT_FALSE(two.clip_inverted);
  EXPECT_EQ(two.clip_boundary, (std::vector<Point2>{{0, 0}, {4, 3}}));
}

}  // namespace
}  // namespace orvo::cad::entities
