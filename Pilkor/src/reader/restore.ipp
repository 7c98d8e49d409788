// Template bodies of the record restore; included only by restore_sat.cpp and restore_sab.cpp.
#pragma once

#include <pilkor/reader/restore.hpp>
#include <pilkor/reader/subtype_table.hpp>

#include <kit/log.hpp>

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace pilkor::reader {
namespace detail {

inline constexpr std::string_view kRestoreLogTarget = "pilkor::reader::restore";
inline constexpr std::int64_t kMaxControlPoints = 100000;
inline constexpr std::int64_t kMaxKnots = 100000;
inline constexpr std::int64_t kMaxSurfacePoints = 10000000;
inline constexpr std::int64_t kMaxBs3Pairs = 100000;
inline constexpr std::int64_t kMaxBs3Multiplicity = 100000;
inline constexpr std::size_t kMaxBs3Knots = 10000000;
inline constexpr std::int64_t kMaxBs3Degree = 64;
// The fewest bytes one real can take in either encoding (a digit and a separator, or a number
// in a text token); a count of points that the bytes left cannot hold is refused before storage
// is reserved.
inline constexpr std::uint64_t kMinBytesPerReal = 2;

template <class T>
AcisResult<T> fail(std::uint64_t offset, std::string message) {
  return tl::make_unexpected(AcisError::syntax(offset, std::move(message)));
}

template <TokenSource L>
AcisResult<void> entity_prefix(L& lx, std::uint32_t version) {
  KIT_TRY_ASSIGN(std::int64_t attribute, lx.read_pointer());
  (void)attribute;
  if (version >= 700) {
    KIT_TRY_ASSIGN(std::int64_t history, lx.read_int());
    (void)history;
    // Newer SAT writers put a second integer here (the adapy-*.sat files); it is dropped.
    if constexpr (!L::kBinary) {
      KIT_TRY(lx.skip_optional_int());
    }
    KIT_TRY_ASSIGN(std::int64_t extra, lx.read_pointer());
    (void)extra;
  }
  return {};
}

// Streams of the first ACIS releases (version below 200) end their curve and surface records
// with flags and parameter values in a layout of their own, after the geometry; in SAT text
// those fields are read to the record end and dropped.
template <TokenSource L>
bool old_sat_tail(const L&, std::uint32_t version) {
  if constexpr (L::kBinary) {
    return false;
  } else {
    return version < 200;
  }
}

// The end of a body, lump, shell, loop or edge record. Newer SAT writers append a bounding box
// and loop kinds after the fields read here (the adapy-*.sat files); in SAT text those trailing
// fields are read to the record end and dropped.
template <TokenSource L>
AcisResult<void> end_topology_record(L& lx) {
  if constexpr (L::kBinary) {
    return lx.expect_record_end();
  } else {
    KIT_TRY_ASSIGN(std::string trailing, lx.read_rest_of_record());
    (void)trailing;
    return {};
  }
}

template <TokenSource L>
AcisResult<void> skip_pointers(L& lx, int count) {
  for (int i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(std::int64_t p, lx.read_pointer());
    (void)p;
  }
  return {};
}

inline bool is_form_word(std::string_view w) { return w == "nurbs" || w == "nurb" || w == "nubs" || w == "nub"; }
inline bool bs3_rational(std::string_view w) { return w.size() > 3 && w.substr(0, 4) == "nurb"; }

inline Position cone_direction(Position major, double& radius) {
  const double len2 = major.x * major.x + major.y * major.y + major.z * major.z;
  radius = std::sqrt(len2);
  if (len2 > 0.0) return {major.x / radius, major.y / radius, major.z / radius};
  radius = 0.0;
  return {1, 0, 0};
}

template <TokenSource L>
AcisResult<std::vector<Position>> read_points(L& lx, std::int64_t count) {
  if (static_cast<std::uint64_t>(count) > lx.remaining() / (3 * kMinBytesPerReal) + 1) {
    return fail<std::vector<Position>>(lx.position(), "kontrol noktası sayısı veriden büyük (" +
                                                          std::to_string(count) + ")");
  }
  std::vector<Position> points;
  points.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(Position p, lx.read_control_point());
    points.push_back(p);
  }
  return points;
}

template <TokenSource L>
AcisResult<std::vector<double>> read_reals(L& lx, std::int64_t count) {
  if (static_cast<std::uint64_t>(count) > lx.remaining() / kMinBytesPerReal + 1) {
    return fail<std::vector<double>>(lx.position(), "ağırlık sayısı veriden büyük (" + std::to_string(count) + ")");
  }
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(double v, lx.read_real());
    values.push_back(v);
  }
  return values;
}

template <TokenSource L>
AcisResult<BsplineCurveData> read_exact_intcurve(L& lx, std::uint32_t version, std::string_view type_name) {
  BsplineCurveData d;
  d.type_name = std::string(type_name);
  KIT_TRY_ASSIGN(std::string form, lx.next_word());
  KIT_TRY_ASSIGN(std::int64_t degree, lx.read_int());
  KIT_TRY_ASSIGN(bool closed, lx.read_logical(version));
  KIT_TRY_ASSIGN(std::int64_t n, lx.read_int());
  if (n < 1) return fail<BsplineCurveData>(lx.position(), "intcurve n_ctrl pozitif olmalı (" + std::to_string(n) + ")");
  if (n > kMaxControlPoints) {
    return fail<BsplineCurveData>(lx.position(), "intcurve n_ctrl çok büyük (" + std::to_string(n) + ", max " +
                                                     std::to_string(kMaxControlPoints) + ")");
  }
  d.degree = static_cast<std::uint8_t>(degree & 0xFF);
  d.closed = closed;
  KIT_TRY_ASSIGN(d.knots, read_knot_vector(lx, n + d.degree + 1));
  KIT_TRY_ASSIGN(d.control_points, read_points(lx, n));
  if (form == "nurb") {
    KIT_TRY_ASSIGN(std::vector<double> w, read_reals(lx, n));
    d.weights = std::move(w);
  }
  KIT_TRY(lx.expect_subtype_close());
  KIT_TRY_ASSIGN(d.range, lx.read_interval());
  KIT_TRY(lx.expect_record_end());
  return d;
}

