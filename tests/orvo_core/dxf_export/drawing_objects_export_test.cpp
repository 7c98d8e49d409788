// What a full save writes besides entities and tables: the drawing's own multiline and table
// styles, the marks of complex linetypes, the gaps of broken dimensions and the drawing summary.
// Each comes back equal from a reopen of the saved file, which an independent reader audits clean.

#include <orvo/cad/dxf/export/change_baseline.hpp>
#include <orvo/cad/dxf/export/save_dxf.hpp>
#include <orvo/cad/dxf/export/summary_export.hpp>
#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/table.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <map>
#include <string>
#include <vector>

namespace orvo::core::document {
// Readable failures.
void PrintTo(const LinetypeMark& m, std::ostream* os) {
  *os << "{" << m.style << "|" << m.text_style << "|";
  if (const auto* t = std::get_if<std::string>(&m.content)) *os << "text " << *t;
  else *os << "shape " << std::get<std::uint16_t>(m.content);
  *os << " seg " << m.segment << " s " << m.scale << " r " << m.rotation << " " << m.x_offset << "," << m.y_offset
      << (m.absolute_rotation ? " abs" : "") << (m.upright ? " up" : "") << "}";
}
void PrintTo(const MLineStyle& m, std::ostream* os) {
  *os << "{" << m.name << "|" << m.description << "| " << m.elements.size() << " el, flags " << m.flags << ", "
      << m.start_angle << "/" << m.end_angle << " 46 " << m.value_46 << " fill " << m.fill_color << " 74 " << m.value_74
      << (m.show_miters ? " miters" : "") << (m.value_72 ? " 72" : "") << (m.value_73 ? " 73" : "") << "}";
}
}  // namespace orvo::core::document

namespace {

namespace fs = std::filesystem;
namespace imp = orvo::cad::dxf::import;
namespace dx = orvo::cad::dxf::dxf_export;
namespace ent = orvo::cad::entities;
namespace docs = orvo::core::document;
using docs::Document;
using talvern::test::TempDir;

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

// Styles compared without the handle the file gave them: a reopen of a drawing made here gives
// them one.
template <class Style>
std::map<std::string, Style> without_handles(std::map<std::string, Style> styles) {
  for (auto& [name, s] : styles) s.handle = 0;
  return styles;
}

std::map<std::string, docs::LinetypeMarks> marks_of(const Document& doc) {
  std::map<std::string, docs::LinetypeMarks> out;
  for (const auto& [name, marks] : doc.linetype_marks) {
    if (marks && !marks->empty()) out[name] = *marks;
  }
  return out;
}

std::vector<std::vector<std::pair<ent::Point2, ent::Point2>>> breaks_of(const Document& doc) {
  std::vector<std::vector<std::pair<ent::Point2, ent::Point2>>> out;
  for (const auto& [id, e] : doc.entities()) {
    if (const auto* d = ent::entity_cast<ent::Dimension>(*e); d != nullptr && !d->breaks.empty()) out.push_back(d->breaks);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.front().first.x < b.front().first.x; });
  return out;
}

