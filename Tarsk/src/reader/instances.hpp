#pragma once
// The compiled reader instances. Include this (not the .ipp files) to call the generic readers
// with a concrete pair source; each instance is compiled once in reader/instances/<name>.cpp.
#include <tarsk/reader/ascii_source.hpp>
#include <tarsk/reader/binary_source.hpp>
#include <tarsk/reader/fast_pair.hpp>
#include <tarsk/reader/memory_source.hpp>
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/readers.hpp>

// TARSK_READER_SOURCE(R) lists the templates that depend on the source only and
// TARSK_READER_POLICY(R, P) those that also take a policy, for `extern template` and for the
// explicit instantiations; TARSK_READER_INSTANCE is both.
#define TARSK_READER_INSTANCE(PREFIX, R, P) TARSK_READER_SOURCE(PREFIX, R) TARSK_READER_POLICY(PREFIX, R, P)

#define TARSK_READER_POLICY(PREFIX, R, P)                                                          \
  PREFIX DxfResult<DxfHeader> read_header_section<R, P>(R&);                                       \
  PREFIX DxfResult<std::vector<DxfEntityBox>> read_entities_section<R, P>(R&, ReadDiagnostics&);   \
  PREFIX DxfResult<DxfBlock> read_block<R, P>(R&, ReadDiagnostics&);                               \
  PREFIX DxfResult<std::vector<DxfBlock>> read_blocks_section<R, P>(R&, ReadDiagnostics&);         \
  PREFIX DxfResult<ObjectTable> read_objects_section<R, P>(R&);                                    \
  PREFIX DxfResult<LenientReadResult> read_dxf_document<R, P>(LenientReaderT<R>&);

#define TARSK_READER_SOURCE(PREFIX, R)                                                             \
  PREFIX DxfResult<bool> read_common_entity_code<R>(R&, EntityCommon&);                            \
  PREFIX DxfResult<bool> read_entity_common<R>(R&, EntityCommon&, std::vector<RawPair>&);          \
  PREFIX DxfResult<bool> read_block_common_code<R>(R&, EntityCommon&);                             \
  PREFIX DxfResult<void> skip_entity<R>(R&);                                                       \
  PREFIX DxfResult<Line> parse_line<R>(R&);                                                        \
  PREFIX DxfResult<Polyline> parse_polyline<R>(R&);                                                \
  PREFIX DxfResult<Vertex> parse_vertex<R>(R&);                                                    \
  PREFIX DxfResult<LwPolyline> parse_lwpolyline<R>(R&);                                            \
  PREFIX DxfResult<Face3D> parse_face3d<R>(R&);                                                    \
  PREFIX DxfResult<Dimension> parse_dimension<R>(R&);                                              \
  PREFIX DxfResult<MText> parse_mtext_entity<R>(R&);                                               \
  PREFIX DxfResult<Attrib> parse_attrib<R>(R&);                                                    \
  PREFIX DxfResult<AttDef> parse_attdef<R>(R&);                                                    \
  PREFIX DxfResult<ProxyEntity> parse_proxy_entity<R>(R&, std::string);                            \
  PREFIX DxfResult<Underlay> parse_underlay<R>(R&, UnderlayType);                                  \
  PREFIX DxfResult<Helix> parse_helix<R>(R&);                                                      \
  PREFIX DxfResult<Light> parse_light<R>(R&);                                                      \
  PREFIX DxfResult<Camera> parse_camera<R>(R&);                                                    \
  PREFIX DxfResult<OleFrame> parse_ole_frame<R>(R&);                                               \
  PREFIX DxfResult<Section> parse_section<R>(R&);                                                  \
  PREFIX DxfResult<Centerline> parse_centerline<R>(R&);                                            \
  PREFIX DxfResult<CenterMark> parse_center_mark<R>(R&);                                           \
  PREFIX DxfResult<GeoData> parse_geo_data<R>(R&);                                                 \
  PREFIX DxfResult<std::string> skip_acdsdata_section<R>(R&);                                      \
  PREFIX DxfResult<DxfBlockRecord> read_block_record<R>(R&);                                       \
  PREFIX DxfResult<DxfAppId> read_appid<R>(R&);                                                    \
  PREFIX DxfResult<DxfVPort> read_vport<R>(R&);                                                    \
  PREFIX DxfResult<DxfUcs> read_ucs<R>(R&);                                                        \
  PREFIX DxfResult<DxfView> read_view<R>(R&);                                                      \
  PREFIX DxfResult<DxfDimStyle> read_dimstyle<R>(R&);                                              \
  PREFIX DxfResult<DxfTextStyle> read_text_style<R>(R&);                                           \
  PREFIX DxfResult<DxfLinetype> read_linetype<R>(R&);                                              \
  PREFIX DxfResult<DxfLayer> read_layer<R>(R&);                                                    \
  PREFIX DxfResult<std::vector<DxfClass>> read_classes_section<R>(R&);                             \
  PREFIX DxfResult<TablesSection> read_tables_section<R>(R&);

namespace tarsk {
TARSK_READER_INSTANCE(extern template, AsciiReader, AsciiPolicy)
TARSK_READER_POLICY(extern template, AsciiReader, StrictPolicy)
extern template struct LenientReaderT<AsciiReader>;
TARSK_READER_INSTANCE(extern template, FastReader, FastPolicy)
extern template struct LenientReaderT<FastReader>;
TARSK_READER_INSTANCE(extern template, BinaryReader, BinaryPolicy)
extern template struct LenientReaderT<BinaryReader>;
TARSK_READER_INSTANCE(extern template, MemoryReader, MemoryPolicy)
extern template struct LenientReaderT<MemoryReader>;
}  // namespace tarsk
