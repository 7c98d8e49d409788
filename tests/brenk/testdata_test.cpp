// Every DWG of the shared test data is read: version, file header, container, classes, header
// variables and object map. The table printed shows per file what was found.

#include <brenk/reader/file_header.hpp>
#include <brenk/entities/entity.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>
#include <kit/text/ascii.hpp>

#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> all_dwg_files(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".dwg") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(DwgTestdata, EveryFileReadsItsContainerClassesHeaderAndObjectMap) {
  const auto root = talvern::test::testdata_dir();
  if (!root || !fs::is_directory(*root / "dwg")) GTEST_SKIP() << "test data not available: dwg/";
  const auto files = all_dwg_files(*root / "dwg");
  ASSERT_FALSE(files.empty());
  std::string table = fmt::format("{:<34} {:<6} {:>6} {:>6} {:>7} {:>7} {:>8} {:>5} {:>6}  {}\n", "file", "ver",
                                  "class", "map", "index", "ents", "hdr", "prev", "placeh", "decoded per type");
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    auto bytes = kit::read_file(path);
    ASSERT_TRUE(bytes.has_value());
    auto header = brenk::reader::read_file_header(*bytes);
    ASSERT_TRUE(header.has_value()) << header.error().to_string();
    if (header->version >= brenk::DwgVersion::R2004) {
      EXPECT_TRUE(header->r2004_header.has_value() || header->version == brenk::DwgVersion::R2007);
    } else {
      EXPECT_FALSE(header->locators.empty());
    }
    auto doc = brenk::sections::read_dwg_document(*header, *bytes);
    ASSERT_TRUE(doc.has_value()) << doc.error().debug_string();
    EXPECT_TRUE(doc->header_vars.has_value());
    EXPECT_FALSE(doc->classes.entries.empty() && header->version >= brenk::DwgVersion::R2000);
    ASSERT_TRUE(doc->object_map.has_value());
    EXPECT_FALSE(doc->object_map->entries.empty());
    // Nearly every object of the map can be framed.
    EXPECT_GE(doc->object_index.size() * 100, doc->object_map->entries.size() * 99);
    const auto entities = std::count_if(doc->object_index.begin(), doc->object_index.end(),
                                        [](const brenk::ObjectIndexEntry& e) { return e.entity; });
    // Every dictionary, group, multiline style and table record of these kinds decodes.
    auto indexed = [&](brenk::reader::FixedType t) {
      return static_cast<std::size_t>(std::count_if(doc->object_index.begin(), doc->object_index.end(),
                                                    [&](const brenk::ObjectIndexEntry& e) { return e.object_type.is(t); }));
    };
    using brenk::reader::FixedType;
    EXPECT_EQ(doc->groups.size(), indexed(FixedType::Group));
    EXPECT_EQ(doc->mline_styles.size(), indexed(FixedType::MLineStyle));
    EXPECT_EQ(doc->layers.size(), indexed(FixedType::Layer));
    EXPECT_EQ(doc->proxy_objects.size(), indexed(FixedType::ProxyObject));
    auto classed = [&](std::string_view name) {
      return static_cast<std::size_t>(std::count_if(doc->object_index.begin(), doc->object_index.end(),
                                                    [&](const brenk::ObjectIndexEntry& e) {
                                                      const auto* c = doc->classes.find(e.type_code);
                                                      return e.type_code >= 500 && c && c->dxf_name == name;
                                                    }));
    };
    EXPECT_EQ(doc->xrecords.size(), indexed(FixedType::XRecord) + classed("XRECORD"));
    EXPECT_EQ(doc->layouts.size(), indexed(FixedType::Layout) + classed("LAYOUT"));
    // Class-based objects: every one of a kept kind decodes.
    EXPECT_EQ(doc->dictionaries.size(), indexed(FixedType::Dictionary) + classed("ACDBDICTIONARYWDFLT"));
    EXPECT_EQ(doc->suns.size(), classed("SUN"));
    EXPECT_EQ(doc->scales.size(), classed("SCALE"));
    EXPECT_EQ(doc->db_colors.size(), classed("DBCOLOR"));
    EXPECT_EQ(doc->materials.size(), classed("MATERIAL"));
    EXPECT_EQ(doc->image_defs.size(), classed("IMAGEDEF"));
    EXPECT_EQ(doc->table_styles.size(), classed("TABLESTYLE"));
    EXPECT_EQ(doc->visual_styles.size(), classed("VISUALSTYLE"));
    EXPECT_EQ(doc->mleader_styles.size(), classed("MLEADERSTYLE"));
    EXPECT_EQ(doc->dictionary_vars.size(), classed("DICTIONARYVAR"));
    EXPECT_EQ(doc->sortents_tables.size(), classed("SORTENTSTABLE") + classed("ACDBSORTENTSTABLE"));
    // From R2010 a table style carries its own name; older ones take it from their dictionary.
    for (const auto& [handle, style] : doc->table_styles) {
      if (header->version >= brenk::DwgVersion::R2010) {
        EXPECT_FALSE(style.name.empty()) << handle;
      }
      EXPECT_EQ(style.cell_format.has_value(), header->version >= brenk::DwgVersion::R2010);
    }
    for (const auto& [handle, scale] : doc->scales) EXPECT_FALSE(scale.name.empty()) << handle;
    for (const auto& [handle, sortents] : doc->sortents_tables) EXPECT_NE(sortents.block_handle, 0U) << handle;
    EXPECT_EQ(doc->block_records.size(), indexed(FixedType::BlockHeader));
    EXPECT_EQ(doc->text_styles.size(), indexed(FixedType::Style));
    EXPECT_EQ(doc->linetypes.size(), indexed(FixedType::Ltype));
    EXPECT_EQ(doc->dim_styles.size(), indexed(FixedType::DimStyle));
    EXPECT_EQ(doc->views.size(), indexed(FixedType::View));
    EXPECT_EQ(doc->ucs_records.size(), indexed(FixedType::Ucs));
    EXPECT_EQ(doc->vports.size(), indexed(FixedType::Vport));
    ASSERT_FALSE(doc->layers.empty());
    EXPECT_EQ(doc->layers.front().second.name, "0");
    // Real drawings decode without a single failed entity record, except one table that the
    // R2010 and later copies of the sample drawing store with a cell content of kind 4, a kind
    // the format does not define (its R14 and R2007 copies decode).
    const bool known_table_failure = path.filename().string().starts_with("sample_AC102") ||
                                     path.filename() == "sample_AC1032.dwg";
    EXPECT_EQ(doc->entity_decode_failures, known_table_failure && header->version >= brenk::DwgVersion::R2010 ? 1U : 0U);
    std::map<std::string, int> per_type;
    int placeholders = 0;
    std::map<std::string, int> placeholder_kinds;  // class name or type code: why it is kept raw
    for (const auto& e : doc->entities) {
      if (const auto* u = std::get_if<brenk::entities::DwgUnknown>(&e)) {
        ++placeholders;
        const auto* cls = doc->classes.find(u->type_code);
        const std::string kind = u->type_code >= 500 && cls ? cls->dxf_name : fmt::format("type {}", u->type_code);
        // Kinds with a decoder never stay raw unless their decode failed (counted above).
        static const std::set<std::string, std::less<>> kDecodedKinds{
            "MLINE", "MESH", "LIGHT", "SECTIONOBJECT", "IMAGE", "WIPEOUT", "MULTILEADER", "ACAD_TABLE", "HATCH",
            "LWPOLYLINE", "SPLINE", "HELIX", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION"};
        EXPECT_FALSE(kDecodedKinds.contains(kind)) << kind;
        ++placeholder_kinds[kind];
      } else {
        ++per_type[std::string(brenk::entities::alternative_name(e))];
      }
    }
    const std::string objects = fmt::format(
        "dict={} group={} mlstyle={} proxy={} xrec={} layout={} sun={} scale={} dbcolor={} material={} imagedef={} "
        "tstyle={} vstyle={} mleaderstyle={} dictvar={} sortents={} block={} layer={} style={} ltype={} dimstyle={} "
        "view={} ucs={} vport={}",
        doc->dictionaries.size(), doc->groups.size(), doc->mline_styles.size(), doc->proxy_objects.size(),
        doc->xrecords.size(), doc->layouts.size(), doc->suns.size(), doc->scales.size(), doc->db_colors.size(),
        doc->materials.size(), doc->image_defs.size(), doc->table_styles.size(), doc->visual_styles.size(),
        doc->mleader_styles.size(), doc->dictionary_vars.size(), doc->sortents_tables.size(),
        doc->block_records.size(), doc->layers.size(), doc->text_styles.size(), doc->linetypes.size(),
        doc->dim_styles.size(), doc->views.size(), doc->ucs_records.size(), doc->vports.size());
    std::string decoded;
    for (const auto& [name, count] : per_type) decoded += fmt::format("{}={} ", name, count);
    if (!placeholder_kinds.empty()) decoded += "| kept raw:";
    for (const auto& [name, count] : placeholder_kinds) decoded += fmt::format(" {}={}", name, count);
    table += fmt::format("{:<34} {:<6} {:>6} {:>6} {:>7} {:>7} {:>8} {:>5} {:>6}  {}\n", path.filename().string(),
                         brenk::version_name(header->version), doc->classes.entries.size(),
                         doc->object_map->entries.size(), doc->object_index.size(), entities,
                         doc->header_vars ? fmt::format("{:X}", doc->header_vars->handseed) : "-",
                         doc->previews ? doc->previews->size() : 0, placeholders, decoded);
    table += fmt::format("{:<34} objects: {}\n", "", objects);
  }
  std::fputs(table.c_str(), stdout);
}

}  // namespace

