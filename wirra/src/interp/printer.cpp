#include <wirra/interp/printer.hpp>

#include <wirra/interp/interp.hpp>

#include <kit/num_text.hpp>

#include <fmt/format.h>

#include <cmath>

namespace wirra {
namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void append_escaped(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\x1b': out += "\\e"; break;
      case '"': out += "\\\""; break;
      case '\\': {
        // A drawing text's Unicode escape (\U+XXXX) is kept as it is.
        const bool unicode_escape = text.size() - i >= 7 && text[i + 1] == 'U' &&
                                    text[i + 2] == '+' && is_hex(text[i + 3]) && is_hex(text[i + 4]) &&
                                    is_hex(text[i + 5]) && is_hex(text[i + 6]);
        out += unicode_escape ? "\\" : "\\\\";
        break;
      }
      default: out += c; break;
    }
  }
  out += '"';
}

// Removes trailing zeros after the point, keeping one digit after it; adds ".0" when there is
// no point.
void trim_fraction(std::string& digits) {
  const auto point = digits.find('.');
  if (point == std::string::npos) {
    digits += ".0";
    return;
  }
  while (digits.size() > point + 2 && digits.back() == '0') digits.pop_back();
}

void print_atom(const Interp& interp, std::string& out, const Value& v, bool quote_strings) {
  switch (v.tag()) {
    case Tag::Nil: out += "nil"; break;
    case Tag::T: out += 'T'; break;
    case Tag::Int: out += kit::disp(v.as_int()); break;
    case Tag::Real: out += real_to_text(v.as_real()); break;
    case Tag::Str:
      if (quote_strings) {
        append_escaped(out, v.as_str());
      } else {
        out += v.as_str();
      }
      break;
    case Tag::Sym:
      if (v.as_sym() < interp.symbols.size()) out += interp.symbols.name(v.as_sym());
      break;
    case Tag::Subr:
      out += "#<SUBR ";
      if (v.subr_name() < interp.symbols.size()) out += interp.symbols.name(v.subr_name());
      out += '>';
      break;
    case Tag::Usubr:
      out += "#<USUBR ";
      if (auto name = v.as_usubr()->name; name && *name < interp.symbols.size()) out += interp.symbols.name(*name);
      out += '>';
      break;
    case Tag::Ename: out += fmt::format("<Entity name: {:x}>", v.as_ename()); break;
    case Tag::Pickset: out += fmt::format("<Selection set: {}>", v.as_pickset()->names.size()); break;
    case Tag::File: out += "#<file>"; break;
    case Tag::CatchAllError: out += "#<%catch-all-apply-error%>"; break;
    case Tag::Cons: break;  // handled by print_value
  }
}

}  // namespace

void print_value(const Interp& interp, std::string& out, const Value& value, bool quote_strings) {
  // One frame per open list: the rest of that list still to print. Elements that are lists open
  // a new frame instead of recursing.
  struct Frame {
    const Value* rest;
    bool first;
  };
  if (!value.is_cons()) {
    print_atom(interp, out, value, quote_strings);
    return;
  }
  std::vector<Frame> stack;
  out += '(';
  stack.push_back({&value, true});
  while (!stack.empty()) {
    Frame& top = stack.back();
    const Value& rest = *top.rest;
    if (!rest.is_cons()) {
      if (!rest.is_nil()) {
        out += " . ";
        print_atom(interp, out, rest, quote_strings);
      }
      out += ')';
      stack.pop_back();
      continue;
    }
    if (!top.first) out += ' ';
    top.first = false;
    const Value& element = rest.as_cons()->car;
    top.rest = &rest.as_cons()->cdr;
    if (element.is_cons()) {
      if (stack.size() >= kMaxPrintDepth) {
        out += "...";
        continue;
      }
      out += '(';
      stack.push_back({&element, true});
    } else {
      print_atom(interp, out, element, quote_strings);
    }
  }
}

std::string print_to_string(const Interp& interp, const Value& value, bool quote_strings) {
  std::string out;
  print_value(interp, out, value, quote_strings);
  return out;
}

std::string real_to_text(double x) {
  if (x == 0.0) return "0.0";
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  std::string sci = fmt::format("{:.5e}", x);
  const auto e_pos = sci.find('e');
  const int exponent = kit::parse_int<int>(std::string_view(sci).substr(e_pos + 1)).value_or(0);
  if (exponent >= -4 && exponent <= 5) {
    std::string fixed = fmt::format("{:.{}f}", x, 5 - exponent);
    trim_fraction(fixed);
    return fixed;
  }
  std::string mantissa = sci.substr(0, e_pos);
  trim_fraction(mantissa);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  return fmt::format("{}e{}{:02d}", mantissa, exponent < 0 ? '-' : '+', magnitude);
}

std::string shortest_real_text(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  return kit::disp(x);
}

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::string value_to_text(const Value& v) {
  switch (v.tag()) {
    case Tag::Nil: return "nil";
    case Tag::T: return "T";
    case Tag::Int: return kit::disp(v.as_int());
    case Tag::Real: return shortest_real_text(v.as_real());
    case Tag::Str: return quoted(v.as_str());
    case Tag::Sym: return "SYMBOL";
    case Tag::Cons: return "LIST";
    case Tag::Subr:
    case Tag::Usubr: return "SUBR";
    case Tag::Ename: return "ENAME";
    case Tag::Pickset: return "PICKSET";
    case Tag::File: return "#<file>";
    case Tag::CatchAllError: return "#<%catch-all-apply-error%>";
  }
  return {};
}

}  // namespace wirra
