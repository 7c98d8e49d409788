// Independent check (checker): every file our writers produce from the real drawings is read by
// ezdxf and audited with no errors. Skipped, with the reason, when /usr/bin/python3 or its
// ezdxf module is not installed.
#include <tarsk/entities/mleader.hpp>
#include <tarsk/entities/mpolygon.hpp>
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/writer.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"
#include "reference_drawing.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using namespace tarsk;
using namespace tarsk::writer;

constexpr const char* kPython = "/usr/bin/python3";

// Runs the program with an argument vector (never through a shell); standard output and error
// go to `log`. Returns the exit status, or -1 when it could not be started or did not exit.
int run(const std::vector<std::string>& args, const std::filesystem::path& log) {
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

// Reads every file named on the command line, audits it and prints one line per problem. A
// "--source=PATH" argument names the drawing the following files were written from: when ezdxf
// cannot read that original itself, its written copies are passed over (and counted). A bare
// "--source=" starts files written from drawings made by the test, which are always checked.
constexpr const char* kCheckScript = R"PY(
import sys
import ezdxf
bad = 0
checked = 0
passed_over = 0
source_ok = True
for path in sys.argv[1:]:
    if path == "--source=":
        source_ok = True
        continue
    if path.startswith("--source="):
        try:
            ezdxf.readfile(path[len("--source="):]).audit()
            source_ok = True
        except Exception:
            source_ok = False
        continue
    if not source_ok:
        passed_over += 1
        continue
    checked += 1
    try:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        if auditor.has_errors:
            bad += 1
            for e in auditor.errors[:5]:
                print(f"{path}: audit: {e.message}")
    except Exception as exc:
        bad += 1
        print(f"{path}: {type(exc).__name__}: {exc}")
print(f"checked {checked} files, {bad} with errors, {passed_over} passed over (ezdxf refuses their source)")
sys.exit(1 if bad else 0)
)PY";

struct Target {
  DxfVersion version;
  DxfFormat format;
  const char* suffix;
};
constexpr std::array kTargets{
    Target{DxfVersion::R12, DxfFormat::Ascii, "r12"},     Target{DxfVersion::R2000, DxfFormat::Ascii, "r2000"},
    Target{DxfVersion::R2004, DxfFormat::Ascii, "r2004"}, Target{DxfVersion::R2007, DxfFormat::Ascii, "r2007"},
    Target{DxfVersion::R2010, DxfFormat::Ascii, "r2010"}, Target{DxfVersion::R2013, DxfFormat::Ascii, "r2013"},
    Target{DxfVersion::R2018, DxfFormat::Ascii, "r2018"}, Target{DxfVersion::R2018, DxfFormat::Binary, "bin2018"},
    Target{DxfVersion::R12, DxfFormat::Binary, "bin12"},     Target{DxfVersion::R2000, DxfFormat::Binary, "bin2000"},
    Target{DxfVersion::R2004, DxfFormat::Binary, "bin2004"}, Target{DxfVersion::R2007, DxfFormat::Binary, "bin2007"},
    Target{DxfVersion::R2010, DxfFormat::Binary, "bin2010"}, Target{DxfVersion::R2013, DxfFormat::Binary, "bin2013"},
};

