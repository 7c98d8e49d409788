#pragma once
// Test helpers: evaluate LISP text in an interpreter whose host output is captured.

#include <wirra/cad/null_host.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/printer.hpp>
#include <wirra/reader/reader.hpp>

#include <memory>
#include <string>

namespace wirra::test {

class CapturingHost final : public cad::NullHost {
 public:
  explicit CapturingHost(std::shared_ptr<std::string> sink) : sink_(std::move(sink)) {}
  void write_text(std::string_view text) override { *sink_ += text; }

 private:
  std::shared_ptr<std::string> sink_;
};

struct Lisp {
  Interp interp;
  std::shared_ptr<std::string> output = std::make_shared<std::string>();

  Lisp() { interp.set_host(std::make_unique<CapturingHost>(output)); }

  // Evaluates every form of `source`; the readable form of the last value, or "ERR: " and the
  // error's message at the first failure.
  std::string eval(std::string_view source) {
    auto forms = read_forms(source, interp);
    if (!forms) return "ERR: " + forms.error().message();
    std::string last = "nil";
    for (const Value& form : *forms) {
      auto r = lisp_eval(interp, form);
      if (!r) return "ERR: " + r.error().message();
      last = print_to_string(interp, *r, true);
    }
    return last;
  }

  // The error of evaluating `source`, or none.
  std::optional<LispError> error(std::string_view source) {
    auto forms = read_forms(source, interp);
    if (!forms) return forms.error();
    for (const Value& form : *forms) {
      auto r = lisp_eval(interp, form);
      if (!r) return r.error();
    }
    return std::nullopt;
  }

  std::string take_output() {
    std::string out = std::move(*output);
    output->clear();
    return out;
  }
};

}  // namespace wirra::test
