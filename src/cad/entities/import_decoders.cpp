#include <orvo/cad/entities/import_decoders.hpp>

#include <orvo/cad/entities/reimport_xdata.hpp>

#include <algorithm>
#include <charconv>

namespace orvo::cad::entities {

namespace {

std::string_view trimmed(std::string_view s) {
  const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  return s;
}

// Unsigned decimal with an optional leading "+"; nothing for signs, other characters or overflow.
std::optional<std::uint64_t> parse_index(std::string_view s) {
  s = trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::vector<std::string>> take_xdata_strings(EntityProperties& properties, std::string_view app) {
  auto& xdata = properties.xdata;
  const auto it = std::find_if(xdata.begin(), xdata.end(), [app](const XDataGroup& g) { return g.app_name == app; });
  if (it == xdata.end()) return std::nullopt;
  std::vector<std::string> out;
  for (const XDataValue& v : it->values) {
    if (const auto* s = std::get_if<std::string>(&v.value)) out.push_back(*s);
  }
  xdata.erase(it);
  return out;
}

void apply_table_formula_records(Table& table, std::span<const std::string> records) {
  bool any = false;
  for (const std::string& record : records) {
    const std::size_t c1 = record.find(',');
    if (c1 == std::string::npos) continue;
    const std::size_t c2 = record.find(',', c1 + 1);
    if (c2 == std::string::npos) continue;
    const auto row = parse_index(std::string_view(record).substr(0, c1));
    const auto col = parse_index(std::string_view(record).substr(c1 + 1, c2 - c1 - 1));
    const std::string_view formula = std::string_view(record).substr(c2 + 1);
    if (!row || !col || trimmed(formula).empty()) continue;
    if (*row >= table.rows.size() || *col >= table.rows[*row].cells.size()) continue;
    table.rows[*row].cells[*col].formula = std::string(formula);
    any = true;
  }
  if (any) table.recalculate_formulas();
}

std::optional<std::string> next_xdata_string(std::span<const XDataValue>::iterator& it,
                                             std::span<const XDataValue>::iterator end) {
  if (it == end) return std::nullopt;
  const XDataValue& v = *it;
  ++it;
  if (const auto* s = std::get_if<std::string>(&v.value)) return *s;
  return std::nullopt;
}

EntityColor xdata_colour(std::int32_t code) { return color_from_code(code); }

GeometricSymbol symbol_from_gdt_letter(char letter) {
  switch (letter) {
    case 'a': return GeometricSymbol::Angularity;
    case 'b': return GeometricSymbol::Perpendicularity;
    case 'd': return GeometricSymbol::ProfileSurface;
    case 'e': return GeometricSymbol::Flatness;
    case 'f': return GeometricSymbol::Parallelism;
    case 'g': return GeometricSymbol::Cylindricity;
    case 'h': return GeometricSymbol::Circularity;
    case 'i': return GeometricSymbol::Concentricity;
    case 'k': return GeometricSymbol::ProfileLine;
    case 'n': return GeometricSymbol::Symmetry;
    case 'r': return GeometricSymbol::Runout;
    case 't': return GeometricSymbol::TotalRunout;
    case 'u': return GeometricSymbol::Straightness;
    default: return GeometricSymbol::Position;
  }
}

void set_tolerance_from_text(Tolerance& t, std::string_view text) {
  if (text.empty()) return;
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find("%%v", start);
    if (at == std::string_view::npos) {
      fields.push_back(text.substr(start));
      break;
    }
    fields.push_back(text.substr(start, at - start));
    start = at + 3;
  }
  const std::string_view first = fields.front();
  std::optional<std::string_view> trailing;
  if (const std::size_t semi = first.find(';'); semi != std::string_view::npos) {
    if (semi + 1 < first.size()) t.symbol = symbol_from_gdt_letter(first[semi + 1]);
    if (const std::size_t brace = first.find('}', semi + 1); brace != std::string_view::npos) {
      const std::string_view after = trimmed(first.substr(brace + 1));
      if (!after.empty()) trailing = after;
    }
  }
  std::size_t next = 1;
  if (trailing) {
    t.tolerance1 = std::string(*trailing);
  } else if (next < fields.size()) {
    t.tolerance1 = std::string(trimmed(fields[next++]));
  }
  for (std::string* datum : {&t.datum1, &t.datum2, &t.datum3}) {
    *datum = next < fields.size() ? std::string(trimmed(fields[next++])) : std::string();
  }
}

}  // namespace orvo::cad::entities
