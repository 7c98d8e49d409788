#pragma once
// The table of header variables the HEADER reader knows: name, how its value is read, its group
// codes and the field it fills.
#include <tarsk/sections/header.hpp>

#include <cstdint>
#include <string_view>
#include <variant>

namespace tarsk {

enum class VarKind : std::uint8_t {
  Text, Real, Point2, Point3, Int, Flag, Either, EitherFlag, EitherMaint, Version, HandSeed, Separator, Ignored,
};

using HeaderField = std::variant<std::monostate, std::string DxfHeader::*, double DxfHeader::*, Point2 DxfHeader::*,
                                 Point3D DxfHeader::*, std::int16_t DxfHeader::*, bool DxfHeader::*>;

struct HeaderVarSpec {
  std::string_view name;   // with "$", upper case
  VarKind kind;
  std::int32_t code;       // the variable's group code (the lower one for Either kinds)
  std::int32_t code2;      // the second group code of Either kinds, else 0
  HeaderField field;
};

// The variable of exactly that (upper-cased) name, or nullptr.
[[nodiscard]] const HeaderVarSpec* find_header_variable(std::string_view name);

}  // namespace tarsk
