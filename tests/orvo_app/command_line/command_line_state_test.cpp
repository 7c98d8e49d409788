#include "fake_host.hpp"

#include <orvo/ui/command_line/alias_file.hpp>
#include <orvo/ui/command_line/cal.hpp>
#include <orvo/ui/command_line/command_log.hpp>
#include <orvo/ui/command_line/subcommands.hpp>
#include <orvo/ui/command_line/trusted_paths.hpp>

#include <support/temp_dir.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace orvo::ui::command_line {
namespace {

using test::Fixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(CommandLineState, StartsWithTheWelcomeNotices) {
  CommandLineState state;
  ASSERT_EQ(state.history.size(), 3u);
  EXPECT_EQ(state.history[0].text, "Talvern - Professional CAD Application");
  EXPECT_EQ(state.history[1].text, "Type 'help' for available commands");
  EXPECT_EQ(state.history[2].text, "");
  EXPECT_EQ(state.history[2].kind, HistoryKind::Notice);
}

TEST(History, KeepsTheNewestThousandLinesAndCountsEveryPush) {
  Fixture f;
  const std::uint64_t before = f.state.history_generation;
  for (int i = 0; i < 1001; ++i) f.state.push_history("line " + std::to_string(i), HistoryKind::Message);
  ASSERT_EQ(f.state.history.size(), 1000u);
  EXPECT_EQ(f.state.history.front().text, "line 1");
  EXPECT_EQ(f.state.history.back().text, "line 1000");
  EXPECT_EQ(f.state.history_generation - before, 1001u);
}

TEST(History, ErrorLinesBeepOnlyWhenTheOptionIsOn) {
  Fixture f;
  f.state.report_error("bad");
  EXPECT_EQ(f.host->beeps, 0);
  EXPECT_EQ(f.state.history.back().kind, HistoryKind::Error);
  f.host->beep = true;
  f.state.report_error("bad again");
  EXPECT_EQ(f.host->beeps, 1);
}

TEST(CommandLog, LinesCarryTheTimeAndTheKindPrefix) {
  talvern::test::TempDir dir;
  Fixture f;
  f.host->temp = dir.path();
  f.host->log = true;
  f.state.push_history("LINE", HistoryKind::Command);
  f.state.push_history("Specify first point:", HistoryKind::Message);
  f.state.push_history("oops", HistoryKind::Error);
  f.state.push_history("*Cancel*", HistoryKind::Notice);
  const std::string log = talvern::test::read_file(dir.path() / "orvo" / "orvo.log");
  const std::regex line_re(R"((\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})  (.*))");
  std::vector<std::string> bodies;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::smatch m;
    const std::string line = log.substr(start, end - start);
    ASSERT_TRUE(std::regex_match(line, m, line_re)) << line;
    bodies.push_back(m[2]);
    start = end + 1;
  }
  EXPECT_THAT(bodies, ElementsAre("Command: LINE", "Specify first point:", "Error: oops", "*Cancel*"));
  EXPECT_EQ(format_log_time(0), "1970-01-01 00:00:00");
  EXPECT_EQ(format_log_time(1766000000), "2025-12-17 19:33:20");
  EXPECT_EQ(format_log_time(-5), "1970-01-01 00:00:00");
}

TEST(CommandLog, AFailedWriteGivesOneNoticeAndStopsLogging) {
  talvern::test::TempDir dir;
  talvern::test::write_file(dir.path() / "orvo", "a file where the folder should be");
  Fixture f;
  f.host->temp = dir.path();
  f.host->log = true;
  f.state.push_history("one", HistoryKind::Message);
  f.state.push_history("two", HistoryKind::Message);
  ASSERT_EQ(f.state.history.size(), 3u);
  EXPECT_EQ(f.state.history[1].kind, HistoryKind::Notice);
  EXPECT_THAT(f.state.history[1].text, ::testing::StartsWith("Log file "));
  EXPECT_THAT(f.state.history[1].text, ::testing::EndsWith(") \u2014 logging is off for this session."));
  EXPECT_TRUE(f.state.log_failed);
  EXPECT_FALSE(f.state.log_path);
}

