#include <orvo/ui/viewport/mesh/frame_data.hpp>

#include <kit/env.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::mesh {

namespace {

bool hairline_aa_on() { return !kit::env::cached_is_exactly("ORVO_HAIRLINE_AA", "0"); }
bool hairline_snap_on() { return !kit::env::cached_is_exactly("ORVO_HAIRLINE_SNAP", "0"); }

}  // namespace

std::optional<float> axis_pitch(std::vector<float> values) {
  if (values.size() < 8) return std::nullopt;
  std::sort(values.begin(), values.end());
  std::vector<float> gaps;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const float d = values[i] - values[i - 1];
    if (d > 1e-4f) gaps.push_back(d);
  }
  if (gaps.size() <= 3) return std::nullopt;
  std::sort(gaps.begin(), gaps.end());
  return gaps[gaps.size() / 2];
}

float snap_guard_length(std::span<const WorldLineVertex> lines) {
  constexpr float kInfinite = std::numeric_limits<float>::infinity();
  if (hairline_aa_on() || !hairline_snap_on()) return kInfinite;
  std::vector<float> xs, ys;
  const std::size_t segments = std::min<std::size_t>(lines.size() / 2, 40000);
  for (std::size_t k = 0; k < segments; ++k) {
    const WorldLineVertex& a = lines[2 * k];
    const WorldLineVertex& b = lines[2 * k + 1];
    const bool same_x = std::abs(a.x - b.x) < 1e-4f, same_y = std::abs(a.y - b.y) < 1e-4f;
    if (same_x && !same_y) xs.push_back(a.x);
    if (same_y && !same_x) ys.push_back(a.y);
  }
  const std::optional<float> px = axis_pitch(std::move(xs)), py = axis_pitch(std::move(ys));
  if (px && py) return std::min(*px, *py);
  if (px) return *px;
  if (py) return *py;
  return kInfinite;
}

void WorldMeshFrameData::queue_line_patch(std::uint32_t first, std::vector<WorldLineVertex> vertices) {
  const std::lock_guard lock(mutex_);
  updates_.patches.emplace_back(first, std::move(vertices));
}

std::uint32_t WorldMeshFrameData::append_line_vertices(std::span<const WorldLineVertex> vertices) {
  const std::lock_guard lock(mutex_);
  const auto first = updates_.uploaded_line_count + static_cast<std::uint32_t>(updates_.append.size());
  updates_.append.insert(updates_.append.end(), vertices.begin(), vertices.end());
  return first;
}

void WorldMeshFrameData::reset_after_upload(std::uint32_t line_count) {
  const std::lock_guard lock(mutex_);
  updates_ = LineUpdates{};
  updates_.uploaded_line_count = line_count;
}

void WorldMeshFrameData::drain_into(std::vector<WorldLineVertex>& line_buffer) {
  const std::lock_guard lock(mutex_);
  for (const auto& [first, vertices] : updates_.patches) {
    // A patch past the buffer's end would be a stale index: the GPU write is bounded the same way.
    if (first > line_buffer.size() || vertices.size() > line_buffer.size() - first) continue;
    std::copy(vertices.begin(), vertices.end(), line_buffer.begin() + first);
  }
  line_buffer.insert(line_buffer.end(), updates_.append.begin(), updates_.append.end());
  updates_.uploaded_line_count = static_cast<std::uint32_t>(line_buffer.size());
  updates_.patches.clear();
  updates_.append.clear();
}

LineUpdates WorldMeshFrameData::snapshot() const {
  const std::lock_guard lock(mutex_);
  return updates_;
}

PendingUpload& WorldMeshFrameData::pending() {
  if (!upload_) upload_.emplace();
  return *upload_;
}

void WorldMeshFrameData::set_lines(std::vector<WorldLineVertex> vertices) {
  const float guard = snap_guard_length(vertices);
  const std::lock_guard lock(mutex_);
  pending().lines = std::move(vertices);
  pending().snap_guard_length = guard;
}

void WorldMeshFrameData::set_fills(const std::vector<FillPiece>& pieces, const std::vector<float>& depths) {
  std::vector<WorldFillVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const float depth = i < depths.size() ? depths[i] : 0.95f;
    for (const FillPieceVertex& v : pieces[i].vertices) vertices.push_back({v.x, v.y, v.u, v.v, v.color, depth});
    for (std::uint32_t index : pieces[i].indices) indices.push_back(index + base);
  }
  if (vertices.empty() || indices.empty()) {
    vertices.clear();
    indices.clear();
  }
  const std::lock_guard lock(mutex_);
  pending().fill_vertices = std::move(vertices);
  pending().fill_indices = std::move(indices);
}

void WorldMeshFrameData::set_thick(std::vector<WorldThickVertex> vertices) {
  const std::lock_guard lock(mutex_);
  pending().thick = std::move(vertices);
}

void WorldMeshFrameData::set_points(std::vector<WorldLineVertex> vertices) {
  const std::lock_guard lock(mutex_);
  pending().points = std::move(vertices);
}

void WorldMeshFrameData::set_faces(std::vector<WorldFaceVertex> vertices) {
  const std::lock_guard lock(mutex_);
  pending().faces = std::move(vertices);
}

void WorldMeshFrameData::set_origin(kit::Vec2 origin) {
  const std::lock_guard lock(mutex_);
  pending().origin = origin;
}

void WorldMeshFrameData::set_draw_ranges(std::vector<DrawRange> ranges) {
  const std::lock_guard lock(mutex_);
  pending().draw_ranges = std::move(ranges);
}

void WorldMeshFrameData::set_selection_vertices(std::vector<WorldLineVertex> vertices) {
  const std::lock_guard lock(mutex_);
  selection_ = std::move(vertices);
}

void WorldMeshFrameData::set_tint_all(bool tint) {
  const std::lock_guard lock(mutex_);
  tint_all_ = tint;
}

std::optional<PendingUpload> WorldMeshFrameData::take_upload() {
  const std::lock_guard lock(mutex_);
  std::optional<PendingUpload> out;
  out.swap(upload_);
  return out;
}

std::optional<std::vector<WorldLineVertex>> WorldMeshFrameData::take_selection_vertices() {
  const std::lock_guard lock(mutex_);
  std::optional<std::vector<WorldLineVertex>> out;
  out.swap(selection_);
  return out;
}

bool WorldMeshFrameData::tint_all() const {
  const std::lock_guard lock(mutex_);
  return tint_all_;
}

}  // namespace orvo::ui::viewport::mesh
