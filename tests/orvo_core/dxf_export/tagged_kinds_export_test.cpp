// Kinds without a DXF record of their own (arrays, cameras, centre marks, point clouds, regions)
// and kinds kept as their file record (helices, meshes, surfaces, underlays, sections,
// multi-polygons, reactive and arc-aligned text): saved, reopened and found again with their
// values; a delta save notices an edit to one of them.

#include <orvo/cad/dxf/export/change_baseline.hpp>
#include <orvo/cad/dxf/export/document_export.hpp>
#include <orvo/cad/dxf/export/layer_states_export.hpp>
#include <orvo/cad/dxf/export/save_dxf.hpp>
#include <orvo/cad/dxf/export/tagged_export.hpp>
#include <orvo/cad/dxf/import/import.hpp>

#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc_text.hpp>
#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/camera.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/helix.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mpolygon.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/region.hpp>
#include <orvo/cad/entities/section.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/underlay.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace imp = orvo::cad::dxf::import;
namespace dx = orvo::cad::dxf::dxf_export;
namespace ent = orvo::cad::entities;
using orvo::core::document::Document;
using talvern::test::TempDir;

// A LAS 1.2 file of two points at scale 1.
fs::path write_las(const fs::path& folder) {
  std::vector<std::uint8_t> las(227, 0);
  const auto put = [&](std::size_t off, auto v) { std::memcpy(las.data() + off, &v, sizeof(v)); };
  std::memcpy(las.data(), "LASF", 4);
  las[24] = 1;
  las[25] = 2;
  put(94, std::uint16_t{227});
  put(96, std::uint32_t{227});
  put(105, std::uint16_t{20});
  put(107, std::uint32_t{2});
  for (std::size_t off : {131u, 139u, 147u}) put(off, 1.0);
  for (const std::int32_t x : {0, 10}) {
    std::vector<std::uint8_t> rec(20, 0);
    std::memcpy(rec.data(), &x, 4);
    std::memcpy(rec.data() + 4, &x, 4);
    las.insert(las.end(), rec.begin(), rec.end());
  }
  const fs::path path = folder / "scan.las";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(las.data()), std::streamsize(las.size()));
  return path;
}

template <class T>
T& add(Document& doc, std::unique_ptr<T> e, std::string layer = "0") {
  e->set_id(doc.next_entity_id());
  e->properties_mut().layer = std::move(layer);
  T& ref = *e;
  doc.add_entity(std::move(e));
  return ref;
}