TEST(ActiveCommand, CancelResetsThePendingBlockAndKeepsTheLastCommand) {
  Fixture f;
  f.state.set_active_command("MTEXT");
  f.state.pending.offset_distance = 5.0;
  f.state.pending.tolerance_stage = 2;
  f.state.cancel();
  EXPECT_THAT(f.lines(), ElementsAre("*Cancel*"));
  EXPECT_FALSE(f.state.active_command);
  EXPECT_EQ(f.state.last_command, "MTEXT");
  EXPECT_FALSE(f.state.pending.offset_distance);
  EXPECT_EQ(f.state.pending.dimedit_option, -1);
  f.clear();
  f.state.pending.thicken_pending = true;
  f.state.cancel();
  EXPECT_THAT(f.lines(), IsEmpty());
  EXPECT_FALSE(f.state.pending.thicken_pending);
  f.state.offset_distance_prompt();
  EXPECT_EQ(f.lines().back(), "Specify offset distance or [Through/Erase/Layer] <Through>:");
  f.state.pending.offset_distance = 5.0;
  f.state.offset_distance_prompt();
  EXPECT_EQ(f.lines().back(), "Specify offset distance or [Through/Erase/Layer] <5.0000>:");
}

TEST(TextPrompts, TextHeightAndRotation) {
  Fixture f;
  f.state.active_command = "TEXT";
  f.state.pending.text_prompt_stage = 1;
  f.state.pending.text_default_height = 2.5;
  for (const char* bad : {"0", "-1", "inf", "nan", "abc"}) {
    f.type(bad);
    EXPECT_EQ(f.state.history.back().text, "Height must be a positive number:") << bad;
    EXPECT_EQ(f.state.pending.text_prompt_stage, 1);
  }
  f.clear();
  f.type("");
  EXPECT_THAT(f.events(), ElementsAre("TextHeightSet(2.5)"));
  EXPECT_THAT(f.lines(), ElementsAre("Specify rotation angle of text <0>:"));
  f.type("nan");
  EXPECT_EQ(f.state.history.back().text, "Invalid angle. Enter degrees:");
  f.type("");
  EXPECT_EQ(f.events().back(), "TextRotationSet(0.0)");
  EXPECT_EQ(f.state.pending.text_prompt_stage, 0);
}

TEST(TextPrompts, MTextOptions) {
  Fixture f;
  f.state.active_command = "MTEXT";
  f.state.process_command("line spacing");
  EXPECT_EQ(f.lines().back(), "Enter line spacing factor <1.00>:");
  f.state.process_command("");
  EXPECT_EQ(f.lines().back(), kMTextOptionsPrompt);
  f.state.process_command("C");
  f.state.process_command("3");
  EXPECT_EQ(f.lines().back(), "Enter gutter width <0.00>:");
  f.state.process_command("1");
  EXPECT_EQ(f.lines().back(), kMTextOptionsPrompt);
  f.state.process_command("c");
  f.state.process_command("21");
  EXPECT_EQ(f.lines().back(), "Enter a column count from 1 to 20:");
  f.state.process_command("1");
  EXPECT_EQ(f.lines().back(), kMTextOptionsPrompt);
  f.state.process_command("J");
  f.state.process_command("");
  EXPECT_EQ(f.state.pending.mtext_justification, 1);
  f.state.process_command("H");
  EXPECT_EQ(f.lines().back(), "Specify height <0.0001>:");
  f.state.process_command("+5");
  EXPECT_EQ(f.state.pending.mtext_height, 5.0);
  f.state.process_command("W");
  f.type("");
  EXPECT_EQ(f.lines().back(), "Width must be a positive number:");
  f.state.process_command("inf");
  EXPECT_EQ(f.lines().back(), "Width must be a positive number:");
  f.state.process_command("40");
  EXPECT_EQ(f.events().back(), "MTextWidthSet(40.0)");
  f.clear();
  f.state.process_command("10,20");   // the opposite corner at the options prompt
  EXPECT_THAT(f.events(), ElementsAre("PointInput(10.0, 20.0, false)"));
}

