#include "fake_host.hpp"

#include <orvo/ui/command_line/command_dispatch.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace orvo::ui::command_line {
namespace {

using test::Fixture;
using ::testing::ElementsAre;

struct WordRow {
  std::string arm, kind;
  std::vector<std::string> names;
  std::string active, printed, event, payload;
};

std::vector<std::string> split(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return out;
    start = at + sep.size();
  }
}

std::vector<WordRow> read_word_table() {
  std::ifstream in(std::string(TALVERN_SOURCE_DIR) + "/src/ui/command_line/command_words.tsv");
  std::vector<WordRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto c = split(line, "\t");
    if (c.size() != 7) continue;
    rows.push_back(WordRow{c[0], c[1], split(c[2], ","), c[3], c[4], c[5], c[6]});
  }
  return rows;
}

TEST(CommandWords, TableHasEveryWordOnce) {
  const auto rows = read_word_table();
  ASSERT_EQ(rows.size(), kCommandArmCount);
  std::set<std::string> names;
  for (const auto& r : rows) names.insert(r.names.begin(), r.names.end());
  EXPECT_EQ(names.size(), 994u);
  EXPECT_EQ(kCommandWordCount, 994u);
  for (std::size_t i = 1; i < kCommandWords.size(); ++i) EXPECT_LT(kCommandWords[i - 1].name, kCommandWords[i].name);
  // Every word of a row reaches that row's arm.
  for (std::size_t arm = 0; arm < rows.size(); ++arm) {
    for (const std::string& n : rows[arm].names) {
      const auto found = find_command_arm(n);
      ASSERT_TRUE(found) << n;
      EXPECT_EQ(*found, arm) << n;
    }
  }
}

