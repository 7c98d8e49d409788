// Saving documents as DXF: every real file of the test data through export, write and reopen;
// the backup copy; refusals; and a save whose write fails leaving the old file untouched.

#include <orvo/cad/dxf/export/autosave.hpp>
#include <orvo/cad/dxf/export/document_export.hpp>
#include <orvo/cad/dxf/export/drawing_history.hpp>
#include <orvo/cad/dxf/export/purge.hpp>
#include <orvo/cad/dxf/export/save_dxf.hpp>
#include <orvo/cad/dxf/import/import.hpp>

#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/ole_frame.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/tolerance.hpp>
#include <orvo/cad/entities/wipeout.hpp>

#include <kit/text/ascii.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace imp = orvo::cad::dxf::import;
namespace dx = orvo::cad::dxf::dxf_export;
namespace ent = orvo::cad::entities;
namespace docs = orvo::core::document;
using orvo::core::document::Document;
using talvern::test::read_file;
using talvern::test::TempDir;
using talvern::test::write_file;

std::map<std::string, std::uint64_t> counts_by_type(const Document& doc) {
  std::map<std::string, std::uint64_t> out;
  auto add = [&](const orvo::core::document::EntityMap& map) {
    for (const auto& [id, e] : map) ++out[std::string(e->type_name())];
  };
  add(doc.entities());
  add(doc.paper_entities);
  for (const auto& [name, map] : doc.layout_entities) add(map);
  return out;
}

// Each kind's entity boxes, sorted: a geometry fingerprint of a drawing that needs no matching
// of entities between two opens.
std::map<std::string, std::vector<std::array<double, 4>>> boxes_by_type(const Document& doc) {
  std::map<std::string, std::vector<std::array<double, 4>>> out;
  auto add = [&](const orvo::core::document::EntityMap& map) {
    for (const auto& [id, e] : map) {
      const auto b = e->bounds();
      out[std::string(e->type_name())].push_back({b.min.x, b.min.y, b.max.x, b.max.y});
    }
  };
  add(doc.entities());
  add(doc.paper_entities);
  for (const auto& [name, map] : doc.layout_entities) add(map);
  for (auto& [kind, list] : out) std::sort(list.begin(), list.end());
  return out;
}

// Kinds whose boxes differ between the two opens, with the largest difference (relative to the
// coordinate's size, at least 1).
std::map<std::string, double> box_differences(const Document& a, const Document& b) {
  std::map<std::string, double> out;
  const auto x = boxes_by_type(a), y = boxes_by_type(b);
  for (const auto& [kind, list] : x) {
    const auto it = y.find(kind);
    if (it == y.end() || it->second.size() != list.size()) continue;  // counts are checked apart
    double worst = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      for (std::size_t k = 0; k < 4; ++k) {
        const double u = list[i][k], v = it->second[i][k];
        if (!std::isfinite(u) && !std::isfinite(v)) continue;
        worst = std::max(worst, std::abs(u - v) / std::max(1.0, std::abs(u)));
      }
    }
    if (!(worst <= 1e-9)) out[kind] = worst;
  }
  return out;
}

Document small_drawing() {
  Document doc("small");
  doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 10, 5));
  doc.add_entity(std::make_unique<ent::Circle>(doc.next_entity_id(), 3, 4, 2));
  return doc;
}

// An independent reader's opinion of the saved files: ezdxf opens each and audits it. Skipped
// quietly where Debian's python3-ezdxf is not installed.
void audit_with_ezdxf(const fs::path& folder, std::uint64_t files) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    std::cout << "[ skipped ] ezdxf audit: python3-ezdxf not installed\n";
    return;
  }
  const fs::path script = folder / "audit.py";
  write_file(script,
             "import sys, pathlib, ezdxf\n"
             "bad = 0\n"
             "n = 0\n"
             "for p in sorted(pathlib.Path(sys.argv[1]).glob('*.dxf')):\n"
             "    n += 1\n"
             "    try:\n"
             "        doc = ezdxf.readfile(str(p))\n"
             "        a = doc.audit()\n"
             "        if a.has_errors:\n"
             "            bad += 1\n"
             "            print('AUDIT', p.name, [str(e.message) for e in a.errors][:3])\n"
             "    except Exception as e:\n"
             "        bad += 1\n"
             "        print('READ', p.name, e)\n"
             "print('audited', n)\n"
             "sys.exit(1 if bad else 0)\n");
  const fs::path report = folder / "audit.txt";
  const std::string command =
      "/usr/bin/python3 " + script.string() + " " + folder.string() + " > " + report.string() + " 2>&1";
  const int rc = std::system(command.c_str());
  const std::string out = read_file(report);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("audited " + std::to_string(files) + "\n"), std::string::npos) << out;
}

TEST(SaveDxf, EveryOpenableTestFileKeepsItsEntityCountsThroughR2018) {
  TALVERN_REQUIRE_TESTDATA(folder, "dxf");
  TempDir tmp;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.is_regular_file() && e.path().extension() == ".dxf") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, std::uint64_t> left_out_total, block_left_out_total;
  std::uint64_t opened = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    auto first = imp::import_dxf(file.string(), {});
    if (!first) continue;
    ++opened;
    const fs::path target = tmp / (file.stem().string() + ".dxf");
    auto saved = dx::save_dxf(first->document, target, tarsk::DxfVersion::R2018);
    ASSERT_TRUE(saved) << saved.error().message;
    for (const auto& [kind, n] : saved->left_out) left_out_total[kind] += n;
    for (const auto& [kind, n] : saved->block_left_out) block_left_out_total[kind] += n;

    auto second = imp::import_dxf(target.string(), {});
    ASSERT_TRUE(second) << "the saved file does not open again";
    std::map<std::string, std::uint64_t> expected = counts_by_type(first->document);
    for (const auto& [kind, n] : saved->left_out) {
      if ((expected[kind] -= std::min(expected[kind], n)) == 0) expected.erase(kind);
    }
    for (const auto& [kind, n] : saved->written_as_polyline) {
      if ((expected[kind] -= std::min(expected[kind], n)) == 0) expected.erase(kind);
      expected["Polyline"] += n;
    }
    const std::map<std::string, std::uint64_t> got = counts_by_type(second->document);
    for (const auto& [kind, n] : expected) {
      const auto it = got.find(kind);
      EXPECT_EQ(it == got.end() ? 0 : it->second, n) << kind;
    }
    for (const auto& [kind, n] : got) {
      EXPECT_TRUE(expected.contains(kind)) << "unexpected " << n << " " << kind;
    }
    for (const auto& [kind, worst] : box_differences(first->document, second->document)) {
      // A dimension's box includes its text, measured with dimension-style settings the
      // drawing does not keep all of; the rest must come back exactly.
      if (kind.find("Dimension") != std::string::npos && worst < 0.02) {
        std::cout << "[ dimension boxes differ ] " << file.filename().string() << " " << kind << ": " << worst << "\n";
        continue;
      }
      ADD_FAILURE() << kind << " boxes moved by up to " << worst;
    }
  }
  EXPECT_GT(opened, 50u);
  EXPECT_FALSE(block_left_out_total.contains("Dimension"));
  audit_with_ezdxf(tmp.path(), opened);
  for (const auto& [kind, n] : left_out_total) std::cout << "[ left out ] " << kind << ": " << n << "\n";
  for (const auto& [kind, n] : block_left_out_total) std::cout << "[ left out in blocks ] " << kind << ": " << n << "\n";
}