TEST(OptionPrompts, UcsZoomRename) {
  Fixture f;
  f.state.active_command = "UCS";
  f.state.process_command("?");
  EXPECT_EQ(f.state.history.size(), 10u);
  EXPECT_EQ(f.state.active_command, "UCS");
  f.state.process_command("Front");
  EXPECT_EQ(f.events().back(), "UcsSet(\"Front\")");
  EXPECT_FALSE(f.state.active_command);

  f.clear();
  f.state.process_command("ZOOM");
  f.state.process_command("S");
  f.state.process_command("2x");
  f.state.process_command("Z");
  f.state.process_command("s");
  f.state.process_command("0.5XP");
  f.state.process_command("ZOOM");
  f.state.process_command("S");
  f.state.process_command("0");
  EXPECT_THAT(f.events(), ElementsAre("ZoomScale(2.0)", "ZoomScale(0.5)"));
  EXPECT_EQ(f.lines().back(), "Invalid scale factor. Enter a value like 2 or 0.5X.");
  EXPECT_FALSE(f.state.active_command);

  f.clear();
  f.state.process_command("ZOOM");
  f.state.process_command("C");
  f.state.process_command("10");
  EXPECT_EQ(f.lines().back(), "Invalid point. Enter center as X,Y:");
  f.state.process_command("10,20");
  EXPECT_EQ(f.lines().back(), "Enter magnification or height:");
  f.state.process_command("50");
  EXPECT_THAT(f.events(), ElementsAre("ZoomCenter { x: 10.0, y: 20.0, height: 50.0 }"));

  f.clear();
  f.state.active_command = "RENAME";
  f.state.process_command("L");
  EXPECT_EQ(f.lines().back(), "Enter named object type [Block/Layer/Style/Dimstyle/LType]:");
  f.state.process_command("LA");
  f.state.process_command("");
  EXPECT_EQ(f.lines().back(), "Name cannot be empty. Enter old name:");
  f.state.process_command("Wall");
  f.state.process_command("Walls");
  EXPECT_EQ(f.lines().back(), "RENAME: Layer \"Wall\" to \"Walls\"");
  EXPECT_THAT(f.events(), ElementsAre("StartRename"));
}

TEST(OptionPrompts, TableAndTolerance) {
  Fixture f;
  f.state.active_command = "TABLE";
  f.state.process_command("w");
  EXPECT_EQ(f.lines().back(), "Specify column width:");
  for (const char* bad : {"0", "-3", "x", "inf"}) {
    f.state.process_command(bad);
    EXPECT_EQ(f.lines().back(), "Column width must be a positive number:") << bad;
  }
  f.state.process_command("12");
  EXPECT_THAT(f.events(), ElementsAre("TablePlaceWidth(12.0)"));
  f.state.process_command("S");
  f.state.process_command("");
  EXPECT_EQ(f.lines().back(), "Specify insertion point or [Style/Width]:");
  EXPECT_EQ(f.state.events.size(), 1u);

  struct Case {
    const char* typed;
    const char* symbol;   // nullptr: rejected
  };
  const Case cases[] = {{"", "POSITION"}, {"pos", "POSITION"}, {"FL", "FLATNESS"}, {"cyl", "CYLINDRICITY"},
                        {"runout", "RUNOUT"}, {"R", "RUNOUT"}, {"TOT", "TOTALRUNOUT"}, {"PA", "PARALLELISM"},
                        {"PROFILEL", "PROFILELINE"}, {"P", nullptr}, {"C", nullptr}, {"PR", nullptr},
                        {"PROFILE", nullptr}};
  for (const Case& c : cases) {
    Fixture t;
    t.state.process_command("TOLERANCE");
    t.state.process_command(c.typed);
    if (c.symbol) {
      EXPECT_EQ(t.state.pending.tolerance_symbol, c.symbol) << c.typed;
      EXPECT_EQ(t.state.pending.tolerance_stage, 2);
    } else {
      EXPECT_EQ(t.state.pending.tolerance_stage, 1) << c.typed;
      EXPECT_EQ(t.state.history[t.state.history.size() - 2].text, std::string("Unknown tolerance symbol '") + c.typed + "'.");
    }
  }
}

