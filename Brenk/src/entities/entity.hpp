#pragma once
// DwgEntity: one drawing entity in DWG terms. References to layers, linetypes, styles and blocks
// are handles (0 = none), colours and lineweights are DWG codes, angles radians. The 41
// alternatives are in their fixed order; kinds whose fields this reader does not decode yet are
// carried as their raw record (see DwgPending).

#include <brenk/cell_style.hpp>
#include <brenk/reader/bit_reader.hpp>

#include <kit/box.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <variant>
#include <vector>

namespace brenk::entities {

using reader::Point2;
using reader::Point3;

// Immutable record bytes shared between copies of an entity.
using RawRecord = std::shared_ptr<const std::vector<std::uint8_t>>;

enum class ColorKind : std::uint8_t { ByLayer = 0, ByBlock = 1, Index = 2, TrueColor = 3 };

struct DwgColor {
  ColorKind kind = ColorKind::ByLayer;
  std::array<std::uint8_t, 3> value{};  // index in [0], or red, green, blue
  bool operator==(const DwgColor&) const = default;
  static DwgColor index(std::uint8_t aci) { return DwgColor{ColorKind::Index, {aci, 0, 0}}; }
  static DwgColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return DwgColor{ColorKind::TrueColor, {r, g, b}}; }
};

struct DwgLineweight {
  std::int16_t kind = 0;   // 0 ByLayer, 1 ByBlock, 2 default, 3 explicit
  std::int16_t value = 0;  // hundredths of a millimetre when explicit
  bool operator==(const DwgLineweight&) const = default;
};

struct RawXData {
  std::uint64_t app_handle = 0;
  std::vector<std::uint8_t> data;
  bool operator==(const RawXData&) const = default;
};

struct DwgEntityHeader {
  std::uint64_t handle = 0;
  std::vector<RawXData> xdata;
  std::uint8_t entity_mode = 2;  // 0 owned by a block record, 1 paper space, 2 model space
  std::vector<std::uint64_t> reactors;
  std::uint64_t xdictionary = 0;
  DwgColor color;
  std::optional<std::uint32_t> transparency;
  double linetype_scale = 1.0;
  bool visible = true;
  DwgLineweight lineweight;
  std::uint64_t owner = 0;
  std::uint64_t layer = 0;
  std::uint64_t linetype = 0;  // 0 = BYLAYER
};

inline constexpr Point3 kUnitZ{0, 0, 1};

// One entity of a block a record owns (a dimension's or a table's anonymous block); defined after
// DwgEntity, which it wraps.
struct DwgBlockEntity;

struct DwgLine { DwgEntityHeader header; Point3 start, end; double thickness = 0; Point3 extrusion = kUnitZ; };
struct DwgCircle { DwgEntityHeader header; Point3 center; double radius = 0, thickness = 0; Point3 extrusion = kUnitZ; };
struct DwgArc {
  DwgEntityHeader header;
  Point3 center;
  double radius = 0, start_angle = 0, end_angle = 0, thickness = 0;
  Point3 extrusion = kUnitZ;
};
struct DwgPoint { DwgEntityHeader header; Point3 position; double thickness = 0; Point3 extrusion = kUnitZ; double x_axis_angle = 0; };
struct DwgEllipse {
  DwgEntityHeader header;
  Point3 center, major_axis;
  Point3 extrusion = kUnitZ;
  double axis_ratio = 0, start_param = 0, end_param = 0;
};
struct DwgSolid { DwgEntityHeader header; std::array<Point3, 4> corners{}; double thickness = 0; Point3 extrusion = kUnitZ; };
struct DwgTrace { DwgEntityHeader header; std::array<Point3, 4> corners{}; double thickness = 0; Point3 extrusion = kUnitZ; };
struct DwgFace3D { DwgEntityHeader header; std::array<Point3, 4> corners{}; std::int16_t invisible_edges = 0; };
struct DwgXLine { DwgEntityHeader header; Point3 base_point, direction; };
struct DwgRay { DwgEntityHeader header; Point3 base_point, direction; };
struct DwgShape {
  DwgEntityHeader header;
  Point3 insertion;
  double scale = 0, rotation = 0, width_factor = 0, oblique_angle = 0, thickness = 0;
  std::int16_t shape_number = 0;
  Point3 extrusion = kUnitZ;
  std::uint64_t style = 0;
};

// A kind whose own fields are not decoded yet: the header, the record as read, the type code.
// The tag keeps each alternative a distinct type.
template <int Tag>
struct DwgPending {
  DwgEntityHeader header;
  RawRecord raw;
  std::uint16_t class_number = 0;
};

