// Real LISP programs that drive dialogs, with their DCL files from the shared test data. Without
// a renderer they run up to start_dialog, which yields; the tests then play the renderer's part
// by evaluating the actions the programs registered, as the user's clicks would.
#include <wirra/dcl/dcl_state.hpp>
#include <wirra/interp/runner.hpp>

#include "support/testdata.hpp"
#include "wirra/lisp_eval_support.hpp"

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace wirra::dcl {
namespace {

// DCLPATH set for the life of the object, so relative load_dialog names find the test data.
class ScopedDclPath {
 public:
  explicit ScopedDclPath(const std::filesystem::path& folder) {
    if (const char* old = std::getenv("DCLPATH")) old_ = old;
    ::setenv("DCLPATH", folder.c_str(), 1);
  }
  ~ScopedDclPath() {
    if (old_) {
      ::setenv("DCLPATH", old_->c_str(), 1);
    } else {
      ::unsetenv("DCLPATH");
    }
  }
  ScopedDclPath(const ScopedDclPath&) = delete;
  ScopedDclPath& operator=(const ScopedDclPath&) = delete;

 private:
  std::optional<std::string> old_;
};

std::string lisp_string(const std::filesystem::path& p) {
  std::string out(1, '"');
  for (char c : p.string()) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string read_text(const std::filesystem::path& path) {
  auto bytes = kit::read_file(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string();
}

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Evaluates `source`; the readable last value or the error's display text.
std::string run(test::Lisp& lisp, std::string_view source) {
  auto forms = read_forms(source, lisp.interp);
  if (!forms) return forms.error().display();
  std::string last = "nil";
  for (const Value& form : *forms) {
    auto r = lisp_eval(lisp.interp, form);
    if (!r) return r.error().display();
    last = print_to_string(lisp.interp, *r, true);
  }
  return last;
}

// The top dialog's action for `key`, evaluated as the renderer's click would have it.
std::string click(test::Lisp& lisp, std::string_view key) {
  std::string action;
  {
    auto state = lisp.interp.dcl->lock();
    const DialogInstance* top = state->top_dialog();
    if (top == nullptr) return "no dialog";
    const auto it = top->actions.find(key);
    if (it == top->actions.end()) return "no action";
    action = it->second;
  }
  return run(lisp, action);
}

std::string tile(test::Lisp& lisp, std::string_view key) { return run(lisp, "(get_tile \"" + std::string(key) + "\")"); }

TEST(DialogPrograms, CalculatorYieldsAndComputesThroughItsActions) {
  TALVERN_REQUIRE_TESTDATA(calc, "lsp/velisp/calc.lsp");
  TALVERN_REQUIRE_TESTDATA(dcl, "dcl/velisp/calc.dcl");
  const ScopedDclPath dclpath(dcl.parent_path());

  const LispRunResult r = run_lisp_file(calc);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.result, "; dialog-yield");
  EXPECT_EQ(r.output, "");

  test::Lisp lisp;
  EXPECT_EQ(run(lisp, "(load " + lisp_string(calc) + ")"), "; dialog-yield");
  {
    auto state = lisp.interp.dcl->lock();
    ASSERT_EQ(state->dialogs.size(), 1U);
    const DialogInstance& d = *state->top_dialog();
    EXPECT_EQ(d.name, "calc_dlg");
    EXPECT_EQ(d.label, "Calculator");
    EXPECT_EQ(d.actions.size(), 20U);
    EXPECT_EQ(d.values.at("input"), "0");
  }
  for (const char* key : {"one", "two", "add", "three", "equal"}) EXPECT_NE(click(lisp, key), "no action") << key;
  EXPECT_EQ(tile(lisp, "input"), run(lisp, "(rtos 15 2)"));
  for (const char* key : {"clear", "nine", "sqrt"}) click(lisp, key);
  EXPECT_EQ(tile(lisp, "input"), run(lisp, "(rtos 3 2)"));
  for (const char* key : {"clear", "seven", "subtract", "nine", "equal"}) click(lisp, key);
  EXPECT_EQ(tile(lisp, "input"), run(lisp, "(rtos -2 2)"));
  click(lisp, "negate");
  EXPECT_EQ(tile(lisp, "input"), run(lisp, "(rtos 2 2)"));
  EXPECT_EQ(lisp.take_output(), "");
}

TEST(DialogPrograms, GreetFindsItsDialogOnlyWhereItsPathPoints) {
  TALVERN_REQUIRE_TESTDATA(greet, "lsp/clautolisp/greet.lsp");
  TALVERN_REQUIRE_TESTDATA(dcl, "dcl/clautolisp/greet.dcl");
  // As written it names a folder of its author's machine: the load fails and it says so.
  const LispRunResult as_written = run_lisp_file(greet);
  EXPECT_TRUE(as_written.ok) << as_written.result;
  EXPECT_EQ(as_written.output, "\nCould not load greet.dcl");

  const std::string source =
      replaced(read_text(greet), "\"/Users/pjb/src/public/clautolisp/clautolisp/examples/greet/greet.dcl\"",
               lisp_string(dcl));
  const LispRunResult r = run_lisp_source(source);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.result, "; dialog-yield");

  test::Lisp lisp;
  EXPECT_EQ(run(lisp, source), "; dialog-yield");
  EXPECT_EQ(tile(lisp, "name"), "\"World\"");
  EXPECT_EQ(run(lisp, "(get_attr \"accept\" \"is_default\")"), "T");
  EXPECT_EQ(click(lisp, "accept"), "(0 0)");
  EXPECT_EQ(run(lisp, "(list name shout)"), "(\"World\" \"\")");
  auto state = lisp.interp.dcl->lock();
  EXPECT_TRUE(state->top_dialog()->done);
  EXPECT_EQ(state->top_dialog()->status, 1);
}

TEST(DialogPrograms, ListPickFillsItsList) {
  TALVERN_REQUIRE_TESTDATA(listpick, "lsp/clautolisp/listpick.lsp");
  TALVERN_REQUIRE_TESTDATA(dcl, "dcl/clautolisp/listpick.dcl");
  const ScopedDclPath dclpath(dcl.parent_path());

  const LispRunResult r = run_lisp_file(listpick);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.result, "; dialog-yield");  // the (exit) after the dialog is left for its continuation

  test::Lisp lisp;
  EXPECT_EQ(run(lisp, "(load " + lisp_string(listpick) + ")"), "; dialog-yield");
  {
    auto state = lisp.interp.dcl->lock();
    ASSERT_NE(state->top_dialog(), nullptr);
    EXPECT_EQ(state->top_dialog()->lists.at("colour"),
              (std::vector<std::string>{"Red", "Green", "Blue", "Yellow", "Magenta"}));
    EXPECT_FALSE(state->list_key);
  }
  EXPECT_EQ(run(lisp, "(set_tile \"colour\" \"2\")"), "nil");
  click(lisp, "accept");
  EXPECT_EQ(run(lisp, "pick"), "\"2\"");
  click(lisp, "cancel");
  EXPECT_EQ(lisp.interp.dcl->lock()->top_dialog()->status, 0);
}

TEST(DialogPrograms, AllWidgetsReportsItsTiles) {
  TALVERN_REQUIRE_TESTDATA(widgets, "lsp/clautolisp/all-widgets.lsp");
  TALVERN_REQUIRE_TESTDATA(dcl, "dcl/clautolisp/all-widgets.dcl");
  const ScopedDclPath dclpath(dcl.parent_path());

  test::Lisp lisp;
  EXPECT_EQ(run(lisp, "(load " + lisp_string(widgets) + ")"), "; dialog-yield");
  {
    auto state = lisp.interp.dcl->lock();
    ASSERT_NE(state->top_dialog(), nullptr);
    const DialogInstance& d = *state->top_dialog();
    EXPECT_EQ(d.lists.at("colour"), (std::vector<std::string>{"Red", "Green", "Blue"}));
    EXPECT_EQ(d.lists.at("fruit").size(), 4U);
    EXPECT_EQ(d.values.at("name"), "World");
  }
  EXPECT_EQ(click(lisp, "reset"), "\"\\n[action] reset\"");
  EXPECT_EQ(tile(lisp, "name"), "\"\"");
  lisp.take_output();
  EXPECT_EQ(click(lisp, "accept"), "(0 0)");
  const std::string report = lisp.take_output();
  EXPECT_NE(report.find("\n===== all-widgets report ====="), std::string::npos) << report;
  EXPECT_NE(report.find("\ntoggle    shout (0/1) : \"0\""), std::string::npos) << report;
}

TEST(DialogPrograms, CheatSheetAndProgressBar) {
  TALVERN_REQUIRE_TESTDATA(sheet, "lsp/vlisputils/dcl_cheat_sheet.lsp");
  TALVERN_REQUIRE_TESTDATA(sheet_dcl, "dcl/vlisputils/dcl_cheat_sheet.dcl");
  TALVERN_REQUIRE_TESTDATA(progress, "lsp/vlisputils/progressbar.lsp");
  TALVERN_REQUIRE_TESTDATA(progress_dcl, "dcl/vlisputils/progressbar.dcl");

  // As written both name a folder of another machine: nothing loads, and they go on without a
  // dialog (start_dialog answers 0 when none is open).
  const LispRunResult sheet_as_written = run_lisp_source(read_text(sheet) + "\n(C:DCLCS)");
  EXPECT_TRUE(sheet_as_written.ok) << sheet_as_written.result;
  EXPECT_EQ(sheet_as_written.output, "\nDCL not found");
  const LispRunResult progress_as_written = run_lisp_source(read_text(progress) + "\n(progress) diaret");
  EXPECT_TRUE(progress_as_written.ok) << progress_as_written.result;
  EXPECT_EQ(progress_as_written.result, "0");

  const std::string folder = "C:/Users/Victor Torres/Documents/GitHub/vlisputils/";
  test::Lisp lisp;
  EXPECT_EQ(run(lisp, replaced(read_text(sheet), "\"" + folder + "dcl_cheat_sheet.dcl\"", lisp_string(sheet_dcl)) +
                          "\n(C:DCLCS)"),
            "; dialog-yield");
  {
    auto state = lisp.interp.dcl->lock();
    ASSERT_NE(state->top_dialog(), nullptr);
    const DialogInstance& d = *state->top_dialog();
    EXPECT_EQ(d.name, "DCL_CHEAT_SHEET");
    EXPECT_EQ(d.modes.at("name"), 2);
    EXPECT_EQ(d.lists.at("selections"), (std::vector<std::string>{"Option1", "Option2"}));
    EXPECT_EQ(d.lists.at("listbox"), (std::vector<std::string>{"first line", "second line", "third line"}));
    EXPECT_EQ(d.values.at("img"), "fill:0,0,0,0,5");
  }
  click(lisp, "settext");
  EXPECT_EQ(tile(lisp, "error"), "\"This is a text on an error tile!\"");

  test::Lisp bar;
  EXPECT_EQ(run(bar, replaced(read_text(progress), "\"" + folder + "progressbar.dcl\"", lisp_string(progress_dcl)) +
                         "\n(progress)"),
            "; dialog-yield");
  EXPECT_EQ(tile(bar, "ima"), "\"fill:0,0,0,0,254\"");
  EXPECT_EQ(run(bar, "(set_tile \"per\" \"50\")"), "nil");
  click(bar, "but");
  EXPECT_EQ(tile(bar, "ima"), "\"fill:0,0,0,0,5\"");
}

}  // namespace
}  // namespace wirra::dcl