// One of every kind in question, each with values a reader could get wrong.
Document every_kind(const fs::path& las) {
  Document doc("kinds");
  {
    auto a = std::make_unique<ent::Array>(ent::EntityId{0});
    a->rows = 2;
    a->columns = 3;
    a->row_spacing = 5.0;
    a->column_spacing = 7.0;
    a->sources.push_back(std::make_unique<ent::Line>(ent::EntityId{0}, 0, 0, 2, 1));
    add(doc, std::move(a), "ARRAYS");
  }
  {
    auto c = std::make_unique<ent::Camera>(ent::EntityId{0}, kit::Vec3{10, 20, 30}, kit::Vec3{0, 0, 0});
    c->name = "Front";
    c->lens_length = 35.0;
    c->front_clip = 5.0;
    add(doc, std::move(c));
  }
  add(doc, std::make_unique<ent::CenterMark>(ent::EntityId{0}, ent::Point2{50, 50}, 4.0, 1.5, 1.0, true));
  {
    auto cloud = ent::load_las_point_cloud(ent::EntityId{0}, las, kit::Vec3{100, 0, 5}, 2.0, 0.5);
    EXPECT_TRUE(cloud.has_value());
    if (cloud) {
      cloud->crop = ent::CropRect{1, 1, 4, 4};
      add(doc, std::make_unique<ent::PointCloud>(std::move(*cloud)));
    }
  }
  {
    tarsk::Helix h;
    h.axis_base_point = {-20, 0, 0};
    h.start_point = {-17, 0, 0};
    h.radius = 3.0;
    h.turns = 4.0;
    h.turn_height = 2.0;
    add(doc, std::make_unique<ent::HelixEntity>(ent::EntityId{0}, h));
  }
  {
    tarsk::Mesh m({{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 0}}, {tarsk::MeshFace{{0, 1, 2, 3}}});
    m.subdivision_level = 1;
    add(doc, std::make_unique<ent::Mesh>(ent::EntityId{0}, m));
  }
  {
    ent::SurfaceKind s;
    s.tag = ent::SurfaceTag::Extruded;
    s.version = 1;
    s.u_isolines = 4;
    s.v_isolines = 5;
    s.acis_data = {"700 0 1 0", "@7 unknown 0 0", "End-of-ACIS-data"};
    add(doc, std::make_unique<ent::SurfaceEntity>(ent::EntityId{0}, s));
  }
  {
    tarsk::Underlay u;
    u.insertion_point = {-50, -50, 0};
    u.scale = {2, 2, 1};
    u.rotation = 0.25;
    add(doc, std::make_unique<ent::UnderlayEntity>(ent::EntityId{0}, u));
  }
  {
    tarsk::Section s;
    s.name = "Cut A";
    s.vertices = {{0, -10, 0}, {0, 10, 0}};
    add(doc, std::make_unique<ent::SectionEntity>(ent::EntityId{0}, s));
  }
  {
    ent::MPolygonRecord r;
    r.pattern_name = "SOLID";
    r.fill_type = false;
    ent::MPolygonBoundary b;
    b.vertices = {{60, 0, 0}, {70, 0, 0}, {70, 10, 0}};
    b.bulges = {0, 0.5, 0};
    b.is_outer = true;
    r.boundaries.push_back(b);
    add(doc, std::make_unique<ent::MPolygonEntity>(ent::EntityId{0}, r));
  }
  {
    ent::RTextRecord r;
    r.insertion_point = {0, -30, 0};
    r.height = 3.0;
    r.expression = "$(getvar,\"DWGNAME\")";
    add(doc, std::make_unique<ent::RTextEntity>(ent::EntityId{0}, r));
  }
  {
    ent::ArcAlignedTextRecord r;
    r.text = "ALONG THE ARC";
    r.center = {30, -30, 0};
    r.radius = 12.0;
    r.start_angle = 0.2;
    r.end_angle = 2.5;
    r.alignment = 2;
    r.position = 1;
    add(doc, std::make_unique<ent::ArcAlignedTextEntity>(ent::EntityId{0}, r));
  }
  {
    ent::EntityProperties props;
    props.layer = "REGIONS";
    auto r = ent::build_region_from_loops(doc.next_entity_id(), {{0, 60}, {10, 60}, {10, 70}, {0, 70}}, props,
                                          {{{2, 62}, {4, 62}, {4, 64}, {2, 64}}});
    EXPECT_TRUE(r.has_value());
    if (r) doc.add_entity(std::make_unique<ent::Region>(std::move(*r)));
  }
  return doc;
}

Document small_drawing_with_layers() {
  Document doc("states");
  add(doc, std::make_unique<ent::Line>(ent::EntityId{0}, 0, 0, 10, 0));
  add(doc, std::make_unique<ent::Line>(ent::EntityId{0}, 0, 5, 10, 5), "WALLS");
  return doc;
}

std::map<std::string, int> kinds(const Document& doc) {
  std::map<std::string, int> out;
  for (const auto& [id, e] : doc.entities()) ++out[std::string(e->type_name())];
  return out;
}

template <class T>
const T* only(const Document& doc) {
  const T* found = nullptr;
  for (const auto& [id, e] : doc.entities()) {
    if (const auto* t = ent::entity_cast<T>(*e)) {
      if (found != nullptr) return nullptr;
      found = t;
    }
  }
  return found;
}

void expect_audit_clean(const fs::path& file) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    std::cout << "[ skipped ] ezdxf audit: python3-ezdxf not installed\n";
    return;
  }
  const fs::path report = file.parent_path() / "audit.txt";
  const std::string command = "/usr/bin/python3 -c \"import sys, ezdxf; d = ezdxf.readfile(sys.argv[1]); a = d.audit(); "
                              "[print(e.message) for e in a.errors]; sys.exit(1 if a.has_errors else 0)\" " +
                              file.string() + " > " + report.string() + " 2>&1";
  const int rc = std::system(command.c_str());
  std::ifstream in(report);
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rc, 0) << out;
}