struct ProxyGraphicsCommand {
  enum class Kind : std::uint8_t {
    Extents, Circle, CircularArc, Polyline, Polygon, Text, Xline, Ray, PushModelTransform, PopModelTransform,
    PolylineWithNormal, Unknown,
  };
  Kind kind = Kind::Unknown;
  std::vector<Point3> points;   // Extents: min, max; Circle/Arc: center, normal[, start_vector]; Xline/Ray: two
                                // points; Text: position, normal, direction; polylines: the points
  std::vector<double> values;   // radius; arc: radius, sweep; text: height, width, oblique; transform: 16
  std::uint32_t arc_type = 0;
  std::string text;
  std::uint32_t type_code = 0;  // Unknown
  std::uint32_t size = 0;
  std::vector<std::uint8_t> bytes;
};

struct ProxyRecord {
  std::vector<std::uint8_t> data;
  std::optional<std::vector<ProxyGraphicsCommand>> graphics;
  std::optional<std::string> proxy_text;
  std::uint32_t class_id = 0;
  std::uint32_t version = 0;
  std::uint32_t maintenance_version = 0;
  bool from_dxf = false;
};

struct DwgUnknown {
  DwgEntityHeader header;
  RawRecord raw;
  std::uint16_t type_code = 0;
  std::optional<ProxyRecord> proxy;
};

struct DwgText {
  DwgEntityHeader header;
  std::string text;
  Point3 insertion_point;  // z = the elevation
  double height = 0, rotation = 0, width_factor = 1.0, oblique_angle = 0, elevation = 0, thickness = 0;
  Point2 alignment_point;
  std::uint64_t style_handle = 0;
  Point3 extrusion = kUnitZ;
  std::int16_t generation = 0;
  std::int16_t vertical_alignment = 0;
  std::uint8_t horizontal_alignment = 0;  // 0..5
};

struct DwgMText {
  DwgEntityHeader header;
  Point3 insertion_point;
  Point3 extrusion;
  Point3 x_axis_direction;
  double rect_width = 0, rect_height = 0, text_height = 0;
  std::int16_t attachment = 0, drawing_direction = 0;
  double extents_height = 0, extents_width = 0;
  std::string text;
  std::int16_t line_spacing_style = 1;
  double line_spacing_factor = 1.0;
  std::uint8_t unknown_bit = 0;
  std::int32_t background_flags = 0;
  double background_scale_factor = 1.5;
  std::uint16_t background_color = 0;
  std::int32_t background_transparency = 0;
  std::uint64_t style_handle = 0;
  std::uint8_t annotative = 2;
  std::int16_t class_version = 0;
  std::uint8_t default_flag = 2;
  std::int32_t attachment_2018 = 0;
  Point3 x_axis_direction_2018, insertion_point_2018;
  double rect_width_2018 = 0, rect_height_2018 = 0, extents_width_2018 = 0, extents_height_2018 = 0;
  std::int16_t column_type = 0;
  std::int32_t column_count = 0;
  double column_width = 0, column_gutter = 0;
  std::uint8_t auto_height = 0, flow_reversed = 0;
  std::vector<double> column_heights;
  // R2018: true when the record carries a 0 bit in place of the block that repeats attachment,
  // direction, insertion and sizes and holds the columns; none for older versions.
  std::optional<bool> omit_r2018_block;
};
struct DwgLwPolyline {
  DwgEntityHeader header;
  std::vector<Point2> points;
  std::vector<double> bulges;
  std::vector<std::pair<double, double>> widths;  // (start, end)
  double const_width = 0, elevation = 0, thickness = 0;
  Point3 extrusion = kUnitZ;
  std::uint16_t flag = 0;
};

struct DwgSpline {
  DwgEntityHeader header;
  std::vector<Point3> control_points;
  std::vector<double> weights;
  std::vector<double> knots;
  std::vector<Point3> fit_points;
  double knot_tolerance = 0, control_tolerance = 0, fit_tolerance = 0;
  Point3 begin_tangent = kUnitZ, end_tangent = kUnitZ;
  std::uint32_t degree = 0;
  std::uint8_t rational = 0, closed = 0, periodic = 0;
};
struct DwgHatchGradientColor {
  double shift = 0;
  std::optional<std::string> color_name, book_name;
  std::uint32_t rgb_value = 0;
  std::uint16_t color_index = 0;
  std::uint8_t color_flags = 0;
};

