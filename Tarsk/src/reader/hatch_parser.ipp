// Template body: the HATCH parser, a state machine over the flat codes, the boundary paths
// (polyline and edge paths with their source handles), pattern lines, seed points and gradient.
// Included only through entities_section.ipp by the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/entity_parsers.ipp>

#include <algorithm>
#include <utility>

namespace tarsk::detail {

// Values that never fail the parse: unreadable text counts as 0.
inline double lenient_f64(const DxfPair& p) { return p.as_f64().value_or(0.0); }
inline std::int32_t lenient_i32(const DxfPair& p) { return p.as_i32().value_or(0); }

class HatchBuilder {
 public:
  enum class Outcome : std::uint8_t { Used, Dropped };

  Hatch hatch;

  [[nodiscard]] bool reading_handles() const { return handles_.reading; }

  // One pair that the common-code step did not take.
  [[nodiscard]] DxfResult<void> take(const DxfPair& p) {
    if (handles_.reading && p.code == 330) {
      if (!hatch.boundary_paths.empty()) {
        hatch.boundary_paths.back().source_object_handles.emplace_back(p.value_str());
      }
      ++handles_.read;
      handles_.reading = handles_.read < handles_.expected;
      return {};
    }
    const bool was_reading_handles = handles_.reading;
    KIT_TRY_ASSIGN(Outcome outcome, take_other(p));
    // Pairs no rule uses leave the handle run going; any other pair ends it.
    if (was_reading_handles && outcome == Outcome::Used) handles_.reading = false;
    return {};
  }

  // The end of the entity: open paths are kept when they hold anything, an open edge is not.
  Hatch finish() {
    if (path_.active) {
      flush_pending_vertex();
      if (!path_.path.edges.empty() || !path_.path.polyline_vertices.empty()) {
        hatch.boundary_paths.push_back(std::move(path_.path));
      }
    }
    if (seeds_.pending_x) hatch.seed_points.push_back(Point3D{*seeds_.pending_x, 0.0, 0.0});
    return std::move(hatch);
  }

 private:
  enum class FollowUp : std::uint8_t { None, VertexBulge, SplineWeight };

  struct PathState {
    HatchBoundaryPath path;
    bool active = false;
    bool polyline = false;
    std::int32_t announced = 0;
    std::int32_t vertices = 0;
    std::int32_t finished_edges = 0;
    std::optional<double> pending_x;
  };
  struct EdgeState {
    bool open = false;
    std::int16_t type = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius_or_ratio = 0, start = 0, end = 0;
    std::int16_t degree = 0;
    bool rational = false, periodic = false;
    std::int32_t knot_count = 0, control_count = 0;
    std::vector<double> knots, weights;
    std::vector<Point3D> controls;
    double control_x = 0.0;
  };
  struct PatternState {
    bool reading = false;
    std::int32_t expected = 0;
    std::int32_t started = 0;
    bool line_open = false;
    HatchPatternLine line;
    std::int32_t dash_count = 0;
    std::int32_t dashes = 0;
  };
  struct SeedState {
    bool reading = false;
    std::int32_t expected = 0;
    std::int32_t counted = 0;
    std::optional<double> pending_x;
  };
  struct HandleState {
    bool reading = false;
    std::int32_t expected = 0;
    std::int32_t read = 0;
  };