TEST(TaggedKindsExport, ArrayItemsCarryTheirIndexesAndOnlyTheFirstTheParameters) {
  ent::Array a(ent::EntityId{9});
  a.rows = 2;
  a.columns = 3;
  a.sources.push_back(std::make_unique<ent::Line>(ent::EntityId{0}, 0, 0, 1, 0));
  a.sources.push_back(std::make_unique<ent::Line>(ent::EntityId{0}, 0, 1, 1, 1));
  a.properties_mut().color = ent::ColorRgb{255, 128, 0};
  const dx::EntityList items = dx::export_array_items(a);
  ASSERT_EQ(items.size(), 12u);
  const auto values = [&](std::size_t i) { return items[i]->properties().xdata.back().values; };
  EXPECT_EQ(std::get<std::int32_t>(values(7)[1].value), 3);
  EXPECT_EQ(std::get<std::int32_t>(values(7)[2].value), 1);
  EXPECT_EQ(values(7).size(), 3u);
  ASSERT_EQ(values(0).size(), 18u);
  EXPECT_EQ(std::get<std::string>(values(0)[0].value), "9");
  EXPECT_EQ(std::get<std::string>(values(0)[3].value), "RECT");
  EXPECT_EQ(std::get<std::int32_t>(values(0)[16].value), 0x01000000 + 255 * 65536 + 128 * 256);
  EXPECT_EQ(std::get<std::int32_t>(values(0)[17].value), 0);

  ent::Array path(ent::EntityId{3}, ent::ArrayKind::Path);
  path.count = 2;
  path.sources.push_back(std::make_unique<ent::Line>(ent::EntityId{0}, 0, 0, 1, 0));
  for (int i = 0; i < 401; ++i) path.path.push_back({double(i), 0.0});
  for (const auto& item : dx::export_array_items(path)) EXPECT_TRUE(item->properties().xdata.empty());
}

TEST(TaggedKindsExport, CentreMarkLinesAndRegionPolylineCarryTheirValues) {
  ent::CenterMark mark(ent::EntityId{4}, {1, 2}, 3.0, 1.0, 0.0, false);
  mark.pattern_scale = 0.0;
  const dx::EntityList arms = dx::center_mark_to_lines(mark);
  ASSERT_EQ(arms.size(), 2u);
  EXPECT_EQ(arms[0]->properties().xdata.back().values.size(), 9u);
  EXPECT_EQ(arms[1]->properties().xdata.back().values.size(), 2u);
  EXPECT_DOUBLE_EQ(arms[0]->properties().linetype_scale, 1.0);
  mark.show_extension_lines = true;
  const dx::EntityList lines = dx::center_mark_to_lines(mark);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_DOUBLE_EQ(lines[5]->properties().linetype_scale, 0.5);

  ent::EntityProperties props;
  auto region = ent::build_region_from_loops(ent::EntityId{5}, {{0, 0}, {4, 0}, {4, 4}}, props, {{{1, 1}, {2, 1}, {1, 2}}});
  ASSERT_TRUE(region);
  const dx::EntityList pl = dx::region_to_polyline(*region);
  ASSERT_EQ(pl.size(), 1u);
  EXPECT_EQ(pl[0]->properties().xdata.back().values.size(), 3u + 2 * 3 + (1 + 2 * 3));
}

// The carrier's sixth value names the marked entity's handle; reading it back must not take it
// for a linetype.
TEST(TaggedKindsExport, CentreMarkKeepsItsMarkedHandleApartFromItsLinetype) {
  Document doc("marks");
  auto& mark = add(doc, std::make_unique<ent::CenterMark>(ent::EntityId{0}, ent::Point2{1, 1}, 2.0, 0.5, 1.0, false));
  mark.associated_handle = "1F";
  TempDir tmp;
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "mark.dxf", tarsk::DxfVersion::R2018));
  auto back = imp::import_dxf((tmp / "mark.dxf").string(), {});
  ASSERT_TRUE(back);
  const auto* m = only<ent::CenterMark>(back->document);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->associated_handle, "1F");
  EXPECT_NE(m->properties().linetype, "1F");
}

