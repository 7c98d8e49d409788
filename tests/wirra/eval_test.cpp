#include "lisp_eval_support.hpp"

#include <wirra/interp/load.hpp>
#include <wirra/interp/runner.hpp>
#include <wirra/interp/worker.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace wirra {
namespace {

struct EvalCase {
  std::string_view source;
  std::string_view result;  // readable form, or "ERR: " and the message
};

void expect_cases(std::span<const EvalCase> cases) {
  for (const auto& c : cases) {
    test::Lisp lisp;  // a fresh interpreter per case: no case sees another's definitions
    EXPECT_EQ(lisp.eval(c.source), c.result) << c.source;
  }
}

TEST(Evaluator, CallsAndBindings) {
  const EvalCase cases[] = {
      {"never-set", "nil"},
      {"(undefined-fn (print 1))", "ERR: no function definition: UNDEFINED-FN"},
      {"(setq a 5) (a)", "ERR: bad function: 5"},
      {"(setq a \"s\") (a)", "ERR: bad function: \"s\""},
      {"(defun f (x) (g)) (defun g () x) (setq x 1) (list (f 5) x)", "(5 1)"},
      {"(defun f (a b) a) (f 1)", "ERR: too few arguments"},
      {"(defun f (a b) a) (f 1 2 3)", "ERR: too many arguments"},
      {"((lambda (x) x))", "ERR: too few arguments"},
      {"(apply '(lambda (x) (* x 2)) '(4))", "8"},
      {"(apply 'car '((1 2)))", "1"},
      {"(apply 5 nil)", "ERR: bad function object"},
      {"(apply 'nosuch nil)", "ERR: no function definition: NOSUCH"},
      {"(defun f (a) a) (f 1 . 2)", "1"},
      {"(vl-sort-i '(3 2 1 3) '<)", "(2 1 3 0)"},
      {"(vl-sort-i '(3 1 2 1) '<)", "(3 1 2 0)"},
      {"(vl-sort-i '(3 2 1 3) '>)", "(3 0 1 2)"},
      {"(setq car cdr) (car '(1 2))", "1"},
      {"(setq car cdr) (apply 'car '((1 2)))", "(2)"},
      {"(defun car (x) 99) (list (car '(1)) (car 5))", "(1 99)"},
      {"(defun f (n / acc) (setq acc n) acc) (setq acc 'outer) (list (f 4) acc)", "(4 OUTER)"},
      {"((function (lambda (x) (* x x))) 3)", "9"},
      {"(function car)", "CAR"},
  };
  expect_cases(cases);
}

TEST(Evaluator, SpecialForms) {
  const EvalCase cases[] = {
      {"(quote)", "nil"},
      {"(if nil 1)", "nil"},
      {"(if 1 2 3 4)", "2"},
      {"(if)", "nil"},
      {"(cond (5))", "5"},
      {"(cond (nil 1) (t 2))", "2"},
      {"(cond)", "nil"},
      {"(cond 7 (t 3))", "3"},
      {"(and)", "T"},
      {"(or)", "nil"},
      {"(and 1 2)", "T"},
      {"(or nil 3)", "T"},
      {"(setq a)", "nil"},
      {"(setq a 1 b a) b", "1"},
      {"(setq 5 (print 1))", "ERR: syntax error"},
      {"(repeat 3.0 (print 1))", "ERR: expected integer count"},
      {"(repeat -1 x)", "nil"},
      {"(repeat)", "nil"},
      {"(setq i 0) (repeat 4 (setq i (1+ i)))", "4"},
      {"(setq x 'old) (list (foreach x '(1 2 3) x) x)", "(3 OLD)"},
      {"(foreach x nil x)", "nil"},
      {"(foreach 5 '(1) 1)", "ERR: expected symbol"},
      {"(foreach x)", "ERR: too few arguments"},
      {"(foreach x '(1 . 2) x)", "ERR: \nbad list: 2"},
      {"(setq i 0) (while (< i 5) (setq i (1+ i)))", "5"},
      {"(while nil 1)", "nil"},
      {"(defun f (a / b) (setq b a) b)", "F"},
      {"(setq b 'kept) (defun f (a / b) (setq b a) b) (list (f 4) b)", "(4 KEPT)"},
      {"(defun)", "ERR: malformed defun"},
      {"(defun-q)", "ERR: malformed defun-q"},
      {"(defun 5 ())", "ERR: expected function name"},
      {"(defun f (1))", "ERR: argument list must be symbols"},
      {"(lambda)", "ERR: malformed lambda"},
      {"(defun-q g () 1) (defun-q g () 1) (list (car *defun-q-list*) (cadr *defun-q-list*))",
       "((G nil 1) (G nil 1))"},
      {"(setq x '(2 3)) `(1 ,@x 4)", "(1 2 3 4)"},
      {"(setq x '(2 3)) `(1 . ,x)", "(1 2 3)"},
      {"(setq x '(2 3)) `(a ,(car x))", "(A 2)"},
      {"(setq x '(2 3)) `,x", "(2 3)"},
      {"`(1 ,@5)", "(1 5)"},
      {"`(1 ,@nil 2)", "(1 2)"},
      {"(comma 1)", "ERR: no function definition: COMMA"},
  };
  expect_cases(cases);
}

TEST(Evaluator, InlineOperations) {
  const EvalCase cases[] = {
      {"(+ 1 2)", "3"},
      {"(+ 1.5 2)", "3.5"},
      {"(+ 1 2 3)", "6"},
      {"(+ 'a)", "ERR: bad argument type: numberp: SYMBOL"},
      {"(+ \"a\" \"b\")", "ERR: bad argument type: numberp: \"a\""},
      {"(car '(1 2) (print 7))", "1"},
      {"(1+ 2147483647)", "-2147483648"},
      {"(1- 0.5)", "-0.5"},
      {"(- 5)", "-5"},
      {"(- -2147483648)", "-2147483648"},
      {"(/ 7 2)", "3"},
      {"(/ -7 2)", "-3"},
      {"(/ 7 2.0)", "3.5"},
      {"(/ 1 0)", "ERR: divide by zero"},
      {"(/ -2147483648 -1)", "-2147483648"},
      {"(< 1 2.5)", "T"},
      {"(eq (< 1 2) T)", "T"},
      {"(= \"ab\" \"ab\")", "T"},
      {"(= 1 1.0)", "T"},
      {"(== 1 1.0)", "T"},
      {"(== 1 2 3)", "nil"},
      {"(/= 1 1)", "nil"},
      {"(cons 1 2)", "(1 . 2)"},
      {"(cons 1)", "ERR: too few arguments"},
      {"(list)", "nil"},
      {"(list 1 (+ 1 1) . 3)", "(1 2)"},
      {"(cdr nil)", "nil"},
      {"(car 5)", "ERR: bad argument type: consp 5"},
  };
  expect_cases(cases);
}

TEST(Evaluator, CancelFlagStopsLoops) {
  test::Lisp lisp;
  lisp.interp.cancel->store(true);
  for (std::string_view loop : {"(while t 1)", "(repeat 5 1)", "(foreach x '(1 2) x)"}) {
    auto err = lisp.error(loop);
    ASSERT_TRUE(err) << loop;
    EXPECT_EQ(err->code(), LispErrc::Cancelled);
    EXPECT_EQ(err->display(), "; error: Function cancelled");
  }
  EXPECT_EQ(lisp.eval("(while nil 1)"), "nil");  // the flag is tested only before a body runs
}

TEST(Evaluator, RecursionLimitOnTheWorkerStack) {
  auto ran = run_on_lisp_stack([] {
    test::Lisp lisp;
    auto err = lisp.error("(setq n 'outer) (defun f (n) (if (= n 0) 0 (+ 1 (f (- n 1))))) (f 100000)");
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code(), LispErrc::RecursionTooDeep);
    EXPECT_EQ(err->display(), "; error: recursion too deep");
    EXPECT_EQ(lisp.eval("n"), "OUTER");  // every binding undone
    EXPECT_EQ(lisp.interp.depth, 0u);
    EXPECT_EQ(lisp.eval("(f 200)"), "200");  // about 250 nested calls fit in 1000 levels
    EXPECT_TRUE(lisp.error("(f 260)"));
    // Endless mutual recursion through apply and mapcar ends the same way.
    EXPECT_EQ(lisp.eval("(defun g (x) (mapcar 'g (list x))) (vl-catch-all-error-message "
                        "(vl-catch-all-apply 'g '(1)))"),
              "\"recursion too deep\"");
  });
  ASSERT_TRUE(ran);
}

