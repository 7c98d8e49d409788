#pragma once
// The section readers and entity parsers, written once over any PairSource. Each reader takes
// the reader positioned after its opening pair, stops in front of the next code-0 pair (left
// held) or at the end of the input, and returns its record or the first DxfError.
//
// The bodies live in reader/*.ipp and are compiled once per (source, policy) instance in
// reader/instances/*.cpp; include reader/instances.hpp to use the compiled instances.
#include <tarsk/reader/diagnostics.hpp>
#include <tarsk/reader/pair_source.hpp>
#include <tarsk/reader/policy.hpp>
#include <tarsk/entities/curves.hpp>
#include <tarsk/entities/hatch.hpp>
#include <tarsk/entities/modeler.hpp>
#include <tarsk/entities/ole2frame.hpp>
#include <tarsk/entities/point_cloud.hpp>
#include <tarsk/entities/spline_leader_mline.hpp>
#include <tarsk/entities/table.hpp>
#include <tarsk/entities/text_records.hpp>
#include <tarsk/sections/document.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarsk {

// Common codes: true when the next pair was one and was taken into `common`.
template <PairSource R>
[[nodiscard]] DxfResult<bool> read_common_entity_code(R& r, EntityCommon& common);
// The recording form (dimensions): every pair taken is appended to `raw`.
template <PairSource R>
[[nodiscard]] DxfResult<bool> read_entity_common(R& r, EntityCommon& common, std::vector<RawPair>& raw);
// The reduced form used inside block definitions.
template <PairSource R>
[[nodiscard]] DxfResult<bool> read_block_common_code(R& r, EntityCommon& common);
// Passes over the rest of the current entity.
template <PairSource R>
[[nodiscard]] DxfResult<void> skip_entity(R& r);