Document drawing_with_objects() {
  Document doc("objects");
  docs::MLineStyle walls;
  walls.name = "WALLS";
  walls.description = "Cavity wall";
  walls.elements = {{"", 0.75, 1}, {"DASHED", 0.0, 256}, {"", -0.75, 5}};
  walls.flags = 0x10 | 0x100;  // start square cap, end square cap
  walls.start_angle = 45.0;
  walls.fill_color = 3;
  doc.mline_styles["WALLS"] = walls;
  docs::MLineStyle spare = walls;
  spare.name = "SPARE";  // named by no multiline: still written
  spare.elements = {{"", 0.5, 256}, {"", -0.5, 256}};
  doc.mline_styles["SPARE"] = spare;
  doc.add_entity(std::make_unique<ent::MLine>(doc.next_entity_id(), std::vector<ent::Point2>{{0, 0}, {10, 0}},
                                              std::vector<ent::Point2>{{0, 1}, {0, 1}}, std::vector<double>{0.75, 0.0, -0.75}));
  for (const auto& [id, e] : doc.entities()) {
    if (auto* m = ent::entity_cast<ent::MLine>(*doc.entity_mut(id))) m->style_name = "WALLS";
  }

  docs::TableStyle schedule = docs::TableStyle::named("Door schedule");
  schedule.description = "Doors by floor";
  schedule.data_text_height = 1.8;
  schedule.title_text_height = 5.0;
  schedule.cell_margin = 0.75;
  schedule.title_fill_color = docs::table_palette_color(2);
  schedule.header_text_color = docs::table_palette_color(1);
  schedule.border_color = docs::table_palette_color(4);
  schedule.border_width = docs::border_width_from_lineweight(50);
  schedule.border_mode = 3;
  schedule.data_alignment = 0;
  schedule.title_alignment = 2;
  doc.table_styles[schedule.name] = schedule;
  doc.table_styles["Standard"] = docs::TableStyle::named("Standard");

  doc.linetype_dashes["GAS_LINE"] = {0.5, -0.2, 0.0, -0.2};
  docs::LinetypeMark gas;
  gas.style = "txt";
  gas.text_style = "STANDARD";
  gas.content = std::string("GAS");
  gas.segment = 1;
  gas.scale = 0.1;
  gas.y_offset = -0.05;
  gas.upright = true;
  docs::LinetypeMark box;
  box.style = "ltypeshp.shx";
  box.content = std::uint16_t{132};
  box.segment = 3;
  box.rotation = 0.5;
  box.absolute_rotation = true;
  box.x_offset = 0.1;
  doc.set_linetype_shapes("GAS_LINE", {gas, box});

  for (double x : {0.0, 40.0}) {
    auto dim = std::make_unique<ent::Dimension>(doc.next_entity_id());
    dim->ext1 = {x, 0};
    dim->ext2 = {x + 20, 0};
    dim->dim_line_point = {x + 20, 5};
    dim->breaks = {{{x + 4, 5}, {x + 6.5, 5}}, {{x + 12.25, 5}, {x + 13, 5}}};
    doc.add_entity(std::move(dim));
  }

  doc.summary.title = "Ground floor";
  doc.summary.author = "J. Drafter";
  doc.summary.subject = "Plan";
  doc.summary.keywords = "doors; walls";
  doc.summary.comments = "First line\nSecond ^ line";
  doc.summary.hyperlink_base = "https://example.org/plans/";
  doc.summary.custom_properties = {{"Client", "North & Co"}, {"Sheet", "A-101"}};
  return doc;
}

TEST(DrawingObjectsExport, StylesMarksBreaksAndSummaryComeBackFromAFullSave) {
  const Document doc = drawing_with_objects();
  TempDir tmp;
  for (const auto version : {tarsk::DxfVersion::R2018, tarsk::DxfVersion::R2000}) {
    const fs::path file = tmp / (version == tarsk::DxfVersion::R2018 ? "objects2018.dxf" : "objects2000.dxf");
    SCOPED_TRACE(file.filename().string());
    auto saved = dx::save_dxf(doc, file, version);
    ASSERT_TRUE(saved) << saved.error().message;
    auto back = imp::import_dxf(file.string(), {});
    ASSERT_TRUE(back);
    const Document& d = back->document;
    // The writer adds its own "Standard" multiline style beside the drawing's.
    auto styles = without_handles(d.mline_styles);
    styles.erase("STANDARD");
    EXPECT_EQ(styles, without_handles(doc.mline_styles));
    EXPECT_EQ(without_handles(d.table_styles), without_handles(doc.table_styles));
    EXPECT_EQ(marks_of(d), marks_of(doc));
    EXPECT_EQ(breaks_of(d), breaks_of(doc));
    EXPECT_EQ(d.summary, doc.summary);
    expect_audit_clean(file);
  }
}

TEST(DrawingObjectsExport, SummaryValuesStayOnOneLine) {
  EXPECT_EQ(dx::caret_encoded("a\nb\r^c\t"), "a^Jb^M^ c^I");
  EXPECT_TRUE(dx::dwgprops_pairs({}).empty());
  docs::DrawingSummary many;
  for (int i = 0; i < 12; ++i) many.custom_properties.push_back({"P" + std::to_string(i), "v"});
  // Ten slots: the record keeps the first ten and says nothing it cannot hold.
  const auto pairs = dx::dwgprops_pairs(many);
  std::size_t named = 0;
  for (const auto& p : pairs) named += p.code >= 300 && p.code <= 309 && p.value != "=" ? 1 : 0;
  EXPECT_EQ(named, 10u);
  EXPECT_EQ(docs::summary_from_dwgprops([&] {
              std::vector<std::pair<int, std::string>> items;
              for (const auto& p : pairs) items.emplace_back(p.code, p.value);
              return items;
            }())->custom_properties.size(),
            10u);
}