// The root dictionary of R13 and R14 drawings: R13 stores no byte between the entry count and the
// names, R14 one. Read with the wrong layout every name comes out shifted and nothing is found.
TEST(RealDwg, OldDrawingsNameTheirRootDictionaryEntries) {
  for (const char* relative : {"dwg/example_r13.dwg", "dwg/example_r14.dwg", "dwg/r14_v.dwg"}) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto bytes = kit::read_file(*path);
    ASSERT_TRUE(bytes);
    auto header = brenk::reader::read_file_header(*bytes);
    ASSERT_TRUE(header);
    auto doc = brenk::sections::read_dwg_document(*header, *bytes);
    ASSERT_TRUE(doc);
    std::set<std::string> names;
    for (const auto& [handle, dict] : doc->dictionaries) {
      for (const auto& [name, entry] : dict.entries) names.insert(name);
    }
    // (Layouts came with R2000: a drawing R14 saved has no ACAD_LAYOUT.)
    for (const char* wanted : {"ACAD_GROUP", "ACAD_MLINESTYLE"}) {
      EXPECT_TRUE(names.contains(wanted)) << relative << ": " << wanted;
    }
  }
}

// Complex linetypes keep the text of their text elements (from the record's strings area) and the
// style that draws each mark, in every version: the sample drawing's GAS_LINE writes "GAS" in the
// Standard style, its TRACKS draws shape 130 of a shape file.
TEST(RealDwg, ComplexLinetypesKeepTheirTextsAndStyles) {
  for (const char* relative : {"dwg/sample_AC1014.dwg", "dwg/sample_AC1021.dwg", "dwg/sample_AC1032.dwg"}) {
    auto path = talvern::test::testdata_path(relative);
    if (!path) GTEST_SKIP() << "test data not available: " << relative;
    auto bytes = kit::read_file(*path);
    ASSERT_TRUE(bytes);
    auto header = brenk::reader::read_file_header(*bytes);
    ASSERT_TRUE(header);
    auto doc = brenk::sections::read_dwg_document(*header, *bytes);
    ASSERT_TRUE(doc);
    std::map<std::string, const brenk::LinetypeRecord*> by_name;
    for (const auto& [handle, lt] : doc->linetypes) by_name[lt.name] = &lt;
    ASSERT_TRUE(by_name.contains("GAS_LINE") && by_name.contains("TRACKS")) << relative;
    const auto& gas = by_name.at("GAS_LINE")->dashes;
    ASSERT_EQ(gas.size(), 3u) << relative;
    EXPECT_EQ(gas[1].text, "GAS") << relative;
    EXPECT_TRUE(kit::iequals_ascii(doc->names_by_handle[gas[1].style_handle], "Standard")) << relative;
    EXPECT_EQ(gas[0].style_handle, 0u) << relative;
    const auto& tracks = by_name.at("TRACKS")->dashes;
    ASSERT_FALSE(tracks.empty()) << relative;
    EXPECT_EQ(tracks[0].shape_code, 130) << relative;
    EXPECT_TRUE(tracks[0].text.empty()) << relative;
    // The shape file: a style record without a name, whose font is the shape file.
    std::string font;
    for (const auto& [handle, style] : doc->text_styles) {
      if (handle == tracks[0].style_handle) font = style.font_file;
    }
    EXPECT_TRUE(kit::iequals_ascii(font, "ltypeshp.shx")) << relative << ": " << font;
  }
}
