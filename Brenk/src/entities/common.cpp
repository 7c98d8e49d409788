#include <brenk/entities/common.hpp>

#include <brenk/reader/bit_reader.hpp>

#include <kit/overloaded.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

namespace brenk::entities {

namespace {

class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> b) : b_(b) {}
  [[nodiscard]] bool done() const { return pos_ >= b_.size(); }
  [[nodiscard]] bool has(std::size_t n) const { return b_.size() - pos_ >= n; }
  std::uint64_t le(unsigned n) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(b_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  std::uint64_t be(unsigned n) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < n; ++i) v = (v << 8) | b_[pos_ + i];
    pos_ += n;
    return v;
  }
  double f64() { return std::bit_cast<double>(le(8)); }
  std::span<const std::uint8_t> take(std::size_t n) {
    auto s = b_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
};

template <class T>
std::optional<T> triple(Cursor& c) {
  if (!c.has(24)) return std::nullopt;
  T t;
  t.x = c.f64();
  t.y = c.f64();
  t.z = c.f64();
  return t;
}

template <class T>
std::optional<T> number(Cursor& c) {
  if (!c.has(8)) return std::nullopt;
  return T{c.f64()};
}

std::optional<XDataItem> parse_item(Cursor& c, XDataText text) {
  const std::uint8_t code = c.take(1)[0];
  auto wrap = [](auto v) -> std::optional<XDataItem> {
    if (!v) return std::nullopt;
    return XDataItem{std::move(*v)};
  };
  switch (code) {
    case 0: {
      if (text == XDataText::Utf16) {
        if (!c.has(2)) return std::nullopt;
        const auto n = static_cast<std::size_t>(c.le(2));
        if (!c.has(2 * n)) return std::nullopt;
        std::vector<std::uint16_t> units(n);
        for (auto& u : units) u = static_cast<std::uint16_t>(c.le(2));
        return XDataItem{XDataItem::String{reader::utf16_to_utf8(units)}};
      }
      if (!c.has(3)) return std::nullopt;
      const auto n = static_cast<std::size_t>(c.le(2));
      c.take(1);  // code page
      if (!c.has(n)) return std::nullopt;
      auto bytes = c.take(n);
      while (!bytes.empty() && bytes.back() == 0) bytes = bytes.first(bytes.size() - 1);
      return XDataItem{XDataItem::String{reader::latin1_to_utf8(bytes)}};
    }
    case 2:
      if (!c.has(1)) return std::nullopt;
      return XDataItem{XDataItem::ControlString{c.take(1)[0] == 0}};
    case 3:
      if (!c.has(8)) return std::nullopt;
      return XDataItem{XDataItem::LayerRef{c.le(8)}};
    case 4: {
      if (!c.has(1)) return std::nullopt;
      const std::size_t n = c.take(1)[0];
      if (!c.has(n)) return std::nullopt;
      const auto bytes = c.take(n);
      return XDataItem{XDataItem::BinaryChunk{std::vector<std::uint8_t>(bytes.begin(), bytes.end())}};
    }
    case 5:
      if (!c.has(8)) return std::nullopt;
      return XDataItem{XDataItem::Handle{c.be(8)}};
    case 10: return wrap(triple<XDataItem::Point3D>(c));
    case 11: return wrap(triple<XDataItem::WorldSpacePosition>(c));
    case 12: return wrap(triple<XDataItem::WorldSpaceDisplacement>(c));
    case 13: return wrap(triple<XDataItem::Direction>(c));
    case 40: return wrap(number<XDataItem::Real>(c));
    case 41: return wrap(number<XDataItem::Distance>(c));
    case 42: return wrap(number<XDataItem::ScaleFactor>(c));
    case 70:
      if (!c.has(2)) return std::nullopt;
      return XDataItem{XDataItem::Integer16{static_cast<std::int16_t>(c.le(2))}};
    case 71:
      if (!c.has(4)) return std::nullopt;
      return XDataItem{XDataItem::Integer32{static_cast<std::int32_t>(c.le(4))}};
    default: return std::nullopt;
  }
}