// Every real drawing: what it keeps of these comes back equal from a full save, and a table
// still names a style the file holds.
TEST(DrawingObjectsExport, RealDrawingsKeepTheirStylesMarksAndSummary) {
  TALVERN_REQUIRE_TESTDATA(folder, "dxf");
  TempDir tmp;
  std::size_t styled = 0, marked = 0, summarised = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".dxf") continue;
    auto opened = imp::import_dxf(entry.path().string(), {});
    if (!opened) continue;
    const Document& doc = opened->document;
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path out = tmp.path() / entry.path().filename();
    auto saved = dx::save_dxf(doc, out, tarsk::DxfVersion::R2018);
    ASSERT_TRUE(saved) << saved.error().message;
    auto back = imp::import_dxf(out.string(), {});
    ASSERT_TRUE(back);
    const Document& d = back->document;
    // A file holding only "Standard" gets the writer's own, spelled so.
    auto styles = without_handles(d.mline_styles), before = without_handles(doc.mline_styles);
    if (!before.contains("STANDARD")) styles.erase("STANDARD");
    for (auto* m : {&styles, &before}) {
      if (m->contains("STANDARD")) (*m)["STANDARD"].name = "STANDARD";
    }
    EXPECT_EQ(styles, before);
    EXPECT_EQ(without_handles(d.table_styles), without_handles(doc.table_styles));
    // A mark whose font the source did not resolve names one the saved file holds.
    auto marks = marks_of(d);
    for (auto& [name, list] : marks) {
      const auto it = doc.linetype_marks.find(name);
      for (std::size_t i = 0; it != doc.linetype_marks.end() && i < list.size() && i < it->second->size(); ++i) {
        const docs::LinetypeMark& was = (*it->second)[i];
        if (was.style.empty() && was.text_style.empty()) {
          EXPECT_FALSE(list[i].style.empty());
          list[i].style.clear();
          list[i].text_style.clear();
        }
      }
    }
    EXPECT_EQ(marks, marks_of(doc));
    EXPECT_EQ(d.summary, doc.summary);
    styled += doc.table_styles.size() + doc.mline_styles.size() > 1 ? 1 : 0;
    marked += marks_of(doc).empty() ? 0 : 1;
    summarised += doc.summary == docs::DrawingSummary{} ? 0 : 1;
    for (const auto& [id, e] : d.entities()) {
      const auto* t = ent::entity_cast<ent::Table>(*e);
      if (t == nullptr || t->table_style_handle.empty() || d.table_styles.empty()) continue;
      bool named = false;
      for (const auto& [name, s] : d.table_styles) named = named || fmt::format("{:X}", s.handle) == t->table_style_handle;
      EXPECT_TRUE(named) << "a table names style " << t->table_style_handle;
    }
  }
  std::cout << "drawings with styles " << styled << ", linetype marks " << marked << ", a summary " << summarised << "\n";
  EXPECT_GT(styled, 0u);
  EXPECT_GT(marked, 0u);
}

// A save into the parsed source writes its objects and table records as read: an edit to any of
// these must not be lost to that road.
TEST(DrawingObjectsExport, SaveIntoTheSourceKeepsEditsOfTheseObjects) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/2000_entities-2d.dxf");
  const std::vector<std::pair<const char*, std::function<void(Document&)>>> edits{
      {"summary", [](Document& d) { d.summary.title = "Edited title"; }},
      {"multiline style", [](Document& d) { d.mline_styles["WALLS"] = drawing_with_objects().mline_styles["WALLS"]; }},
      {"table style", [](Document& d) { d.table_styles["Door schedule"] = docs::TableStyle::named("Door schedule"); }},
      {"linetype marks", [](Document& d) {
         d.linetype_dashes["GAS_LINE"] = {0.5, -0.2};
         docs::LinetypeMark m;
         m.style = "txt";
         m.text_style = "STANDARD";
         m.content = std::string("GAS");
         m.segment = 1;
         d.set_linetype_shapes("GAS_LINE", {m});
       }},
      {"dimension breaks", [](Document& d) {
         auto dim = std::make_unique<ent::Dimension>(d.next_entity_id());
         dim->ext2 = {20, 0};
         dim->dim_line_point = {20, 5};
         dim->breaks = {{{4, 5}, {6, 5}}};
         d.add_entity(std::move(dim));
       }},
  };
  TempDir tmp;
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    auto opened = imp::import_dxf(file.string(), {});
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->source_dxf);
    Document& doc = opened->document;
    std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(doc);
    dx::DxfSaveOptions options;
    options.change_baseline = &baseline;
    edit(doc);
    const fs::path out = tmp.path() / "edited.dxf";
    auto saved = dx::save_dxf(doc, *opened->source_dxf, out, tarsk::DxfVersion::R2018, options);
    ASSERT_TRUE(saved) << saved.error().message;
    auto back = imp::import_dxf(out.string(), {});
    ASSERT_TRUE(back);
    const Document& d = back->document;
    EXPECT_EQ(d.summary, doc.summary);
    EXPECT_EQ(without_handles(d.table_styles), without_handles(doc.table_styles));
    EXPECT_EQ(marks_of(d), marks_of(doc));
    EXPECT_EQ(breaks_of(d), breaks_of(doc));
    EXPECT_EQ(d.mline_styles.contains("WALLS"), doc.mline_styles.contains("WALLS"));
  }
}

}  // namespace
