#include <orvo/cad/shx/parser.hpp>

#include <kit/byte_reader.hpp>
#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <string_view>

namespace orvo::cad::shx {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::shx::parser";

constexpr std::size_t kMinFileSize = 26;
constexpr std::size_t kHeaderBytes = 24;
constexpr std::size_t kMaxUnifontRecord = 10000;
// Steps a whole font may spend beyond one per byte of its body: room for subshape reuse in big
// CJK fonts, but a hard stop for files built to multiply work.
constexpr std::uint64_t kFontExtraSteps = 4'000'000;

enum class Kind : std::uint8_t { Unknown, Shapes, Unifont, BigFont };

std::string text_of(std::span<const std::uint8_t> bytes) {
  return kit::utf8::sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Name before the first 0 byte, and what follows it (the whole record when there is no 0 byte).
struct NameSplit {
  std::string name;
  std::span<const std::uint8_t> tail;
  bool has_zero = false;
};
NameSplit split_name(std::span<const std::uint8_t> def) {
  const auto zero = std::find(def.begin(), def.end(), std::uint8_t{0});
  if (zero == def.end()) return {{}, def, false};
  const auto n = static_cast<std::size_t>(zero - def.begin());
  return {text_of(def.first(n)), def.subspan(n + 1), true};
}

void warn(std::vector<ShxWarning>& out, ShxWarning w) {
  KIT_LOG_WARN(kLogTarget, "{}", w.to_string());
  out.push_back(w);
}

// Builds every stored definition into the font, within the font's step budget.
void build_glyphs(ShxFont& font, const ShapeMap& shapes, const std::map<std::uint16_t, std::string>& names,
                  const std::map<std::uint16_t, std::size_t>& offsets, std::size_t body_size,
                  std::vector<ShxWarning>& warnings) {
  std::uint64_t budget = body_size + kFontExtraSteps;
  for (const auto& [code, definition] : shapes) {
    const auto where = offsets.find(code);
    const std::size_t offset = where == offsets.end() ? 0 : where->second;
    if (budget == 0) {
      warn(warnings, {ShxWarning::Kind::FontStepBudget, offset, code, font.glyphs.size()});
      break;
    }
    const auto max_steps = static_cast<std::uint32_t>(std::min<std::uint64_t>(budget, kMaxGlyphSteps));
    GlyphBuild built = build_glyph_counted(code, definition, shapes, max_steps);
    budget -= built.steps;
    if (built.out_of_steps) warn(warnings, {ShxWarning::Kind::GlyphStepBudget, offset, code, built.steps});
    if (!built.glyph) continue;
    if (const auto it = names.find(code); it != names.end()) built.glyph->name = it->second;
    font.glyphs.insert_or_assign(code, std::move(*built.glyph));
  }
}

// The header above when set, else the tallest of the A-Z and 0-9 glyphs, else 21.
std::uint8_t effective_above(const ShxFont& font, std::uint8_t header_above) {
  if (header_above != 0) return header_above;
  std::optional<std::uint8_t> tallest;
  const auto consider = [&](char c) {
    if (const ShxGlyph* g = font.glyph(static_cast<char32_t>(c))) tallest = std::max(tallest.value_or(0), g->top);
  };
  for (char c = 'A'; c <= 'Z'; ++c) consider(c);
  for (char c = '0'; c <= '9'; ++c) consider(c);
  return tallest.value_or(21);
}

kit::Result<ShxFontReport, ShxError> parse_shapes(std::span<const std::uint8_t> body, std::size_t base) {
  if (body.size() < 6) return kit::Err(ShxError{ShxError::Kind::ShapesDataTooSmall, base + body.size()});
  kit::ByteReader r(body);
  const auto first = r.read_i16().value();  // six bytes checked above
  const auto last = r.read_i16().value();
  const auto count = r.read_u16().value();
  KIT_LOG_DEBUG(kLogTarget, "Shapes format: first={} last={} count={}", first, last, count);

  ShxFontReport report;
  struct Entry {
    std::uint16_t number, length;
  };
  std::vector<Entry> entries;
  entries.reserve(std::min<std::size_t>(count, r.remaining() / 4));
  for (std::uint32_t i = 0; i < count; ++i) {
    if (r.remaining() < 4) {
      warn(report.warnings, {ShxWarning::Kind::IndexTruncated, base + r.position(), 0, entries.size()});
      break;
    }
    const auto number = r.read_u16().value();
    const auto length = r.read_u16().value();
    entries.push_back({number, length});
  }

  ShapeMap shapes;
  std::map<std::uint16_t, std::string> names;
  std::map<std::uint16_t, std::size_t> offsets;
  std::optional<std::uint8_t> above, below;
  for (const Entry& e : entries) {
    if (e.length == 0) continue;
    const std::size_t at = r.position();
    const auto def = r.read_bytes(e.length);
    if (!def) {
      warn(report.warnings, {ShxWarning::Kind::DefinitionTruncated, base + at, e.number, e.length});
      break;
    }
    if (e.number == 0) {
      NameSplit info = split_name(*def);
      report.font.name = std::move(info.name);
      if (info.tail.size() >= 2) {
        above = info.tail[0];
        below = info.tail[1];
      }
      KIT_LOG_DEBUG(kLogTarget, "Font info: name='{}', above={}, below={}", report.font.name, above.value_or(0),
                    below.value_or(0));
      continue;
    }
    NameSplit split = split_name(*def);
    if (split.has_zero && !split.name.empty()) {
      names.insert_or_assign(e.number, std::move(split.name));
    } else {
      names.erase(e.number);
    }
    shapes.insert_or_assign(e.number, std::vector<std::uint8_t>(def->begin(), def->end()));
    offsets.insert_or_assign(e.number, base + at);
  }

  build_glyphs(report.font, shapes, names, offsets, body.size(), report.warnings);
  const std::uint8_t header_above = above.value_or(0);
  const std::uint8_t effective = effective_above(report.font, header_above);
  KIT_LOG_INFO(kLogTarget, "Parsed shapes '{}': {} glyphs, header_above={}, effective_above={}", report.font.name,
               report.font.glyphs.size(), header_above, effective);
  report.font.is_shapes_file = true;
  report.font.above = effective;
  report.font.fallback_advance = effective;
  report.font.below = below.value_or(0);
  return report;
}

}  // namespace

std::string ShxError::to_string() const {
  switch (kind) {
    case Kind::FileTooSmall: return "SHX file too small";
    case Kind::InvalidStructure: return "Invalid SHX file structure";
    case Kind::UnknownFormat: return "Unknown SHX format";
    case Kind::ShapesDataTooSmall: return "Shapes data too small";
    case Kind::UnifontDataTooSmall: return "Unifont data too small";
  }
  return "SHX error";
}

std::string ShxError::describe() const { return fmt::format("{} (at byte {})", to_string(), offset); }

std::string ShxWarning::to_string() const {
  switch (kind) {
    case Kind::IndexTruncated: return fmt::format("Shapes index table truncated after {} entries", count);
    case Kind::DefinitionTruncated: return fmt::format("Shape {} definition truncated", shape);
    case Kind::RecordTooLong: return fmt::format("Unifont shape {} byte_count={} exceeds data", shape, count);
    case Kind::RecordsTruncated: return fmt::format("Unifont data ends after {} records", count);
    case Kind::GlyphStepBudget:
      return fmt::format("Shape {} interpreted in part: step limit reached after {} steps", shape, count);
    case Kind::FontStepBudget:
      return fmt::format("Font step limit reached: shape {} and later shapes not built ({} built)", shape, count);
  }
  return "SHX warning";
}

kit::Result<ShxFontReport, ShxError> parse_unifont_report(std::span<const std::uint8_t> body, std::size_t base) {
  if (body.size() < 4) return kit::Err(ShxError{ShxError::Kind::UnifontDataTooSmall, base + body.size()});
  kit::ByteReader r(body);
  const auto count = r.read_u16().value();  // four bytes checked above
  KIT_LOG_DEBUG(kLogTarget, "Unifont character_count={}", count);

  ShxFontReport report;
  ShapeMap shapes;
  std::map<std::uint16_t, std::size_t> offsets;
  std::uint8_t header_above = 0, below = 0;
  std::uint32_t read = 0;
  for (; read < count; ++read) {
    if (r.remaining() < 4) {
      // Short unifont bodies are common enough that this stays a debug record.
      KIT_LOG_DEBUG(kLogTarget, "Unifont data ends after {} of {} records", read, count);
      report.warnings.push_back({ShxWarning::Kind::RecordsTruncated, base + r.position(), 0, read});
      break;
    }
    const std::size_t at = r.position();
    const auto number = r.read_u16().value();
    const auto length = r.read_u16().value();
    if (length == 0) continue;
    if (length > kMaxUnifontRecord || length > r.remaining()) {
      warn(report.warnings, {ShxWarning::Kind::RecordTooLong, base + at, number, length});
      break;
    }
    const auto bytes = r.read_bytes(length).value();  // length checked above
    if (number != 0) {
      shapes.insert_or_assign(number, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
      offsets.insert_or_assign(number, base + at);
      continue;
    }
    NameSplit info = split_name(bytes);
    if (!info.has_zero) continue;
    report.font.name = std::move(info.name);
    if (info.tail.size() >= 2) {
      header_above = info.tail[0];
      below = info.tail[1];
      KIT_LOG_DEBUG(kLogTarget, "Font '{}': above={}, below={}", report.font.name, header_above, below);
    }
  }

  build_glyphs(report.font, shapes, {}, offsets, body.size(), report.warnings);
  const std::uint8_t effective = effective_above(report.font, header_above);
  KIT_LOG_INFO(kLogTarget, "Parsed unifont '{}': {} glyphs, header_above={}, effective_above={}", report.font.name,
               report.font.glyphs.size(), header_above, effective);
  report.font.is_shapes_file = false;
  report.font.above = effective;
  report.font.fallback_advance = effective;
  report.font.below = below;
  return report;
}

kit::Result<ShxFont, ShxError> parse_unifont(std::span<const std::uint8_t> body) {
  return parse_unifont_report(body).map([](ShxFontReport&& r) { return std::move(r.font); });
}

kit::Result<ShxFontReport, ShxError> parse_font_report(std::span<const std::uint8_t> data) {
  if (data.size() < kMinFileSize) return kit::Err(ShxError{ShxError::Kind::FileTooSmall, data.size()});
  const std::string header = text_of(data.first(kHeaderBytes));
  const std::string_view h = header;
  Kind kind = Kind::Unknown;
  if (h.starts_with("AutoCAD-86 unifont")) {
    kind = Kind::Unifont;
  } else if (h.starts_with("AutoCAD-86 shapes")) {
    kind = Kind::Shapes;
  } else if (h.starts_with("AutoCAD-86 bigfont")) {
    kind = Kind::BigFont;
  } else {
    KIT_LOG_WARN(kLogTarget, "Unknown SHX format: {}", kit::utf8::trim(h));
  }
  const auto eof = std::find(data.begin(), data.end(), std::uint8_t{0x1A});
  if (eof == data.end() || eof + 1 == data.end()) {
    const auto at = static_cast<std::size_t>(eof - data.begin());
    return kit::Err(ShxError{ShxError::Kind::InvalidStructure, at});
  }
  const std::size_t base = static_cast<std::size_t>(eof - data.begin()) + 1;
  const auto body = data.subspan(base);
  switch (kind) {
    case Kind::Unknown: return kit::Err(ShxError{ShxError::Kind::UnknownFormat, 0});
    case Kind::Unifont:
    case Kind::BigFont: return parse_unifont_report(body, base);
    case Kind::Shapes: return parse_shapes(body, base);
  }
  return kit::Err(ShxError{ShxError::Kind::UnknownFormat, 0});
}

kit::Result<ShxFont, ShxError> parse_font(std::span<const std::uint8_t> data) {
  return parse_font_report(data).map([](ShxFontReport&& r) { return std::move(r.font); });
}

}  // namespace orvo::cad::shx