struct DwgHatchEdge {
  struct Line { Point2 start, end; };
  struct CircularArc { Point2 center; double radius = 0, start_angle = 0, end_angle = 0; std::uint8_t is_ccw = 0; };
  struct EllipticArc {
    Point2 center, major_axis_end;
    double ratio = 0, start_angle = 0, end_angle = 0;
    std::uint8_t is_ccw = 0;
  };
  struct ControlPoint { Point2 point; bool weight_present = false; double weight = 0; };
  struct Spline {
    std::uint16_t degree = 0;
    std::uint8_t rational = 0, periodic = 0;
    std::vector<double> knots;
    std::vector<ControlPoint> control_points;
    std::vector<Point2> fit_points;
    std::optional<Point2> start_tangent, end_tangent;
  };
  std::variant<Line, CircularArc, EllipticArc, Spline> value;  // edge codes 1 to 4
};

struct DwgHatchPath {
  std::vector<Point2> polyline_points;
  std::vector<double> bulges;
  std::vector<DwgHatchEdge> edges;
  std::uint32_t path_flag = 0;
  std::uint32_t boundary_handle_count = 0;
  std::uint8_t is_polyline = 0;
  std::uint8_t closed = 0;
};

struct DwgHatchPatternLine {
  double angle = 0;
  Point2 base_point, offset;
  std::vector<double> dashes;
};

struct DwgHatch {
  DwgEntityHeader header;
  std::vector<DwgHatchPatternLine> pattern_lines;
  std::vector<Point2> seed_points;
  std::vector<DwgHatchPath> boundary_paths;
  std::vector<std::uint64_t> boundary_handles;
  std::optional<std::vector<DwgHatchGradientColor>> gradient_colors;
  std::string gradient_name;
  double gradient_angle = 0, gradient_shift = 0, gradient_tint = 0;
  std::uint32_t gradient_reserved = 0;
  std::uint8_t is_gradient = 0, single_color = 0;
  std::string pattern_name;
  double elevation = 0;
  Point3 extrusion = kUnitZ;
  double pattern_angle = 0, pattern_scale = 0, pixel_size = 0;
  std::uint16_t style = 0, pattern_type = 0;
  std::uint8_t solid_fill = 0, associative = 0;
  std::uint32_t pattern_double = 0;
};
struct DwgAttribute;

struct DwgVertex {
  DwgEntityHeader header;
  Point3 location;
  double bulge = 0, tangent_direction = 0, start_width = 0, end_width = 0;
  std::array<std::int16_t, 4> face_indices{};
  std::uint8_t flags = 0;
};

struct DwgAttribute {
  std::optional<Point2> alignment_point;
  double elevation = 0;
  DwgEntityHeader header;
  std::string text, tag, prompt;
  Point3 insertion_point;
  double height = 0, rotation = 0, width_factor = 1.0, oblique_angle = 0;
  Point3 extrusion = kUnitZ;
  double thickness = 0;
  std::uint64_t style_handle = 0;
  std::uint8_t flags = 0;
  std::int16_t field_length = 0;
  std::int16_t generation = 0;
  std::uint16_t horizontal_alignment = 0, vertical_alignment = 0;
  bool is_definition = false;
  std::uint8_t version = 0;
};

struct DwgInsert {
  DwgEntityHeader header;
  std::vector<DwgAttribute> attributes;  // not filled by the reader: ATTRIBs are entities of their own
  Point3 insertion_point;
  Point3 scale{1, 1, 1};
  double rotation = 0;
  Point3 extrusion = kUnitZ;
  std::uint64_t block_handle = 0;
  double column_spacing = 0, row_spacing = 0;
  std::int16_t column_count = 1, row_count = 1;
  std::uint8_t has_attributes = 0;
};

