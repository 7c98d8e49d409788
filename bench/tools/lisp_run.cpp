// lisp_run FILE...: loads each LISP file into a fresh interpreter without a drawing and prints
// what the program printed, then the value of its last form or the error text.

#include <wirra/interp/runner.hpp>

#include <kit/log.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  kit::log::init_from_env();
  if (argc < 2) {
    std::fputs("usage: lisp_run FILE...\n", stderr);
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const wirra::LispRunResult r = wirra::run_lisp_file(argv[i]);
    std::string text = "== " + std::string(argv[i]) + "\n" + r.output;
    if (!r.output.empty() && r.output.back() != '\n') text += '\n';
    text += (r.ok ? "=> " : "") + r.result + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!r.ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