  DxfResult<Outcome> take_other(const DxfPair& p) {
    const FollowUp follow = follow_;
    follow_ = FollowUp::None;
    if (pattern_.reading) {
      switch (p.code) {
        case 53: case 43: case 44: case 45: case 46: case 79: case 49:
          pattern_pair(p);
          return Outcome::Used;
        default:
          if (pattern_.line_open) append_pattern_line();
          pattern_.reading = false;
      }
    }
    if (seeds_.reading) {
      if (p.code == 10 || p.code == 20) return seed_pair(p);
      if (seeds_.pending_x) {
        hatch.seed_points.push_back(Point3D{*seeds_.pending_x, 0.0, 0.0});
        seeds_.pending_x.reset();
      }
      seeds_.reading = false;
    }
    // A 42 right after the pair that completed a spline edge or a polyline path still belongs
    // to what was just completed.
    if (p.code == 42 && follow != FollowUp::None) {
      KIT_TRY_ASSIGN(double v, p.as_f64());
      if (follow == FollowUp::SplineWeight) {
        last_spline().weights.push_back(v);
      } else {
        hatch.boundary_paths.back().polyline_vertices.back().second = v;
      }
      return Outcome::Used;
    }
    if (path_.active && !path_.polyline && edge_.open) return edge_pair(p);
    if (path_.active && path_.polyline && path_.announced > 0) return vertex_pair(p);
    return hatch_code(p);
  }

  void pattern_pair(const DxfPair& p) {
    PatternState& s = pattern_;
    switch (p.code) {
      case 53:
        if (s.line_open) append_pattern_line();
        s.line.angle = lenient_f64(p);
        s.line_open = true;
        ++s.started;
        s.dash_count = 0;
        s.dashes = 0;
        break;
      case 43: s.line.base_x = lenient_f64(p); break;
      case 44: s.line.base_y = lenient_f64(p); break;
      case 45: s.line.offset_x = lenient_f64(p); break;
      case 46: s.line.offset_y = lenient_f64(p); break;
      case 79:
        s.dash_count = lenient_i32(p);
        s.dashes = 0;
        // Room for the announced dashes, within reason: the count only guides the allocation.
        if (s.dash_count > 0) s.line.dash_pattern.reserve(static_cast<std::size_t>(std::min(s.dash_count, 64)));
        break;
      case 49:
        s.line.dash_pattern.push_back(lenient_f64(p));
        ++s.dashes;
        if (s.dashes >= s.dash_count && s.started >= s.expected) {
          append_pattern_line();
          s.reading = false;
        }
        break;
      default: break;
    }
  }

  void append_pattern_line() {
    pattern_.line.dash_pattern.shrink_to_fit();
    hatch.pattern_definitions.push_back(std::move(pattern_.line));
    pattern_.line = HatchPatternLine{};
    pattern_.line_open = false;
  }

  DxfResult<Outcome> seed_pair(const DxfPair& p) {
    SeedState& s = seeds_;
    KIT_TRY_ASSIGN(double v, p.as_f64());
    if (p.code == 10) {
      if (s.pending_x) {
        hatch.seed_points.push_back(Point3D{*s.pending_x, 0.0, 0.0});
        ++s.counted;
      }
      s.pending_x = v;
    } else if (s.pending_x) {
      hatch.seed_points.push_back(Point3D{*s.pending_x, v, 0.0});
      ++s.counted;
      s.pending_x.reset();
    }
    s.reading = s.counted < s.expected;
    return Outcome::Used;
  }

  // --- boundary paths ---

  void start_path(std::int32_t type) {
    path_ = PathState{};
    path_.path.path_type = type;
    path_.active = true;
    path_.polyline = (type & 2) != 0;
    edge_ = EdgeState{};
  }

  void complete_path() {
    hatch.boundary_paths.push_back(std::move(path_.path));
    path_.path = HatchBoundaryPath{};
    path_.active = false;
  }

  void flush_pending_vertex() {
    if (!path_.pending_x) return;
    path_.path.polyline_vertices.emplace_back(Point3D{*path_.pending_x, 0.0, 0.0}, 0.0);
    ++path_.vertices;
    path_.pending_x.reset();
  }

