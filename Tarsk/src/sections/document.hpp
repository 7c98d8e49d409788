#pragma once
// The in-memory DXF drawing: header, the nine tables, block definitions, entity lists, objects,
// classes and handle bookkeeping. Move-only (entity lists own boxed records).
//
// Handles: a record added with handle 0 receives `next_handle`, which then grows by 1; a record
// that arrives with handle h raises `next_handle` above h, so handles handed out later never
// collide with ones already present.
#include <tarsk/entities/entity.hpp>
#include <tarsk/sections/header.hpp>
#include <tarsk/sections/objects.hpp>
#include <tarsk/sections/tables.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarsk {

struct DxfBlock {
  std::string name;
  std::string layer = "0";
  std::string xref_path;
  std::string description;
  std::vector<DxfEntityBox> entities;
  Handle handle = 0;
  Point3D base_point;
  Handle owner_handle = 0;
  std::uint64_t reserved1 = 0;
  std::uint64_t reserved2 = 0;
  std::int16_t flags = 0;
};

struct DxfClass {
  std::string record_name;
  std::string cpp_class_name;
  std::string app_name;
  std::int32_t proxy_flags = 0;
  std::int32_t instance_count = 0;
  bool was_proxy = false;
  bool is_entity = false;
  bool operator==(const DxfClass&) const = default;
};

enum class HandlePlace : std::uint8_t { Entity = 0, Object = 1, Block = 2, TableRecord = 3 };
enum class HandleTable : std::uint8_t { None = 255, Layers = 0, Linetypes = 1, TextStyles = 2, DimStyles = 3, AppIds = 5 };

struct HandleLocation {
  HandlePlace place = HandlePlace::Entity;
  HandleTable table = HandleTable::None;
  std::size_t position = 0;
  bool operator==(const HandleLocation&) const = default;
};

// The change set of a save, applied with DxfDocument::apply_delta.
struct EntityDelta {
  std::vector<DxfEntityBox> added;
  std::vector<Handle> removed;
  std::vector<std::pair<Handle, DxfEntityBox>> modified;
  std::vector<DxfObject> added_objects;
};

struct DeltaReport {
  std::vector<Handle> not_found;   // handles of `modified`, then `removed`, that matched no entity
  std::vector<Handle> deferred;    // always empty
  std::size_t added = 0;           // includes modified entities kept as new ones (not found)
  std::size_t removed = 0;
  std::size_t modified = 0;
};

template <class V>
using NameMap = std::map<std::string, V, std::less<>>;

class DxfDocument {
 public:
  // A new drawing with the default records (layer "0", "Continuous", "STANDARD" text and
  // dimension styles, "*ACTIVE", "ACAD", *Model_Space, *Paper_Space) on handles 1 to 8.
  DxfDocument();
  DxfDocument(DxfDocument&&) noexcept = default;
  DxfDocument& operator=(DxfDocument&&) noexcept = default;
  DxfDocument(const DxfDocument&) = delete;
  DxfDocument& operator=(const DxfDocument&) = delete;

  DxfHeader header;
  NameMap<DxfLayer> layers;
  NameMap<DxfLinetype> linetypes;
  NameMap<DxfTextStyle> text_styles;
  NameMap<DxfDimStyle> dim_styles;
  NameMap<DxfView> views;
  NameMap<DxfUcs> ucs_table;
  std::vector<DxfVPort> vports;
  NameMap<DxfAppId> app_ids;
  NameMap<DxfBlock> blocks;
  NameMap<DxfBlockRecord> block_records;
  std::vector<DxfTableHead> table_heads;   // as read; a table without one gets a fresh handle
  std::vector<DxfEntityBox> entities;
  std::vector<DxfEntityBox> paper_space_entities;
  std::vector<DxfClass> classes;
  ObjectTable objects;
  std::unordered_map<Handle, HandleLocation, kit::Hash> handle_index;
  std::optional<std::string> acdsdata_raw;
  std::optional<std::string> thumbnail_raw;
  Handle max_handle = 0;
  Handle next_handle = 1;
  bool pass_through = true;

  // Registries: names equal ignoring ASCII case are one name. Layers, linetypes, text styles,
  // application ids and blocks keep the stored spelling; dimension styles take the new one;
  // viewports replace all of that name in place of the first.
  void add_layer(DxfLayer layer);
  void add_linetype(DxfLinetype linetype);
  void add_text_style(DxfTextStyle style);
  void add_appid(DxfAppId app_id);
  void add_block(DxfBlock block);
  void add_dimstyle(DxfDimStyle style);
  void add_vport(DxfVPort vport);
  // Views and UCSs are keyed by their exact name.
  void add_view(DxfView view);
  void add_ucs(DxfUcs ucs);
  // Every viewport named like one of `vports` (ASCII case ignored) goes; the new ones follow.
  void replace_vports(std::vector<DxfVPort> new_vports);
  // Adds the definitions of the linetypes that entities or layers name and the table lacks:
  // the standard linetypes with their usual patterns, any other name without a pattern.
  // Returns how many were added.
  std::size_t add_missing_linetypes();
  // Keeps the first class of a name (ASCII case ignored).
  static void add_class(std::vector<DxfClass>& classes, DxfClass new_class);
  // Replaces a record named alike (ASCII case ignored) with this one and its spelling; a
  // handle of 0 stays 0.
  void add_block_record(DxfBlockRecord record);
  // Root dictionary, ACAD_GROUP, ACAD_LAYOUT with the "Model" layout, ACAD_MLINESTYLE.
  void add_default_dictionaries();

  // Lookups: the exact key first, then the first key equal ignoring ASCII case.
  [[nodiscard]] const DxfBlockRecord* find_block_record(std::string_view name) const;
  [[nodiscard]] bool has_block(std::string_view name) const;
  [[nodiscard]] DxfLayer* layer_mut(std::string_view name);
  [[nodiscard]] DxfTextStyle* text_style_mut(std::string_view name);
  [[nodiscard]] DxfDimStyle* dim_style_mut(std::string_view name);

  // Applies a save's edits in place: replacements, removals, then additions with fresh handles.
  // Never destroys an edit: a replacement whose handle is not found is kept as a new entity.
  DeltaReport apply_delta(EntityDelta delta);
  // Recomputes handle_index and max_handle over tables, blocks, entities and objects, and raises
  // next_handle above every handle any record of the document carries.
  void rebuild_handle_index();
  // The largest handle carried by any record (tables, views, UCSs, viewports, block records,
  // blocks, every entity list, objects); 0 when none.
  [[nodiscard]] Handle largest_handle() const;
  // Raises next_handle above `handle`.
  void note_handle(Handle handle);
  // After a read: next_handle = max(next_handle, handseed, largest handle + 1).
  void reconcile_handles();
  // The current dimension style (the header's $DIMSTYLE) takes the header's $DIMEXO, $DIMEXE,
  // $DIMGAP, $DIMASZ and $DIMTXT where the header value is positive and the style still holds
  // the library default of that value.
  void sync_dimstyle_defaults();

  // The text styles in the order the STYLE table is written: STANDARD (any case) first, then the
  // named font styles, then shape-file entries and blank names; key order within each group.
  [[nodiscard]] std::vector<const DxfTextStyle*> text_styles_standard_first() const;
  // Keep only the dimensions of the model-space (or paper-space) entity list, in their order;
  // a document kept from a read is cut down so before the program's entities go back into it.
  void retain_dimensions();
  void retain_paper_space_dimensions();
  void set_acdsdata_raw(std::string text) { acdsdata_raw = std::move(text); }

 private:
  Handle take_handle(Handle current);
};

}  // namespace tarsk