// Entity parsers (the entity's code-0 pair already taken).
template <PairSource R> [[nodiscard]] DxfResult<Line> parse_line(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Polyline> parse_polyline(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Vertex> parse_vertex(R& r);
template <PairSource R> [[nodiscard]] DxfResult<LwPolyline> parse_lwpolyline(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Face3D> parse_face3d(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Dimension> parse_dimension(R& r);
template <PairSource R> [[nodiscard]] DxfResult<MText> parse_mtext_entity(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Attrib> parse_attrib(R& r);
template <PairSource R> [[nodiscard]] DxfResult<AttDef> parse_attdef(R& r);
template <PairSource R> [[nodiscard]] DxfResult<ProxyEntity> parse_proxy_entity(R& r, std::string name);
// PDFUNDERLAY, DWFUNDERLAY, DGNUNDERLAY; the kind comes from the entity name.
template <PairSource R> [[nodiscard]] DxfResult<Underlay> parse_underlay(R& r, UnderlayType type);
template <PairSource R> [[nodiscard]] DxfResult<Helix> parse_helix(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Light> parse_light(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Camera> parse_camera(R& r);
template <PairSource R> [[nodiscard]] DxfResult<OleFrame> parse_ole_frame(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Section> parse_section(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Centerline> parse_centerline(R& r);
template <PairSource R> [[nodiscard]] DxfResult<CenterMark> parse_center_mark(R& r);
template <PairSource R> [[nodiscard]] DxfResult<GeoData> parse_geo_data(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Ellipse> parse_ellipse(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Shape> parse_shape(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Tolerance> parse_tolerance(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Hatch> parse_hatch(R& r);
template <PairSource R> [[nodiscard]] DxfResult<RText> parse_rtext(R& r);
// TABLE and ACAD_TABLE: the table-level codes, then the cells placed into a bounded grid.
template <PairSource R> [[nodiscard]] DxfResult<Table> parse_table(R& r);
template <PairSource R> [[nodiscard]] DxfResult<PointCloud> parse_point_cloud(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Spline> parse_spline(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Image> parse_image(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Wipeout> parse_wipeout(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Ole2Frame> parse_ole2frame(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Body> parse_body(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Solid3D> parse_solid3d(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Region> parse_region(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Surface> parse_surface(R& r);
template <PairSource R> [[nodiscard]] DxfResult<PlaneSurface> parse_plane_surface(R& r);
template <PairSource R> [[nodiscard]] DxfResult<Leader> parse_leader(R& r);
template <PairSource R> [[nodiscard]] DxfResult<MLine> parse_mline(R& r);
template <PairSource R> [[nodiscard]] DxfResult<PointCloudEx> parse_point_cloud_ex(R& r);
template <PairSource R> [[nodiscard]] DxfResult<ArcAlignedText> parse_arc_aligned_text(R& r);

// MTEXT completion from its own XDATA (columns, then background mask). Never fail.
void read_mtext_column_xdata(MText& mtext);
void read_mtext_background_xdata(MText& mtext);

// The nine record lists of one TABLES section, in file order.
struct TablesSection {
  std::vector<DxfLayer> layers;
  std::vector<DxfLinetype> linetypes;
  std::vector<DxfTextStyle> text_styles;
  std::vector<DxfDimStyle> dim_styles;
  std::vector<DxfView> views;
  std::vector<DxfUcs> ucs;
  std::vector<DxfVPort> vports;
  std::vector<DxfAppId> app_ids;
  std::vector<DxfBlockRecord> block_records;
  std::vector<DxfTableHead> heads;
  // What the read passed over, for the caller's warnings (a table cut short by its section's end).
  std::vector<std::string> warnings;
};
// Adds the lists in the fixed order: layers, linetypes, text styles, dimension styles, views,
// UCSs, the viewports in one replace, application ids, block records.
void add_tables_to_document(DxfDocument& doc, TablesSection tables);
// The section's objects rendered as DXF text ("code\nvalue\n" per pair) through ENDSEC, for
// sources that cannot cut the section's own text (binary input).
[[nodiscard]] std::string objects_section_text(const ObjectTable& objects);

// Sections (positioned after the section's (2, name) pair).
template <PairSource R>
[[nodiscard]] DxfResult<std::vector<DxfClass>> read_classes_section(R& r);
template <PairSource R>
[[nodiscard]] DxfResult<TablesSection> read_tables_section(R& r);
template <PairSource R, class Policy>
[[nodiscard]] DxfResult<std::vector<DxfBlock>> read_blocks_section(R& r, ReadDiagnostics& diag);
template <PairSource R, class Policy>
[[nodiscard]] DxfResult<DxfHeader> read_header_section(R& r);
template <PairSource R, class Policy>
[[nodiscard]] DxfResult<std::vector<DxfEntityBox>> read_entities_section(R& r, ReadDiagnostics& diag);
// One block definition, positioned after its (0, "BLOCK") pair.
template <PairSource R, class Policy>
[[nodiscard]] DxfResult<DxfBlock> read_block(R& r, ReadDiagnostics& diag);
template <PairSource R, class Policy>
[[nodiscard]] DxfResult<ObjectTable> read_objects_section(R& r);
// The section's pairs as text ("code\nvalue\n" each) up to and including ENDSEC.
template <PairSource R>
[[nodiscard]] DxfResult<std::string> skip_acdsdata_section(R& r);

// Table records (positioned after the record's code-0 pair).
template <PairSource R> [[nodiscard]] DxfResult<DxfBlockRecord> read_block_record(R& r);
template <PairSource R> [[nodiscard]] DxfResult<DxfAppId> read_appid(R& r);
template <PairSource R> [[nodiscard]] DxfResult<DxfVPort> read_vport(R& r);
template <PairSource R> [[nodiscard]] DxfResult<DxfUcs> read_ucs(R& r);
template <PairSource R> [[nodiscard]] DxfResult<DxfView> read_view(R& r);
template <PairSource R> [[nodiscard]] DxfResult<DxfDimStyle> read_dimstyle(R& r);
template <PairSource R> [[nodiscard]] DxfResult<DxfTextStyle> read_text_style(R& r);
template <PairSource R> [[nodiscard]] DxfResult<DxfLinetype> read_linetype(R& r);
template <PairSource R> [[nodiscard]] DxfResult<DxfLayer> read_layer(R& r);

}  // namespace tarsk