TEST(TaggedKindsExport, EveryKindComesBackFromAnR2018Save) {
  TempDir tmp;
  const fs::path las = write_las(tmp.path());
  Document doc = every_kind(las);
  const std::map<std::string, int> before = kinds(doc);
  ASSERT_EQ(before.size(), 13u);

  const fs::path file = tmp / "kinds.dxf";
  auto saved = dx::save_dxf(doc, file, tarsk::DxfVersion::R2018);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_TRUE(saved->left_out.empty()) << saved->left_out.begin()->first;
  auto reopened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(reopened);
  const Document& back = reopened->document;
  EXPECT_EQ(kinds(back), before);

  const auto* array = only<ent::Array>(back);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->rows, 2u);
  EXPECT_EQ(array->columns, 3u);
  EXPECT_DOUBLE_EQ(array->column_spacing, 7.0);
  EXPECT_EQ(array->properties().layer, "ARRAYS");
  const auto* camera = only<ent::Camera>(back);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->name, "Front");
  EXPECT_DOUBLE_EQ(camera->position.z, 30.0);
  EXPECT_DOUBLE_EQ(camera->lens_length, 35.0);
  EXPECT_EQ(camera->front_clip, std::optional<double>(5.0));
  EXPECT_FALSE(camera->back_clip.has_value());
  const auto* mark = only<ent::CenterMark>(back);
  ASSERT_NE(mark, nullptr);
  EXPECT_DOUBLE_EQ(mark->center.x, 50.0);
  EXPECT_DOUBLE_EQ(mark->size, 4.0);
  EXPECT_DOUBLE_EQ(mark->extension, 1.5);
  EXPECT_TRUE(mark->show_extension_lines);
  const auto* cloud = only<ent::PointCloud>(back);
  ASSERT_NE(cloud, nullptr);
  EXPECT_DOUBLE_EQ(cloud->insertion.z, 5.0);
  EXPECT_DOUBLE_EQ(cloud->scale_factor, 2.0);
  ASSERT_TRUE(cloud->crop.has_value());
  EXPECT_DOUBLE_EQ(cloud->crop->max_x, 4.0);
  const auto* helix = only<ent::HelixEntity>(back);
  ASSERT_NE(helix, nullptr);
  EXPECT_DOUBLE_EQ(helix->helix.radius, 3.0);
  EXPECT_DOUBLE_EQ(helix->helix.turns, 4.0);
  const auto* mesh = only<ent::Mesh>(back);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh->mesh.subdivision_level, 1);
  const auto* surface = only<ent::SurfaceEntity>(back);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->surface.tag, ent::SurfaceTag::Extruded);
  EXPECT_EQ(surface->surface.acis_data, (std::vector<std::string>{"700 0 1 0", "@7 unknown 0 0", "End-of-ACIS-data"}));
  const auto* underlay = only<ent::UnderlayEntity>(back);
  ASSERT_NE(underlay, nullptr);
  EXPECT_DOUBLE_EQ(underlay->underlay.insertion_point.x, -50.0);
  EXPECT_DOUBLE_EQ(underlay->underlay.rotation, 0.25);
  const auto* section = only<ent::SectionEntity>(back);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->section.name, "Cut A");
  const auto* mpolygon = only<ent::MPolygonEntity>(back);
  ASSERT_NE(mpolygon, nullptr);
  ASSERT_EQ(mpolygon->record.boundaries.size(), 1u);
  EXPECT_EQ(mpolygon->record.boundaries[0].vertices.size(), 3u);
  EXPECT_DOUBLE_EQ(mpolygon->record.boundaries[0].bulges[1], 0.5);
  const auto* rtext = only<ent::RTextEntity>(back);
  ASSERT_NE(rtext, nullptr);
  EXPECT_EQ(rtext->record.expression, "$(getvar,\"DWGNAME\")");
  const auto* arc_text = only<ent::ArcAlignedTextEntity>(back);
  ASSERT_NE(arc_text, nullptr);
  EXPECT_EQ(arc_text->record.text, "ALONG THE ARC");
  EXPECT_DOUBLE_EQ(arc_text->record.radius, 12.0);
  EXPECT_DOUBLE_EQ(arc_text->record.end_angle, 2.5);
  const auto* region = only<ent::Region>(back);
  ASSERT_NE(region, nullptr);
  EXPECT_NEAR(region->area(), 100.0 - 4.0, 1e-9);
  EXPECT_EQ(region->properties().layer, "REGIONS");

  expect_audit_clean(file);
}

// The binary form carries the same kinds; R12, which has none of their records, still opens
// with the tagged kinds rebuilt from their carriers.
TEST(TaggedKindsExport, BinaryAndR12SavesOpenAgain) {
  TempDir tmp;
  const fs::path las = write_las(tmp.path());
  Document doc = every_kind(las);
  dx::DxfSaveOptions binary;
  binary.binary = true;
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "binary.dxf", tarsk::DxfVersion::R2018, binary));
  auto back = imp::import_dxf((tmp / "binary.dxf").string(), {});
  ASSERT_TRUE(back);
  EXPECT_EQ(kinds(back->document), kinds(doc));

  ASSERT_TRUE(dx::save_dxf(doc, tmp / "r12.dxf", tarsk::DxfVersion::R12));
  auto r12 = imp::import_dxf((tmp / "r12.dxf").string(), {});
  ASSERT_TRUE(r12);
  const auto got = kinds(r12->document);
  for (const char* tagged : {"Array", "Camera", "CenterMark", "PointCloud", "Region"}) EXPECT_EQ(got.count(tagged), 1u) << tagged;
}