struct DwgPolyline {
  DwgEntityHeader header;
  std::vector<DwgVertex> vertices;  // not filled by the reader: VERTEX records are entities of their own
  double elevation = 0, start_width = 0, end_width = 0, thickness = 0;
  Point3 extrusion = kUnitZ;
  std::int16_t flags = 0, curve_type = 0;
  std::uint8_t kind = 0;  // 0 POLYLINE_2D, 1 POLYLINE_3D
};
struct DwgLeader {
  DwgEntityHeader header;
  std::uint8_t unknown_bit = 0;
  std::uint16_t annotation_type = 3;
  std::uint16_t path_type = 0;
  std::vector<Point3> points;
  Point3 origin;
  Point3 extrusion = kUnitZ;
  Point3 x_direction{1, 0, 0};
  Point3 block_offset;
  Point3 end_point_projection;
  double dimgap = 0.625, box_height = 0, box_width = 0;
  std::uint8_t hookline_on_x_dir = 0, arrowhead_on = 0;
  std::uint16_t arrowhead_type = 0;
  double dimasz = 0.18;
  std::uint16_t byblock_color = 256;
  std::uint64_t dimstyle_handle = 0, annotation_handle = 0;
};
struct DwgMLineVertex {
  Point3 point, vertex_direction, miter_direction;
};
struct DwgMLine {
  DwgEntityHeader header;
  double scale = 0;
  std::uint8_t justification = 0;
  Point3 base_point;
  Point3 extrusion = kUnitZ;
  std::uint16_t open_closed = 0;
  std::uint8_t line_count = 0;  // lines of the style
  std::vector<DwgMLineVertex> vertices;
  // Per vertex, per style line, the parameters in stream order.
  std::vector<std::vector<std::vector<double>>> segment_parameters, area_fill_parameters;
  std::uint64_t style_handle = 0;
};
struct DwgDimension {
  DwgEntityHeader header;
  std::uint8_t kind = 0;  // 0 ordinate ... 6 diameter, 7 arc, 8 large radial
  std::string text;
  Point3 extrusion = kUnitZ;
  Point2 text_midpoint;
  double elevation = 0;
  std::uint8_t flags = 0;
  double text_rotation = 0, horizontal_direction = 0;
  Point3 insert_scale{1, 1, 1};
  double insert_rotation = 0;
  std::uint16_t attachment_point = 5, line_spacing_style = 1;
  double line_spacing_factor = 1.0, actual_measurement = 0;
  std::uint8_t unknown_bit = 0, flip_arrow_1 = 0, flip_arrow_2 = 0;
  Point2 clone_insertion_point;
  Point3 definition_point, ext_line1_point, ext_line2_point, chord_point;
  Point2 arc_point;
  double ext_line_rotation = 0, dim_rotation = 0, leader_length = 0;
  Point3 arc_center;
  std::uint8_t is_partial = 0;
  double arc_start_param = 0, arc_end_param = 0;
  std::uint8_t has_leader = 0;
  Point3 leader_point_1, leader_point_2, override_center, jog_point;
  std::uint8_t flags2 = 0;
  std::uint64_t dimstyle_handle = 0, block_handle = 0;
  // The entities of the dimension's "*D" block when its producer supplies them (a writer builds
  // the block from them); the reader leaves it absent.
  std::optional<std::vector<DwgBlockEntity>> block_entities;
  RawRecord raw;                    // class-based kinds (arc, large radial)
  std::uint16_t class_number = 0;
};
struct DwgOle2Frame {
  DwgEntityHeader header;
  std::vector<std::uint8_t> data;
  std::int16_t ole_type = 0;
  std::int16_t mode = 0;
  std::uint8_t unknown_byte = 0;
};
struct DwgTolerance {
  DwgEntityHeader header;
  std::string text;
  Point3 insertion_point;
  Point3 direction{1, 0, 0};
  Point3 extrusion = kUnitZ;
  std::uint64_t dimstyle_handle = 0;
  double height = 0, dimgap = 0;
  std::int16_t unknown_short = 0;
};
struct ClipRectangle {
  double x1 = -0.5, y1 = -0.5, x2 = 0.5, y2 = 0.5;
  bool operator==(const ClipRectangle&) const = default;
};
// The body shared by IMAGE and WIPEOUT; the tag keeps the two kinds distinct types.
template <int Tag>
struct DwgRaster {
  std::variant<ClipRectangle, std::vector<Point2>> clip_boundary;  // rectangle, or polygon
  DwgEntityHeader header;
  Point3 insertion_point;
  Point3 u_vector{1, 0, 0}, v_vector{0, 1, 0};
  double size_u = 1.0, size_v = 1.0;
  std::uint32_t class_version = 0;
  std::uint16_t display_props = 7;
  std::uint8_t clipping = 0, brightness = 50, contrast = 50, fade = 0;
  std::uint64_t imagedef_handle = 0, imagedef_reactor_handle = 0;
  RawRecord raw;
  std::uint16_t class_number = 0;
};
using DwgImage = DwgRaster<24>;
using DwgWipeout = DwgRaster<25>;
struct DwgOleFrame {
  DwgEntityHeader header;
  std::vector<std::uint8_t> data;
  std::int16_t flags = 0;
};
struct DwgPolyfaceMesh {
  DwgEntityHeader header;
  std::vector<DwgVertex> vertices;
  std::vector<std::array<std::int16_t, 4>> faces;
  std::int16_t vertex_count = 0, face_count = 0;
};
struct DwgPolygonMesh {
  DwgEntityHeader header;
  std::vector<DwgVertex> vertices;
  std::int16_t flags = 0, curve_type = 0, m_vertex_count = 0, n_vertex_count = 0, m_density = 0, n_density = 0;
};
struct DwgViewport {
  DwgEntityHeader header;
  std::vector<std::uint8_t> tail_bits;  // the record's bits after the decoded fields, one per byte
  std::vector<std::uint64_t> frozen_layer_handles;
  std::string style_sheet;
  Point3 center;
  double width = 0, height = 0;
  Point3 view_target, view_direction;
  double twist_angle = 0, view_height = 0, lens_length = 0, front_clip = 0, back_clip = 0, snap_angle = 0;
  Point2 view_center, snap_base, snap_spacing, grid_spacing;
  std::uint64_t named_ucs_handle = 0, base_ucs_handle = 0, clip_boundary_handle = 0, background_handle = 0,
                visual_style_handle = 0, shade_plot_handle = 0, sun_handle = 0;
  std::int32_t frozen_layer_count = 0;
  std::int32_t status_flags = 0;
  std::int16_t circle_zoom = 0;
  std::int16_t grid_major = 0;
  std::int16_t ucs_per_viewport = 0;
  std::uint8_t ucs_at_origin = 0;
  std::uint8_t render_mode = 0;
};
struct DwgLight {
  DwgEntityHeader header;
  std::uint32_t class_version = 0;
  std::string name;
  std::uint32_t light_type = 1;
  std::uint8_t is_on = 1;
  std::uint32_t color_value = 0;
  std::uint8_t plot_glyph = 0;
  double intensity = 1.0;
  Point3 position, target;
  std::uint32_t attenuation_type = 0;
  std::uint8_t use_attenuation_limits = 0;
  double attenuation_start = 0, attenuation_end = 0, hotspot_angle = 0, falloff_angle = 0;
  std::uint8_t cast_shadows = 0;
  std::uint32_t shadow_type = 0;
  std::uint16_t shadow_map_size = 0;
  std::uint8_t shadow_softness = 0;
  RawRecord raw;
  std::uint16_t class_number = 0;
};
struct DwgHelix {
  DwgEntityHeader header;
  RawRecord raw;
  std::uint16_t class_number = 0;
  std::uint32_t major_version = 0, maint_version = 0;
  Point3 axis_base_point, start_point, axis_vector;
  double radius = 0, turns = 0, turn_height = 0;
  std::uint8_t handedness = 1;
  std::uint8_t constraint_type = 0;
  std::uint8_t decoded = 0;
};
struct DwgMesh {
  DwgEntityHeader header;
  std::uint16_t version = 0;
  std::uint8_t blend_crease = 0;
  std::uint32_t subdivision_level = 0;
  std::vector<Point3> vertices;
  std::vector<std::int32_t> face_list;  // as stored: a count, then that many vertex indexes, per face
  std::vector<std::pair<std::int32_t, std::int32_t>> edges;
  std::vector<double> creases;
  std::uint8_t decoded = 0;
  RawRecord raw;
  std::uint16_t class_number = 0;
};
struct DwgSection {
  DwgEntityHeader header;
  std::uint32_t state = 0, flags = 0;
  std::string name;
  Point3 vertical_direction;
  double top_height = 0, bottom_height = 0;
  std::uint16_t indicator_transparency = 0;
  DwgColor indicator_color;
  std::vector<Point3> vertices, back_line_vertices;
  std::uint8_t decoded = 0;
  RawRecord raw;
  std::uint16_t class_number = 0;
};
struct RawEedEntry {
  std::uint64_t app_handle = 0;
  std::vector<std::uint8_t> data;
};

