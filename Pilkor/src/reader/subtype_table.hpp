#pragma once
// Numbered subtype definitions of newer SAT streams. From ACIS 2000-format writers on, the geometry
// inside a subtype ("{ exactsur 0 full nurbs ...") carries a number, and a later subtype may be
// written as "{ ref 0 }" meaning "the same geometry as definition 0". Definitions can sit deep
// inside another record's subtype text, so the stream is scanned once before its records are read.

#include <pilkor/reader/records.hpp>

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace pilkor::reader {

struct SubtypeTable {
  std::unordered_map<std::int64_t, BsplineCurveData> curves;
  std::unordered_map<std::int64_t, BsplineSurfaceData> surfaces;
  std::unordered_map<std::int64_t, PcurveData> pcurves;

  const BsplineCurveData* curve(std::int64_t n) const {
    const auto it = curves.find(n);
    return it == curves.end() ? nullptr : &it->second;
  }
  const PcurveData* pcurve(std::int64_t n) const {
    const auto it = pcurves.find(n);
    return it == pcurves.end() ? nullptr : &it->second;
  }
  const BsplineSurfaceData* surface(std::int64_t n) const {
    const auto it = surfaces.find(n);
    return it == surfaces.end() ? nullptr : &it->second;
  }
};

// Every numbered definition of SAT text whose B-spline data can be read: curves of the subtypes
// "exactcur", "lawintcur" and "exact_int_cur" (their stored approximation) and surfaces of the
// subtypes "exactsur" and "exact_spl_sur", and parameter curves of "exppc". Anything else is left out; a "ref" to it stays opaque.
SubtypeTable scan_numbered_subtypes(std::string_view sat_text);

// Subtype names whose leading B-spline data is the curve itself, to within the stored fit tolerance.
bool is_bs3_curve_subtype(std::string_view name);

}  // namespace pilkor::reader
