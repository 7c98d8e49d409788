// Opening DXF files as documents, end to end: every real file of the test data, the two threading
// roads, and damaged input.

#include <orvo/cad/dxf/import/block_records.hpp>
#include <orvo/cad/dxf/import/entity_conversion.hpp>
#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/entities/mleader.hpp>

#include <tarsk/reader/import.hpp>

#include <kit/env.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <unordered_map>

namespace {

namespace fs = std::filesystem;
namespace imp = orvo::cad::dxf::import;
using orvo::core::document::Document;

std::vector<fs::path> dxf_files(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".dxf") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool is_space_block(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("MODEL_SPACE") != std::string::npos || upper.find("PAPER_SPACE") != std::string::npos;
}

std::vector<const orvo::cad::entities::Entity*> in_draw_order(const Document& doc) {
  std::vector<const orvo::cad::entities::Entity*> out;
  for (const auto& [id, e] : doc.entities()) out.push_back(e.get());
  std::sort(out.begin(), out.end(), [&](const auto* a, const auto* b) {
    return doc.draw_order_of(a->id()).value_or(0) < doc.draw_order_of(b->id()).value_or(0);
  });
  return out;
}

std::string counts_text(const std::map<std::string, std::uint64_t>& counts) {
  std::string out;
  for (const auto& [name, n] : counts) {
    if (!out.empty()) out.append(", ");
    out.append(name).append(" ").append(std::to_string(n));
  }
  return out.empty() ? "-" : out;
}

// What the test table prints per file: entities per type in the document, and what was skipped.
std::string table_row(const fs::path& file, const imp::ImportedDrawing& r) {
  std::map<std::string, std::uint64_t> types;
  for (const auto& [id, e] : r.document.entities()) ++types[std::string(e->type_name())];
  std::ostringstream row;
  row << file.filename().string() << " | " << counts_text(types) << " | skipped (no document kind yet): "
      << counts_text(r.entity_stats.detail.unsupported);
  if (!r.entity_stats.detail.failed.empty()) row << " | failed: " << counts_text(r.entity_stats.detail.failed);
  if (!r.dropped_block_entities.empty()) row << " | dropped from blocks: " << counts_text(r.dropped_block_entities);
  if (!r.read_warnings.empty()) row << " | reader warnings: " << r.read_warnings.size() << " (" << r.read_warnings.front() << ")";
  return row.str();
}

// Checks the document against the parsed drawing it came from.
void check_document(const fs::path& file, const imp::ImportedDrawing& r) {
  SCOPED_TRACE(file.filename().string());
  ASSERT_TRUE(r.source_dxf.has_value());
  const tarsk::DxfDocument& dxf = *r.source_dxf;
  const Document& doc = r.document;

  for (const auto& [name, layer] : dxf.layers) EXPECT_NE(doc.layers.get(layer.name), nullptr) << "layer " << layer.name;
  for (const auto& [name, lt] : dxf.linetypes) {
    if (!lt.elements.empty()) {
      EXPECT_EQ(doc.linetype_dashes.count(kit::utf8::to_upper(lt.name)), 1u) << "linetype " << lt.name;
    }
  }
  for (const auto& [name, style] : dxf.text_styles) EXPECT_NE(doc.text_styles.get(style.name), nullptr) << "style " << style.name;
  for (const auto& [name, style] : dxf.dim_styles) EXPECT_EQ(doc.dimension_styles.styles.count(style.name), 1u) << "dimstyle " << style.name;

  // Blocks: every definition is there, and every entity of it was either kept or reported dropped.
  std::uint64_t dxf_block_entities = 0, kept = 0, dropped = 0;
  for (const auto& [name, block] : dxf.blocks) {
    if (is_space_block(block.name)) continue;
    ASSERT_NE(doc.block(block.name), nullptr) << "block " << block.name;
    dxf_block_entities += block.entities.size();
    kept += doc.block(block.name)->entities.size();
  }
  for (const auto& [name, n] : r.dropped_block_entities) dropped += n;
  EXPECT_EQ(kept + dropped, dxf_block_entities);

  // Entities: nothing vanishes without a count, and the document keeps file order.
  const imp::EntityImportStats& s = r.entity_stats;
  EXPECT_EQ(s.imported, doc.entities().size());
  EXPECT_EQ(s.converted_sources + s.skipped + s.failed, s.total);
  // Walk the drawing's list alongside the document's draw order: each document entity must be found
  // at or after the previous one's place (handles may repeat in damaged files).
  std::size_t cursor = 0;
  std::size_t matched = 0;
  for (const auto* e : in_draw_order(doc)) {
    std::size_t i = cursor;
    while (i < dxf.entities.size() && imp::handle_text(dxf.entities[i]->handle()) != e->properties().handle) ++i;
    if (i == dxf.entities.size()) break;  // the other layouts' entities follow the section
    EXPECT_EQ(e->properties().paper_space, dxf.entities[i]->common().paper_space) << "entity " << e->properties().handle;
    cursor = i;  // a proxy draws several entities under one handle
    ++matched;
  }
  EXPECT_EQ(matched, s.imported - s.from_layout_blocks) << "entities out of file order";

  // Every paper-space entity names the layout it is drawn on, when the drawing has layouts.
  for (const auto& [id, e] : doc.entities()) {
    if (!e->properties().paper_space || doc.layouts.size() < 2) continue;
    const std::string& layout = e->properties().aux_text;
    EXPECT_TRUE(std::any_of(doc.layouts.begin(), doc.layouts.end(),
                            [&](const auto& l) { return !l.is_model && l.name == layout; }))
        << "paper entity " << e->properties().handle << " on layout '" << layout << "'";
  }

  // The view of *ACTIVE when it has a height.
  for (const tarsk::DxfVPort& v : dxf.vports) {
    if (v.name.size() == 7 && kit::iequals_ascii(v.name, "*ACTIVE") && v.view_height > 0.0) {
      ASSERT_TRUE(r.initial_view.has_value());
      if (!r.initial_view->center_dropped) {
        EXPECT_GT(r.initial_view->view_height, 0.0);
      }
      break;
    }
  }

  // Extents exist whenever the current space holds a bounded entity.
  const bool paper = !doc.layout().is_model;
  bool bounded = false;
  for (const auto& [id, e] : doc.entities()) {
    const auto b = e->bounds();
    bounded = bounded || (e->properties().paper_space == paper && b.is_finite() && !b.is_empty());
  }
  if (bounded) {
    EXPECT_TRUE(doc.compute_extents().has_value());
  }
  EXPECT_EQ(doc.file_path.value_or(""), file.string());
  EXPECT_TRUE(doc.render_cache_valid());
}

TEST(DxfImportRealFiles, EveryFileOpensAsADocument) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  const auto files = dxf_files(*root / "dxf");
  ASSERT_FALSE(files.empty());
  std::cout << "file | entities per type after import | skipped with reasons\n";
  for (const fs::path& file : files) {
    auto r = imp::import_dxf(file.string(), {});
    ASSERT_TRUE(r.has_value()) << file << ": " << r.error().debug_text();
    std::cout << table_row(file, *r) << "\n";
    check_document(file, *r);
    EXPECT_EQ(r->entity_stats.detail.unsupported.count("MLeader"), 0u) << file << ": multileaders have a document kind";
    const bool lost = r->entity_stats.skipped + r->entity_stats.failed != 0 || !r->dropped_block_entities.empty() ||
                      !r->read_warnings.empty();
    EXPECT_EQ(r->incomplete(), lost) << file;
  }
}

