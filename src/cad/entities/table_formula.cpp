#include <orvo/cad/entities/table_formula.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

namespace orvo::cad::entities {

namespace {

enum class Sym : std::uint8_t { Plus, Minus, Star, Slash, LeftParen, RightParen, Comma, Colon };
struct Word {
  std::string text;
};
using FormulaToken = std::variant<double, Word, Sym>;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::vector<FormulaToken> tokenize(std::string_view s) {
  std::vector<FormulaToken> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (is_digit(c) || c == '.') {
      std::size_t j = i;
      while (j < s.size() && (is_digit(s[j]) || s[j] == '.')) ++j;
      const std::string_view run = s.substr(i, j - i);
      if (const std::optional<double> v = kit::parse_f64(run)) {
        out.emplace_back(*v);
      } else {
        out.emplace_back(Word{std::string(run)});
      }
      i = j;
    } else if (is_letter(c) || c == '_') {
      std::size_t j = i;
      while (j < s.size() && (is_letter(s[j]) || is_digit(s[j]) || s[j] == '_')) ++j;
      out.emplace_back(Word{std::string(s.substr(i, j - i))});
      i = j;
    } else {
      switch (c) {
        case '+': out.emplace_back(Sym::Plus); break;
        case '-': out.emplace_back(Sym::Minus); break;
        case '*': out.emplace_back(Sym::Star); break;
        case '/': out.emplace_back(Sym::Slash); break;
        case '(': out.emplace_back(Sym::LeftParen); break;
        case ')': out.emplace_back(Sym::RightParen); break;
        case ',': out.emplace_back(Sym::Comma); break;
        case ':': out.emplace_back(Sym::Colon); break;
        default: {
          // One character (a whole UTF-8 sequence) becomes a word of its own.
          const auto cp = kit::utf8::next_code_point(s, i);
          const std::size_t len = cp ? cp->length : 1;
          out.emplace_back(Word{std::string(s.substr(i, len))});
          i += len;
          continue;
        }
      }
      ++i;
    }
  }
  return out;
}

// Function arguments folded as they are read, so that a range never becomes a list.
struct Args {
  std::uint64_t count = 0;
  double sum = 0.0;
  double product = 1.0;
  double min = std::numeric_limits<double>::quiet_NaN();
  double max = std::numeric_limits<double>::quiet_NaN();
  double first = 0.0, second = 0.0;  // for the fixed-arity functions

  void add(double v, std::uint64_t times = 1) {
    if (times == 0) return;
    if (count == 0) first = v;
    if (count <= 1 && count + times >= 2) second = v;
    count += times;
    sum += v * static_cast<double>(times);
    product *= times == 1 ? v : std::pow(v, static_cast<double>(times));
    min = std::fmin(min, v);
    max = std::fmax(max, v);
  }
};

std::optional<double> call_formula_function(std::string name, const Args& a) {
  for (char& c : name) c = kit::ascii_upper(c);
  const std::uint64_t n = a.count;
  const auto one = [&](double (*f)(double)) -> std::optional<double> {
    if (n != 1) return std::nullopt;
    return f(a.first);
  };
  constexpr double kDeg = 0.017453292519943295, kRad = 57.29577951308232;
  if (name == "SUM") return a.sum;
  if (name == "AVG" || name == "AVERAGE") return n >= 1 ? std::optional<double>(a.sum / static_cast<double>(n)) : std::nullopt;
  if (name == "COUNT") return static_cast<double>(n);
  if (name == "MIN") return n >= 1 ? std::optional<double>(a.min) : std::nullopt;
  if (name == "MAX") return n >= 1 ? std::optional<double>(a.max) : std::nullopt;
  if (name == "PRODUCT") return a.product;
  if (name == "ABS") return one([](double x) { return std::abs(x); });
  if (name == "SQRT") return one([](double x) { return std::sqrt(x); });
  if (name == "LN") return one([](double x) { return std::log(x); });
  if (name == "LOG") return one([](double x) { return std::log10(x); });
  if (name == "EXP") return one([](double x) { return std::exp(x); });
  if (name == "POW" || name == "POWER") return n == 2 ? std::optional<double>(std::pow(a.first, a.second)) : std::nullopt;
  if (name == "INT" || name == "TRUNC") return one([](double x) { return std::trunc(x); });
  if (name == "FLOOR") return one([](double x) { return std::floor(x); });
  if (name == "CEIL" || name == "CEILING") return one([](double x) { return std::ceil(x); });
  if (name == "ROUND") {
    if (n == 1) return std::round(a.first);
    if (n != 2) return std::nullopt;
    const double d = static_cast<double>(kit::saturating_cast<std::int32_t>(a.second));
    const double scale = std::pow(10.0, d);
    return std::round(a.first * scale) / scale;
  }
  if (name == "SIN") return one([](double x) { return std::sin(x * kDeg); });
  if (name == "COS") return one([](double x) { return std::cos(x * kDeg); });
  if (name == "TAN") return one([](double x) { return std::tan(x * kDeg); });
  if (name == "ASIN") return one([](double x) { return std::asin(x) * kRad; });
  if (name == "ACOS") return one([](double x) { return std::acos(x) * kRad; });
  if (name == "ATAN") return one([](double x) { return std::atan(x) * kRad; });
  if (name == "PI") return n == 0 ? std::optional<double>(3.141592653589793) : std::nullopt;
  return std::nullopt;
}

class FormulaParser {
 public:
  FormulaParser(std::vector<FormulaToken> tokens, const FormulaResolver& resolver)
      : tokens_(std::move(tokens)), resolver_(resolver) {}

