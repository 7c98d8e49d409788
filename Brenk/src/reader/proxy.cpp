#include <brenk/reader/proxy.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace brenk::reader {

namespace {

using entities::ProxyGraphicsCommand;
using Kind = entities::ProxyGraphicsCommand::Kind;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

constexpr std::uint32_t kMaxGraphicsBytes = 0x100000;
constexpr std::int32_t kMaxGraphicsPoints = 1'000'000;
constexpr std::uint64_t kMaxModelerBytes = 0x1000000;

DwgResult<Point3> read_point(BitReader& r) {
  KIT_TRY_ASSIGN(auto x, r.read_rd());
  KIT_TRY_ASSIGN(auto y, r.read_rd());
  KIT_TRY_ASSIGN(auto z, r.read_rd());
  return Point3{x, y, z};
}

// `count` points after the caller read the count; false on a bad count or a failed read.
bool read_points(BitReader& r, std::int32_t count, std::vector<Point3>& out) {
  if (count < 0 || count > kMaxGraphicsPoints) return false;
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), r.bits_left() / 192)));
  for (std::int32_t i = 0; i < count; ++i) {
    auto p = read_point(r);
    if (!p) return false;
    out.push_back(*p);
  }
  return true;
}

// One command's payload; false when the command is damaged.
bool read_command(BitReader& r, std::uint32_t type, std::uint32_t size, ProxyGraphicsCommand& c) {
  auto point = [&]() {
    auto p = read_point(r);
    if (p) c.points.push_back(*p);
    return p.has_value();
  };
  auto real = [&]() {
    auto d = r.read_rd();
    if (d) c.values.push_back(*d);
    return d.has_value();
  };
  switch (type) {
    case 1:
      c.kind = Kind::Extents;
      return size == 48 && point() && point();
    case 2:
      c.kind = Kind::Circle;
      return point() && real() && point();
    case 4: {
      c.kind = Kind::CircularArc;
      if (!(point() && real() && point() && point() && real())) return false;
      auto arc_type = r.read_rl();
      if (!arc_type) return false;
      c.arc_type = *arc_type;
      return true;
    }
    case 6:
    case 7: {
      c.kind = type == 6 ? Kind::Polyline : Kind::Polygon;
      auto count = r.read_rl();
      return count && read_points(r, static_cast<std::int32_t>(*count), c.points);
    }
    case 32: {
      c.kind = Kind::PolylineWithNormal;
      auto count = r.read_rl();
      if (!count || !point()) return false;
      return read_points(r, static_cast<std::int32_t>(*count), c.points);
    }
    case 10: {
      c.kind = Kind::Text;
      if (!(point() && point() && point() && real() && real() && real())) return false;
      std::vector<std::uint8_t> bytes;
      while (true) {
        auto b = r.read_rc();
        if (!b) return false;
        if (*b == 0) break;
        bytes.push_back(*b);
        if (bytes.size() >= 4097) return false;
      }
      for (std::size_t pad = 0; pad < 3 - (bytes.size() % 4); ++pad) {
        auto b = r.read_rc();
        if (!b || *b != 0) return false;
      }
      c.text = kit::utf8::sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      return true;
    }
    case 12:
    case 13:
      c.kind = type == 12 ? Kind::Xline : Kind::Ray;
      return point() && point();
    case 29:
      c.kind = Kind::PushModelTransform;
      for (int i = 0; i < 16; ++i) {
        if (!real()) return false;
      }
      return true;
    case 31:
      c.kind = Kind::PopModelTransform;
      return true;
    default: {
      c.kind = Kind::Unknown;
      c.type_code = type;
      c.size = size;
      auto bytes = r.read_bytes(size);
      if (!bytes) return false;
      c.bytes = std::move(*bytes);
      return true;
    }
  }
}

}  // namespace

std::optional<std::vector<ProxyGraphicsCommand>> parse_proxy_graphics(std::span<const std::uint8_t> stream) {
  BitReader r(stream);
  const std::uint64_t total = static_cast<std::uint64_t>(stream.size()) * 8;
  std::vector<ProxyGraphicsCommand> commands;
  while (r.position() + 64 <= total) {
    auto size = r.read_rl();
    auto type = r.read_rl();
    if (!size || !type) return std::nullopt;
    const std::uint64_t end = r.position() + static_cast<std::uint64_t>(*size) * 8;
    if (end > total) return std::nullopt;
    ProxyGraphicsCommand c;
    if (!read_command(r, *type, *size, c)) return std::nullopt;
    if (r.position() != end) return std::nullopt;
    commands.push_back(std::move(c));
  }
  return commands;
}