TEST(DxfImportRealFiles, BinaryFilesOpenThroughTheBinaryReader) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  const auto files = dxf_files(*root / "dxf-binary");
  if (files.empty()) GTEST_SKIP() << "no binary DXF files";
  std::cout << "binary file | entities per type after import | skipped with reasons\n";
  for (const fs::path& file : files) {
    auto r = imp::import_dxf(file.string(), {});
    ASSERT_TRUE(r.has_value()) << file << ": " << r.error().debug_text();
    std::cout << table_row(file, *r) << "\n";
    check_document(file, *r);
  }
  // A binary copy made from a text file gives the text file's document.
  TALVERN_REQUIRE_TESTDATA(text_file, "dxf/example_r12.dxf");
  TALVERN_REQUIRE_TESTDATA(binary_file, "dxf-binary/example_r12-gen-bin.dxf");
  auto from_text = imp::import_dxf(text_file.string(), {});
  auto from_binary = imp::import_dxf(binary_file.string(), {});
  ASSERT_TRUE(from_text && from_binary);
  EXPECT_EQ(from_text->document.entities().size(), from_binary->document.entities().size());
  EXPECT_EQ(from_text->document.blocks.size(), from_binary->document.blocks.size());
}

TEST(DxfImportRealFiles, RecoverModeReportsWhatTheLenientReaderSkipped) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  for (const fs::path& file : dxf_files(*root / "dxf" / "damaged")) {
    SCOPED_TRACE(file.filename().string());
    imp::DxfImportOptions options;
    options.recover = true;
    auto r = imp::import_dxf(file.string(), options);
    if (!r) continue;
    ASSERT_TRUE(r->recover_report.has_value());
    if (r->recover_report->skipped != 0 || r->recover_report->failed != 0) {
      EXPECT_TRUE(r->incomplete());
    }
    check_document(file, *r);
  }
}