template <TokenSource L>
AcisResult<BsplineCurveData> parse_exact_int_cur_body(L& lx, std::string_view type_name) {
  BsplineCurveData d;
  d.type_name = std::string(type_name);
  KIT_TRY_ASSIGN(std::string form, read_bs3_form(lx));
  const bool rational = bs3_rational(form);
  KIT_TRY_ASSIGN(std::int64_t degree, lx.read_int());
  if (degree > kMaxBs3Degree) {
    return fail<BsplineCurveData>(lx.position(), "exact_int_cur derecesi makul-dışı (" + std::to_string(degree) + ")");
  }
  KIT_TRY_ASSIGN(EnumOrWord closure, lx.read_enum_or_word());
  const auto* word = std::get_if<std::string>(&closure);
  d.closed = word != nullptr && *word == "closed";
  KIT_TRY_ASSIGN(std::int64_t pairs, lx.read_int());
  KIT_TRY_ASSIGN(d.knots, read_knot_pairs(lx, pairs));
  const auto knots = static_cast<std::int64_t>(d.knots.size());
  if (knots <= degree + 1) {
    return fail<BsplineCurveData>(lx.position(), "exact_int_cur: knot sayısı dereceye yetmiyor (" +
                                                     std::to_string(knots) + " knot / " + std::to_string(degree) + "°)");
  }
  d.degree = static_cast<std::uint8_t>(degree & 0xFF);
  const std::int64_t n = knots - degree - 1;
  const std::uint64_t per_point = (rational ? 4 : 3) * kMinBytesPerReal;
  if (static_cast<std::uint64_t>(n) > lx.remaining() / per_point + 1) {
    return fail<BsplineCurveData>(lx.position(), "exact_int_cur kontrol noktası sayısı veriden büyük (" +
                                                     std::to_string(n) + ")");
  }
  d.control_points.reserve(static_cast<std::size_t>(n));
  if (rational) d.weights.emplace().reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(double x, lx.read_real());
    KIT_TRY_ASSIGN(double y, lx.read_real());
    KIT_TRY_ASSIGN(double z, lx.read_real());
    d.control_points.push_back({x, y, z});
    if (rational) {
      KIT_TRY_ASSIGN(double w, lx.read_real());
      d.weights->push_back(w);
    }
  }
  return d;
}

// The definition a "ref n" subtype names, when the stream was scanned and n was readable.
inline std::optional<std::int64_t> ref_number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

template <TokenSource L>
const BsplineCurveData* referenced_curve(const L& lx, std::string_view text) {
  const auto n = ref_number(text);
  return n && lx.subtypes() ? lx.subtypes()->curve(*n) : nullptr;
}

template <TokenSource L>
const BsplineSurfaceData* referenced_surface(const L& lx, std::string_view text) {
  const auto n = ref_number(text);
  return n && lx.subtypes() ? lx.subtypes()->surface(*n) : nullptr;
}

template <TokenSource L>
AcisResult<AcisRecord> read_exact_int_cur(L& lx, std::string_view type_name) {
  const std::uint64_t body_start = lx.position();
  auto body = parse_exact_int_cur_body(lx, type_name);
  if (body) {
    KIT_TRY_ASSIGN(std::string rest, lx.read_subtype_text());
    (void)rest;
    KIT_TRY_ASSIGN(body->range, lx.read_interval());
    KIT_TRY(lx.expect_record_end());
    return AcisRecord{IntCurveRecord{std::move(*body)}};
  }
  lx.rewind_to(body_start);
  KIT_TRY_ASSIGN(std::string text, lx.read_subtype_text());
  KIT_TRY_ASSIGN(Interval ignored, lx.read_interval());
  (void)ignored;
  KIT_TRY(lx.expect_record_end());
  KIT_LOG_DEBUG(kRestoreLogTarget, "exact_int_cur çözülemedi, opaque'a düşüldü: {}", body.error().to_string());
  return AcisRecord{OpaqueIntCurveRecord{OpaqueSubtype{"exact_int_cur", std::move(text)}}};
}

template <TokenSource L>
AcisResult<AcisRecord> read_intcurve_record(L& lx, std::uint32_t version, std::string_view type_name) {
  KIT_TRY(entity_prefix(lx, version));
  KIT_TRY_ASSIGN(bool ignored, lx.read_logical(version));
  (void)ignored;
  KIT_TRY(lx.expect_subtype_open());
  KIT_TRY_ASSIGN(std::string subtype, lx.next_word());
  if (subtype == "exact_int_cur") return read_exact_int_cur(lx, type_name);
  if (is_bs3_curve_subtype(subtype)) {
    KIT_TRY_ASSIGN(std::string text, lx.read_subtype_text());
    KIT_TRY_ASSIGN(Interval range, lx.read_interval());
    KIT_TRY(lx.expect_record_end());
    if (auto parsed = parse_bs3_curve_text(text, type_name)) {
      parsed->range = range;
      return AcisRecord{IntCurveRecord{std::move(*parsed)}};
    }
    return AcisRecord{OpaqueIntCurveRecord{OpaqueSubtype{std::move(subtype), std::move(text)}}};
  }
  if (subtype == "ref") {
    KIT_TRY_ASSIGN(std::string text, lx.read_subtype_text());
    KIT_TRY_ASSIGN(Interval range, lx.read_interval());
    KIT_TRY(lx.expect_record_end());
    if (const BsplineCurveData* known = referenced_curve(lx, text)) {
      BsplineCurveData d = *known;
      d.type_name = std::string(type_name);
      d.range = range;
      return AcisRecord{IntCurveRecord{std::move(d)}};
    }
    return AcisRecord{OpaqueIntCurveRecord{OpaqueSubtype{"ref", std::move(text)}}};
  }
  if (subtype == "exact") {
    KIT_TRY_ASSIGN(BsplineCurveData d, read_exact_intcurve(lx, version, type_name));
    return AcisRecord{IntCurveRecord{std::move(d)}};
  }
  if (subtype == "law_cur" || subtype == "eval_cur") {
    ProceduralCurveData d;
    KIT_TRY_ASSIGN(d.first_text, lx.next_word());
    KIT_TRY_ASSIGN(d.subtype_text, lx.read_subtype_text());
    KIT_TRY_ASSIGN(d.range, lx.read_interval());
    KIT_TRY(lx.expect_record_end());
    if (subtype == "law_cur") return AcisRecord{LawCurveRecord{std::move(d)}};
    return AcisRecord{EvalCurveRecord{std::move(d)}};
  }
  KIT_TRY_ASSIGN(std::string text, lx.read_subtype_text());
  KIT_TRY_ASSIGN(Interval ignored_range, lx.read_interval());
  (void)ignored_range;
  KIT_TRY(lx.expect_record_end());
  return AcisRecord{OpaqueIntCurveRecord{OpaqueSubtype{std::move(subtype), std::move(text)}}};
}