  bool at_end() const { return pos_ >= tokens_.size(); }

  std::optional<double> parse_expression() {
    std::optional<double> acc = parse_term();
    while (acc && (is(Sym::Plus) || is(Sym::Minus))) {
      const bool plus = is(Sym::Plus);
      ++pos_;
      const std::optional<double> rhs = parse_term();
      if (!rhs) return std::nullopt;
      acc = plus ? *acc + *rhs : *acc - *rhs;
    }
    return acc;
  }

 private:
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(++d) {}
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
  };

  bool is(Sym s, std::size_t ahead = 0) const {
    if (pos_ + ahead >= tokens_.size()) return false;
    const Sym* t = std::get_if<Sym>(&tokens_[pos_ + ahead]);
    return t && *t == s;
  }
  const Word* word(std::size_t ahead = 0) const {
    return pos_ + ahead < tokens_.size() ? std::get_if<Word>(&tokens_[pos_ + ahead]) : nullptr;
  }

  std::optional<double> parse_term() {
    std::optional<double> acc = parse_unary();
    while (acc && (is(Sym::Star) || is(Sym::Slash))) {
      const bool times = is(Sym::Star);
      ++pos_;
      const std::optional<double> rhs = parse_unary();
      if (!rhs) return std::nullopt;
      if (times) {
        acc = *acc * *rhs;
      } else {
        if (*rhs == 0.0) return std::nullopt;
        acc = *acc / *rhs;
      }
    }
    return acc;
  }

  std::optional<double> parse_unary() {
    if (at_end()) return std::nullopt;
    if (is(Sym::Plus) || is(Sym::Minus) || is(Sym::LeftParen) || (word() && is(Sym::LeftParen, 1))) {
      // Nesting from hostile input must not exhaust the stack.
      DepthGuard guard(depth_);
      if (depth_ > kMaxFormulaDepth) return std::nullopt;
      return parse_nested();
    }
    if (const double* v = std::get_if<double>(&tokens_[pos_])) {
      ++pos_;
      return *v;
    }
    if (const Word* w = word()) {
      if (is(Sym::Colon, 1)) return std::nullopt;  // a range only as a function argument
      ++pos_;
      return resolver_.name(w->text);
    }
    return std::nullopt;
  }

  std::optional<double> parse_nested() {
    if (is(Sym::Plus)) {
      ++pos_;
      return parse_unary();
    }
    if (is(Sym::Minus)) {
      ++pos_;
      const std::optional<double> v = parse_unary();
      return v ? std::optional<double>(-*v) : std::nullopt;
    }
    if (is(Sym::LeftParen)) {
      ++pos_;
      const std::optional<double> v = parse_expression();
      if (!v || !is(Sym::RightParen)) return std::nullopt;
      ++pos_;
      return v;
    }
    const std::string name = word()->text;
    pos_ += 2;
    std::optional<Args> args = parse_arguments();
    if (!args) return std::nullopt;
    return call_formula_function(name, *args);
  }

