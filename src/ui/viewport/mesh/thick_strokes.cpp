#include <orvo/ui/viewport/mesh/thick_strokes.hpp>

#include <kit/env.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {

namespace {

bool miter_style() {
  const std::optional<std::string> v = kit::env::get("ORVO_JOIN");
  return v && (*v == "miter" || *v == "MITER");
}

int round_join_triangles(float w) { return std::min(static_cast<int>(std::trunc(0.6f * w)) + 6, 16); }

kit::Vec2 pos(const WorldLineVertex& v) { return {v.x, v.y}; }

bool near(kit::Vec2 a, kit::Vec2 b, double tol) { return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol; }

// A fan vertex at j: the rim step s keeps j + d*s representable next to large coordinates.
WorldThickVertex fan_vertex(kit::Vec2 j, kit::Vec2 d, float side, float w, PackedColor color, float depth) {
  const double s = std::max(1.0, 0.001 * std::max(std::abs(j.x), std::abs(j.y)));
  const kit::Vec2 b = side == 0.0f ? j : kit::Vec2{j.x + d.x * s, j.y + d.y * s};
  return {static_cast<float>(j.x), static_cast<float>(j.y), static_cast<float>(b.x), static_cast<float>(b.y),
          side, 2.0f, w, color, depth};
}

void join_at(kit::Vec2 p, kit::Vec2 j, kit::Vec2 n, bool miter, float w, PackedColor color, float depth,
             std::vector<WorldThickVertex>& thick) {
  if (miter) {
    emit_miter_join(p, j, n, w, color, depth, thick);
  } else {
    emit_round_join(j, w, color, depth, round_join_triangles(w), thick);
  }
}

}  // namespace

void emit_round_join(kit::Vec2 j, float w, PackedColor color, float depth, int n, std::vector<WorldThickVertex>& thick) {
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float a0 = step * static_cast<float>(i);
    const float a1 = i + 1 == n ? 0.0f : step * static_cast<float>(i + 1);
    thick.push_back(fan_vertex(j, {}, 0.0f, w, color, depth));
    thick.push_back(fan_vertex(j, {std::cos(a0), std::sin(a0)}, 1.0f, w, color, depth));
    thick.push_back(fan_vertex(j, {std::cos(a1), std::sin(a1)}, 1.0f, w, color, depth));
  }
}

void emit_miter_join(kit::Vec2 p, kit::Vec2 j, kit::Vec2 n, float w, PackedColor color, float depth,
                     std::vector<WorldThickVertex>& thick) {
  const double ln = std::hypot(n.x - j.x, n.y - j.y), lp = std::hypot(p.x - j.x, p.y - j.y);
  if (ln < 1e-12 || lp < 1e-12) {
    emit_round_join(j, w, color, depth, round_join_triangles(w), thick);
    return;
  }
  const kit::Vec2 u{(n.x - j.x) / ln, (n.y - j.y) / ln};
  const kit::Vec2 v{(p.x - j.x) / lp, (p.y - j.y) / lp};
  const double c = std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0);
  const double h = std::sqrt(std::max((1.0 - c) / 2.0, 0.0));
  const float m = h > 1e-4 ? static_cast<float>(std::min(1.0 / h, 4.0)) : 4.0f;
  kit::Vec2 b{u.x + v.x, u.y + v.y};
  const double lb = std::hypot(b.x, b.y);
  b = lb < 1e-6 ? kit::Vec2{-v.y, v.x} : kit::Vec2{b.x / lb, b.y / lb};
  for (double t : {1.0, -1.0}) {
    const kit::Vec2 tb{t * b.x, t * b.y};
    // Unit perpendiculars of v and u on the side of t*b.
    kit::Vec2 nv{-v.y, v.x}, nu{-u.y, u.x};
    if (nv.x * tb.x + nv.y * tb.y < 0.0) nv = -nv;
    if (nu.x * tb.x + nu.y * tb.y < 0.0) nu = -nu;
    thick.push_back(fan_vertex(j, {}, 0.0f, w, color, depth));
    thick.push_back(fan_vertex(j, nv, 1.0f, w, color, depth));
    thick.push_back(fan_vertex(j, tb, m, w, color, depth));
    thick.push_back(fan_vertex(j, {}, 0.0f, w, color, depth));
    thick.push_back(fan_vertex(j, tb, m, w, color, depth));
    thick.push_back(fan_vertex(j, nu, 1.0f, w, color, depth));
  }
}

void emit_thick_strokes(std::span<const WorldLineVertex> lines, float w, std::vector<WorldThickVertex>& thick) {
  const std::size_t segments = lines.size() / 2;
  for (std::size_t k = 0; k < segments; ++k) {
    const WorldLineVertex& a = lines[2 * k];
    const WorldLineVertex& b = lines[2 * k + 1];
    if (std::abs(a.x - b.x) < 1e-9f && std::abs(a.y - b.y) < 1e-9f) continue;
    constexpr float kCorners[6][2] = {{-1, 0}, {1, 0}, {1, 1}, {-1, 0}, {1, 1}, {-1, 1}};
    for (const auto& corner : kCorners) {
      thick.push_back({a.x, a.y, b.x, b.y, corner[0], corner[1], w, a.color, a.depth});
    }
  }
  if (segments == 0) return;
  const bool miter = miter_style();
  const int n = round_join_triangles(w);
  if (segments >= 2) {
    for (std::size_t k = 0; k + 1 < segments; ++k) {
      const WorldLineVertex& end_k = lines[2 * k + 1];
      const WorldLineVertex& start_next = lines[2 * k + 2];
      if (!near(pos(end_k), pos(start_next), 1e-4)) continue;
      join_at(pos(lines[2 * k]), pos(end_k), pos(lines[2 * k + 3]), miter, w, end_k.color, end_k.depth, thick);
    }
  }
  const WorldLineVertex& first = lines.front();
  const WorldLineVertex& last = lines[2 * segments - 1];
  if (segments >= 2 && near(pos(last), pos(first), 1e-4)) {
    join_at(pos(lines[2 * segments - 2]), pos(first), pos(lines[1]), miter, w, first.color, first.depth, thick);
    return;
  }
  if (!near(pos(first), pos(last), 1e-4)) {
    emit_round_join(pos(first), w, first.color, first.depth, n, thick);
    emit_round_join(pos(last), w, last.color, last.depth, n, thick);
  }
}

}  // namespace orvo::ui::viewport::mesh