// Entity by entity: id, kind, properties, bounds, draw order and record form.
void expect_same_document(const Document& a, const Document& b) {
  ASSERT_EQ(a.entities().size(), b.entities().size());
  for (const auto& [id, ea] : a.entities()) {
    const auto* eb = b.entity(id);
    ASSERT_NE(eb, nullptr) << "id " << id.value;
    EXPECT_EQ(ea->type_name(), eb->type_name());
    EXPECT_EQ(ea->properties(), eb->properties());
    EXPECT_EQ(ea->bounds(), eb->bounds());
    EXPECT_EQ(a.draw_order_of(id), b.draw_order_of(id));
    EXPECT_EQ(imp::entity_to_block_entity(*ea, &a.text_styles), imp::entity_to_block_entity(*eb, &b.text_styles));
  }
  ASSERT_EQ(a.blocks.size(), b.blocks.size());
  for (auto ia = a.blocks.begin(), ib = b.blocks.begin(); ia != a.blocks.end(); ++ia, ++ib) {
    EXPECT_EQ(ia->first, ib->first);
    EXPECT_EQ(ia->second.entities, ib->second.entities);
    EXPECT_EQ(ia->second.handle_index, ib->second.handle_index);
    EXPECT_EQ(ia->second.entity_shown, ib->second.entity_shown);
  }
  EXPECT_EQ(a.layers.layers, b.layers.layers);
  EXPECT_EQ(a.text_styles.styles, b.text_styles.styles);
  EXPECT_EQ(a.settings, b.settings);
  EXPECT_EQ(a.current_layout, b.current_layout);
  EXPECT_EQ(a.world_origin.x, b.world_origin.x);
  EXPECT_EQ(a.world_origin.y, b.world_origin.y);
}

TEST(DxfImportRealFiles, SequentialAndThreadPoolImportGiveTheSameDocument) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  for (const fs::path& file : dxf_files(*root / "dxf")) {
    SCOPED_TRACE(file.filename().string());
    imp::DxfImportOptions sequential, parallel;
    sequential.threading = imp::ImportThreading::Sequential;
    parallel.threading = imp::ImportThreading::Parallel;
    auto a = imp::import_dxf(file.string(), sequential);
    auto b = imp::import_dxf(file.string(), parallel);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->entity_stats, b->entity_stats);
    EXPECT_EQ(a->dropped_block_entities, b->dropped_block_entities);
    EXPECT_EQ(a->initial_view, b->initial_view);
    expect_same_document(a->document, b->document);
  }
}