TEST(Submit, RoutesLinesToTheirOwners) {
  Fixture f;
  f.type("(+ 1 2)");
  EXPECT_THAT(f.events(), ElementsAre("EvalLisp(\"(+ 1 2)\")"));
  EXPECT_THAT(f.lines(), IsEmpty());

  f.clear();
  f.state.lisp_input_mode = true;
  f.type("");
  f.type("dropped");
  EXPECT_THAT(f.events(), ElementsAre("LispInput(\"\")"));
  EXPECT_THAT(f.lines(), IsEmpty());
  f.state.lisp_input_mode = false;

  f.clear();
  f.state.pending.sectionplane_pending = true;
  f.type("O");
  EXPECT_THAT(f.lines(), ElementsAre("SECTIONPLANE: O needs a side: Front, BAck, Top, BOttom, Left or Right"));
  f.clear();
  f.state.pending.sectionplane_pending = true;
  f.type("");
  EXPECT_THAT(f.lines(), ElementsAre("SECTIONPLANE: cancelled."));

  f.clear();
  f.state.pending.thicken_pending = true;
  f.type("0");
  EXPECT_THAT(f.lines(), ElementsAre("THICKEN: enter the thickness (e.g. 2 or -1.5)."));
  f.type("LINE");
  EXPECT_EQ(f.state.active_command, "LINE");

  f.state.cancel();
  f.clear();
  f.state.pending.presspull_pending = true;
  f.type("");
  EXPECT_THAT(f.lines(), ElementsAre("PRESSPULL: cancelled."));
  f.clear();
  f.state.pending.presspull_pending = true;
  f.state.pending.presspull_pick = PickedBoundary{};
  f.type("");
  f.type("inf");
  EXPECT_THAT(f.lines(), ElementsAre("PRESSPULL: enter the extrusion height (e.g. 10 or -4).",
                                     "PRESSPULL: enter the extrusion height (e.g. 10 or -4)."));
  f.type("-4");
  EXPECT_THAT(f.events(), ElementsAre("PressPull(-4.0)"));

  f.clear();
  f.state.pending.solidedit_face_edit = true;
  f.state.pending.solidedit_offset = true;
  f.state.pending.solidedit_face = PickedFace{};
  f.type("3<5");
  EXPECT_THAT(f.lines(), ElementsAre("SOLIDEDIT: taper is not supported yet \u2014 enter a plain distance."));
  f.clear();
  f.state.pending.solidedit_offset = false;
  f.type("1,2");
  f.type("1,2,inf");
  f.type(" -3 , 0 , 0 ");
  EXPECT_THAT(f.lines(), ElementsAre("SOLIDEDIT F M: enter the displacement as dx,dy,dz (e.g. -3,0,0).",
                                     "SOLIDEDIT F M: enter the displacement as dx,dy,dz (e.g. -3,0,0)."));
  EXPECT_THAT(f.events(), ElementsAre("SolidEditFaceMove([-3.0, 0.0, 0.0])"));
}

TEST(Submit, EmptyEnterAndLineSplitting) {
  Fixture f;
  f.type("");
  EXPECT_THAT(f.events(), IsEmpty());
  f.type("DIM");
  f.type("");
  EXPECT_EQ(f.events().back(), "Cancel");
  EXPECT_FALSE(f.state.active_command);

  f.clear();
  f.type("CIRCLE 5,5 10");
  EXPECT_THAT(f.lines(), ElementsAre("CIRCLE 5,5 10", "Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:",
                                     "5,5", "10"));
  EXPECT_THAT(f.events(), ElementsAre("StartCircle", "PointInput(5.0, 5.0, false)", "NumericInput(10.0)"));
  EXPECT_EQ(f.state.last_command, "CIRCLE 5,5 10");
  f.type("");
  EXPECT_EQ(f.events().back(), "AcceptDefault");
  EXPECT_THAT(f.state.recall, ElementsAre("DIM", "CIRCLE 5,5 10", "5,5", "10"));
}