DwgResult<entities::ProxyRecord> decode_proxy_record(BitReader& r, DwgVersion v, std::optional<std::uint64_t> end_bit) {
  entities::ProxyRecord p;
  KIT_TRY_ASSIGN(p.class_id, r.read_bl());
  if (v == DwgVersion::R2004) {
    KIT_TRY_ASSIGN(p.proxy_text, r.read_tv());
  } else if (at_least(v, DwgVersion::R2007)) {
    KIT_TRY_ASSIGN(p.proxy_text, r.read_tu());
  }
  if (v == DwgVersion::R2018) {
    KIT_TRY_ASSIGN(p.version, r.read_bl());
    KIT_TRY_ASSIGN(p.maintenance_version, r.read_bl());
  } else if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(auto both, r.read_bl());
    p.version = both & 0xFFFFU;
    p.maintenance_version = both >> 16;
  }
  if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(p.from_dxf, r.read_b());
  }
  if (!end_bit || r.position() >= *end_bit) return p;
  const std::uint64_t n = *end_bit - r.position();
  p.data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>((n + 7) / 8, (r.bits_left() + 7) / 8)));
  std::uint8_t current = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(auto bit, r.read_b());
    current = static_cast<std::uint8_t>(current | (bit ? 0x80U >> (i % 8) : 0U));
    if (i % 8 == 7) {
      p.data.push_back(current);
      current = 0;
    }
  }
  if (n % 8 != 0) p.data.push_back(current);
  if (!p.data.empty() && (p.data[0] & 0x80U) != 0) {
    BitReader g(p.data, 0, 1);
    if (auto length = g.read_rl(); length && *length >= 1 && *length <= kMaxGraphicsBytes &&
                                   g.bits_left() / 8 >= *length) {
      if (auto bytes = g.read_bytes(*length)) {
        auto commands = parse_proxy_graphics(*bytes);
        if (commands && !commands->empty()) p.graphics = std::move(*commands);
      }
    }
  }
  return p;
}

std::optional<std::size_t> find_sab_end(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 6> kMarker{0x0D, 0x04, 'd', 'a', 't', 'a'};
  if (bytes.size() < kMarker.size()) return std::nullopt;
  const auto it = std::search(bytes.begin(), bytes.end(), kMarker.begin(), kMarker.end());
  if (it == bytes.end()) return std::nullopt;
  return static_cast<std::size_t>(it - bytes.begin()) + kMarker.size();
}

DwgModelerData read_modeler_data(BitReader& r) {
  DwgModelerData m;
  auto empty = r.read_b();
  if (!empty) return m;  // is_empty 1, unknown_bit 1
  m.is_empty = *empty ? 1 : 0;
  if (*empty) return m;
  auto second = r.read_b();
  m.unknown_bit = second ? (*second ? 1 : 0) : 1;
  auto version = r.read_bs();
  if (!version) {
    m.format_version = 0;
    return m;
  }
  m.format_version = *version;
  if (m.format_version == 1) {
    while (true) {
      auto n = r.read_bl();
      if (!n) break;
      const auto length = static_cast<std::int32_t>(*n);
      if (length < 1) break;
      if (static_cast<std::uint64_t>(length) > kMaxModelerBytes) {
        m.bytes.clear();
        break;
      }
      auto block = r.read_bytes(static_cast<std::uint64_t>(length));
      if (!block) {
        m.bytes.clear();
        break;
      }
      for (std::uint8_t c : *block) m.bytes.push_back(c > 32 && c < 127 ? static_cast<std::uint8_t>(159 - c) : c);
    }
  } else if (m.format_version == 2) {
    const std::uint64_t p0 = r.byte_pos();
    const std::uint64_t count = std::min(r.bits_left() / 8, kMaxModelerBytes);
    auto bytes = r.read_bytes(count);
    if (bytes) {
      if (auto end = find_sab_end(*bytes)) {
        bytes->resize(*end);
        m.bytes = std::move(*bytes);
        r.seek_bit((p0 + *end) * 8 + r.bit_pos());
      }
    }
  }
  return m;
}

}  // namespace brenk::reader
