#include <orvo/cad/hatch/pattern_clip.hpp>

#include <kit/par.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::cad::hatch {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

struct Edge {
  Point2 a, b;
};

// Records the segment parameter where the edge A->B crosses P0 + s·f. The edge is closed at its
// start and open at its end, so a crossing exactly through a vertex counts once.
void record_crossing(Point2 p0, Point2 f, Point2 a, Point2 b, std::vector<double>& params) {
  const Point2 m = b - a;
  const double den = f.x * m.y - f.y * m.x;
  if (std::abs(den) < 1e-12) return;
  const Point2 l = a - p0;
  const double u = (f.y * l.x - f.x * l.y) / den;
  const double s = (m.y * l.x - l.y * m.x) / den;
  if (u >= 0.0 && u < 1.0 && s >= 0.0 && s <= 1.0) params.push_back(s);
}

void pair_pieces(Point2 p0, Point2 f, std::vector<double>& params, std::vector<Segment2>& out) {
  std::sort(params.begin(), params.end());
  for (std::size_t k = 0; k + 1 < params.size(); k += 2) {
    if (params[k + 1] - params[k] > 1e-9) out.emplace_back(p0 + f * params[k], p0 + f * params[k + 1]);
  }
}

// Along-line dashes of one clipped piece; `a0` and `a1` are the piece's ends as along-line
// positions in the family's dash phase.
void split_into_dashes(Point2 origin, Point2 dir, double a0, double a1, std::span<const double> dashes, double period,
                       std::vector<Segment2>& out, std::size_t budget) {
  const double first_period = std::floor(a0 / period) * period;
  // A period far below the piece length (or only gaps) must not spin for ever.
  std::size_t periods_left = budget;
  for (double base = first_period; base < a1 && out.size() < budget && periods_left > 0; base += period, --periods_left) {
    double h = base;
    for (const double v : dashes) {
      const double len = std::abs(v);
      if (v > 0.0) {
        const double lo = std::max(h, a0), hi = std::min(h + len, a1);
        if (hi > lo) out.emplace_back(origin + dir * lo, origin + dir * hi);
      } else if (v == 0.0 && h >= a0 && h <= a1) {
        out.emplace_back(origin + dir * h, origin + dir * h);
      }
      h += len;
      if (h >= a1) break;
    }
  }
}

}  // namespace

std::vector<Segment2> clip_line_to_loops(Point2 p0, Point2 p1, std::span<const std::vector<Point2>> rings) {
  const Point2 f = p1 - p0;
  std::vector<Segment2> out;
  if (f.x * f.x + f.y * f.y < 1e-20 || rings.empty()) return out;
  std::vector<double> params;
  for (const auto& ring : rings) {
    const std::size_t n = ring.size();
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) record_crossing(p0, f, ring[i], ring[(i + 1) % n], params);
  }
  pair_pieces(p0, f, params, out);
  return out;
}

namespace {

bool family_hit(Point2 p, double tolerance, const PatternLine& line, double angle_deg, double spacing, bool shift) {
  const double theta = angle_deg * kDeg, c = std::cos(theta), s = std::sin(theta);
  if (std::abs(spacing) < 1e-6) return false;
  const Point2 t = p - line.base;
  const double v = c * t.y - s * t.x;
  const double n = std::round(v / spacing);
  if (!(std::abs(v - spacing * n) <= tolerance)) return false;
  if (line.dashes.empty()) return true;
  double period = 0.0;
  for (const double d : line.dashes) period += std::abs(d);
  if (period < 1e-9) return true;
  const double along_shift = shift ? n * (c * line.offset.x + s * line.offset.y) : 0.0;
  const double a = c * t.x + s * t.y - along_shift;
  double q = std::fmod(a, period);
  if (q < 0) q += period;
  double start = 0.0;
  for (const double d : line.dashes) {
    const double len = std::abs(d);
    if (q >= start && q < start + len) return d > 0.0;
    start += len;
  }
  return false;
}

double spacing_of(const PatternLine& line) {
  const double theta = line.angle * kDeg;
  return std::cos(theta) * line.offset.y - std::sin(theta) * line.offset.x;
}

}  // namespace