TEST(TaggedKindsExport, DeltaSaveNoticesAnEditedCameraAndArray) {
  TempDir tmp;
  const fs::path las = write_las(tmp.path());
  Document first = every_kind(las);
  const fs::path file = tmp / "kinds.dxf";
  ASSERT_TRUE(dx::save_dxf(first, file, tarsk::DxfVersion::R2018));
  auto opened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(opened);
  ASSERT_TRUE(opened->source_dxf);
  Document& doc = opened->document;
  std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(doc);
  EXPECT_TRUE(dx::diff_against_baseline(*baseline, doc).modified.empty());
  for (const auto& [id, e] : doc.entities()) {
    if (ent::entity_cast<ent::Camera>(*e)) ent::entity_cast<ent::Camera>(*doc.entity_mut(id))->lens_length = 85.0;
    if (ent::entity_cast<ent::Array>(*e)) ent::entity_cast<ent::Array>(*doc.entity_mut(id))->columns = 4;
  }
  EXPECT_EQ(dx::diff_against_baseline(*baseline, doc).modified.size(), 2u);

  dx::DxfSaveOptions options;
  options.change_baseline = &baseline;
  const fs::path target = tmp / "edited.dxf";
  auto saved = dx::save_dxf(doc, *opened->source_dxf, target, tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(saved) << saved.error().message;
  auto back = imp::import_dxf(target.string(), {});
  ASSERT_TRUE(back);
  ASSERT_NE(only<ent::Camera>(back->document), nullptr);
  EXPECT_DOUBLE_EQ(only<ent::Camera>(back->document)->lens_length, 85.0);
  ASSERT_NE(only<ent::Array>(back->document), nullptr);
  EXPECT_EQ(only<ent::Array>(back->document)->columns, 4u);
}

// A moved underlay of a real drawing travels in a delta (its definition is in the source); one
// added here, whose definition the source lacks, takes the full save and keeps its kind.
TEST(TaggedKindsExport, UnderlaysThroughDeltaAndFullSaves) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/sample_AC1032.dxf");
  TempDir tmp;
  auto opened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(opened);
  ASSERT_TRUE(opened->source_dxf);
  Document& doc = opened->document;
  std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(doc);
  ent::UnderlayEntity* u = nullptr;
  for (const auto& [id, e] : doc.entities()) {
    if (ent::entity_cast<ent::UnderlayEntity>(*e)) u = ent::entity_cast<ent::UnderlayEntity>(*doc.entity_mut(id));
  }
  ASSERT_NE(u, nullptr);
  EXPECT_FALSE(u->definition_file.empty());
  u->translate(3.0, 0.0);
  const double x = u->underlay.insertion_point.x;
  dx::DxfSaveOptions options;
  options.change_baseline = &baseline;
  auto saved = dx::save_dxf(doc, *opened->source_dxf, tmp / "moved.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(saved->road, dx::DxfSaveRoad::Delta);
  auto back = imp::import_dxf((tmp / "moved.dxf").string(), {});
  ASSERT_TRUE(back);
  const auto* moved = only<ent::UnderlayEntity>(back->document);
  ASSERT_NE(moved, nullptr);
  EXPECT_DOUBLE_EQ(moved->underlay.insertion_point.x, x);

  Document& again = back->document;
  std::optional<dx::ChangeBaseline> second = dx::build_change_baseline(again);
  tarsk::Underlay record;
  record.insertion_point = {1, 2, 0};
  add(again, std::make_unique<ent::UnderlayEntity>(ent::EntityId{0}, record));
  options.change_baseline = &second;
  auto full = dx::save_dxf(again, *back->source_dxf, tmp / "added.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(full) << full.error().message;
  EXPECT_EQ(full->road, dx::DxfSaveRoad::Full);
  auto last = imp::import_dxf((tmp / "added.dxf").string(), {});
  ASSERT_TRUE(last);
  EXPECT_EQ(kinds(last->document)["PDF Underlay"], 2);
}

// The centre-mark settings travel as dictionary variables, through a full save and (as a change
// the source's objects cannot take) through a save that had a baseline.
TEST(TaggedKindsExport, CentreMarkSettingsComeBackFromASave) {
  Document doc = small_drawing_with_layers();
  doc.settings.centerexe = 2.5;
  doc.settings.centerltscale = 0.5;
  doc.settings.centermarkexe = false;
  TempDir tmp;
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "vars.dxf", tarsk::DxfVersion::R2018));
  auto back = imp::import_dxf((tmp / "vars.dxf").string(), {});
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->document.settings.centerexe, 2.5);
  EXPECT_DOUBLE_EQ(back->document.settings.centerltscale, 0.5);
  EXPECT_FALSE(back->document.settings.centermarkexe);
  expect_audit_clean(tmp / "vars.dxf");

  Document& edited = back->document;
  std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(edited);
  edited.settings.centerexe = 4.25;
  dx::DxfSaveOptions options;
  options.change_baseline = &baseline;
  ASSERT_TRUE(dx::save_dxf(edited, *back->source_dxf, tmp / "edited.dxf", tarsk::DxfVersion::R2018, options));
  auto again = imp::import_dxf((tmp / "edited.dxf").string(), {});
  ASSERT_TRUE(again);
  EXPECT_DOUBLE_EQ(again->document.settings.centerexe, 4.25);
}

