// The LISP worker over shared open documents: results and failures per job, the persistent
// interpreter, cancel by the main thread, the recursion limit, input round trips, and a main
// thread that only polls.

#include <orvo/core/lisp/lisp_worker.hpp>

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace lisp = orvo::core::lisp;
using orvo::core::document::OpenDocuments;
using namespace std::chrono_literals;

struct WorkerFixture {
  orvo::core::document::SharedDocuments docs = std::make_shared<kit::RwLock<OpenDocuments>>();
  std::unique_ptr<lisp::LispWorker> worker;

  explicit WorkerFixture(bool with_drawing = true) {
    if (with_drawing) docs->write()->new_drawing();
    auto started = lisp::LispWorker::start(docs);
    EXPECT_TRUE(started.has_value());
    worker = std::move(*started);
  }

  // The next event, waiting at most 10 s.
  lisp::LispEvent next() {
    auto got = worker->events().recv_for(10s);
    EXPECT_TRUE(got.has_value()) << "no event from the worker";
    return got ? std::move(*got) : lisp::LispEvent{lisp::LispEvent::Finished{false, {}, {}, "timeout"}};
  }

  lisp::LispEvent::Finished eval(std::string text) {
    worker->post(lisp::LispJob{lisp::LispJob::Eval{std::move(text)}});
    auto e = next();
    auto* f = std::get_if<lisp::LispEvent::Finished>(&e.kind);
    EXPECT_NE(f, nullptr);
    return f ? *f : lisp::LispEvent::Finished{};
  }
};

TEST(LispWorker, JobsShareOneInterpreter) {
  WorkerFixture w;
  struct Case {
    const char* text;
    bool ok;
    const char* result_or_message;
    const char* output;
  };
  const Case cases[] = {
      {"", true, "nil", ""},
      {"(setq a 5)", true, "5", ""},
      {"a", true, "5", ""},
      {"(defun f () 1)", true, "F", ""},
      {"(f)", true, "1", ""},
      {"\"abc\"", true, "\"abc\"", ""},
      {"(princ \"abc\")", true, "\"abc\"", "abc"},
      {"(princ \"x\") (car 1)", false, "x\n; error: bad argument type: consp 1", ""},
      {"(car 1)", false, "; error: bad argument type: consp 1", ""},
      {"(setq b 1) (car 1) (setq b 2)", false, "; error: bad argument type: consp 1", ""},
      {"b", true, "1", ""},
      {"(setq c 1) (", false, "; reader error: unterminated list", ""},
      {"c", true, "nil", ""},
      {"(defun r (n) (r (1+ n))) (r 0)", false, "; error: recursion too deep", ""},
      {"(entmake '((0 . \"LINE\") (10 0 0) (11 1 1))) (command \"CIRCLE\" '(0 0) 2) (sslength (ssget \"X\"))", true,
       "2", ""},
  };
  for (const auto& c : cases) {
    const auto f = w.eval(c.text);
    EXPECT_EQ(f.ok, c.ok) << c.text;
    EXPECT_EQ(f.ok ? f.result : f.message, c.result_or_message) << c.text;
    EXPECT_EQ(f.output, c.output) << c.text;
  }
  EXPECT_EQ(w.docs->read()->active_document()->entities().size(), 2u);
}

TEST(LispWorker, NoActiveDocumentAndMissingFile) {
  WorkerFixture w(false);
  const auto f = w.eval("(+ 1 2)");
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.message, "no active document");
  w.worker->post(lisp::LispJob{lisp::LispJob::LoadFile{"/no/such/file.lsp"}});
  auto e = w.next();
  const auto* load = std::get_if<lisp::LispEvent::Finished>(&e.kind);
  ASSERT_NE(load, nullptr);
  EXPECT_TRUE(load->message.starts_with("read /no/such/file.lsp: ")) << load->message;
  w.worker->post(lisp::LispJob{lisp::LispJob::ResumeDialog{}});
  e = w.next();
  const auto* resume = std::get_if<lisp::LispEvent::Finished>(&e.kind);
  ASSERT_NE(resume, nullptr);
  EXPECT_TRUE(resume->ok);
  EXPECT_EQ(resume->result, "");
}