TEST(ProcessCommand, OrderOfInterpretation) {
  Fixture f;
  f.state.process_command("vsxray");
  EXPECT_THAT(f.events(), ElementsAre("SetVisualStyle(XRay)"));
  EXPECT_THAT(f.lines(), ElementsAre("Visual style set to X-ray."));
  f.clear();
  f.state.process_command("VSCURRENT conceptual");
  f.state.process_command("VSCURRENT");
  f.state.process_command("VSCURRENT metal");
  EXPECT_THAT(f.events(), ElementsAre("SetVisualStyle(Conceptual)"));
  EXPECT_EQ(f.state.history.size(), 3u);

  f.clear();
  f.state.process_command("10,20");
  EXPECT_THAT(f.events(), ElementsAre("EvalLisp(\"(C:10,20)\")"));

  f.clear();
  f.state.process_command("LINE");
  f.state.process_command("hide");
  EXPECT_EQ(f.state.active_command, "LINE");
  f.state.process_command("10,20");
  f.state.process_command("@5<90");
  f.state.process_command("q");
  EXPECT_THAT(f.events(), ElementsAre("StartLine", "SetVisualStyle(Hidden)", "PointInput(10.0, 20.0, false)",
                                      "AngleLengthInput(90.0, 5.0)"));
  EXPECT_EQ(f.lines().back(), "Invalid option 'q' for LINE command.");

  f.clear();
  f.state.active_command = "MOVE";
  f.state.process_command("q");
  EXPECT_THAT(f.events(), ElementsAre("EvalLisp(\"(C:Q)\")"));

  f.clear();
  f.state.process_command("LINE");
  f.state.pending.length_input = true;
  f.state.process_command("abc");
  EXPECT_EQ(f.lines().back(), "Invalid length value. Enter a number or U to undo.");
  EXPECT_EQ(f.state.events.size(), 1u);
}

TEST(ProcessCommand, RecordsActionLines) {
  Fixture f;
  f.state.macros.recording.emplace();
  for (const char* line : {"_line", "u", "Undo", "   ", "ZOOM E", "actstop"}) f.state.process_command(line);
  EXPECT_FALSE(f.state.macros.recording);
  ASSERT_EQ(f.state.macros.macros.size(), 1u);
  EXPECT_EQ(f.state.macros.macros[0].name, "ActMacro1");
  EXPECT_THAT(f.state.macros.macros[0].commands, ElementsAre("_line", "ZOOM E"));
}