TEST(DxfImportRealFiles, ALargeDrawingTakesThePoolAndStaysInFileOrder) {
  // Repeating a real ENTITIES section past the pool threshold exercises the parallel road on Auto.
  TALVERN_REQUIRE_TESTDATA(source, "dxf/qcad_flange.dxf");
  std::string text = talvern::test::read_file(source);
  const std::size_t begin = text.find("ENTITIES");
  ASSERT_NE(begin, std::string::npos);
  const std::size_t end = text.find("ENDSEC", begin);
  ASSERT_NE(end, std::string::npos);
  const std::size_t body = text.find('\n', begin) + 1;
  const std::size_t stop = text.rfind('\n', end - 2) + 1;  // the "0" line before ENDSEC
  const std::string entities = text.substr(body, stop - body);
  std::string big = text.substr(0, stop);
  for (int i = 0; i < 6; ++i) big += entities;
  big += text.substr(stop);
  talvern::test::TempDir dir;
  const fs::path path = dir / "large.dxf";
  talvern::test::write_file(path, big);

  auto automatic = imp::import_dxf(path.string(), {});
  imp::DxfImportOptions seq;
  seq.threading = imp::ImportThreading::Sequential;
  auto sequential = imp::import_dxf(path.string(), seq);
  ASSERT_TRUE(automatic && sequential);
  EXPECT_GE(automatic->source_dxf->entities.size(), imp::kParallelEntityThreshold);
  expect_same_document(automatic->document, sequential->document);
}

// --- Damaged input ---------------------------------------------------------------------------

TEST(DxfImportDamaged, RealDamagedFilesOpenWhatCanBeReadOrFail) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  for (const fs::path& file : dxf_files(*root / "dxf" / "damaged")) {
    SCOPED_TRACE(file.filename().string());
    auto r = imp::import_dxf(file.string(), {});
    if (!r) {
      EXPECT_NE(r.error().as<imp::DxfImportError::TarskError>(), nullptr);
      std::cout << file.filename().string() << " | refused: " << r.error().to_string() << "\n";
      continue;
    }
    std::cout << table_row(file, *r) << "\n";
    check_document(file, *r);
  }
}

struct BadInput {
  std::string_view name;
  std::string content;
};

TEST(DxfImportDamaged, InputThatIsNoDrawingIsRefused) {
  const std::vector<BadInput> cases{
      {"empty", ""},
      {"prose", "This is not a drawing.\nJust words.\n"},
      {"binary noise", std::string("\x01\x02\xff\xfe\x00\x10 junk", 12)},
      {"odd pair count", "  0\nSECTION\n  2\n"},
      {"bad group code", "  0\nSECTION\n  2\nENTITIES\nxyz\nLINE\n  0\nENDSEC\n  0\nEOF\n"},
      {"binary sentinel, nothing after", std::string("AutoCAD Binary DXF\r\n\x1a\x00", 22)},
  };
  talvern::test::TempDir dir;
  for (const BadInput& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const fs::path path = dir / "bad.dxf";
    talvern::test::write_file(path, c.content);
    auto r = imp::import_dxf(path.string(), {});
    ASSERT_FALSE(r.has_value());
    EXPECT_NE(r.error().as<imp::DxfImportError::TarskError>(), nullptr);
  }
  auto missing = imp::import_dxf((dir / "absent.dxf").string(), {});
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().to_string().find("I/O error"), std::string::npos) << missing.error().to_string();
}