// Every word of every plain row: typing it prints the row's lines, sets its active command and
// queues its event, exactly as the table says.
TEST(CommandWords, EveryPlainWordDoesWhatItsRowSays) {
  int checked = 0;
  for (const WordRow& row : read_word_table()) {
    if (row.kind != "plain") continue;
    for (const std::string& name : row.names) {
      Fixture f;
      f.state.active_command = "PREVIOUS";
      f.state.process_command(name.find(' ') == std::string::npos ? name : "\"" + name + "\"");
      const std::string expected_active = row.active == "-" ? "PREVIOUS" : row.active;
      EXPECT_EQ(f.state.active_command.value_or(""), expected_active) << name;
      std::vector<std::string> expected_lines;
      std::vector<HistoryKind> expected_kinds;
      if (row.printed != "-") {
        for (const std::string& p : split(row.printed, " || ")) {
          expected_lines.push_back(p.substr(2));
          expected_kinds.push_back(p[0] == 'N' ? HistoryKind::Notice : HistoryKind::Message);
        }
      }
      EXPECT_EQ(f.lines(), expected_lines) << name;
      for (std::size_t i = 0; i < expected_kinds.size() && i < f.state.history.size(); ++i) {
        EXPECT_EQ(f.state.history[i].kind, expected_kinds[i]) << name;
      }
      if (row.event == "-") {
        EXPECT_TRUE(f.state.events.empty()) << name;
      } else {
        ASSERT_EQ(f.state.events.size(), 1u) << name;
        EXPECT_EQ(f.state.events[0].name(), row.event) << name;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}

TEST(CommandWords, WordsReadFromTheTablesBehaveAsDocumented) {
  struct Case {
    std::string line;
    std::optional<std::string> active;
    std::vector<std::string> lines;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"line", "LINE", {"Specify first point:"}, {"StartLine"}},
      {"L", "LINE", {"Specify first point:"}, {"StartLine"}},
      {"pl", "POLYLINE", {"Specify start point:"}, {"StartPolyline"}},
      {"DIML", "DIMLINEAR", {}, {"StartDimLinear"}},
      {"-insert", "INSERT", {"Enter block name:"}, {"StartInsert"}},
      {"O", "OFFSET", {}, {"StartOffset(None)"}},
      {"OSNAP", std::nullopt, {"Opening Drafting Settings, Object Snap tab..."}, {"StartDraftingSettingsOnTab(2)"}},
      {"_PRIVACY", std::nullopt, {}, {"ShowPrivacySettings"}},
      {"EXPORTPDF", std::nullopt, {}, {"ExportAs(Pdf)"}},
      {"CLEANSCREENTOGGLE", std::nullopt, {}, {"SetCleanScreen(None)"}},
      {"GCEQUAL", std::nullopt, {}, {"AddGeomConstraint(\"EQUAL\")"}},
      {"AIMLEADEREDITREMOVE", std::nullopt, {}, {"MLeaderEdit { add: false }"}},
      {"K", std::nullopt, {}, {"EvalLisp(\"(C:K)\")"}},
      {"n", std::nullopt, {}, {"EvalLisp(\"(C:N)\")"}},
      {"LINEX", std::nullopt, {}, {"EvalLisp(\"(C:LINEX)\")"}},
      {"LIN", std::nullopt, {}, {"EvalLisp(\"(C:LIN)\")"}},
      {"_LINE", std::nullopt, {}, {"EvalLisp(\"(C:_LINE)\")"}},
      {"ABCDEFGHIJKLMNOPQRSTU", std::nullopt, {}, {"EvalLisp(\"(C:ABCDEFGHIJKLMNOPQRSTU)\")"}},
      {"ZOOM 2X", std::nullopt, {"Zooming 2x..."}, {"ZoomScale(2.0)"}},
      {"ZOOM 2XP", std::nullopt, {"Zooming 2x..."}, {"ZoomScale(2.0)"}},
      {"ZOOM 2", std::nullopt, {"Unknown ZOOM option: '2'. Use E/A/W/I/O/P/R/Object or a scale like 2X."}, {}},
      {"ZOOM infX", std::nullopt, {"Unknown ZOOM option: 'infX'. Use E/A/W/I/O/P/R/Object or a scale like 2X."}, {}},
      {"Z", "ZOOM",
       {"Specify corner of window, enter a scale factor (nX or nXP), or",
        "[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:"},
       {}},
      {"\"SWEEP SURFACE\" 0,0 1,2,3 x", std::nullopt, {}, {"SweepSurface([[0.0, 0.0, 0.0], [1.0, 2.0, 3.0]])"}},
      {"-LAYER Off A B On D", std::nullopt, {},
       {"LayerCli([LayerCliOp { verb: Off, value: None, names: [\"A\", \"B\"] }, LayerCliOp { verb: On, "
        "value: None, names: [\"D\"] }])"}},
      {"-LAYER Off", std::nullopt, {"'-LAYER OFF': name the layer(s) it applies to."}, {}},
      {"-OSNAP END MID,foo", std::nullopt, {"Unknown snap mode(s): foo"}, {"SetOsnapModes([Endpoint, Midpoint])"}},
      {"WEDGE 0 0 0 10 5 3", std::nullopt, {}, {"Wedge(Some([0.0, 0.0, 0.0, 10.0, 5.0, 3.0]))"}},
      {"WEDGE 0 0 x 10 5 3", std::nullopt, {}, {"Wedge(None)"}},
      {"MENUBAR 2", std::nullopt, {"Invalid MENUBAR value '2' \u2014 expected 0 or 1"}, {}},
      {"SLICE zx -2 b", std::nullopt, {}, {"Slice { origin: [0.0, -2.0, 0.0], normal: [0.0, 1.0, 0.0], keep: 2 }"}},
      {"BOX", std::nullopt, {}, {"Box(None)"}},
      {"PLAN", std::nullopt, {}, {"PlanView(CurrentUcs)"}},
      {"PLAN u Front", std::nullopt, {}, {"PlanView(Named(\"Front\"))"}},
      {"PLAN q", std::nullopt, {"PLAN: expected Current/Ucs/World, got 'q'."}, {}},
      {"RENDER 16 +16384", std::nullopt, {"Rendering\u2026"}, {"RenderOffscreen(16, 16384)"}},
      {"RENDERWIN 15 100", std::nullopt, {"RENDER: width and height must be whole numbers from 16 to 16384."}, {}},
      {"RENDERCROP 100", std::nullopt, {"RENDER: give both a width and a height, e.g. RENDER 2400 1800."}, {}},
      {"MESHCREASE 2 EDGES 0,1 2", std::nullopt, {"MESHCREASE EDGES: list vertex PAIRS (e.g. MESHCREASE 1 EDGES 0,1 2,3)."}, {}},
      {"MESHCREASE edges 0,1", std::nullopt, {"MESHCREASE: enter a crease value before EDGES."}, {}},
      {"MESHCREASE 2 Edges 0,1 2 3", std::nullopt, {}, {"MeshCrease(Some(2.0), Some([0, 1, 2, 3]))"}},
      {"ARRAYPATH 0", std::nullopt, {}, {"ArrayPath { count: 1, spacing: 0.0, align: true }"}},
      {"ARRAYPATH MEASURE -5", std::nullopt, {}, {"ArrayPath { count: 6, spacing: 0.0, align: true }"}},
      {"CONSTRAINTBAR RESET", std::nullopt, {}, {"ConstraintBarOp(Geometric, Reset)"}},
      {"DCDISPLAY RESET", std::nullopt, {}, {"ConstraintBarOp(Dimensional, Toggle)"}},
      {"SOLIDEDIT B S 0", std::nullopt,
       {"SOLIDEDIT B SHELL: give a positive wall thickness (e.g. SOLIDEDIT B SHELL 1.5). Pick a face first to leave "
        "that side open."},
       {}},
      {"SURFEXTEND inf", std::nullopt, {"SURFEXTEND: enter a positive distance (e.g. SURFEXTEND 25)."}, {}},
      {"SURFOFFSET -3", std::nullopt, {}, {"SurfOffset(-3.0)"}},
      {"NAVSWHEEL 300", std::nullopt, {}, {"NavSWheel(Some(3))"}},
      {"NAVSWHEELCLOSE 5", std::nullopt, {}, {"NavSWheel(None)"}},
      {"CALIBRATE 5 x", std::nullopt, {"CALIBRATE: measured and known must be positive numbers"}, {}},
      {"VPORTS three-right", std::nullopt, {}, {"SetViewportConfig(\"three-right\")"}},
      {"VPORTS 5", std::nullopt, {"Invalid viewport configuration '5'.", "Usage: VPORTS [Single/2V/2H/3R/3L/3A/3B/3V/3H/4/4R/4L]"}, {}},
      {"TOLERANCE 1,2 FOO 0.05", std::nullopt, {},
       {"Tolerance { x: 1.0, y: 2.0, symbol: \"FOO\", value: \"0.05\", tolerance2: \"\", datum: None, datum_b: \"\", "
        "datum_c: \"\" }"}},
      {"TOLERANCE 1, 2 FOO 0.05", std::nullopt, {"TOLERANCE: bad coord '1,'"}, {}},
      {"-STYLE Notes arial.ttf 2.5 0.8 15", std::nullopt, {},
       {"StyleUpsert(TextStyle { name: \"Notes\", font: \"arial.ttf\", bigfont: \"\", height: 2.5, width_factor: 0.8, "
        "oblique_angle: 15.0, flags: 0, generation_flags: 0, last_height: 2.5 })"}},
      {"-STYLE Notes arial.ttf inf", std::nullopt, {"-STYLE: height must be 0 or more."}, {}},
      {"WORKSPACELABEL maybe", std::nullopt, {"WORKSPACELABEL: expected ON or OFF, got 'MAYBE'."}, {}},
      {"GRID M 1", std::nullopt, {"Major line frequency must be 2 or more."}, {}},
      {"CETRANSPARENCY 91", std::nullopt,
       {"Invalid value: '91'. Enter ByLayer or 0-90.", "Enter new value for CETRANSPARENCY [ByLayer/<0-90>]:"}, {}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.state.process_command(c.line);
    EXPECT_EQ(f.state.active_command, c.active) << c.line;
    EXPECT_EQ(f.lines(), c.lines) << c.line;
    EXPECT_EQ(f.events(), c.events) << c.line;
  }
}

TEST(CommandWords, EmptyWordChangesNothing) {
  Fixture f;
  dispatch_command(f.state, "", {});
  EXPECT_TRUE(f.state.events.empty());
  EXPECT_TRUE(f.state.history.empty());
}

TEST(CommandWords, HelpPrintsTheListingAsked) {
  for (const char* line : {"HELP", "?", "HELP LISPX", "HELP ZOOM", "HELP foo LISP"}) {
    Fixture f;
    f.state.process_command(line);
    ASSERT_EQ(f.state.history.size(), 50u) << line;
    EXPECT_EQ(f.state.history.front().text, "=== Talvern Commands ===");
    for (const HistoryEntry& e : f.state.history) EXPECT_EQ(e.kind, HistoryKind::Notice);
  }
  for (const char* line : {"HELP lisp", "? Lisp", "help LISP"}) {
    Fixture f;
    f.state.process_command(line);
    ASSERT_EQ(f.state.history.size(), 30u) << line;
    EXPECT_EQ(f.state.history.front().text, "=== Talvern AutoLISP ===");
    EXPECT_EQ(f.state.history[1].text, "");
  }
}

TEST(CommandWords, CancelWordResetsThenQueuesCancel) {
  Fixture f;
  f.state.process_command("MOVE");
  f.state.pending.offset_through = true;
  f.clear();
  f.state.process_command("CANCEL");
  EXPECT_THAT(f.lines(), ElementsAre("*Cancel*"));
  EXPECT_EQ(f.state.history[0].kind, HistoryKind::Notice);
  EXPECT_THAT(f.events(), ElementsAre("Cancel"));
  EXPECT_FALSE(f.state.active_command);
  EXPECT_FALSE(f.state.pending.offset_through);
  EXPECT_EQ(f.state.last_command, std::nullopt);   // inline arms do not touch the last command
}

TEST(CommandWords, ActionMacrosRecordStopAndPlay) {
  Fixture f;
  f.type("ACTRECORD");
  f.type("LINE");
  f.type("0,0");
  f.type("u");
  f.state.cancel();   // Escape: a drawing command takes every typed word as its answer
  f.type("ACTSTOP Walls");
  f.type("ACTIONS");
  f.type("ACTIONS walls");
  f.type("ACTSTOP");
  EXPECT_THAT(f.state.macros.macros[0].commands, ElementsAre("LINE", "0,0"));
  const auto lines = f.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Action macro \"Walls\" saved (2 command(s))."), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Action macros: Walls"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Nothing was recorded, so no action macro was saved."), lines.end());
  EXPECT_EQ(f.state.events.back().debug_text(), "PlayActionMacro([\"LINE\", \"0,0\"])");
}

}  // namespace
}  // namespace orvo::ui::command_line
