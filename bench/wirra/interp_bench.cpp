// Interpreter figures: a recursive (fib 25), a list-heavy mapcar/append loop over 100,000
// elements and a string-heavy strcat/substr loop. Each runs on the LISP worker stack.

#include <wirra/interp/interp.hpp>
#include <wirra/interp/load.hpp>
#include <wirra/interp/printer.hpp>
#include <wirra/interp/worker.hpp>
#include <wirra/reader/reader.hpp>

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

// Defines the program once, then times evaluating `call` on the worker thread.
void run_program(benchmark::State& state, std::string_view setup, std::string_view call) {
  auto worker = wirra::LispWorker::start();
  if (!worker) {
    state.SkipWithError("cannot start the LISP worker");
    return;
  }
  bool ok = true;
  (*worker)->run([&](wirra::Interp& interp) { ok = wirra::load_source(interp, setup).has_value(); });
  if (!ok) {
    state.SkipWithError("setup failed");
    return;
  }
  for (auto _ : state) {
    (*worker)->run([&](wirra::Interp& interp) {
      auto forms = wirra::read_forms(call, interp);
      if (!forms || forms->empty()) {
        ok = false;
        return;
      }
      auto r = wirra::lisp_eval(interp, forms->front());
      ok = ok && r.has_value();
      benchmark::DoNotOptimize(r);
    });
  }
  if (!ok) state.SkipWithError("evaluation failed");
}

void BM_Fib25(benchmark::State& state) {
  run_program(state, "(defun fib (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))", "(fib 25)");
}
BENCHMARK(BM_Fib25)->Unit(benchmark::kMillisecond);

void BM_MapcarAppend100k(benchmark::State& state) {
  run_program(state,
              "(defun make-list (n / acc) (repeat n (setq acc (cons n acc) n (1- n))) acc)"
              "(setq big (make-list 100000))"
              "(defun churn (/ doubled both)"
              "  (setq doubled (mapcar '(lambda (x) (* x 2)) big))"
              "  (setq both (append big doubled))"
              "  (length both))",
              "(churn)");
}
BENCHMARK(BM_MapcarAppend100k)->Unit(benchmark::kMillisecond);

void BM_StrcatSubstr(benchmark::State& state) {
  run_program(state,
              "(defun strings (/ s i n)"
              "  (setq s \"\" i 0 n 0)"
              "  (repeat 20000"
              "    (setq s (strcat (substr (strcat s \"abcdefghij\") 1 200) (itoa i)))"
              "    (setq n (+ n (strlen (substr s 5 20))))"
              "    (setq i (1+ i)))"
              "  n)",
              "(strings)");
}
BENCHMARK(BM_StrcatSubstr)->Unit(benchmark::kMillisecond);

}  // namespace
