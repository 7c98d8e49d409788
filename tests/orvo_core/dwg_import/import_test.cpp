// Opening DWG files as documents, end to end: every real file of the test data, the agreement with
// the DXF copy of the same drawing, and damaged input.

#include <orvo/cad/dwg/header.hpp>
#include <orvo/cad/dwg/import.hpp>
#include <orvo/cad/dwg/leader_annotations.hpp>
#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/helix.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/underlay.hpp>

#include <kit/text/ascii.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;
namespace dwg = orvo::cad::dwg;
namespace imp = orvo::cad::dxf::import;
using orvo::core::document::Document;

std::vector<fs::path> files_with_extension(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::map<std::string, std::uint64_t> entity_types(const Document& doc) {
  std::map<std::string, std::uint64_t> types;
  for (const auto& [id, e] : doc.entities()) ++types[std::string(e->type_name())];
  return types;
}

template <class Map>
std::string counts_text(const Map& counts) {
  std::string out;
  for (const auto& [name, n] : counts) {
    if (!out.empty()) out.append(", ");
    out.append(name).append(" ").append(std::to_string(n));
  }
  return out.empty() ? "-" : out;
}

// One row of the table the import test prints: entities per type in the document, then what did
// not arrive and why.
std::string table_row(const fs::path& file, const dwg::ImportedDwgDrawing& r) {
  std::ostringstream row;
  row << file.filename().string() << " | " << counts_text(entity_types(r.drawing.document));
  if (!r.not_carried.empty()) row << " | no document form (ACIS: solid data, OTHER: helix/surface/field, UNSUPPORTED: raw record): " << counts_text(r.not_carried);
  if (!r.drawing.entity_stats.detail.unsupported.empty()) row << " | no document kind yet: " << counts_text(r.drawing.entity_stats.detail.unsupported);
  if (!r.drawing.entity_stats.detail.failed.empty()) row << " | conversion failed: " << counts_text(r.drawing.entity_stats.detail.failed);
  if (!r.drawing.dropped_block_entities.empty()) row << " | dropped from blocks: " << counts_text(r.drawing.dropped_block_entities);
  if (r.decode_failures != 0) row << " | records not decoded: " << r.decode_failures;
  if (r.unrecognised_records != 0) row << " | records of unknown type: " << r.unrecognised_records;
  return row.str();
}

std::set<std::string> upper_names(const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (std::string n : names) {
    for (char& c : n) c = kit::ascii_upper(c);
    out.insert(std::move(n));
  }
  return out;
}

std::vector<std::string> layer_names(const Document& doc) {
  std::vector<std::string> out;
  for (const auto& layer : doc.layers.layers) out.push_back(layer.name);
  return out;
}

std::vector<std::string> block_names(const Document& doc) {
  std::vector<std::string> out;
  for (const auto& [name, block] : doc.blocks) {
    // The space blocks are structure, not content; the two formats spell their numbering differently.
    const std::string upper = *upper_names({name}).begin();
    if (upper.starts_with("*MODEL_SPACE") || upper.starts_with("*PAPER_SPACE")) continue;
    out.push_back(name);
  }
  return out;
}

template <class T>
std::string difference_text(const std::set<T>& a, const std::set<T>& b) {
  std::string out;
  for (const T& x : a) {
    if (!b.contains(x)) out += (out.empty() ? "" : ", ") + x;
  }
  return out.empty() ? "-" : out;
}

TEST(DwgImport, EveryTestFileOpensWithItsCountsListed) {
  TALVERN_REQUIRE_TESTDATA(folder, "dwg");
  const auto files = files_with_extension(folder, ".dwg");
  ASSERT_FALSE(files.empty());
  std::cout << "file | entities per type | what did not arrive\n";
  for (const fs::path& file : files) {
    auto r = dwg::import_dwg_document(file.string());
    ASSERT_TRUE(r.has_value()) << file << ": " << r.error().to_string();
    std::cout << table_row(file, *r) << "\n";
    EXPECT_EQ(r->drawing.document.name, file.stem().string());
    EXPECT_EQ(r->drawing.document.file_path, file.string());
    ASSERT_TRUE(r->dwg_source.has_value());
    EXPECT_FALSE(r->dwg_source->source_bytes.empty());
    EXPECT_EQ(r->source_dwg_version, dwg::source_version_code(r->dwg_source->version));
    // What the bridge did not carry must show up as an incomplete import, never as a clean one.
    if (!r->not_carried.empty() || r->decode_failures != 0) {
      EXPECT_TRUE(r->incomplete()) << file;
    }
  }
}

TEST(DwgImport, SequentialAndParallelGiveTheSameDocument) {
  for (const char* relative : {"dwg/sample_AC1032.dwg", "dwg/2018_Dynblocks.dwg", "dwg/dim_radial_tutorial.dwg"}) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto one = dwg::import_dwg_document(path->string(), imp::ImportThreading::Sequential);
    auto many = dwg::import_dwg_document(path->string(), imp::ImportThreading::Parallel);
    ASSERT_TRUE(one.has_value() && many.has_value()) << relative;
    EXPECT_EQ(entity_types(one->drawing.document), entity_types(many->drawing.document)) << relative;
    EXPECT_EQ(one->drawing.document.blocks.size(), many->drawing.document.blocks.size()) << relative;
    EXPECT_EQ(one->drawing.entity_stats, many->drawing.entity_stats) << relative;
  }
}

TEST(DwgImport, VersionCodesOfRealFiles) {
  const std::pair<const char*, std::uint8_t> cases[] = {
      {"dwg/example_r13.dwg", 6},  {"dwg/example_r14.dwg", 6},  {"dwg/example_2000.dwg", 5},
      {"dwg/example_2004.dwg", 4}, {"dwg/example_2007.dwg", 3}, {"dwg/example_2010.dwg", 2},
      {"dwg/example_2013.dwg", 1}, {"dwg/example_2018.dwg", 0},
  };
  for (const auto& [relative, code] : cases) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto r = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(r.has_value()) << relative << ": " << r.error().to_string();
    EXPECT_EQ(r->source_dwg_version, code) << relative;
  }
}

