#pragma once
// The entity records the readers build. Plain structures: the first member is the common
// header, then the record's own members in declaration order. Copies are deep.
#include <tarsk/entities/common.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarsk {

enum class TextHAlign : std::uint8_t { Left = 0, Center = 1, Right = 2, Aligned = 3, Middle = 4, Fit = 5 };
enum class TextVAlign : std::uint8_t { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

struct Line {
  EntityCommon common;
  Point3D start;
  Point3D end;
  double thickness = 0.0;
  bool operator==(const Line&) const = default;
};

struct Point {
  EntityCommon common;
  Point3D location;
  double thickness = 0.0;
  double angle = 0.0;
  bool operator==(const Point&) const = default;
};

struct Circle {
  EntityCommon common;
  Point3D center;
  double radius = 0.0;
  double thickness = 0.0;
  bool operator==(const Circle&) const = default;
};

struct Arc {
  EntityCommon common;
  Point3D center;
  double radius = 0.0;
  double start_angle = 0.0;   // degrees, counter-clockwise
  double end_angle = 360.0;
  double thickness = 0.0;
  bool operator==(const Arc&) const = default;
};

struct Text {
  EntityCommon common;
  Point3D position;
  std::optional<Point3D> alignment_point;
  double height = 2.5;
  std::string content;
  double rotation = 0.0;   // degrees
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  std::string style = "STANDARD";
  TextHAlign halign = TextHAlign::Left;
  TextVAlign valign = TextVAlign::Baseline;
  bool backward = false;
  bool upside_down = false;
  double thickness = 0.0;
  bool operator==(const Text&) const = default;
};

// SOLID and TRACE share their members but stay distinct types.
struct Solid {
  EntityCommon common;
  Point3D corner1, corner2, corner3, corner4;
  double thickness = 0.0;
  bool operator==(const Solid&) const = default;
};
struct Trace {
  EntityCommon common;
  Point3D corner1, corner2, corner3, corner4;
  double thickness = 0.0;
  bool operator==(const Trace&) const = default;
};

struct Attrib {
  EntityCommon common;
  Point3D position;
  double height = 2.5;
  std::string value;
  std::string tag;
  std::int16_t flags = 0;
  double rotation = 0.0;
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  std::string style_name = "STANDARD";
  std::int16_t text_flags = 0;
  TextHAlign halign = TextHAlign::Left;
  TextVAlign valign = TextVAlign::Baseline;
  std::optional<Point3D> second_point;
  std::int16_t field_length = 0;
  bool lock_position = false;
  std::vector<RawPair> embedded_data;
  bool operator==(const Attrib&) const = default;
};

struct AttDef {
  EntityCommon common;
  Point3D position;
  double height = 2.5;
  std::string default_value;
  std::string tag;
  std::string prompt;
  std::int16_t flags = 0;
  double rotation = 0.0;
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  std::string style_name = "STANDARD";
  std::int16_t text_flags = 0;
  TextHAlign halign = TextHAlign::Left;
  TextVAlign valign = TextVAlign::Baseline;
  std::optional<Point3D> second_point;
  std::int16_t field_length = 0;
  bool lock_position = false;
  std::vector<RawPair> embedded_data;
  bool operator==(const AttDef&) const = default;
};

struct Insert {
  EntityCommon common;
  std::string block_name;
  Point3D position;
  double x_scale = 1.0;
  double y_scale = 1.0;
  double z_scale = 1.0;
  double rotation = 0.0;   // degrees
  std::uint16_t column_count = 1;
  std::uint16_t row_count = 1;
  double column_spacing = 0.0;
  double row_spacing = 0.0;
  bool has_attributes = false;
  std::vector<Attrib> attributes;
  bool operator==(const Insert&) const = default;
};

struct Vertex {
  EntityCommon common;
  Point3D location;
  double bulge = 0.0;
  double start_width = 0.0;
  double end_width = 0.0;
  std::int16_t flags = 0;
  std::array<std::int16_t, 4> face_indices{0, 0, 0, 0};
  double tangent_direction = 0.0;