TEST(DxfImportDamaged, CutAndCorruptedCopiesNeverCrashNorPassAsComplete) {
  TALVERN_REQUIRE_TESTDATA(source, "dxf/example_2000.dxf");
  const std::string text = talvern::test::read_file(source);
  auto whole = imp::import_dxf(source.string(), {});
  ASSERT_TRUE(whole.has_value());
  const std::size_t whole_entities = whole->document.entities().size();
  talvern::test::TempDir dir;
  const fs::path path = dir / "cut.dxf";
  for (int tenth = 1; tenth < 10; ++tenth) {
    SCOPED_TRACE("cut at " + std::to_string(tenth) + "/10");
    talvern::test::write_file(path, text.substr(0, text.size() * static_cast<std::size_t>(tenth) / 10));
    auto r = imp::import_dxf(path.string(), {});
    // A copy that lost entities is either refused or says it is incomplete.
    if (r && r->document.entities().size() < whole_entities) {
      EXPECT_TRUE(r->incomplete());
    }
  }
  // Numbers replaced by words at a few places in the ENTITIES section.
  std::string corrupt = text;
  const std::size_t start = corrupt.find("ENTITIES");
  std::size_t at = start;
  for (int i = 0; i < 5 && at != std::string::npos; ++i) {
    at = corrupt.find("\n 10\n", at + 1);
    if (at != std::string::npos) corrupt[at + 5] = 'x';
  }
  talvern::test::write_file(path, corrupt);
  auto r = imp::import_dxf(path.string(), {});
  if (r) {
    EXPECT_TRUE(r->incomplete() || r->document.entities().size() == whole_entities);
  }
}

}  // namespace

namespace {

TEST(DxfImportPerfLog, FileHoldsTheLatestImportOnlyWhenSwitchedOn) {
  TALVERN_REQUIRE_TESTDATA(first, "dxf/sample_2000.dxf");
  TALVERN_REQUIRE_TESTDATA(second, "dxf/sample_r14.dxf");
  talvern::test::TempDir dir;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  ::setenv("ORVO_PERF_LOG", "1", 1);
  kit::env::reset_cache_for_tests();
  ASSERT_TRUE(imp::import_dxf(first.string(), {}));
  ASSERT_TRUE(imp::import_dxf(second.string(), {}));
  const std::string log = talvern::test::read_file(dir / "talvern_perf.log");
  ::setenv("ORVO_PERF_LOG", "01", 1);
  kit::env::reset_cache_for_tests();
  fs::remove(dir / "talvern_perf.log");
  ASSERT_TRUE(imp::import_dxf(first.string(), {}));
  const bool written_when_off = fs::exists(dir / "talvern_perf.log");
  ::unsetenv("ORVO_PERF_LOG");
  kit::env::reset_cache_for_tests();
  fs::current_path(previous);

  EXPECT_EQ(log.find(first.string()), std::string::npos);
  EXPECT_NE(log.find("[PERF] === Import: " + second.string() + " ==="), std::string::npos);
  EXPECT_NE(log.find("[PERF] TOTAL import_dxf: "), std::string::npos);
  EXPECT_FALSE(written_when_off);
}

}  // namespace

namespace {

TEST(DxfImportOptions, LayerFilterAndEntityBound) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/qcad_flange.dxf");
  auto all = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(all);
  std::map<std::string, std::size_t> per_layer;
  for (const auto& [id, e] : all->document.entities()) ++per_layer[kit::utf8::to_upper(e->properties().layer)];
  ASSERT_GE(per_layer.size(), 2u);
  const auto& [layer, count] = *per_layer.begin();