TEST(SaveDxf, EveryOpenableTestFileOpensAgainAfterAnR12Save) {
  TALVERN_REQUIRE_TESTDATA(folder, "dxf");
  TempDir tmp;
  std::map<std::string, std::int64_t> changed;
  std::map<std::string, std::uint64_t> dropped, converted;
  std::uint64_t opened = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& file = entry.path();
    if (!entry.is_regular_file() || file.extension() != ".dxf") continue;
    SCOPED_TRACE(file.filename().string());
    auto first = imp::import_dxf(file.string(), {});
    if (!first) continue;
    const fs::path target = tmp / (file.stem().string() + ".dxf");
    ++opened;
    auto saved = dx::save_dxf(first->document, target, tarsk::DxfVersion::R12);
    ASSERT_TRUE(saved) << saved.error().message;
    for (const auto& [kind, n] : saved->dropped) dropped[kind] += n;
    for (const auto& [kind, n] : saved->converted) converted[kind] += n;
    auto second = imp::import_dxf(target.string(), {});
    ASSERT_TRUE(second) << "the saved file does not open again";
    std::map<std::string, std::int64_t> diff;
    for (const auto& [kind, n] : counts_by_type(first->document)) diff[kind] -= static_cast<std::int64_t>(n);
    for (const auto& [kind, n] : counts_by_type(second->document)) diff[kind] += static_cast<std::int64_t>(n);
    for (const auto& [kind, n] : diff) {
      if (n != 0) changed[kind] += n;
    }
    // Kinds that R12 keeps as they are come back in place (those it writes in another form
    // change their counts and are left to the lines printed below).
    for (const auto& [kind, worst] : box_differences(first->document, second->document)) {
      if (kind.find("Dimension") != std::string::npos) {  // text measured by style settings R12 lacks
        std::cout << "[ R12 dimension boxes differ ] " << file.filename().string() << " " << kind << ": " << worst << "\n";
        continue;
      }
      ADD_FAILURE() << kind << " boxes moved by up to " << worst;
    }
  }
  EXPECT_GT(opened, 50u);
  // Not audited by ezdxf: it refuses the "\U+" escapes R12 names need for characters outside
  // the drawing's code page.
  for (const auto& [kind, n] : changed) std::cout << "[ R12 count change ] " << kind << ": " << n << "\n";
  for (const auto& [kind, n] : dropped) std::cout << "[ R12 dropped ] " << kind << ": " << n << "\n";
  for (const auto& [kind, n] : converted) std::cout << "[ R12 converted ] " << kind << ": " << n << "\n";
}

template <class T>
const T* only(const Document& doc) {
  const T* found = nullptr;
  for (const auto& [id, e] : doc.entities()) {
    if (const T* t = ent::entity_cast<T>(*e)) {
      EXPECT_EQ(found, nullptr) << "more than one " << e->type_name();
      found = t;
    }
  }
  return found;
}

// Units and directions are where an export goes wrong: radians against degrees, the polyline's
// bulge sign, the ellipse's axis, the spline's knots.
TEST(SaveDxf, GeometryComesBackWithin1e9) {
  constexpr double kTol = 1e-9;
  Document doc("geometry");
  doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), 1.25, 2.5, 10.125, -3.75));
  doc.add_entity(std::make_unique<ent::Arc>(doc.next_entity_id(), 5.0, 6.0, 2.5, 0.3, 2.1));
  doc.add_entity(std::make_unique<ent::Circle>(doc.next_entity_id(), -4.0, 1.0 / 3.0, 7.0));
  doc.add_entity(std::make_unique<ent::Ellipse>(doc.next_entity_id(), ent::Point2{1, 2}, ent::Point2{3, 1}, 0.4, 0.5, 4.0));
  doc.add_entity(std::make_unique<ent::Polyline>(
      doc.next_entity_id(), std::vector<ent::PolylineVertex>{{0, 0, 0.5, 0, 0}, {4, 0, -0.25, 0, 0}, {4, 3, 0, 0, 0}}, true));
  auto text = std::make_unique<ent::Text>(doc.next_entity_id(), "abc", ent::Point2{2, 3}, 1.5);
  text->rotation = 30.0;
  doc.add_entity(std::move(text));
  auto mtext = std::make_unique<ent::MText>(doc.next_entity_id(), ent::Point2{4, 5}, 2.0, "one\\Ptwo");
  mtext->rotation = 45.0;
  mtext->width = 12.5;
  doc.add_entity(std::move(mtext));
  auto spline = std::make_unique<ent::Spline>();
  spline->set_id(doc.next_entity_id());
  spline->degree = 3;
  spline->control_points = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  spline->knots = {0, 0, 0, 0, 1, 1, 1, 1};
  doc.add_entity(std::move(spline));
  const std::vector<ent::Point2> mask{{10, 10}, {14.5, 10}, {13, 12.25}, {10.5, 11}};
  doc.add_entity(std::make_unique<ent::Wipeout>(doc.next_entity_id(), mask));

  TempDir tmp;
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "g.dxf", tarsk::DxfVersion::R2018));
  auto back = imp::import_dxf((tmp / "g.dxf").string(), {});
  ASSERT_TRUE(back);
  const Document& d = back->document;

  const auto* line = only<ent::Line>(d);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->start.x, 1.25, kTol);
  EXPECT_NEAR(line->end.y, -3.75, kTol);
  const auto* arc = only<ent::Arc>(d);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->start_angle, 0.3, kTol);
  EXPECT_NEAR(arc->end_angle, 2.1, kTol);
  EXPECT_NEAR(arc->radius, 2.5, kTol);
  const auto* circle = only<ent::Circle>(d);
  ASSERT_NE(circle, nullptr);
  EXPECT_NEAR(circle->center.y, 1.0 / 3.0, kTol);
  const auto* ellipse = only<ent::Ellipse>(d);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_NEAR(ellipse->major_axis.x, 3.0, kTol);
  EXPECT_NEAR(ellipse->major_axis.y, 1.0, kTol);
  EXPECT_NEAR(ellipse->ratio, 0.4, kTol);
  EXPECT_NEAR(ellipse->start_param, 0.5, kTol);
  EXPECT_NEAR(ellipse->end_param, 4.0, kTol);
  const auto* pl = only<ent::Polyline>(d);
  ASSERT_NE(pl, nullptr);
  ASSERT_EQ(pl->vertices.size(), 3u);
  EXPECT_TRUE(pl->closed);
  EXPECT_NEAR(pl->vertices[0].bulge, 0.5, kTol);
  EXPECT_NEAR(pl->vertices[1].bulge, -0.25, kTol);
  EXPECT_NEAR(pl->vertices[2].y, 3.0, kTol);
  const auto* t = only<ent::Text>(d);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->value, "abc");
  EXPECT_NEAR(t->rotation, 30.0, kTol);
  EXPECT_NEAR(t->height, 1.5, kTol);
  const auto* m = only<ent::MText>(d);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->rotation, 45.0, kTol);
  EXPECT_NEAR(m->width, 12.5, kTol);
  EXPECT_EQ(m->content, "one\\Ptwo");
  const auto* sp = only<ent::Spline>(d);
  ASSERT_NE(sp, nullptr);
  ASSERT_EQ(sp->control_points.size(), 4u);
  EXPECT_NEAR(sp->control_points[1].y, 2.0, kTol);
  EXPECT_EQ(sp->knots.size(), 8u);
  const auto* w = only<ent::Wipeout>(d);
  ASSERT_NE(w, nullptr);
  ASSERT_GE(w->vertices.size(), mask.size());
  for (std::size_t i = 0; i < mask.size(); ++i) {
    EXPECT_NEAR(w->vertices[i].x, mask[i].x, kTol) << i;
    EXPECT_NEAR(w->vertices[i].y, mask[i].y, kTol) << i;
  }
}

