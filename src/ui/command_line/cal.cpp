#include <orvo/ui/command_line/cal.hpp>

#include <orvo/ui/command_line/command_line_state.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvo::ui::command_line {

namespace {

enum class Tok : std::uint8_t { Number, Ident, Plus, Minus, Star, Slash, Amp, Caret, LParen, RParen, LBracket, RBracket, Comma };

struct Token {
  explicit Token(Tok k, double n = 0.0, std::string i = {}) : kind(k), number(n), ident(std::move(i)) {}
  Tok kind;
  double number = 0.0;
  std::string ident;
};

using Error = std::string;

// The display form of numbers in messages: shortest digits, no exponent.
std::string num(double v) { return kit::disp(v); }

std::string display(const Token& t) {
  switch (t.kind) {
    case Tok::Number: return num(t.number);
    case Tok::Ident: return t.ident;
    case Tok::Plus: return "+";
    case Tok::Minus: return "-";
    case Tok::Star: return "*";
    case Tok::Slash: return "/";
    case Tok::Amp: return "&";
    case Tok::Caret: return "^";
    case Tok::LParen: return "(";
    case Tok::RParen: return ")";
    case Tok::LBracket: return "[";
    case Tok::RBracket: return "]";
    case Tok::Comma: return ",";
  }
  return {};
}

kit::Result<std::vector<Token>, Error> tokenize(std::string_view text) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    static constexpr std::string_view kOps = "+-*/&^()[],";
    static constexpr std::array<Tok, 11> kKinds{Tok::Plus,   Tok::Minus,  Tok::Star,     Tok::Slash,    Tok::Amp, Tok::Caret,
                                                Tok::LParen, Tok::RParen, Tok::LBracket, Tok::RBracket, Tok::Comma};
    if (const std::size_t op = kOps.find(c); op != std::string_view::npos) {
      out.push_back(Token{kKinds[op]});
      ++i;
      continue;
    }
    if ((c >= '0' && c <= '9') || c == '.') {
      std::size_t j = i;
      int points = 0;
      while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == '.')) {
        if (text[j] == '.') ++points;
        ++j;
      }
      const std::string_view run = text.substr(i, j - i);
      if (points > 1) return kit::Err(Error("malformed number with two decimal points"));
      double v = 0.0;
      const auto res = std::from_chars(run.data(), run.data() + run.size(), v);
      if (res.ec != std::errc{} || res.ptr != run.data() + run.size()) {
        return kit::Err("invalid number '" + std::string(run) + "'");
      }
      out.push_back(Token{Tok::Number, v});
      i = j;
      continue;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      std::size_t j = i;
      while (j < text.size() && ((text[j] >= 'a' && text[j] <= 'z') || (text[j] >= 'A' && text[j] <= 'Z'))) ++j;
      out.push_back(Token{Tok::Ident, 0.0, kit::ascii_lower(text.substr(i, j - i))});
      i = j;
      continue;
    }
    std::size_t len = 1;
    std::string shown;
    if (auto cp = kit::utf8::next_code_point(text, i)) {
      len = cp->length;
      shown = std::string(text.substr(i, len));
    } else {
      len = cp.error().length;
      shown = "\uFFFD";
    }
    return kit::Err("unexpected character '" + shown + "'");
  }
  if (out.empty()) return kit::Err(Error("empty expression"));
  return out;
}

constexpr std::array<std::string_view, 19> kFunctionNames{"ln",  "sin",  "cos", "tan",  "abs",  "log",  "exp",
                                                          "ang", "vec",  "nor", "asin", "acos", "atan", "sqrt",
                                                          "ceil", "dist", "unit", "floor", "round"};

constexpr double kDeg = std::numbers::pi / 180.0;

