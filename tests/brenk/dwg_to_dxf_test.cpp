// DWG to DXF: every drawing with a DXF twin is converted, written by our DXF writer, and read
// back by ezdxf (an independent checker): its entity counts per type equal the twin's as ezdxf
// reads it, apart from the differences listed with their reasons, and ezdxf's audit finds no
// error. Skipped, with the reason, when /usr/bin/python3 or its ezdxf module is missing.

#include <brenk/dxf_import/dwg_to_dxf.hpp>
#include <brenk/entities/common.hpp>
#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <tarsk/writer/writer.hpp>

#include <kit/fs.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using brenk::dxf_import::dwg_to_dxf;

constexpr const char* kPython = "/usr/bin/python3";

// Runs a program (never through a shell), its output into `log`; the exit status or -1.
int run(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Arguments: (stem, written file, twin) triples. Prints per stem one line "stem|TYPE=w/t;..."
// with the types whose counts differ (entities of every block, model and paper space included,
// counted as read), and one "AUDIT stem message" line per audit error of the written file.
constexpr const char* kCompareScript = R"PY(
import sys, collections, ezdxf
def counts(doc):
    c = collections.Counter()
    for block in doc.blocks:
        for e in block:
            c[e.dxftype()] += 1
    return c
args = sys.argv[1:]
for i in range(0, len(args), 3):
    stem, written, twin = args[i:i + 3]
    try:
        w = ezdxf.readfile(written)
        cw = counts(w)
        auditor = w.audit()
        for e in auditor.errors:
            print(f"AUDIT {stem} {e.message}")
        ct = counts(ezdxf.readfile(twin))
    except Exception as exc:
        print(f"AUDIT {stem} {type(exc).__name__}: {exc}")
        continue
    kinds = sorted(set(cw) | set(ct))
    print(stem + "|" + ";".join(f"{k}={cw[k]}/{ct[k]}" for k in kinds if cw[k] != ct[k]))
)PY";

// Twins whose written counts differ from the twin's (written/twin per type), and why.
const std::map<std::string, std::pair<std::string, std::string>> kKnownDifferences{
    {"2004_Surface", {"EXTRUDEDSURFACE=0/1;LOFTEDSURFACE=0/1;PLANESURFACE=0/1;REVOLVEDSURFACE=0/1;SWEPTSURFACE=0/1",
                      "surfaces have no DXF form in the conversion (counted as OTHER)"}},
    {"2007_Helix", {"HELIX=0/1", "helices have no DXF form in the conversion (counted as OTHER)"}},
    {"2004_Underlay", {"PDFUNDERLAY=0/3;POLYLINE=3/0",
                       "written without objects, an underlay (which needs its definition object) becomes its clip "
                       "outline"}},
    {"2013_gh109_1", {"ACAD_PROXY_ENTITY=0/25", "custom TCH_*/AEC_* classes are kept raw (UNSUPPORTED)"}},
    {"2013_Leader", {"IMAGE=0/5", "image definitions are not converted, and ezdxf drops an IMAGE without one"}},
    {"2018_Leader", {"IMAGE=0/5", "image definitions are not converted, and ezdxf drops an IMAGE without one"}},
    {"example_2004", {"3DSOLID=0/1;REGION=0/2", "binary (SAB) solids are not converted (counted as ACIS)"}},
    {"example_2007", {"3DSOLID=0/1;REGION=0/2", "binary (SAB) solids are not converted (counted as ACIS)"}},
    {"example_2010", {"3DSOLID=0/1;REGION=0/2", "binary (SAB) solids are not converted (counted as ACIS)"}},
    {"example_2013", {"3DSOLID=0/1;REGION=0/2", "binary (SAB) solids are not converted (counted as ACIS)"}},
    {"example_2018", {"3DSOLID=0/1;REGION=0/2", "binary (SAB) solids are not converted (counted as ACIS)"}},
    {"sample_AC1032", {"3DSOLID=0/2;ACAD_TABLE=1/2;IMAGE=0/1;PDFUNDERLAY=0/1;POINT=41/40;REGION=0/1",
                       "SAB solids and an IMAGE without definition, as above; the underlay, without a clip outline, "
                       "becomes a POINT where it sits; one table the reader cannot decode is left out (counted as "
                       "UNSUPPORTED), not written empty at the origin"}},
    {"example_r13", {"", "the DXF was saved from a later state of the drawing"}},
    {"example_r14", {"", "the DXF was saved from a later state of the drawing"}},
    {"r14_Leader", {"", "the DXF was saved from another state of the drawing (more lines, arcs, images)"}},
};