// Entity types whose counts may differ between the DWG and the DXF copy of a drawing, with the
// reason, and the labels of the import's own report (or the document types) that must account
// for what the DWG import lacks (none: a difference of the test files themselves). `file` limits an entry to one drawing.
struct KnownDifference {
  const char* type;
  const char* file;
  const char* reason;
  std::vector<std::string> accounted_by;
};
const KnownDifference kKnownTypeDifferences[] = {
    {"ACAD_PROXY_ENTITY", "", "the R13/R14 DXF copies hold proxies that the DWG import decodes as the newer kind", {"UNSUPPORTED", "MULTILEADER", "MLeader"}},
    {"Arc Length Dimension", "", "R13/R14 DXF copies keep arc length dimensions as proxies drawn by block references", {}},
    {"Light", "", "R13/R14 DXF copies keep lights as proxies", {}},
    {"Table", "example_r13", "R13/R14 DXF copies keep tables as proxies drawn by block references", {}},
    {"Table", "example_r14", "R13/R14 DXF copies keep tables as proxies drawn by block references", {}},
    {"Block Reference", "", "R13/R14 DXF copies draw their proxies through extra anonymous block references", {}},
    {"Table", "sample_AC1032", "one table of the R2010 and later copies holds a cell content kind the reader does not decode; it is reported, not drawn", {"UNSUPPORTED"}},
    {"MLeader", "", "the DXF import has no conversion for multileaders yet; the DWG import converts them itself", {}},
    {"Mesh", "", "the DXF import has no conversion for subdivision meshes yet; the DWG import converts them itself", {}},
    {"PlaneSurface", "", "the DXF import has no conversion for surfaces yet; the DWG import converts them itself", {}},
    {"ExtrudedSurface", "", "the DXF import has no conversion for surfaces yet; the DWG import converts them itself", {}},
    {"RevolvedSurface", "", "the DXF import has no conversion for surfaces yet; the DWG import converts them itself", {}},
    {"SweptSurface", "", "the DXF import has no conversion for surfaces yet; the DWG import converts them itself", {}},
    {"LoftedSurface", "", "the DXF import has no conversion for surfaces yet; the DWG import converts them itself", {}},
    {"Helix", "", "the DXF import has no conversion for helices yet; the DWG import converts them itself", {}},
    {"Section", "", "the DXF import has no conversion for section planes yet; the DWG import converts them itself", {}},
};

const KnownDifference* known_difference(std::string_view type, std::string_view file) {
  for (const KnownDifference& k : kKnownTypeDifferences) {
    if (k.type == type && (*k.file == '\0' || k.file == file)) return &k;
  }
  return nullptr;
}

// Drawings whose extents differ although every entity arrived, with the reason.
const std::map<std::string, std::string> kKnownExtentDifferences = {
    // The DWG is right: the dimension's geometry block *D3 in both files draws no text, as " "
    // says. The converter that wrote the DXF copy dropped the blank, and an empty override means
    // "show the measured value", whose text box reaches higher.
    {"2000_entities-2d", "the aligned dimension's text override is \" \" (no text) in the DWG; the DXF copy lost the blank (empty: the measured value)"},
};

// Layers one copy has and the other lacks, by file, with the reason.
const std::map<std::string, std::string> kKnownLayerDifferences = {
    {"2018_Leader", "the DXF copy has a layer \"0 @ 1\" that the DWG file's layer table does not hold (it has \"0\" only)"},
};

std::uint64_t reported(const dwg::ImportedDwgDrawing& r, const std::vector<std::string>& labels) {
  std::uint64_t n = 0;
  for (const std::string& label : labels) {
    for (const auto& [l, count] : r.not_carried) {
      if (l == label) n += count;
    }
    const auto& unsupported = r.drawing.entity_stats.detail.unsupported;
    if (auto it = unsupported.find(label); it != unsupported.end()) n += it->second;
    // A kind the DWG import decodes and converts where the other copy holds a proxy.
    for (const auto& [id, e] : r.drawing.document.entities()) n += e->type_name() == label ? 1 : 0;
  }
  return n;
}

// Anonymous blocks are renumbered whenever a drawing is saved, so the two copies agree on their
// count per kind (*D, *T, *U, *X ...), not on their names.
std::map<std::string, std::uint64_t> anonymous_block_kinds(const std::set<std::string>& names) {
  std::map<std::string, std::uint64_t> kinds;
  for (const std::string& n : names) {
    if (n.starts_with('*') && n.size() >= 2) ++kinds[n.substr(0, 2)];
  }
  return kinds;
}

std::set<std::string> named_blocks(const std::set<std::string>& names) {
  std::set<std::string> out;
  for (const std::string& n : names) {
    if (!n.starts_with('*')) out.insert(n);
  }
  return out;
}

bool within_relative(double a, double b, double scale) { return std::abs(a - b) <= 1e-6 * std::max(1.0, scale); }

// The box of every entity of one type in the document, or none.
std::optional<orvo::cad::entities::Bounds2D> bounds_of_type(const Document& doc, std::string_view type) {
  std::optional<orvo::cad::entities::Bounds2D> out;
  for (const auto& [id, e] : doc.entities()) {
    if (e->type_name() != type) continue;
    const auto b = e->bounds();
    if (!out) out = b;
    out->min.x = std::min(out->min.x, b.min.x);
    out->min.y = std::min(out->min.y, b.min.y);
    out->max.x = std::max(out->max.x, b.max.x);
    out->max.y = std::max(out->max.y, b.max.y);
  }
  return out;
}

// The types whose boxes differ between the two documents, to say where extents part.
std::string types_with_other_bounds(const Document& a, const Document& b, double scale) {
  std::string out;
  for (const auto& [type, n] : entity_types(b)) {
    const auto ba = bounds_of_type(a, type), bb = bounds_of_type(b, type);
    if (!ba || !bb) continue;
    if (within_relative(ba->min.x, bb->min.x, scale) && within_relative(ba->min.y, bb->min.y, scale) &&
        within_relative(ba->max.x, bb->max.x, scale) && within_relative(ba->max.y, bb->max.y, scale)) {
      continue;
    }
    out += fmt::format("{}{} ({}, {})-({}, {}) against ({}, {})-({}, {})", out.empty() ? "" : "; ", type, ba->min.x,
                       ba->min.y, ba->max.x, ba->max.y, bb->min.x, bb->min.y, bb->max.x, bb->max.y);
  }
  return out;
}