  DxfResult<Outcome> vertex_pair(const DxfPair& p) {
    switch (p.code) {
      case 10: {
        KIT_TRY_ASSIGN(double x, p.as_f64());
        flush_pending_vertex();
        path_.pending_x = x;
        return Outcome::Used;
      }
      case 20: {
        KIT_TRY_ASSIGN(double y, p.as_f64());
        if (!path_.pending_x) return Outcome::Dropped;
        path_.path.polyline_vertices.emplace_back(Point3D{*path_.pending_x, y, 0.0}, 0.0);
        ++path_.vertices;
        path_.pending_x.reset();
        if (path_.vertices >= path_.announced) {
          complete_path();
          follow_ = FollowUp::VertexBulge;
        }
        return Outcome::Used;
      }
      case 42: {
        KIT_TRY_ASSIGN(double bulge, p.as_f64());
        if (!path_.path.polyline_vertices.empty()) path_.path.polyline_vertices.back().second = bulge;
        return Outcome::Used;
      }
      default:
        // Any other code ends the path, whatever its count said.
        flush_pending_vertex();
        complete_path();
        if (p.code == 72 || p.code == 73 || p.code == 93) return Outcome::Used;
        return hatch_code(p);
    }
  }

  hatch_edge::Spline& last_spline() {
    HatchBoundaryPath& path = path_.active ? path_.path : hatch.boundary_paths.back();
    return std::get<hatch_edge::Spline>(path.edges.back());
  }

  void open_edge(std::int16_t type) {
    edge_ = EdgeState{};
    edge_.open = true;
    edge_.type = type;
  }

  // Appends the open edge as read; false when it builds nothing.
  bool append_edge() {
    EdgeState& e = edge_;
    switch (e.type) {
      case 1:
        path_.path.edges.emplace_back(hatch_edge::Line{{e.x1, e.y1, 0.0}, {e.x2, e.y2, 0.0}});
        return true;
      case 2:
        path_.path.edges.emplace_back(hatch_edge::Arc{{e.x1, e.y1, 0.0}, e.radius_or_ratio, e.start, e.end, false});
        return true;
      case 3:
        path_.path.edges.emplace_back(
            hatch_edge::EllipseArc{{e.x1, e.y1, 0.0}, {e.x2, e.y2, 0.0}, e.radius_or_ratio, e.start, e.end, false});
        return true;
      case 4:
        if (e.knots.empty() && e.controls.empty()) return false;
        path_.path.edges.emplace_back(hatch_edge::Spline{e.degree, e.rational, e.periodic, std::move(e.knots),
                                                         std::move(e.controls), std::move(e.weights)});
        e.knots = {};
        e.controls = {};
        e.weights = {};
        return true;
      default: return false;
    }
  }

  void set_ccw(bool ccw) {
    std::visit(
        [&](auto& edge) {
          if constexpr (requires { edge.is_ccw; }) edge.is_ccw = ccw;
        },
        path_.path.edges.back());
  }

  // After an edge is finished by `p`: count it, complete the path on its count, then `p` itself.
  DxfResult<Outcome> after_edge(const DxfPair& p) {
    ++path_.finished_edges;
    if (path_.finished_edges >= path_.announced) complete_path();
    switch (p.code) {
      case 47: case 75: case 76: case 78: case 92: case 97: case 98: case 450:
        edge_ = EdgeState{};
        return hatch_code(p);
      case 72:
        if (path_.active && path_.finished_edges < path_.announced) {
          open_edge(p.as_i16().value_or(std::int16_t{0}));
        } else {
          edge_ = EdgeState{};
        }
        return Outcome::Used;
      default:
        edge_ = EdgeState{};
        return Outcome::Used;
    }
  }

  // The edge finished at once by its last pair (21, 73, or the spline's last 20).
  DxfResult<Outcome> finish_edge_now(const DxfPair& p, std::optional<bool> ccw = std::nullopt) {
    const bool spline = edge_.type == 4;
    append_edge();
    if (ccw) set_ccw(*ccw);
    KIT_TRY(after_edge(p));
    if (spline) follow_ = FollowUp::SplineWeight;
    return Outcome::Used;
  }

