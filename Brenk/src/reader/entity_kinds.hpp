#pragma once
// The per-kind entity field decoders used by the dispatch (reader/entity.cpp). Each reads the
// kind's own fields from a reader standing after the common data and moves `header` into its
// result; the first read error is returned. Handle references are read by the dispatch.

#include <brenk/entities/entity.hpp>
#include <brenk/error.hpp>
#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/entity_common.hpp>
#include <brenk/version.hpp>

#include <optional>

namespace brenk::reader::detail {

enum class VertexKind : std::uint8_t { TwoD, ThreeD, Mesh, PFace, PFaceFace };

[[nodiscard]] DwgResult<entities::DwgText> decode_text(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgAttribute> decode_attribute(BitReader& r, entities::DwgEntityHeader header,
                                                                 DwgVersion v, bool definition);
[[nodiscard]] DwgResult<entities::DwgMText> decode_mtext(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgInsert> decode_insert(BitReader& r, entities::DwgEntityHeader header,
                                                           DwgVersion v, bool minsert);
[[nodiscard]] DwgResult<entities::DwgPolyline> decode_polyline(BitReader& r, entities::DwgEntityHeader header,
                                                               DwgVersion v, bool is_3d);
[[nodiscard]] DwgResult<entities::DwgPolyfaceMesh> decode_polyface_mesh(BitReader& r, entities::DwgEntityHeader header,
                                                                        DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgPolygonMesh> decode_polygon_mesh(BitReader& r, entities::DwgEntityHeader header,
                                                                      DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgVertex> decode_vertex(BitReader& r, entities::DwgEntityHeader header,
                                                           DwgVersion v, VertexKind kind);

// The viewport's fields and its tail bits up to `handle_stream_start` (nullopt: none kept).
[[nodiscard]] DwgResult<entities::DwgViewport> decode_viewport(BitReader& r, entities::DwgEntityHeader header,
                                                               DwgVersion v,
                                                               std::optional<std::uint64_t> handle_stream_start);
[[nodiscard]] DwgResult<entities::DwgOleFrame> decode_ole_frame(BitReader& r, entities::DwgEntityHeader header);
[[nodiscard]] DwgResult<entities::DwgOle2Frame> decode_ole2_frame(BitReader& r, entities::DwgEntityHeader header,
                                                                  DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgTolerance> decode_tolerance(BitReader& r, entities::DwgEntityHeader header,
                                                                 DwgVersion v);

[[nodiscard]] DwgResult<entities::DwgLwPolyline> decode_lwpolyline(BitReader& r, entities::DwgEntityHeader header,
                                                                   DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgSpline> decode_spline(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgHelix> decode_helix(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);

[[nodiscard]] DwgResult<entities::DwgDimension> decode_dimension(BitReader& r, entities::DwgEntityHeader header,
                                                                 DwgVersion v, std::uint8_t kind);
[[nodiscard]] DwgResult<entities::DwgLeader> decode_leader(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);

[[nodiscard]] DwgResult<entities::DwgHatch> decode_hatch(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);

[[nodiscard]] DwgResult<entities::DwgMLine> decode_mline(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgMesh> decode_mesh(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgLight> decode_light(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);
[[nodiscard]] DwgResult<entities::DwgSection> decode_section(BitReader& r, entities::DwgEntityHeader header,
                                                             DwgVersion v);
// The IMAGE and WIPEOUT body; the dispatch wraps it as either kind.
using ImageData = entities::DwgImage;
[[nodiscard]] DwgResult<ImageData> decode_image(BitReader& r, entities::DwgEntityHeader header, DwgVersion v);

[[nodiscard]] DwgResult<kit::Box<entities::DwgMLeader>> decode_mleader(BitReader& r, entities::DwgEntityHeader header,
                                                                       DwgVersion v);

// The table reads its own handles from a second reader at `handle_stream_start`; without that
// start it fails at once.
[[nodiscard]] DwgResult<kit::Box<entities::DwgTable>> decode_table(BitReader& r, entities::DwgEntityHeader header,
                                                                   DwgVersion v,
                                                                   std::optional<std::uint64_t> handle_stream_start,
                                                                   const EntityCommonData& common);

}  // namespace brenk::reader::detail
