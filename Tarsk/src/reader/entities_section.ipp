// Template bodies: the ENTITIES and BLOCKS entity dispatch, OBJECTS and captured sections.
// Included only by the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/curve_parsers.ipp>
#include <tarsk/reader/hatch_parser.ipp>
#include <tarsk/reader/image_parser.ipp>
#include <tarsk/reader/mleader_parser.ipp>
#include <tarsk/reader/modeler_parser.ipp>
#include <tarsk/reader/objects/records.hpp>
#include <tarsk/reader/mpolygon_parser.ipp>
#include <tarsk/reader/sections.ipp>
#include <tarsk/reader/spline_leader_mline_parser.ipp>
#include <tarsk/reader/point_cloud_parser.ipp>
#include <tarsk/reader/table_parser.ipp>
#include <tarsk/reader/text_parsers.ipp>

namespace tarsk::detail {

// After a damaged entity: drop pairs up to the next code-0 pair, passing over bad lines (at most
// 100 in a row, as the recovering read does).
template <PairSource R>
DxfResult<void> skip_damaged_rest(R& r, ReadDiagnostics& diag) {
  int consecutive = 0;
  for (;;) {
    auto peeked = r.peek_pair();
    if (!peeked) {
      if (peeked.error().code() != DxfErrc::ParseError || ++consecutive > 100) return kit::Err(std::move(peeked).error());
      ++diag.recovered_errors;
      continue;
    }
    consecutive = 0;
    if (*peeked == nullptr || (*peeked)->code == 0) return {};
    KIT_TRY_ASSIGN(std::optional<DxfPair> dropped, r.next_pair());
  }
}

template <PairSource R>
DxfResult<void> gather_attributes(R& r, Insert& insert) {
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
    if (p == nullptr || p->code != 0) return {};
    if (p->is_marker("ATTRIB")) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> name, r.next_pair());
      KIT_TRY_ASSIGN(Attrib a, parse_attrib(r));
      insert.attributes.push_back(std::move(a));
      continue;
    }
    if (p->is_marker("SEQEND")) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> name, r.next_pair());
      return skip_entity(r);
    }
    return {};
  }
}

template <class T>
DxfResult<std::optional<DxfEntityBox>> boxed(DxfResult<T> record) {
  if (!record) return kit::Err(std::move(record).error());
  return std::optional<DxfEntityBox>(make_entity(std::move(*record)));
}