// The same drawing saved as DWG and as DXF opens as the same document. The differences that remain
// are listed with their reason, and any other difference fails.
TEST(DwgImport, AgreesWithTheDxfCopyOfTheSameDrawing) {
  TALVERN_REQUIRE_TESTDATA(dwg_folder, "dwg");
  TALVERN_REQUIRE_TESTDATA(dxf_folder, "dxf");
  int pairs = 0;
  for (const fs::path& dwg_file : files_with_extension(dwg_folder, ".dwg")) {
    const fs::path dxf_file = dxf_folder / (dwg_file.stem().string() + ".dxf");
    if (!fs::exists(dxf_file)) continue;
    ++pairs;
    auto from_dwg = dwg::import_dwg_document(dwg_file.string());
    auto from_dxf = imp::import_dxf(dxf_file.string(), {});
    ASSERT_TRUE(from_dwg.has_value()) << dwg_file;
    ASSERT_TRUE(from_dxf.has_value()) << dxf_file;
    const Document& a = from_dwg->drawing.document;
    const Document& b = from_dxf->document;
    const std::string stem = dwg_file.stem().string();

    const auto layers_a = upper_names(layer_names(a)), layers_b = upper_names(layer_names(b));
    if (layers_a != layers_b) {
      const auto known = kKnownLayerDifferences.find(stem);
      if (known == kKnownLayerDifferences.end()) {
        ADD_FAILURE() << stem << ": layers only in DWG: " << difference_text(layers_a, layers_b)
                      << "; only in DXF: " << difference_text(layers_b, layers_a);
      } else {
        std::cout << stem << ": layers differ (" << known->second << ")\n";
      }
    }
    const auto blocks_a = upper_names(block_names(a)), blocks_b = upper_names(block_names(b));
    EXPECT_EQ(named_blocks(blocks_a), named_blocks(blocks_b)) << stem;
    const auto anonymous_a = anonymous_block_kinds(blocks_a), anonymous_b = anonymous_block_kinds(blocks_b);
    for (const auto& [kind, n] : anonymous_b) {
      const std::uint64_t m = anonymous_a.contains(kind) ? anonymous_a.at(kind) : 0;
      if (m == n) continue;
      std::cout << stem << ": anonymous blocks " << kind << " DWG " << m << ", DXF " << n << "\n";
      // Only the blocks the R13/R14 DXF copies make for their proxies may differ.
      EXPECT_TRUE(kind == "*U" || kind == "*X") << stem << ": anonymous blocks " << kind << " differ";
    }

    std::set<std::string> layouts_a, layouts_b;
    for (const auto& l : a.layouts) layouts_a.insert(l.name);
    for (const auto& l : b.layouts) layouts_b.insert(l.name);
    if (layouts_a != layouts_b) {
      // The R13/R14 DXF copies hold no LAYOUT objects (the format had none); the DWG files do.
      const bool r14_copy = stem.starts_with("example_r1") || stem.starts_with("r14_");
      if (r14_copy && layouts_b == std::set<std::string>{"Model"}) {
        std::cout << stem << ": " << layouts_a.size() << " layouts in the DWG, only Model in the R13/R14 DXF copy\n";
      } else {
        ADD_FAILURE() << stem << ": layouts differ";
      }
    }

    // Header settings the DWG import reads from the header variables (the DXF copies hold their
    // reals to 16 digits).
    {
      const auto& sa = a.settings;
      const auto& sb = b.settings;
      EXPECT_NEAR(sa.ltscale, sb.ltscale, 1e-12 * std::abs(sb.ltscale)) << stem;
      EXPECT_NEAR(sa.textsize, sb.textsize, 1e-12 * std::abs(sb.textsize)) << stem;
      EXPECT_EQ(std::tie(sa.lunits, sa.luprec, sa.aunits, sa.auprec, sa.pdmode, sa.tilemode, sa.fillmode),
                std::tie(sb.lunits, sb.luprec, sb.aunits, sb.auprec, sb.pdmode, sb.tilemode, sb.fillmode))
          << stem;
      EXPECT_EQ(a.layers.current, b.layers.current) << stem;
      // Insertion units are stored from R2000 on.
      if (from_dwg->dwg_source->version >= brenk::DwgVersion::R2000) {
        EXPECT_EQ(sa.insunits, sb.insunits) << stem << ": INSUNITS";
      }
      EXPECT_EQ(std::tie(sa.centerltscale, sa.centermarkexe), std::tie(sb.centerltscale, sb.centermarkexe)) << stem << ": centre marks";
      // Without a CENTEREXE variable the DXF import derives it from MEASUREMENT, which a DWG
      // header does not hold: the DWG import keeps the document's default then.
      if (dwg::dictionary_variable(*from_dwg->dwg_source, "CENTEREXE")) {
        EXPECT_EQ(sa.centerexe, sb.centerexe) << stem << ": CENTEREXE";
      } else if (sa.centerexe != sb.centerexe) {
        std::cout << stem << ": CENTEREXE DWG " << sa.centerexe << " (default), DXF " << sb.centerexe << " (from MEASUREMENT)\n";
      }
    }

    // Table styles: the same text heights, alignments and margin under the same names. The R13/R14
    // DXF copies hold none; sample_2000's DXF copy gained a Standard style the DWG does not hold.
    {
      auto looks = [](const orvo::core::document::TableStyle& t) {
        return std::make_tuple(t.data_text_height, t.header_text_height, t.title_text_height, t.data_alignment,
                               t.header_alignment, t.title_alignment, t.cell_margin, t.data_text_color, t.title_fill_color,
                               t.border_color, t.border_mode, t.border_width);
      };
      for (const auto& [name, t] : a.table_styles) {
        if (const auto it = b.table_styles.find(name); it != b.table_styles.end()) {
          EXPECT_EQ(looks(t), looks(it->second)) << stem << ": table style " << name;
        } else {
          std::cout << stem << ": table style " << name << " only in the DWG\n";
        }
      }
      for (const auto& [name, t] : b.table_styles) {
        if (!a.table_styles.contains(name)) std::cout << stem << ": table style " << name << " only in the DXF copy\n";
      }
    }

    // Multiline styles: the same names with the same element offsets and colours.
    {
      std::map<std::string, std::vector<std::pair<double, int>>> ma, mb;
      for (const auto& [name, style] : a.mline_styles) {
        for (const auto& e : style.elements) ma[name].emplace_back(e.offset, e.color);
      }
      for (const auto& [name, style] : b.mline_styles) {
        for (const auto& e : style.elements) mb[name].emplace_back(e.offset, e.color);
      }
      EXPECT_EQ(ma, mb) << stem << ": multiline styles";
    }

    // Named tables: the same UCS definitions, named views and dimension styles.
    {
      std::vector<std::string> ucs_a, ucs_b, views_a, views_b;
      for (const auto& [name, u] : a.ucs.systems) ucs_a.push_back(name);
      for (const auto& [name, u] : b.ucs.systems) ucs_b.push_back(name);
      for (const auto& [name, v] : a.views) views_a.push_back(name);
      for (const auto& [name, v] : b.views) views_b.push_back(name);
      EXPECT_EQ(upper_names(ucs_a), upper_names(ucs_b)) << stem << ": UCS definitions";
      EXPECT_EQ(upper_names(views_a), upper_names(views_b)) << stem << ": named views";
      for (const auto& [name, v] : a.views) {
        if (!b.views.contains(name)) continue;
        const auto& w = b.views.at(name);
        EXPECT_NEAR(v.view_height, w.view_height, 1e-9 * std::max(1.0, w.view_height)) << stem << ": view " << name;
        EXPECT_NEAR(v.twist, w.twist, 1e-9) << stem << ": view " << name;
      }
      const auto dims_a = a.dimension_styles.names(), dims_b = b.dimension_styles.names();
      EXPECT_EQ(upper_names(dims_a), upper_names(dims_b)) << stem << ": dimension styles";
    }

    // Named groups: the same names, each with as many members as arrived in both copies.
    std::map<std::string, std::size_t> groups_a, groups_b;
    for (const auto& [name, ids] : a.groups) groups_a[*upper_names({name}).begin()] = ids.size();
    for (const auto& [name, ids] : b.groups) groups_b[*upper_names({name}).begin()] = ids.size();
    EXPECT_EQ(groups_a, groups_b) << stem << ": named groups";

    // Complex linetypes: the same dashes and the same shapes and texts along them.
    // The DXF import finds no font for a shape mark (its shape file is a STYLE record without a
    // name, which the DXF library does not keep); the DWG import names it: the font is compared
    // only where both have one.
    for (const auto& [name, marks] : b.linetype_marks) {
      ASSERT_TRUE(a.linetype_marks.contains(name)) << stem << ": marks of linetype " << name;
      const auto text = [](const orvo::core::document::LinetypeMark& m, bool with_font) {
        const std::string content = std::holds_alternative<std::string>(m.content)
                                        ? std::get<std::string>(m.content)
                                        : fmt::format("#{}", std::get<std::uint16_t>(m.content));
        return fmt::format("{} {} {} {} {:.9f} {:.9f} {:.9f} {:.9f} {} {}", with_font ? m.style : "",
                           *upper_names({m.text_style}).begin(), content, m.segment, m.scale, m.rotation, m.x_offset,
                           m.y_offset, m.absolute_rotation, m.upright);
      };
      const auto& dwg_marks = *a.linetype_marks.at(name);
      ASSERT_EQ(dwg_marks.size(), marks->size()) << stem << ": marks of linetype " << name;
      for (std::size_t i = 0; i < marks->size(); ++i) {
        const bool font = !(*marks)[i].style.empty();
        EXPECT_EQ(text(dwg_marks[i], font), text((*marks)[i], font)) << stem << ": marks of linetype " << name;
        if (!font) {
          EXPECT_FALSE(dwg_marks[i].style.empty()) << stem << ": marks of linetype " << name;
        }
      }
      EXPECT_EQ(a.linetype_dashes.contains(name) ? a.linetype_dashes.at(name) : std::vector<double>{},
                b.linetype_dashes.at(name))
          << stem << ": dashes of linetype " << name;
    }

    // Underlays: the same sheet, placed, scaled and clipped alike.
    {
      const auto underlays = [](const Document& doc) {
        std::map<std::string, const orvo::cad::entities::UnderlayEntity*> out;
        for (const auto& [id, e] : doc.entities()) {
          if (const auto* u = orvo::cad::entities::entity_cast<orvo::cad::entities::UnderlayEntity>(*e)) {
            out.emplace(e->properties().handle, u);
          }
        }
        return out;
      };
      const auto ua = underlays(a), ub = underlays(b);
      EXPECT_EQ(ua.size(), ub.size()) << stem << ": underlays";
      for (const auto& [handle, u] : ub) {
        const auto it = ua.find(handle);
        if (it == ua.end()) {
          ADD_FAILURE() << stem << ": underlay " << handle << " missing from the DWG import";
          continue;
        }
        const auto& x = it->second->underlay;
        const auto& y = u->underlay;
        EXPECT_EQ(std::tie(it->second->definition_file, it->second->definition_sheet),
                  std::tie(u->definition_file, u->definition_sheet))
            << stem << ": underlay " << handle;
        EXPECT_EQ(std::tie(x.underlay_type, x.flags, x.contrast, x.fade), std::tie(y.underlay_type, y.flags, y.contrast, y.fade))
            << stem << ": underlay " << handle;
        EXPECT_NEAR(x.rotation, y.rotation, 1e-9) << stem << ": underlay " << handle;
        for (const auto& [p, q] : {std::pair{x.insertion_point, y.insertion_point}, std::pair{x.scale, y.scale}}) {
          EXPECT_NEAR(p.x, q.x, 1e-9 * std::max(1.0, std::abs(q.x))) << stem << ": underlay " << handle;
          EXPECT_NEAR(p.y, q.y, 1e-9 * std::max(1.0, std::abs(q.y))) << stem << ": underlay " << handle;
        }
        ASSERT_EQ(x.boundary_points.size(), y.boundary_points.size()) << stem << ": underlay " << handle;
        for (std::size_t i = 0; i < x.boundary_points.size(); ++i) {
          EXPECT_NEAR(x.boundary_points[i].x, y.boundary_points[i].x, 1e-9) << stem << ": underlay " << handle;
          EXPECT_NEAR(x.boundary_points[i].y, y.boundary_points[i].y, 1e-9) << stem << ": underlay " << handle;
        }
      }
    }

    const auto types_a = entity_types(a), types_b = entity_types(b);
    std::set<std::string> types;
    for (const auto& [t, n] : types_a) types.insert(t);
    for (const auto& [t, n] : types_b) types.insert(t);
    bool same_types = true;
    for (const std::string& t : types) {
      const std::uint64_t na = types_a.contains(t) ? types_a.at(t) : 0, nb = types_b.contains(t) ? types_b.at(t) : 0;
      if (na == nb) continue;
      same_types = false;
      const KnownDifference* known = known_difference(t, stem);
      if (known == nullptr) {
        ADD_FAILURE() << stem << ": " << t << " DWG " << na << ", DXF " << nb << " (no known reason)";
        continue;
      }
      std::cout << stem << ": " << t << " DWG " << na << ", DXF " << nb << " (" << known->reason << ")\n";
      if (!known->accounted_by.empty()) {
        EXPECT_LE(nb - std::min(nb, na), reported(*from_dwg, known->accounted_by))
            << stem << ": " << t << " missing from the DWG import without being reported";
      }
    }
    // Entities per layout, where both copies know the same layouts and the same entities.
    if (layouts_a == layouts_b) {
      const auto per_layout = [](const Document& doc) {
        std::map<std::string, std::uint64_t> n;
        for (const auto& [id, e] : doc.entities()) ++n[e->properties().paper_space ? e->properties().aux_text : std::string("Model")];
        return n;
      };
      const auto pa = per_layout(a), pb = per_layout(b);
      if (same_types) {
        EXPECT_EQ(pa, pb) << stem << ": entities per layout";
      } else if (pa != pb) {
        std::cout << stem << ": entities per layout DWG " << counts_text(pa) << "; DXF " << counts_text(pb) << "\n";
      }
    }

    // Same entities, all of them converted: the drawing covers the same area. Otherwise the
    // extents are only listed.
    const bool compare_extents = same_types && !from_dwg->incomplete() && !from_dxf->incomplete() &&
                                 !kKnownExtentDifferences.contains(stem);
    const auto ea = a.compute_extents(), eb = b.compute_extents();
    if (compare_extents) {
      EXPECT_EQ(ea.has_value(), eb.has_value()) << stem;
    }
    if (!ea || !eb) continue;
    const double scale = std::max({std::abs(eb->min.x), std::abs(eb->min.y), std::abs(eb->max.x), std::abs(eb->max.y)});
    if (!compare_extents) {
      std::cout << stem << ": extents DWG (" << ea->min.x << ", " << ea->min.y << ")-(" << ea->max.x << ", " << ea->max.y
                << "), DXF (" << eb->min.x << ", " << eb->min.y << ")-(" << eb->max.x << ", " << eb->max.y << ")";
      if (const std::string parts = types_with_other_bounds(a, b, scale); !parts.empty()) std::cout << "; by type: " << parts;
      std::cout << "\n";
      continue;
    }
    EXPECT_TRUE(within_relative(ea->min.x, eb->min.x, scale) && within_relative(ea->min.y, eb->min.y, scale) &&
                within_relative(ea->max.x, eb->max.x, scale) && within_relative(ea->max.y, eb->max.y, scale))
        << stem << ": extents (" << ea->min.x << ", " << ea->min.y << ")-(" << ea->max.x << ", " << ea->max.y
        << ") against (" << eb->min.x << ", " << eb->min.y << ")-(" << eb->max.x << ", " << eb->max.y
        << "); by type: " << types_with_other_bounds(a, b, scale);
  }
  EXPECT_GT(pairs, 0);
}

