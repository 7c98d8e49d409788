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

// The surfaces of a modelling operation. Their operation's codes are read only inside the
// operation's own subclass: the same codes mean other things before it (70 is the modeler
// version, 71 and 72 the isolines).
namespace detail {

struct SurfaceSubclass {
  std::string_view own;   // the operation's subclass marker
  bool inside = false;
  bool class_version_read = false;

  // Follows the markers; true when `p` is a pair of the operation's subclass.
  bool follows(const DxfPair& p, std::string_view text) {
    if (p.code == 100) {
      inside = text == own;
      return false;
    }
    return inside;
  }
};

template <class Rec>
DxfResult<bool> surface_basics(Rec& rec, const DxfPair& p, std::string_view text, bool in_own) {
  if (!in_own) {
    if (p.code == 71) KIT_TRY(i16_into(rec.u_isolines, p));
    if (p.code == 72) KIT_TRY(i16_into(rec.v_isolines, p));
    if (p.code == 71 || p.code == 72) return true;
    return modeler_basics(rec, p, text);
  }
  if (p.code == 1 || p.code == 3) {
    rec.acis_data.emplace_back(text);
    return true;
  }
  return false;
}

inline DxfResult<void> class_version_into(SurfaceSubclass& sub, std::int32_t& out, const DxfPair& p) {
  if (sub.class_version_read) return {};
  sub.class_version_read = true;
  return i32_into(out, p);
}

// The draft, twist, scale and alignment codes extruded and swept surfaces share.
template <class Rec>
DxfResult<bool> sweep_codes(Rec& rec, const DxfPair& p) {
  switch (p.code) {
    case 11: case 21: case 31: KIT_TRY(coord_into(rec.reference_vector, p)); return true;
    case 42: KIT_TRY(f64_into(rec.draft_angle, p)); return true;
    case 43: KIT_TRY(f64_into(rec.draft_start_distance, p)); return true;
    case 44: KIT_TRY(f64_into(rec.draft_end_distance, p)); return true;
    case 45: KIT_TRY(f64_into(rec.twist_angle, p)); return true;
    case 48: KIT_TRY(f64_into(rec.scale_factor, p)); return true;
    case 49: KIT_TRY(f64_into(rec.align_angle, p)); return true;
    case 290: KIT_TRY(flag_into(rec.is_solid, p)); return true;
    case 292: KIT_TRY(flag_into(rec.align_start, p)); return true;
    case 293: KIT_TRY(flag_into(rec.bank, p)); return true;
    case 294: KIT_TRY(flag_into(rec.base_point_set, p)); return true;
    case 295: KIT_TRY(flag_into(rec.sweep_transform_computed, p)); return true;
    case 296: KIT_TRY(flag_into(rec.path_transform_computed, p)); return true;
    default: return false;
  }
}

}  // namespace detail

template <PairSource R>
DxfResult<ExtrudedSurface> parse_extruded_surface(R& r) {
  ExtrudedSurface s;
  detail::SurfaceSubclass sub{"AcDbExtrudedSurface"};
  KIT_TRY(detail::modeler_loop(r, s.common, s.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    const bool own = sub.follows(p, t);
    KIT_TRY_ASSIGN(bool done, detail::surface_basics(s, p, t, own));
    if (done || !own) return {};
    KIT_TRY_ASSIGN(bool shared, detail::sweep_codes(s, p));
    if (shared) return {};
    switch (p.code) {
      case 90: return detail::class_version_into(sub, s.class_version, p);
      case 10: case 20: case 30: return detail::coord_into(s.sweep_vector, p);
      case 70: return detail::i16_into(s.sweep_alignment, p);
      default: return {};
    }
  }));
  return s;
}

template <PairSource R>
DxfResult<RevolvedSurface> parse_revolved_surface(R& r) {
  RevolvedSurface s;
  detail::SurfaceSubclass sub{"AcDbRevolvedSurface"};
  KIT_TRY(detail::modeler_loop(r, s.common, s.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    const bool own = sub.follows(p, t);
    KIT_TRY_ASSIGN(bool done, detail::surface_basics(s, p, t, own));
    if (done || !own) return {};
    switch (p.code) {
      case 90: return detail::class_version_into(sub, s.class_version, p);
      case 10: case 20: case 30: return detail::coord_into(s.axis_point, p);
      case 11: case 21: case 31: return detail::coord_into(s.axis_direction, p);
      case 40: return detail::f64_into(s.revolve_angle, p);
      case 41: return detail::f64_into(s.start_angle, p);
      case 290: return detail::flag_into(s.is_solid, p);
      case 291: return detail::flag_into(s.close_to_axis, p);
      default: return {};
    }
  }));
  return s;
}

