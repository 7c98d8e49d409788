#pragma once
// A multiline style: the parallel elements a multiline draws, with the style's caps, fill and
// angles as the drawing file stores them, so a save writes the style back as it was read.

#include <tarsk/sections/objects.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::core::document {

struct MLineStyleElement {
  std::string linetype;  // empty: by layer
  double offset = 0.0;
  std::int16_t color = 256;
  bool operator==(const MLineStyleElement&) const = default;
};

struct MLineStyle {
  std::string name;
  std::string description;
  std::vector<MLineStyleElement> elements;
  std::int16_t flags = 0;  // fill, miters and caps, as DXF code 70
  double start_angle = 90.0, end_angle = 90.0;  // degrees
  double value_46 = 1.0;
  std::int16_t fill_color = 256;
  std::int16_t value_74 = 0;
  bool show_miters = true;
  bool value_72 = true, value_73 = true;
  std::uint64_t handle = 0;  // the handle the drawing gave it; 0 for a style made here
  bool operator==(const MLineStyle&) const = default;

  // Field for field, in both directions; the DXF record keeps its handle on its object.
  static MLineStyle from_dxf(const tarsk::DxfObject::MLineStyle& record, std::uint64_t handle);
  tarsk::DxfObject::MLineStyle to_dxf() const;
};

}  // namespace orvo::core::document