// Texts keep their alignment, width factor and second point on the way through the DWG road, so
// they cover the same area as in the DXF copy.
TEST(DwgImport, TextsCoverTheSameAreaAsInTheDxfCopy) {
  for (const char* stem : {"2000_entities-2d", "2000_entities-3d", "2000_TS1", "sample_2018", "2010_gh209_1"}) {
    auto dwg_path = talvern::test::testdata_path(std::string("dwg/") + stem + ".dwg");
    auto dxf_path = talvern::test::testdata_path(std::string("dxf/") + stem + ".dxf");
    if (!dwg_path || !dxf_path) GTEST_SKIP() << "test data not available: " << stem;
    auto a = dwg::import_dwg_document(dwg_path->string());
    auto b = imp::import_dxf(dxf_path->string(), {});
    ASSERT_TRUE(a.has_value() && b.has_value()) << stem;
    const auto ta = bounds_of_type(a->drawing.document, "Text"), tb = bounds_of_type(b->document, "Text");
    ASSERT_EQ(ta.has_value(), tb.has_value()) << stem;
    if (!ta) continue;
    const double scale = std::max({std::abs(tb->min.x), std::abs(tb->min.y), std::abs(tb->max.x), std::abs(tb->max.y)});
    EXPECT_TRUE(within_relative(ta->min.x, tb->min.x, scale) && within_relative(ta->min.y, tb->min.y, scale) &&
                within_relative(ta->max.x, tb->max.x, scale) && within_relative(ta->max.y, tb->max.y, scale))
        << stem << ": texts (" << ta->min.x << ", " << ta->min.y << ")-(" << ta->max.x << ", " << ta->max.y
        << ") against (" << tb->min.x << ", " << tb->min.y << ")-(" << tb->max.x << ", " << tb->max.y << ")";
  }
}