TEST(DwgToDxf, TwinsMatchAsEzdxfReadsThemAndAuditClean) {
  if (!fs::exists(kPython)) GTEST_SKIP() << "checker skipped: " << kPython << " is not installed";
  talvern::test::TempDir tmp;
  if (run({kPython, "-c", "import ezdxf"}, tmp / "probe.log") != 0) {
    GTEST_SKIP() << "checker skipped: the python3 ezdxf module is not installed (Debian package python3-ezdxf)";
  }
  TALVERN_REQUIRE_TESTDATA(dwg_dir, "dwg");
  TALVERN_REQUIRE_TESTDATA(dxf_dir, "dxf");
  std::vector<std::string> args{kPython, "-c", kCompareScript};
  int twins = 0;
  for (const auto& entry : fs::directory_iterator(dwg_dir)) {
    const fs::path twin = dxf_dir / (entry.path().stem().string() + ".dxf");
    if (entry.path().extension() != ".dwg" || !fs::exists(twin)) continue;
    SCOPED_TRACE(entry.path().filename().string());
    auto bytes = kit::read_file(entry.path());
    ASSERT_TRUE(bytes);
    auto header = brenk::reader::read_file_header(*bytes);
    ASSERT_TRUE(header);
    auto doc = brenk::sections::read_dwg_document(*header, *bytes);
    ASSERT_TRUE(doc);
    auto converted = dwg_to_dxf(*doc);
    const auto out = tmp / (entry.path().stem().string() + ".dxf");
    // R2018: older DXF releases have no form for some kinds the drawings hold (MESH, LIGHT).
    const auto written = tarsk::writer::write_dxf_bytes(converted.document, tarsk::DxfVersion::R2018,
                                                        tarsk::writer::DxfFormat::Ascii);
    std::ofstream(out, std::ios::binary) << written.bytes;
    args.insert(args.end(), {entry.path().stem().string(), out.string(), twin.string()});
    ++twins;
  }
  ASSERT_GT(twins, 0);
  const auto log = tmp / "compare.log";
  ASSERT_EQ(run(args, log), 0) << talvern::test::read_file(log);
  std::istringstream lines(talvern::test::read_file(log));
  std::string line, report;
  int compared = 0;
  while (std::getline(lines, line)) {
    if (line.starts_with("AUDIT ")) {
      ADD_FAILURE() << line;
      continue;
    }
    const auto bar = line.find('|');
    if (bar == std::string::npos) continue;
    ++compared;
    const std::string stem = line.substr(0, bar), differences = line.substr(bar + 1);
    const auto known = kKnownDifferences.find(stem);
    // A twin saved from another state of the drawing differs in ways not worth pinning down.
    if (known != kKnownDifferences.end() && known->second.first.empty()) {
      report += stem + ": " + differences + " (" + known->second.second + ")\n";
      continue;
    }
    EXPECT_EQ(differences, known == kKnownDifferences.end() ? "" : known->second.first) << stem;
    if (!differences.empty()) report += stem + ": " + differences + " (" + known->second.second + ")\n";
  }
  EXPECT_EQ(compared, twins);
  std::fputs(report.c_str(), stdout);
}

