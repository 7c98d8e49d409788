#pragma once
// The DWG format versions this library reads, ordered: version conditions everywhere compare
// the index (R2000 and later = index 2 and above, R2004 and later 3, R2007 and later 4, ...).

#include <cstdint>
#include <optional>
#include <string_view>

namespace brenk {

enum class DwgVersion : std::uint8_t { R13 = 0, R14 = 1, R2000 = 2, R2004 = 3, R2007 = 4, R2010 = 5, R2013 = 6, R2018 = 7 };

// The index used in version tests (R13 = 0 ... R2018 = 7).
constexpr int version_index(DwgVersion v) noexcept { return static_cast<int>(v); }

// "R13" ... "R2018".
constexpr std::string_view version_name(DwgVersion v) noexcept {
  switch (v) {
    case DwgVersion::R13: return "R13";
    case DwgVersion::R14: return "R14";
    case DwgVersion::R2000: return "R2000";
    case DwgVersion::R2004: return "R2004";
    case DwgVersion::R2007: return "R2007";
    case DwgVersion::R2010: return "R2010";
    case DwgVersion::R2013: return "R2013";
    case DwgVersion::R2018: return "R2018";
  }
  return "?";
}

// The six-character tag at the start of a file ("AC1015"), or nullopt for any other text.
constexpr std::optional<DwgVersion> version_from_tag(std::string_view tag) noexcept {
  if (tag == "AC1012") return DwgVersion::R13;
  if (tag == "AC1014") return DwgVersion::R14;
  if (tag == "AC1015") return DwgVersion::R2000;
  if (tag == "AC1018") return DwgVersion::R2004;
  if (tag == "AC1021") return DwgVersion::R2007;
  if (tag == "AC1024") return DwgVersion::R2010;
  if (tag == "AC1027") return DwgVersion::R2013;
  if (tag == "AC1032") return DwgVersion::R2018;
  return std::nullopt;
}

}  // namespace brenk
