// Entity parsers shared by every reader instance, run through the ASCII, fast and threaded text
// entries.
#include <tarsk/reader/import.hpp>

#include "../dxf_text.hpp"

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> read_everywhere(const std::string& text) {
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> out;
  out.push_back(tarsk::read_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text_threaded(text));
  return out;
}

TEST(ParseUnderlay, PointsFlagsAndDefinition) {
  const std::string text = section(
      "ENTITIES", dxf({{0, "dgnunderlay"}, {5, "2B"}, {340, "1F"}, {340, "2A"}, {10, "1"}, {20, "2"}, {41, "2"},
                       {280, "3"}, {281, "80"}, {21, "9"}, {11, "1"}, {21, "2"}, {11, "3"}, {21, "4"}, {31, "5"},
                       {91, "7"}}));
  for (auto& result : read_everywhere(text)) {
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->document.entities.size(), 1u);
    const auto* u = tarsk::entity_cast<tarsk::Underlay>(*result->document.entities[0]);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->underlay_type, tarsk::UnderlayType::Dgn);
    EXPECT_EQ(u->insertion_point, (tarsk::Point3D{1, 2, 0}));
    EXPECT_EQ(u->scale, (tarsk::Point3D{2, 1, 1}));
    EXPECT_TRUE(u->flags.clipping_on);
    EXPECT_TRUE(u->flags.is_on);
    EXPECT_FALSE(u->flags.clip_inside);
    EXPECT_EQ(u->contrast, 80);
    EXPECT_EQ(u->fade, 0);
    EXPECT_EQ(u->definition_handle, 0x1Fu);
    EXPECT_EQ(u->boundary_points, (std::vector<tarsk::Point3D>{{1, 2, 0}, {3, 4, 5}}));
    EXPECT_EQ(result->document.entities[0]->type_name(), "DGNUNDERLAY");
  }
  // No 280: every flag false, is_on included.
  auto plain = tarsk::parse_dxf_text(section("ENTITIES", dxf({{0, "PDFUNDERLAY"}, {10, "0"}})));
  ASSERT_TRUE(plain.has_value());
  const auto* u = tarsk::entity_cast<tarsk::Underlay>(*plain->document.entities[0]);
  ASSERT_NE(u, nullptr);
  EXPECT_FALSE(u->flags.is_on);
  EXPECT_EQ(u->contrast, 100);
}

template <class R>
const R* only_entity(const tarsk::DxfResult<tarsk::LenientReadResult>& result) {
  if (!result || result->document.entities.size() != 1) return nullptr;
  return tarsk::entity_cast<R>(*result->document.entities[0]);
}

TEST(ParseHelix, SplineAndHelixPartsShareCodes) {
  const std::string text = section(
      "ENTITIES", dxf({{0, "HELIX"}, {100, "AcDbEntity"}, {100, "AcDbSpline"}, {10, "1"}, {20, "2"}, {10, "3"},
                       {40, "0"}, {40, "1"}, {11, "9"}, {71, "5"}, {100, "AcDbHelix"}, {10, "5"}, {40, "2.5"},
                       {71, "7"}, {290, "0"}, {280, "5"}}));
  for (auto& result : read_everywhere(text)) {
    const auto* h = only_entity<tarsk::Helix>(result);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->control_points, (std::vector<tarsk::Point3D>{{1, 2, 0}, {3, 0, 0}}));
    EXPECT_EQ(h->knots, (std::vector<double>{0, 1}));
    EXPECT_EQ(h->axis_base_point, (tarsk::Point3D{5, 0, 0}));
    EXPECT_EQ(h->start_point, (tarsk::Point3D{1, 0, 0}));
    EXPECT_EQ(h->radius, 2.5);
    EXPECT_EQ(h->degree, 5);
    EXPECT_EQ(h->handedness, tarsk::HelixHandedness::Left);
    EXPECT_EQ(h->constraint, tarsk::HelixConstraint::ConstrainTurnHeight);
  }
  // Another spelling of the marker leaves the pairs to the helix part.
  auto lower = tarsk::parse_dxf_text(section("ENTITIES", dxf({{0, "HELIX"}, {100, "acdbspline"}, {10, "4"}})));
  const auto* h = only_entity<tarsk::Helix>(lower);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->axis_base_point.x, 4.0);
  EXPECT_TRUE(h->control_points.empty());
}