// Kinds whose records point at objects (image definitions, multiline styles) or carry data the
// program keeps without modelling it (ACIS text, handles, extended data).
TEST(SaveDxf, ImagesMultilinesSolidsFramesHandlesAndExtendedDataComeBack) {
  constexpr double kTol = 1e-9;
  Document doc("objects");
  auto image = std::make_unique<ent::Image>(doc.next_entity_id(), ent::Point2{3, 4}, "/srv/pictures/site plan.png");
  image->u_vector = {0.5, 0.25};
  image->v_vector = {-0.25, 0.5};
  image->width_px = 640;
  image->height_px = 480;
  image->brightness = 70;
  image->contrast = 40;
  image->fade = 10;
  doc.add_entity(std::move(image));
  const std::vector<ent::Point2> path{{0, 0}, {10, 0}, {10, 10}};
  const double r = std::sqrt(0.5);
  auto mline = std::make_unique<ent::MLine>(doc.next_entity_id(), path,
                                            std::vector<ent::Point2>{{0, 1}, {-r, r}, {-1, 0}},
                                            std::vector<double>{0.5, -0.5});
  mline->scale_factor = 2.0;
  mline->style_name = "WALLS";
  doc.add_entity(std::move(mline));
  ent::AcisRecord acis;
  acis.version = 1;
  acis.acis_data = {"21200 115 1 0", "16 Autodesk AutoCAD 19 ASM 223.0.1.1930 NT 24 Tue Jan 01 00:00:00 2026",
                    "1 9.9999999999999995e-07 1e-10"};
  doc.add_entity(std::make_unique<ent::AcisEntity>(doc.next_entity_id(), acis));
  acis.kind = ent::AcisRecordKind::Region;
  doc.add_entity(std::make_unique<ent::AcisEntity>(doc.next_entity_id(), acis));
  doc.add_entity(std::make_unique<ent::OleFrameEntity>(doc.next_entity_id(), ent::Point2{1, 9}, ent::Point2{6, 2}));
  auto frame = std::make_unique<ent::Tolerance>(doc.next_entity_id(), ent::Point2{20, 30});
  frame->symbol = ent::GeometricSymbol::Perpendicularity;
  frame->tolerance1 = "0.05";
  frame->datum2 = "B";
  doc.add_entity(std::move(frame));
  auto spot = std::make_unique<ent::LightEntity>(doc.next_entity_id(), ent::LightType::Spot, kit::Vec3{1, 2, 30},
                                                 kit::Vec3{1, 2, 0});
  spot->name = "Desk";
  spot->hotspot_angle = 30.0f;
  spot->falloff_angle = 40.0f;
  doc.add_entity(std::move(spot));
  auto grid = ent::Table::with_size(doc.next_entity_id(), ent::Point2{50, 60}, 2, 3, 12.5, 4.0);
  grid.rows[1].cells[2].text = "42";
  doc.add_entity(std::make_unique<ent::Table>(std::move(grid)));
  auto line = std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 1, 1);
  line->properties_mut().handle = "1A2B";
  line->properties_mut().xdata = {
      {"SURVEY_TOOL", {{1000, std::string("north wall")}, {1040, 2.75}, {1070, std::int16_t{12}},
                       {1010, kit::Vec3{1, 2, 3}}, {1005, std::string("1A2B")}, {1005, std::string("FFFF0")}}}};
  doc.add_entity(std::move(line));

  TempDir tmp;
  auto saved = dx::save_dxf(doc, tmp / "objects.dxf", tarsk::DxfVersion::R2018);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_TRUE(saved->left_out.empty());
  auto back = imp::import_dxf((tmp / "objects.dxf").string(), {});
  ASSERT_TRUE(back);
  const Document& d = back->document;

  const auto* im = only<ent::Image>(d);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->file_path, "/srv/pictures/site plan.png");
  EXPECT_NEAR(im->insertion.x, 3.0, kTol);
  EXPECT_NEAR(im->u_vector.y, 0.25, kTol);
  EXPECT_NEAR(im->v_vector.x, -0.25, kTol);
  EXPECT_NEAR(im->width_px, 640.0, kTol);
  EXPECT_EQ(im->brightness, 70);
  EXPECT_EQ(im->contrast, 40);
  EXPECT_EQ(im->fade, 10);
  const auto* ml = only<ent::MLine>(d);
  ASSERT_NE(ml, nullptr);
  EXPECT_EQ(ml->style_name, "WALLS");
  EXPECT_NEAR(ml->scale_factor, 2.0, kTol);
  ASSERT_EQ(ml->vertices.size(), 3u);
  EXPECT_NEAR(ml->vertices[2].y, 10.0, kTol);
  ASSERT_EQ(ml->element_offsets.size(), 2u);
  EXPECT_NEAR(ml->element_offsets[0], 0.5, kTol);
  EXPECT_NEAR(ml->element_offsets[1], -0.5, kTol);
  ASSERT_EQ(ml->miter_directions.size(), 3u);
  EXPECT_NEAR(ml->miter_directions[1].x, -r, kTol);
  std::vector<ent::AcisRecordKind> kinds;
  for (const auto& [id, e] : d.entities()) {
    if (const auto* a = ent::entity_cast<ent::AcisEntity>(*e)) {
      kinds.push_back(a->record.kind);
      EXPECT_EQ(a->record.acis_data, acis.acis_data);
    }
  }
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector{ent::AcisRecordKind::Solid3D, ent::AcisRecordKind::Region}));
  const auto* ole = only<ent::OleFrameEntity>(d);
  ASSERT_NE(ole, nullptr);
  EXPECT_NEAR(std::min(ole->corner1.x, ole->corner2.x), 1.0, kTol);
  EXPECT_NEAR(std::max(ole->corner1.y, ole->corner2.y), 9.0, kTol);
  const auto* tol = only<ent::Tolerance>(d);
  ASSERT_NE(tol, nullptr);
  EXPECT_EQ(tol->symbol, ent::GeometricSymbol::Perpendicularity);
  EXPECT_EQ(tol->tolerance1, "0.05");
  EXPECT_EQ(tol->datum1, "");
  EXPECT_EQ(tol->datum2, "B");
  EXPECT_NEAR(tol->insertion.y, 30.0, kTol);
  const auto* table = only<ent::Table>(d);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows.size(), 2u);
  ASSERT_EQ(table->rows[1].cells.size(), 3u);
  EXPECT_EQ(table->rows[1].cells[2].text, "42");
  ASSERT_EQ(table->column_widths.size(), 3u);
  EXPECT_NEAR(table->column_widths[0], 12.5, kTol);
  EXPECT_NEAR(table->insertion.y, 60.0, kTol);
  const auto* light = only<ent::LightEntity>(d);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->name, "Desk");
  EXPECT_EQ(light->light_type, static_cast<std::uint8_t>(ent::LightType::Spot));
  EXPECT_NEAR(light->position.z, 30.0, kTol);
  EXPECT_FLOAT_EQ(light->falloff_angle, 40.0f);
  const auto* ln = only<ent::Line>(d);
  ASSERT_NE(ln, nullptr);
  EXPECT_EQ(ln->properties().handle, "1A2B");
  ASSERT_EQ(ln->properties().xdata.size(), 1u);
  const ent::XDataGroup& x = ln->properties().xdata[0];
  EXPECT_EQ(x.app_name, "SURVEY_TOOL");
  ASSERT_EQ(x.values.size(), 6u);
  EXPECT_EQ(x.values[0], (ent::XDataValue{1000, std::string("north wall")}));
  EXPECT_EQ(x.values[1], (ent::XDataValue{1040, 2.75}));
  EXPECT_EQ(x.values[2], (ent::XDataValue{1070, std::int16_t{12}}));
  EXPECT_EQ(x.values[3], (ent::XDataValue{1010, kit::Vec3{1, 2, 3}}));
  // A handle naming a record of the file stays; one naming nothing the file holds becomes 0.
  EXPECT_EQ(x.values[4], (ent::XDataValue{1005, std::string("1A2B")}));
  EXPECT_EQ(x.values[5], (ent::XDataValue{1005, std::string("0")}));
  audit_with_ezdxf(tmp.path(), 1);
}