template <TokenSource L>
AcisResult<BsplineSurfaceData> parse_exact_spl_sur_body(L& lx) {
  BsplineSurfaceData d;
  KIT_TRY_ASSIGN(std::string form, read_bs3_form(lx));
  const bool rational = bs3_rational(form);
  KIT_TRY_ASSIGN(std::int64_t degree_u, lx.read_int());
  KIT_TRY_ASSIGN(std::int64_t degree_v, lx.read_int());
  if (static_cast<std::uint64_t>(degree_u) > kMaxBs3Degree || static_cast<std::uint64_t>(degree_v) > kMaxBs3Degree) {
    return fail<BsplineSurfaceData>(lx.position(), "exact_spl_sur derecesi makul-dışı (" + std::to_string(degree_u) +
                                                       "," + std::to_string(degree_v) + ")");
  }
  if (rational) {
    KIT_TRY_ASSIGN(std::string directions, lx.next_word());
    (void)directions;
  }
  KIT_TRY_ASSIGN(EnumOrWord cu, lx.read_enum_or_word());
  KIT_TRY_ASSIGN(EnumOrWord cv, lx.read_enum_or_word());
  auto is_closed = [](const EnumOrWord& e) {
    const auto* w = std::get_if<std::string>(&e);
    return w != nullptr && *w == "closed";
  };
  d.closed_u = is_closed(cu);
  d.closed_v = is_closed(cv);
  KIT_TRY_ASSIGN(EnumOrWord su, lx.read_enum_or_word());
  KIT_TRY_ASSIGN(EnumOrWord sv, lx.read_enum_or_word());
  (void)su;
  (void)sv;
  KIT_TRY_ASSIGN(std::int64_t pairs_u, lx.read_int());
  KIT_TRY_ASSIGN(std::int64_t pairs_v, lx.read_int());
  KIT_TRY_ASSIGN(d.knots_u, read_knot_pairs(lx, pairs_u));
  KIT_TRY_ASSIGN(d.knots_v, read_knot_pairs(lx, pairs_v));
  const auto ku = static_cast<std::int64_t>(d.knots_u.size());
  const auto kv = static_cast<std::int64_t>(d.knots_v.size());
  const std::int64_t n_u = ku - degree_u - 1;
  const std::int64_t n_v = kv - degree_v - 1;
  if (n_u < 1 || n_v < 1) {
    return fail<BsplineSurfaceData>(lx.position(), "exact_spl_sur: knot sayısı dereceye yetmiyor (u:" +
                                                       std::to_string(ku) + " k/" + std::to_string(degree_u) +
                                                       "°, v:" + std::to_string(kv) + " k/" +
                                                       std::to_string(degree_v) + "°)");
  }
  const bool too_many = n_u > kMaxSurfacePoints / n_v || n_u * n_v > kMaxSurfacePoints;
  const std::uint64_t per_point = (rational ? 4 : 3) * kMinBytesPerReal;
  // A net larger than the bytes left could hold is refused before the arrays are made.
  if (too_many || static_cast<std::uint64_t>(n_u * n_v) > lx.remaining() / per_point + 1) {
    return fail<BsplineSurfaceData>(lx.position(), "exact_spl_sur kontrol noktası sayısı makul-dışı (" +
                                                       std::to_string(n_u) + "×" + std::to_string(n_v) + ")");
  }
  d.degree_u = static_cast<std::uint8_t>(degree_u);
  d.degree_v = static_cast<std::uint8_t>(degree_v);
  d.n_u = n_u;
  d.n_v = n_v;
  const auto count = static_cast<std::size_t>(n_u * n_v);
  d.control_points.assign(count, Position{});
  if (rational) d.weights.emplace(count, 1.0);
  for (std::int64_t j = 0; j < n_v; ++j) {
    for (std::int64_t i = 0; i < n_u; ++i) {
      const auto at = static_cast<std::size_t>(i * n_v + j);
      KIT_TRY_ASSIGN(double x, lx.read_real());
      KIT_TRY_ASSIGN(double y, lx.read_real());
      KIT_TRY_ASSIGN(double z, lx.read_real());
      d.control_points[at] = {x, y, z};
      if (rational) {
        KIT_TRY_ASSIGN(double w, lx.read_real());
        (*d.weights)[at] = w;
      }
    }
  }
  return d;
}

template <TokenSource L>
AcisResult<SurfaceRecord> read_exact_spl_sur(L& lx, std::string subtype_name) {
  const std::uint64_t body_start = lx.position();
  auto body = parse_exact_spl_sur_body(lx);
  if (!body) lx.rewind_to(body_start);
  KIT_TRY_ASSIGN(std::string text, lx.read_subtype_text());
  for (int i = 0; i < 4; ++i) {
    KIT_TRY_ASSIGN(IntervalBound b, lx.read_interval_bound());
    (void)b;
  }
  KIT_TRY(lx.expect_record_end());
  if (body) return SurfaceRecord{SurfaceKind::Spline, std::move(*body)};
  KIT_LOG_DEBUG(kRestoreLogTarget, "exact_spl_sur çözülemedi, opaque'a düşüldü: {}", body.error().to_string());
  return SurfaceRecord{SurfaceKind::OpaqueSpline, NamedText{std::move(subtype_name), std::move(text)}};
}