TEST(Subcommands, SnapsFiguresAnglesFromAndWidths) {
  Fixture f;
  f.state.process_command("LINE");
  f.clear();
  EXPECT_EQ(handle_subcommand(f.state, "end")->debug_text(), "SnapOverride(\"END\")");
  EXPECT_EQ(f.lines().back(), "_endpoint of");
  EXPECT_EQ(handle_subcommand(f.state, "C")->debug_text(), "CloseShape");
  f.state.active_command = "ELLIPSE";
  EXPECT_FALSE(handle_subcommand(f.state, "CEN"));
  f.state.active_command = "CIRCLE";
  EXPECT_EQ(handle_subcommand(f.state, "cen")->debug_text(), "SnapOverride(\"CEN\")");
  EXPECT_FALSE(handle_subcommand(f.state, "C"));
  EXPECT_EQ(handle_subcommand(f.state, "CL")->debug_text(), "CloseShape");
  // Under RECTANGLE, F is the Fillet option rather than Finish.
  f.state.active_command = "RECTANGLE";
  EXPECT_EQ(handle_subcommand(f.state, "F")->debug_text(), "RectangleFillet");
  f.state.pending.rect_fillet_pending = false;
  f.state.active_command.reset();
  EXPECT_FALSE(handle_subcommand(f.state, "END"));

  f.state.active_command = "LINE";
  f.state.pending.angle_input = true;
  EXPECT_FALSE(handle_subcommand(f.state, "abc"));
  EXPECT_EQ(f.lines().back(), "Invalid angle value. Enter a number or U to undo.");
  EXPECT_TRUE(f.state.pending.angle_input);
  EXPECT_EQ(handle_subcommand(f.state, "u")->debug_text(), "UndoPoint");
  EXPECT_FALSE(f.state.pending.angle_input);

  f.clear();
  f.state.pending.from_wait_base = true;
  EXPECT_FALSE(handle_subcommand(f.state, "10 10"));
  EXPECT_EQ(handle_subcommand(f.state, "5,0")->debug_text(), "LineFromPoint(15.0, 10.0)");
  EXPECT_THAT(f.lines(), ElementsAre("Base point: (10.0000,10.0000)", "Specify offset <Offset>:",
                                     "From point: (15.0000,10.0000)"));

  f.state.pending.width_input = true;
  EXPECT_FALSE(handle_subcommand(f.state, "2"));
  EXPECT_EQ(handle_subcommand(f.state, "")->debug_text(), "PolylineWidthValue(2.0, 2.0)");
  f.state.pending.half_width_input = true;
  EXPECT_FALSE(handle_subcommand(f.state, "1"));
  EXPECT_EQ(handle_subcommand(f.state, "3")->debug_text(), "PolylineWidthValue(2.0, 6.0)");
}

TEST(AliasFile, ParsingRules) {
  const auto aliases = parse_alias_file(
      "# comment\r\n"
      "co = \"COPY\"\n"
      "cp = 'copy'\r\n"
      "l = LINE # straight\n"
      "x = \"a#b\"\n"
      " = NOTHING\n"
      "nothing =\n"
      "[section]\n"
      "dup = ONE\n"
      "dup = TWO\n"
      "\xC3\xA4 = \xC3\xB6" "ffnen");
  EXPECT_EQ(aliases.at("CO"), "COPY");
  EXPECT_EQ(aliases.at("CP"), "COPY");
  EXPECT_EQ(aliases.at("L"), "LINE");
  EXPECT_EQ(aliases.at("X"), "\"A");
  EXPECT_EQ(aliases.at("DUP"), "TWO");
  EXPECT_EQ(aliases.at("\xC3\x84"), "\xC3\x96" "FFNEN");
  EXPECT_EQ(aliases.size(), 6u);
}

TEST(AliasFile, UserAliasesOverrideAndAdd) {
  talvern::test::TempDir dir;
  const auto path = dir.path() / "aliases.toml";
  talvern::test::write_file(path, "L = CIRCLE\nww = WBLOCK\nxx = yy\n");
  Fixture f;
  f.host->alias_file = path;
  f.state.load_aliases_silently();
  f.state.process_command("l");
  f.state.cancel();
  f.state.process_command("WW");
  EXPECT_THAT(f.events(), ElementsAre("StartCircle", "StartWblock"));
  f.clear();
  f.state.cancel();
  f.clear();
  f.state.process_command("RELOADALIAS");
  EXPECT_THAT(f.lines(), ElementsAre("Loaded 3 user aliases from " + path.string()));
}

