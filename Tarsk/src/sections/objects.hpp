#pragma once
// Objects of the OBJECTS section. Each object is one typed record (a variant in the order of the
// object kinds) under a common head: its type name, handle and owner, and the pairs it was read
// with. A writer gives a read object back from those pairs, so nothing the records do not model
// is lost; an object made here has no pairs and is written from its record.
#include <tarsk/types/point.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <kit/hash.hpp>

namespace tarsk {

struct DictionaryEntry {
  std::string name;
  Handle handle = 0;
  bool operator==(const DictionaryEntry&) const = default;
};

struct MLineStyleElement {
  std::string linetype;
  double offset = 0.0;
  std::int16_t color = 0;
  bool operator==(const MLineStyleElement&) const = default;
};

// The type names the reader knows, by the code of their kind.
enum class ObjectKind : std::uint8_t {
  Dictionary = 0, DictionaryWithDefault = 1, Placeholder = 2, Layout = 3, BlockRecord = 4, ImageDef = 5,
  ImageDefReactor = 6, RasterVariables = 7, Scale = 8, SortEntsTable = 9, SpatialFilter = 10, SpatialIndex = 11,
  XRecord = 12, DataTable = 13, VisualStyle = 14, Material = 15, TableStyle = 16, MLineStyle = 17,
  MLeaderStyle = 18, EvaluationGraph = 19, DimAssoc = 20, Field = 21, GeoData = 22, Group = 23, Sun = 24,
  SunStudy = 25, MentalRayRenderSettings = 26, RapidRtRenderSettings = 27, RenderEnvironment = 28,
  RenderGlobal = 29, NavisworksModelDef = 30, LightList = 31, Other = 32
};

// Trims and upper-cases the name first.
[[nodiscard]] ObjectKind object_kind_from_name(std::string_view name);

struct DxfObject {
  struct Dictionary {
    std::vector<DictionaryEntry> entries;
    bool hard_owner = false;   // 280
    std::uint8_t cloning = 0;  // 281
    bool operator==(const Dictionary&) const = default;
  };
  struct Layout {
    std::string name;               // 1: the layout's own name follows the page setup's
    std::string plot_config_file;   // 2
    std::string plot_style_sheet;   // 7
    Handle block_record_handle = 0;   // 340, or a 330 after the owner's
    Handle last_viewport_handle = 0;  // 331
    double paper_width = 215.9, paper_height = 279.4;                                 // 44, 45
    double margin_left = 6.35, margin_bottom = 6.35, margin_right = 6.35, margin_top = 6.35;   // 40..43
    Point3D insertion_base;          // 12/22/32
    Point3D limits_min;              // 10/20
    Point3D limits_max{12.0, 9.0, 0.0};   // 11/21
    Point3D extents_min;             // 14/24/34
    Point3D extents_max;             // 15/25/35
    std::int16_t tab_order = 0;      // 71
    std::int16_t rotation = 0;       // 73
    std::int16_t paper_units = 1;    // 72
    bool operator==(const Layout&) const = default;
  };
  struct ImageDef {
    std::string file_name;   // 1
    double image_size_u = 1.0, image_size_v = 1.0;   // 10, 20
    double pixel_size_u = 1.0, pixel_size_v = 1.0;   // 11, 21
    std::int32_t class_version = 0;                  // 90
    std::int16_t resolution_units = 0;               // 281
    bool is_loaded = true;                           // 280
    bool operator==(const ImageDef&) const = default;
  };
  struct XRecord {
    std::vector<RawPair> data;   // every pair but 5, 100, 280 and 330
    std::uint8_t cloning = 1;    // 280
    bool operator==(const XRecord&) const = default;
  };
  struct Generic {
    std::vector<RawPair> pairs;   // all but the handle and owner pairs
    bool operator==(const Generic&) const = default;
  };
  struct SectionObject {
    std::vector<RawPair> pairs;
    bool operator==(const SectionObject&) const = default;
  };
  struct Group {
    std::string name;          // the ACAD_GROUP dictionary's key for it
    std::string description;   // 300
    std::vector<Handle> entity_handles;   // 340
    bool selectable = true;    // 71
    bool operator==(const Group&) const = default;
  };
  struct MLineStyle {
    std::string name;          // 2
    std::string description;   // 3
    std::vector<MLineStyleElement> elements;
    double start_angle = 90.0, end_angle = 90.0;   // 51, 52
    double value_46 = 1.0;
    std::int16_t flags = 0;          // 70
    std::int16_t fill_color = 256;   // 62 before the elements
    std::int16_t value_74 = 0;
    bool show_miters = true;
    bool value_72 = true, value_73 = true;
    bool operator==(const MLineStyle&) const = default;
  };
  struct MLeaderStyle {
    std::string name = "Standard";   // 3; 2 only while empty
    std::string default_text;        // 304
    Handle leader_linetype_handle = 0;   // 340
    Handle arrow_head_handle = 0;        // 341
    Handle text_style_handle = 0;        // 342
    double first_segment_angle = 0.0;    // the first 40
    double second_segment_angle = 0.0;   // 41
    double value_42 = 4.0, value_43 = 1.0, value_44 = 2.0, value_45 = 1.0, value_46 = 1.0, value_47 = 10.0;
    double value_140 = 4.0;
    double value_141 = 0.0;   // 15 and 141
    double scale = 1.0;       // 142
    double value_143 = 8.0;   // 143, and every 40 after the first
    std::int32_t max_leader_points = 2;                   // 90
    std::int32_t leader_line_color = -1056964608;         // 91, 0xC1000000
    std::int32_t leader_line_weight = -2;                 // 92
    std::int32_t text_color = -1056964608;                // 93
    std::int32_t block_content_color = -1056964608;       // 94
    std::int32_t value_95 = 0;
    std::int16_t content_type = 2;          // 170
    std::int16_t draw_mleader_order = 1;    // 171
    std::int16_t draw_leader_order = 0;     // 172
    std::int16_t leader_line_type = 1;      // 173
    std::int16_t text_left_attachment = 1;  // 174
    std::int16_t text_angle_type = 1;       // 175
    std::int16_t text_alignment = 0;        // 176
    std::int16_t text_right_attachment = 1; // 178
    bool enable_landing = true;     // 290
    bool enable_dogleg = true;      // 291
    bool enable_frame_text = false; // 292
    bool value_293 = false;
    bool operator==(const MLeaderStyle&) const = default;
  };
  struct VisualStyle {
    std::string description;   // 2
    std::vector<RawPair> pairs;
    double face_opacity = 0.0, face_specular = 0.0, edge_crease_angle = 0.0, edge_opacity = 0.0, brightness = 0.0;   // 40..44
    std::int32_t face_modifier = 0, edge_style = 0, edge_modifiers = 0;   // 90..92
    std::int16_t style_type = 0;             // 70
    std::int16_t face_lighting_model = 0;    // 71
    std::int16_t face_lighting_quality = 0;  // 72
    std::int16_t face_color_mode = 0;        // 73
    std::int16_t edge_style_model = 0;       // 74
    std::int16_t edge_width = 0;             // 76
    std::int16_t edge_color = 0;             // 66
    std::int16_t edge_isoline_count = 0;     // 171
    std::int16_t shadow_type = 0;            // 173
    bool internal_use_only = false;          // 291
    bool operator==(const VisualStyle&) const = default;
  };
  struct Material {
    std::string name;          // 1
    std::string description;   // 2
    std::vector<RawPair> pairs;
    double ambient_color_factor = 1.0, diffuse_color_factor = 1.0;    // 40, 41
    double specular_gloss_factor = 0.5, specular_color_factor = 1.0;  // 44, 45
    double opacity = 1.0, refraction_index = 1.0;                     // 140, 145
    std::int32_t ambient_color_value = 0, diffuse_color_value = 0, specular_color_value = 0;   // 90..92
    std::int16_t ambient_color_method = 0, diffuse_color_method = 0, specular_color_method = 0;   // 70, 71, 76
    std::int16_t value_93 = 0;
    bool value_290 = false;
    bool operator==(const Material&) const = default;
  };
  struct DimAssoc {
    std::vector<RawPair> pairs;
    Handle dimension_handle = 0;            // the 330 after the owner's
    std::int32_t associativity = 0;         // 90
    std::int16_t rotated_dimension_type = 0;   // 71
    bool trans_space = false;               // 70
    bool operator==(const DimAssoc&) const = default;
  };
  struct SunStudy {
    std::string name, description, sheet_set_name, sheet_subset_name;   // 1..4
    std::vector<RawPair> pairs;
    double spacing = 0.0;   // 40
    Handle view_handle = 0, visual_style_handle = 0, text_style_handle = 0;   // 341..343
    std::int32_t julian_day = 0;   // the first 90
    std::int16_t output_type = 0, value_73 = 0, shade_plot_type = 0;   // 70, 73, 74
    std::int16_t viewports_per_page = 0, viewport_rows = 0, viewport_columns = 0;   // 75..77
    bool flag_290 = false, flag_291 = false, flag_292 = false, flag_293 = false, flag_294 = false;
    bool operator==(const SunStudy&) const = default;
  };
  struct Field {
    std::string evaluator_id;   // 1
    std::string field_code;     // 2
    std::vector<RawPair> pairs;
    bool operator==(const Field&) const = default;
  };
  struct TableStyle {
    std::string description;   // 3
    std::vector<RawPair> pairs;
    double horizontal_margin = 0.06, vertical_margin = 0.06;   // 40, 41
    std::int16_t flow_direction = 0;   // 70
    std::int16_t flags = 0;            // 71
    bool operator==(const TableStyle&) const = default;
  };
  struct RenderSettings {
    std::string name;   // the first non-empty 1
    std::vector<RawPair> pairs;
    bool operator==(const RenderSettings&) const = default;
  };
  struct NavisworksModelDef {
    std::string file_path;   // the first non-empty 1
    std::vector<RawPair> pairs;
    bool operator==(const NavisworksModelDef&) const = default;
  };

