#pragma once
// Records of the non-graphical objects and table records that the document read keeps.

#include <brenk/cell_style.hpp>
#include <brenk/entities/entity.hpp>
#include <brenk/reader/bit_reader.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace brenk {

using reader::Point2;
using reader::Point3;

struct DictionaryRecord {
  std::vector<std::pair<std::string, std::uint64_t>> entries;  // (name, handle) in stored order
  std::uint32_t reactor_count = 0;
};

struct GroupRecord {
  std::string name;
  bool unnamed = false;
  bool selectable = false;
  std::vector<std::uint64_t> entities;
};

struct MLineStyleLine {
  double offset = 0;
  std::uint16_t color = 0;
  std::uint16_t linetype_index = 0;
};

struct MLineStyleRecord {
  std::string name, description;
  std::uint16_t flags = 0;
  std::uint16_t fill_color = 0;
  double start_angle = 0, end_angle = 0;
  std::vector<MLineStyleLine> lines;
};

struct ProxyObjectRecord {
  entities::ProxyRecord proxy;
  std::uint64_t handle = 0;
  std::vector<std::uint8_t> raw;  // the record from its offset through its CRC
};

struct XRecordItem {
  using Value = std::variant<std::string, Point3, double, std::int16_t, std::int32_t, std::int64_t, std::uint8_t, bool,
                             std::vector<std::uint8_t>, std::uint64_t>;
  enum class Kind : std::uint8_t { Text, Point, Real, Int16, Int32, Int64, Int8, Bool, Binary, Handle };
  std::int16_t code = 0;
  Value value;
  [[nodiscard]] Kind kind() const { return static_cast<Kind>(value.index()); }
};

struct XRecordRecord {
  std::vector<std::uint8_t> data;
  std::vector<XRecordItem> items;  // empty when the data does not parse
  std::vector<std::uint64_t> object_ids;
  std::vector<std::uint64_t> reactors;
};

struct LayoutRecord {
  std::uint64_t handle = 0;
  std::uint64_t reactor_count = 0;
  std::vector<std::uint8_t> eed_bits;  // the EED block bit by bit
  std::string page_setup_name, printer_config;
  std::int16_t plot_layout_flags = 0;
  double left_margin = 0, bottom_margin = 0, right_margin = 0, top_margin = 0, paper_width = 0, paper_height = 0;
  std::string paper_size;
  Point2 plot_origin;
  std::int16_t paper_units = 0, plot_rotation = 0, plot_type = 0;
  Point2 window_min, window_max;
  std::string plot_view_name;
  double real_world_units = 0, drawing_units = 0;
  std::string current_style_sheet;
  std::int16_t scale_type = 0;
  double scale_factor = 0;
  Point2 paper_image_origin;
  std::string layout_name;
  std::int16_t tab_order = 0, layout_flags = 0;
  Point3 ucs_origin;
  Point2 limits_min, limits_max;
  Point3 insertion_base, ucs_x_axis, ucs_y_axis;
  double elevation = 0;
  std::int16_t ortho_view_type = 0;
  Point3 extents_min, extents_max;
  reader::HandleRef owner;
  std::vector<reader::HandleRef> reactors;
  reader::HandleRef xdictionary;
  reader::HandleRef paper_space_block, last_active_viewport, base_ucs, named_ucs;
  std::uint32_t viewport_count = 0;
  std::vector<reader::HandleRef> viewports;
};