// One entity of the ENTITIES section by its (trimmed, upper-cased) name; none for SEQEND.
template <PairSource R>
DxfResult<std::optional<DxfEntityBox>> read_section_entity(R& r, const std::string& name) {
  if (name == "LINE") return boxed(read_line(r, FullCommon{}));
  if (name == "CIRCLE") return boxed(read_circle(r, FullCommon{}));
  if (name == "ARC") return boxed(read_arc(r, FullCommon{}));
  if (name == "POINT") return boxed(read_point(r, FullCommon{}, true));
  if (name == "SOLID") return boxed(read_corners<Solid>(r, FullCommon{}));
  if (name == "TRACE") return boxed(read_corners<Trace>(r, FullCommon{}));
  if (name == "TEXT") return boxed(read_text(r, FullCommon{}, true, true));
  if (name == "INSERT") {
    KIT_TRY_ASSIGN(Insert insert, read_insert(r));
    if (insert.has_attributes) KIT_TRY(gather_attributes(r, insert));
    return std::optional<DxfEntityBox>(make_entity(std::move(insert)));
  }
  if (name == "SUN") return boxed(read_sun(r));
  if (name == "TABLE" || name == "ACAD_TABLE") return boxed(parse_table(r));
  if (name == "POINTCLOUD") return boxed(parse_point_cloud(r));
  if (name == "POINTCLOUDEX") return boxed(parse_point_cloud_ex(r));
  if (name == "VIEWPORT") return boxed(read_viewport(r));
  if (name == "GEOPOSITIONMARKER" || name == "POSITIONMARKER") return boxed(read_geo_position_marker(r));
  if (name == "NAVISWORKSMODEL") return boxed(read_model_reference<NavisworksModel>(r));
  if (name == "COORDINATIONMODEL") return boxed(read_model_reference<CoordinationModel>(r));
  if (name == "DIMENSION" || name == "LARGE_RADIAL_DIMENSION") return boxed(parse_dimension(r));
  if (name == "ARC_DIMENSION") return boxed(read_arc_dimension(r));
  if (name == "MESH") return boxed(read_mesh(r));
  if (name == "RAY" || name == "XLINE") {
    KIT_TRY_ASSIGN(auto parts, parse_ray_xline(r));
    if (name == "RAY") return std::optional<DxfEntityBox>(make_entity(Ray{std::move(parts.first), parts.second.first, parts.second.second}));
    return std::optional<DxfEntityBox>(make_entity(XLine{std::move(parts.first), parts.second.first, parts.second.second}));
  }
  if (name == "ELLIPSE") return boxed(parse_ellipse(r));
  if (name == "SHAPE") return boxed(parse_shape(r));
  if (name == "HATCH") return boxed(parse_hatch(r));
  if (name == "TOLERANCE") return boxed(parse_tolerance(r));
  if (name == "RTEXT") return boxed(parse_rtext(r));
  if (name == "SPLINE") return boxed(parse_spline(r));
  if (name == "LEADER") return boxed(parse_leader(r));
  if (name == "MULTILEADER" || name == "MLEADER") return boxed(parse_mleader(r));
  if (name == "MPOLYGON") return boxed(parse_mpolygon(r));
  if (name == "MLINE") return boxed(parse_mline(r));
  if (name == "IMAGE") return boxed(parse_image(r));
  if (name == "WIPEOUT") return boxed(parse_wipeout(r));
  if (name == "OLE2FRAME") return boxed(parse_ole2frame(r));
  if (name == "BODY") return boxed(parse_body(r));
  if (name == "3DSOLID") return boxed(parse_solid3d(r));
  if (name == "REGION") return boxed(parse_region(r));
  if (name == "SURFACE") return boxed(parse_surface(r));
  if (name == "PLANESURFACE") return boxed(parse_plane_surface(r));
  if (name == "EXTRUDEDSURFACE") return boxed(parse_extruded_surface(r));
  if (name == "REVOLVEDSURFACE") return boxed(parse_revolved_surface(r));
  if (name == "SWEPTSURFACE") return boxed(parse_swept_surface(r));
  if (name == "LOFTEDSURFACE") return boxed(parse_lofted_surface(r));
  if (name == "NURBSURFACE") return boxed(parse_nurb_surface(r));
  if (name == "ARCALIGNEDTEXT") return boxed(parse_arc_aligned_text(r));
  if (name == "POLYLINE") return boxed(parse_polyline(r));
  if (name == "VERTEX") return boxed(parse_vertex(r));
  if (name == "SEQEND") {
    KIT_TRY(skip_entity(r));
    return std::optional<DxfEntityBox>();
  }
  if (name == "ATTRIB") return boxed(parse_attrib(r));
  if (name == "ATTDEF") return boxed(parse_attdef(r));
  if (name == "3DFACE") return boxed(parse_face3d(r));
  if (name == "LWPOLYLINE") return boxed(parse_lwpolyline(r));
  if (name == "MTEXT") return boxed(parse_mtext_entity(r));
  if (name == "PDFUNDERLAY") return boxed(parse_underlay(r, UnderlayType::Pdf));
  if (name == "DWFUNDERLAY") return boxed(parse_underlay(r, UnderlayType::Dwf));
  if (name == "DGNUNDERLAY") return boxed(parse_underlay(r, UnderlayType::Dgn));
  if (name == "HELIX") return boxed(parse_helix(r));
  if (name == "LIGHT") return boxed(parse_light(r));
  if (name == "CAMERA") return boxed(parse_camera(r));
  if (name == "OLEFRAME") return boxed(parse_ole_frame(r));
  if (name == "SECTION" || name == "SECTIONOBJECT") return boxed(parse_section(r));
  if (name == "CENTERLINE") return boxed(parse_centerline(r));
  if (name == "CENTERMARK") return boxed(parse_center_mark(r));
  if (name == "GEODATA") return boxed(parse_geo_data(r));
  // Every other kind, known or not, is kept whole under its name until it has a parser.
  return boxed(parse_proxy_entity(r, name));
}