std::vector<std::string> object_types(const tarsk::DxfDocument& d) {
  std::vector<std::string> out;
  for (const tarsk::DxfObject& o : d.objects.items) out.push_back(o.object_type);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SaveDxf, MultileadersComeBackWithTheirLeadersTextAndDogleg) {
  Document doc("mleader");
  auto text = std::make_unique<ent::MLeader>(doc.next_entity_id());
  text->content_kind = ent::MLeaderContent::MText;
  text->text = "NOTE\\PTWO";
  text->content_location = {10.0, 5.0};
  text->text_location = ent::Point2{12.0, 7.0};  // the text's own point, apart from the content
  text->text_height = 3.5;
  text->arrow_size = 2.0;
  text->leaders.push_back({ent::Point2{9.64, 5.0}, {{0.0, 0.0}, {4.0, 3.0}, {9.0, 5.0}}});
  text->leaders.push_back({std::nullopt, {{20.0, 0.0}, {11.0, 5.0}}});
  const ent::MLeader expected_text = *text;
  doc.add_entity(std::move(text));
  // Without its block the content cannot be named in the file; the leader and its place stay.
  auto block = std::make_unique<ent::MLeader>(doc.next_entity_id());
  block->content_kind = ent::MLeaderContent::None;
  block->content_location = {-3.0, 4.0};
  block->dogleg_enabled = false;
  block->leaders.push_back({std::nullopt, {{-10.0, -10.0}, {-3.0, 4.0}}});
  const ent::MLeader expected_block = *block;
  doc.add_entity(std::move(block));

  TempDir tmp;
  auto saved = dx::save_dxf(doc, tmp / "mleader.dxf", tarsk::DxfVersion::R2018);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_TRUE(saved->left_out.empty());
  auto reopened = imp::import_dxf((tmp / "mleader.dxf").string(), {});
  ASSERT_TRUE(reopened);
  std::vector<const ent::MLeader*> got;
  for (const auto& [id, e] : reopened->document.entities()) {
    if (const auto* m = ent::entity_cast<ent::MLeader>(*e)) got.push_back(m);
  }
  ASSERT_EQ(got.size(), 2u);
  const auto near = [](ent::Point2 a, ent::Point2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; };
  for (const ent::MLeader* want : {&expected_text, &expected_block}) {
    const auto it = std::find_if(got.begin(), got.end(), [&](const ent::MLeader* m) { return m->content_kind == want->content_kind; });
    ASSERT_NE(it, got.end()) << "no multileader of content kind " << static_cast<int>(want->content_kind);
    const ent::MLeader& m = **it;
    EXPECT_EQ(m.text, want->text);
    EXPECT_TRUE(near(m.content_location, want->content_location));
    if (want->content_kind == ent::MLeaderContent::MText) {
      ASSERT_TRUE(m.text_location);
      EXPECT_TRUE(near(*m.text_location, *want->text_location));
    }
    EXPECT_DOUBLE_EQ(m.text_height, want->text_height);
    EXPECT_DOUBLE_EQ(m.arrow_size, want->arrow_size);
    EXPECT_EQ(m.arrowhead, want->arrowhead);
    EXPECT_EQ(m.dogleg_enabled, want->dogleg_enabled);
    ASSERT_EQ(m.leaders.size(), want->leaders.size());
    for (std::size_t i = 0; i < m.leaders.size(); ++i) {
      ASSERT_EQ(m.leaders[i].vertices.size(), want->leaders[i].vertices.size()) << i;
      for (std::size_t k = 0; k < m.leaders[i].vertices.size(); ++k) {
        EXPECT_TRUE(near(m.leaders[i].vertices[k], want->leaders[i].vertices[k])) << i << "/" << k;
      }
      ASSERT_EQ(m.leaders[i].dogleg_end.has_value(), want->leaders[i].dogleg_end.has_value()) << i;
      if (want->leaders[i].dogleg_end) {
        EXPECT_TRUE(near(*m.leaders[i].dogleg_end, *want->leaders[i].dogleg_end));
      }
    }
  }
  audit_with_ezdxf(tmp.path(), 1);
}

// A multileader's record is what tells the delta save it changed: without one an edit went
// unnoticed and the file kept the old multileader.
TEST(SaveDxf, DeltaSaveCarriesAnEditedMultileader) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/example_2000.dxf");
  auto opened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(opened);
  ASSERT_TRUE(opened->source_dxf);
  Document& doc = opened->document;
  std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(doc);
  dx::DxfSaveOptions options;
  options.change_baseline = &baseline;
  ent::MLeader* m = nullptr;
  for (const auto& [id, e] : doc.entities()) {
    if (ent::entity_cast<ent::MLeader>(*e) != nullptr) m = ent::entity_cast<ent::MLeader>(*doc.entity_mut(id));
    if (m != nullptr) break;
  }
  ASSERT_NE(m, nullptr);
  m->translate(5.0, 0.0);
  const ent::Point2 moved = m->content_location;

  TempDir tmp;
  auto saved = dx::save_dxf(doc, *opened->source_dxf, tmp / "moved.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(saved->road, dx::DxfSaveRoad::Delta);
  EXPECT_EQ(saved->delta_modified, 1u);
  auto reopened = imp::import_dxf((tmp / "moved.dxf").string(), {});
  ASSERT_TRUE(reopened);
  bool found = false;
  for (const auto& [id, e] : reopened->document.entities()) {
    const auto* r = ent::entity_cast<ent::MLeader>(*e);
    found = found || (r != nullptr && std::hypot(r->content_location.x - moved.x, r->content_location.y - moved.y) < 1e-9);
  }
  EXPECT_TRUE(found) << "the moved multileader was not saved";
}

