// The dialog builtins as LISP programs see them: argument rules and error texts, the dialog
// state they change, and the yield of start_dialog.
#include <wirra/dcl/dcl_state.hpp>

#include "support/temp_dir.hpp"
#include "wirra/lisp_eval_support.hpp"

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace wirra::dcl {
namespace {

using talvern::test::TempDir;

// The readable value of the last form, or the display text of the first error.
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

std::string lisp_string(const std::filesystem::path& p) {
  std::string out(1, '"');
  for (char c : p.string()) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

struct Row {
  std::string_view source;
  std::string_view result;
};

TEST(DclBuiltins, ArgumentsAndAnswersWithoutADialog) {
  const Row rows[] = {
      {"(load_dialog 5)", "; error: load_dialog: expected string, got int"},
      {"(load_dialog)", "; error: load_dialog: expected string, got nil"},
      {"(load_dialog T)", "; error: load_dialog: expected string, got T"},
      {"(load_dialog 1.5)", "; error: load_dialog: expected string, got real"},
      {"(load_dialog 'dlg)", "; error: load_dialog: expected string, got symbol"},
      {"(load_dialog '(\"a\"))", "; error: load_dialog: expected string, got list"},
      {"(load_dialog car)", "; error: load_dialog: expected string, got other"},
      {"(load_dialog \"/no/such/folder/no-such-dialog\")", "-1"},
      {"(new_dialog \"d\" \"1\")", "; error: expected integer dcl_id (new_dialog)"},
      {"(new_dialog \"d\")", "; error: expected integer dcl_id (new_dialog)"},
      {"(new_dialog 1 1)", "; error: new_dialog: expected string, got int"},
      {"(new_dialog \"d\" 1 \"\" '(10 10))", "nil"},
      {"(unload_dialog 1.0)", "; error: expected integer dcl_id (unload_dialog)"},
      {"(unload_dialog 42)", "nil"},
      {"(start_dialog)", "0"},
      {"(done_dialog)", "(0 0)"}, {"(done_dialog 7)", "(0 0)"}, {"(done_dialog \"x\")", "(0 0)"},
      {"(term_dialog)", "nil"},
      {"(action_tile \"k\")", "; error: action_tile: expected string, got nil"},
      {"(action_tile 'k \"(f)\")", "; error: action_tile: expected string, got symbol"},
      {"(action_tile \"k\" \"(f)\")", "nil"},
      {"(set_tile \"k\" 1)", "; error: set_tile: expected string, got int"},
      {"(set_tile \"k\" \"v\")", "nil"},
      {"(get_tile)", "; error: get_tile: expected string, got nil"},
      {"(get_tile \"k\")", "nil"},
      {"(mode_tile \"k\" 1.0)", "; error: expected integer mode (mode_tile)"},
      {"(mode_tile 2 1)", "; error: mode_tile: expected string, got int"},
      {"(mode_tile \"k\" 2)", "nil"},
      {"(set_tile_focus nil)", "; error: set_tile_focus: expected string, got nil"},
      {"(set_tile_focus \"k\")", "nil"},
      {"(get_attr \"accept\")", "; error: get_attr: expected string, got nil"},
      {"(get_attr \"accept\" \"label\")", "nil"},
      {"(start_list 3)", "; error: start_list: expected string, got int"},
      {"(start_list \"k\" \"x\" 'y)", "nil"},
      {"(add_list 1)", "; error: add_list: expected string, got int"},
      {"(add_list \"a\")", "nil"},
      {"(end_list)", "nil"},
      {"(start_image 'img)", "; error: start_image: expected string key"},
      {"(start_image)", "; error: start_image: expected string key"},
      {"(start_image \"img\")", "nil"},
      {"(fill_image 0 0 10.9 -3.7 \"x\")", "nil"}, {"(fill_image)", "nil"},
      {"(slide_image)", "nil"}, {"(slide_image 0 0 1 1 \"s\")", "nil"},
      {"(end_image 1 2)", "nil"},
      {"(dimx_tile \"img\")", "0"}, {"(dimy_tile \"img\")", "0"}, {"(dimx_tile)", "0"}, {"(dimy_tile 1 2 3)", "0"},
      {"(type load_dialog)", "SUBR"},
  };
  for (const Row& row : rows) {
    test::Lisp lisp;
    EXPECT_EQ(run(lisp, row.source), row.result) << row.source;
    EXPECT_TRUE(lisp.interp.dcl->lock()->dialogs.empty()) << row.source;
  }
}

// A dialog file in a temporary folder, loaded by its full name.
class DialogFixture : public ::testing::Test {
 protected:
  static constexpr std::string_view kDialogs = R"(
dlg : dialog {
  label = "Test"; width = 30; height = 10; initial_focus = "name";
  : edit_box { key = "name"; label = "Name:"; value = "World"; edit_width = 20; }
  : radio_row { key = "r";
    : radio_button { key = "a"; value = "0"; }
    : radio_button { key = "b"; value = "1"; }
  }
  : list_box { key = "lb"; }
  : image { key = "img"; color = 5; }
  ok_cancel;
}
other : dialog { label = "Other"; ok_only; }
)";

  void SetUp() override {
    ASSERT_TRUE(kit::write_atomically(dir_ / "dlg.dcl", kDialogs).has_value());
    ASSERT_TRUE(kit::write_atomically(dir_ / "broken.dcl", "a : dialog").has_value());
  }

  // Loads dlg.dcl (by its name without extension) and opens "dlg" from it.
  void open() {
    ASSERT_EQ(run(lisp_, "(setq id (load_dialog " + lisp_string(dir_ / "dlg") + "))"), "1");
    ASSERT_EQ(run(lisp_, "(new_dialog \"dlg\" id)"), "T");
  }

  std::string eval(std::string_view source) { return run(lisp_, source); }

  // Runs `fn` on the top dialog under the lock.
  template <class F>
  void with_top(F&& fn) {
    auto state = lisp_.interp.dcl->lock();
    ASSERT_FALSE(state->dialogs.empty());
    fn(*state->top_dialog());
  }

  TempDir dir_;
  test::Lisp lisp_;
};

TEST_F(DialogFixture, LoadAndOpen) {
  const std::string name = lisp_string(dir_ / "dlg.dcl");
  EXPECT_EQ(eval("(load_dialog " + name + ")"), "1");
  EXPECT_EQ(eval("(load_dialog " + name + ")"), "2");
  EXPECT_EQ(eval("(new_dialog \"missing\" 1)"), "nil");
  EXPECT_EQ(eval("(new_dialog \"dlg\" 3)"), "nil");
  EXPECT_EQ(eval("(new_dialog \"DLG\" 1)"), "nil");  // names are exact
  EXPECT_EQ(eval("(new_dialog \"dlg\" 1 \"(f)\" '(-1 -1))"), "T");
  EXPECT_EQ(eval("(new_dialog \"other\" 2)"), "T");
  auto state = lisp_.interp.dcl->lock();
  ASSERT_EQ(state->dialogs.size(), 2U);
  EXPECT_EQ(state->dialogs[0].label, "Test");
  EXPECT_EQ(state->dialogs[0].width, 480.0F);
  EXPECT_EQ(state->dialogs[0].height, 200.0F);
  EXPECT_EQ(state->dialogs[0].focus_key, "name");
  EXPECT_EQ(state->top_dialog()->name, "other");
  EXPECT_EQ(state->top_dialog()->dcl_id, 2);
}

TEST_F(DialogFixture, LoadFailures) {
  // A file that is found but does not parse fails the call with the parser's message.
  EXPECT_EQ(eval("(load_dialog " + lisp_string(dir_ / "broken") + ")"),
            "; error: DCL parse error: unexpected end of input");
  EXPECT_EQ(eval("(load_dialog " + lisp_string(dir_ / "absent") + ")"), "-1");
  // The extension is not doubled: dlg.dcl is not looked for as dlg.dcl.dcl.
  ASSERT_TRUE(kit::write_atomically(dir_ / "x.dcl.dcl", kDialogs).has_value());
  EXPECT_EQ(eval("(load_dialog " + lisp_string(dir_ / "x.dcl") + ")"), "-1");
  // Failed loads take no id.
  EXPECT_EQ(eval("(load_dialog " + lisp_string(dir_ / "dlg") + ")"), "1");
}

TEST_F(DialogFixture, TilesValuesAndAttributes) {
  open();
  const Row rows[] = {
      {"(get_tile \"name\")", "\"World\""}, {"(get_tile \"accept\")", "\"\""}, {"(get_tile \"nope\")", "nil"},
      {"(get_tile \"b\")", "\"1\""},
      {"(set_tile \"name\" \"Ada\")", "nil"}, {"(get_tile \"name\")", "\"Ada\""},
      {"(set_tile \"fresh\" \"x\")", "nil"}, {"(get_tile \"fresh\")", "\"x\""},
      // get_attr reads the definition as opened, not the values set since.
      {"(get_attr \"name\" \"value\")", "\"World\""}, {"(get_attr \"name\" \"key\")", "\"name\""},
      {"(get_attr \"name\" \"label\")", "\"Name:\""}, {"(get_attr \"name\" \"edit_width\")", "\"20\""},
      {"(get_attr \"name\" \"mnemonic\")", "nil"}, {"(get_attr \"name\" \"is_default\")", "nil"},
      {"(get_attr \"accept\" \"is_default\")", "T"}, {"(get_attr \"accept\" \"label\")", "\"OK\""},
      {"(get_attr \"accept\" \"is_cancel\")", "nil"}, {"(get_attr \"cancel\" \"is_cancel\")", "T"},
      {"(get_attr \"lb\" \"value\")", "nil"}, {"(get_attr \"img\" \"color\")", "\"5\""},
      {"(get_attr \"nope\" \"label\")", "nil"},
      {"(action_tile \"accept\" \"(done_dialog 1)\")", "nil"}, {"(mode_tile \"name\" 2)", "nil"},
      {"(set_tile_focus \"lb\")", "nil"},
  };
  for (const Row& row : rows) EXPECT_EQ(eval(row.source), row.result) << row.source;
  with_top([](const DialogInstance& d) {
    EXPECT_EQ(d.actions.at("accept"), "(done_dialog 1)");
    EXPECT_EQ(d.modes.at("name"), 2);
    EXPECT_EQ(d.focus_key, "lb");
    EXPECT_EQ(d.radio_selections.at("r"), "b");
  });
}

TEST_F(DialogFixture, Lists) {
  open();
  const auto items = [&] {
    std::vector<std::string> out;
    with_top([&](const DialogInstance& d) {
      if (const auto it = d.lists.find("lb"); it != d.lists.end()) out = it->second;
    });
    return out;
  };
  using Items = std::vector<std::string>;
  EXPECT_EQ(eval("(start_list \"lb\") (mapcar 'add_list '(\"a\" \"b\" \"c\")) (end_list)"), "nil");
  EXPECT_EQ(items(), (Items{"a", "b", "c"}));
  EXPECT_EQ(eval("(add_list \"late\")"), "nil");  // after end_list: nothing
  EXPECT_EQ(items(), (Items{"a", "b", "c"}));
  EXPECT_EQ(eval("(start_list \"lb\" 1 1) (add_list \"B\") (end_list)"), "nil");  // change item 1
  EXPECT_EQ(items(), (Items{"a", "B", "c"}));
  EXPECT_EQ(eval("(start_list \"lb\" 2) (add_list \"d\") (add_list \"e\") (end_list)"), "nil");  // append
  EXPECT_EQ(items(), (Items{"a", "B", "c", "d", "e"}));
  EXPECT_EQ(eval("(start_list \"lb\" 3.0)"), "nil");  // not an integer: the default, which empties at once
  EXPECT_EQ(items(), Items{});
  EXPECT_EQ(eval("(end_list)"), "nil");
}

TEST_F(DialogFixture, Images) {
  open();
  const auto img = [&] { return eval("(get_tile \"img\")"); };
  EXPECT_EQ(eval("(fill_image 0 0 10 10 1)"), "nil");  // no target yet
  EXPECT_EQ(img(), "\"\"");
  EXPECT_EQ(eval("(start_image \"img\")"), "nil");
  EXPECT_EQ(eval("(fill_image 0 0 (dimx_tile \"img\") (dimy_tile \"img\") 254)"), "nil");
  EXPECT_EQ(eval("(fill_image 0 0 10.9 -3.7 \"x\")"), "nil");
  EXPECT_EQ(img(), "\"fill:0,0,10,-3,0\"");
  EXPECT_EQ(eval("(fill_image 1e300 -1e300 'a '(1) 7)"), "nil");
  EXPECT_EQ(img(), "\"fill:2147483647,-2147483648,0,0,7\"");
  EXPECT_EQ(eval("(slide_image 0 0 1 1 \"logo\")"), "nil");
  EXPECT_EQ(img(), "\"slide:logo\"");
  EXPECT_EQ(eval("(slide_image 0 0 1 1 'logo) (end_image)"), "nil");
  EXPECT_EQ(img(), "\"slide:\"");
}

TEST_F(DialogFixture, StartDialogYieldsAndClosing) {
  open();
  const auto yield = lisp_.error("(start_dialog)");
  ASSERT_TRUE(yield);
  EXPECT_EQ(yield->code(), LispErrc::DialogYield);
  // A caught-error wrapper does not swallow the yield.
  const auto caught = lisp_.error("(vl-catch-all-apply 'start_dialog nil)");
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->code(), LispErrc::DialogYield);
  // Code after start_dialog in the same form does not run.
  EXPECT_EQ(eval("(setq after nil) (progn (start_dialog) (setq after T))"), "; dialog-yield");
  EXPECT_EQ(eval("after"), "nil");

  EXPECT_EQ(eval("(done_dialog 3)"), "(0 0)");
  with_top([](const DialogInstance& d) {
    EXPECT_TRUE(d.done);
    EXPECT_EQ(d.status, 3);
  });
  lisp_.interp.dcl->lock()->top_dialog()->continuation = "(princ)";
  EXPECT_EQ(eval("(term_dialog)"), "nil");
  with_top([](const DialogInstance& d) {
    EXPECT_TRUE(d.done);
    EXPECT_EQ(d.status, 0);
    EXPECT_FALSE(d.continuation);
  });
}

TEST_F(DialogFixture, UnloadRemovesTheFileAndItsDialogs) {
  open();
  ASSERT_EQ(eval("(setq id2 (load_dialog " + lisp_string(dir_ / "dlg.dcl") + "))"), "2");
  ASSERT_EQ(eval("(new_dialog \"other\" id2)"), "T");
  ASSERT_EQ(eval("(new_dialog \"dlg\" id)"), "T");
  EXPECT_EQ(eval("(unload_dialog id)"), "nil");
  {
    auto state = lisp_.interp.dcl->lock();
    ASSERT_EQ(state->dialogs.size(), 1U);
    EXPECT_EQ(state->top_dialog()->name, "other");
    EXPECT_FALSE(state->files.contains(1));
  }
  EXPECT_EQ(eval("(new_dialog \"dlg\" id)"), "nil");
  EXPECT_EQ(eval("(get_tile \"accept\")"), "\"\"");  // the "other" dialog answers now
  EXPECT_EQ(eval("(unload_dialog id2) (start_dialog)"), "0");
}

// A renderer on another thread closes each dialog the program marks done, while the program
// keeps opening and editing dialogs through the same shared state.
TEST_F(DialogFixture, RendererThreadSharesTheState) {
  ASSERT_EQ(eval("(setq id (load_dialog " + lisp_string(dir_ / "dlg") + "))"), "1");
  constexpr int kRounds = 200;
  std::atomic<bool> stop{false};
  std::vector<std::int32_t> closed;
  std::thread renderer([&] {
    while (!stop.load()) {
      auto state = lisp_.interp.dcl->lock();
      DialogInstance* top = state->top_dialog();
      if (top != nullptr && top->done) {
        closed.push_back(top->status);
        state->dialogs.pop_back();
      }
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(eval("(new_dialog \"dlg\" id) (set_tile \"name\" \"" + n + "\") (start_list \"lb\") (add_list \"x\")"
                   "(end_list) (done_dialog " + n + ")"),
              "(0 0)");
  }
  while (!lisp_.interp.dcl->lock()->dialogs.empty()) std::this_thread::yield();
  stop.store(true);
  renderer.join();
  // Dialogs opened while an older one was still waiting close later, so compare as sets.
  std::sort(closed.begin(), closed.end());
  ASSERT_EQ(closed.size(), static_cast<std::size_t>(kRounds));
  for (int i = 0; i < kRounds; ++i) EXPECT_EQ(closed[static_cast<std::size_t>(i)], i);
}

TEST_F(DialogFixture, JunkArgumentsNeverCrash) {
  open();
  const char* const names[] = {"load_dialog", "unload_dialog", "new_dialog", "start_dialog", "done_dialog",
                               "term_dialog", "action_tile", "set_tile", "get_tile", "mode_tile",
                               "set_tile_focus", "get_attr", "start_list", "add_list", "end_list",
                               "start_image", "fill_image", "slide_image", "end_image", "dimx_tile", "dimy_tile"};
  const std::vector<std::vector<Value>> junk{
      {}, {Value::nil()}, {Value::integer(-1), Value::str("")}, {Value::str(""), Value::integer(-2147483647 - 1)},
      {Value::real(1e300), Value::sym(0), Value::t(), Value::real(-1e300), Value::real(std::nan(""))}};
  for (const char* name : names) {
    const Value fn = lisp_.interp.global(*lisp_.interp.symbols.find(name));
    ASSERT_EQ(fn.tag(), Tag::Subr) << name;
    for (const auto& args : junk) {
      auto r = lisp_apply(lisp_.interp, fn, args);
      (void)r;
    }
  }
}

}  // namespace
}  // namespace wirra::dcl