// The drawing opens at the view it was saved with: its "*Active" viewport record. The DXF copies of
// the test drawings often hold another saved view (they were written by another program for
// another window), so the comparison with them is listed, not checked.
TEST(DwgImport, OpensAtTheSavedView) {
  TALVERN_REQUIRE_TESTDATA(dwg_folder, "dwg");
  TALVERN_REQUIRE_TESTDATA(dxf_folder, "dxf");
  int compared = 0;
  for (const fs::path& dwg_file : files_with_extension(dwg_folder, ".dwg")) {
    auto a = dwg::import_dwg_document(dwg_file.string());
    ASSERT_TRUE(a.has_value()) << dwg_file;
    const brenk::VportRecord* active = nullptr;
    for (const auto& [handle, v] : a->dwg_source->vports) {
      if (kit::iequals_ascii(v.name, "*Active")) active = &v;
    }
    const auto& view = a->drawing.initial_view;
    if (active == nullptr || active->view_height <= 0) continue;
    ASSERT_TRUE(view.has_value()) << dwg_file.stem();
    ++compared;
    if (!view->center_dropped) {
      EXPECT_DOUBLE_EQ(view->view_center.x, active->view_center.x) << dwg_file.stem();
      EXPECT_DOUBLE_EQ(view->view_center.y, active->view_center.y) << dwg_file.stem();
      EXPECT_DOUBLE_EQ(view->view_height, active->view_height) << dwg_file.stem();
    }
    EXPECT_NEAR(view->view_twist, active->view_twist * 57.29577951308232, 1e-9) << dwg_file.stem();

    const fs::path dxf_file = dxf_folder / (dwg_file.stem().string() + ".dxf");
    if (!fs::exists(dxf_file)) continue;
    auto b = imp::import_dxf(dxf_file.string(), {});
    if (!b || !b->initial_view) continue;
    const auto& other = *b->initial_view;
    if (other.view_center != view->view_center || other.view_height != view->view_height) {
      std::cout << dwg_file.stem().string() << ": saved view DWG (" << view->view_center.x << ", " << view->view_center.y
                << ") height " << view->view_height << ", DXF copy (" << other.view_center.x << ", "
                << other.view_center.y << ") height " << other.view_height << "\n";
    }
  }
  EXPECT_GT(compared, 0);
}

