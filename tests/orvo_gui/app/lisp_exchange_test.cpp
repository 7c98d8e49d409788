// LISP typed at the command line reaches the worker through the frame's exchange, and its
// answers come back as history lines without the frame ever waiting on the worker.

#include "headless_app.hpp"

#include <orvo/ui/app/lisp_exchange.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/temp_dir.hpp"

namespace orvo::ui::app::test {
namespace {

using gui::Key;

TEST(LispExchange, CommandCallNames) {
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"(C:FOO)", "FOO"},      {"(C:my-cmd_2)", "my-cmd_2"}, {"(C:ÇİZ)", "ÇİZ"},
      {"(C:)", std::nullopt},  {"(C:A B)", std::nullopt},    {"(+ 1 2)", std::nullopt},
      {"(C:FOO", std::nullopt}, {"(c:foo)", std::nullopt},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(lisp_command_name(text), name) << text;
}

// Frames until the worker is idle and no request waits (bounded).
void settle(HeadlessApp& h) {
  for (int i = 0; i < 400; ++i) {
    h.frame();
    if (!h.app().lisp.busy && h.app().lisp.requests.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  FAIL() << "the LISP worker did not finish";
}

bool has_line(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(LispExchange, ResultsOutputAndErrorsBecomeHistoryLines) {
  HeadlessApp h;
  h.start();
  struct Case {
    std::string text;
    std::vector<std::string> shown;      // lines that must appear
    std::vector<std::string> not_shown;  // lines that must not
  };
  const Case cases[] = {
      {"(+ 40 2)", {"42"}, {}},
      {"(princ \"one\\r\\ntwo\\n\\n\")", {"one", "two"}, {"one\r"}},
      {"(C:NOSUCHCMD)", {"Unknown command \"NOSUCHCMD\". Press F1 for help."}, {}},
  };
  for (const Case& c : cases) {
    queue_lisp_eval(h.app(), c.text);
    settle(h);
    const auto lines = h.history();
    for (const auto& s : c.shown) EXPECT_TRUE(has_line(lines, s)) << c.text << " should show " << s;
    for (const auto& s : c.not_shown) EXPECT_FALSE(has_line(lines, s)) << c.text << " should not show " << s;
  }
  // nil and the empty string print nothing.
  const std::size_t before = h.history().size();
  queue_lisp_eval(h.app(), "(setq x nil)");
  settle(h);
  queue_lisp_eval(h.app(), "\"\"");
  settle(h);
  EXPECT_EQ(h.history().size(), before);
  EXPECT_TRUE(h.app().lisp.pending_names.empty());  // every job answered, names kept in step
}

TEST(LispExchange, TypedExpressionAndAFileLoad) {
  HeadlessApp h;
  h.start();
  h.type("(* 6 7)");
  h.frame(2);
  h.key(Key::Enter);
  settle(h);
  EXPECT_TRUE(has_line(h.history(), "42"));

  const talvern::test::TempDir dir;
  const auto file = dir.path() / "hello.lsp";
  std::ofstream(file) << "(defun c:hello () (princ \"hi\") (princ))\n";
  queue_lisp_load(h.app(), file.string());
  settle(h);
  const auto lines = h.history();
  const auto loaded = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("; Loaded: "); });
  ASSERT_NE(loaded, lines.end());
  EXPECT_NE(loaded->find(" sec)"), std::string::npos);
  EXPECT_NE(loaded->find('.'), std::string::npos);
}

TEST(LispExchange, EscapeStopsAnEndlessProgramWhileFramesGoOn) {
  HeadlessApp h;
  h.start();
  queue_lisp_eval(h.app(), "(while t (setq i 1))");
  h.frame(3);  // the frame never waits on the busy worker
  EXPECT_TRUE(h.app().lisp.busy);
  h.key(Key::Escape);
  settle(h);
  EXPECT_FALSE(h.app().lisp.busy);
  EXPECT_TRUE(has_line(h.history(), "cancel"));
}

}  // namespace
}  // namespace orvo::ui::app::test