template <TokenSource L>
AcisResult<SurfaceRecord> read_spline_surface_record(L& lx, std::uint32_t version) {
  KIT_TRY(entity_prefix(lx, version));
  KIT_TRY_ASSIGN(bool ignored, lx.read_logical(version));
  (void)ignored;
  KIT_TRY(lx.expect_subtype_open());
  KIT_TRY_ASSIGN(std::string subtype, lx.next_word());
  if (subtype == "exact_spl_sur" || subtype == "exactsur") return read_exact_spl_sur(lx, std::move(subtype));
  if (subtype == "ref") {
    KIT_TRY_ASSIGN(std::string text, lx.read_subtype_text());
    for (int i = 0; i < 4; ++i) {
      KIT_TRY_ASSIGN(IntervalBound b, lx.read_interval_bound());
      (void)b;
    }
    KIT_TRY(lx.expect_record_end());
    if (const BsplineSurfaceData* known = referenced_surface(lx, text)) {
      return SurfaceRecord{SurfaceKind::Spline, *known};
    }
    return SurfaceRecord{SurfaceKind::OpaqueSpline, NamedText{"ref", std::move(text)}};
  }
  if (subtype == "exact") {
    BsplineSurfaceData d;
    KIT_TRY_ASSIGN(std::string form, lx.next_word());
    KIT_TRY_ASSIGN(std::int64_t degree_u, lx.read_int());
    KIT_TRY_ASSIGN(std::int64_t degree_v, lx.read_int());
    KIT_TRY_ASSIGN(std::int64_t n_u, lx.read_int());
    KIT_TRY_ASSIGN(std::int64_t n_v, lx.read_int());
    if (n_u < 1 || n_v < 1) {
      return fail<SurfaceRecord>(lx.position(), "spline n_u/n_v pozitif olmalı (" + std::to_string(n_u) + "," +
                                                    std::to_string(n_v) + ")");
    }
    if (n_u > kMaxControlPoints || n_v > kMaxControlPoints) {
      return fail<SurfaceRecord>(lx.position(), "spline n_u/n_v çok büyük (" + std::to_string(n_u) + "," +
                                                    std::to_string(n_v) + ", max " +
                                                    std::to_string(kMaxControlPoints) + ")");
    }
    KIT_TRY_ASSIGN(d.closed_u, lx.read_logical(version));
    KIT_TRY_ASSIGN(d.closed_v, lx.read_logical(version));
    d.degree_u = static_cast<std::uint8_t>(degree_u & 0xFF);
    d.degree_v = static_cast<std::uint8_t>(degree_v & 0xFF);
    KIT_TRY_ASSIGN(d.knots_u, read_knot_vector(lx, n_u + d.degree_u + 1));
    KIT_TRY_ASSIGN(d.knots_v, read_knot_vector(lx, n_v + d.degree_v + 1));
    if (n_u * n_v > kMaxSurfacePoints) {
      return fail<SurfaceRecord>(lx.position(), "spline kontrol noktası sayısı makul-dışı (" + std::to_string(n_u) +
                                                    "×" + std::to_string(n_v) + ")");
    }
    d.n_u = n_u;
    d.n_v = n_v;
    KIT_TRY_ASSIGN(d.control_points, read_points(lx, n_u * n_v));
    if (form == "nurb") {
      KIT_TRY_ASSIGN(std::vector<double> w, read_reals(lx, n_u * n_v));
      d.weights = std::move(w);
    }
    KIT_TRY(lx.expect_subtype_close());
    KIT_TRY_ASSIGN(Interval i1, lx.read_interval());
    KIT_TRY_ASSIGN(Interval i2, lx.read_interval());
    (void)i1;
    (void)i2;
    KIT_TRY(lx.expect_record_end());
    return SurfaceRecord{SurfaceKind::Spline, std::move(d)};
  }
  KIT_TRY_ASSIGN(std::string text, lx.read_subtype_text());
  KIT_TRY_ASSIGN(Interval i1, lx.read_interval());
  KIT_TRY_ASSIGN(Interval i2, lx.read_interval());
  (void)i1;
  (void)i2;
  KIT_TRY(lx.expect_record_end());
  return SurfaceRecord{SurfaceKind::OpaqueSpline, NamedText{std::move(subtype), std::move(text)}};
}

// The numbered parameter-curve form of newer SAT writers: "exppc n nubs degree closure pairs",
// the knot pairs, the (u, v[, w]) points, then a fit tolerance and the surface, which the face
// already names and are read over.
template <TokenSource L>
AcisResult<PcurveData> parse_exppc_body(L& lx, PcurveData d) {
  KIT_TRY_ASSIGN(std::string form, read_bs3_form(lx));
  const bool rational = bs3_rational(form);
  KIT_TRY_ASSIGN(std::int64_t degree, lx.read_int());
  if (degree < 1 || static_cast<std::uint64_t>(degree) > kMaxBs3Degree) {
    return fail<PcurveData>(lx.position(), "exppc derecesi makul-dışı (" + std::to_string(degree) + ")");
  }
  KIT_TRY_ASSIGN(EnumOrWord closure, lx.read_enum_or_word());
  const auto* word = std::get_if<std::string>(&closure);
  d.flag = word != nullptr && *word == "closed";
  KIT_TRY_ASSIGN(std::int64_t pairs, lx.read_int());
  KIT_TRY_ASSIGN(d.knots, read_knot_pairs(lx, pairs));
  const std::int64_t n = static_cast<std::int64_t>(d.knots.size()) - degree - 1;
  if (n < 1 || static_cast<std::uint64_t>(n) > lx.remaining() / ((rational ? 3 : 2) * kMinBytesPerReal) + 1) {
    return fail<PcurveData>(lx.position(), "exppc kontrol noktası sayısı makul-dışı (" + std::to_string(n) + ")");
  }
  d.degree = static_cast<std::uint8_t>(degree);
  d.control_points.reserve(static_cast<std::size_t>(n));
  if (rational) d.weights.emplace().reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(double u, lx.read_real());
    KIT_TRY_ASSIGN(double v, lx.read_real());
    d.control_points.push_back({u, v});
    if (rational) {
      KIT_TRY_ASSIGN(double w, lx.read_real());
      d.weights->push_back(w);
    }
  }
  d.range = Interval{{false, d.knots.front()}, {false, d.knots.back()}};
  return d;
}