TEST(Evaluator, ValuesBuiltDeepAtRunTimeNeverExhaustTheStack) {
  auto ran = run_on_lisp_stack([] {
    test::Lisp lisp;
    // Nested a million deep through car: printing, comparing, expanding and releasing it all work.
    EXPECT_EQ(lisp.eval("(setq x 1) (repeat 1000000 (setq x (list x))) (equal x x)"), "T");
    EXPECT_EQ(lisp.eval("(wcmatch (vl-prin1-to-string x) \"(((*...*)))\")"), "T");
    auto err = lisp.error("(eval (list 'backquote x))");
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code(), LispErrc::RecursionTooDeep);
    EXPECT_EQ(lisp.eval("(setq x nil) 'released"), "RELEASED");
    // Functions whose bodies hold the previous function, a hundred thousand deep.
    EXPECT_EQ(lisp.eval("(setq g nil) (repeat 100000 (setq g (eval (list 'lambda nil g)))) (type g)"), "SUBR");
    EXPECT_EQ(lisp.eval("(setq g nil) 'released"), "RELEASED");
  });
  ASSERT_TRUE(ran);
}

TEST(Evaluator, WorkerRunsJobsInOrderOnOneInterpreter) {
  auto worker = LispWorker::start();
  ASSERT_TRUE(worker);
  std::string first, second;
  (*worker)->run([&](Interp& interp) {
    auto forms = read_forms("(setq kept 41)", interp);
    ASSERT_TRUE(forms);
    first = print_to_string(interp, *lisp_eval(interp, (*forms)[0]), true);
  });
  (*worker)->run([&](Interp& interp) {
    auto forms = read_forms("(1+ kept)", interp);
    ASSERT_TRUE(forms);
    second = print_to_string(interp, *lisp_eval(interp, (*forms)[0]), true);
  });
  EXPECT_EQ(first, "41");
  EXPECT_EQ(second, "42");
}