  DxfResult<Outcome> edge_pair(const DxfPair& p) {
    EdgeState& e = edge_;
    auto f64 = [&](double& out) -> DxfResult<Outcome> {
      KIT_TRY(f64_into(out, p));
      return Outcome::Used;
    };
    switch (e.type) {
      case 1:
        switch (p.code) {
          case 10: return f64(e.x1);
          case 20: return f64(e.y1);
          case 11: return f64(e.x2);
          case 21: KIT_TRY(f64_into(e.y2, p)); return finish_edge_now(p);
          default: break;
        }
        break;
      case 2: case 3:
        switch (p.code) {
          case 10: return f64(e.x1);
          case 20: return f64(e.y1);
          case 11: if (e.type == 3) return f64(e.x2); break;
          case 21: if (e.type == 3) return f64(e.y2); break;
          case 40: return f64(e.radius_or_ratio);
          case 50: return f64(e.start);
          case 51: return f64(e.end);
          case 73: {
            KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
            return finish_edge_now(p, v != 0);
          }
          default: break;
        }
        break;
      case 4:
        switch (p.code) {
          case 94: KIT_TRY(i16_into(e.degree, p)); return Outcome::Used;
          case 73: KIT_TRY(flag_into(e.rational, p)); return Outcome::Used;
          case 74: KIT_TRY(flag_into(e.periodic, p)); return Outcome::Used;
          case 95: KIT_TRY(i32_into(e.knot_count, p)); return Outcome::Used;
          case 96: KIT_TRY(i32_into(e.control_count, p)); return Outcome::Used;
          case 40: {
            KIT_TRY_ASSIGN(double v, p.as_f64());
            e.knots.push_back(v);
            return Outcome::Used;
          }
          case 10: return f64(e.control_x);
          case 20: {
            KIT_TRY_ASSIGN(double y, p.as_f64());
            e.controls.push_back(Point3D{e.control_x, y, 0.0});
            e.control_x = 0.0;
            if (std::cmp_greater_equal(e.controls.size(), e.control_count) &&
                std::cmp_greater_equal(e.knots.size(), e.knot_count)) {
              return finish_edge_now(p);
            }
            return Outcome::Used;
          }
          case 42: {
            KIT_TRY_ASSIGN(double v, p.as_f64());
            e.weights.push_back(v);
            return Outcome::Used;
          }
          default: break;
        }
        break;
      default: break;   // a type outside 1 to 4: the next pair finishes it
    }
    append_edge();
    return after_edge(p);
  }

