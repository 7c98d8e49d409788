// Interactive input builtins: prompts and base points go to the host, which reads the answer;
// getkword, getint and getreal apply the pending initget options and ask again when refused.

#include <wirra/builtins/handlers.hpp>

#include <wirra/builtins/registry.hpp>
#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>

#include <kit/num.hpp>
#include <kit/text/uprops.hpp>
#include <kit/text/utf8.hpp>

namespace wirra::builtins {
namespace {

constexpr int kMaxReads = 100;
constexpr std::int32_t kRefuseNil = 1;
constexpr std::int32_t kRefuseZero = 2;
constexpr std::int32_t kRefuseNegative = 4;

void clear_options(Interp& interp) {
  interp.initget_bits = 0;
  interp.initget_keywords.reset();
}

// Clears the options on every way out of a validating builtin.
struct OptionsReset {
  Interp& interp;
  ~OptionsReset() { clear_options(interp); }
};

std::string_view leading_prompt(std::span<const Value> args) {
  if (!args.empty() && args[0].tag() == Tag::Str) return args[0].as_str();
  return {};
}

void refuse(Interp& interp, std::string_view message) { interp.host->write_text(std::string(message) + "\n"); }

struct KeywordOption {
  std::string text, upper;
  std::size_t min_len = 1;
};

std::vector<KeywordOption> split_keywords(std::string_view text) {
  std::vector<KeywordOption> out;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    KeywordOption o;
    o.text = word;
    o.upper = kit::utf8::to_upper(word);
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (word[k] >= 'A' && word[k] <= 'Z') o.min_len = k + 1;
    }
    out.push_back(std::move(o));
    word.clear();
  };
  std::size_t off = 0;
  while (off < text.size()) {
    auto cp = kit::utf8::next_code_point(text, off);
    const std::size_t len = cp ? cp->length : cp.error().length;
    if (cp && kit::uprops::is_white_space(cp->value)) {
      flush();
    } else {
      word.append(text.substr(off, len));
    }
    off += len;
  }
  flush();
  return out;
}

struct PointArgs {
  std::string_view prompt;
  std::optional<HostPoint> base;
};

PointArgs point_input_args(const Interp& interp, std::span<const Value> args) {
  PointArgs out;
  for (const Value& a : args) {
    if (a.tag() == Tag::Str) {
      out.prompt = a.as_str();
    } else if (a.is_cons() && !out.base) {
      if (auto p = parse_point2(interp, a)) out.base = HostPoint{p->first, p->second};
    }
  }
  return out;
}

template <class Call>
LispResult numeric_input(Interp& interp, Tag tested, Call call) {
  OptionsReset reset{interp};
  const std::int32_t bits = interp.initget_bits;
  for (int k = 0; k < kMaxReads; ++k) {
    KIT_TRY_ASSIGN(Value answer, call());
    if (answer.is_nil()) {
      if ((bits & kRefuseNil) == 0) return answer;
      refuse(interp, "; error: value must not be nil");
      continue;
    }
    if (answer.tag() != tested) return answer;
    const double x = answer.number();
    if ((bits & kRefuseZero) != 0 && x == 0.0) {
      refuse(interp, "; error: value must be nonzero");
      continue;
    }
    if ((bits & kRefuseNegative) != 0 && x < 0.0) {
      refuse(interp, "; error: value must be positive");
      continue;
    }
    return answer;
  }
  return Value::nil();
}

}  // namespace

LispResult initget(Interp& interp, std::span<const Value> args) {
  std::int32_t bits = 0;
  if (!args.empty()) {
    if (args[0].tag() == Tag::Int) bits = args[0].as_int();
    if (args[0].tag() == Tag::Real) bits = kit::saturating_cast<std::int32_t>(args[0].as_real());
  }
  interp.initget_bits = bits;
  interp.initget_keywords.reset();
  if (args.size() >= 2 && args[1].tag() == Tag::Str) interp.initget_keywords = std::string(args[1].as_str());
  return Value::nil();
}