TEST(ParseLight, EnumerationsFallBackAndColourKeepsItsBits) {
  const std::string text = section("ENTITIES", dxf({{0, "LIGHT"}, {1, " Sun "}, {70, "7"}, {72, "3"}, {73, "2"},
                                                   {290, "-1"}, {421, "-1"}, {10, "1"}, {50, "30"}}));
  for (auto& result : read_everywhere(text)) {
    const auto* l = only_entity<tarsk::Light>(result);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->name, "Sun");
    EXPECT_EQ(l->light_type, tarsk::LightType::Point);
    EXPECT_EQ(l->attenuation_type, tarsk::LightAttenuation::None);
    EXPECT_EQ(l->shadow_type, tarsk::LightShadowType::RayTraced);
    EXPECT_TRUE(l->is_on);
    EXPECT_EQ(l->color_rgb, std::optional<std::uint32_t>(0xFFFFFFFFu));
    EXPECT_EQ(l->position.x, 1.0);
    EXPECT_EQ(l->hotspot_angle, 30.0);
    EXPECT_EQ(l->target, (tarsk::Point3D{0, 0, -1}));
  }
}

TEST(ParseCamera, ProjectionAndDefaults) {
  const std::string text = section("ENTITIES", dxf({{0, "CAMERA"}, {70, "1"}, {50, "30"}, {71, "1.0"}}));
  for (auto& result : read_everywhere(text)) {
    const auto* c = only_entity<tarsk::Camera>(result);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->projection, tarsk::CameraProjection::Orthographic);
    EXPECT_EQ(c->roll_angle, 30.0);
    EXPECT_TRUE(c->front_clip_enabled);
    EXPECT_EQ(c->location, (tarsk::Point3D{0, 0, 100}));
    EXPECT_EQ(c->name, "Camera1");
  }
  // A half-integer flag is no i16: the entity is skipped with a warning naming the kind.
  auto bad = tarsk::parse_dxf_text(section("ENTITIES", dxf({{0, "CAMERA"}, {71, "1.5"}})));
  ASSERT_TRUE(bad.has_value());
  EXPECT_TRUE(bad->document.entities.empty());
  ASSERT_EQ(bad->warnings.size(), 1u);
  EXPECT_NE(bad->warnings[0].find("i16 integer"), std::string::npos);
}

TEST(ParseSection, SectionEntitiesAreNoSectionMarkers) {
  // An entity named SECTION inside ENTITIES stays an entity for both text entries.
  const std::string text =
      section("ENTITIES", dxf({{0, "LINE"}, {10, "1"}, {0, "SECTION"}, {5, "1A"}, {90, "4"}, {92, "many"}}) +
                              dxf({{0, "SECTION"}, {5, "1B"}, {11, "5"}, {21, "6"}, {12, "1"}, {22, "2"}, {32, "3"},
                                   {31, "7"}, {11, "8"}, {411, "-5"}, {0, "LINE"}, {10, "2"}})) +
      section("OBJECTS", dxf({{0, "DICTIONARY"}, {5, "C"}}));
  for (auto& result : read_everywhere(text)) {
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->document.entities.size(), 3u);   // the SECTION with a bad count is skipped
    const auto* s = tarsk::entity_cast<tarsk::Section>(*result->document.entities[1]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertices, (std::vector<tarsk::Point3D>{{5, 6, 7}}));
    EXPECT_EQ(s->back_line_vertices, (std::vector<tarsk::Point3D>{{1, 2, 3}}));
    EXPECT_EQ(s->indicator_true_color, std::optional<std::int32_t>(-5));
    EXPECT_EQ(s->name, "Section1");
    EXPECT_EQ(result->document.objects.items.size(), 1u);
  }
}