  // The hatch's own codes, and the boundary codes outside the states above.
  DxfResult<Outcome> hatch_code(const DxfPair& p) {
    Hatch& h = hatch;
    switch (p.code) {
      case 2: h.pattern_name = std::string(p.value_str()); break;
      case 30: KIT_TRY(f64_into(h.elevation, p)); break;
      case 41: KIT_TRY(f64_into(h.pattern_scale, p)); break;
      case 47: { KIT_TRY_ASSIGN(double v, p.as_f64()); h.pixel_size = v; break; }
      case 52: KIT_TRY(f64_into(h.pattern_angle, p)); break;
      case 63: {
        if (!h.gradient) return Outcome::Dropped;
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        (h.gradient->color1_aci == 0 ? h.gradient->color1_aci : h.gradient->color2_aci) = v;
        break;
      }
      case 70: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); h.solid_fill = v == 1; break; }
      case 71: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); h.associative = v != 0; break; }
      case 75: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        h.style = v == 1 ? HatchStyle::Outer : v == 2 ? HatchStyle::Ignore : HatchStyle::Normal;
        break;
      }
      case 76: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        h.pattern_type = v == 1 ? HatchPatternType::Predefined : v == 2 ? HatchPatternType::Custom
                                                                          : HatchPatternType::UserDefined;
        break;
      }
      case 77: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); h.pattern_double = v != 0; break; }
      case 78: {
        KIT_TRY_ASSIGN(std::int32_t n, p.as_i32());
        pattern_ = PatternState{};
        pattern_.expected = n;
        pattern_.reading = n > 0;
        if (n > 0) h.pattern_definitions.reserve(h.pattern_definitions.size() + static_cast<std::size_t>(std::min(n, 1024)));
        break;
      }
      case 91: { KIT_TRY_ASSIGN(std::int32_t unused, p.as_i32()); (void)unused; break; }
      case 98: {
        KIT_TRY_ASSIGN(std::int32_t n, p.as_i32());
        seeds_ = SeedState{};
        seeds_.expected = n;
        seeds_.reading = n > 0;
        break;
      }
      case 210: case 220: case 230: KIT_TRY(coord_into(h.extrusion, p)); break;
      case 450:
        if (lenient_i32(p) != 0) {
          h.gradient = HatchGradientData{};
          gradient_colors_ = 0;
        }
        break;
      case 421: {
        if (!h.gradient) return Outcome::Dropped;
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        (gradient_colors_++ == 0 ? h.gradient->color1_true : h.gradient->color2_true) = v;
        break;
      }
      case 452:
        if (!h.gradient) return Outcome::Dropped;
        h.gradient->one_color = lenient_i32(p) != 0;
        break;
      case 460: case 461: case 462: {
        if (!h.gradient) return Outcome::Dropped;
        KIT_TRY_ASSIGN(double v, p.as_f64());
        (p.code == 460 ? h.gradient->gradient_angle : p.code == 461 ? h.gradient->centered : h.gradient->tint) = v;
        break;
      }
      case 470:
        if (!h.gradient) return Outcome::Dropped;
        h.gradient->gradient_name = std::string(p.value_str());
        break;
      // Boundary codes.
      case 92: {
        KIT_TRY_ASSIGN(std::int32_t type, p.as_i32());
        start_path(type);
        pattern_.reading = false;
        seeds_.reading = false;
        break;
      }
      case 93: {
        if (!path_.active) return Outcome::Dropped;
        KIT_TRY(i32_into(path_.announced, p));
        break;
      }
      case 72: {
        if (!path_.active) return Outcome::Dropped;
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        if (!path_.polyline) open_edge(v);
        break;
      }
      case 73: {
        if (!path_.active || !path_.polyline) return Outcome::Dropped;
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        path_.path.is_closed = v != 0;
        break;
      }
      case 97: {
        KIT_TRY_ASSIGN(std::int32_t n, p.as_i32());
        handles_.expected = n;
        handles_.read = 0;
        handles_.reading = n > 0;
        return Outcome::Used;
      }
      default: return Outcome::Dropped;
    }
    return Outcome::Used;
  }

  PathState path_;
  EdgeState edge_;
  PatternState pattern_;
  SeedState seeds_;
  HandleState handles_;
  FollowUp follow_ = FollowUp::None;
  int gradient_colors_ = 0;
};

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<Hatch> parse_hatch(R& r) {
  detail::HatchBuilder b;
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* next, r.peek_pair());
    if (next == nullptr || next->code == 0) break;
    // While source handles are read, every pair bypasses the common codes (a 330 is a handle).
    if (!b.reading_handles()) {
      const std::int32_t code = next->code;
      KIT_TRY_ASSIGN(bool taken, read_common_entity_code(r, b.hatch.common));
      if (taken) {
        // The header's extrusion is the hatch's too.
        if (code == 210) b.hatch.extrusion.x = b.hatch.common.extrusion.x;
        if (code == 220) b.hatch.extrusion.y = b.hatch.common.extrusion.y;
        if (code == 230) b.hatch.extrusion.z = b.hatch.common.extrusion.z;
        continue;
      }
    }
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    KIT_TRY(b.take(*pair));
  }
  return b.finish();
}

}  // namespace tarsk