// One entity inside a block definition by its upper-cased name; none when skipped.
template <PairSource R, class Policy>
DxfResult<std::optional<DxfEntityBox>> read_block_entity(R& r, const std::string& name) {
  if (name == "LINE") return boxed(read_line(r, BlockCommon{}));
  if (name == "CIRCLE") return boxed(read_circle(r, BlockCommon{}));
  if (name == "ARC") return boxed(read_arc(r, BlockCommon{}));
  if (name == "POINT") return boxed(read_point(r, BlockCommon{}, false));
  if (name == "TEXT") return boxed(read_text(r, BlockCommon{}, false, false));
  if (name == "SOLID") return boxed(read_corners<Solid>(r, BlockCommon{}));
  if (name == "TRACE") return boxed(read_corners<Trace>(r, BlockCommon{}));
  if (name == "INSERT") return boxed(read_block_insert(r));
  // The full reader: chunk texts keep their blanks (a chunk break often falls on a space).
  if (name == "MTEXT") return boxed(parse_mtext_entity(r));
  if (name == "RAY" || name == "XLINE") {
    KIT_TRY_ASSIGN(auto parts, parse_ray_xline(r));
    if (name == "RAY") return std::optional<DxfEntityBox>(make_entity(Ray{std::move(parts.first), parts.second.first, parts.second.second}));
    return std::optional<DxfEntityBox>(make_entity(XLine{std::move(parts.first), parts.second.first, parts.second.second}));
  }
  if (name == "ELLIPSE") return boxed(parse_ellipse(r));
  if (name == "SHAPE") return boxed(parse_shape(r));
  if (name == "HATCH") return boxed(parse_hatch(r));
  if (name == "TOLERANCE") return boxed(parse_tolerance(r));
  if (name == "RTEXT") return boxed(parse_rtext(r));
  if (name == "SPLINE") return boxed(parse_spline(r));
  if (name == "LEADER") return boxed(parse_leader(r));
  if (name == "MULTILEADER" || name == "MLEADER") return boxed(parse_mleader(r));
  if (name == "MPOLYGON") return boxed(parse_mpolygon(r));
  if (name == "MLINE") return boxed(parse_mline(r));
  if (name == "IMAGE") return boxed(parse_image(r));
  if (name == "WIPEOUT") return boxed(parse_wipeout(r));
  if (name == "OLE2FRAME") return boxed(parse_ole2frame(r));
  if (name == "BODY") return boxed(parse_body(r));
  if (name == "3DSOLID") return boxed(parse_solid3d(r));
  if (name == "REGION") return boxed(parse_region(r));
  if (name == "SURFACE") return boxed(parse_surface(r));
  if (name == "PLANESURFACE") return boxed(parse_plane_surface(r));
  if (name == "EXTRUDEDSURFACE") return boxed(parse_extruded_surface(r));
  if (name == "REVOLVEDSURFACE") return boxed(parse_revolved_surface(r));
  if (name == "SWEPTSURFACE") return boxed(parse_swept_surface(r));
  if (name == "LOFTEDSURFACE") return boxed(parse_lofted_surface(r));
  if (name == "NURBSURFACE") return boxed(parse_nurb_surface(r));
  if (name == "ARCALIGNEDTEXT") return boxed(parse_arc_aligned_text(r));
  if (name == "SECTIONOBJECT") return boxed(parse_section(r));
  if (name == "VIEWPORT") return boxed(read_viewport(r));   // the viewports of layout blocks
  if (name == "3DFACE") return boxed(parse_face3d(r));
  if (name == "ATTDEF") return boxed(parse_attdef(r));
  if (name == "ATTRIB") return boxed(parse_attrib(r));
  if (name == "POLYLINE") return boxed(parse_polyline(r));
  if (name == "LWPOLYLINE") return boxed(parse_lwpolyline(r));
  if (name == "DIMENSION" || name == "ARC_DIMENSION" || name == "LARGE_RADIAL_DIMENSION") return boxed(parse_dimension(r));
  if (name == "SEQEND" || name == "VERTEX") {
    KIT_TRY(skip_entity(r));
    return std::optional<DxfEntityBox>();
  }
  if constexpr (Policy::on_unknown_block_entity == OnUnknownEntity::KeepAsProxy) {
    return boxed(parse_proxy_entity(r, name));
  } else {
    KIT_TRY(skip_entity(r));
    return std::optional<DxfEntityBox>();
  }
}