  for (const imp::ImportThreading threading : {imp::ImportThreading::Sequential, imp::ImportThreading::Parallel}) {
    imp::DxfImportOptions filtered;
    filtered.threading = threading;
    filtered.layer_filter = std::set<std::string>{layer};
    auto some = imp::import_dxf(file.string(), filtered);
    ASSERT_TRUE(some);
    EXPECT_EQ(some->document.entities().size(), count);
    for (const auto& [id, e] : some->document.entities()) EXPECT_EQ(kit::utf8::to_upper(e->properties().layer), layer);
    EXPECT_FALSE(some->entity_stats.detail.filtered.empty());

    imp::DxfImportOptions empty_filter;
    empty_filter.threading = threading;
    empty_filter.layer_filter = std::set<std::string>{};
    auto none = imp::import_dxf(file.string(), empty_filter);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->document.entities().empty());
  }

  imp::DxfImportOptions bounded;
  bounded.threading = imp::ImportThreading::Sequential;
  bounded.max_entities = 10;
  auto first_ten = imp::import_dxf(file.string(), bounded);
  ASSERT_TRUE(first_ten);
  EXPECT_EQ(first_ten->document.entities().size(), 10u);
}

}  // namespace

namespace {

// A drawing with one layer and one line on it, its layer name given as raw bytes.
std::string small_drawing(std::string_view codepage, std::string_view layer) {
  std::string out = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\n";
  out.append(codepage).append("\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\n");
  out.append(layer).append("\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n");
  out.append("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n").append(layer);
  out.append("\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n  0\nENDSEC\n  0\nEOF\n");
  return out;
}

TEST(DxfImportReading, LegacyCodePageTextArrivesAsUnicode) {
  talvern::test::TempDir dir;
  const fs::path latin1 = dir / "latin1.dxf";
  talvern::test::write_file(latin1, small_drawing("ANSI_1252", "Caf\xe9"));
  auto r = imp::import_dxf(latin1.string(), {});
  ASSERT_TRUE(r) << r.error().debug_text();
  EXPECT_NE(r->document.layers.get("Caf\xc3\xa9"), nullptr);
  ASSERT_EQ(r->document.entities().size(), 1u);
  EXPECT_EQ(r->document.entities().begin()->second->properties().layer, "Caf\xc3\xa9");

  // Valid UTF-8 stays as it is, whatever code page the header names.
  const fs::path utf8 = dir / "utf8.dxf";
  talvern::test::write_file(utf8, small_drawing("ANSI_1251", "Caf\xc3\xa9"));
  auto u = imp::import_dxf(utf8.string(), {});
  ASSERT_TRUE(u);
  EXPECT_NE(u->document.layers.get("Caf\xc3\xa9"), nullptr);

  // Shorter than the binary sentinel: read as text, and refused as no drawing.
  const fs::path tiny = dir / "tiny.dxf";
  talvern::test::write_file(tiny, "  0\nEOF\n");
  EXPECT_FALSE(imp::import_dxf(tiny.string(), {}).has_value());
}

// Multileaders arrive as the document's multileaders: every leader line through its landing, the
// text at its insertion point, block content with the block's name.
TEST(DxfImportRealFiles, MultileadersBecomeDocumentMultileaders) {
  TALVERN_REQUIRE_TESTDATA(file, "dxf/dxfparser_mleader.dxf");
  auto r = imp::import_dxf(file.string(), {});
  ASSERT_TRUE(r.has_value());
  std::vector<const orvo::cad::entities::MLeader*> found;
  for (const auto& [id, e] : r->document.entities()) {
    if (const auto* m = dynamic_cast<const orvo::cad::entities::MLeader*>(e.get())) found.push_back(m);
  }
  ASSERT_EQ(found.size(), 3u);
  std::sort(found.begin(), found.end(), [](const auto* a, const auto* b) { return a->text < b->text; });
  EXPECT_EQ(found[0]->text, "I am curvy leader ?");
  EXPECT_EQ(found[1]->text, "I am leader");
  EXPECT_EQ(found[2]->text, "I am leader too");
  ASSERT_EQ(found[1]->leaders.size(), 1u);
  EXPECT_EQ(found[1]->leaders[0].vertices.size(), 3u);   // two vertices, then the landing
  ASSERT_EQ(found[2]->leaders.size(), 1u);
  EXPECT_EQ(found[2]->leaders[0].vertices.size(), 6u);
  const auto& m = *found[0];
  EXPECT_EQ(m.content_kind, orvo::cad::entities::MLeaderContent::MText);
  ASSERT_TRUE(m.text_location.has_value());
  EXPECT_NEAR(m.text_location->x, 7232.85123236126, 1e-9);
  EXPECT_NEAR(m.text_height, 350.0, 1e-9);
  ASSERT_EQ(m.leaders.size(), 1u);
  ASSERT_EQ(m.leaders[0].vertices.size(), 5u);   // four vertices, then the landing
  EXPECT_NEAR(m.leaders[0].vertices.front().x, 175.8864995559104, 1e-9);
  EXPECT_NEAR(m.leaders[0].vertices.back().x, 7132.85123236126, 1e-9);
  EXPECT_EQ(m.properties().layer, "Default");

  // Every real file with multileaders: each one is in the document.
  for (const char* name : {"dxf/sample_AC1032.dxf", "dxf/uncommon.dxf"}) {
    TALVERN_REQUIRE_TESTDATA(path, name);
    auto drawing = imp::import_dxf(path.string(), {});
    ASSERT_TRUE(drawing.has_value());
    std::size_t in_file = 0, in_document = 0;
    for (const auto& e : drawing->source_dxf->entities) in_file += e->kind() == tarsk::DxfEntityKind::MLeader ? 1 : 0;
    for (const auto& [id, e] : drawing->document.entities()) in_document += e->type_name() == "MLeader" ? 1 : 0;
    EXPECT_GT(in_file, 0u) << name;
    EXPECT_EQ(in_document, in_file) << name;
  }
}

}  // namespace