TEST(EzdxfChecker, WrittenFilesReadAndAuditClean) {
  if (!std::filesystem::exists(kPython)) GTEST_SKIP() << "checker skipped: " << kPython << " is not installed";
  talvern::test::TempDir tmp;
  if (run({kPython, "-c", "import ezdxf"}, tmp / "probe.log") != 0) {
    GTEST_SKIP() << "checker skipped: the python3 ezdxf module is not installed (Debian package python3-ezdxf)";
  }
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".dxf") sources.push_back(entry.path());
  }
  std::sort(sources.begin(), sources.end());
  std::vector<std::string> args{kPython, "-c", kCheckScript};
  for (const auto& source : sources) {
    args.push_back("--source=" + source.string());
    for (const Target& t : kTargets) {
      auto read = read_dxf_file(source);
      if (!read) break;
      const auto out = tmp / (source.stem().string() + "." + t.suffix + ".dxf");
      auto written = t.format == DxfFormat::Ascii ? write_fast_ascii_dxf(read->document, out, t.version)
                                                  : write_binary_dxf(read->document, out, t.version);
      ASSERT_TRUE(written) << written.error().to_string();
      args.push_back(out.string());
    }
  }
  // The real drawings marked for made objects: the writer builds the dictionary tree and carries
  // the drawing's other objects over.
  for (const auto& source : sources) {
    auto read = read_dxf_file(source);
    if (!read) continue;
    args.push_back("--source=" + source.string());
    read->document.pass_through = false;
    const auto out = tmp / (source.stem().string() + ".made2018.dxf");
    auto written = write_fast_ascii_dxf(read->document, out, DxfVersion::R2018);
    ASSERT_TRUE(written) << written.error().to_string();
    args.push_back(out.string());
  }
  // Records the real drawings lack, written from a drawing made here.
  args.push_back("--source=");
  for (const Target& t : kTargets) {
    DxfDocument made = tarsk_writer_test::reference_drawing();
    const auto out = tmp / (std::string("reference_kinds.") + t.suffix + ".dxf");
    auto written = t.format == DxfFormat::Ascii ? write_fast_ascii_dxf(made, out, t.version)
                                                : write_binary_dxf(made, out, t.version);
    ASSERT_TRUE(written) << written.error().to_string();
    args.push_back(out.string());
  }
  // A multileader and a filled polygon made here (written from their fields, not from pairs).
  for (const Target& t : kTargets) {
    DxfDocument made;
    MLeader leader;
    leader.push_leader({{0.0, 0.0, 0.0}, {10.0, 5.0, 0.0}});
    leader.default_text = "Note";
    leader.context.has_text_content = true;
    leader.context.text_location = {12.0, 5.0, 0.0};
    made.entities.push_back(make_entity(std::move(leader)));
    MPolygon polygon;
    polygon.pattern_name = "SOLID";
    polygon.boundaries.push_back({{{0.0, 0.0, 0.0}, {4.0, 0.0, 0.0}, {4.0, 3.0, 0.0}}, {0.0, 0.5, 0.0}, true, false});
    made.entities.push_back(make_entity(std::move(polygon)));
    const auto out = tmp / (std::string("made_annotations.") + t.suffix + ".dxf");
    auto written = t.format == DxfFormat::Ascii ? write_fast_ascii_dxf(made, out, t.version)
                                                : write_binary_dxf(made, out, t.version);
    ASSERT_TRUE(written) << written.error().to_string();
    args.push_back(out.string());
  }
  // A drawing without objects whose groups, table styles and images need made ones, R13 on.
  std::vector<Target> object_targets(kTargets.begin() + 1, kTargets.end());
  object_targets.push_back({DxfVersion::R13, DxfFormat::Ascii, "r13"});
  object_targets.push_back({DxfVersion::R14, DxfFormat::Ascii, "r14"});
  for (const Target& t : object_targets) {
    DxfDocument made;
    Line line;
    line.common.handle = 0x900;
    line.end = {10.0, 0.0, 0.0};
    line.common.xdictionary_handle = 0x940;
    made.entities.push_back(make_entity(line));
    // Its own layouts (a second sheet with its block) and an extension dictionary with a record.
    for (const auto& [name, tab] : {std::pair<const char*, std::int16_t>{"Sheet B", 2}, {"Sheet A", 1}}) {
      LayoutData l;
      l.name = name;
      l.tab_order = tab;
      l.paper_width = 420.0;
      l.paper_height = 297.0;
      made.objects.add(DxfObject::layout(0x930 + static_cast<Handle>(tab), 0, l));
    }
    DxfBlock sheet;
    sheet.name = "*Paper_Space0";
    made.blocks.emplace(sheet.name, std::move(sheet));
    DxfObject extension;
    extension.object_type = "DICTIONARY";
    extension.handle = 0x940;
    extension.owner_handle = 0x900;
    extension.record = DxfObject::Dictionary{{{"DATA", 0x941}}, false, 1};
    made.objects.add(extension);
    DxfObject record;
    record.object_type = "XRECORD";
    record.handle = 0x941;
    record.owner_handle = 0x940;
    record.record = DxfObject::XRecord{{{1, "value"}}, 1};
    made.objects.add(record);
    MLeader leader;
    leader.push_leader({{0.0, 0.0, 0.0}, {10.0, 5.0, 0.0}});
    made.entities.push_back(make_entity(std::move(leader)));
    Image image;
    image.image_def_handle = 0x920;
    image.u_vector = {1.0, 0.0, 0.0};
    image.v_vector = {0.0, 1.0, 0.0};
    image.image_size_u = 640.0;
    image.image_size_v = 480.0;
    made.entities.push_back(make_entity(image));
    DxfObject group;
    group.object_type = "GROUP";
    group.handle = 0x910;
    group.record = DxfObject::Group{"Edges", "", {0x900}, true};
    made.objects.add(group);
    DxfObject style;
    style.object_type = "TABLESTYLE";
    style.handle = 0x911;
    style.record = DxfObject::TableStyle{};
    made.objects.add(style);
    DxfObject definition;
    definition.object_type = "IMAGEDEF";
    definition.handle = 0x920;
    definition.record = DxfObject::ImageDef{"plan.png"};
    made.objects.add(definition);
    const auto out = tmp / (std::string("made_dictionaries.") + t.suffix + ".dxf");
    auto written = t.format == DxfFormat::Ascii ? write_fast_ascii_dxf(made, out, t.version)
                                                : write_binary_dxf(made, out, t.version);
    ASSERT_TRUE(written) << written.error().to_string();
    args.push_back(out.string());
  }
  // A drawing marked for made objects whose root dictionary holds an entry of its own.
  for (const Target& t : {Target{DxfVersion::R2000, DxfFormat::Ascii, "r2000"},
                          Target{DxfVersion::R2018, DxfFormat::Binary, "bin2018"}}) {
    DxfDocument made;
    made.pass_through = false;
    Line line;
    line.end = {10.0, 0.0, 0.0};
    made.entities.push_back(make_entity(line));
    DxfObject root;
    root.object_type = "DICTIONARY";
    root.handle = 0x950;
    root.record = DxfObject::Dictionary{{{"ACAD_GROUP", 0x951}, {"MY_APP", 0x952}}, false, 1};
    made.objects.push_dictionary(root);
    for (const Handle h : {Handle{0x951}, Handle{0x952}}) {
      DxfObject d;
      d.object_type = "DICTIONARY";
      d.handle = h;
      d.owner_handle = 0x950;
      d.record = DxfObject::Dictionary{h == 0x952 ? std::vector<DictionaryEntry>{{"REC", 0x953}}
                                                  : std::vector<DictionaryEntry>{},
                                       false, 1};
      made.objects.add(d);
    }
    DxfObject record;
    record.object_type = "XRECORD";
    record.handle = 0x953;
    record.owner_handle = 0x952;
    record.record = DxfObject::XRecord{{{1, "kept"}}, 1};
    made.objects.add(record);
    const auto out = tmp / (std::string("made_root_entries.") + t.suffix + ".dxf");
    auto written = t.format == DxfFormat::Ascii ? write_fast_ascii_dxf(made, out, t.version)
                                                : write_binary_dxf(made, out, t.version);
    ASSERT_TRUE(written) << written.error().to_string();
    args.push_back(out.string());
  }
  // Dimensions of every type made here without their blocks: R12 gets them drawn.
  {
    DxfDocument made;
    for (DimensionType type : {DimensionType::Linear, DimensionType::Aligned, DimensionType::Angular,
                               DimensionType::Diameter, DimensionType::Radius, DimensionType::Angular3Point,
                               DimensionType::Ordinate, DimensionType::ArcLength}) {
      Dimension d;
      d.dimension_type = type;
      d.definition_point = {0.0, 20.0, 0.0};
      d.ext_line1_start = {10.0, 0.0, 0.0};
      d.ext_line2_start = {0.0, 10.0, 0.0};
      d.chord_point = {5.0, 5.0, 0.0};
      made.entities.push_back(make_entity(std::move(d)));
    }
    const auto out = tmp / "made_dimensions.R12.dxf";
    auto written = write_fast_ascii_dxf(made, out, DxfVersion::R12);
    ASSERT_TRUE(written) << written.error().to_string();
    args.push_back(out.string());
  }
  // A drawing made here with its objects made here too (no pairs read with them).
  for (DxfVersion version : {DxfVersion::R2000, DxfVersion::R2018}) {
    DxfDocument made = tarsk_writer_test::reference_drawing();
    made.header.version = version;
    made.add_default_dictionaries();
    const auto out = tmp / (std::string("made_objects.") + std::string(acadver_of(version)) + ".dxf");
    auto written = write_fast_ascii_dxf(made, out, version);
    ASSERT_TRUE(written) << written.error().to_string();
    args.push_back(out.string());
  }
  const auto log = tmp / "ezdxf.log";
  const int status = run(args, log);
  const std::string report = talvern::test::read_file(log);
  EXPECT_EQ(status, 0) << report;
  // The summary line ("checked N files, ...") goes to the test's output.
  if (const auto at = report.rfind("checked "); at != std::string::npos) std::cout << report.substr(at);
}

}  // namespace
