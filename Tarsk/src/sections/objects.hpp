#pragma once
// Objects of the OBJECTS section. Dictionaries and layouts are modelled; every other object is
// kept whole as its type name and pairs, so a writer can give it back unchanged.
#include <tarsk/types/point.hpp>

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <kit/hash.hpp>

namespace tarsk {

struct DictionaryEntry {
  std::string name;
  Handle handle = 0;
  bool operator==(const DictionaryEntry&) const = default;
};

struct LayoutData {
  std::string name;
  double paper_width = 0.0;    // 44
  double paper_height = 0.0;   // 45
  double margin_left = 0.0, margin_bottom = 0.0, margin_right = 0.0, margin_top = 0.0;   // 40..43
  Point3D limits_min;          // 10/20
  Point3D limits_max;          // 11/21
  std::int16_t paper_units = 0;   // 72
  std::int16_t rotation = 0;      // 73
  std::int16_t tab_order = 0;     // 71
  Point3D insertion_base;
  Point3D extents_min;
  Point3D extents_max;
  std::string plot_style_sheet;   // 7
  Handle block_record_handle = 0;
  bool operator==(const LayoutData&) const = default;
};

enum class DxfObjectKind : std::uint8_t { Dictionary, Layout, Other };

struct DxfObject {
  DxfObjectKind kind = DxfObjectKind::Other;
  std::string object_type;              // "DICTIONARY", "LAYOUT", "XRECORD", ...
  Handle handle = 0;
  Handle owner_handle = 0;
  std::int16_t flags = 0;               // dictionaries: 281 (cloning flag)
  std::vector<DictionaryEntry> entries;  // dictionaries
  std::optional<LayoutData> layout;      // layouts
  std::vector<RawPair> raw_pairs;        // every pair after the type name, in file order

  static DxfObject dictionary(Handle handle, Handle owner, std::vector<DictionaryEntry> entries, std::int16_t flags);
  bool operator==(const DxfObject&) const = default;
};

struct ObjectTable {
  std::vector<DxfObject> items;
  std::optional<std::string> raw_text;
  std::unordered_map<Handle, std::size_t, kit::Hash> index;
  Handle root_handle = 0;

  // Append and index a non-zero handle (a later object of the same handle takes the entry).
  void add(DxfObject object);
  void push(DxfObject object) { add(std::move(object)); }
  // Append the root dictionary: its handle becomes root_handle, even when 0.
  void push_dictionary(std::vector<DictionaryEntry> entries, Handle handle, Handle owner, std::int16_t flags);
  // The LAYOUT object of exactly that name, or nullptr.
  [[nodiscard]] const DxfObject* find_layout(std::string_view name) const;
};

}  // namespace tarsk