  // Whether this VERTEX is a face record of a polyface mesh: the exact subclass marker
  // "AcDbFaceRecord", else flag 128 with flag 64 clear or any face index set.
  [[nodiscard]] bool is_face_record() const;
  bool operator==(const Vertex&) const = default;
};

struct LwPolyline;

enum class PolylineType : std::uint8_t { Polyline2D = 0, Polyline3D = 1, PolygonMesh = 2, PolyfaceMesh = 3 };

struct Polyline {
  EntityCommon common;
  std::vector<Vertex> vertices;
  PolylineType polyline_type = PolylineType::Polyline2D;
  bool closed = false;
  bool ltype_generation = false;
  double start_width = 0.0;
  double end_width = 0.0;
  double elevation = 0.0;
  double thickness = 0.0;
  std::uint16_t mesh_m_count = 0;
  std::uint16_t mesh_n_count = 0;
  std::int16_t vertices_follow = 0;
  std::int16_t smooth_m_density = 0;
  std::int16_t smooth_n_density = 0;
  std::int16_t surface_type = 0;

  // The old-style form of a lightweight polyline (writers for R14 and older): the source's
  // header, one Vertex per LwVertex at the source's elevation, closed from flag bit 1 and
  // linetype generation from bit 128, both widths the constant width.
  [[nodiscard]] static Polyline from_lwpolyline(const LwPolyline& source);
  bool operator==(const Polyline&) const = default;
};

struct LwVertex {
  double x = 0.0;
  double y = 0.0;
  double bulge = 0.0;
  double start_width = 0.0;
  double end_width = 0.0;
  std::optional<std::int32_t> vertex_id;
  bool operator==(const LwVertex&) const = default;
};

struct LwPolyline {
  EntityCommon common;
  std::uint64_t vertex_count = 0;
  std::int32_t flag = 0;
  double const_width = 0.0;
  double elevation = 0.0;
  double thickness = 0.0;
  Point3D extrusion{0.0, 0.0, 1.0};
  std::vector<LwVertex> vertices;
  bool operator==(const LwPolyline&) const = default;
};

struct Face3D {
  EntityCommon common;
  Point3D corner1, corner2, corner3, corner4;
  std::int16_t edge_flags = 0;   // invisible-edge bits
  bool operator==(const Face3D&) const = default;
};

enum class DimensionType : std::uint8_t {
  Linear = 0, Aligned = 1, Angular = 2, Diameter = 3, Radius = 4, Angular3Point = 5, Ordinate = 6, ArcLength = 8,
};

struct DimensionFlags {
  bool block_exclusive = false;
  bool ordinate_y_type = false;
  bool user_text_position = false;
  bool operator==(const DimensionFlags&) const = default;
};

struct Dimension {
  EntityCommon common;
  std::string block_name;
  Point3D definition_point;
  Point3D text_midpoint;
  DimensionType dimension_type = DimensionType::Linear;
  DimensionFlags flags;
  std::string text;
  std::string style_name = "STANDARD";
  double text_rotation = 0.0;
  double rotation = 0.0;
  Point3D ext_line1_start;
  Point3D ext_line2_start;
  Point3D chord_point;
  Point3D arc_center;
  bool arc_has_leader = false;
  bool jogged = false;
  Point3D jog_override_center;
  double jog_angle = 0.7853981633974483;
  double leader_length = 0.0;
  double horizontal_direction = 0.0;
  Point3D arc_end_point;
  std::int16_t attachment_point = 5;
  std::int16_t line_spacing_style = 1;
  double line_spacing_factor = 1.0;
  double actual_measurement = 0.0;
  bool flip_arrow_1 = false;
  bool flip_arrow_2 = false;
  std::optional<std::int16_t> text_color_override;
  std::optional<std::int16_t> dim_line_color_override;
  std::optional<std::int16_t> ext_line_color_override;
  bool suppress_ext1 = false;
  bool suppress_ext2 = false;
  bool text_inside = false;
  bool text_outside = false;
  std::int16_t raw_dim_type = 0;
  std::vector<RawPair> raw_pairs;