// Multileaders come straight from the DWG record: leader lines end at the landing's connection
// point, the landing runs on along the root's direction, the text sits where it was saved. The
// figures are those of the drawing's DXF copy.
// Every leader whose record names an annotation points at that annotation's entity, of its kind.
TEST(DwgImport, LeadersKnowTheTextTheyAnnotate) {
  std::size_t files = 0, linked = 0;
  for (const char* name : {"2000_TS1", "2013_Leader", "2018_Leader", "r14_Leader"}) {
    auto path = talvern::test::testdata_path(fmt::format("dwg/{}.dwg", name));
    if (!path) continue;
    ++files;
    auto r = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(r.has_value()) << name;
    const auto& doc = r->drawing.document;
    std::map<std::string, std::pair<std::uint64_t, std::uint16_t>> named;  // leader handle -> annotation
    for (const auto& e : r->dwg_source->entities) {
      if (const auto* l = std::get_if<brenk::entities::DwgLeader>(&e); l && l->annotation_handle != 0 && l->annotation_type != 3) {
        named[fmt::format("{:X}", l->header.handle)] = {l->annotation_handle, l->annotation_type};
      }
    }
    for (const auto& [id, e] : doc.entities()) {
      const auto* leader = orvo::cad::entities::entity_cast<orvo::cad::entities::Leader>(*e);
      if (leader == nullptr) continue;
      const auto it = named.find(kit::ascii_upper(e->properties().handle));
      if (it == named.end()) {
        EXPECT_FALSE(leader->aux_value.has_value()) << name;
        continue;
      }
      ASSERT_TRUE(leader->aux_value.has_value()) << name << ": leader " << e->properties().handle;
      const auto* target = doc.entity(orvo::cad::entities::EntityId{*leader->aux_value});
      ASSERT_NE(target, nullptr) << name;
      EXPECT_EQ(kit::ascii_upper(target->properties().handle), fmt::format("{:X}", it->second.first)) << name;
      EXPECT_EQ(leader->aux_kind, it->second.second + 1) << name;
      if (it->second.second == 0) {
        EXPECT_NE(orvo::cad::entities::entity_cast<orvo::cad::entities::MText>(*target), nullptr) << name;
      }
      ++linked;
    }
  }
  if (files == 0) GTEST_SKIP() << "test data not available: dwg/*Leader*.dwg";
  EXPECT_GT(linked, 0u);
  EXPECT_EQ(dwg::leader_annotation_kind(3), 0);
  EXPECT_EQ(dwg::leader_annotation_kind(7), 0);
}

TEST(DwgImport, MultileadersKeepTheirLeadersLandingAndText) {
  auto path = talvern::test::testdata_path("dwg/2013_Leader.dwg");
  if (!path) GTEST_SKIP() << "test data not available: dwg/2013_Leader.dwg";
  auto r = dwg::import_dwg_document(path->string());
  ASSERT_TRUE(r.has_value());
  const orvo::cad::entities::MLeader* m = nullptr;
  for (const auto& [id, e] : r->drawing.document.entities()) {
    if (const auto* found = orvo::cad::entities::entity_cast<orvo::cad::entities::MLeader>(*e)) m = found;
  }
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->content_kind, orvo::cad::entities::MLeaderContent::MText);
  EXPECT_NE(m->text.find("LEADER"), std::string::npos) << m->text;
  ASSERT_EQ(m->leaders.size(), 1u);
  const auto& path0 = m->leaders.front();
  ASSERT_EQ(path0.vertices.size(), 2u);
  EXPECT_NEAR(path0.vertices[0].x, 20.35815762854747, 1e-9);
  EXPECT_NEAR(path0.vertices[0].y, 13.73800829099032, 1e-9);
  EXPECT_NEAR(path0.vertices[1].x, 18.21036876255964, 1e-9);
  EXPECT_NEAR(path0.vertices[1].y, 14.54310949558873, 1e-9);
  ASSERT_TRUE(path0.dogleg_end.has_value());
  EXPECT_NEAR(path0.dogleg_end->x, 18.21036876255964 - 0.36, 1e-9);
  EXPECT_NEAR(path0.dogleg_end->y, 14.54310949558873, 1e-9);
  ASSERT_TRUE(m->text_location.has_value());
  EXPECT_NEAR(m->text_location->x, 17.76036876255964, 1e-9);
  EXPECT_NEAR(m->text_location->y, 14.63310949558874, 1e-9);
  EXPECT_NEAR(m->text_height, 0.18, 1e-12);
  // Nothing of the drawing is left unconverted for lack of a multileader form.
  EXPECT_FALSE(r->drawing.entity_stats.detail.unsupported.contains("MULTILEADER"));
}

// Solids whose data is binary (R2004 and later) arrive with it and show their wireframe; those
// the drawing holds no data for arrive empty and are reported.
TEST(DwgImport, BinarySolidsArriveWithTheirData) {
  const std::pair<const char*, std::uint64_t> cases[] = {{"dwg/2007_ATMOS-DC22S.dwg", 58}, {"dwg/example_2018.dwg", 1}};
  for (const auto& [relative, solids] : cases) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto r = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(r.has_value()) << relative;
    std::uint64_t n = 0, shown = 0;
    for (const auto& [id, e] : r->drawing.document.entities()) {
      const auto* body = orvo::cad::entities::entity_cast<orvo::cad::entities::AcisEntity>(*e);
      if (body == nullptr || body->type_name() != "3DSolid") continue;
      ++n;
      EXPECT_FALSE(body->record.raw_modeler_data.empty()) << relative;
      const auto b = body->bounds();
      if (b.max.x > b.min.x || b.max.y > b.min.y) ++shown;
    }
    EXPECT_EQ(n, solids) << relative;
    EXPECT_EQ(shown, solids) << relative << ": solids without a decoded wireframe";
    for (const auto& [label, count] : r->not_carried) EXPECT_NE(label, "ACIS") << relative;
  }
  auto empty = talvern::test::testdata_path("dwg/sample_AC1032.dwg");
  if (!empty) GTEST_SKIP() << "test data not available: dwg/sample_AC1032.dwg";
  auto r = dwg::import_dwg_document(empty->string());
  ASSERT_TRUE(r.has_value());
  const auto it = std::find_if(r->not_carried.begin(), r->not_carried.end(),
                               [](const auto& entry) { return entry.first == dwg::kAcisWithoutData; });
  ASSERT_NE(it, r->not_carried.end());
  EXPECT_EQ(it->second, 3u);
  EXPECT_TRUE(r->incomplete());
}