void put_le(std::vector<std::uint8_t>& out, std::uint64_t v, unsigned n) {
  for (unsigned i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_f64(std::vector<std::uint8_t>& out, double d) { put_le(out, std::bit_cast<std::uint64_t>(d), 8); }

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<char32_t> code_points(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace

std::optional<std::vector<XDataItem>> parse_xdata(std::span<const std::uint8_t> bytes, XDataText text) {
  std::vector<XDataItem> items;
  Cursor c(bytes);
  while (!c.done()) {
    auto item = parse_item(c, text);
    if (!item) return std::nullopt;
    items.push_back(std::move(*item));
  }
  return items;
}

std::vector<std::uint8_t> encode_xdata(std::span<const XDataItem> items, XDataText text) {
  std::vector<std::uint8_t> out;
  auto triple = [&](std::uint8_t code, double x, double y, double z) {
    out.push_back(code);
    put_f64(out, x);
    put_f64(out, y);
    put_f64(out, z);
  };
  auto number = [&](std::uint8_t code, double d) {
    out.push_back(code);
    put_f64(out, d);
  };
  for (const XDataItem& item : items) {
    std::visit(kit::overloaded{
                   [&](const XDataItem::String& s) {
                     out.push_back(0);
                     const auto cps = code_points(s.text);
                     if (text == XDataText::Utf16) {
                       std::vector<std::uint16_t> units;
                       for (char32_t cp : cps) {
                         if (cp >= 0x10000) {
                           units.push_back(static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                           units.push_back(static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
                         } else {
                           units.push_back(static_cast<std::uint16_t>(cp));
                         }
                       }
                       units.resize(std::min<std::size_t>(units.size(), 0xFFFF));
                       put_le(out, units.size(), 2);
                       for (auto u : units) put_le(out, u, 2);
                     } else {
                       const std::size_t n = std::min<std::size_t>(cps.size(), 0xFFFF);
                       put_le(out, n, 2);
                       out.push_back(30);
                       for (std::size_t i = 0; i < n; ++i) out.push_back(cps[i] < 256 ? static_cast<std::uint8_t>(cps[i]) : 63);
                     }
                   },
                   [&](const XDataItem::ControlString& c) {
                     out.push_back(2);
                     out.push_back(c.open ? 0 : 1);
                   },
                   [&](const XDataItem::LayerRef& l) {
                     out.push_back(3);
                     put_le(out, l.handle, 8);
                   },
                   [&](const XDataItem::BinaryChunk& b) {
                     const std::size_t n = std::min<std::size_t>(b.bytes.size(), 255);
                     out.push_back(4);
                     out.push_back(static_cast<std::uint8_t>(n));
                     out.insert(out.end(), b.bytes.begin(), b.bytes.begin() + static_cast<std::ptrdiff_t>(n));
                   },
                   [&](const XDataItem::Handle& h) {
                     out.push_back(5);
                     for (int i = 7; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(h.handle >> (8 * i)));
                   },
                   [&](const XDataItem::Point3D& p) { triple(10, p.x, p.y, p.z); },
                   [&](const XDataItem::WorldSpacePosition& p) { triple(11, p.x, p.y, p.z); },
                   [&](const XDataItem::WorldSpaceDisplacement& p) { triple(12, p.x, p.y, p.z); },
                   [&](const XDataItem::Direction& p) { triple(13, p.x, p.y, p.z); },
                   [&](const XDataItem::Real& r) { number(40, r.value); },
                   [&](const XDataItem::Distance& r) { number(41, r.value); },
                   [&](const XDataItem::ScaleFactor& r) { number(42, r.value); },
                   [&](const XDataItem::Integer16& i) {
                     out.push_back(70);
                     put_le(out, static_cast<std::uint16_t>(i.value), 2);
                   },
                   [&](const XDataItem::Integer32& i) {
                     out.push_back(71);
                     put_le(out, static_cast<std::uint32_t>(i.value), 4);
                   },
               },
               item.value);
  }
  return out;
}

}  // namespace brenk::entities