TEST(SaveDxf, HatchLoopsInsertsAndBlocksComeBack) {
  constexpr double kTol = 1e-9;
  Document doc("hatch");
  auto hatch = std::make_unique<ent::Hatch>(doc.next_entity_id(), "ANSI31");
  ent::HatchLoop outer;
  outer.path_type = 1;
  outer.vertices = {{0, 0, 0.0}, {10, 0, 0.4142135623730951}, {10, 10, 0.0}, {0, 10, 0.0}};
  ent::HatchLoop island;
  island.edges = {ent::hatch_edge::Line{{4, 4}, {6, 4}},
                  ent::hatch_edge::CircularArc{{5, 4}, 1.0, 0.0, 180.0, true}};
  hatch->loops = {outer, island};
  hatch->pattern_angle = 45.0;
  hatch->pattern_scale = 2.0;
  doc.add_entity(std::move(hatch));

  orvo::core::document::BlockDefinition block;
  block.name = "B";
  block.base_point = {1, 1};
  orvo::core::document::block::Line edge;
  edge.start = {0, 0};
  edge.end = {2, 3};
  block.entities.push_back(edge);
  doc.blocks.emplace("B", std::move(block));
  auto insert = std::make_unique<ent::Insert>(doc.next_entity_id(), "B", 7.0, 8.0);
  insert->x_scale = 2.0;
  insert->rotation = 30.0;
  doc.add_entity(std::move(insert));

  TempDir tmp;
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "h.dxf", tarsk::DxfVersion::R2018));
  auto back = imp::import_dxf((tmp / "h.dxf").string(), {});
  ASSERT_TRUE(back);
  const Document& d = back->document;

  const auto* h = only<ent::Hatch>(d);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->pattern_name, "ANSI31");
  EXPECT_NEAR(h->pattern_angle, 45.0, kTol);
  ASSERT_EQ(h->loops.size(), 2u);
  ASSERT_EQ(h->loops[0].vertices.size(), 4u);
  EXPECT_NEAR(h->loops[0].vertices[1].bulge, 0.4142135623730951, kTol);
  ASSERT_EQ(h->loops[1].edges.size(), 2u);
  const auto* arc = std::get_if<ent::hatch_edge::CircularArc>(&h->loops[1].edges[1]);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->end_angle, 180.0, kTol);
  EXPECT_TRUE(arc->counter_clockwise);

  const auto* in = only<ent::Insert>(d);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->block_name, "B");
  EXPECT_NEAR(in->insertion_point.x, 7.0, kTol);
  EXPECT_NEAR(in->x_scale, 2.0, kTol);
  EXPECT_NEAR(in->rotation, 30.0, kTol);
  const auto* def = d.block("B");
  ASSERT_NE(def, nullptr);
  EXPECT_NEAR(def->base_point.x, 1.0, kTol);
  ASSERT_EQ(def->entities.size(), 1u);
  const auto* line = std::get_if<orvo::core::document::block::Line>(&def->entities[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->end.y, 3.0, kTol);
}

TEST(SaveDxf, LayersTextStylesAndLinetypesComeBack) {
  Document doc("tables");
  orvo::core::document::Layer walls;
  walls.name = "Walls";
  walls.color = {255, 0, 0};
  walls.frozen = true;
  walls.lineweight = 0.35f;
  walls.linetype = "DASHED";
  doc.layers.add(walls);
  orvo::core::document::Layer glass;
  glass.name = "Glass";
  glass.color = {12, 34, 56};
  glass.on = false;
  glass.locked = true;
  doc.layers.add(glass);
  doc.linetype_dashes["DASHED"] = {0.5, -0.25};
  orvo::core::document::TextStyle style;
  style.name = "Notes";
  style.font = "romans.shx";
  style.width_factor = 0.8;
  doc.text_styles.styles.emplace("Notes", style);
  doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 1, 1));

  TempDir tmp;
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "t.dxf", tarsk::DxfVersion::R2018));
  auto back = imp::import_dxf((tmp / "t.dxf").string(), {});
  ASSERT_TRUE(back);
  const Document& d = back->document;
  const auto* w = d.layers.get("Walls");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->color, (std::array<std::uint8_t, 3>{255, 0, 0}));
  EXPECT_TRUE(w->frozen);
  EXPECT_FLOAT_EQ(w->lineweight, 0.35f);
  EXPECT_TRUE(kit::iequals_ascii(w->linetype, "DASHED"));
  const auto* g = d.layers.get("Glass");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->color, (std::array<std::uint8_t, 3>{12, 34, 56}));
  EXPECT_FALSE(g->on);
  EXPECT_TRUE(g->locked);
  ASSERT_TRUE(d.linetype_dashes.contains("DASHED"));
  EXPECT_EQ(d.linetype_dashes.at("DASHED"), (std::vector<double>{0.5, -0.25}));
  const auto* notes = d.text_styles.get("Notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->font, "romans.shx");
  EXPECT_DOUBLE_EQ(notes->width_factor, 0.8);
}

TEST(SaveDxf, DimensionStylesUcsViewsAndViewportsComeBack) {
  constexpr double kTol = 1e-9;
  Document doc("tables");
  orvo::core::document::DimensionStyle arch("ARCH");
  arch.arrows.arrow_size = 3.5;
  arch.arrows.separate_arrows = true;
  arch.arrows.first = orvo::core::document::ArrowheadKind::Dot;
  arch.arrows.second = orvo::core::document::ArrowheadKind::Open;
  arch.text.text_height = 4.0;
  arch.primary_units.prefix = "L=";
  arch.primary_units.suffix = " mm";
  arch.arrows.radius_jog_angle = 45.0;
  doc.dimension_styles.styles.emplace("ARCH", arch);
  doc.dimension_styles.current = "ARCH";
  orvo::core::document::UserCoordinateSystem tilted;
  tilted.name = "TILTED";
  tilted.origin = {5, 6, 0};
  tilted.x_axis = {0, 1, 0};
  tilted.y_axis = {-1, 0, 0};
  doc.ucs.systems.emplace("TILTED", tilted);
  doc.ucs.current = "TILTED";
  orvo::core::document::SavedView north;
  north.name = "NORTH";
  north.center = {100, 200, 0};
  north.view_height = 50;
  north.view_width = 80;
  doc.views.emplace("NORTH", north);
  doc.viewport_configs.push_back({"TWO", {{"TWO", {0, 0}, {0.5, 1}}, {"TWO", {0.5, 0}, {1, 1}}}});
  doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 1, 1));

  TempDir tmp;
  dx::DxfSaveOptions options;
  options.active_view = dx::ActiveView{12.5, -3.0, 40.0};
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "tables.dxf", tarsk::DxfVersion::R2018, options));
  auto file = imp::read_dxf_file(tmp / "tables.dxf");
  ASSERT_TRUE(file);
  const tarsk::DxfDimStyle* ds = file->dim_style_mut("ARCH");
  ASSERT_NE(ds, nullptr);
  EXPECT_NEAR(ds->dimasz, 3.5, kTol);
  EXPECT_NEAR(ds->dimtxt, 4.0, kTol);
  EXPECT_EQ(ds->dimpost, "L=<> mm");
  EXPECT_EQ(ds->dimsah, 1);
  EXPECT_NEAR(ds->dimjogang, 0.7853981633974483, kTol);
  EXPECT_EQ(file->header.dimstyle, "ARCH");
  EXPECT_NEAR(file->header.dimasz, 3.5, kTol);
  std::size_t standards = 0;
  for (const auto& [name, style] : file->dim_styles) standards += kit::iequals_ascii(name, "STANDARD") ? 1 : 0;
  EXPECT_EQ(standards, 1u);
  ASSERT_TRUE(file->ucs_table.contains("TILTED"));
  EXPECT_NEAR(file->ucs_table.at("TILTED").origin.y, 6.0, kTol);
  EXPECT_NEAR(file->ucs_table.at("TILTED").y_axis.x, -1.0, kTol);
  EXPECT_EQ(file->header.ucsname, "TILTED");
  ASSERT_TRUE(file->views.contains("NORTH"));
  EXPECT_NEAR(file->views.at("NORTH").view_center.y, 200.0, kTol);
  EXPECT_NEAR(file->views.at("NORTH").view_width, 80.0, kTol);
  std::vector<const tarsk::DxfVPort*> two, active;
  for (const tarsk::DxfVPort& v : file->vports) {
    if (v.name == "TWO") two.push_back(&v);
    if (v.name == "*ACTIVE") active.push_back(&v);
  }
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[1]->lower_left.x, 0.5, kTol);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_NEAR(active[0]->view_center.x, 12.5, kTol);
  EXPECT_NEAR(active[0]->view_height, 40.0, kTol);

  auto back = imp::import_dxf((tmp / "tables.dxf").string(), {});
  ASSERT_TRUE(back);
  const auto* style = back->document.dimension_styles.get("ARCH");
  ASSERT_NE(style, nullptr);
  EXPECT_NEAR(style->arrows.arrow_size, 3.5, kTol);
  ASSERT_TRUE(back->document.ucs.systems.contains("TILTED"));
  EXPECT_EQ(back->document.ucs.current, "TILTED");
  ASSERT_TRUE(back->document.views.contains("NORTH"));
  audit_with_ezdxf(tmp.path(), 1);

  // R12 names the arrow blocks in the style itself (later versions point at block records).
  ASSERT_TRUE(dx::save_dxf(doc, tmp / "tables12.dxf", tarsk::DxfVersion::R12));
  auto r12 = imp::read_dxf_file(tmp / "tables12.dxf");
  ASSERT_TRUE(r12);
  const tarsk::DxfDimStyle* ds12 = r12->dim_style_mut("ARCH");
  ASSERT_NE(ds12, nullptr);
  EXPECT_EQ(ds12->dimblk1, "_DOT");
  EXPECT_EQ(ds12->dimblk2, "_OPEN");
}