  Dimension() = default;
  // An arc-length dimension (ARC_DIMENSION): arc centre, both extension-line points, definition
  // point; every other member at its default.
  Dimension(Point3D arc_center_point, Point3D ext1, Point3D ext2, Point3D definition);
  [[nodiscard]] static Dimension linear(Point3D definition, Point3D ext1, Point3D ext2);
  // The centre goes into both the definition point and the first extension-line point.
  [[nodiscard]] static Dimension radius(Point3D center, Point3D chord);
  [[nodiscard]] static Dimension diameter(Point3D definition, Point3D chord);
  bool operator==(const Dimension&) const = default;
};

enum class MTextAttachment : std::uint8_t {
  TopLeft = 1, TopCenter = 2, TopRight = 3, MiddleLeft = 4, MiddleCenter = 5, MiddleRight = 6,
  BottomLeft = 7, BottomCenter = 8, BottomRight = 9,
};
enum class MTextDrawingDirection : std::uint8_t { LeftToRight = 1, TopToBottom = 3, ByStyle = 5 };

struct MText {
  EntityCommon common;
  Point3D position;
  double height = 2.5;
  double width = 0.0;
  MTextAttachment attachment = MTextAttachment::TopLeft;
  MTextDrawingDirection direction = MTextDrawingDirection::LeftToRight;
  std::string content;
  std::string style = "STANDARD";
  double rotation = 0.0;   // radians
  std::int16_t line_spacing_style = 1;
  double line_spacing_factor = 1.0;
  Point3D extrusion{0.0, 0.0, 1.0};
  std::optional<Point3D> x_axis_direction;
  std::int16_t background_fill = 0;
  std::int16_t bg_fill_color = 0;
  std::optional<std::int32_t> bg_fill_true_color;
  std::optional<std::string> bg_fill_color_name;
  double bg_fill_scale = 1.5;
  std::int32_t bg_fill_transparency = 0;
  std::int16_t column_type = 0;
  std::int16_t column_count = 0;
  bool column_flow_reversed = false;
  bool column_auto_height = false;
  double column_width = 0.0;
  double column_gutter = 0.0;
  double defined_height = 0.0;
  std::vector<RawPair> trailing_data;
  bool operator==(const MText&) const = default;
};

struct Viewport {
  EntityCommon common;
  Point3D center;
  double width = 100.0;
  double height = 100.0;
  std::int16_t status = 0;
  std::int16_t id = 0;
  Point3D view_center;
  Point3D snap_base;
  Point3D snap_spacing{10.0, 10.0, 0.0};
  Point3D grid_spacing{10.0, 10.0, 0.0};
  Point3D view_direction{0.0, 0.0, 1.0};
  Point3D view_target;
  double lens_length = 50.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  double view_height = 100.0;
  double snap_angle = 0.0;
  double twist_angle = 0.0;
  std::vector<std::string> frozen_layer_handles;
  std::vector<std::string> frozen_layer_names;
  std::vector<RawPair> extra_codes;
  bool operator==(const Viewport&) const = default;
};

struct Ray {
  EntityCommon common;
  Point3D start;
  Point3D direction;
  bool operator==(const Ray&) const = default;
};

struct XLine {
  EntityCommon common;
  Point3D base_point;
  Point3D direction;
  bool operator==(const XLine&) const = default;
};

enum class ShadowType : std::uint8_t { RayTraced = 0, ShadowMaps = 1 };

struct Sun {
  EntityCommon common;
  double intensity = 1.0;
  bool is_on = true;
  bool cast_shadows = true;
  std::int32_t julian_day = 2458484;
  std::int32_t time = 43200;
  bool daylight_savings = false;
  ShadowType shadow_type = ShadowType::RayTraced;
  std::int32_t shadow_map_size = 256;
  std::int16_t shadow_softness = 1;
  std::int16_t color_index = 7;
  std::optional<std::uint32_t> color_rgb = 0xFFFFFFu;
  Point3D direction{-1.0, -1.0, -1.0};
  double latitude = 37.795;
  double longitude = -122.394;
  double north_direction = 0.0;
  double time_zone = -8.0;
  bool operator==(const Sun&) const = default;
};

struct GeoPositionMarker {
  EntityCommon common;
  std::int32_t class_version = 0;
  Point3D position;
  double radius = 1.0;
  std::string notes;
  double landing_gap = 0.0;
  bool mtext_visible = false;
  std::int16_t text_alignment = 0;
  bool enable_frame_text = false;
  std::vector<RawPair> proxy_graphics;
  bool operator==(const GeoPositionMarker&) const = default;
};

inline constexpr std::array<double, 12> kIdentityTransform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

struct CoordinationModel {
  EntityCommon common;
  Handle definition_handle = 0;
  Point3D insertion_point;
  double scale_x = 1.0;
  double scale_y = 1.0;
  double scale_z = 1.0;
  double rotation = 0.0;   // radians
  std::array<double, 12> transform_matrix = kIdentityTransform;
  bool operator==(const CoordinationModel&) const = default;
};

struct NavisworksModel {
  EntityCommon common;
  Handle definition_handle = 0;
  Point3D insertion_point;
  double scale_x = 1.0;
  double scale_y = 1.0;
  double scale_z = 1.0;
  double rotation = 0.0;   // radians
  std::array<double, 12> transform_matrix = kIdentityTransform;
  std::string file_path;
  bool file_found = false;
  bool operator==(const NavisworksModel&) const = default;
};

struct MeshFace {
  std::vector<std::int32_t> vertex_indices;
  bool operator==(const MeshFace&) const = default;
};
struct MeshEdge {
  std::uint32_t start_vertex = 0;
  std::uint32_t end_vertex = 0;
  double crease = 0.0;
  bool operator==(const MeshEdge&) const = default;
};

struct Mesh {
  EntityCommon common;
  std::int16_t version = 2;
  bool blend_crease = false;
  std::int32_t subdivision_level = 0;
  std::vector<Point3D> vertices;
  std::vector<MeshFace> faces;
  std::vector<MeshEdge> edges;
  std::vector<RawPair> property_overrides;