struct DwgSurface {
  DwgEntityHeader header;
  std::vector<std::uint8_t> modeler_data;
  RawRecord raw;
  std::uint16_t class_number = 0;  // the record's type code
  std::uint16_t format_version = 0;
  std::uint8_t decoded = 1;
  std::uint8_t is_empty = 1;
  std::uint8_t surface_kind = 0;  // 0 SURFACE ... 6 NURBSURFACE
  std::vector<RawEedEntry> raw_eed;
};
using DwgField = DwgPending<36>;
// A colour as multileaders store it: index, true-colour value and flag byte.
struct DwgPlainColor {
  std::uint16_t index = 256;
  std::uint32_t rgb = 0xC0000000;
  std::uint8_t flags = 0;
  bool operator==(const DwgPlainColor&) const = default;
};
using BreakPair = std::pair<Point3, Point3>;  // start, end
struct DwgMLeaderLine {
  std::vector<Point3> points;
  std::optional<std::vector<BreakPair>> break_pairs;
  std::uint32_t break_info_count = 0, segment_index = 0;
  std::uint64_t reserved = 0;
  std::uint64_t arrow_head_handle = 0;
  double arrow_size = 0;
  std::uint64_t extra_handle = 0;
  std::uint32_t line_index = 0, line_weight = 0, flags = 0;
  std::uint16_t leader_type = 0, color_index = 256;
};
struct DwgMLeaderRoot {
  std::vector<BreakPair> break_pairs;
  std::vector<DwgMLeaderLine> lines;
  Point3 connection_point, direction;
  double landing_distance = 0;
  std::uint32_t leader_index = 0;
  std::uint16_t attachment_direction = 0;
  std::uint8_t is_content_valid = 0, unknown_flag = 0;
};
struct DwgMLeaderContext {
  std::vector<DwgMLeaderRoot> roots;
  double overall_scale = 1.0;
  Point3 content_base_point;
  double text_height = 0, arrow_head_size = 0, landing_gap = 0;
  std::uint16_t text_left_attachment = 0, text_right_attachment = 0, text_alignment = 0, block_connection_type = 0;
  std::uint8_t has_text_content = 0;
  std::string label_text;
  Point3 text_normal;
  Point3 text_location;  // also the block location
  Point3 text_direction{1, 0, 0};
  double text_rotation = 0;  // also the block rotation
  double boundary_width = 0, boundary_height = 0, line_spacing_factor = 1.0;
  std::uint16_t line_spacing_style = 0;
  DwgPlainColor text_color;
  std::uint16_t text_flow_alignment = 0, flow_direction = 0;
  DwgPlainColor background_color;
  double background_scale_factor = 1.5;
  std::uint32_t background_transparency = 0;
  std::uint8_t background_enabled = 0, background_mask_fill = 0;
  std::uint16_t column_type = 0;
  std::uint8_t text_height_automatic = 0;
  double column_width = 0, column_gutter = 0;
  std::uint8_t column_flow_reversed = 0;
  std::vector<double> column_sizes;
  std::uint8_t word_break = 0, text_unknown_bit = 0;
  std::uint8_t has_block_content = 0;
  Point3 block_normal = kUnitZ;
  Point3 block_scale{1, 1, 1};
  DwgPlainColor block_color;
  std::array<double, 16> block_transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Point3 base_point, base_direction, base_vertical;
  std::uint8_t normal_reversed = 0;
  std::uint16_t text_top_attachment = 0, text_bottom_attachment = 0;
};
struct DwgMLeaderBlockLabel {
  std::uint64_t attribute_definition = 0;   // the ATTDEF the label fills
  double width = 0;
  std::string label_text;
  std::uint16_t ui_index = 0;
};
struct DwgMLeader {
  DwgEntityHeader header;
  std::uint16_t class_version = 2;
  DwgMLeaderContext context;
  std::uint32_t property_override_flag = 0;
  std::uint16_t leader_type = 0;
  DwgPlainColor leader_line_color;
  std::int32_t leader_line_weight = -1;
  std::uint8_t enable_landing = 1, enable_dogleg = 1;
  double dogleg_length = 0, arrow_head_size = 0;
  std::uint16_t content_type = 0, text_left_attachment = 0, text_right_attachment = 0, text_angle_type = 0,
                text_alignment = 0;
  DwgPlainColor text_color;
  std::uint8_t enable_frame_text = 0;
  DwgPlainColor block_content_color;
  Point3 block_content_scale{1, 1, 1};
  double block_content_rotation = 0;
  std::uint16_t block_content_connection_type = 0;
  std::uint8_t enable_annotation_scale = 0;
  std::vector<std::uint8_t> arrow_head_is_default;
  std::vector<DwgMLeaderBlockLabel> block_labels;
  std::uint8_t text_direction_negative = 0;
  std::uint16_t text_align_in_ipe = 0, text_attachment_point = 0;
  double scale_factor = 0;
  std::uint16_t text_attachment_direction = 0, text_top_attachment = 0, text_bottom_attachment = 0;
  std::uint8_t leader_extended_to_text = 0;
  std::uint64_t text_style_handle = 0, arrow_head_handle = 0, mleader_style_handle = 0, block_handle = 0;
  std::uint64_t leader_linetype_handle = 0;
  std::vector<std::uint64_t> arrow_head_overrides;   // one per arrowhead override, in record order
  // Every member was decoded; only then (and with a class number of 500 or more) may a writer
  // encode the value from its members rather than from `raw`.
  bool decoded = false;
  RawRecord raw;
  std::uint16_t class_number = 0;
};
struct DwgTableCellOverrides {
  std::uint32_t override_flags = 0;
  std::uint8_t virtual_edge = 0;
  std::uint16_t alignment = 0;
  bool background_fill_none = false;
  CellColor background_color, content_color;
  std::uint64_t text_style_handle = 0;
  double text_height = 0;
  CellColor top_color, right_color, bottom_color, left_color;
  std::int16_t top_lineweight = 0, right_lineweight = 0, bottom_lineweight = 0, left_lineweight = 0;
  std::int16_t top_visibility = 0, right_visibility = 0, bottom_visibility = 0, left_visibility = 0;
};
struct DwgTableOverrides {
  std::uint32_t override_flags = 0;
  bool title_suppressed = false;
  std::uint16_t flow_direction = 0;
  double horizontal_margin = 0, vertical_margin = 0;
  CellColor title_row_color, header_row_color, data_row_color;
  bool title_fill_none = false, header_fill_none = false, data_fill_none = false;
  CellColor title_fill_color, header_fill_color, data_fill_color;
  std::uint16_t title_alignment = 0, header_alignment = 0, data_alignment = 0;
  std::uint64_t title_text_style = 0, header_text_style = 0, data_text_style = 0;
  double title_row_height = 0, header_row_height = 0, data_row_height = 0;
};
struct DwgBorderColorOverrides {
  std::uint32_t flags = 0;
  std::array<std::optional<CellColor>, 18> colors{};
};
struct DwgBorderValueOverrides {
  std::uint32_t flags = 0;
  std::array<std::optional<std::int16_t>, 18> values{};
};
struct DwgCellAttribute {
  std::uint64_t attdef_handle = 0;
  std::string text;
  std::int16_t index = 0;
};
struct DwgTableCell {
  std::uint16_t cell_type = 1;  // 1 text, 2 block
  std::uint8_t flags = 0;
  bool merged = false, autofit = false;
  std::uint32_t merged_width = 1, merged_height = 1;
  double rotation = 0;
  std::uint64_t content_handle = 0;
  std::string text;
  double block_scale = 1.0;
  std::vector<DwgCellAttribute> attributes;
  std::optional<DwgTableCellOverrides> overrides;
};
struct DwgTableValue {
  std::uint32_t flags = 0, data_type = 0;
  double number = 0;
  std::uint64_t handle = 0;
  std::uint32_t unit_type = 0;
  std::string format, text;
};
struct DwgCustomDataItem {
  std::string name;
  DwgTableValue value;
};
struct DwgContentAttribute {
  std::uint64_t attdef_handle = 0;
  std::string text;
  std::uint32_t trailing_value = 0;
};
struct DwgCellContent {
  std::uint8_t content_type = 0;  // 0 empty, 1 value, 2 field, 3 block
  DwgTableValue value;
  std::uint64_t field_handle = 0, block_handle = 0;
  std::vector<DwgContentAttribute> attributes;
  bool has_format = false;
  ContentFormat format;
};
struct DwgCellGeometry {
  std::array<double, 10> values{};
  std::uint32_t trailing_value = 0;
};
struct DwgContentCell {
  std::uint32_t flags = 0;
  std::string tooltip;
  std::uint32_t custom_data = 0;
  std::vector<DwgCustomDataItem> custom_items;
  bool has_linked_data = false;
  std::uint64_t data_link_handle = 0;
  std::uint32_t linked_rows = 0, linked_columns = 0, linked_value = 0;
  std::vector<DwgCellContent> contents;
  CellStyle cell_style;
  std::uint32_t style_id = 0;
  bool has_geometry = false;
  std::uint32_t geometry_flags = 0;
  double geometry_width = 0, geometry_height = 0;
  std::uint32_t geometry_record_flag = 0;
  std::uint64_t geometry_handle = 0;
  std::optional<DwgCellGeometry> geometry;
};
struct DwgTableColumn {
  std::string name;
  std::uint32_t custom_data = 0;
  std::vector<DwgCustomDataItem> custom_items;
  CellStyle cell_style;
  std::uint32_t style_id = 0;
  double width = 0;
};
struct DwgTableRow {
  std::vector<DwgContentCell> cells;
  std::uint32_t custom_data = 0;
  std::vector<DwgCustomDataItem> custom_items;
  CellStyle cell_style;
  std::uint32_t style_id = 0;
  double height = 0;
};
struct DwgMergedRange {
  std::uint32_t top_row = 0, left_column = 0, bottom_row = 0, right_column = 0;
};
struct DwgBreakHeight {
  Point3 position;
  double height = 0;
  std::uint32_t flags = 0;
};
struct DwgBreakRowRange {
  Point3 position;
  std::uint32_t start_row = 0, end_row = 0;
};
struct DwgTableContent {
  std::uint8_t preamble_byte = 0;
  std::uint64_t preamble_handle = 0;
  std::uint32_t preamble_value = 0;
  bool preamble_flag = false;
  std::uint32_t preamble_value2 = 0;
  std::string name, description;
  std::vector<DwgTableColumn> columns;
  std::vector<DwgTableRow> rows;
  std::vector<std::uint64_t> field_refs;
  CellStyle cell_style;
  std::vector<DwgMergedRange> merged_ranges;
  std::uint64_t table_style_handle = 0;
  std::uint16_t trailer_short = 0;
  Point3 direction;
  bool has_break_data = false;
  std::uint32_t break_flags = 0, break_flow_direction = 0;
  double break_spacing = 0;
  std::uint32_t break_value1 = 0, break_value2 = 0;
  std::vector<DwgBreakHeight> break_heights;
  std::vector<DwgBreakRowRange> break_row_ranges;
};
struct DwgTable {
  DwgEntityHeader header;
  Point3 insertion_point;
  Point3 scale{1, 1, 1};
  double rotation = 0;
  Point3 extrusion = kUnitZ;
  bool has_attribs = false;
  std::uint64_t block_header_handle = 0;
  std::uint16_t table_value_flags = 0;
  Point3 horizontal_direction{1, 0, 0};
  std::uint64_t table_style_handle = 0;
  std::vector<double> column_widths, row_heights;
  std::vector<DwgTableCell> cells;  // before R2010: row by row, each row left to right
  std::optional<DwgTableOverrides> table_overrides;
  std::optional<DwgBorderColorOverrides> border_color_overrides;
  std::optional<DwgBorderValueOverrides> border_lineweight_overrides, border_visibility_overrides;
  std::optional<DwgTableContent> content;  // R2010 and later
  // The contents of the table's anonymous block, copied with the table.
  std::vector<DwgBlockEntity> block_entities;
  // The members were decoded or built completely; otherwise only `raw` may be written.
  bool decoded = false;
  RawRecord raw;
  std::uint16_t class_number = 0;
};
struct DwgAcis {
  DwgEntityHeader header;
  std::vector<std::uint8_t> modeler_data;
  RawRecord raw;
  std::uint16_t format_version = 1;
  std::uint8_t is_empty = 1;
  std::uint8_t unknown_bit = 0;
  std::uint8_t modeler_kind = 0;  // 0 REGION, 1 3DSOLID, 2 BODY
};