// Runs one entity reader; a damaged entity is skipped with a warning when the policy says so.
template <class Policy, PairSource R, class ReadOne>
DxfResult<std::optional<DxfEntityBox>> read_guarded(R& r, ReadDiagnostics& diag, const std::string& name,
                                                    std::uint64_t line, ReadOne&& read_one) {
  auto result = read_one();
  if (result) return result;
  if constexpr (Policy::on_damaged_entity == OnDamagedEntity::SkipWithWarning) {
    diag.warnings.push_back(fmt::format("Line {}: {} entity skipped: {}", line, name, result.error().to_string()));
    ++diag.skipped_entities;
    KIT_TRY(skip_damaged_rest(r, diag));
    return std::optional<DxfEntityBox>();
  } else {
    return result;
  }
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R, class Policy>
DxfResult<std::vector<DxfEntityBox>> read_entities_section(R& r, ReadDiagnostics& diag) {
  std::vector<DxfEntityBox> list;
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr) return list;
    if (peeked->is_endsec()) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> endsec, r.next_pair());
      return list;
    }
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    if (pair->code != 0) continue;
    const std::string name = upper_name(pair->value_str());
    KIT_TRY_ASSIGN(std::optional<DxfEntityBox> entity,
                   detail::read_guarded<Policy>(r, diag, name, pair->line,
                                                [&] { return detail::read_section_entity(r, name); }));
    if (entity) list.push_back(std::move(*entity));
  }
}

template <PairSource R, class Policy>
DxfResult<DxfBlock> read_block(R& r, ReadDiagnostics& diag) {
  DxfBlock block;
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr || peeked->code == 0) break;
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& p = *taken;
    switch (p.code) {
      case 2: case 3: if (block.name.empty()) block.name = std::string(p.value_str()); break;
      case 8: block.layer = std::string(p.value_str()); break;
      case 1: block.xref_path = std::string(p.value_str()); break;
      case 4: block.description = std::string(p.value_str()); break;
      case 5: block.handle = detail::handle_or_zero(p); break;
      case 330: block.owner_handle = detail::handle_or_zero(p); break;
      case 10: case 20: case 30: KIT_TRY(detail::coord_into(block.base_point, p)); break;
      case 70: KIT_TRY(detail::i16_into(block.flags, p)); break;
      default: break;
    }
  }
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr) {
      // The input (or, read on its own, the section's text) ends inside the block.
      diag.warnings.push_back(fmt::format("block '{}' has no ENDBLK", block.name));
      return block;
    }
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    if (pair->code != 0) continue;
    if (pair->value_str().size() == 6 && kit::iequals_ascii(pair->value_str(), "ENDBLK")) {
      KIT_TRY(skip_entity(r));
      return block;
    }
    // A block without its ENDBLK ends at the next block or at the end of the section, so the
    // rest of the file is not read into it (and a block read on its own ends the same way).
    if (pair->is_marker("BLOCK") || pair->is_endsec() || pair->is_marker("EOF")) {
      diag.warnings.push_back(fmt::format("Line {}: block '{}' has no ENDBLK", pair->line, block.name));
      r.push_back(std::move(*pair));
      return block;
    }
    const std::string name = upper_name(pair->value_str());
    KIT_TRY_ASSIGN(std::optional<DxfEntityBox> entity,
                   detail::read_guarded<Policy>(r, diag, name, pair->line,
                                                [&] { return detail::read_block_entity<R, Policy>(r, name); }));
    if (entity) block.entities.push_back(std::move(*entity));
  }
}

template <PairSource R, class Policy>
DxfResult<ObjectTable> read_objects_section(R& r) {
  ObjectTable table;
  bool first_dictionary = true;
  for (;;) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    if (!pair || pair->is_endsec()) break;
    if (pair->is_section()) {
      r.push_back(std::move(*pair));
      break;
    }
    if (pair->code != 0) continue;
    ObjectRecordReader record(upper_name(pair->value_str()));
    for (;;) {
      KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
      if (peeked == nullptr || peeked->code == 0) break;
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
      record.take(*taken);
    }
    const ObjectKind kind = record.kind();
    DxfObject object = std::move(record).finish();
    const bool dictionary = kind == ObjectKind::Dictionary || kind == ObjectKind::DictionaryWithDefault;
    if (dictionary && first_dictionary) {
      table.push_dictionary(std::move(object));
    } else {
      table.push(std::move(object));
    }
    if (dictionary) first_dictionary = false;
  }
  resolve_group_names(table);
  return table;
}

template <PairSource R>
DxfResult<std::string> skip_acdsdata_section(R& r) {
  std::string text;
  for (;;) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    if (!pair) return text;
    text += std::to_string(pair->code);
    text += '\n';
    text += pair->value;
    text += '\n';
    if (pair->is_endsec()) return text;
  }
}

}  // namespace tarsk