bool point_on_hatch_pattern(Point2 p, double tolerance, bool solid, std::span<const PatternLine> lines, bool double_lines) {
  if (solid || lines.empty()) return true;
  for (const PatternLine& line : lines) {
    if (family_hit(p, tolerance, line, line.angle, spacing_of(line), true)) return true;
  }
  if (double_lines) {
    for (const PatternLine& line : lines) {
      if (family_hit(p, tolerance, line, line.angle + 90.0, std::abs(spacing_of(line)), false)) return true;
    }
  }
  return false;
}

namespace {

// Returns false when the family has more lines than the budget allows (nothing is laid out then).
bool layout_family(std::span<const Edge> edges, Point2 center, double diagonal, const PatternLine& line, double angle_deg,
                   Point2 offset, std::vector<Segment2>& out, std::size_t budget) {
  const double theta = angle_deg * kDeg;
  const Point2 dir{std::cos(theta), std::sin(theta)}, normal{-dir.y, dir.x};
  const double spacing = normal.dot(offset);
  if (!(std::abs(spacing) >= 1e-6) || !(diagonal > 0.0)) return true;
  // Line j runs through base + j·offset; its across coordinate relative to the centre is
  // v0 + j·spacing.
  const double v0 = normal.dot(line.base - center);
  const double half = 0.5 * diagonal;
  const double j_lo = std::ceil((spacing > 0 ? -half - v0 : half - v0) / spacing);
  const double j_hi = std::floor((spacing > 0 ? half - v0 : -half - v0) / spacing);
  if (!(j_hi >= j_lo)) return true;
  if (j_hi - j_lo > static_cast<double>(budget)) return false;
  const auto line_count = static_cast<std::size_t>(j_hi - j_lo) + 1;

  // Bucket the edges by the lines their across extent can meet; the margin keeps every edge that
  // the exact crossing test could accept.
  // Stored compactly: each edge's line range first, then a counting pass and a fill pass.
  const double margin = 1e-9 * diagonal;
  std::vector<std::pair<std::size_t, std::size_t>> ranges(edges.size(), {1, 0});  // empty by default
  std::vector<std::size_t> bucket_start(line_count + 1, 0);
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const double va = normal.dot(edges[e].a - center), vb = normal.dot(edges[e].b - center);
    const double lo = std::min(va, vb) - margin, hi = std::max(va, vb) + margin;
    // Line index k (0-based) sits at across coordinate v0 + (j_lo + k)·spacing, ascending in k
    // when spacing > 0.
    const double k0 = std::max(std::ceil(((spacing > 0 ? lo : hi) - v0) / spacing - j_lo), 0.0);
    const double k1 = std::min(std::floor(((spacing > 0 ? hi : lo) - v0) / spacing - j_lo), static_cast<double>(line_count - 1));
    if (!(k0 <= k1)) continue;
    ranges[e] = {static_cast<std::size_t>(k0), static_cast<std::size_t>(k1)};
    for (std::size_t k = ranges[e].first; k <= ranges[e].second; ++k) ++bucket_start[k + 1];
  }
  for (std::size_t k = 0; k < line_count; ++k) bucket_start[k + 1] += bucket_start[k];
  std::vector<std::uint32_t> bucket_edges(bucket_start[line_count]);
  {
    std::vector<std::size_t> fill(bucket_start.begin(), bucket_start.end() - 1);
    for (std::size_t e = 0; e < edges.size(); ++e) {
      for (std::size_t k = ranges[e].first; k <= ranges[e].second; ++k) bucket_edges[fill[k]++] = static_cast<std::uint32_t>(e);
    }
  }
  const auto bucket = [&](std::size_t k) {
    return std::span<const std::uint32_t>(bucket_edges).subspan(bucket_start[k], bucket_start[k + 1] - bucket_start[k]);
  };

  double period = 0.0;
  for (const double d : line.dashes) period += std::abs(d);
  const bool dashed = !line.dashes.empty() && period >= 1e-9;

