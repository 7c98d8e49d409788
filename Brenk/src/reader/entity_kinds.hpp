#pragma once
// The per-kind entity field decoders used by the dispatch (reader/entity.cpp). Each reads the
// kind's own fields from a reader standing after the common data and moves `header` into its
// result; the first read error is returned. Handle references are read by the dispatch.

#include <brenk/entities/entity.hpp>
#include <brenk/error.hpp>
#include <brenk/reader/bit_reader.hpp>
#include <brenk/version.hpp>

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

}  // namespace brenk::reader::detail
