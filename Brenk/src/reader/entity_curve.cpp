// Lightweight polylines, splines and helices.

#include <brenk/reader/entity_kinds.hpp>

#include <kit/log.hpp>

#include <algorithm>

namespace brenk::reader::detail {

namespace {

using namespace brenk::entities;

constexpr std::string_view kLogTarget = "brenk::reader::entity";
constexpr std::uint64_t kFirstReservation = 65'536;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

DwgResult<std::uint64_t> read_count(BitReader& r) {
  KIT_TRY_ASSIGN(auto raw, r.read_bl());
  return static_cast<std::uint64_t>(std::max(static_cast<std::int32_t>(raw), 0));
}

template <class T>
void reserve_for(std::vector<T>& list, std::uint64_t n) {
  list.reserve(static_cast<std::size_t>(std::min(n, kFirstReservation)));
}

}  // namespace

DwgResult<DwgLwPolyline> decode_lwpolyline(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgLwPolyline e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.flag, r.read_bs());
  if ((e.flag & 4U) != 0) {
    KIT_TRY_ASSIGN(e.const_width, r.read_bd());
  }
  if ((e.flag & 8U) != 0) {
    KIT_TRY_ASSIGN(e.elevation, r.read_bd());
  }
  if ((e.flag & 2U) != 0) {
    KIT_TRY_ASSIGN(e.thickness, r.read_bd());
  }
  if ((e.flag & 1U) != 0) {
    KIT_TRY_ASSIGN(e.extrusion.x, r.read_bd());
    KIT_TRY_ASSIGN(e.extrusion.y, r.read_bd());
    KIT_TRY_ASSIGN(e.extrusion.z, r.read_bd());
  }
  KIT_TRY_ASSIGN(auto point_count, read_count(r));
  std::uint64_t bulge_count = 0, id_count = 0, width_count = 0;
  if ((e.flag & 16U) != 0) {
    KIT_TRY_ASSIGN(bulge_count, read_count(r));
  }
  if ((e.flag & 1024U) != 0 && at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(id_count, read_count(r));
  }
  if ((e.flag & 32U) != 0) {
    KIT_TRY_ASSIGN(width_count, read_count(r));
  }
  const std::uint64_t points = std::min(point_count, r.bits_left() / 4);
  reserve_for(e.points, points);
  for (std::uint64_t i = 0; i < points; ++i) {
    Point2 p;
    if (i == 0 || !at_least(v, DwgVersion::R2000)) {
      KIT_TRY_ASSIGN(p, r.read_2rd());
    } else {
      KIT_TRY_ASSIGN(p.x, r.read_dd(e.points.back().x));
      KIT_TRY_ASSIGN(p.y, r.read_dd(e.points.back().y));
    }
    e.points.push_back(p);
  }
  if (points < point_count) {
    KIT_LOG_WARN(kLogTarget, "[DWG] LWPOLYLINE: {} tepe istendi, {} okunabildi (tampon {} bit) — KIRPILDI", point_count,
                 points, r.bits_left());
  }
  const std::uint64_t bulges = std::min(bulge_count, r.bits_left() / 2);
  reserve_for(e.bulges, bulges);
  for (std::uint64_t i = 0; i < bulges; ++i) {
    KIT_TRY_ASSIGN(auto b, r.read_bd());
    e.bulges.push_back(b);
  }
  const std::uint64_t ids = std::min(id_count, r.bits_left() / 2);
  for (std::uint64_t i = 0; i < ids; ++i) KIT_TRY(r.read_bl());
  const std::uint64_t widths = std::min(width_count, r.bits_left() / 4);
  reserve_for(e.widths, widths);
  for (std::uint64_t i = 0; i < widths; ++i) {
    KIT_TRY_ASSIGN(auto start, r.read_bd());
    KIT_TRY_ASSIGN(auto end, r.read_bd());
    e.widths.emplace_back(start, end);
  }
  return e;
}