// Solids in block definitions of real drawings: kept at open and written by the save.
TEST(TaggedKindsExport, SolidsInsideBlocksAreKeptAndWritten) {
  TALVERN_REQUIRE_TESTDATA(folder, "dxf");
  const auto solids_in_blocks = [](const Document& doc) {
    std::size_t n = 0;
    for (const auto& [name, def] : doc.blocks) {
      for (const auto& e : def.entities) n += std::holds_alternative<kit::Box<orvo::core::document::block::Acis>>(e) ? 1 : 0;
    }
    return n;
  };
  TempDir tmp;
  for (const char* name : {"3dsolids.dxf", "uncommon.dxf"}) {
    SCOPED_TRACE(name);
    auto opened = imp::import_dxf((folder / name).string(), {});
    ASSERT_TRUE(opened);
    const std::size_t kept = solids_in_blocks(opened->document);
    EXPECT_EQ(kept, 1u);
    auto saved = dx::save_dxf(opened->document, tmp / name, tarsk::DxfVersion::R2018);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_TRUE(saved->block_left_out.empty());
    auto back = imp::import_dxf((tmp / name).string(), {});
    ASSERT_TRUE(back);
    EXPECT_EQ(solids_in_blocks(back->document), kept);
  }
}

// A 2013 or later file keeps the binary bodies of solids inside blocks in the ACDSDATA section
// too: the saved file names each body once and the reopened block solid has the same bytes.
TEST(TaggedKindsExport, SolidBodiesInsideBlocksGoApartFromTheirRecords) {
  TALVERN_REQUIRE_TESTDATA(folder, "dxf");
  const auto block_bodies = [](const Document& doc) {
    std::vector<std::string> out;
    for (const auto& [name, def] : doc.blocks) {
      for (const auto& e : def.entities) {
        if (const auto* a = std::get_if<kit::Box<orvo::core::document::block::Acis>>(&e)) {
          const auto& bytes = (*a)->record.raw_modeler_data;
          out.emplace_back(bytes.begin(), bytes.end());
        }
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  // A drawing made here: a binary body inside a block.
  Document doc("blocks");
  ent::AcisRecord acis;
  acis.raw_modeler_data = {'A', 'C', 'I', 'S', 'B', 'i', 'n', 'a', 'r', 'y', 'P', 'a', 'r', 't', 0, 1, 2, 3, 250};
  acis.acis_guid = "{12345678-1234-1234-1234-123456789ABC}";
  orvo::core::document::BlockDefinition def;
  def.name = "BOLT";
  def.entities.push_back(kit::Box<orvo::core::document::block::Acis>(ent::AcisEntity(ent::EntityId{0}, acis)));
  doc.blocks["BOLT"] = std::move(def);
  TempDir tmp;
  const fs::path file = tmp / "bolt.dxf";
  ASSERT_TRUE(dx::save_dxf(doc, file, tarsk::DxfVersion::R2018));
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ACDSDATA"), std::string::npos);
  auto back = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(back);
  EXPECT_EQ(block_bodies(back->document), block_bodies(doc));
  expect_audit_clean(file);
}

std::map<std::string, std::size_t> group_sizes(const Document& doc) {
  std::map<std::string, std::size_t> out;
  for (const auto& [name, ids] : doc.groups) out[name] = ids.size();
  return out;
}

// Named groups are read from a real file and written back; a drawing made here keeps its group
// through the objects the writer makes itself.
TEST(TaggedKindsExport, NamedGroupsComeBackFromASave) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/groups.dxf");
  TempDir tmp;
  auto opened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(opened);
  const auto before = group_sizes(opened->document);
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(dx::save_dxf(opened->document, tmp / "groups.dxf", tarsk::DxfVersion::R2018));
  auto back = imp::import_dxf((tmp / "groups.dxf").string(), {});
  ASSERT_TRUE(back);
  EXPECT_EQ(group_sizes(back->document), before);
  expect_audit_clean(tmp / "groups.dxf");

  Document made("made");
  std::vector<ent::EntityId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(add(made, std::make_unique<ent::Line>(ent::EntityId{0}, i, 0, i, 5)).id());
  made.add_group("POSTS", ids);
  ASSERT_TRUE(dx::save_dxf(made, tmp / "made.dxf", tarsk::DxfVersion::R2018));
  auto made_back = imp::import_dxf((tmp / "made.dxf").string(), {});
  ASSERT_TRUE(made_back);
  EXPECT_EQ(group_sizes(made_back->document), (std::map<std::string, std::size_t>{{"POSTS", 3}}));
}

// XCLIP boundaries: read from a real drawing in block coordinates and written back as filters
// that give the same boundary.
TEST(TaggedKindsExport, ClipBoundariesAreReadAndWritten) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/xclip.dxf");
  const auto clips = [](const Document& doc) {
    std::vector<std::vector<ent::Point2>> out;
    for (const auto& [id, e] : doc.entities()) {
      const auto* in = ent::entity_cast<ent::Insert>(*e);
      if (in != nullptr && in->clip_enabled) {
        out.push_back(ent::clip_boundary_polygon(in->clip_boundary, in->clip_polygonal).value_or(std::vector<ent::Point2>{}));
      }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.front().x < b.front().x; });
    return out;
  };
  auto opened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(opened);
  const auto before = clips(opened->document);
  ASSERT_FALSE(before.empty());
  // The file's first filter: world corners (7.0755, 2.9228) and (10.1292, 13.4125) under a
  // reference at (5, 5): a rectangle of block corners less (5, 5).
  bool found = false;
  for (const auto& c : before) {
    found = found || (c.size() == 4 && std::abs(c[0].x - 2.075500508359) < 1e-9 && std::abs(c[2].y - 8.412525767971) < 1e-9);
  }
  EXPECT_TRUE(found);

  TempDir tmp;
  ASSERT_TRUE(dx::save_dxf(opened->document, tmp / "xclip.dxf", tarsk::DxfVersion::R2018));
  auto back = imp::import_dxf((tmp / "xclip.dxf").string(), {});
  ASSERT_TRUE(back);
  const auto after = clips(back->document);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i].size(), before[i].size());
    for (std::size_t k = 0; k < before[i].size(); ++k) {
      EXPECT_NEAR(after[i][k].x, before[i][k].x, 1e-9);
      EXPECT_NEAR(after[i][k].y, before[i][k].y, 1e-9);
    }
  }
  expect_audit_clean(tmp / "xclip.dxf");
}