// The grid of the current viewport record arrives in the document's settings; values the record
// leaves unset keep the document's own.
TEST(DwgImport, GridComesFromTheCurrentViewport) {
  TALVERN_REQUIRE_TESTDATA(folder, "dwg");
  const orvo::core::document::DrawingSettings defaults;
  int checked = 0;
  for (const fs::path& file : files_with_extension(folder, ".dwg")) {
    auto r = dwg::import_dwg_document(file.string());
    ASSERT_TRUE(r.has_value()) << file;
    const auto& vports = r->dwg_source->vports;
    if (vports.empty()) continue;
    const brenk::VportRecord* chosen = &vports.front().second;
    for (const auto& [handle, v] : vports) {
      if (v.name.size() == 7 && kit::iequals_ascii(v.name, "*ACTIVE")) {
        chosen = &v;
        break;
      }
    }
    const auto& s = r->drawing.document.settings;
    const std::string stem = file.stem().string();
    EXPECT_EQ(s.gridmode, chosen->grid_on) << stem;
    EXPECT_EQ(s.grid_on, chosen->grid_on) << stem;
    if (chosen->grid_spacing.x > 0) {
      EXPECT_EQ(s.gridunit.x, chosen->grid_spacing.x) << stem;
    }
    if (chosen->grid_spacing.y > 0) {
      EXPECT_EQ(s.gridunit.y, chosen->grid_spacing.y) << stem;
    }
    const auto major = static_cast<std::int16_t>(chosen->grid_major);
    EXPECT_EQ(s.grid_major, major >= 1 ? major : defaults.grid_major) << stem;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// A spline stored by its fit points alone gets control points through them: it has a curve to
// draw, and its box covers at least its fit points.
TEST(DwgImport, FitPointSplinesGetACurve) {
  int splines = 0, block_splines = 0;
  for (const char* relative : {"dwg/example_2000.dwg", "dwg/example_r14.dwg", "dwg/2004_Spline.dwg", "dwg/2018_Spline.dwg", "dwg/sample_AC1032.dwg"}) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto r = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(r.has_value()) << relative;
    for (const auto& [id, e] : r->drawing.document.entities()) {
      const auto* s = orvo::cad::entities::entity_cast<orvo::cad::entities::Spline>(*e);
      if (s == nullptr) continue;
      ++splines;
      EXPECT_GE(s->control_points.size(), 2u) << relative << " " << s->properties().handle;
      EXPECT_GE(s->samples().size(), 2u) << relative << " " << s->properties().handle;
      const auto box = s->bounds();
      for (const auto& f : s->fit_points) {
        EXPECT_TRUE(f.x >= box.min.x - 1e-9 && f.x <= box.max.x + 1e-9 && f.y >= box.min.y - 1e-9 && f.y <= box.max.y + 1e-9)
            << relative << " " << s->properties().handle;
      }
    }
    for (const auto& [name, block] : r->drawing.document.blocks) {
      for (const auto& child : block.entities) {
        const auto* s = std::get_if<orvo::core::document::block::Spline>(&child);
        if (s == nullptr) continue;
        ++block_splines;
        EXPECT_GE(s->control_points.size(), 2u) << relative << " block " << name;
      }
    }
  }
  EXPECT_GT(splines, 0);
  std::cout << block_splines << " spline(s) in block definitions\n";
}

// Named groups arrive with their members; the figures are those python3-ezdxf reads from the
// drawings' DXF copies.
TEST(DwgImport, NamedGroupsKeepTheirMembers) {
  const std::pair<const char*, std::map<std::string, std::size_t>> cases[] = {
      {"dwg/2000_TS1.dwg", {{"GROUPNAME", 2}}},
      {"dwg/2013_Leader.dwg", {{"*A1", 5}}},
      {"dwg/example_2000.dwg", {{"*A1", 7}}},
      {"dwg/example_r14.dwg", {{"*A1", 7}}},
      {"dwg/sample_AC1032.dwg", {{"*A1", 6}, {"*A2", 6}}},
  };
  for (const auto& [relative, expected] : cases) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto r = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(r.has_value()) << relative;
    std::map<std::string, std::size_t> groups;
    for (const auto& [name, ids] : r->drawing.document.groups) {
      groups[name] = ids.size();
      for (const auto id : ids) EXPECT_NE(r->drawing.document.entity(id), nullptr) << relative << " " << name;
    }
    EXPECT_EQ(groups, expected) << relative;
  }
}

// Model space is drawn in the order of its SORTENTSTABLE: listed entities by their sort handle,
// the others by their own handle, whatever the order of the entity list.
TEST(DwgImport, ModelSpaceFollowsTheDrawOrderTable) {
  int checked = 0;
  for (const char* relative : {"dwg/2000_TS1.dwg", "dwg/2004_HatchG.dwg", "dwg/2007_ATMOS-DC22S.dwg", "dwg/2013_gh109_1.dwg",
                               "dwg/sample_AC1032.dwg"}) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto r = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(r.has_value()) << relative;
    const Document& doc = r->drawing.document;
    const brenk::DwgDocument& source = *r->dwg_source;
    std::map<std::uint64_t, std::uint64_t> sort_of;  // entity handle -> sort handle
    for (const auto& [h, table] : source.sortents_tables) {
      for (const auto& [block_handle, block] : source.block_records) {
        if (block_handle != table.block_handle || !kit::iequals_ascii(block.name, "*Model_Space")) continue;
        for (const auto& [sort, entity] : table.entries) sort_of[entity] = sort;
      }
    }
    ASSERT_FALSE(sort_of.empty()) << relative;
    // (sort key, draw order) of every model-space entity that came from one DWG entity.
    std::map<std::uint64_t, int> per_handle;
    for (const auto& [id, e] : doc.entities()) {
      if (!e->properties().paper_space && !e->properties().handle.empty()) ++per_handle[std::stoull(e->properties().handle, nullptr, 16)];
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> keyed;
    for (const auto& [id, e] : doc.entities()) {
      if (e->properties().paper_space || e->properties().handle.empty()) continue;
      const std::uint64_t handle = std::stoull(e->properties().handle, nullptr, 16);
      if (per_handle[handle] != 1 || !doc.draw_order_of(id)) continue;
      keyed.emplace_back(sort_of.contains(handle) ? sort_of[handle] : handle, *doc.draw_order_of(id));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 1; i < keyed.size(); ++i) {
      EXPECT_LT(keyed[i - 1].second, keyed[i].second) << relative << ": sort handle " << std::hex << keyed[i].first;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// Helices come from their DWG records: one per drawing here, turned as saved, nothing left over.
TEST(DwgImport, HelicesArrive) {
  for (const char* relative : {"dwg/2007_Helix.dwg", "dwg/2013_Helix.dwg", "dwg/2018_Helix.dwg"}) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto r = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(r.has_value()) << relative;
    const orvo::cad::entities::HelixEntity* helix = nullptr;
    for (const auto& [id, e] : r->drawing.document.entities()) {
      if (const auto* h = orvo::cad::entities::entity_cast<orvo::cad::entities::HelixEntity>(*e)) helix = h;
    }
    ASSERT_NE(helix, nullptr) << relative;
    const brenk::entities::DwgHelix* source = nullptr;
    for (const auto& e : r->dwg_source->entities) {
      if (const auto* h = std::get_if<brenk::entities::DwgHelix>(&e)) source = h;
    }
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(helix->helix.radius, source->radius) << relative;
    EXPECT_EQ(helix->helix.turns, source->turns) << relative;
    EXPECT_EQ(helix->helix.axis_base_point.x, source->axis_base_point.x) << relative;
    EXPECT_GT(helix->helix.radius, 0) << relative;
    const auto b = helix->bounds();
    EXPECT_GT(b.max.x - b.min.x, 0) << relative;
    EXPECT_TRUE(r->not_carried.empty()) << relative;
  }
}

// Surfaces keep their modeler data and show the wireframe decoded from it.
TEST(DwgImport, SurfacesArriveWithTheirData) {
  auto path = talvern::test::testdata_path("dwg/2004_Surface.dwg");
  if (!path) GTEST_SKIP() << "test data not available: dwg/2004_Surface.dwg";
  auto r = dwg::import_dwg_document(path->string());
  ASSERT_TRUE(r.has_value());
  std::set<std::string> kinds;
  int shown = 0;
  for (const auto& [id, e] : r->drawing.document.entities()) {
    const auto* s = orvo::cad::entities::entity_cast<orvo::cad::entities::SurfaceEntity>(*e);
    if (s == nullptr) continue;
    kinds.insert(std::string(s->type_name()));
    EXPECT_TRUE(!s->surface.acis_data.empty() || !s->surface.raw_modeler_data.empty()) << s->type_name();
    shown += s->segments.empty() ? 0 : 1;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"ExtrudedSurface", "LoftedSurface", "PlaneSurface", "RevolvedSurface", "SweptSurface"}));
  EXPECT_EQ(shown, 5);
  EXPECT_TRUE(r->not_carried.empty());
}

