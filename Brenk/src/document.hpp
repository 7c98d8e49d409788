#pragma once
// DwgDocument: what a DWG read yields. Every part is optional in practice: a section that cannot
// be found or decoded is absent, and the caller must treat it so.

#include <brenk/entities/entity.hpp>
#include <brenk/error.hpp>
#include <brenk/reader/classes.hpp>
#include <brenk/reader/header_vars.hpp>
#include <brenk/reader/object_map.hpp>
#include <brenk/reader/object_type.hpp>
#include <brenk/records.hpp>
#include <brenk/sections/summary_info.hpp>
#include <brenk/version.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <array>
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

// A layer staged for a save.
struct StagedLayer {
  std::string name;
  std::optional<std::uint32_t> true_color;  // 24-bit RGB; else the colour index is used
  std::uint64_t linetype = 0;               // 0 = the writer's default linetype
  std::uint64_t handle = 0;
  std::int16_t lineweight_kind = 0;  // 0 by layer, 1 by block, 2 default, 3 explicit
  std::int16_t lineweight_value = 0;
  std::uint8_t off = 0, plottable = 1, frozen = 0, locked = 0, xref_dependent = 0, color_index = 7;
};

struct StagedAppId {
  std::string name;
  std::uint64_t handle = 0;
};

struct StagedGroup {
  std::string name, description;
  std::uint8_t unnamed = 0, selectable = 1;
  std::vector<std::uint64_t> entities;
};

// A view change patched into an existing VPORT record: its old values find the fields.
struct RecordPatch {
  double old_center_x = 0, old_center_y = 0, new_center_x = 0, new_center_y = 0;
  std::uint64_t handle = 0;
  double old_height = 0, new_height = 0;
};

// A paper-space viewport staged for the R13-R2004 writers, which give its words their meaning.
struct StagedPaperViewport {
  std::vector<std::uint8_t> tail_bits;
  std::vector<std::uint8_t> flag_bits;
  std::vector<std::pair<std::uint64_t, std::uint8_t>> handle_refs;  // (value, code)
  std::vector<std::uint64_t> frozen_layers;
  std::uint64_t word_u64 = 0;
  double word_f64 = 1.0;
  Point3 center;
  double width = 0, height = 0;
  Point3 view_target, view_direction{0, 0, 1};
  double twist_angle = 0, view_height = 0, lens_length = 50.0, front_clip = 0, back_clip = 0, snap_angle = 0;
  Point2 view_center, snap_base, snap_spacing, grid_spacing;
  std::uint64_t word2_u64 = 0;
  std::uint32_t word_u32 = 0;
  std::uint32_t frozen_layer_count = 0;
  std::array<std::uint32_t, 4> words_u32{};
  std::uint16_t word_u16 = 0;
  std::uint8_t word_u8 = 0;
  std::string layer_name;  // empty: use layer_handle
  std::uint64_t layer_handle = 0;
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
  std::optional<sections::SummaryInfo> summary_info;  // R2004 and later; older drawings keep theirs in DWGPROPS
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
  std::vector<std::pair<std::uint64_t, UnderlayDefRecord>> underlay_defs;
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

  // The next handle staging gives out; read_dwg_document leaves it at 1, sync_next_handle seeds it.
  std::uint64_t next_handle = 1;

  // Staging: what a save appends to the drawing that was read. The writers consume these.
  std::vector<entities::DwgEntity> staged_entities;
  std::vector<std::pair<std::uint64_t, entities::DwgEntity>> modified_entities;
  std::vector<RecordPatch> record_patches;
  std::vector<std::uint64_t> pending_deletions;
  std::vector<std::vector<Point2>> staged_wipeouts;
  std::vector<StagedLayer> staged_layers;
  std::vector<StagedAppId> staged_appids;
  std::vector<StagedGroup> staged_groups;
  std::vector<StagedPaperViewport> staged_paper_viewports;
  std::vector<std::pair<entities::DwgEntity, std::vector<std::uint8_t>>> staged_paper_entities;
  std::optional<reader::HeaderVars> staged_header;

  // Stages an entity under the next handle (written into its header); a copy joins `entities`.
  std::uint64_t add_entity(entities::DwgEntity entity);
  // The whole file as it is to be saved: the bytes read when nothing is staged. Errors:
  // NotImplemented when there are no source bytes and nothing staged, or when content is staged
  // (the append writers of this library are not part of the reader).
  [[nodiscard]] DwgResult<std::vector<std::uint8_t>> to_bytes() const;
  // Raises next_handle above every handle in use and to at least the header's HANDSEED.
  void sync_next_handle();
  void add_group(std::string name, std::string description, std::vector<std::uint64_t> members);
  // Stages a new view of the "*Active" viewport record; bad values or no such record: nothing.
  void set_active_view(double center_x, double center_y, double height);
  void add_paper_viewport(DwgVersion target, Point3 center, double width, double height, double view_center_x,
                          double view_center_y, double view_height, double twist_angle, std::uint64_t layer,
                          std::span<const std::uint64_t> frozen_layers);

  // The bytes the object offsets refer to.
  [[nodiscard]] std::span<const std::uint8_t> objects_bytes() const {
    return object_data ? std::span<const std::uint8_t>(*object_data) : std::span<const std::uint8_t>(source_bytes);
  }
};

// The pending deletions that are model-space entities, in order.
[[nodiscard]] std::vector<std::uint64_t> collect_model_space_handles(const DwgDocument& document);

// Lookups of names and handles.
[[nodiscard]] std::optional<std::uint64_t> find_linetype_handle(const DwgDocument& document, std::string_view name);
[[nodiscard]] std::optional<std::string_view> linetype_name(const DwgDocument& document,
                                                            const entities::DwgEntity& entity);
[[nodiscard]] std::optional<std::string_view> text_style_name(const DwgDocument& document,
                                                              const entities::DwgEntity& entity);

// The binary ACIS data of the AcDs section: views from each "ASM BinaryFile" or "ACIS
// BinaryFile" marker to the next (or the end).
[[nodiscard]] std::vector<std::span<const std::uint8_t>> acis_blobs(const DwgDocument& document);
// The AcDs records whose data is binary ACIS, in section order.
[[nodiscard]] std::vector<AcDsEntry> acis_records(const DwgDocument& document);

// Every FIELD object of the drawing that can be read, in object-map order.
[[nodiscard]] std::vector<FieldObject> decode_field_objects(const DwgDocument& document);

}  // namespace brenk