TEST(AliasFile, BrokenOrMissingFilesLeaveTheBuiltInWords) {
  talvern::test::TempDir dir;
  Fixture f;
  const auto path = dir.path() / "aliases.toml";
  f.host->alias_file = path;
  f.state.aliases["OLD"] = "LINE";
  f.state.process_command("RELOADALIAS");
  EXPECT_THAT(f.lines(), ElementsAre("No aliases.toml at " + path.string()));
  EXPECT_TRUE(f.state.aliases.empty());

  f.clear();
  talvern::test::write_file(path, "co = COPY\n\xFF\xFE broken\n");
  f.state.aliases["KEEP"] = "LINE";
  f.state.process_command("RELOADALIAS");
  ASSERT_EQ(f.state.history.size(), 1u);
  EXPECT_EQ(f.state.history[0].kind, HistoryKind::Error);
  EXPECT_THAT(f.state.history[0].text, ::testing::StartsWith("Read failed: "));
  EXPECT_EQ(f.state.aliases.at("KEEP"), "LINE");
  f.state.load_aliases_silently();   // start-up: silent, table unchanged
  EXPECT_EQ(f.state.aliases.at("KEEP"), "LINE");

  f.clear();
  f.state.process_command("CO");
  EXPECT_THAT(f.events(), ElementsAre("StartCopy"));

  Fixture none;
  none.host->alias_file.reset();
  none.state.process_command("RELOADALIAS");
  EXPECT_THAT(none.lines(), ElementsAre("No config dir; cannot load aliases.toml"));
}

TEST(Cal, EvaluatesAndReportsErrors) {
  struct Case {
    const char* expr;
    const char* line;
  };
  const Case cases[] = {
      {"2+3*4", "2+3*4 = 14"},
      {"2^3^2", "2^3^2 = 512"},
      {"-2^2", "-2^2 = -4"},
      {"2^-1", "2^-1 = 0.5"},
      {"+-+2", "+-+2 = -2"},
      {"1/3", "1/3 = 0.333333"},
      {"0.1+0.2", "0.1+0.2 = 0.3"},
      {"10^15", "10^15 = 1000000000000000"},
      {"-0.0000001", "-0.0000001 = -0"},
      {"-0", "-0 = 0"},
      {"[1,2]+[3,4,5]", "[1,2]+[3,4,5] = [4,6,5]"},
      {"[1,2]*[3,4]", "[1,2]*[3,4] = 11"},
      {"[1,0]&[0,1]", "[1,0]&[0,1] = [0,0,1]"},
      {"dist([0,0],[3,4])", "dist([0,0],[3,4]) = 5"},
      {"ang([0,0],[0,-1])", "ang([0,0],[0,-1]) = 270"},
      {"unit([3,4])", "unit([3,4]) = [0.6,0.8]"},
      {"SIN(30)", "SIN(30) = 0.5"},
      {"", "CAL: empty expression"},
      {"1..2", "CAL: malformed number with two decimal points"},
      {"2 % 3", "CAL: unexpected character '%'"},
      {"1e3", "CAL: unexpected token 'e'"},
      {"pi(2)", "CAL: unexpected token '('"},
      {"dist()", "CAL: unexpected token ')'"},
      {"(1+2", "CAL: missing closing parenthesis"},
      {"dist([0,0],[3,4]", "CAL: missing ')' after dist(...)"},
      {"sin 30", "CAL: function 'sin' requires parentheses, e.g. sin(x)"},
      {"foo(1)", "CAL: unknown function 'foo'"},
      {"foo([1,2])", "CAL: foo() expects a number, not a vector"},
      {"[1]", "CAL: a vector literal needs two or three components: [x,y] or [x,y,z]"},
      {"0/0", "CAL: division by zero"},
      {"(-8)^(1/3)", "CAL: cannot raise -8 to the power 0.3333333333333333"},
      {"10^400", "CAL: result is too large"},
      {"10^300*10^300", "CAL: result is too large"},
      {"acos(2)", "CAL: acos argument 2 is outside [-1, 1]"},
      {"unit([0,0])", "CAL: unit() of a zero-length vector is undefined"},
      {"dist([0,0])", "CAL: dist() expects 2 points but received 1 argument(s)"},
  };
  for (const Case& c : cases) {
    Fixture f;
    cal_start(f.state, c.expr);
    ASSERT_FALSE(f.state.history.empty()) << c.expr;
    EXPECT_EQ(f.state.history.back().text, c.line) << c.expr;
  }
}