template <TokenSource L>
AcisResult<PcurveData> read_numbered_exppc(L& lx, PcurveData d) {
  KIT_TRY_ASSIGN(d, parse_exppc_body(lx, std::move(d)));
  KIT_TRY_ASSIGN(std::string rest, lx.read_subtype_text());
  (void)rest;
  KIT_TRY_ASSIGN(std::string trailing, lx.read_rest_of_record());
  (void)trailing;
  return d;
}

// "{ ref n }": the parameter curve of an earlier numbered definition.
template <TokenSource L>
AcisResult<PcurveData> read_referenced_pcurve(L& lx, PcurveData d) {
  KIT_TRY_ASSIGN(std::string text, lx.read_subtype_text());
  const auto n = ref_number(text);
  const PcurveData* known = n && lx.subtypes() ? lx.subtypes()->pcurve(*n) : nullptr;
  // Failing before the record end lets the fallback keep the rest of this record only.
  if (known == nullptr) return fail<PcurveData>(lx.position(), "pcurve ref çözülemedi: " + text);
  KIT_TRY_ASSIGN(std::string trailing, lx.read_rest_of_record());
  (void)trailing;
  PcurveData out = *known;
  out.pointer = d.pointer;
  return out;
}

template <TokenSource L>
AcisResult<PcurveData> read_pcurve_record(L& lx, std::uint32_t version) {
  PcurveData d;
  KIT_TRY(entity_prefix(lx, version));
  if constexpr (L::kBinary) {
    KIT_TRY_ASSIGN(d.pointer, lx.read_pointer());
  } else {
    // Newer writers put an integer and the sense of the parameter curve where older ones put a
    // pointer; the curve itself follows in the subtype either way.
    const std::uint64_t before = lx.position();
    if (lx.read_int()) {
      const std::uint64_t before_sense = lx.position();
      auto sense = lx.next_word();
      if (!sense || (*sense != "forward" && *sense != "reversed")) lx.rewind_to(before_sense);
    } else {
      lx.rewind_to(before);
      KIT_TRY_ASSIGN(d.pointer, lx.read_pointer());
    }
  }
  KIT_TRY(lx.expect_subtype_open());
  KIT_TRY_ASSIGN(std::string subtype, lx.next_word());
  if constexpr (!L::kBinary) {
    if (subtype == "exppc") return read_numbered_exppc(lx, std::move(d));
    if (subtype == "ref") return read_referenced_pcurve(lx, std::move(d));
  }
  KIT_TRY_ASSIGN(std::string form, lx.next_word());
  KIT_TRY_ASSIGN(std::int64_t degree, lx.read_int());
  KIT_TRY_ASSIGN(d.flag, lx.read_logical(version));
  KIT_TRY_ASSIGN(std::int64_t n, lx.read_int());
  if (n < 1) return fail<PcurveData>(lx.position(), "pcurve n_ctrl pozitif olmalı (" + std::to_string(n) + ")");
  if (n > kMaxControlPoints) {
    return fail<PcurveData>(lx.position(), "pcurve n_ctrl çok büyük (" + std::to_string(n) + ", max " +
                                               std::to_string(kMaxControlPoints) + ")");
  }
  d.degree = static_cast<std::uint8_t>(degree & 0xFF);
  KIT_TRY_ASSIGN(d.knots, read_knot_vector(lx, n + d.degree + 1));
  KIT_TRY_ASSIGN(std::vector<double> uv, read_reals(lx, 2 * n));
  d.control_points.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) d.control_points.push_back({uv[2 * i], uv[2 * i + 1]});
  if (form == "nurb") {
    KIT_TRY_ASSIGN(std::vector<double> w, read_reals(lx, n));
    d.weights = std::move(w);
  }
  KIT_TRY(lx.expect_subtype_close());
  KIT_TRY_ASSIGN(d.range, lx.read_interval());
  KIT_TRY(lx.expect_record_end());
  return d;
}

template <TokenSource L>
AcisResult<SurfaceRecord> read_analytic_surface(std::string_view name, L& lx, std::uint32_t version) {
  KIT_TRY(entity_prefix(lx, version));
  auto finish = [&]() -> AcisResult<void> {
    if (old_sat_tail(lx, version)) return lx.expect_record_end_after_rest();
    KIT_TRY_ASSIGN(std::string word, lx.next_word());
    (void)word;
    KIT_TRY_ASSIGN(Interval i1, lx.read_interval());
    KIT_TRY_ASSIGN(Interval i2, lx.read_interval());
    (void)i1;
    (void)i2;
    return lx.expect_record_end();
  };
  if (name == "plane-surface") {
    PlaneData d;
    KIT_TRY_ASSIGN(d.root, lx.read_position());
    KIT_TRY_ASSIGN(d.normal, lx.read_position());
    KIT_TRY_ASSIGN(d.u_direction, lx.read_position());
    KIT_TRY(finish());
    return SurfaceRecord{SurfaceKind::Plane, d};
  }
  if (name == "cone-surface") {
    ConeData d;
    KIT_TRY_ASSIGN(d.centre, lx.read_position());
    KIT_TRY_ASSIGN(d.axis, lx.read_position());
    KIT_TRY_ASSIGN(Position major, lx.read_position());
    d.major_direction = cone_direction(major, d.radius);
    KIT_TRY_ASSIGN(d.ratio, lx.read_real());
    KIT_TRY_ASSIGN(Interval range, lx.read_interval());
    (void)range;
    KIT_TRY_ASSIGN(d.sine, lx.read_real());
    KIT_TRY_ASSIGN(d.cosine, lx.read_real());
    if (version >= 400) {
      KIT_TRY_ASSIGN(double scale, lx.read_real());
      d.u_scale = scale;
    }
    KIT_TRY(finish());
    return SurfaceRecord{SurfaceKind::Cone, d};
  }
  if (name == "sphere-surface") {
    SphereData d;
    KIT_TRY_ASSIGN(d.centre, lx.read_position());
    KIT_TRY_ASSIGN(d.radius, lx.read_real());
    KIT_TRY_ASSIGN(d.first_direction, lx.read_position());
    KIT_TRY_ASSIGN(d.second_direction, lx.read_position());
    KIT_TRY(finish());
    return SurfaceRecord{SurfaceKind::Sphere, d};
  }
  TorusData d;
  KIT_TRY_ASSIGN(d.centre, lx.read_position());
  KIT_TRY_ASSIGN(d.axis, lx.read_position());
  KIT_TRY_ASSIGN(d.major_radius, lx.read_real());
  KIT_TRY_ASSIGN(d.minor_radius, lx.read_real());
  KIT_TRY_ASSIGN(d.reference, lx.read_position());
  KIT_TRY(finish());
  return SurfaceRecord{SurfaceKind::Torus, d};
}