DwgResult<DwgSpline> decode_spline(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgSpline e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(auto scenario, r.read_bl());
  if (at_least(v, DwgVersion::R2013)) {
    KIT_TRY_ASSIGN(auto flags, r.read_bl());
    KIT_TRY_ASSIGN(auto knot_parameter, r.read_bl());
    scenario = ((flags & 8U) != 0 && knot_parameter != 15) ? 2 : 1;
  }
  KIT_TRY_ASSIGN(e.degree, r.read_bl());
  if (scenario == 1) {
    KIT_TRY_ASSIGN(auto rational, r.read_b());
    KIT_TRY_ASSIGN(auto closed, r.read_b());
    KIT_TRY_ASSIGN(auto periodic, r.read_b());
    e.rational = rational ? 1 : 0;
    e.closed = closed ? 1 : 0;
    e.periodic = periodic ? 1 : 0;
    KIT_TRY_ASSIGN(e.knot_tolerance, r.read_bd());
    KIT_TRY_ASSIGN(e.control_tolerance, r.read_bd());
    KIT_TRY_ASSIGN(auto knot_count, read_count(r));
    KIT_TRY_ASSIGN(auto control_count, read_count(r));
    KIT_TRY_ASSIGN(auto weighted, r.read_b());
    const std::uint64_t knots = std::min(knot_count, r.bits_left() / 2);
    reserve_for(e.knots, knots);
    for (std::uint64_t i = 0; i < knots; ++i) {
      KIT_TRY_ASSIGN(auto k, r.read_bd());
      e.knots.push_back(k);
    }
    const std::uint64_t controls = std::min(control_count, r.bits_left() / (weighted ? 8 : 6));
    reserve_for(e.control_points, controls);
    for (std::uint64_t i = 0; i < controls; ++i) {
      KIT_TRY_ASSIGN(auto p, r.read_3bd());
      e.control_points.push_back(p);
      if (weighted) {
        KIT_TRY_ASSIGN(auto w, r.read_bd());
        e.weights.push_back(w);
      }
    }
    return e;
  }
  KIT_TRY_ASSIGN(e.fit_tolerance, r.read_bd());
  KIT_TRY_ASSIGN(e.begin_tangent, r.read_3bd());
  KIT_TRY_ASSIGN(e.end_tangent, r.read_3bd());
  KIT_TRY_ASSIGN(auto raw_fit, r.read_bs());
  const auto fit_count = static_cast<std::uint64_t>(std::max<std::int16_t>(static_cast<std::int16_t>(raw_fit), 0));
  const std::uint64_t fits = std::min(fit_count, r.bits_left() / 6);
  reserve_for(e.fit_points, fits);
  for (std::uint64_t i = 0; i < fits; ++i) {
    KIT_TRY_ASSIGN(auto p, r.read_3bd());
    e.fit_points.push_back(p);
  }
  return e;
}

DwgResult<DwgHelix> decode_helix(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  KIT_TRY(decode_spline(r, DwgEntityHeader{}, v));
  DwgHelix e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.major_version, r.read_bl());
  KIT_TRY_ASSIGN(e.maint_version, r.read_bl());
  KIT_TRY_ASSIGN(e.axis_base_point.x, r.read_bd());
  KIT_TRY_ASSIGN(e.axis_base_point.y, r.read_bd());
  KIT_TRY_ASSIGN(e.axis_base_point.z, r.read_bd());
  KIT_TRY_ASSIGN(e.start_point.x, r.read_bd());
  KIT_TRY_ASSIGN(e.start_point.y, r.read_bd());
  KIT_TRY_ASSIGN(e.start_point.z, r.read_bd());
  KIT_TRY_ASSIGN(e.axis_vector, r.read_3bd());
  KIT_TRY_ASSIGN(e.radius, r.read_bd());
  KIT_TRY_ASSIGN(e.turns, r.read_bd());
  KIT_TRY_ASSIGN(e.turn_height, r.read_bd());
  KIT_TRY_ASSIGN(auto handedness, r.read_b());
  e.handedness = handedness ? 1 : 0;
  KIT_TRY_ASSIGN(e.constraint_type, r.read_rc());
  e.decoded = 1;
  return e;
}

}  // namespace brenk::reader::detail