// Complex linetypes keep their shape and text elements: the text of GAS_LINE (upright, centred in
// its gap by the offsets) and the shapes of ZIGZAG, whose second shape is turned by 180 degrees.
TEST(DxfImportRealFiles, ComplexLinetypesKeepTheirMarks) {
  TALVERN_REQUIRE_TESTDATA(netdxf, "dxf/netdxf_sample.dxf");
  auto r = imp::import_dxf(netdxf.string(), {});
  ASSERT_TRUE(r.has_value()) << r.error().debug_text();
  const orvo::core::document::SharedLinetypeMarks gas = r->document.linetype_shapes("gas_line");
  ASSERT_TRUE(gas);
  ASSERT_EQ(gas->size(), 1u);
  const orvo::core::document::LinetypeMark& text = gas->front();
  EXPECT_EQ(std::get<std::string>(text.content), "GAS");
  EXPECT_EQ(text.segment, 1u);
  EXPECT_DOUBLE_EQ(text.scale, 2.54);
  EXPECT_DOUBLE_EQ(text.x_offset, -2.54);
  EXPECT_DOUBLE_EQ(text.y_offset, -1.27);
  EXPECT_TRUE(text.upright);
  EXPECT_FALSE(text.absolute_rotation);
  EXPECT_FALSE(text.style.empty());  // the text style's font
  EXPECT_FALSE(r->document.linetype_shapes("CONTINUOUS"));

  TALVERN_REQUIRE_TESTDATA(sample, "dxf/sample_AC1032.dxf");
  auto s = imp::import_dxf(sample.string(), {});
  ASSERT_TRUE(s.has_value()) << s.error().debug_text();
  const orvo::core::document::SharedLinetypeMarks zigzag = s->document.linetype_shapes("ZIGZAG");
  ASSERT_TRUE(zigzag);
  ASSERT_EQ(zigzag->size(), 2u);
  EXPECT_EQ(std::get<std::uint16_t>((*zigzag)[0].content), 131u);
  EXPECT_EQ((*zigzag)[0].segment, 1u);
  EXPECT_EQ((*zigzag)[1].segment, 2u);
  EXPECT_DOUBLE_EQ((*zigzag)[0].rotation, 0.0);
  EXPECT_NEAR((*zigzag)[1].rotation, std::numbers::pi, 1e-12);
  EXPECT_DOUBLE_EQ((*zigzag)[1].x_offset, 0.2);
}