  Mesh() = default;
  Mesh(std::vector<Point3D> mesh_vertices, std::vector<MeshFace> mesh_faces)
      : vertices(std::move(mesh_vertices)), faces(std::move(mesh_faces)) {}
  bool operator==(const Mesh&) const = default;
};

// Kept for entity kinds this reader does not model: the type name and every pair that is not a
// common code, in file order, so nothing of the entity is lost.
struct ProxyEntity {
  EntityCommon common;
  std::string original_type;
  std::vector<RawPair> raw_data;
  std::vector<std::uint8_t> graphics_data;
  std::string class_name;
  std::int32_t proxy_id = 0;
  std::int32_t proxy_flags = 0;
  bool operator==(const ProxyEntity&) const = default;
};

struct ImageFlags {
  bool show_image = false;
  bool show_when_not_aligned = false;
  bool use_clipping = false;
  bool transparency = false;
  bool operator==(const ImageFlags&) const = default;
};
enum class ClipBoundaryType : std::uint8_t { Rectangular = 0, Polygonal = 1 };

struct Image {
  EntityCommon common;
  Point3D insertion_point;
  Point3D u_vector;
  Point3D v_vector;
  double image_size_u = 0.0;
  double image_size_v = 0.0;
  ImageFlags flags;
  ClipBoundaryType clip_boundary_type = ClipBoundaryType::Rectangular;
  std::vector<Point3D> clip_vertices;
  bool clipping_on = false;
  bool clip_mode = false;
  std::int16_t brightness = 50;
  std::int16_t contrast = 50;
  std::int16_t fade = 0;
  Handle image_def_handle = 0;
  Handle image_def_reactor_handle = 0;
  std::int32_t class_version = 0;
  std::vector<std::string> binary_data;
  std::optional<std::uint64_t> binary_data_size;
  bool operator==(const Image&) const = default;
};

struct Wipeout {
  EntityCommon common;
  Point3D insertion_point;
  Point3D u_vector;
  Point3D v_vector;
  double image_size_u = 0.0;
  double image_size_v = 0.0;
  std::int16_t clipping_boundary_type = 0;
  std::vector<Point3D> clip_vertices;
  bool clipping_on = false;
  bool clip_mode = false;
  std::int16_t brightness = 50;
  std::int16_t contrast = 50;
  std::int16_t fade = 0;
  bool show_frame = false;
  Handle image_def_handle = 0;
  Handle image_def_reactor_handle = 0;
  bool operator==(const Wipeout&) const = default;
};

enum class UnderlayType : std::uint8_t { Pdf = 0, Dwf = 1, Dgn = 2 };
struct UnderlayFlags {
  bool clipping_on = false;
  bool is_on = true;
  bool monochrome = false;
  bool adjust_for_background = false;
  bool clip_inside = false;
  bool operator==(const UnderlayFlags&) const = default;
};

struct Underlay {
  EntityCommon common;
  UnderlayType underlay_type = UnderlayType::Pdf;
  Point3D insertion_point;
  Point3D scale{1.0, 1.0, 1.0};
  double rotation = 0.0;
  Point3D normal{0.0, 0.0, 1.0};
  UnderlayFlags flags;
  std::int16_t contrast = 100;
  std::int16_t fade = 0;
  Handle definition_handle = 0;
  std::vector<Point3D> boundary_points;
  bool operator==(const Underlay&) const = default;
};

enum class HelixHandedness : std::uint8_t { Left = 0, Right = 1 };
enum class HelixConstraint : std::uint8_t { ConstrainTurnHeight = 0, ConstrainTurns = 1, ConstrainHeight = 2 };

struct Helix {
  EntityCommon common;
  Point3D axis_base_point;
  Point3D start_point{1.0, 0.0, 0.0};
  Point3D axis_vector{0.0, 0.0, 1.0};
  double radius = 1.0;
  double turns = 3.0;
  double turn_height = 1.0;
  HelixHandedness handedness = HelixHandedness::Right;
  HelixConstraint constraint = HelixConstraint::ConstrainTurnHeight;
  std::int32_t major_version = 33;
  std::int32_t maint_version = 427;
  std::int32_t degree = 3;
  std::int16_t spline_flags = 0;
  std::vector<double> knots;
  std::vector<Point3D> control_points;
  bool operator==(const Helix&) const = default;
};

enum class LightType : std::uint8_t { Distant = 1, Point = 2, Spot = 3, Web = 4 };
enum class LightAttenuation : std::uint8_t { None = 0, InverseLinear = 1, InverseSquare = 2 };
enum class LightShadowType : std::uint8_t { RayTraced = 0, ShadowMaps = 1 };

struct Light {
  EntityCommon common;
  std::string name = "Light1";
  LightType light_type = LightType::Point;
  bool is_on = true;
  bool plot_glyph = false;
  double intensity = 1.0;
  Point3D position;
  Point3D target{0.0, 0.0, -1.0};
  double hotspot_angle = 45.0;   // degrees, as stored
  double falloff_angle = 50.0;
  std::int16_t color_index = 7;
  std::optional<std::uint32_t> color_rgb;
  LightAttenuation attenuation_type = LightAttenuation::None;
  double attenuation_start = 0.0;
  double attenuation_end = 0.0;
  bool use_attenuation_limits = false;
  bool cast_shadows = true;
  LightShadowType shadow_type = LightShadowType::RayTraced;
  std::int32_t shadow_map_size = 256;
  std::int16_t shadow_softness = 1;
  bool operator==(const Light&) const = default;
};

enum class CameraProjection : std::uint8_t { Perspective = 0, Orthographic = 1 };

struct Camera {
  EntityCommon common;
  std::string name = "Camera1";
  Point3D location{0.0, 0.0, 100.0};
  Point3D target;
  Point3D up_vector{0.0, 1.0, 0.0};
  double lens_length = 50.0;
  double field_of_view = 45.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  double view_height = 100.0;
  double roll_angle = 0.0;   // degrees, as stored
  CameraProjection projection = CameraProjection::Perspective;
  bool front_clip_enabled = false;
  bool back_clip_enabled = false;
  bool plot_glyph = false;
  bool operator==(const Camera&) const = default;
};

struct OleFrame {
  EntityCommon common;
  std::int16_t ole_version = 1;
  std::int32_t data_length = 0;
  std::vector<std::string> binary_data;   // 310 chunks as text, in file order
  bool operator==(const OleFrame&) const = default;
};

enum class SectionState : std::uint8_t { Plane = 1, Boundary = 2, Volume = 4 };

struct Section {
  EntityCommon common;
  SectionState state = SectionState::Plane;
  std::int32_t flags = 0;
  std::string name = "Section1";
  Point3D vertical_direction{0.0, 0.0, 1.0};
  std::vector<Point3D> vertices{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, {0.0, 1.0, 0.0}};
  std::vector<Point3D> back_line_vertices;
  double top_height = 0.0;
  double bottom_height = 0.0;
  std::int16_t indicator_transparency = 70;
  std::int16_t indicator_color = 1;
  std::optional<std::int32_t> indicator_true_color;
  bool operator==(const Section&) const = default;
};

enum class CenterlineType : std::uint8_t { BetweenLines = 0, AngleBisector = 1 };

struct Centerline {
  EntityCommon common;
  CenterlineType centerline_type = CenterlineType::BetweenLines;
  Point3D start_point;
  Point3D end_point{1.0, 0.0, 0.0};
  double start_extension = 0.0;
  double end_extension = 0.0;
  double cross_gap = 0.0;
  double cross_length = 0.0;
  Handle edge1_handle = 0;
  Handle edge2_handle = 0;
  Handle action_body_handle = 0;
  bool operator==(const Centerline&) const = default;
};

enum class CenterMarkExtensionMode : std::uint8_t { None = 0, Lines = 1 };

struct CenterMark {
  EntityCommon common;
  Point3D center;
  double cross_size = 0.1;
  double cross_gap = 0.0;
  CenterMarkExtensionMode extension_mode = CenterMarkExtensionMode::None;
  double extension_left = 0.0;
  double extension_right = 0.0;
  double extension_top = 0.0;
  double extension_bottom = 0.0;
  double rotation = 0.0;   // radians (the file holds degrees)
  Handle associated_handle = 0;
  Handle action_body_handle = 0;
  double associated_radius = 0.0;
  bool operator==(const CenterMark&) const = default;
};

enum class GeoCoordinateType : std::uint8_t { Unknown = 0, LocalGrid = 1, ProjectedGrid = 2, Geographic = 3 };
enum class GeoScaleEstimation : std::uint8_t { None = 1, UserSpecified = 2, GridScale = 3, Prismoidal = 4 };

struct GeoData {
  EntityCommon common;
  std::int32_t version = 2;
  GeoCoordinateType coordinate_type = GeoCoordinateType::Unknown;
  std::string coord_system_def;
  std::string geo_rss_tag;
  std::string observation_from;
  std::string observation_to;
  std::string observation_coverage;
  Point3D design_point;
  Point3D reference_point;
  Point3D north_direction{0.0, 1.0, 0.0};
  double unit_scale_factor = 1.0;
  double vertical_unit_scale = 1.0;
  std::int32_t horizontal_units = 0;
  std::int32_t vertical_units = 0;
  Point3D up_direction{0.0, 0.0, 1.0};
  GeoScaleEstimation scale_estimation = GeoScaleEstimation::None;
  double user_scale_factor = 1.0;
  bool sea_level_correction = false;
  double sea_level_elevation = 0.0;
  double coordinate_projection_radius = 0.0;
  std::int32_t source_mesh_count = 0;
  std::int32_t dest_mesh_count = 0;
  std::vector<Point3D> source_mesh_points;
  std::vector<Point3D> dest_mesh_points;
  std::vector<std::int32_t> face_indices;
  bool operator==(const GeoData&) const = default;
};

}  // namespace tarsk