CalValue number(double v) { return CalValue{false, v, 0, 0}; }
CalValue vector(double x, double y, double z) { return CalValue{true, x, y, z}; }

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  kit::Result<CalValue, Error> parse_all() {
    KIT_TRY_ASSIGN(CalValue v, parse_sum());
    if (pos_ < tokens_.size()) return kit::Err("unexpected token '" + display(tokens_[pos_]) + "'");
    return v;
  }

 private:
  const Token* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
  bool at(Tok k) const { return pos_ < tokens_.size() && tokens_[pos_].kind == k; }

  kit::Result<CalValue, Error> parse_sum() {
    KIT_TRY_ASSIGN(CalValue left, parse_product());
    while (at(Tok::Plus) || at(Tok::Minus)) {
      const bool plus = at(Tok::Plus);
      ++pos_;
      KIT_TRY_ASSIGN(CalValue right, parse_product());
      if (left.is_vector != right.is_vector) {
        return kit::Err(Error(plus ? "cannot add a number and a vector" : "cannot subtract a number and a vector"));
      }
      const double s = plus ? 1.0 : -1.0;
      left = left.is_vector ? vector(left.x + s * right.x, left.y + s * right.y, left.z + s * right.z)
                            : number(left.x + s * right.x);
    }
    return left;
  }

  kit::Result<CalValue, Error> parse_product() {
    KIT_TRY_ASSIGN(CalValue left, parse_factor());
    while (at(Tok::Star) || at(Tok::Slash) || at(Tok::Amp)) {
      const Tok op = tokens_[pos_++].kind;
      KIT_TRY_ASSIGN(CalValue right, parse_factor());
      KIT_TRY_ASSIGN(left, apply(op, left, right));
    }
    return left;
  }

  static kit::Result<CalValue, Error> apply(Tok op, const CalValue& a, const CalValue& b) {
    if (op == Tok::Star) {
      if (a.is_vector && b.is_vector) return number(a.x * b.x + a.y * b.y + a.z * b.z);
      if (a.is_vector) return vector(a.x * b.x, a.y * b.x, a.z * b.x);
      if (b.is_vector) return vector(b.x * a.x, b.y * a.x, b.z * a.x);
      return number(a.x * b.x);
    }
    if (op == Tok::Slash) {
      if (b.is_vector) return kit::Err(Error("cannot divide by a vector"));
      if (b.x == 0.0) return kit::Err(Error("division by zero"));
      if (a.is_vector) return vector(a.x / b.x, a.y / b.x, a.z / b.x);
      return number(a.x / b.x);
    }
    if (!a.is_vector || !b.is_vector) {
      return kit::Err(Error("'&' is the vector product and needs a point on both sides"));
    }
    return vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  }

  kit::Result<CalValue, Error> parse_factor() {
    while (at(Tok::Plus)) ++pos_;
    if (at(Tok::Minus)) {
      ++pos_;
      KIT_TRY_ASSIGN(CalValue v, parse_factor());
      return v.is_vector ? vector(-v.x, -v.y, -v.z) : number(-v.x);
    }
    KIT_TRY_ASSIGN(CalValue base, parse_primary());
    if (!at(Tok::Caret)) return base;
    ++pos_;
    KIT_TRY_ASSIGN(CalValue exponent, parse_factor());
    if (base.is_vector || exponent.is_vector) return kit::Err(Error("'^' requires numeric operands"));
    double r = 0.0;
    const double e = exponent.x;
    if (e == std::trunc(e) && std::fabs(e) <= 1024.0) {
      r = std::pow(base.x, static_cast<int>(e));
    } else {
      r = std::pow(base.x, e);
    }
    if (std::isnan(r)) return kit::Err("cannot raise " + num(base.x) + " to the power " + num(e));
    if (std::isinf(r)) return kit::Err(Error("result is too large"));
    return number(r);
  }

  kit::Result<CalValue, Error> parse_primary() {
    const Token* t = peek();
    if (!t) return kit::Err(Error("unexpected end of expression"));
    switch (t->kind) {
      case Tok::Number: ++pos_; return number(t->number);
      case Tok::Ident: {
        const std::string name = t->ident;
        ++pos_;
        if (name == "e") return number(2.718281828459045);
        if (name == "pi") return number(3.141592653589793);
        if (at(Tok::LParen)) {
          ++pos_;
          std::vector<CalValue> args;
          KIT_TRY_ASSIGN(CalValue first, parse_sum());
          args.push_back(first);
          while (at(Tok::Comma)) {
            ++pos_;
            KIT_TRY_ASSIGN(CalValue next, parse_sum());
            args.push_back(next);
          }
          if (!at(Tok::RParen)) return kit::Err("missing ')' after " + name + "(...)");
          ++pos_;
          return call(name, args);
        }
        for (std::string_view f : kFunctionNames) {
          if (name == f) return kit::Err("function '" + name + "' requires parentheses, e.g. " + name + "(x)");
        }
        return kit::Err("unknown identifier '" + name + "'");
      }
      case Tok::LParen: {
        ++pos_;
        KIT_TRY_ASSIGN(CalValue v, parse_sum());
        if (!at(Tok::RParen)) return kit::Err(Error("missing closing parenthesis"));
        ++pos_;
        return v;
      }
      case Tok::LBracket: {
        ++pos_;
        const Error shape = "a vector literal needs two or three components: [x,y] or [x,y,z]";
        KIT_TRY_ASSIGN(CalValue x, parse_sum());
        if (!at(Tok::Comma)) return kit::Err(shape);
        ++pos_;
        KIT_TRY_ASSIGN(CalValue y, parse_sum());
        CalValue z = number(0.0);
        if (at(Tok::Comma)) {
          ++pos_;
          KIT_TRY_ASSIGN(z, parse_sum());
          if (!at(Tok::RBracket)) return kit::Err(shape);
        } else if (!at(Tok::RBracket)) {
          return kit::Err(shape);
        }
        ++pos_;
        if (x.is_vector || y.is_vector || z.is_vector) return kit::Err(Error("vector components must be numbers"));
        return vector(x.x, y.x, z.x);
      }
      default: return kit::Err("unexpected token '" + display(*t) + "'");
    }
  }

  static kit::Result<CalValue, Error> call(const std::string& name, const std::vector<CalValue>& args) {
    if (name == "ang" || name == "vec" || name == "dist") {
      if (args.size() != 2) {
        return kit::Err(fmt::format("{}() expects 2 points but received {} argument(s)", name, args.size()));
      }
      for (const CalValue& a : args) {
        if (!a.is_vector) return kit::Err(name + "() expects a point [x,y], not a number");
      }
      const CalValue& p = args[0];
      const CalValue& q = args[1];
      if (name == "vec") return vector(q.x - p.x, q.y - p.y, q.z - p.z);
      if (name == "dist") return number(std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z)));
      double deg = std::fmod(std::atan2(q.y - p.y, q.x - p.x) / kDeg, 360.0);
      if (deg < 0) deg += 360.0;
      return number(deg);
    }
    if (name == "nor" || name == "unit") {
      if (args.size() != 1) {
        return kit::Err(fmt::format("{}() expects 1 vector but received {} argument(s)", name, args.size()));
      }
      const CalValue& v = args[0];
      if (!v.is_vector) return kit::Err(name + "() expects a point [x,y], not a number");
      const double sq = v.x * v.x + v.y * v.y + v.z * v.z;
      if (sq == 0.0) return kit::Err(name + "() of a zero-length vector is undefined");
      const double len = std::sqrt(sq);
      return vector(v.x / len, v.y / len, v.z / len);
    }
    if (args.size() != 1) return kit::Err(fmt::format("{}() expects 1 argument but received {}", name, args.size()));
    const CalValue& a = args[0];
    if (a.is_vector) {
      if (name == "abs") return number(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z));
      return kit::Err(name + "() expects a number, not a vector");
    }
    const double x = a.x;
    if (name == "ln" && !(x > 0)) return kit::Err("ln of non-positive number " + num(x));
    if (name == "log" && !(x > 0)) return kit::Err("log of non-positive number " + num(x));
    if ((name == "asin" || name == "acos") && !(std::fabs(x) <= 1.0)) {
      return kit::Err(name + " argument " + num(x) + " is outside [-1, 1]");
    }
    if (name == "sqrt" && x < 0) return kit::Err("sqrt of negative number " + num(x));
    double r = 0.0;
    if (name == "abs") r = std::fabs(x);
    else if (name == "sin") r = std::sin(x * kDeg);
    else if (name == "cos") r = std::cos(x * kDeg);
    else if (name == "tan") r = std::tan(x * kDeg);
    else if (name == "asin") r = std::asin(x) / kDeg;
    else if (name == "acos") r = std::acos(x) / kDeg;
    else if (name == "atan") r = std::atan(x) / kDeg;
    else if (name == "ln") r = std::log(x);
    else if (name == "log") r = std::log10(x);
    else if (name == "exp") r = std::exp(x);
    else if (name == "sqrt") r = std::sqrt(x);
    else if (name == "ceil") r = std::ceil(x);
    else if (name == "floor") r = std::floor(x);
    else if (name == "round") r = std::round(x);
    else return kit::Err("unknown function '" + name + "'");
    if (std::isnan(r)) return kit::Err(name + "(" + num(x) + ") is undefined");
    return number(r);
  }

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