TEST(DwgImport, UnreadableInputIsAnError) {
  talvern::test::TempDir dir;
  auto missing = dwg::import_dwg_document((dir / "absent.dwg").string());
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(std::holds_alternative<imp::DxfImportError::IoError>(missing.error().payload()));

  const std::pair<const char*, std::string> not_dwg[] = {
      {"empty.dwg", ""},
      {"text.dwg", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"},
      {"tag_only.dwg", "AC1015"},
      {"unknown_tag.dwg", std::string("AC9999") + std::string(200, '\0')},
  };
  for (const auto& [name, bytes] : not_dwg) {
    talvern::test::write_file(dir / name, bytes);
    auto r = dwg::import_dwg_document((dir / name).string());
    ASSERT_FALSE(r.has_value()) << name;
    EXPECT_TRUE(std::holds_alternative<imp::DxfImportError::TarskError>(r.error().payload())) << name;
    EXPECT_TRUE(r.error().to_string().starts_with("DXF error: ")) << name << ": " << r.error().to_string();
  }
}

// A file cut short opens what can be read or is refused; it never crashes, and never comes back as
// a clean import with less than the whole file holds.
TEST(DwgImport, TruncatedFilesAreRefusedOrMarkedIncomplete) {
  talvern::test::TempDir dir;
  for (const char* relative : {"dwg/example_2000.dwg", "dwg/example_2007.dwg", "dwg/example_2018.dwg", "dwg/example_r14.dwg"}) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto whole = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(whole.has_value()) << relative;
    const std::size_t whole_count = whole->drawing.document.entities().size();
    const std::string bytes = talvern::test::read_file(*path);
    for (const double fraction : {0.05, 0.3, 0.6, 0.9, 0.99}) {
      const fs::path cut = dir / "cut.dwg";
      talvern::test::write_file(cut, std::string_view(bytes).substr(0, static_cast<std::size_t>(bytes.size() * fraction)));
      auto r = dwg::import_dwg_document(cut.string());
      if (!r) {
        std::cout << relative << " cut at " << fraction << ": refused (" << r.error().to_string() << ")\n";
        continue;
      }
      std::cout << relative << " cut at " << fraction << ": opened " << r->drawing.document.entities().size() << " of "
                << whole_count << " entities, " << (r->incomplete() ? "reported incomplete" : "reported complete") << "\n";
      const bool complete_copy = r->drawing.document.entities().size() == whole_count;
      EXPECT_TRUE(r->incomplete() || complete_copy)
          << relative << " cut at " << fraction << ": " << r->drawing.document.entities().size() << " of "
          << whole_count << " entities, reported complete";
    }
  }
}

// Everything an import reports as not arrived, in one figure.
std::uint64_t losses(const dwg::ImportedDwgDrawing& r) {
  std::uint64_t n = r.decode_failures + r.unrecognised_records + r.skipped + r.failed;
  for (const auto& [label, count] : r.not_carried) n += count;
  for (const auto& [kind, count] : r.drawing.dropped_block_entities) n += count;
  return n;
}

// Bytes overwritten in the middle of the object data: the records around them still open, and the
// import says that something was lost.
TEST(DwgImport, ScribbledRecordsOpenTheRestAndAreReported) {
  talvern::test::TempDir dir;
  for (const char* relative : {"dwg/sample_2000.dwg", "dwg/example_2000.dwg", "dwg/example_r14.dwg", "dwg/sample_AC1014.dwg"}) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto whole = dwg::import_dwg_document(path->string());
    ASSERT_TRUE(whole.has_value()) << relative;
    const std::size_t whole_count = whole->drawing.document.entities().size();
    const std::string bytes = talvern::test::read_file(*path);
    for (const double at : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}) {
      std::string damaged = bytes;
      const std::size_t from = static_cast<std::size_t>(damaged.size() * at);
      for (std::size_t i = from; i < std::min(damaged.size(), from + 512); ++i) damaged[i] = static_cast<char>(0xA5);
      const auto file = dir / "scribbled.dwg";
      talvern::test::write_file(file, damaged);
      auto r = dwg::import_dwg_document(file.string());
      if (!r) {
        std::cout << relative << " scribbled at " << at << ": refused (" << r.error().to_string() << ")\n";
        continue;
      }
      const std::size_t count = r->drawing.document.entities().size();
      std::cout << relative << " scribbled at " << at << ": opened " << count << " of " << whole_count << " entities, "
                << (r->incomplete() ? "reported incomplete" : "reported complete") << "\n";
      EXPECT_TRUE(count >= whole_count || losses(*r) > losses(*whole))
          << relative << " scribbled at " << at << ": entities lost without a report";
    }
  }
}

TEST(DwgImport, DocumentNameIsTheFileStem) {
  TALVERN_REQUIRE_TESTDATA(source, "dwg/example_2000.dwg");
  talvern::test::TempDir dir;
  const std::string bytes = talvern::test::read_file(source);
  const std::pair<const char*, const char*> cases[] = {{"plan.rev2.dwg", "plan.rev2"}, {".dwg", ".dwg"}, {"PLAN.DWT", "PLAN"}};
  for (const auto& [file, name] : cases) {
    talvern::test::write_file(dir / file, bytes);
    auto r = dwg::import_dwg_document((dir / file).string());
    ASSERT_TRUE(r.has_value()) << file;
    EXPECT_EQ(r->drawing.document.name, name);
  }
}

TEST(DwgImport, DwgExtensionsIgnoreCase) {
  for (const char* e : {"dwg", "DWG", "dws", "Dwt"}) EXPECT_TRUE(dwg::is_dwg_extension(e)) << e;
  for (const char* e : {"dxf", "dwf", "dgn", "", "dwgx"}) EXPECT_FALSE(dwg::is_dwg_extension(e)) << e;
}

}  // namespace
