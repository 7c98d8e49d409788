#pragma once
// Uncompressed LAS point cloud files, point data formats 0 to 5: every point in file
// coordinates (scale and offset applied), 8-bit colours for the formats that carry them, and the
// header's extent. Every read is checked against the file's length first; a damaged or
// truncated file gives an error, never a partial result.

#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvo::cad::entities {

struct LasPointData {
  std::vector<kit::Vec3> points;
  std::optional<std::vector<std::array<std::uint8_t, 3>>> colors;
  std::uint64_t point_count = 0;
  kit::Vec3 min, max;
  std::uint8_t version_minor = 0;
};

struct LasError {
  enum class Kind : std::uint8_t { Io, InvalidData, UnexpectedEof };
  Kind kind = Kind::InvalidData;
  std::string message;
};

[[nodiscard]] kit::Result<LasPointData, LasError> parse_las(std::span<const std::uint8_t> bytes);
[[nodiscard]] kit::Result<std::shared_ptr<const LasPointData>, LasError> read_las_file(const std::filesystem::path& path);

}  // namespace orvo::cad::entities
