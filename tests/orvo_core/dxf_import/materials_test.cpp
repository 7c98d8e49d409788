// Materials read from MATERIAL objects and the material names entities take from their 347
// handles: colour words, pseudo-materials, a hand-built file and a real drawing.

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/dxf/import/materials.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::dxf::import {
namespace {

tarsk::DxfObject::Material material(std::int16_t method, std::uint32_t word) {
  tarsk::DxfObject::Material m;
  m.name = "Paint";
  m.diffuse_color_method = method;
  m.diffuse_color_value = static_cast<std::int32_t>(word);
  return m;
}

TEST(DxfMaterials, DiffuseColourWords) {
  struct Case {
    std::int16_t method;
    std::uint32_t word;
    std::optional<std::array<float, 3>> diffuse;
  };
  const Case cases[] = {
      {1, 0xC2C4AF8Cu, std::array<float, 3>{196 / 255.0f, 175 / 255.0f, 140 / 255.0f}},
      {1, 0xC3000001u, std::array<float, 3>{1.0f, 0.0f, 0.0f}},  // colour index 1
      {1, 0x0000FF00u, std::array<float, 3>{0.0f, 1.0f, 0.0f}},  // a bare RGB word
      {1, 0xC3000000u, std::nullopt},                            // index 0 is no colour
      {1, 0xC0000000u, std::nullopt},                            // by layer
      {0, 0xC2FF0000u, std::nullopt},                            // the object's own colour
  };
  for (const Case& c : cases) {
    const auto m = material_from_object(material(c.method, c.word));
    ASSERT_EQ(m.has_value(), c.diffuse.has_value()) << std::hex << c.word;
    if (m) {
      for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(m->diffuse[i], (*c.diffuse)[i]) << std::hex << c.word;
    }
  }
}

TEST(DxfMaterials, GlossAndOpacity) {
  auto m = material(1, 0xC2FFFFFFu);
  m.specular_gloss_factor = 0.5;
  m.opacity = 0.25;
  auto out = material_from_object(m);
  ASSERT_TRUE(out);
  EXPECT_FLOAT_EQ(out->specular, 0.5f);
  EXPECT_FLOAT_EQ(out->shininess, 32.0f);
  EXPECT_FLOAT_EQ(out->opacity, 0.25f);
  m.specular_gloss_factor = std::nan("");
  m.opacity = 7.0;
  out = material_from_object(m);
  ASSERT_TRUE(out);
  EXPECT_FLOAT_EQ(out->specular, 0.5f);
  EXPECT_FLOAT_EQ(out->opacity, 1.0f);
}

TEST(DxfMaterials, EntitiesKeepTheirMaterialByName) {
  const std::string text =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1018\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\n3DFACE\n  5\n20\n100\nAcDbEntity\n  8\n0\n347\n50\n100\nAcDbFace\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n 12\n1.0\n 22\n1.0\n 32\n0.0\n"
      " 13\n0.0\n 23\n1.0\n 33\n0.0\n"
      "  0\n3DFACE\n  5\n21\n100\nAcDbEntity\n  8\n0\n347\n51\n100\nAcDbFace\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n 12\n1.0\n 22\n1.0\n 32\n0.0\n"
      " 13\n0.0\n 23\n1.0\n 33\n0.0\n"
      "  0\nLINE\n  5\n22\n100\nAcDbEntity\n  8\n0\n347\n52\n100\nAcDbLine\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n"
      "  0\nENDSEC\n"
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nMATERIAL\n  5\n50\n100\nAcDbMaterial\n  1\nCopper\n 71\n1\n 91\n-1027120128\n 44\n0.75\n140\n0.5\n"
      "  0\nMATERIAL\n  5\n51\n100\nAcDbMaterial\n  1\nByLayer\n 71\n1\n 91\n-1023410177\n"
      "  0\nMATERIAL\n  5\n52\n100\nAcDbMaterial\n  1\nPlaster\n"
      "  0\nENDSEC\n  0\nEOF\n";
  talvern::test::TempDir dir;
  const auto path = dir / "materials.dxf";
  talvern::test::write_file(path, text);
  auto r = import_dxf(path.string(), {});
  ASSERT_TRUE(r);
  const core::document::Document& doc = r->document;
  const core::document::Material* copper = doc.material("COPPER");
  ASSERT_NE(copper, nullptr);
  EXPECT_EQ(copper->name, "Copper");
  EXPECT_FLOAT_EQ(copper->diffuse[0], 0xC7 / 255.0f);  // 0xC2C76400
  EXPECT_FLOAT_EQ(copper->diffuse[1], 0x64 / 255.0f);
  EXPECT_FLOAT_EQ(copper->diffuse[2], 0.0f);
  EXPECT_FLOAT_EQ(copper->specular, 0.75f);
  EXPECT_FLOAT_EQ(copper->shininess, 48.0f);
  EXPECT_FLOAT_EQ(copper->opacity, 0.5f);
  // Shaded by the object's colour: named by the entity, but no record to shade with.
  EXPECT_EQ(doc.material("Plaster"), nullptr);
  EXPECT_EQ(doc.material("ByLayer"), nullptr);
  EXPECT_NE(doc.material("Global"), nullptr);

  std::map<std::string, std::optional<std::string>> by_handle;
  for (const auto& [id, e] : doc.entities()) by_handle[e->properties().handle] = e->properties().material;
  EXPECT_EQ(by_handle.at("20"), std::optional<std::string>("Copper"));
  EXPECT_EQ(by_handle.at("21"), std::nullopt);  // ByLayer follows the layer
  EXPECT_EQ(by_handle.at("22"), std::optional<std::string>("Plaster"));
}

TEST(DxfMaterials, RealDrawingNamesItsMaterial) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/example_2010.dxf");
  auto r = import_dxf(path.string(), {});
  ASSERT_TRUE(r);
  const core::document::Material* sand = r->document.material("Golden Sand");
  ASSERT_NE(sand, nullptr);
  EXPECT_FLOAT_EQ(sand->diffuse[0], 196 / 255.0f);
  EXPECT_FLOAT_EQ(sand->diffuse[1], 175 / 255.0f);
  EXPECT_FLOAT_EQ(sand->diffuse[2], 140 / 255.0f);
  std::size_t named = 0;
  for (const auto& [id, e] : r->document.entities()) {
    if (e->properties().material == std::optional<std::string>("Golden Sand")) ++named;
  }
  EXPECT_EQ(named, 1u);
}

}  // namespace
}  // namespace orvo::cad::dxf::import