  // Cutting the lines is independent per line: done in parallel chunks, each keeping its lines'
  // pieces in order, then gathered serially so the output and the budget do not depend on the
  // schedule.
  struct ChunkPieces {
    std::vector<Segment2> pieces;
    std::vector<std::size_t> line_end;  // pieces.size() after each line of the chunk
  };
  constexpr std::size_t kChunk = 256;
  const std::size_t chunk_count = (line_count + kChunk - 1) / kChunk;
  const auto chunks = kit::par::map_indexed<ChunkPieces>(chunk_count, [&](std::size_t c) {
    ChunkPieces chunk;
    std::vector<double> params;
    for (std::size_t k = c * kChunk; k < std::min(line_count, (c + 1) * kChunk); ++k) {
      if (bucket_start[k] != bucket_start[k + 1]) {
        const double j = j_lo + static_cast<double>(k);
        const Point2 origin = line.base + offset * j;
        const Point2 foot = origin + dir * dir.dot(center - origin);
        const Point2 p0 = foot - dir * (1.5 * diagonal), p1 = foot + dir * (1.5 * diagonal);
        params.clear();
        const Point2 f = p1 - p0;
        for (const std::uint32_t e : bucket(k)) record_crossing(p0, f, edges[e].a, edges[e].b, params);
        pair_pieces(p0, f, params, chunk.pieces);
      }
      chunk.line_end.push_back(chunk.pieces.size());
    }
    return chunk;
  });

  if (!dashed) {
    std::size_t total = 0;
    for (const ChunkPieces& c : chunks) total += c.pieces.size();
    out.reserve(out.size() + std::min(total, budget));
  }
  for (std::size_t c = 0; c < chunk_count && out.size() < budget; ++c) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < chunks[c].line_end.size() && out.size() < budget; ++i) {
      const std::size_t k = c * kChunk + i, end = chunks[c].line_end[i];
      const Point2 origin = line.base + offset * (j_lo + static_cast<double>(k));  // where this line's dash phase starts
      for (std::size_t q = begin; q < end && out.size() < budget; ++q) {
        const Segment2& s = chunks[c].pieces[q];
        if (!dashed) {
          out.push_back(s);
          continue;
        }
        split_into_dashes(origin, dir, dir.dot(s.first - origin), dir.dot(s.second - origin), line.dashes, period, out, budget);
      }
      begin = end;
    }
  }
  return true;
}

}  // namespace

PatternLayout layout_pattern_segments(std::span<const std::vector<Point2>> region, std::span<const PatternLine> lines,
                                      const PatternLayoutOptions& options) {
  PatternLayout out;
  std::vector<Edge> edges;
  double lo_x = std::numeric_limits<double>::infinity(), lo_y = lo_x, hi_x = -lo_x, hi_y = -lo_x;
  for (const auto& ring : region) {
    const std::size_t n = ring.size();
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      edges.push_back({ring[i], ring[(i + 1) % n]});
      lo_x = std::fmin(lo_x, ring[i].x), hi_x = std::fmax(hi_x, ring[i].x);
      lo_y = std::fmin(lo_y, ring[i].y), hi_y = std::fmax(hi_y, ring[i].y);
    }
  }
  if (edges.empty()) return out;
  const Point2 center{(lo_x + hi_x) * 0.5, (lo_y + hi_y) * 0.5};
  const double diagonal = std::hypot(hi_x - lo_x, hi_y - lo_y);
  bool complete = true;
  for (const PatternLine& line : lines) {
    complete &= layout_family(edges, center, diagonal, line, line.angle, line.offset, out.segments, options.max_segments);
  }
  if (options.double_lines) {
    for (const PatternLine& line : lines) {
      // The turned family keeps the spacing and has no along-line shift between its lines.
      const double theta = (line.angle + 90.0) * kDeg;
      const double spacing = std::abs(spacing_of(line));
      const Point2 offset = Point2{-std::sin(theta), std::cos(theta)} * spacing;
      complete &= layout_family(edges, center, diagonal, line, line.angle + 90.0, offset, out.segments, options.max_segments);
    }
  }
  out.truncated = !complete || out.segments.size() >= options.max_segments;
  return out;
}

}  // namespace orvo::cad::hatch