// The driver's own rules on a drawing built here: anonymous blocks renumbered per letter,
// inserts pointing at the renumbered block, skip labels counted, paper space kept as a flag.
TEST(DwgToDxf, AnonymousBlocksSkipLabelsAndPaperSpace) {
  brenk::DwgDocument doc;
  doc.version = brenk::DwgVersion::R2000;
  for (std::uint64_t h : {0x20, 0x21, 0x22}) {
    brenk::BlockHeaderRecord b;
    b.name = h == 0x22 ? "*T" : "*D";
    doc.block_records.emplace_back(h, b);
    doc.names_by_handle[h] = b.name;
  }
  brenk::entities::DwgInsert insert;
  insert.header.handle = 0x30;
  insert.block_handle = 0x21;
  doc.entities.emplace_back(insert);
  brenk::entities::DwgLine line;
  line.header.handle = 0x31;
  line.header.entity_mode = 1;
  doc.entities.emplace_back(line);
  doc.entities.emplace_back(brenk::entities::DwgUnknown{});
  doc.entities.emplace_back(brenk::entities::DwgUnknown{});
  brenk::entities::DwgSurface surface;
  surface.header.owner = 0x20;
  doc.entities.emplace_back(surface);

  auto result = dwg_to_dxf(doc);
  EXPECT_TRUE(result.document.has_block("*D1"));
  EXPECT_TRUE(result.document.has_block("*D2"));
  EXPECT_TRUE(result.document.has_block("*T1"));
  ASSERT_EQ(result.document.entities.size(), 2U);
  const auto* converted = tarsk::entity_cast<tarsk::Insert>(*result.document.entities[0]);
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->block_name, "*D2");
  EXPECT_TRUE(result.document.entities[1]->common().paper_space);
  EXPECT_EQ(result.skipped, (std::vector<std::pair<std::string, std::uint64_t>>{{"OTHER", 1}, {"UNSUPPORTED", 2}}));
}

// Angles: arcs and lights store radians in DWG and degrees in DXF.
TEST(DwgToDxf, AnglesBecomeDegrees) {
  brenk::DwgDocument doc;
  brenk::entities::DwgArc arc;
  arc.start_angle = 1.5707963267948966;
  arc.end_angle = 3.141592653589793;
  doc.entities.emplace_back(arc);
  brenk::entities::DwgLight light;
  light.light_type = 3;
  light.hotspot_angle = 0.7853981633974483;
  light.falloff_angle = 0.8726646259971648;
  doc.entities.emplace_back(light);
  auto result = dwg_to_dxf(doc);
  ASSERT_EQ(result.document.entities.size(), 2U);
  const auto* a = tarsk::entity_cast<tarsk::Arc>(*result.document.entities[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_DOUBLE_EQ(a->start_angle, 90.0);
  EXPECT_DOUBLE_EQ(a->end_angle, 180.0);
  const auto* l = tarsk::entity_cast<tarsk::Light>(*result.document.entities[1]);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->light_type, tarsk::LightType::Spot);
  EXPECT_DOUBLE_EQ(l->hotspot_angle, 45.0);
  EXPECT_NEAR(l->falloff_angle, 50.0, 1e-9);
}

// Extended data: items of a named application carried, those of an unnamed one dropped.
TEST(DwgToDxf, ExtendedDataOfNamedApplications) {
  using brenk::entities::XDataItem;
  brenk::DwgDocument doc;
  doc.names_by_handle[0x12] = "MYAPP";
  const std::vector<XDataItem> items{{XDataItem::String{"hello"}}, {XDataItem::Integer16{7}}};
  const auto bytes = brenk::entities::encode_xdata(items, brenk::entities::XDataText::Bytes);
  for (const bool spline : {false, true}) {
    brenk::entities::DwgEntityHeader header;
    header.xdata = {{0x12, bytes}, {0x99, bytes}};
    if (spline) {
      brenk::entities::DwgSpline s;
      s.header = header;
      doc.entities.emplace_back(s);
    } else {
      brenk::entities::DwgLine l;
      l.header = header;
      doc.entities.emplace_back(l);
    }
  }
  auto result = dwg_to_dxf(doc);
  ASSERT_EQ(result.document.entities.size(), 2U);
  const auto& line = result.document.entities[0]->common().xdata;
  ASSERT_EQ(line.blocks.size(), 1U);
  EXPECT_EQ(line.blocks[0].app_name, "MYAPP");
  EXPECT_EQ(line.blocks[0].values.size(), 2U);
  // A spline is a kept-whole record: its extended data ends its group codes.
  const auto* spline = tarsk::entity_cast<tarsk::ProxyEntity>(*result.document.entities[1]);
  ASSERT_NE(spline, nullptr);
  const auto& raw = spline->raw_data;
  ASSERT_GE(raw.size(), 3U);
  EXPECT_EQ(raw[raw.size() - 3], (tarsk::RawPair{1001, "MYAPP"}));
  EXPECT_EQ(raw[raw.size() - 2], (tarsk::RawPair{1000, "hello"}));
  EXPECT_EQ(raw[raw.size() - 1], (tarsk::RawPair{1070, "7"}));
}

}  // namespace
