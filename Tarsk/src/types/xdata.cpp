#include <tarsk/types/xdata.hpp>

#include <tarsk/reader/pair.hpp>

#include <kit/num_text.hpp>

namespace tarsk {

Point3D* xdata_point(XDataValue& value) {
  if (auto* p = std::get_if<xdata::Point3D>(&value)) return &p->p;
  if (auto* p = std::get_if<xdata::WorldSpacePosition>(&value)) return &p->p;
  if (auto* p = std::get_if<xdata::WorldSpaceDisplacement>(&value)) return &p->p;
  if (auto* p = std::get_if<xdata::Direction>(&value)) return &p->p;
  return nullptr;
}

XDataBlock& XData::block_mut(std::string_view app_name) {
  for (XDataBlock& b : blocks) {
    if (b.app_name == app_name) return b;
  }
  blocks.push_back(XDataBlock{std::string(app_name), {}});
  return blocks.back();
}

const XDataBlock* XData::find(std::string_view app_name) const {
  for (const XDataBlock& b : blocks) {
    if (b.app_name == app_name) return &b;
  }
  return nullptr;
}

namespace {
int hex_nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
template <class I>
std::optional<I> parse_signed(std::string_view t) {
  if (t.empty()) return std::nullopt;
  if (t.front() == '-') {
    auto v = kit::parse_int<I>(t);
    return v;
  }
  return kit::parse_int<I>(t);
}
}  // namespace

std::optional<XDataValue> parse_xdata_value(std::int32_t code, std::string_view text) {
  switch (code) {
    case 1000: return XDataValue(xdata::String{std::string(text)});
    case 1001: return XDataValue(xdata::AppName{std::string(text)});
    case 1003: return XDataValue(xdata::LayerName{std::string(text)});
    case 1002:
      if (text == "{") return XDataValue(xdata::ControlStringOpen{});
      if (text == "}") return XDataValue(xdata::ControlStringClose{});
      return std::nullopt;
    case 1004: {
      xdata::BinaryChunk chunk;
      for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hex_nibble(text[i]);
        const int lo = hex_nibble(text[i + 1]);
        if (hi < 0 || lo < 0) continue;
        chunk.bytes.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
      }
      return XDataValue(std::move(chunk));
    }
    case 1005:
      if (auto h = parse_handle_hex(text)) return XDataValue(xdata::Handle{*h});
      return std::nullopt;
    case 1010:
    case 1011:
    case 1012:
    case 1013: {
      auto x = parse_f64_fast(text);
      if (!x) return std::nullopt;
      const Point3D p{*x, 0.0, 0.0};
      if (code == 1010) return XDataValue(xdata::Point3D{p});
      if (code == 1011) return XDataValue(xdata::WorldSpacePosition{p});
      if (code == 1012) return XDataValue(xdata::WorldSpaceDisplacement{p});
      return XDataValue(xdata::Direction{p});
    }
    case 1040:
    case 1041:
    case 1042: {
      auto v = parse_f64_fast(text);
      if (!v) return std::nullopt;
      if (code == 1040) return XDataValue(xdata::Real{*v});
      if (code == 1041) return XDataValue(xdata::Distance{*v});
      return XDataValue(xdata::ScaleFactor{*v});
    }
    case 1070:
      if (auto v = parse_signed<std::int16_t>(text)) return XDataValue(xdata::Integer16{*v});
      return std::nullopt;
    case 1071:
      if (auto v = parse_signed<std::int32_t>(text)) return XDataValue(xdata::Integer32{*v});
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace tarsk