template <PairSource R>
DxfResult<SweptSurface> parse_swept_surface(R& r) {
  SweptSurface s;
  detail::SurfaceSubclass sub{"AcDbSweptSurface"};
  KIT_TRY(detail::modeler_loop(r, s.common, s.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    const bool own = sub.follows(p, t);
    KIT_TRY_ASSIGN(bool done, detail::surface_basics(s, p, t, own));
    if (done || !own) return {};
    KIT_TRY_ASSIGN(bool shared, detail::sweep_codes(s, p));
    if (shared) return {};
    switch (p.code) {
      case 90: return detail::class_version_into(sub, s.class_version, p);
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        s.sweep_alignment = v >= 0 && v <= 3 ? static_cast<SweepAlignment>(v) : SweepAlignment::NoAlignment;
        return {};
      }
      default: return {};
    }
  }));
  return s;
}

template <PairSource R>
DxfResult<LoftedSurface> parse_lofted_surface(R& r) {
  LoftedSurface s;
  detail::SurfaceSubclass sub{"AcDbLoftedSurface"};
  KIT_TRY(detail::modeler_loop(r, s.common, s.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    const bool own = sub.follows(p, t);
    KIT_TRY_ASSIGN(bool done, detail::surface_basics(s, p, t, own));
    if (done || !own) return {};
    switch (p.code) {
      case 90: return detail::class_version_into(sub, s.class_version, p);
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        s.loft_normals = v >= 0 && v <= 6 ? static_cast<LoftNormals>(v) : LoftNormals::Ruled;
        return {};
      }
      // 40 carries the 16 values of the transform before these.
      case 41: return detail::f64_into(s.start_draft_angle, p);
      case 42: return detail::f64_into(s.end_draft_angle, p);
      case 43: return detail::f64_into(s.start_draft_magnitude, p);
      case 44: return detail::f64_into(s.end_draft_magnitude, p);
      case 290: return detail::flag_into(s.arc_length_param, p);
      case 291: return detail::flag_into(s.no_twist, p);
      case 292: return detail::flag_into(s.align_direction, p);
      case 293: return detail::flag_into(s.simple_surfaces, p);
      case 294: return detail::flag_into(s.closed_surfaces, p);
      case 295: return detail::flag_into(s.is_solid, p);
      case 296: return detail::flag_into(s.ruled_surface, p);
      case 297: return detail::flag_into(s.virtual_guide, p);
      default: return {};
    }
  }));
  return s;
}

template <PairSource R>
DxfResult<NurbSurface> parse_nurb_surface(R& r) {
  NurbSurface s;
  double x = 0.0, y = 0.0;   // a control point ends with its z
  KIT_TRY(detail::modeler_loop(r, s.common, s.raw_modeler_data, [&](const DxfPair& p, std::string_view t) -> DxfResult<void> {
    KIT_TRY_ASSIGN(bool done, detail::modeler_basics(s, p, t));
    if (done) return {};
    const auto append = [&p](std::vector<double>& list) -> DxfResult<void> {
      KIT_TRY_ASSIGN(double v, p.as_f64());
      list.push_back(v);
      return {};
    };
    switch (p.code) {
      case 10: return detail::f64_into(x, p);
      case 20: return detail::f64_into(y, p);
      case 30: {
        KIT_TRY_ASSIGN(double z, p.as_f64());
        s.control_points.push_back(Point3D{x, y, z});
        x = y = 0.0;
        return {};
      }
      case 40: return append(s.u_knots);
      case 41: return append(s.v_knots);
      case 42: return append(s.weights);
      case 71: return detail::i16_into(s.u_isolines, p);
      case 72: return detail::i16_into(s.v_isolines, p);
      case 170: return detail::i16_into(s.u_degree, p);
      case 171: return detail::i16_into(s.v_degree, p);
      case 172: return detail::i32_into(s.u_count, p);
      case 173: return detail::i32_into(s.v_count, p);
      case 290: return detail::flag_into(s.u_closed, p);
      case 291: return detail::flag_into(s.v_closed, p);
      case 292: return detail::flag_into(s.rational, p);
      case 293: return detail::flag_into(s.u_periodic, p);
      case 294: return detail::flag_into(s.v_periodic, p);
      default: return {};
    }
  }));
  return s;
}

}  // namespace tarsk