TEST(SaveDxf, UnchangedDrawingPassesThroughWithEveryObjectAndAChangedOneIsExported) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/2000_TS1.dxf");
  auto opened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(opened);
  ASSERT_TRUE(opened->source_dxf);
  opened->document.mark_saved();  // as the application installs a drawing it has just opened
  auto original = imp::read_dxf_file(file);
  ASSERT_TRUE(original);
  ASSERT_FALSE(original->objects.items.empty());

  TempDir tmp;
  // At the drawing's own version every object goes back (a newer one drops the R2000 data
  // tables, which it would misread).
  auto kept = dx::save_dxf(opened->document, *opened->source_dxf, tmp / "kept.dxf", tarsk::DxfVersion::R2000);
  ASSERT_TRUE(kept) << kept.error().message;
  EXPECT_TRUE(kept->pass_through);
  auto reread = imp::read_dxf_file(tmp / "kept.dxf");
  ASSERT_TRUE(reread);
  EXPECT_EQ(object_types(*reread), object_types(*original));
  EXPECT_EQ(reread->entities.size(), original->entities.size());

  opened->document.mark_dirty();
  auto exported = dx::save_dxf(opened->document, *opened->source_dxf, tmp / "edited.dxf", tarsk::DxfVersion::R2018);
  ASSERT_TRUE(exported) << exported.error().message;
  EXPECT_FALSE(exported->pass_through);
}

// The records of one section of an ASCII DXF file, each as its pairs' text, keyed by handle
// (records without one under "#<index>").
std::map<std::string, std::string> section_records(const std::string& text, std::string_view section) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t at = 0;
  auto line = [&] {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(at, end - at);
    at = std::min(text.size(), end + 1);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return l;
  };
  while (at < text.size()) {
    std::string code = line();
    code.erase(0, code.find_first_not_of(' '));
    pairs.emplace_back(code, line());
  }
  std::map<std::string, std::string> out;
  bool inside = false;
  std::string key, body;
  std::size_t index = 0;
  auto flush = [&] {
    if (!body.empty()) out[key.empty() ? "#" + std::to_string(index) : key] += body;
    body.clear();
    key.clear();
    ++index;
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& [code, value] = pairs[i];
    if (!inside) {
      inside = code == "2" && value == section && i > 0 && pairs[i - 1].second == "SECTION";
      continue;
    }
    if (code == "0") {
      flush();
      if (value == "ENDSEC") break;
    }
    if (code == "5" && key.empty()) key = value;
    body += code + "|" + value + "\n";
  }
  return out;
}