TEST(ParseOleFrame, ChunksStayText) {
  const std::string text = section("ENTITIES", dxf({{0, "OLEFRAME"}, {90, "100"}, {310, " 0A0B "}, {310, ""},
                                                   {1, "OLE"}}));
  for (auto& result : read_everywhere(text)) {
    const auto* o = only_entity<tarsk::OleFrame>(result);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->data_length, 100);
    EXPECT_EQ(o->ole_version, 1);
    EXPECT_EQ(o->binary_data, (std::vector<std::string>{"0A0B", ""}));
  }
}

TEST(ParseCenterEntities, ActionBodyHandleBeforeCommonCodes) {
  const std::string text = section(
      "ENTITIES", dxf({{0, "CENTERLINE"}, {340, "1A"}, {330, "5"}, {71, "2.5"}, {90, "1"}, {340, "+1f"},
                       {0, "CENTERMARK"}, {340, "xyz"}, {50, "90"}, {90, "3"}}));
  for (auto& result : read_everywhere(text)) {
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->document.entities.size(), 2u);
    const auto* c = tarsk::entity_cast<tarsk::Centerline>(*result->document.entities[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->action_body_handle, 0x1Fu);
    EXPECT_EQ(c->cross_gap, 2.5);
    EXPECT_EQ(c->centerline_type, tarsk::CenterlineType::AngleBisector);
    EXPECT_EQ(c->end_point, (tarsk::Point3D{1, 0, 0}));
    EXPECT_TRUE(c->common.pointers.soft_pointers.empty());
    const auto* m = tarsk::entity_cast<tarsk::CenterMark>(*result->document.entities[1]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->action_body_handle, 0u);
    EXPECT_DOUBLE_EQ(m->rotation, 1.5707963267948966);
    EXPECT_EQ(m->extension_mode, tarsk::CenterMarkExtensionMode::Lines);
    EXPECT_EQ(m->cross_size, 0.1);
  }
}

TEST(ParseGeoData, UpDirectionMeshAndCounts) {
  const std::string text = section(
      "ENTITIES", dxf({{0, "GEODATA"}, {210, "0"}, {220, "-1"}, {230, "0"}, {12, "0.5"}, {22, "0.5"}, {32, "9"},
                       {93, "3"}, {13, "1"}, {23, "2"}, {24, "4"}, {13, "7"}, {97, "1"}, {98, "2"}, {70, "9"},
                       {95, "65539"}, {301, " CS "}, {303, "more"}}));
  for (auto& result : read_everywhere(text)) {
    const auto* g = only_entity<tarsk::GeoData>(result);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->up_direction, (tarsk::Point3D{0, -1, 0}));
    EXPECT_EQ(g->common.extrusion, (tarsk::Point3D{0, 0, 1}));
    EXPECT_EQ(g->north_direction, (tarsk::Point3D{0.5, 0.5, 0}));
    EXPECT_EQ(g->source_mesh_count, 3);
    EXPECT_EQ(g->dest_mesh_count, 3);
    EXPECT_EQ(g->source_mesh_points, (std::vector<tarsk::Point3D>{{1, 2, 0}}));
    EXPECT_EQ(g->dest_mesh_points, (std::vector<tarsk::Point3D>{{0, 4, 0}}));
    EXPECT_EQ(g->face_indices, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(g->coordinate_type, tarsk::GeoCoordinateType::Unknown);
    EXPECT_EQ(g->scale_estimation, tarsk::GeoScaleEstimation::GridScale);
    EXPECT_EQ(g->coord_system_def, "CS");
  }
}

}  // namespace