TEST(Evaluator, WorkerCancelFlagStopsAnEndlessLoop) {
  auto worker = LispWorker::start();
  ASSERT_TRUE(worker);
  auto [tx, rx] = kit::channel<std::string>();
  (*worker)->post([tx](Interp& interp) mutable {
    auto r = load_source(interp, "(setq n 0) (while t (setq n (1+ n)))");
    tx.send(r ? std::string("value") : r.error().display());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  (*worker)->cancel_flag()->store(true);
  auto answer = rx.recv();
  ASSERT_TRUE(answer);
  // load_source reports the cancelled form and goes on: the load itself ends with a value.
  EXPECT_EQ(*answer, "value");
  (*worker)->cancel_flag()->store(false);
  std::string n;
  (*worker)->run([&](Interp& interp) { n = print_to_string(interp, interp.global(interp.symbols.intern("n")), true); });
  EXPECT_NE(n, "0");
}

TEST(LoadSource, ReportsFormErrorsAndStopsOnQuit) {
  test::Lisp lisp;
  auto r = load_source(lisp.interp, "(setq a 1) (nosuch) (+ a 1)");
  ASSERT_TRUE(r);
  EXPECT_EQ(print_to_string(lisp.interp, *r, true), "2");
  EXPECT_EQ(lisp.take_output(), "; no function definition: NOSUCH\n");

  auto q = load_source(lisp.interp, "(setq b 1) (exit) (setq b 2)");
  ASSERT_FALSE(q);
  EXPECT_EQ(q.error().code(), LispErrc::Quit);
  EXPECT_EQ(lisp.eval("b"), "1");

  auto s = load_source(lisp.interp, "(setq c 1) (setq c 2))");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().code(), LispErrc::Syntax);
  EXPECT_EQ(lisp.eval("c"), "nil");  // nothing evaluated
}

TEST(ErrorTrapping, CatchAllAndErrorHandlers) {
  const EvalCase cases[] = {
      {"(vl-catch-all-error-message (vl-catch-all-apply 'car '(5)))", "\"bad argument type: consp 5\""},
      {"(vl-catch-all-error-message (vl-catch-all-apply 'set '(1 2)))", "\"expected a symbol\""},
      {"(vl-catch-all-error-message (vl-catch-all-apply 'exit nil))", "\"quit / exit abort\""},
      {"(vl-catch-all-apply '+ 5)", "ERR: \nbad list: 5"},
      {"(vl-catch-all-apply '+ '(1 2))", "3"},
      {"(vl-catch-all-error-p (vl-catch-all-apply '/ '(1 0)))", "T"},
      {"(vl-catch-all-error-p 5)", "nil"},
      {"(vl-catch-all-error-message 5)", "ERR: expected an error object"},
      {"(vl-catch-all-apply '(lambda () (undefined-thing))) 'after", "AFTER"},
      {"(exit)", "ERR: quit / exit abort"},
      {"(quit 1 2)", "ERR: quit / exit abort"},
      {"(*push-error-using-command*)", "nil"},
      {"(*pop-error-mode*)", "nil"},
      {"(wirra-extensions) (vl-funcall '+ 1 2)", "3"},
      // Argument values are passed as they are, never evaluated a second time.
      {"(wirra-extensions) (setq x 'y y 5) (vl-funcall 'list x '(car 1))", "(Y (CAR 1))"},
      {"(wirra-extensions) (defun *error* (msg) (setq caught msg)) (list (vl-funcall 'car 5) caught)",
       "(nil \"bad argument type: consp 5\")"},
      {"(wirra-extensions) (vl-funcall 'car 5)", "ERR: bad argument type: consp 5"},
      {"(wirra-extensions) (defun *error* (msg) (setq caught msg)) (vl-funcall 'exit)", "ERR: quit / exit abort"},
  };
  expect_cases(cases);
  test::Lisp lisp;
  EXPECT_EQ(lisp.eval("(*push-error-using-command*) (*push-error-using-stack* 1 2)"), "nil");
  EXPECT_EQ(lisp.interp.error_modes, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(lisp.eval("(*pop-error-mode*) (*pop-error-mode*) (*pop-error-mode*)"), "nil");
  EXPECT_TRUE(lisp.interp.error_modes.empty());
  EXPECT_EQ(lisp.eval("(wirra-extensions) (defun *error* (m) (car 1)) (vl-funcall 'car 5)"), "nil");
  EXPECT_EQ(lisp.take_output(), "; error in *error* handler: bad argument type: consp 1\n");
}

TEST(Runner, LoadsSourceUnderNullHost) {
  const LispRunResult r = run_lisp_source("(princ \"hi\") (entget (namedobjdict)) (+ 1 2)");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.output, "hi; no drawing host: entget unavailable\n");
  EXPECT_EQ(r.result, "3");
  const LispRunResult missing = run_lisp_file("/nonexistent/file.lsp");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.result, "; error: LOAD failed: \"/nonexistent/file.lsp\"");
}

}  // namespace
}  // namespace wirra
