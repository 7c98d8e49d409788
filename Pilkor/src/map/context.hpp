#pragma once
// State of one mapping stage, shared by the topology, geometry and wire files of this folder.

#include <pilkor/map/to_hovik.hpp>

#include <hovik/geom/surface.hpp>
#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace pilkor::map::detail {

struct BodyTransform {
  double m[9]{1, 0, 0, 0, 1, 0, 0, 0, 1};
  kit::Vec3 t;
  double s = 1.0;

  kit::Vec3 point(kit::Vec3 p) const { return dir(p * s) + t; }
  kit::Vec3 dir(kit::Vec3 d) const {
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[3] * d.x + m[4] * d.y + m[5] * d.z,
            m[6] * d.x + m[7] * d.y + m[8] * d.z};
  }
  double length(double l) const { return l * s; }
};

struct Context {
  std::span<const reader::AcisRecord> records;
  hovik::topo::Model& model;
  std::vector<AcisDiagnostic>& diagnostics;
  std::optional<BodyTransform> transform;
  std::unordered_map<std::int64_t, hovik::topo::VertexHandle> vertex_cache;
  std::unordered_map<std::int64_t, hovik::topo::EdgeHandle> edge_cache;
  std::unordered_map<std::int64_t, hovik::topo::CurveHandle> curve_cache;  // key: 2 * record + reversed
  std::unordered_map<std::int64_t, hovik::topo::SurfaceHandle> surface_cache;
  // Steps left for every chain walk of the whole read together. Per-chain bounds alone let nested
  // cyclic chains (lumps over shells over faces over loops) multiply into billions of inserts.
  std::uint64_t steps_left = 0;
  // Wire records by owner number, in record order (built once; bodies look theirs up).
  std::unordered_map<std::int64_t, std::vector<std::size_t>> wires_by_owner;

  bool inside(std::int64_t n) const { return n >= 0 && static_cast<std::uint64_t>(n) < records.size(); }
  template <class T>
  const T* get(std::int64_t n) const {
    return inside(n) ? std::get_if<T>(&records[static_cast<std::size_t>(n)]) : nullptr;
  }
  bool take_step() {
    if (steps_left == 0) return false;
    --steps_left;
    return true;
  }
  kit::Vec3 point(kit::Vec3 p) const { return transform ? transform->point(p) : p; }
  kit::Vec3 dir(kit::Vec3 d) const { return transform ? transform->dir(d) : d; }
  double length(double l) const { return transform ? transform->length(l) : l; }
  void info(std::string text) { diagnostics.push_back({Severity::Info, std::move(text)}); }
  void warn(std::string text) { diagnostics.push_back({Severity::Warning, std::move(text)}); }
};

template <class T>
using MapResult = kit::Result<T, AcisError>;

inline AcisError conversion(std::int64_t record, std::string kind, std::string message) {
  return AcisError::geometry(record, std::move(kind), std::move(message));
}

// Geometry (geometry.cpp).
MapResult<kit::Vec3> map_point(const Context& ctx, std::int64_t record);
MapResult<hovik::geom::Surface> map_surface(const Context& ctx, const reader::SurfaceRecord& surface);
MapResult<hovik::geom::Curve> map_curve(const Context& ctx, const reader::AcisRecord& curve);
// The type word of a curve record whose conversion failed ("straight", "law-curve", ...).
std::string curve_type_word(const reader::AcisRecord& curve);
bool is_curve_record(const reader::AcisRecord& record);
// A circle or ellipse flipped so that its angle runs the other way round (other curves as they are).
hovik::geom::Curve reversed_curve(hovik::geom::Curve curve);

// Wires (wires.cpp).
void collect_wires(Context& ctx, std::int64_t body, const std::optional<std::string>& layer_name,
                   std::vector<WireBody>& out);

}  // namespace pilkor::map::detail
