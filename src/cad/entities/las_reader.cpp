#include <orvo/cad/entities/las_reader.hpp>

#include <kit/fs.hpp>

#include <fmt/format.h>

#include <cstring>

namespace orvo::cad::entities {

namespace {

constexpr std::size_t kHeaderBytes = 227;

// Little-endian value at an offset the caller has checked against the length.
template <class T>
T at(std::span<const std::uint8_t> b, std::size_t off) {
  T v{};
  std::memcpy(&v, b.data() + off, sizeof(T));
  return v;  // the supported hosts are little-endian, as the file is
}

kit::Result<LasPointData, LasError> fail(LasError::Kind kind, std::string message) {
  return kit::Err(LasError{kind, std::move(message)});
}

struct FormatInfo {
  std::uint16_t min_length;
  std::optional<std::size_t> color_at;
};

FormatInfo format_info(std::uint8_t f) {
  switch (f) {
    case 0: return {20, std::nullopt};
    case 1: return {28, std::nullopt};
    case 2: return {26, 20};
    case 3: return {34, 28};
    case 4: return {57, std::nullopt};
    default: return {63, 28};
  }
}

}  // namespace

kit::Result<LasPointData, LasError> parse_las(std::span<const std::uint8_t> b) {
  using K = LasError::Kind;
  if (b.size() < 4 || std::memcmp(b.data(), "LASF", 4) != 0) {
    return fail(K::InvalidData, "not a LAS file (missing LASF signature)");
  }
  if (b.size() < kHeaderBytes) {
    return fail(K::UnexpectedEof, fmt::format("LAS header truncated: {} of {} bytes", b.size(), kHeaderBytes));
  }
  const auto major = at<std::uint8_t>(b, 24), minor = at<std::uint8_t>(b, 25);
  if (major != 1) return fail(K::InvalidData, fmt::format("unsupported LAS version {}.{}", major, minor));
  const auto format = at<std::uint8_t>(b, 104);
  if (format > 63) return fail(K::InvalidData, "LAZ-compressed LAS is not supported (save as uncompressed LAS)");
  if (format >= 6 && format <= 10) {
    return fail(K::InvalidData,
                fmt::format("LAS point format {} (LAS 1.4 ext.) not yet supported; save as point format 0\u20135", format));
  }
  if (format > 10) return fail(K::InvalidData, fmt::format("unknown LAS point format {}", format));
  const FormatInfo info = format_info(format);
  const auto record_length = at<std::uint16_t>(b, 105);
  if (record_length < info.min_length) {
    return fail(K::InvalidData, fmt::format("LAS record length {} is below the format-{} minimum {}", record_length,
                                            format, info.min_length));
  }
  const auto header_size = at<std::uint16_t>(b, 94);
  const auto offset = at<std::uint32_t>(b, 96);
  if (offset < std::max<std::size_t>(header_size, kHeaderBytes)) {
    return fail(K::InvalidData, fmt::format("LAS point data at {} overlaps the header ({} bytes)", offset, header_size));
  }
  std::uint64_t count = at<std::uint32_t>(b, 107);
  if (minor >= 4 && b.size() >= 255) {
    if (const auto wide = at<std::uint64_t>(b, 247); wide != 0) count = wide;
  }
  const double sx = at<double>(b, 131), sy = at<double>(b, 139), sz = at<double>(b, 147);
  if (sx == 0.0 || sy == 0.0 || sz == 0.0) {
    return fail(K::InvalidData, "LAS scale factor of 0 (all coordinates would collapse)");
  }
  const double ox = at<double>(b, 155), oy = at<double>(b, 163), oz = at<double>(b, 171);
  const std::uint64_t complete = b.size() < offset ? 0 : (b.size() - offset) / record_length;
  if (count > complete) {
    return fail(K::UnexpectedEof, fmt::format("LAS declares {} points but the file holds {} (truncated?)", count, complete));
  }

  LasPointData out;
  out.point_count = count;
  out.version_minor = minor;
  out.max = {at<double>(b, 179), at<double>(b, 195), at<double>(b, 211)};
  out.min = {at<double>(b, 187), at<double>(b, 203), at<double>(b, 219)};
  out.points.reserve(count);
  std::vector<std::array<std::uint16_t, 3>> wide;
  if (info.color_at) wide.reserve(count);
  bool high = false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t r = offset + i * record_length;
    out.points.push_back({at<std::int32_t>(b, r) * sx + ox, at<std::int32_t>(b, r + 4) * sy + oy,
                          at<std::int32_t>(b, r + 8) * sz + oz});
    if (info.color_at) {
      const std::size_t c = r + *info.color_at;
      const std::array<std::uint16_t, 3> rgb{at<std::uint16_t>(b, c), at<std::uint16_t>(b, c + 2), at<std::uint16_t>(b, c + 4)};
      high = high || rgb[0] > 255 || rgb[1] > 255 || rgb[2] > 255;
      wide.push_back(rgb);
    }
  }
  if (info.color_at) {
    // 16-bit channels scale down to their high byte; files that store 8-bit values keep them.
    std::vector<std::array<std::uint8_t, 3>> colors;
    colors.reserve(wide.size());
    for (const auto& c : wide) {
      const auto narrow = [high](std::uint16_t v) { return static_cast<std::uint8_t>(high ? v >> 8 : v & 0xFF); };
      colors.push_back({narrow(c[0]), narrow(c[1]), narrow(c[2])});
    }
    out.colors = std::move(colors);
  }
  return out;
}

kit::Result<std::shared_ptr<const LasPointData>, LasError> read_las_file(const std::filesystem::path& path) {
  auto bytes = kit::read_file(path);
  if (!bytes) return kit::Err(LasError{LasError::Kind::Io, bytes.error().to_string()});
  auto parsed = parse_las(*bytes);
  if (!parsed) return kit::Err(std::move(parsed.error()));
  return std::make_shared<const LasPointData>(std::move(*parsed));
}

}  // namespace orvo::cad::entities