// Dimension variables of a DIMSTYLE record, named as the variables in lower case.
struct DimStyleRecord {
  bool dimtol = false, dimlim = false, dimtih = false, dimtoh = false, dimse1 = false, dimse2 = false,
       dimalt = false, dimtofl = false, dimsah = false, dimtix = false, dimsoxd = false, dimsd1 = false,
       dimsd2 = false, dimupt = false, dimfxlon = false;
  std::uint8_t dimaltd = 0, dimzin = 0, dimtolj = 0, dimjust = 0, dimfit = 0, dimtzin = 0, dimaltz = 0,
               dimalttz = 0, dimtad = 0;
  std::int16_t dimunit = 0, dimaunit = 0, dimdec = 0, dimtdec = 0, dimaltu = 0, dimalttd = 0, dimclrd = 0,
               dimclre = 0, dimclrt = 0, dimazin = 0, dimadec = 0, dimfrac = 0, dimdsep = 0, dimtmove = 0,
               dimlwd = 0, dimlwe = 0, dimarcsym = 0, dimtfill = 0, dimtfillclr = 0;
  std::string name, dimpost, dimapost, dimblk, dimblk1, dimblk2;
  double dimscale = 0, dimasz = 0, dimexo = 0, dimdli = 0, dimexe = 0, dimrnd = 0, dimdle = 0, dimtp = 0,
         dimtm = 0, dimtxt = 0, dimcen = 0, dimtsz = 0, dimaltf = 0, dimlfac = 0, dimtvp = 0, dimtfac = 0,
         dimgap = 0, dimltrnd = 0, dimfxl = 1.0, dimjogang = 0.7853981633974483;
  std::uint64_t text_style = 0;
};

struct LayerColor {
  std::variant<std::uint8_t, std::array<std::uint8_t, 3>> value = std::uint8_t{7};  // ACI index, or RGB
};

struct Lineweight {
  enum class Kind : std::uint8_t { ByLayer, ByBlock, Default, Value };
  Kind kind = Kind::Default;
  std::int16_t value = 0;  // hundredths of a millimetre when kind is Value
  bool operator==(const Lineweight&) const = default;
};

struct LayerRecord {
  std::string name;
  bool frozen = false, off = false, locked = false, plot = true, annotative_data = false;
  std::optional<std::int32_t> eed_long;
  LayerColor color;
  Lineweight lineweight;
  std::uint64_t owner = 0;
  std::uint64_t linetype = 0;
};

struct ViewRecord {
  std::string name;
  double height = 0, width = 0;
  Point2 center;
  Point3 target, direction;
  double twist = 0, lens_length = 0, front_clip = 0, back_clip = 0;
  std::uint8_t view_mode = 0;
};

struct UcsRecord {
  std::string name;
  Point3 origin, x_direction, y_direction;
  double elevation = 0;
  std::uint16_t ortho_type = 0;
};

struct VportRecord {
  std::string name;
  double view_height = 0, aspect_ratio = 0;
  Point2 view_center;
  Point3 view_target, view_direction;
  double view_twist = 0, lens_length = 0;
  Point2 lower_left, upper_right, grid_spacing, snap_spacing;
  bool grid_on = false;
  std::uint16_t grid_flags = 0xFFFF, grid_major = 0xFFFF;
};

struct TextStyleRecord {
  std::string name, font_file, bigfont_file;
  double fixed_height = 0, width_factor = 0, oblique_angle = 0, last_height = 0;
  std::uint8_t generation = 0;
  bool vertical = false, shape_file = false;
};

struct LinetypeDash {
  double length = 0;
  std::int16_t shape_code = 0;
  double x_offset = 0, y_offset = 0, scale = 0, rotation = 0;
  std::int16_t shape_flag = 0;  // 1 absolute rotation, 2 text, 4 shape, 8 upright
  std::string text;             // a text element's text, from the record's strings area
  std::uint64_t style_handle = 0;  // the text style (or shape file) that draws the element
};

struct LinetypeRecord {
  std::string name, description;
  double pattern_length = 0;
  std::uint8_t alignment = 0;
  std::vector<LinetypeDash> dashes;
};

struct BlockHeaderRecord {
  std::vector<std::uint64_t> owned_handles;  // R2004 and later
  std::string name, xref_path;
  Point3 base_point;
  std::uint64_t block_entity = 0, first_entity = 0, last_entity = 0, end_block = 0, xdictionary = 0;
  bool anonymous = false, has_attributes = false, is_xref = false, xref_overlaid = false;
};