using DwgEntity = std::variant<DwgLine, DwgCircle, DwgArc, DwgPoint, DwgText, DwgMText, DwgEllipse, DwgLwPolyline,
                               DwgSpline, DwgHatch, DwgSolid, DwgFace3D, DwgInsert, DwgVertex, DwgPolyline,
                               DwgAttribute, DwgXLine, DwgRay, DwgTrace, DwgLeader, DwgMLine, DwgDimension,
                               DwgOle2Frame, DwgTolerance, DwgImage, DwgWipeout, DwgShape, DwgOleFrame,
                               DwgPolyfaceMesh, DwgPolygonMesh, DwgViewport, DwgLight, DwgHelix, DwgMesh, DwgSection,
                               DwgSurface, DwgField, kit::Box<DwgMLeader>, kit::Box<DwgTable>, DwgAcis, DwgUnknown>;
static_assert(std::variant_size_v<DwgEntity> == 41);

struct DwgBlockEntity {
  DwgEntity entity;
};

// The header inside any alternative.
[[nodiscard]] const DwgEntityHeader& common(const DwgEntity& entity);
[[nodiscard]] DwgEntityHeader& common(DwgEntity& entity);

// "LINE", "CIRCLE", ... for the decoded alternative (Unknown: "UNKNOWN").
[[nodiscard]] std::string_view alternative_name(const DwgEntity& entity);

// The surface kind of a class DXF name (SURFACE 0 ... NURBSURFACE 6), or nullopt.
[[nodiscard]] std::optional<std::uint8_t> surface_kind_from_class_name(std::string_view name);

// The faces of a MESH's stored face list (per face: a count, then that many vertex indexes); a
// count below 1 gives an empty face, and a face the list does not hold completely is dropped.
[[nodiscard]] std::vector<std::vector<std::int32_t>> split_mesh_faces(std::span<const std::int32_t> face_list);

// The leader's vertices with the start of its hook line inserted before the last vertex, when it
// has an annotation and its last segment does not already run along its horizontal direction.
[[nodiscard]] std::vector<Point3> leader_points_with_hook(const DwgLeader& leader, double hook_length);

}  // namespace brenk::entities