LispResult getkword(Interp& interp, std::span<const Value> args) {
  OptionsReset reset{interp};
  const std::int32_t bits = interp.initget_bits;
  const std::optional<std::string> keywords = std::move(interp.initget_keywords);
  interp.initget_keywords.reset();
  const std::string_view prompt = leading_prompt(args);
  const bool refuse_nil = (bits & kRefuseNil) != 0;
  if (!keywords) {
    if (!refuse_nil) return interp.host->getkword(prompt);
    for (int k = 0; k < kMaxReads; ++k) {
      KIT_TRY_ASSIGN(Value answer, interp.host->getkword(prompt));
      if (answer.truthy()) return answer;
      refuse(interp, "; error: value must not be nil");
    }
    return Value::nil();
  }
  const std::vector<KeywordOption> options = split_keywords(*keywords);
  for (int k = 0; k < kMaxReads; ++k) {
    KIT_TRY_ASSIGN(Value answer, interp.host->getkword(prompt));
    if (answer.is_nil() || (answer.tag() == Tag::Str && kit::utf8::trim(answer.as_str()).empty())) {
      if (!refuse_nil) return Value::nil();
      refuse(interp, "; error: value must not be nil");
      continue;
    }
    if (answer.tag() != Tag::Str) return answer;
    const std::string u = kit::utf8::to_upper(kit::utf8::trim(answer.as_str()));
    const KeywordOption* match = nullptr;
    int matches = 0;
    for (const KeywordOption& o : options) {
      if (o.min_len <= u.size() && u.size() <= o.upper.size() && o.upper.compare(0, u.size(), u) == 0) {
        match = &o;
        ++matches;
      }
    }
    if (matches == 1) return Value::str(match->text);
    refuse(interp, "; error: Invalid option keyword");
  }
  return Value::nil();
}

LispResult getint(Interp& interp, std::span<const Value> args) {
  const std::string_view prompt = leading_prompt(args);
  return numeric_input(interp, Tag::Int, [&] { return interp.host->getint(prompt); });
}

LispResult getreal(Interp& interp, std::span<const Value> args) {
  const std::string_view prompt = leading_prompt(args);
  return numeric_input(interp, Tag::Real, [&] { return interp.host->getreal(prompt); });
}

#define WIRRA_POINT_INPUT(name)                                     \
  LispResult name(Interp& interp, std::span<const Value> args) {    \
    const PointArgs p = point_input_args(interp, args);             \
    clear_options(interp);                                          \
    return interp.host->name(p.prompt, p.base);                     \
  }
WIRRA_POINT_INPUT(getpoint)
WIRRA_POINT_INPUT(getdist)
WIRRA_POINT_INPUT(getangle)
WIRRA_POINT_INPUT(getorient)
#undef WIRRA_POINT_INPUT

LispResult getcorner(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(auto base, parse_point2(interp, args.empty() ? detail::nil_value() : args[0]));
  const std::string_view prompt = args.size() > 1 && args[1].tag() == Tag::Str ? args[1].as_str() : std::string_view();
  clear_options(interp);
  return interp.host->getcorner(prompt, HostPoint{base.first, base.second});
}

LispResult getstring(Interp& interp, std::span<const Value> args) {
  std::string_view prompt;
  bool space_ends = true;
  if (args.size() == 1) {
    if (args[0].tag() == Tag::Str) {
      prompt = args[0].as_str();
    } else {
      space_ends = args[0].is_nil();
    }
  } else if (args.size() >= 2) {
    space_ends = args[0].is_nil();
    if (args[1].tag() == Tag::Str) prompt = args[1].as_str();
  }
  clear_options(interp);
  return interp.host->getstring(prompt, space_ends);
}

LispResult getfiled(Interp& interp, std::span<const Value> args) {
  if (args.size() < 3) return kit::Err(LispError::msg("too few arguments: (getfiled title default ext [flags])"));
  auto text = [&](std::size_t k) { return args[k].tag() == Tag::Str ? args[k].as_str() : std::string_view(); };
  std::int32_t flags = 0;
  if (args.size() > 3 && args[3].tag() == Tag::Int) flags = args[3].as_int();
  if (args.size() > 3 && args[3].tag() == Tag::Real) flags = kit::saturating_cast<std::int32_t>(args[3].as_real());
  clear_options(interp);
  return interp.host->getfiled(text(0), text(1), text(2), flags);
}

LispResult entsel(Interp& interp, std::span<const Value> args) {
  const std::string_view prompt = leading_prompt(args);
  clear_options(interp);
  return interp.host->entsel(prompt);
}

LispResult nentsel(Interp& interp, std::span<const Value> args) {
  const std::string_view prompt = leading_prompt(args);
  clear_options(interp);
  return interp.host->nentsel(prompt);
}

LispResult nentselp(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return interp.host->nentselp("", std::nullopt);
  KIT_TRY_ASSIGN(std::string prompt, string_text(args[0]));
  std::optional<HostPoint> pick;
  if (args.size() > 1) {
    KIT_TRY_ASSIGN(auto p, point2_arg(args[1]));
    pick = HostPoint{p[0], p[1]};
  }
  return interp.host->nentselp(prompt, pick);
}

}  // namespace wirra::builtins
