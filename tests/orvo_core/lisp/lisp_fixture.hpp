#pragma once
// Runs LISP source against a document through OrvoBridge on the LISP worker's stack.

#include <orvo/core/document/document.hpp>
#include <orvo/core/lisp/orvo_bridge.hpp>

#include <wirra/builtins/handlers.hpp>
#include <wirra/cad/null_host.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/load.hpp>
#include <wirra/interp/printer.hpp>
#include <wirra/interp/worker.hpp>
#include <wirra/reader/reader.hpp>

#include <filesystem>
#include <string>

namespace talvern::test {

struct LispRun {
  bool ok = false;
  std::string result;  // the last value printed quoted, or the error's display text
  std::string output;
};

// Evaluates the forms of `source` in order as the worker does (the first error ends the run and
// becomes the result), or loads the file when `file` is set (a failing form is reported in the
// output and the load goes on), with a fresh interpreter whose host is a bridge over `doc`.
inline LispRun run_lisp(orvo::core::document::Document& doc, std::string_view source,
                        const std::filesystem::path* file = nullptr) {
  LispRun out;
  auto ran = wirra::run_on_lisp_stack([&] {
    wirra::Interp interp;
    interp.set_host(std::make_unique<orvo::core::lisp::OrvoBridge>(doc));
    wirra::LispResult r;
    if (file) {
      const wirra::Value arg = wirra::Value::str(file->string());
      r = wirra::builtins::load(interp, std::span<const wirra::Value>(&arg, 1));
    } else {
      auto forms = wirra::read_forms(source, interp);
      if (!forms) {
        r = tl::make_unexpected(forms.error());
      } else {
        r = wirra::Value::nil();
        for (const auto& form : *forms) {
          r = wirra::lisp_eval(interp, form);
          if (!r) break;
        }
      }
    }
    out.ok = r.has_value();
    out.result = r ? wirra::print_to_string(interp, *r, true) : r.error().display();
    out.output = static_cast<orvo::core::lisp::OrvoBridge*>(interp.host->as_any_mut())->take_output();
    interp.set_host(std::make_unique<wirra::cad::NullHost>());
  });
  if (!ran) out.result = "cannot start: " + ran.error();
  return out;
}

}  // namespace talvern::test