TEST(LispWorker, EscapeCancelsAnEndlessLoopWhileTheMainThreadKeepsGoing) {
  WorkerFixture w;
  w.worker->post(lisp::LispJob{lisp::LispJob::Eval{"(setq n 0) (while T (setq n (1+ n)))"}});
  // The main thread only polls: nothing arrives while the loop runs, and polling never blocks.
  const auto poll_started = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_FALSE(w.worker->events().try_recv().has_value());
    // A frame reads the drawing: the running program does not hold it.
    EXPECT_TRUE(w.docs->try_read().has_value());
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - poll_started, 5s);
  w.worker->cancel();
  const auto e = w.next();
  const auto* f = std::get_if<lisp::LispEvent::Finished>(&e.kind);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->ok);
  EXPECT_EQ(f->message, "; error: Function cancelled");
  // The flag is cleared for the next job, and the loop counted on.
  const auto after = w.eval("(> n 0)");
  EXPECT_TRUE(after.ok);
  EXPECT_EQ(after.result, "T");
}

TEST(LispWorker, InputRequestsGiveUpTheLockUntilAnswered) {
  WorkerFixture w;
  w.worker->post(lisp::LispJob{lisp::LispJob::Eval{"(list (getstring \"Name: \") (getpoint \"Point: \") (getint \"N: \"))"}});
  auto e = w.next();
  auto* input = std::get_if<lisp::LispEvent::Input>(&e.kind);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->prompt, "Name: ");
  // While the program waits, the main thread can read the drawing.
  EXPECT_TRUE(w.docs->try_write().has_value());
  w.worker->answer(std::string("  bob "));
  e = w.next();
  input = std::get_if<lisp::LispEvent::Input>(&e.kind);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->kind, lisp::InputKind::Point);
  w.worker->answer(std::string("3, 4"));
  e = w.next();
  ASSERT_NE(std::get_if<lisp::LispEvent::Input>(&e.kind), nullptr);
  w.worker->answer(std::string("x"));
  e = w.next();
  const auto* f = std::get_if<lisp::LispEvent::Finished>(&e.kind);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->result, "(\"bob\" (3.0 4.0 0.0) nil)");
}

TEST(LispWorker, UndoRequestReachesTheMainThread) {
  WorkerFixture w;
  w.worker->post(lisp::LispJob{lisp::LispJob::Eval{"(command \"_U\") 7"}});
  auto e = w.next();
  const auto* undo = std::get_if<lisp::LispEvent::UndoRedo>(&e.kind);
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->redo);
  w.worker->answer(std::string());
  e = w.next();
  const auto* f = std::get_if<lisp::LispEvent::Finished>(&e.kind);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->result, "7");
}

TEST(LispWorker, LoadFileEvaluatesTheFile) {
  talvern::test::TempDir dir;
  const auto path = dir / "load.lsp";
  talvern::test::write_file(path, "(setq loaded 42)\n(command \"LINE\" '(0 0) '(1 0) '(1 1))\nloaded\n");
  WorkerFixture w;
  w.worker->post(lisp::LispJob{lisp::LispJob::LoadFile{path.string()}});
  auto e = w.next();
  const auto* f = std::get_if<lisp::LispEvent::Finished>(&e.kind);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->result, "42");
  EXPECT_EQ(w.docs->read()->active_document()->entities().size(), 2u);
}

}  // namespace

namespace {

TEST(LispWorker, InteractiveSsgetTakesTypedIdsUntilAnEmptyLine) {
  WorkerFixture w;
  w.worker->post(lisp::LispJob{lisp::LispJob::Eval{
      "(entmake '((0 . \"POINT\") (10 0 0))) (entmake '((0 . \"LINE\") (10 0 0) (11 1 1)))"
      "(sslength (ssget '((0 . \"POINT\"))))"}});
  std::vector<std::uint64_t> ids;
  auto e = w.next();
  ASSERT_NE(std::get_if<lisp::LispEvent::Input>(&e.kind), nullptr);
  EXPECT_EQ(std::get<lisp::LispEvent::Input>(e.kind).prompt, "Select objects: ");
  {
    auto docs = w.docs->read();
    for (const auto& [id, entity] : docs->active_document()->entities()) ids.push_back(id.value);
  }
  ASSERT_EQ(ids.size(), 2u);
  // Both ids typed, one twice: the filter keeps the point, once.
  for (const auto id : {ids[0], ids[1], ids[0]}) {
    std::string typed = std::to_string(id);
    typed.insert(typed.begin(), ' ');
    typed.push_back(' ');
    w.worker->answer(std::move(typed));
    e = w.next();
    ASSERT_NE(std::get_if<lisp::LispEvent::Input>(&e.kind), nullptr);
  }
  w.worker->answer(std::string());
  e = w.next();
  const auto* f = std::get_if<lisp::LispEvent::Finished>(&e.kind);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->result, "1");
}

}  // namespace
