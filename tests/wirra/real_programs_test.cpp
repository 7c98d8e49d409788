// Real LISP programs from the shared test data, run without a drawing. Programs that need no
// drawing run to completion with their printed output checked; programs that need one load, and
// their commands fail with the default host's "no drawing host" errors instead of crashing.

#include "lisp_eval_support.hpp"

#include <wirra/interp/runner.hpp>

#include <support/temp_dir.hpp>
#include <support/testdata.hpp>

#include <gtest/gtest.h>

namespace wirra {
namespace {

std::string quoted_path(const std::filesystem::path& p) {
  std::string out(1, '"');
  for (char c : p.string()) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

TEST(RealPrograms, FibPrintsItsResult) {
  TALVERN_REQUIRE_TESTDATA(path, "lsp/velisp/fib.lsp");
  const LispRunResult r = run_lisp_file(path);
  EXPECT_TRUE(r.ok);
  // (argv) belongs to another interpreter: that form is reported and the program goes on.
  EXPECT_EQ(r.output, "; no function definition: ARGV\n55\n");
  EXPECT_EQ(r.result, "\"\\n\"");
}

TEST(RealPrograms, PureLibrariesLoadAndCompute) {
  TALVERN_REQUIRE_TESTDATA(bst, "lsp/velisp/bst.lsp");
  TALVERN_REQUIRE_TESTDATA(general, "lsp/catherinetower/general-utilities.lsp");
  TALVERN_REQUIRE_TESTDATA(list, "lsp/velisp/list.lsp");
  TALVERN_REQUIRE_TESTDATA(util, "lsp/velisp/util.lsp");
  TALVERN_REQUIRE_TESTDATA(sort, "lsp/civil-autolisp/SortAlphanumeric.lsp");
  for (const auto& p : {bst, general, list, util, sort}) {
    const LispRunResult r = run_lisp_file(p);
    EXPECT_TRUE(r.ok) << p << ": " << r.result;
    EXPECT_EQ(r.output, "") << p;
  }
  const std::string program =
      std::string("(load ") + quoted_path(bst) + ")"
      "(princ (bst_to_list (bst_set 5 \"five\" (bst_from_list '((1 . \"a\") (3 . \"c\") (7 . \"g\"))))))"
      "(princ (bst_get 3 (bst_from_list '((1 . \"a\") (3 . \"c\")))))"
      "(load " + quoted_path(general) + ")"
      "(princ (list (reduce '+ '(1 2 3 4)) (subseq '(a b c d e) 1 3) (rassoc 2 '((a . 1) (b . 2)))"
      "             (map-pairs 'list '(1 2 3))))"
      "(load " + quoted_path(list) + ")"
      "(princ (list (cadr '(1 2 3)) (length '(1 2 3)) (reverse '(1 2 3)) (nth 1 '(a b c))))"
      "(load " + quoted_path(sort) + ")"
      "(DT:SplitAlphanumeric \"ab12\")";
  const LispRunResult r = run_lisp_source(program);
  // The sorting helpers rely on a library that is not part of the test data: that form is
  // reported, and the value is the last one that evaluated.
  EXPECT_EQ(r.output,
            "((1 . a) (3 . c) (5 . five) (7 . g))c(10 (B C) (B . 2) ((1 2) (2 3) (3 1)))(2 3 (3 2 1) B)"
            "; no function definition: DT:ARG\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.result, "TEMPDTCOMPARE");
}

TEST(RealPrograms, ProbesRecordFormattedNumbers) {
  TALVERN_REQUIRE_TESTDATA(core, "lsp/clautolisp/probe-core.lsp");
  TALVERN_REQUIRE_TESTDATA(rtos, "lsp/clautolisp/probe-rtos.lsp");
  const talvern::test::TempDir temp;
  const auto results = temp / "results.sexp";
  const LispRunResult r = run_lisp_source(std::string("(setq cad-probe-result-file ") + quoted_path(results) + ")"
                                          "(load " + quoted_path(core) + ")(load " + quoted_path(rtos) + ")"
                                          "(cad-probe-begin-run)(cad-probe-run-rtos-probes)(cad-probe-end-run)");
  ASSERT_TRUE(r.ok) << r.result;
  EXPECT_EQ(r.output, "");
  const std::string text = talvern::test::read_file(results);
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 2u + 8 * 5 * 4 + 5 * 4 * 4);
  for (std::string_view expected : {
           R"x((CASE . "(rtos 3.14159 2 2)") (STATUS . "ok") (VALUE . "3.14")))x",
           R"x((CASE . "(rtos 2.5 1 0)") (STATUS . "ok") (VALUE . "3E+00")))x",
           R"x((CASE . "(rtos 123457.0 3 2)") (STATUS . "ok") (VALUE . "10288'-0.79\"")))x",
           R"x((CASE . "(rtos 0.5 4 2)") (STATUS . "ok") (VALUE . "1/2\"")))x",
           R"x((CASE . "(rtos -0.5 5 4)") (STATUS . "ok") (VALUE . "-1/2")))x",
           R"x((CASE . "(angtos 3.14159 0 0)") (STATUS . "ok") (VALUE . "180")))x",
           R"x((CASE . "(angtos 0.785398 1 4)") (STATUS . "ok") (VALUE . "45d0'0\"")))x",
           R"x((CASE . "(angtos 0.785398 4 0)") (STATUS . "ok") (VALUE . "N 45d E")))x",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(text.find("\"error\""), std::string::npos);
}

TEST(RealPrograms, DrawingProgramsFailWithTheHostError) {
  struct Case {
    std::string_view file;
    std::string_view call;   // a command the program defines
    std::string_view error;  // the message it stops with
  } const cases[] = {
      {"lsp/acadsharp/save_samples.lsp", "c:save_samples", "no drawing host: (command) unavailable"},
      {"lsp/catherinetower/entity-utilities.lsp", "c:getpoints", "no drawing host: entsel unavailable"},
      {"lsp/catherinetower/text-utilities.lsp", "C:mtext", "no drawing host: (command) unavailable"},
      {"lsp/catherinetower/dimension-utilities.lsp", "C:dimbaseline", "no drawing host: (command) unavailable"},
      {"lsp/civil-autolisp/RT.lsp", "c:RT", "no drawing host: ssget unavailable"},
      {"lsp/civil-autolisp/_RoadLevels.lsp", "c:road_levels", "no drawing host: entsel unavailable"},
      {"lsp/civil-autolisp/_entmake_minimum.lsp", "(lambda () (DrawLWPOLYLINE '((0 0) (1 1))))",
       "no drawing host: entmake unavailable"},
      {"lsp/ezdxf/showxdata.lsp", "C:SHOWXDATA", "no drawing host: getstring unavailable"},
      {"lsp/ezdxf/customdocprops.lsp", "C:CUSTOMDOCPROPS", "no function definition: VLA-NUMCUSTOMINFO"},
      {"lsp/libredwg/dxf-allcvt.lsp", "C:dxf-allcvt", "no drawing host: (command) unavailable"},
      {"lsp/clautolisp/selection-probe.lsp", "run-selection-probes", "no drawing host: ssget unavailable"},
  };
  for (const Case& c : cases) {
    auto path = talvern::test::testdata_path(std::string(c.file));
    if (!path) GTEST_SKIP() << "test data not available: " << c.file;
    const LispRunResult loaded = run_lisp_file(*path);
    EXPECT_TRUE(loaded.ok) << c.file << ": " << loaded.result;
    const std::string program = std::string("(load ") + quoted_path(*path) + ")(vl-catch-all-error-message (vl-catch-all-apply '" +
                                std::string(c.call) + " nil))";
    const LispRunResult r = run_lisp_source(program);
    ASSERT_TRUE(r.ok) << c.file << ": " << r.result;
    EXPECT_EQ(r.result, std::string("\"").append(c.error).append("\"")) << c.file;
  }
}

TEST(RealPrograms, ProgramsThatTouchTheDrawingWhileLoadingReportAndContinue) {
  TALVERN_REQUIRE_TESTDATA(entmake, "lsp/civil-autolisp/_entmake_complete.lsp");
  TALVERN_REQUIRE_TESTDATA(probe, "lsp/clautolisp/entity-lifecycle-probe.lsp");
  const LispRunResult a = run_lisp_file(entmake);
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.output, "; no drawing host: entmake unavailable\n");
  const LispRunResult b = run_lisp_file(probe);
  EXPECT_TRUE(b.ok);
  EXPECT_EQ(b.output, "=== entity lifecycle probes ===\nreturn contract:\n; no drawing host: entmake unavailable\n");
}

}  // namespace
}  // namespace wirra