inline constexpr std::array<std::string_view, 21> kOtherAttributeNames{
    "attribute", "id-attrib", "appl-attr", "url-attrib", "int-attrib", "name-attrib", "eval-attrib",
    "width-attrib", "owner-attrib", "double-attrib", "string-attrib", "render-attrib", "display-attrib",
    "generic-attrib", "material-attrib", "linetype-attrib", "plotstyle-attrib", "extension-attrib",
    "reference-attrib", "vertex-attribute", "transparency-attrib"};

struct NamedSurface {
  std::string_view name;
  SurfaceKind kind;
};
inline constexpr std::array<NamedSurface, 16> kTextSurfaces{{
    {"offset-surface", SurfaceKind::Offset},   {"blend-surface", SurfaceKind::Blend},
    {"bl_sur-surface", SurfaceKind::Blend},    {"bldsur-surface", SurfaceKind::Blend},
    {"blendsf-surface", SurfaceKind::Blend},   {"chamfer-surface", SurfaceKind::Chamfer},
    {"chmf-surface", SurfaceKind::Chamfer},    {"sweep-surface", SurfaceKind::Sweep},
    {"loft-surface", SurfaceKind::Loft},       {"skin-surface", SurfaceKind::Skin},
    {"net-surface", SurfaceKind::Net},         {"mesh-surface", SurfaceKind::Mesh},
    {"aplanar-surface", SurfaceKind::Aplanar}, {"bs3-surface", SurfaceKind::KnownSpline},
    {"spl_sur-surface", SurfaceKind::KnownSpline}, {"", SurfaceKind::Offset},
}};
inline constexpr std::array<std::string_view, 6> kKnownCurveNames{
    "urb-curve", "helix-curve", "composite-curve", "projected-curve", "surfcur-curve", "silhouette-curve"};

template <class Array>
bool contains_name(const Array& names, std::string_view name) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