// Release 2013 and later keep solid bodies apart from their records: the open gives each solid
// its body, and the saved file holds the same bytes.
TEST(TaggedKindsExport, SolidBodiesKeptApartComeBackFromASave) {
  TALVERN_REQUIRE_TESTDATA(folder, "dxf");
  const auto bodies = [](const Document& doc) {
    std::map<std::string, std::vector<std::uint8_t>> out;  // by layer and box, which survive the save
    for (const auto& [id, e] : doc.entities()) {
      const auto* a = ent::entity_cast<ent::AcisEntity>(*e);
      if (a == nullptr) continue;
      out[a->properties().layer + "#" + std::to_string(a->record.raw_modeler_data.size())] = a->record.raw_modeler_data;
    }
    return out;
  };
  TempDir tmp;
  for (const char* name : {"example_2018.dxf", "uncommon.dxf"}) {
    SCOPED_TRACE(name);
    auto opened = imp::import_dxf((folder / name).string(), {});
    ASSERT_TRUE(opened);
    const auto before = bodies(opened->document);
    ASSERT_FALSE(before.empty());
    for (const auto& [key, bytes] : before) EXPECT_FALSE(bytes.empty()) << key;
    ASSERT_TRUE(dx::save_dxf(opened->document, tmp / name, tarsk::DxfVersion::R2018));
    auto back = imp::import_dxf((tmp / name).string(), {});
    ASSERT_TRUE(back);
    EXPECT_EQ(bodies(back->document), before);
    // 2018 keeps them in the ACDSDATA section, one record each; 2010 inside the records.
    std::ifstream in(tmp / name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t records = 0;
    for (std::size_t at = text.find("ASM_Data\r\n280\r\n15\r\n 94"); at != std::string::npos;
         at = text.find("ASM_Data\r\n280\r\n15\r\n 94", at + 1)) {
      ++records;
    }
    // Bodies of solids inside blocks are kept apart as well.
    std::size_t in_blocks = 0;
    for (const auto& [block, def] : opened->document.blocks) {
      for (const auto& e : def.entities) {
        const auto* a = std::get_if<kit::Box<orvo::core::document::block::Acis>>(&e);
        in_blocks += a != nullptr && (*a)->record.acis_data.empty() && !(*a)->record.raw_modeler_data.empty() ? 1 : 0;
      }
    }
    EXPECT_EQ(records, before.size() + in_blocks);
    expect_audit_clean(tmp / name);
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
      // The independent reader finds each body through the section too.
      const std::string command = "/usr/bin/python3 -c \"import sys, ezdxf; d = ezdxf.readfile(sys.argv[1]); "
                                  "n = sum(1 for e in d.modelspace() if e.dxftype() in ('3DSOLID', 'REGION', 'BODY') "
                                  "and e.has_binary_data and len(e.sab) > 0); sys.exit(0 if n == int(sys.argv[2]) else 1)\" " +
                                  (tmp / name).string() + " " + std::to_string(before.size());
      EXPECT_EQ(std::system(command.c_str()), 0) << "ezdxf does not find every body";
    }
    const fs::path r2010 = tmp / (std::string("2010_") + name);
    ASSERT_TRUE(dx::save_dxf(opened->document, r2010, tarsk::DxfVersion::R2010));
    auto older = imp::import_dxf(r2010.string(), {});
    ASSERT_TRUE(older);
    EXPECT_EQ(bodies(older->document), before);
  }
}