  // A range argument added to `args`; false when it cannot be expanded.
  bool add_range(CellRef a, CellRef b, Args& args) {
    if (!resolver_.extent) return false;  // no cell names here (\AcExpr): ranges fail
    const std::uint64_t r0 = std::min(a.row, b.row), r1 = std::max(a.row, b.row);
    const std::uint64_t c0 = std::min(a.column, b.column), c1 = std::max(a.column, b.column);
    const std::uint64_t rows = r1 - r0 + 1, cols = c1 - c0 + 1;
    if (rows > kMaxRangeCells || cols > kMaxRangeCells || rows * cols > kMaxRangeCells - expanded_) return false;
    expanded_ += rows * cols;
    // Cells outside the table count as 0 and are never asked for.
    const auto [table_rows, table_cols] = *resolver_.extent;
    std::uint64_t outside = 0;
    for (std::uint64_t r = r0; r <= r1; ++r) {
      if (r >= table_rows) {
        outside += cols;
        continue;
      }
      for (std::uint64_t c = c0; c <= c1; ++c) {
        if (c >= table_cols) {
          ++outside;
          continue;
        }
        args.add(resolver_.name(cell_name({r, c})).value_or(0.0));
      }
    }
    args.add(0.0, outside);
    return true;
  }

  std::optional<Args> parse_arguments() {
    Args args;
    if (is(Sym::RightParen)) {
      ++pos_;
      return args;
    }
    while (true) {
      const Word* w0 = word();
      const Word* w2 = word(2);
      std::optional<CellRef> a, b;
      if (w0 && is(Sym::Colon, 1) && w2 && (a = parse_cell_reference(w0->text)) && (b = parse_cell_reference(w2->text))) {
        pos_ += 3;
        if (!add_range(*a, *b, args)) return std::nullopt;
      } else {
        const std::optional<double> v = parse_expression();
        if (!v) return std::nullopt;
        args.add(*v);
      }
      if (is(Sym::Comma)) {
        ++pos_;
        continue;
      }
      if (is(Sym::RightParen)) {
        ++pos_;
        return args;
      }
      return std::nullopt;
    }
  }

  std::vector<FormulaToken> tokens_;
  const FormulaResolver& resolver_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::uint64_t expanded_ = 0;
};

}  // namespace

std::optional<double> evaluate_table_formula(std::string_view formula, const FormulaResolver& resolver) {
  std::string_view s = kit::utf8::trim_start(formula);
  while (!s.empty() && s.front() == '=') s.remove_prefix(1);
  std::vector<FormulaToken> tokens = tokenize(s);
  if (tokens.empty()) return std::nullopt;
  FormulaParser parser(std::move(tokens), resolver);
  const std::optional<double> v = parser.parse_expression();
  if (!v || !parser.at_end() || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<CellRef> parse_cell_reference(std::string_view name) {
  name = kit::utf8::trim(name);
  std::size_t i = 0;
  while (i < name.size() && is_letter(name[i])) ++i;
  if (i == 0 || i == name.size()) return std::nullopt;
  for (std::size_t k = i; k < name.size(); ++k) {
    if (!is_digit(name[k])) return std::nullopt;
  }
  std::uint64_t column = 0;
  for (std::size_t k = 0; k < i; ++k) {
    const std::uint64_t letter = static_cast<std::uint64_t>(kit::ascii_upper(name[k]) - 'A' + 1);
    const std::optional<std::uint64_t> times = kit::checked_mul<std::uint64_t>(column, 26);
    if (!times) return std::nullopt;
    const std::optional<std::uint64_t> next = kit::checked_add<std::uint64_t>(*times, letter);
    if (!next) return std::nullopt;
    column = *next;
  }
  const std::optional<std::uint64_t> row = kit::parse_int<std::uint64_t>(name.substr(i));
  if (!row || *row < 1 || column < 1) return std::nullopt;
  return CellRef{*row - 1, column - 1};
}

std::optional<double> resolve_cell_name(std::string_view name,
                                        kit::FunctionRef<std::optional<double>(CellRef)> cells) {
  const std::optional<CellRef> cell = parse_cell_reference(name);
  if (!cell) return std::nullopt;
  return cells(*cell).value_or(0.0);
}

std::string cell_name(CellRef cell) {
  std::string letters;
  std::uint64_t c = cell.column + 1;
  while (c > 0) {
    --c;
    letters.insert(letters.begin(), static_cast<char>('A' + c % 26));
    c /= 26;
  }
  return letters + std::to_string(cell.row + 1);
}

std::string strip_cell_codes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (i + 1 >= text.size()) break;
    const char code = text[i + 1];
    if (std::string_view("ACFHQTWcf").find(code) != std::string_view::npos) {
      const std::size_t semi = text.find(';', i + 2);
      if (semi == std::string_view::npos) break;
      i = semi;
    } else if (code == 'P' || code == 'p') {
      out.push_back(' ');
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace orvo::cad::entities