// The records read field by field whose failure is not a fallback.
template <TokenSource L>
AcisResult<std::optional<AcisRecord>> restore_plain(std::string_view name, L& lx, std::uint32_t version) {
  using R = std::optional<AcisRecord>;
  if (name == "body") {
    BodyRecord r;
    KIT_TRY(entity_prefix(lx, version));
    // ACIS 3000-format writers put an integer before the lump pointer; it is dropped.
    if constexpr (!L::kBinary) {
      KIT_TRY(lx.skip_optional_int());
    }
    KIT_TRY_ASSIGN(r.first_lump, lx.read_pointer());
    KIT_TRY(skip_pointers(lx, 1));
    KIT_TRY_ASSIGN(r.transform, lx.read_pointer());
    KIT_TRY(end_topology_record(lx));
    return R{r};
  }
  if (name == "lump") {
    LumpRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.next_lump, lx.read_pointer());
    KIT_TRY_ASSIGN(r.first_shell, lx.read_pointer());
    KIT_TRY(skip_pointers(lx, 1));
    KIT_TRY(end_topology_record(lx));
    return R{r};
  }
  if (name == "shell") {
    ShellRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.next_shell, lx.read_pointer());
    KIT_TRY_ASSIGN(r.subshell, lx.read_pointer());
    KIT_TRY_ASSIGN(r.first_face, lx.read_pointer());
    // Wire and lump pointers follow; the first ACIS releases wrote no wire pointer, so in SAT
    // text they are left to the record end.
    if constexpr (L::kBinary) {
      KIT_TRY(skip_pointers(lx, 2));
    }
    KIT_TRY(end_topology_record(lx));
    return R{r};
  }
  if (name == "subshell") {
    SubshellRecord r;
    KIT_TRY(entity_prefix(lx, version));
    for (auto& p : r.p) {
      KIT_TRY_ASSIGN(p, lx.read_pointer());
    }
    KIT_TRY(lx.expect_record_end());
    return R{r};
  }
  if (name == "void-shell" || name == "tloop" || name == "wire" || name == "path") {
    std::int64_t p[3];
    KIT_TRY(entity_prefix(lx, version));
    for (auto& v : p) {
      KIT_TRY_ASSIGN(v, lx.read_pointer());
    }
    if (name == "wire") {
      // Newer writers add a side word, a flag and a bounding box after the pointers.
      KIT_TRY(end_topology_record(lx));
      return R{WireRecord{p[0], p[1], p[2]}};
    }
    KIT_TRY(lx.expect_record_end());
    if (name == "void-shell") return R{VoidShellRecord{{p[0], p[1], p[2]}}};
    if (name == "tloop") return R{TloopRecord{{p[0], p[1], p[2]}}};
    return R{PathRecord{{p[0], p[1], p[2]}}};
  }
  if (name == "void-face") {
    VoidFaceRecord r;
    KIT_TRY(entity_prefix(lx, version));
    for (auto& p : r.p) {
      KIT_TRY_ASSIGN(p, lx.read_pointer());
    }
    KIT_TRY_ASSIGN(r.flag, lx.read_logical(version));
    KIT_TRY(lx.expect_record_end());
    return R{r};
  }
  if (name == "face") {
    FaceRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.next_face, lx.read_pointer());
    KIT_TRY_ASSIGN(r.first_loop, lx.read_pointer());
    KIT_TRY(skip_pointers(lx, 2));
    KIT_TRY_ASSIGN(r.surface, lx.read_pointer());
    KIT_TRY_ASSIGN(r.sense, lx.read_logical(version));
    KIT_TRY_ASSIGN(std::string sides, lx.next_word());
    (void)sides;
    // Later versions add fields after the sides word; they are accepted and dropped.
    KIT_TRY_ASSIGN(std::string rest, lx.read_rest_of_record());
    (void)rest;
    return R{r};
  }
  if (name == "loop") {
    LoopRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.next_loop, lx.read_pointer());
    KIT_TRY_ASSIGN(r.first_coedge, lx.read_pointer());
    KIT_TRY(skip_pointers(lx, 1));
    KIT_TRY(end_topology_record(lx));
    return R{r};
  }
  if (name == "coedge") {
    CoedgeRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.next, lx.read_pointer());
    KIT_TRY_ASSIGN(r.previous, lx.read_pointer());
    KIT_TRY_ASSIGN(r.partner, lx.read_pointer());
    KIT_TRY_ASSIGN(r.edge, lx.read_pointer());
    KIT_TRY_ASSIGN(r.sense, lx.read_logical(version));
    KIT_TRY_ASSIGN(r.loop, lx.read_pointer());
    if constexpr (L::kBinary) {
      KIT_TRY(lx.skip_optional_int());
    }
    KIT_TRY_ASSIGN(r.pcurve, lx.read_pointer());
    KIT_TRY(lx.expect_record_end());
    return R{r};
  }
  if (name == "edge") {
    EdgeRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.start_vertex, lx.read_pointer());
    if (version >= 700) {
      KIT_TRY_ASSIGN(double t, lx.read_real());
      (void)t;
    }
    KIT_TRY_ASSIGN(r.end_vertex, lx.read_pointer());
    if (version >= 700) {
      KIT_TRY_ASSIGN(double t, lx.read_real());
      (void)t;
    }
    KIT_TRY(skip_pointers(lx, 1));
    KIT_TRY_ASSIGN(r.curve, lx.read_pointer());
    KIT_TRY_ASSIGN(r.sense, lx.read_logical(version));
    if (version >= 700) {
      KIT_TRY_ASSIGN(std::string convexity, lx.read_string(version));
      (void)convexity;
    }
    KIT_TRY(end_topology_record(lx));
    return R{r};
  }
  if (name == "vertex") {
    VertexRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.edge, lx.read_pointer());
    KIT_TRY(lx.skip_optional_int());
    KIT_TRY_ASSIGN(r.point, lx.read_pointer());
    KIT_TRY(lx.expect_record_end());
    return R{r};
  }
  if (name == "point") {
    PointRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.position, lx.read_position());
    KIT_TRY(lx.expect_record_end());
    return R{r};
  }
  if (name == "transform") {
    TransformRecord r;
    KIT_TRY(skip_pointers(lx, 1));
    if (version >= 700) {
      KIT_TRY_ASSIGN(std::int64_t history, lx.read_int());
      (void)history;
    }
    for (int row = 0; row < 3; ++row) {
      KIT_TRY_ASSIGN(Position p, lx.read_position());
      r.matrix[3 * row] = p.x;
      r.matrix[3 * row + 1] = p.y;
      r.matrix[3 * row + 2] = p.z;
    }
    KIT_TRY_ASSIGN(r.translation, lx.read_position());
    KIT_TRY_ASSIGN(r.scale, lx.read_real());
    KIT_TRY_ASSIGN(std::string w1, lx.next_word());
    KIT_TRY_ASSIGN(std::string w2, lx.next_word());
    KIT_TRY_ASSIGN(std::string w3, lx.next_word());
    r.rotate = w1 == "rotate";
    r.reflect = w2 == "reflect";
    r.shear = w3 == "shear";
    KIT_TRY(lx.expect_record_end());
    return R{r};
  }
  if (name == "plane-surface") {
    KIT_TRY_ASSIGN(SurfaceRecord s, read_analytic_surface(name, lx, version));
    return R{std::move(s)};
  }
  if (name == "straight-curve") {
    StraightCurveRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.root, lx.read_position());
    KIT_TRY_ASSIGN(r.direction, lx.read_position());
    if (old_sat_tail(lx, version)) {
      KIT_TRY(lx.expect_record_end_after_rest());
      return R{r};
    }
    KIT_TRY_ASSIGN(Interval range, lx.read_interval());
    (void)range;
    KIT_TRY(lx.expect_record_end());
    return R{r};
  }
  if (name == "ellipse-curve") {
    EllipseCurveRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY_ASSIGN(r.centre, lx.read_position());
    KIT_TRY_ASSIGN(r.normal, lx.read_position());
    KIT_TRY_ASSIGN(r.major_axis, lx.read_position());
    KIT_TRY_ASSIGN(r.ratio, lx.read_real());
    if (old_sat_tail(lx, version)) {
      KIT_TRY(lx.expect_record_end_after_rest());
      return R{r};
    }
    KIT_TRY_ASSIGN(Interval range, lx.read_interval());
    (void)range;
    KIT_TRY(lx.expect_record_end());
    return R{r};
  }
  if (name == "color-adesk-attrib" || name == "layer-adesk-attrib" || contains_name(kOtherAttributeNames, name)) {
    AttributeRecord r;
    KIT_TRY(entity_prefix(lx, version));
    KIT_TRY(skip_pointers(lx, 1));
    KIT_TRY_ASSIGN(r.owner, lx.read_pointer());
    if (name == "color-adesk-attrib") {
      r.kind = AttributeKind::Colour;
      KIT_TRY_ASSIGN(r.colour_index, lx.read_int());
      KIT_TRY(lx.expect_record_end());
    } else if (name == "layer-adesk-attrib") {
      r.kind = AttributeKind::Layer;
      KIT_TRY_ASSIGN(r.layer_name, lx.read_string(version));
      KIT_TRY(lx.expect_record_end());
    } else {
      r.kind = AttributeKind::Other;
      KIT_TRY_ASSIGN(std::string text, lx.read_rest_of_record());
      r.other = OpaqueRecord{std::string(name), std::move(text), r.owner};
    }
    return R{std::move(r)};
  }
  for (const NamedSurface& s : kTextSurfaces) {
    if (s.name.empty() || s.name != name) continue;
    KIT_TRY_ASSIGN(std::string text, lx.read_rest_of_record());
    return R{SurfaceRecord{s.kind, NamedText{std::string(name), std::move(text)}}};
  }
  if (contains_name(kKnownCurveNames, name)) {
    KIT_TRY_ASSIGN(std::string text, lx.read_rest_of_record());
    return R{KnownCurveRecord{NamedText{std::string(name), std::move(text)}}};
  }
  return R{};
}