TEST(TaggedKindsExport, LayerStateRecordsAndNearestColours) {
  orvo::core::document::LayerState s;
  s.name = "S1";
  s.visibility["0"] = true;
  s.colors["0"] = orvo::core::document::LayerColorIndex{1};
  s.visibility["HIDDEN"] = false;
  s.frozen["ONLY_FROZEN"] = true;
  const auto pairs = dx::layer_state_pairs(s);
  ASSERT_EQ(pairs.size(), 2u + 5u * 2u);
  EXPECT_EQ(pairs[1].value, "2");
  EXPECT_EQ(pairs[2].value, "0");
  EXPECT_EQ(pairs[6].value, "1");
  EXPECT_EQ(pairs[11].value, "7");  // no colour: white
  EXPECT_EQ(dx::nearest_aci(250, 5, 5), 1);
  EXPECT_EQ(dx::nearest_aci(200, 200, 200), 9);
  EXPECT_EQ(dx::nearest_aci(255, 255, 255), 7);
  EXPECT_EQ(dx::nearest_aci(0, 0, 0), 18);
}

TEST(TaggedKindsExport, LayerStatesComeBackFromASave) {
  Document doc = small_drawing_with_layers();
  orvo::core::document::LayerState a;
  a.name = "Plot";
  a.visibility = {{"0", true}, {"WALLS", false}};
  a.frozen = {{"WALLS", true}};
  a.locked = {{"0", true}};
  a.colors = {{"0", orvo::core::document::LayerColorIndex{3}}, {"WALLS", orvo::core::document::LayerColorRgb{255, 0, 0}}};
  doc.layers.states.push_back(a);
  orvo::core::document::LayerState b;
  b.name = "All on";
  b.visibility = {{"0", true}, {"WALLS", true}};
  doc.layers.states.push_back(b);

  TempDir tmp;
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "states.dxf", tarsk::DxfVersion::R2018));
  auto back = imp::import_dxf((tmp / "states.dxf").string(), {});
  ASSERT_TRUE(back);
  const auto& states = back->document.layers.states;
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].name, "Plot");
  EXPECT_FALSE(states[0].visibility.at("WALLS"));
  EXPECT_TRUE(states[0].frozen.at("WALLS"));
  EXPECT_TRUE(states[0].locked.at("0"));
  EXPECT_EQ(states[0].colors.at("WALLS"), (orvo::core::document::LayerColor{orvo::core::document::LayerColorIndex{1}}));
  EXPECT_EQ(states[1].name, "All on");
  EXPECT_EQ(states[1].colors.at("0"), (orvo::core::document::LayerColor{orvo::core::document::LayerColorIndex{7}}));
  expect_audit_clean(tmp / "states.dxf");

  // An edited state cannot travel in a delta (the source's objects are written as read).
  Document& edited = back->document;
  std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(edited);
  edited.layers.states[1].visibility["WALLS"] = false;
  dx::DxfSaveOptions options;
  options.change_baseline = &baseline;
  auto saved = dx::save_dxf(edited, *back->source_dxf, tmp / "edited.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(saved->road, dx::DxfSaveRoad::Full);
  auto again = imp::import_dxf((tmp / "edited.dxf").string(), {});
  ASSERT_TRUE(again);
  ASSERT_EQ(again->document.layers.states.size(), 2u);
  EXPECT_FALSE(again->document.layers.states[1].visibility.at("WALLS"));
}

}  // namespace
