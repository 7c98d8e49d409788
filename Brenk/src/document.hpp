#pragma once
// DwgDocument: what a DWG read yields. Every part is optional in practice: a section that cannot
// be found or decoded is absent, and the caller must treat it so.

#include <brenk/entities/entity.hpp>
#include <brenk/reader/classes.hpp>
#include <brenk/reader/header_vars.hpp>
#include <brenk/reader/object_map.hpp>
#include <brenk/reader/object_type.hpp>
#include <brenk/records.hpp>
#include <brenk/version.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brenk {

struct PreviewImage {
  std::vector<std::uint8_t> data;
  std::uint8_t kind = 4;  // 1 BMP, 2 WMF, 3 PNG, 4 other
  std::uint8_t code = 0;  // the file's code: 2 BMP, 3 WMF, 6 PNG
};

// One object whose first fields could be read, in object-map order.
struct ObjectIndexEntry {
  std::uint64_t handle = 0;
  std::uint64_t offset = 0;  // byte offset of the record in the object data
  reader::ObjectType object_type;
  std::uint32_t size = 0;       // byte length of the object's data
  std::uint16_t type_code = 0;
  std::uint8_t header_len = 0;  // bytes of the size field (and, R2010+, the handle-stream size)
  bool entity = false;          // an entity candidate (fixed entity type, or an entity class)
};

struct DwgDocument {
  DwgVersion version = DwgVersion::R13;
  std::uint16_t code_page = 0;
  std::uint8_t maintenance_version = 0;
  std::optional<reader::HeaderVars> header_vars;
  reader::ClassTable classes;
  std::optional<reader::ObjectMap> object_map;
  std::optional<std::vector<PreviewImage>> previews;
  std::optional<std::vector<std::uint8_t>> acds_data;
  std::vector<std::uint8_t> source_bytes;
  std::optional<std::vector<std::uint8_t>> object_data;  // absent when the objects are in the file itself
  std::vector<ObjectIndexEntry> object_index;
  std::vector<entities::DwgEntity> entities;  // object-map order
  // Entities whose record could not be decoded and were kept as placeholders with their bytes.
  std::uint32_t entity_decode_failures = 0;

  // Non-graphical objects and table records: (handle, record) in object-index order.
  std::vector<std::pair<std::uint64_t, DictionaryRecord>> dictionaries;
  std::vector<std::pair<std::uint64_t, GroupRecord>> groups;
  std::vector<std::pair<std::uint64_t, MLineStyleRecord>> mline_styles;
  std::vector<std::pair<std::uint64_t, ProxyObjectRecord>> proxy_objects;
  std::vector<std::pair<std::uint64_t, XRecordRecord>> xrecords;
  std::vector<std::pair<std::uint64_t, LayoutRecord>> layouts;
  std::vector<std::pair<std::uint64_t, SunRecord>> suns;
  std::vector<std::pair<std::uint64_t, ScaleRecord>> scales;
  std::vector<std::pair<std::uint64_t, CellColor>> db_colors;
  std::vector<std::pair<std::uint64_t, MaterialRecord>> materials;
  std::vector<std::pair<std::uint64_t, ImageDefRecord>> image_defs;
  std::vector<std::pair<std::uint64_t, TableStyleRecord>> table_styles;
  std::vector<std::pair<std::uint64_t, VisualStyleRecord>> visual_styles;
  std::vector<std::pair<std::uint64_t, MLeaderStyleRecord>> mleader_styles;
  std::vector<std::pair<std::uint64_t, DictionaryVarRecord>> dictionary_vars;
  std::vector<std::pair<std::uint64_t, SortEntsTable>> sortents_tables;
  std::vector<std::pair<std::uint64_t, BlockHeaderRecord>> block_records;
  std::vector<std::pair<std::uint64_t, LayerRecord>> layers;
  std::vector<std::pair<std::uint64_t, TextStyleRecord>> text_styles;
  std::vector<std::pair<std::uint64_t, LinetypeRecord>> linetypes;
  std::vector<std::pair<std::uint64_t, DimStyleRecord>> dim_styles;
  std::vector<std::pair<std::uint64_t, ViewRecord>> views;
  std::vector<std::pair<std::uint64_t, UcsRecord>> ucs_records;
  std::vector<std::pair<std::uint64_t, VportRecord>> vports;
  kit::HashMap<std::uint64_t, std::string> names_by_handle;

  // The bytes the object offsets refer to.
  [[nodiscard]] std::span<const std::uint8_t> objects_bytes() const {
    return object_data ? std::span<const std::uint8_t>(*object_data) : std::span<const std::uint8_t>(source_bytes);
  }
};

}  // namespace brenk
