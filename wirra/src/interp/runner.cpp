#include <wirra/interp/runner.hpp>

#include <wirra/builtins/handlers.hpp>
#include <wirra/cad/null_host.hpp>
#include <wirra/interp/load.hpp>
#include <wirra/interp/printer.hpp>
#include <wirra/interp/worker.hpp>

namespace wirra {
namespace {

// NullHost with its output collected instead of written to standard output.
class CapturingHost final : public cad::NullHost {
 public:
  explicit CapturingHost(std::string& sink) : sink_(sink) {}
  void write_text(std::string_view text) override { sink_ += text; }

 private:
  std::string& sink_;
};

LispRunResult run_job(kit::FunctionRef<LispResult(Interp&)> job) {
  LispRunResult out;
  auto ran = run_on_lisp_stack([&] {
    Interp interp;
    interp.set_host(std::make_unique<CapturingHost>(out.output));
    LispResult r = job(interp);
    out.ok = r.has_value();
    out.result = r ? print_to_string(interp, *r, true) : r.error().display();
    // The host writes into `out.output`: put a plain one back before `out` is read.
    interp.set_host(std::make_unique<cad::NullHost>());
  });
  if (!ran) {
    out.ok = false;
    out.result = "; error: cannot start the LISP worker: " + ran.error();
  }
  return out;
}

}  // namespace

LispRunResult run_lisp_file(const std::filesystem::path& path) {
  const std::string name = path.string();
  return run_job([&](Interp& interp) {
    const Value arg = Value::str(name);
    return builtins::load(interp, std::span<const Value>(&arg, 1));
  });
}

LispRunResult run_lisp_source(std::string_view source) {
  return run_job([&](Interp& interp) { return load_source(interp, source); });
}

}  // namespace wirra