TEST(Cal, SnapWordsArePickedInOrder) {
  Fixture f;
  f.state.process_command("CAL (end+mid)/2");
  EXPECT_EQ(f.state.active_command, "CAL");
  EXPECT_THAT(f.lines(), ElementsAre("Select entity for END snap:"));
  f.state.process_command("abc");
  EXPECT_EQ(f.lines().back(), "CAL: 'abc' is not a point \u2014 click in the drawing or type x,y.");
  cal_pick_point(f.state, 0, 0);
  cal_pick_point(f.state, 10, 5);
  EXPECT_THAT(f.lines(), ElementsAre("Select entity for END snap:", "CAL: 'abc' is not a point \u2014 click in the drawing or type x,y.",
                                     "Point: (0.0000, 0.0000)", "Select entity for MID snap:",
                                     "Point: (10.0000, 5.0000)", "(end+mid)/2 = [5,2.5]"));
  EXPECT_THAT(f.events(), ElementsAre("SnapOverride(\"END\")", "SnapOverride(\"MID\")", "SnapOverrideClear"));
  EXPECT_FALSE(f.state.active_command);
  Fixture g;
  cal_start(g.state, "tan(45)+tan");
  EXPECT_THAT(g.lines(), ElementsAre("Select entity for TAN snap:"));
  cal_pick_point(g.state, std::numeric_limits<double>::infinity(), 0);
  EXPECT_EQ(g.lines().back(), "CAL: that pick is not a finite coordinate \u2014 cancelled.");
  EXPECT_FALSE(cal_pick_outstanding());
}

TEST(TrustedPaths, ListAddClear) {
  talvern::test::TempDir dir;
  Fixture f;
  f.state.process_command("TRUSTEDPATHS");
  EXPECT_THAT(f.lines(), ElementsAre("Trusted locations for AutoLISP:", "  (empty \u2014 every .lsp load asks first)",
                                     "TRUSTEDPATHS <folder> trusts one; TRUSTEDPATHS CLEAR empties the list."));
  f.clear();
  const std::string folder = dir.path().string();
  f.state.process_command("TRUSTEDPATHS " + folder);
  f.state.process_command("TRUSTEDPATHS " + folder + "/");
  EXPECT_EQ(f.host->trusted_paths().size(), 1u);
  EXPECT_TRUE(is_trusted_lisp_path(*f.host, folder + "/sub/a.lsp"));
  EXPECT_FALSE(is_trusted_lisp_path(*f.host, folder + "x/a.lsp"));
  f.state.process_command("TRUSTEDPATHS Clear X");
  EXPECT_TRUE(f.host->trusted_paths().empty());
  EXPECT_EQ(f.lines().back(), "Trusted locations cleared \u2014 every .lsp load now asks first.");
}

TEST(PerDrawing, HistoryAndRecallFollowTheActiveDrawing) {
  Fixture f;
  f.type("LINE");
  f.state.switch_drawing(1, 2);
  EXPECT_TRUE(f.state.history.empty());
  EXPECT_FALSE(f.state.last_command);
  f.state.switch_drawing(2, 1);
  EXPECT_EQ(f.state.last_command, "LINE");
  EXPECT_THAT(f.state.recall, ElementsAre("LINE"));
}

TEST(PerDrawing, EntityPicksDoNotFollowToAnotherDrawing) {
  Fixture f;
  f.state.set_active_command("PEDIT");
  f.state.pedit_target = cad::entities::EntityId{7};
  f.state.pedit_options_active = true;
  f.state.switch_drawing(1, 2);
  EXPECT_FALSE(f.state.pedit_target);
  EXPECT_FALSE(f.state.pedit_options_active);
  EXPECT_FALSE(f.state.active_command);
  // MEASURE drops its object as well.
  f.state.set_active_command("MEASURE");
  f.state.measure_target = cad::entities::EntityId{3};
  f.state.switch_drawing(2, 1);
  EXPECT_FALSE(f.state.measure_target);
}

}  // namespace
}  // namespace orvo::ui::command_line