struct CalSnap {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string word;
};

struct CalPickState {
  std::string expression;
  std::vector<CalSnap> snaps;
  std::vector<kit::Vec2> points;
};

// One per thread; only the main thread's command line uses it.
CalPickState& pick_state() {
  thread_local CalPickState state;
  return state;
}

bool is_snap_word(std::string_view w) {
  for (std::string_view s : {"end", "mid", "cen", "int", "nod", "qua", "per", "tan", "ins", "nea"}) {
    if (w == s) return true;
  }
  return false;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::vector<CalSnap> scan_snaps(std::string_view text) {
  std::vector<CalSnap> snaps;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_ascii_letter(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && is_ascii_letter(text[j])) ++j;
    if (j - i == 3) {
      const std::string word = kit::ascii_lower(text.substr(i, 3));
      if (is_snap_word(word)) {
        std::size_t k = j;
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\n' || text[k] == '\f' || text[k] == '\r')) ++k;
        if (k >= text.size() || text[k] != '(') snaps.push_back(CalSnap{i, j, word});
      }
    }
    i = j;
  }
  return snaps;
}

}  // namespace

kit::Result<CalValue, std::string> evaluate_cal(std::string_view expression) {
  KIT_TRY_ASSIGN(std::vector<Token> tokens, tokenize(expression));
  Parser parser(std::move(tokens));
  KIT_TRY_ASSIGN(CalValue v, parser.parse_all());
  const bool undefined = std::isnan(v.x) || (v.is_vector && (std::isnan(v.y) || std::isnan(v.z)));
  if (undefined) return kit::Err(std::string("result is undefined"));
  const bool infinite = std::isinf(v.x) || (v.is_vector && (std::isinf(v.y) || std::isinf(v.z)));
  if (infinite) return kit::Err(std::string("result is too large"));
  return v;
}