// One row style of a table style before R2010; colours are their stored 32-bit values.
struct TableRowStyle {
  double text_height = 0;
  std::uint32_t text_color = 0, fill_color = 0;
  std::int16_t text_alignment = 0;
  bool fill_enabled = false;
  std::uint32_t border_color = 0;
  std::int16_t border_line_weight = 0;
  bool border_visible = false;
};

struct TableStyleRecord {
  struct RowFormat {
    double horizontal_margin = 0, vertical_margin = 0;
    std::array<TableRowStyle, 3> row_styles{};
    std::int16_t flow_direction = 0, flags = 0;
    bool suppress_title = false, suppress_header = false;
  };
  struct CellFormat {
    std::uint8_t format_byte = 0;
    std::int32_t lead_value_1 = 0, lead_value_2 = 0;
    std::uint64_t style_handle = 0;
    CellStyle table_cell_style;
    std::int32_t style_id = 0, style_class = 0;
    std::string style_name;
    std::vector<NamedCellStyle> cell_styles;  // at most 64
  };
  std::string name;  // empty before R2010 (a post-pass may take it from a dictionary)
  std::string description;
  std::optional<RowFormat> row_format;    // before R2010
  std::optional<CellFormat> cell_format;  // R2010 and later
};

struct DictionaryVarRecord {
  std::uint8_t schema = 0;
  std::string value;
};

struct ScaleRecord {
  std::string name;
  double paper_units = 0, drawing_units = 0;
  bool is_unit_scale = false;
};

struct ImageDefRecord {
  double image_width = 0, image_height = 0, pixel_size = 1.0;
  std::string file_path;
  std::uint8_t resolution_units = 0;
  bool is_loaded = false;
};

// PDFDEFINITION, DWFDEFINITION, DGNDEFINITION: the outside file and the sheet an underlay shows.
struct UnderlayDefRecord {
  std::string class_name;  // the definition's class DXF name
  std::string file_path;
  std::string sheet_name;  // the sheet, page or model
};

struct SunRecord {
  std::int32_t class_version = 0;
  bool is_on = false;
  std::int16_t color_index = 0;
  double intensity = 0;
  std::int32_t julian_day = 0, time = 0;
  bool daylight_savings = false, cast_shadows = false;
  std::int32_t shadow_type = 0;
  std::int16_t shadow_map_size = 0;
  std::uint8_t shadow_softness = 0;
};

struct MaterialRecord {
  std::string name, description;
};

struct VisualStyleRecord {
  std::string description;
  std::int32_t style_type = 0, face_lighting_model = 0, face_lighting_quality = 0, face_color_mode = 0,
               face_modifier = 0;
  double face_opacity = 0, face_specular = 0;
};

struct MLeaderStyleRecord {
  std::int16_t content_type = 0, mleader_order = 0, leader_order = 0;
  std::int32_t max_leader_points = 0;
  double first_segment_angle = 0, second_segment_angle = 0;
};

// Draw order of one block's entities: (sort handle, entity handle) pairs in stored order.
struct SortEntsTable {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
  std::uint64_t block_handle = 0;
};

// One record of the AcDs data-storage section: the owning object's handle and its payload.
struct AcDsEntry {
  std::uint64_t handle = 0;
  std::vector<std::uint8_t> data;
};

// One value of a FIELD object.
struct FieldValue {
  std::uint32_t flags = 0, data_type = 0;
  std::variant<std::monostate, std::int32_t, double, std::string> data;
  std::uint32_t unit_type = 0;
  std::string format, text;
};

struct FieldObject {
  std::uint64_t handle = 0;
  std::string evaluator_id, field_code;
  std::uint32_t object_count = 0, evaluation_option = 0, filing_option = 0, field_state = 0, evaluation_status = 0,
                error_code = 0;
  std::string error_message;
  FieldValue value;
  std::string value_text;
  std::uint32_t value_text_length = 0;
  std::vector<std::pair<std::string, FieldValue>> data;  // at most 256
  std::vector<std::uint64_t> reactors, children;
};

}  // namespace brenk