TEST(SaveDxf, DeltaSaveChangesOnlyTheEditedEntitysRecords) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/2000_TS1.dxf");
  auto opened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(opened);
  ASSERT_TRUE(opened->source_dxf);
  Document& doc = opened->document;
  doc.mark_saved();
  std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(doc);
  dx::DxfSaveOptions options;
  options.change_baseline = &baseline;

  TempDir tmp;
  auto kept = dx::save_dxf(doc, *opened->source_dxf, tmp / "kept.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(kept) << kept.error().message;
  EXPECT_EQ(kept->road, dx::DxfSaveRoad::Delta);
  EXPECT_EQ(kept->delta_added + kept->delta_removed + kept->delta_modified, 0u);

  // Move one line that came from the file.
  ent::EntityId moved{};
  std::string moved_handle;
  for (const auto& [id, e] : doc.entities()) {
    if (ent::entity_cast<ent::Line>(*e) != nullptr && !e->properties().handle.empty()) {
      moved = id;
      moved_handle = e->properties().handle;
      break;
    }
  }
  ASSERT_FALSE(moved_handle.empty());
  doc.entity_mut(moved)->translate(0.0, 0.0);  // touched but unchanged: not a change
  auto* line = ent::entity_cast<ent::Line>(*doc.entity_mut(moved));
  line->end.x += 0.001;  // stays inside the drawing's box and near its old bounds
  doc.mark_dirty();
  auto edited = dx::save_dxf(doc, *opened->source_dxf, tmp / "edited.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(edited) << edited.error().message;
  EXPECT_EQ(edited->road, dx::DxfSaveRoad::Delta);
  EXPECT_EQ(edited->delta_modified, 1u);
  EXPECT_EQ(edited->delta_added + edited->delta_removed, 0u);

  const std::string before = read_file(tmp / "kept.dxf"), after = read_file(tmp / "edited.dxf");
  EXPECT_EQ(section_records(before, "OBJECTS"), section_records(after, "OBJECTS"));
  const auto a = section_records(before, "ENTITIES"), b = section_records(after, "ENTITIES");
  ASSERT_EQ(a.size(), b.size());
  std::vector<std::string> changed;
  for (const auto& [key, body] : a) {
    const auto it = b.find(key);
    if (it == b.end() || it->second != body) changed.push_back(key);
  }
  EXPECT_EQ(changed, std::vector<std::string>{moved_handle});

  // A new entity is added with a handle of its own; editing it again replaces it, not duplicates it.
  const ent::EntityId fresh = doc.next_entity_id();
  doc.add_entity(std::make_unique<ent::Circle>(fresh, 1.0, 2.0, 3.0));
  auto added = dx::save_dxf(doc, *opened->source_dxf, tmp / "added.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(added) << added.error().message;
  EXPECT_EQ(added->delta_added, 1u);
  ent::entity_cast<ent::Circle>(*doc.entity_mut(fresh))->radius = 4.0;
  auto again = dx::save_dxf(doc, *opened->source_dxf, tmp / "again.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ(again->delta_modified, 1u);
  EXPECT_EQ(again->delta_added, 0u);
  auto reopened = imp::import_dxf((tmp / "again.dxf").string(), {});
  ASSERT_TRUE(reopened);
  EXPECT_EQ(counts_by_type(reopened->document), counts_by_type(doc));

  // Removing an entity drops its record.
  ASSERT_NE(doc.remove_entity(moved), nullptr);
  auto removed = dx::save_dxf(doc, *opened->source_dxf, tmp / "removed.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(removed) << removed.error().message;
  EXPECT_EQ(removed->delta_removed, 1u);
  EXPECT_FALSE(section_records(read_file(tmp / "removed.dxf"), "ENTITIES").contains(moved_handle));
  // A layer's colour is written over the source's layer record; the objects stay as read.
  const std::string layer_name = doc.layers.layers.front().name;
  doc.layers.layers.front().color = {1, 2, 3};
  auto recoloured = dx::save_dxf(doc, *opened->source_dxf, tmp / "layer.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(recoloured) << recoloured.error().message;
  EXPECT_EQ(recoloured->road, dx::DxfSaveRoad::Delta);
  auto layer_file = imp::read_dxf_file(tmp / "layer.dxf");
  ASSERT_TRUE(layer_file);
  const tarsk::DxfLayer* layer = layer_file->layer_mut(layer_name);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->true_color, 0x010203);
  EXPECT_EQ(section_records(read_file(tmp / "layer.dxf"), "OBJECTS"), section_records(before, "OBJECTS"));

  // A block edit cannot travel (the source's blocks are written as read): the full export
  // writes the drawing and the baseline goes.
  ASSERT_FALSE(doc.blocks.empty());
  doc.blocks.begin()->second.base_point.x += 1.0;
  auto full = dx::save_dxf(doc, *opened->source_dxf, tmp / "block.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(full) << full.error().message;
  EXPECT_EQ(full->road, dx::DxfSaveRoad::Full);
  EXPECT_FALSE(baseline);
  audit_with_ezdxf(tmp.path(), 7);
}

TEST(SaveDxf, DeltaSaveNeverKeepsAnEditedBlockAsRead) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/2000_entities-2d.dxf");
  auto opened = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(opened);
  ASSERT_TRUE(opened->source_dxf);
  Document& doc = opened->document;
  std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(doc);
  dx::DxfSaveOptions options;
  options.change_baseline = &baseline;

  // A line inside a block moved: the count and the base point stay, the contents do not.
  std::string block_name;
  docs::block::Line* line = nullptr;
  for (auto& [name, def] : doc.blocks) {
    for (auto& record : def.entities) {
      if (auto* l = std::get_if<docs::block::Line>(&record); l != nullptr && !name.starts_with('*')) {
        block_name = name;
        line = l;
        break;
      }
    }
    if (line != nullptr) break;
  }
  ASSERT_NE(line, nullptr) << "no block with a line";
  line->end.x += 0.5;
  const double moved_x = line->end.x;

  TempDir tmp;
  auto saved = dx::save_dxf(doc, *opened->source_dxf, tmp / "block.dxf", tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_NE(saved->road, dx::DxfSaveRoad::Delta);
  auto reopened = imp::import_dxf((tmp / "block.dxf").string(), {});
  ASSERT_TRUE(reopened);
  const auto it = reopened->document.blocks.find(block_name);
  ASSERT_NE(it, reopened->document.blocks.end());
  const bool found = std::any_of(it->second.entities.begin(), it->second.entities.end(), [&](const auto& r) {
    const auto* l = std::get_if<docs::block::Line>(&r);
    return l != nullptr && std::abs(l->end.x - moved_x) < 1e-9;
  });
  EXPECT_TRUE(found) << "the moved line of block " << block_name << " was not saved";
}

TEST(SaveDxf, BackupIsTheFormerFileAndNoneOnFirstSave) {
  TempDir tmp;
  const Document doc = small_drawing();
  const fs::path target = tmp / "plan.dxf";
  auto first = dx::save_dxf(doc, target, tarsk::DxfVersion::R2018);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_FALSE(first->backup);
  EXPECT_EQ(first->entities, 2u);
  const std::string before = read_file(target);

  auto second = dx::save_dxf(doc, target, tarsk::DxfVersion::R12);
  ASSERT_TRUE(second) << second.error().message;
  ASSERT_TRUE(second->backup);
  EXPECT_EQ(*second->backup, tmp / "plan.bak");
  EXPECT_EQ(read_file(tmp / "plan.bak"), before);
  EXPECT_NE(read_file(target), before);
  EXPECT_FALSE(fs::exists(tmp / "plan.dxf.orvotmp"));
}

TEST(SaveDxf, BinarySaveOpensAgain) {
  TempDir tmp;
  const Document doc = small_drawing();
  dx::DxfSaveOptions binary;
  binary.binary = true;
  auto saved = dx::save_dxf(doc, tmp / "b.dxf", tarsk::DxfVersion::R2018, binary);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_TRUE(read_file(tmp / "b.dxf").starts_with("AutoCAD Binary DXF"));
  auto back = imp::import_dxf((tmp / "b.dxf").string(), {});
  ASSERT_TRUE(back);
  EXPECT_EQ(counts_by_type(back->document), counts_by_type(doc));
}

TEST(SaveDxf, BackupPathsAndAutosaveFolder) {
  EXPECT_EQ(dx::backup_path_for("/a/Site.dwg"), fs::path("/a/Site.bak"));
  EXPECT_EQ(dx::backup_path_for("/a/Site"), fs::path("/a/Site.bak"));
  const fs::path autosave = dx::default_autosave_folder();
  EXPECT_TRUE(dx::is_in_autosave_folder(autosave / "x.dxf", ""));
  EXPECT_FALSE(dx::is_in_autosave_folder(autosave.parent_path() / "talvern_autosave2" / "x.dxf", ""));
  EXPECT_TRUE(dx::is_in_autosave_folder("/srv/auto/x.dxf", "  /srv/auto  "));
  EXPECT_FALSE(dx::is_in_autosave_folder("/srv/other/x.dxf", "   "));
}

TEST(SaveDxf, AutosaveFiresOnItsIntervalAndWritesATimestampedCopy) {
  dx::AutosaveClock clock;
  EXPECT_FALSE(clock.advance(100.0, 300.0));
  EXPECT_FALSE(clock.advance(199.5, 300.0));
  EXPECT_TRUE(clock.advance(0.5, 300.0));
  EXPECT_EQ(clock.elapsed, 0.0);
  EXPECT_FALSE(clock.advance(299.0, 300.0));

  TempDir tmp;
  Document doc = small_drawing();
  doc.mark_dirty();
  const fs::path folder = tmp / "auto" / "nested";
  auto untitled = dx::autosave_dxf(doc, std::nullopt, folder.string(), 1700000000);
  ASSERT_TRUE(untitled);
  EXPECT_FALSE(*untitled);

  auto first = dx::autosave_dxf(doc, fs::path("/work/site plan.dxf"), "  " + folder.string() + " ", 1700000000);
  ASSERT_TRUE(first) << first.error().message;
  ASSERT_TRUE(*first);
  EXPECT_EQ(**first, folder / "site plan_1700000000.dxf");
  EXPECT_TRUE(fs::is_regular_file(**first));
  // A second autosave over the same name makes no backup inside the autosave folder.
  ASSERT_TRUE(dx::autosave_dxf(doc, fs::path("/work/site plan.dxf"), folder.string(), 1700000000));
  EXPECT_FALSE(fs::exists(folder / "site plan_1700000000.bak"));
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(dx::autosave_file_name(fs::path("/x/"), 5), "untitled_5.dxf");

  // The frame loop's step: frames add up to the interval, then one copy is written; switched off,
  // nothing runs however long it waits.
  dx::AutosaveClock frames;
  const std::string dir = (tmp / "frames").string();
  dx::AutosaveFrame frame{true, 0.5, 1.0, dir, 1700000100};
  EXPECT_FALSE(dx::autosave_on_frame(frames, frame, doc, fs::path("/work/a.dxf")));
  auto ran = dx::autosave_on_frame(frames, frame, doc, fs::path("/work/a.dxf"));
  ASSERT_TRUE(ran);
  ASSERT_TRUE(*ran) << ran->error().message;
  EXPECT_TRUE(fs::is_regular_file(tmp / "frames" / "a_1700000100.dxf"));
  frame.enabled = false;
  frame.frame_seconds = 1000.0;
  EXPECT_FALSE(dx::autosave_on_frame(frames, frame, doc, fs::path("/work/a.dxf")));
}

TEST(SaveDxf, RefusesToReplaceAFileOfAnotherFormatOrThePartlyOpenedSource) {
  TempDir tmp;
  Document doc = small_drawing();
  const fs::path other = tmp / "plan.dwg";
  write_file(other, std::string("AC1032\0\0\0\0\0", 11));
  auto refused = dx::save_dxf(doc, other, tarsk::DxfVersion::R2018);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, dx::DxfSaveErrorKind::OtherFormat);
  EXPECT_EQ(read_file(other), std::string("AC1032\0\0\0\0\0", 11));
  dx::DxfSaveOptions confirmed;
  confirmed.replace_other_format = true;
  EXPECT_TRUE(dx::save_dxf(doc, other, tarsk::DxfVersion::R2018, confirmed));

  const fs::path source = tmp / "source.dxf";
  ASSERT_TRUE(dx::save_dxf(doc, source, tarsk::DxfVersion::R2018));
  const std::string source_bytes = read_file(source);
  doc.file_path = source.string();
  doc.partial_load_layers = std::set<std::string>{"0"};
  auto partial = dx::save_dxf(doc, source, tarsk::DxfVersion::R2018);
  ASSERT_FALSE(partial);
  EXPECT_EQ(partial.error().kind, dx::DxfSaveErrorKind::PartialDrawing);
  EXPECT_EQ(read_file(source), source_bytes);
  EXPECT_TRUE(dx::save_dxf(doc, tmp / "elsewhere.dxf", tarsk::DxfVersion::R2018));
}

TEST(SaveDxf, FailedWriteLeavesThePreviousFileByteIdentical) {
  TempDir tmp;
  const Document doc = small_drawing();
  const fs::path folder = tmp / "locked";
  fs::create_directory(folder);
  const fs::path target = folder / "plan.dxf";
  ASSERT_TRUE(dx::save_dxf(doc, target, tarsk::DxfVersion::R2018));
  const std::string before = read_file(target);

  // A folder that cannot be written; the superuser writes through permission bits, so the
  // temporary file's name is also taken by a folder the writer cannot replace.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const bool root = ::geteuid() == 0;
  if (root) {
    fs::create_directory(folder / "plan.dxf.orvotmp");
    write_file(folder / "plan.dxf.orvotmp" / "keep", "x");
  }
  Document changed = small_drawing();
  changed.add_entity(std::make_unique<ent::Line>(changed.next_entity_id(), 1, 1, 2, 2));
  auto failed = dx::save_dxf(changed, target, tarsk::DxfVersion::R2018);
  fs::permissions(folder, fs::perms::owner_all);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, dx::DxfSaveErrorKind::Write);
  EXPECT_NE(failed.error().message.find("plan.dxf"), std::string::npos);
  EXPECT_EQ(read_file(target), before);
}


// A disk that fills up midway: the process may write only so many bytes to one file (the
// write fails with EFBIG once the limit is reached, as on a full disk).
TEST(SaveDxf, WriteFailingMidwayLeavesThePreviousFileByteIdenticalAndNoTemporaryFile) {
  TempDir tmp;
  const fs::path target = tmp / "plan.dxf";
  ASSERT_TRUE(dx::save_dxf(small_drawing(), target, tarsk::DxfVersion::R2018));
  const std::string before = read_file(target);
  Document big("big");
  for (int i = 0; i < 20000; ++i) {
    big.add_entity(std::make_unique<ent::Line>(big.next_entity_id(), i, 0, i + 1, 1));
  }

  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = static_cast<rlim_t>(before.size() * 2 + 4096);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  dx::DxfSaveOptions options;
  options.create_backup = false;
  auto failed = dx::save_dxf(big, target, tarsk::DxfVersion::R2018, options);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  ASSERT_FALSE(failed) << "the limit did not stop the write";
  EXPECT_EQ(failed.error().kind, dx::DxfSaveErrorKind::Write);
  EXPECT_EQ(failed.error().message.rfind("Failed to save 'plan.dxf': ", 0), 0u) << failed.error().message;
  EXPECT_EQ(read_file(target), before);
  EXPECT_FALSE(fs::exists(tmp / "plan.dxf.orvotmp"));
}

TEST(SaveDxf, NoBackupWhenTheOptionIsOff) {
  TempDir tmp;
  const fs::path target = tmp / "plan.dxf";
  dx::DxfSaveOptions options;
  options.create_backup = false;
  ASSERT_TRUE(dx::save_dxf(small_drawing(), target, tarsk::DxfVersion::R2018, options));
  auto second = dx::save_dxf(small_drawing(), target, tarsk::DxfVersion::R2018, options);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->backup);
  EXPECT_FALSE(fs::exists(tmp / "plan.bak"));
}

}  // namespace

namespace {

// What the autopurge before a save may remove: only names nothing uses, looked for in blocks
// (followed through nested references), every space and the dimension styles too.
TEST(SaveDxf, PurgeRemovesOnlyWhatNothingUses) {
  namespace docs = orvo::core::document;
  Document doc("purge");
  for (const char* name : {"Walls", "Unused", "InBlock", "Current"}) {
    docs::Layer l;
    l.name = name;
    doc.layers.add(std::move(l));
  }
  doc.layers.current = "Current";
  for (const char* name : {"Notes", "Spare", "DimText"}) {
    docs::TextStyle style;
    style.name = name;
    doc.text_styles.styles.emplace(name, style);
  }
  docs::DimensionStyle dims("Plan");
  dims.text.text_style = "DimText";
  doc.dimension_styles.styles.emplace("Plan", dims);

  docs::BlockDefinition a;
  a.name = "A";
  docs::block::Insert nested;
  nested.block_name = "b";  // another letter case than the definition's name
  a.entities.push_back(nested);
  docs::block::Line on_layer;
  on_layer.layer = "InBlock";
  a.entities.push_back(on_layer);
  doc.blocks.emplace("A", a);
  docs::BlockDefinition b;
  b.name = "B";
  docs::block::Text label;
  label.style = "Notes";
  b.entities.push_back(label);
  doc.blocks.emplace("B", b);
  docs::BlockDefinition c;
  c.name = "C";
  doc.blocks.emplace("C", c);
  docs::BlockDefinition anonymous;
  anonymous.name = "*U1";
  doc.blocks.emplace("*U1", anonymous);
  auto insert = std::make_unique<ent::Insert>(doc.next_entity_id(), "A", 0.0, 0.0);
  insert->properties_mut().layer = "walls";
  doc.add_entity(std::move(insert));

  const dx::PurgeCounts counts = dx::purge_unused(doc);
  EXPECT_EQ(counts.blocks, 1u);
  EXPECT_EQ(counts.layers, 1u);
  EXPECT_EQ(counts.text_styles, 1u);
  for (const char* kept : {"A", "B", "*U1"}) EXPECT_TRUE(doc.blocks.contains(kept)) << kept;
  EXPECT_FALSE(doc.blocks.contains("C"));
  for (const char* kept : {"0", "Walls", "InBlock", "Current"}) EXPECT_NE(doc.layers.get(kept), nullptr) << kept;
  EXPECT_EQ(doc.layers.get("Unused"), nullptr);
  for (const char* kept : {"Notes", "DimText"}) EXPECT_TRUE(doc.text_styles.styles.contains(kept)) << kept;
  EXPECT_FALSE(doc.text_styles.styles.contains("Spare"));
  EXPECT_EQ(dx::purge_unused(doc).total(), 0u);
}

}  // namespace

namespace {

TEST(SaveDxf, DrawingHistoryKeepsTheNewestFifty) {
  std::vector<dx::DrawingHistoryEntry> history;
  for (int i = 0; i < 51; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 'd');
    name.append(".dxf");
    dx::push_drawing_history(history, {fs::path(name), {}});
  }
  ASSERT_EQ(history.size(), 50u);
  EXPECT_EQ(history.front().path, fs::path("d1.dxf"));
  EXPECT_EQ(history.back().path, fs::path("d50.dxf"));
}

}  // namespace
