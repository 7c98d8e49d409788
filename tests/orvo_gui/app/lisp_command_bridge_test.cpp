// The LISP command function against the same commands typed at the command line: the entities
// they leave in a new drawing list the same, apart from names and handles.

#include "headless_app.hpp"
#include "orvo_core/lisp/lisp_fixture.hpp"

#include <orvo/core/lisp/entity_alist.hpp>

#include <wirra/interp/list.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::app::test {
namespace {

using gui::Key;

// The lists of a document's entities in id order, without the -1 and 5 pairs, as one text.
std::string lists_of(const core::document::Document& doc) {
  std::string source =
      "(setq e (entnext) out nil)"
      "(while e (setq out (cons (vl-remove-if '(lambda (p) (member (car p) '(-1 5))) (entget e)) out) e (entnext e)))"
      "(reverse out)";
  core::document::Document& mutable_doc = const_cast<core::document::Document&>(doc);
  return talvern::test::run_lisp(mutable_doc, source).result;
}

void enter(HeadlessApp& h, std::string_view line) {
  h.type(line);
  h.frame(2);
  h.key(Key::Enter);
  h.frame(2);
}

struct Case {
  std::vector<std::string> typed;  // lines entered at the command line, the command name first
  const char* lisp;                // the same through (command ...)
};

TEST(LispCommandBridge, SameEntitiesAsTypedCommands) {
  const Case cases[] = {
      {{"LINE", "0,0", "10,0", "10,10", ""}, "(command \"LINE\" '(0 0) '(10 0) '(10 10))"},
      {{"CIRCLE", "3,4", "5"}, "(command \"CIRCLE\" '(3 4) 5)"},
  };
  for (const auto& c : cases) {
    HeadlessApp h;
    h.start();
    for (const auto& line : c.typed) enter(h, line);
    h.frame(2);
    std::string typed;
    {
      auto docs = h.app().documents->write();
      typed = lists_of(*docs->active_document());
    }
    core::document::Document bridged("Drawing1");
    const auto r = talvern::test::run_lisp(bridged, c.lisp);
    ASSERT_TRUE(r.ok) << r.result;
    EXPECT_NE(typed, "nil") << c.lisp;
    EXPECT_EQ(lists_of(bridged), typed) << c.lisp;
  }
}

}  // namespace
}  // namespace orvo::ui::app::test