std::string format_cal_number(double x) {
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) return kit::disp(static_cast<std::int64_t>(x));
  std::string s = kit::fixed(x, 6);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

std::string format_cal_value(const CalValue& v) {
  if (!v.is_vector) return format_cal_number(v.x);
  std::string out = fmt::format("[{},{}", format_cal_number(v.x), format_cal_number(v.y));
  if (v.z != 0.0) out += fmt::format(",{}", format_cal_number(v.z));
  out += ']';
  return out;
}

void evaluate_expression(CommandLineState& state, std::string_view label, std::string_view expression) {
  auto result = evaluate_cal(expression);
  if (!result) {
    state.report_error("CAL: " + result.error());
    return;
  }
  state.push_history(std::string(label) + " = " + format_cal_value(*result), HistoryKind::Message);
}

bool cal_pick_outstanding() {
  const CalPickState& s = pick_state();
  return !s.snaps.empty() && s.points.size() < s.snaps.size();
}

void cal_clear_pick(CommandLineState& state) {
  CalPickState& s = pick_state();
  const bool had_snaps = !s.snaps.empty();
  s = CalPickState{};
  if (had_snaps) {
    state.pending.cal_pick_active = false;
    state.events.emplace_back(ev::SnapOverrideClear{});
  }
}

void cal_prompt_next_snap(CommandLineState& state) {
  CalPickState& s = pick_state();
  if (s.points.size() >= s.snaps.size()) {
    cal_clear_pick(state);
    return;
  }
  const std::string word = kit::ascii_upper(s.snaps[s.points.size()].word);
  state.events.emplace_back(ev::SnapOverride{word});
  state.push_history("Select entity for " + word + " snap:", HistoryKind::Message);
}

void cal_start(CommandLineState& state, std::string_view text) {
  std::vector<CalSnap> snaps = scan_snaps(text);
  if (snaps.empty()) {
    cal_clear_pick(state);
    state.clear_active_command();
    evaluate_expression(state, text, text);
    return;
  }
  CalPickState& s = pick_state();
  s = CalPickState{std::string(text), std::move(snaps), {}};
  state.active_command = "CAL";
  // Nothing else may take the next typed line while points are picked.
  const double text_height = state.pending.text_default_height;
  state.pending = PendingPrompt{};
  state.pending.text_default_height = text_height;
  state.pending.cal_pick_active = true;
  cal_prompt_next_snap(state);
}

void cal_pick_point(CommandLineState& state, double x, double y) {
  if (!state.cal_awaiting_pick()) return;
  if (!std::isfinite(x) || !std::isfinite(y)) {
    state.report_error("CAL: that pick is not a finite coordinate \u2014 cancelled.");
    cal_clear_pick(state);
    state.clear_active_command();
    return;
  }
  CalPickState& s = pick_state();
  s.points.push_back(kit::Vec2{x, y});
  state.push_history("Point: (" + kit::fixed(x, 4) + ", " + kit::fixed(y, 4) + ")", HistoryKind::Notice);
  if (s.points.size() < s.snaps.size()) {
    cal_prompt_next_snap(state);
    return;
  }
  std::string built;
  std::size_t at = 0;
  for (std::size_t i = 0; i < s.snaps.size(); ++i) {
    built.append(s.expression, at, s.snaps[i].start - at);
    built += fmt::format("[{},{}]", format_cal_number(s.points[i].x), format_cal_number(s.points[i].y));
    at = s.snaps[i].end;
  }
  built.append(s.expression, at, std::string::npos);
  const std::string label = s.expression;
  cal_clear_pick(state);
  state.clear_active_command();
  evaluate_expression(state, label, built);
}

}  // namespace orvo::ui::command_line
