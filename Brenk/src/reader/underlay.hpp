#pragma once
// PDF, DWF and DGN underlays: a reference to a sheet of an outside file, placed, scaled and
// clipped. The entity record is kept whole by the document read; this reads its fields back.

#include <brenk/reader/bit_reader.hpp>
#include <brenk/version.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace brenk::reader {

struct DwgUnderlay {
  Point3 normal{0, 0, 1};
  Point3 insertion_point;
  Point3 scale{1, 1, 1};
  double rotation = 0;  // radians
  std::uint8_t flags = 2;  // 1 clipped, 2 shown, 4 monochrome, 8 adjusted for the background, 16 clip inverted
  std::uint8_t contrast = 100, fade = 0;
  // The clip boundary in the sheet's own units, then (clip inverted) the inner boundary.
  std::vector<Point2> clip_boundary;
  std::uint64_t definition_handle = 0;
};

// The underlay whose entity record starts at record[0]; nullopt when its fields do not read.
[[nodiscard]] std::optional<DwgUnderlay> read_underlay(std::span<const std::uint8_t> record, DwgVersion version);

// Whether a class DXF name is one of the underlay kinds (PDFUNDERLAY, DWFUNDERLAY, DGNUNDERLAY).
[[nodiscard]] bool is_underlay_class(std::string_view dxf_name) noexcept;

}  // namespace brenk::reader
