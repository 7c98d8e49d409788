#pragma once
// Pieces every entity record writer shares (internal to writer/): the common head, extended
// data, version gates and the simple records older forms are made of.
#include <tarsk/writer/context.hpp>

#include <span>
#include <string_view>

namespace tarsk {
struct MLeader;
struct MPolygon;
}

namespace tarsk::writer::detail {

[[nodiscard]] bool default_extrusion(const Point3D& p);
// 0 name, then the head every entity shares. Returns the handle written (0 for R10).
Handle write_head(WriteContext& ctx, std::string_view name, const EntityCommon& c, Handle owner);
// The record's extended data (1001 groups), written after its own pairs.
void write_xdata(WriteContext& ctx, const EntityCommon& c);
// A subclass marker (R13 and later only).
void subclass(WriteContext& ctx, std::string_view name);
// A kind the target version does not have: counted and left out. True when it may be written.
[[nodiscard]] bool version_has(WriteContext& ctx, DxfVersion since, std::string_view name);

// A polyline standing in for a kind an old version lacks, with the source's common data (its
// handle too when `keep_handle`). Flat outlines are 2D polylines at their height; others are
// 3D, as readers take a 2D polyline's height from its head and would flatten them.
void write_outline(WriteContext& ctx, const EntityCommon& common, bool keep_handle, std::span<const Point3D> points,
                   bool closed = true);
// Simple records without their extended data (the caller writes it where it belongs).
void write_record(WriteContext& ctx, const Point& r);
void write_record(WriteContext& ctx, const Line& r);
void write_record(WriteContext& ctx, const Text& r);
void write_record(WriteContext& ctx, const Polyline& r);
// An INSERT writes its extended data itself, before its attributes.
void write_record(WriteContext& ctx, const Insert& r);

// ELLIPSE, SHAPE, TOLERANCE and HATCH from their modelled records (modelled_curves.cpp), with
// their extended data; false when the entity is none of them.
[[nodiscard]] bool write_modelled_curve(WriteContext& ctx, const DxfEntity& e);

void write_record(WriteContext& ctx, const Viewport& r);
void write_record(WriteContext& ctx, const Solid& r);
// An MTEXT as one TEXT per line, aligned as its attachment says (counted as produced TEXT).
void write_text_lines(WriteContext& ctx, const MText& r);
// A reference to the block that draws a record (a table's or dimension's), standing in for the
// record in R12: counted as converted, or as left out when the file has no such block.
void write_drawing_block_reference(WriteContext& ctx, std::string_view kind, const EntityCommon& common,
                                   std::string_view block, const Point3D& position);

// SPLINE, LEADER, MLINE, ACAD_TABLE, point clouds, RTEXT, ARCALIGNEDTEXT and modeler geometry
// from their modelled records (modelled_records.cpp), with their extended data; false when the entity is
// none of them.
[[nodiscard]] bool write_modelled_record(WriteContext& ctx, const DxfEntity& e);

// A filled area for versions without hatches: SOLID triangles covering the ring (x and y of
// its points, at `elevation`), the first with the record's handle and extended data when
// `first`. False, with nothing written, when the ring cannot be cut into triangles.
[[nodiscard]] bool write_filled_ring(WriteContext& ctx, const EntityCommon& common, bool first,
                                     std::span<const Point3D> ring, double elevation);
// The points of a ring of vertices with bulges (x, y and the bulge to the next vertex), arcs
// sampled.
[[nodiscard]] std::vector<Point3D> bulged_ring_points(std::span<const std::pair<Point3D, double>> vertices);

// R12 has no tolerance frame: its frame and cell separators as LINEs and its cells as TEXT,
// sized by the dimension style's text height and gap, turned along `direction` about the
// insertion point. Counted as converted.
void write_tolerance_for_r12(WriteContext& ctx, const EntityCommon& common, std::string_view dim_style,
                             std::string_view text, const Point3D& insertion, const Point3D& direction);

// R12 stand-in of a record kept whole as its pairs (legacy_forms.cpp): written with the
// record's extended data and counted as converted. False when there is none for the kind or
// the record's pairs do not give one; nothing is written then.
[[nodiscard]] bool write_kept_record_for_r12(WriteContext& ctx, const ProxyEntity& r);

// MULTILEADER (mleader_writer.cpp), with its extended data; R12 gets its leader lines as
// polylines and its text as TEXT (legacy_forms.cpp), R13 and R14 nothing (counted).
void write_mleader(WriteContext& ctx, const MLeader& m);
void write_mleader_for_r12(WriteContext& ctx, const MLeader& m);
// MPOLYGON (mpolygon_writer.cpp), with its extended data; R2000 and later.
void write_mpolygon(WriteContext& ctx, const MPolygon& m);

// Records of outside content, viewing and geography (reference_entities.cpp); each writes its
// own form for the version or an older stand-in, and counts what it leaves out.
// The image record itself: R14 and later, with its definition object among the written objects.
void write_image(WriteContext& ctx, const Image& r);
void write_wipeout(WriteContext& ctx, const Wipeout& r);
void write_ole_frame(WriteContext& ctx, const OleFrame& r);
void write_sun(WriteContext& ctx, const Sun& r);
void write_camera(WriteContext& ctx, const Camera& r);
void write_section(WriteContext& ctx, const Section& r);
void write_geo_data(WriteContext& ctx, const GeoData& r);
void write_position_marker(WriteContext& ctx, const GeoPositionMarker& r);
void write_coordination_model(WriteContext& ctx, const CoordinationModel& r);
void write_navisworks_model(WriteContext& ctx, const NavisworksModel& r);
void write_centerline(WriteContext& ctx, const Centerline& r);
void write_center_mark(WriteContext& ctx, const CenterMark& r);

}  // namespace tarsk::writer::detail