  using Record = std::variant<Dictionary, Layout, ImageDef, XRecord, Generic, SectionObject, Group, MLineStyle,
                              MLeaderStyle, VisualStyle, Material, DimAssoc, SunStudy, Field, TableStyle,
                              RenderSettings, NavisworksModelDef>;

  std::string object_type;   // the type name, upper case ("DICTIONARY", "LAYOUT", "XRECORD", ...)
  Handle handle = 0;
  Handle owner_handle = 0;
  Record record = Generic{};
  std::vector<RawPair> raw_pairs;   // every pair after the type name as read, in file order

  template <class T>
  [[nodiscard]] const T* as() const {
    return std::get_if<T>(&record);
  }
  template <class T>
  [[nodiscard]] T* as() {
    return std::get_if<T>(&record);
  }

  static DxfObject dictionary(Handle handle, Handle owner, std::vector<DictionaryEntry> entries, std::int16_t cloning);
  static DxfObject layout(Handle handle, Handle owner, Layout data);
  bool operator==(const DxfObject&) const = default;
};

using LayoutData = DxfObject::Layout;

struct ObjectTable {
  std::vector<DxfObject> items;
  std::optional<std::string> raw_text;
  std::unordered_map<Handle, std::size_t, kit::Hash> index;
  Handle root_handle = 0;

  // Append and index a non-zero handle (a later object of the same handle takes the entry).
  void add(DxfObject object);
  void push(DxfObject object) { add(std::move(object)); }
  // Append a dictionary as the root: its handle becomes root_handle, even when 0.
  void push_dictionary(DxfObject dictionary);
  void push_dictionary(std::vector<DictionaryEntry> entries, Handle handle, Handle owner, std::int16_t cloning);
  // The object of that handle, or nullptr.
  [[nodiscard]] const DxfObject* find(Handle handle) const;
  // The LAYOUT object of exactly that name, or nullptr.
  [[nodiscard]] const DxfObject* find_layout(std::string_view name) const;
};

// Gives every GROUP the name under which the root dictionary's ACAD_GROUP dictionary lists it.
void resolve_group_names(ObjectTable& table);

}  // namespace tarsk
