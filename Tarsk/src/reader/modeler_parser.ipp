// Template bodies: the BODY, 3DSOLID, REGION, SURFACE and PLANESURFACE parsers, one loop that
// offers only a fixed set of codes to the common codes and keeps every other pair. Included
// only through entities_section.ipp by the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/entity_parsers.ipp>

namespace tarsk::detail {

// Codes these kinds share with every entity; all others (39, 48, 100, 210 to 230 among them)
// are their own.
inline bool modeler_common_code(std::int32_t code) {
  switch (code) {
    case 5: case 6: case 8: case 60: case 62: case 67: case 102: case 330: case 370: case 420: case 440:
      return true;
    default:
      return code > 999;
  }
}

// Runs the loop; `own` decodes one own pair (already kept in `raw`) and returns its error.
template <PairSource R, class Own>
DxfResult<void> modeler_loop(R& r, EntityCommon& common, std::vector<RawPair>& raw, Own&& own) {
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
    if (p == nullptr || p->code == 0) return {};
    if (modeler_common_code(p->code)) {
      KIT_TRY_ASSIGN(bool taken, read_common_entity_code(r, common));
      if (taken) continue;
    }
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    const std::string_view text = pair->value_str();
    if (pair->code == 100 && text == "AcDbEntity") continue;
    raw.push_back({pair->code, std::string(text)});
    KIT_TRY(own(*pair, text));
  }
}

// ACIS lines (1, 3) and the version (70), which every kind reads.
template <class Rec>
DxfResult<bool> modeler_basics(Rec& rec, const DxfPair& p, std::string_view text) {
  if (p.code == 1 || p.code == 3) {
    rec.acis_data.emplace_back(text);
    return true;
  }
  if (p.code == 70) {
    KIT_TRY(i16_into(rec.version, p));
    return true;
  }
  return false;
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<Body> parse_body(R& r) {
  Body b;
  KIT_TRY(detail::modeler_loop(r, b.common, b.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    KIT_TRY_ASSIGN(bool done, detail::modeler_basics(b, p, t));
    if (!done && p.code == 350) b.history_handle = std::string(t);
    return {};
  }));
  return b;
}

template <PairSource R>
DxfResult<Solid3D> parse_solid3d(R& r) {
  Solid3D s;
  KIT_TRY(detail::modeler_loop(r, s.common, s.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    KIT_TRY_ASSIGN(bool done, detail::modeler_basics(s, p, t));
    if (!done && p.code == 350) s.history_handle = std::string(t);
    if (!done && p.code == 2) s.acis_guid = std::string(t);
    return {};
  }));
  return s;
}

template <PairSource R>
DxfResult<Region> parse_region(R& r) {
  Region g;
  KIT_TRY(detail::modeler_loop(r, g.common, g.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    KIT_TRY_ASSIGN(bool done, detail::modeler_basics(g, p, t));
    (void)done;
    return {};
  }));
  return g;
}

template <PairSource R>
DxfResult<Surface> parse_surface(R& r) {
  Surface s;
  KIT_TRY(detail::modeler_loop(r, s.common, s.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    KIT_TRY_ASSIGN(bool done, detail::modeler_basics(s, p, t));
    if (!done && p.code == 71) return detail::i16_into(s.u_isolines, p);
    if (!done && p.code == 72) return detail::i16_into(s.v_isolines, p);
    return {};
  }));
  s.surface_type = SurfaceType::Nurbs;
  return s;
}

template <PairSource R>
DxfResult<PlaneSurface> parse_plane_surface(R& r) {
  PlaneSurface s;
  KIT_TRY(detail::modeler_loop(r, s.common, s.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    KIT_TRY_ASSIGN(bool done, detail::modeler_basics(s, p, t));
    if (!done && p.code == 71) return detail::i16_into(s.u_isolines, p);
    if (!done && p.code == 72) return detail::i16_into(s.v_isolines, p);
    return {};
  }));
  return s;
}

}  // namespace tarsk
