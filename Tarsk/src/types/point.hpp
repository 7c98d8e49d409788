#pragma once
// Plain value types shared by the whole entity model.
#include <cstdint>
#include <string>

namespace tarsk {

// Points and directions; coordinates as stored in the file.
struct Point3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  bool operator==(const Point3D&) const = default;
};

// An object handle; 0 means "none assigned yet". Written in hexadecimal in DXF text.
using Handle = std::uint64_t;

// An ordered (group code, value text) pair kept for codes a record has no member for.
struct RawPair {
  std::int32_t code = 0;
  std::string value;
  bool operator==(const RawPair&) const = default;
};

}  // namespace tarsk