// The records with a fallback: a failed read makes an unknown record of the rest.
template <TokenSource L>
AcisResult<std::optional<AcisRecord>> restore_with_fallback(std::string_view name, L& lx, std::uint32_t version) {
  using R = std::optional<AcisRecord>;
  AcisResult<AcisRecord> result = tl::make_unexpected(AcisError::syntax(0, ""));
  if (name == "cone-surface" || name == "sphere-surface" || name == "torus-surface") {
    result = read_analytic_surface(name, lx, version).map([](SurfaceRecord s) { return AcisRecord{std::move(s)}; });
  } else if (name == "spline-surface") {
    result = read_spline_surface_record(lx, version).map([](SurfaceRecord s) { return AcisRecord{std::move(s)}; });
  } else if (name == "pcurve") {
    result = read_pcurve_record(lx, version).map([](PcurveData d) { return AcisRecord{PcurveRecord{std::move(d)}}; });
  } else if (name == "intcurve-curve" || name == "bs3-curve" || name == "bcurve-curve") {
    result = read_intcurve_record(lx, version, name);
  } else {
    return R{};
  }
  if (result) return R{std::move(*result)};
  KIT_TRY_ASSIGN(std::string text, lx.read_rest_of_record());
  return R{UnknownRecord{OpaqueRecord{std::string(name), std::move(text), -1}}};
}

}  // namespace detail

template <TokenSource L>
AcisResult<std::vector<double>> read_knot_vector(L& lx, std::int64_t target) {
  if (target > detail::kMaxKnots) {
    return detail::fail<std::vector<double>>(lx.position(), "knot vektörü çok büyük (target=" + std::to_string(target) +
                                                                ", max=" + std::to_string(detail::kMaxKnots) + ")");
  }
  std::vector<double> knots;
  if (target <= 0) return knots;
  const auto t = static_cast<std::size_t>(target);
  knots.reserve(t);
  while (knots.size() < t) {
    KIT_TRY_ASSIGN(double value, lx.read_real());
    KIT_TRY_ASSIGN(std::int64_t m, lx.read_int());
    if (m < 0) return detail::fail<std::vector<double>>(lx.position(), "negatif knot multiplicity (" + std::to_string(m) + ")");
    const std::size_t add = m < 1 ? 1 : static_cast<std::size_t>(m);
    for (std::size_t i = 0; i < add && knots.size() < t; ++i) knots.push_back(value);
  }
  return knots;
}

template <TokenSource L>
AcisResult<std::vector<double>> read_knot_pairs(L& lx, std::int64_t pair_count) {
  if (pair_count < 1 || pair_count > detail::kMaxBs3Pairs) {
    return detail::fail<std::vector<double>>(lx.position(),
                                             "bs3 knot çifti sayısı makul-dışı (" + std::to_string(pair_count) + ")");
  }
  std::vector<double> knots;
  for (std::int64_t i = 0; i < pair_count; ++i) {
    KIT_TRY_ASSIGN(double value, lx.read_real());
    KIT_TRY_ASSIGN(std::int64_t m, lx.read_int());
    if (m < 1 || m > detail::kMaxBs3Multiplicity) {
      return detail::fail<std::vector<double>>(lx.position(),
                                               "bs3 knot katlılığı makul-dışı (" + std::to_string(m) + ")");
    }
    if (knots.size() + static_cast<std::size_t>(m) > detail::kMaxBs3Knots) {
      return detail::fail<std::vector<double>>(lx.position(), "bs3 knot vektörü çok büyük");
    }
    knots.insert(knots.end(), static_cast<std::size_t>(m), value);
  }
  knots.insert(knots.begin(), knots.front());
  knots.push_back(knots.back());
  return knots;
}

template <TokenSource L>
AcisResult<std::string> read_bs3_form(L& lx) {
  KIT_TRY_ASSIGN(bool one_word_only, lx.skip_bs3_form_prefix());
  if (!one_word_only) {
    KIT_TRY_ASSIGN(std::string first, lx.next_word());
    if (detail::is_form_word(first)) return first;
  }
  KIT_TRY_ASSIGN(std::string second, lx.next_word());
  if (detail::is_form_word(second)) return second;
  return detail::fail<std::string>(lx.position(), "bs3 gövdesi: nubs/nurbs bekleniyordu, '" + second + "' bulundu");
}

template <TokenSource L>
AcisResult<AcisRecord> restore_record(std::string_view type_name, L& lexer, std::uint32_t version) {
  KIT_TRY_ASSIGN(std::optional<AcisRecord> plain, detail::restore_plain(type_name, lexer, version));
  if (plain) return std::move(*plain);
  KIT_TRY_ASSIGN(std::optional<AcisRecord> fallback, detail::restore_with_fallback(type_name, lexer, version));
  if (fallback) return std::move(*fallback);
  const RecordCategory category = classify_type_name(type_name);
  KIT_TRY_ASSIGN(std::string text, lexer.read_rest_of_record());
  OpaqueRecord opaque{std::string(type_name), std::move(text), -1};
  if (category == RecordCategory::History) return AcisRecord{HistoryEntityRecord{std::move(opaque), category}};
  if (category == RecordCategory::None) return AcisRecord{UnknownRecord{std::move(opaque)}};
  return AcisRecord{ClassifiedRecord{std::move(opaque), category}};
}

}  // namespace pilkor::reader
