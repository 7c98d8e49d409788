#pragma once
// The classes section: the custom classes that define object type numbers 500 and up.

#include <brenk/error.hpp>
#include <brenk/version.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brenk::reader {

inline constexpr std::uint16_t kEntityClassId = 0x1F2;

struct DwgClass {
  std::uint16_t class_number = 0;
  std::uint16_t proxy_flags = 0;
  std::string app_name;
  std::string cpp_class_name;
  std::string dxf_name;
  bool was_zombie = false;
  std::uint16_t item_class_id = 0;  // 0x1F2 = entity class
  std::uint32_t instance_count = 0;
  std::uint32_t dwg_version = 0;
  std::uint32_t maintenance_version = 0;
  std::uint32_t unknown1 = 0;
  std::uint32_t unknown2 = 0;
  bool operator==(const DwgClass&) const = default;
};

struct ClassTable {
  std::vector<DwgClass> entries;                     // file order
  kit::HashMap<std::uint16_t, std::size_t> index;    // class number → position (the later wins)

  void push(DwgClass c);
  [[nodiscard]] const DwgClass* find(std::uint16_t class_number) const;
  [[nodiscard]] bool empty() const noexcept { return entries.empty(); }
};

// R13 to R2004: `data` holds the section from `start` for `size` bytes. A damaged entry ends the
// list silently; only errors before the first entry are returned.
[[nodiscard]] DwgResult<ClassTable> read_classes(std::span<const std::uint8_t> data, std::uint64_t start,
                                                 std::uint64_t size, DwgVersion version);
// R2007 and later, over the whole decompressed section; `has_extra_size` for R2010 and later.
[[nodiscard]] DwgResult<ClassTable> read_classes_r2007(std::span<const std::uint8_t> data, bool has_extra_size);

}  // namespace brenk::reader
