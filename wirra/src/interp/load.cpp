#include <wirra/interp/load.hpp>

#include <wirra/interp/interp.hpp>
#include <wirra/reader/reader.hpp>

namespace wirra {

LispResult load_source(Interp& interp, std::string_view source) {
  KIT_TRY_ASSIGN(std::vector<Value> forms, read_forms(source, interp));
  Value result;
  for (const Value& form : forms) {
    LispResult r = lisp_eval(interp, form);
    if (r) {
      result = *std::move(r);
      continue;
    }
    const LispErrc code = r.error().code();
    if (code == LispErrc::Quit || code == LispErrc::DialogYield) return r;
    interp.host->write_text("; " + r.error().message() + "\n");
  }
  return result;
}

}  // namespace wirra
