#pragma once
// The record shared by the viewport frame and the GPU pass: pending whole-mesh uploads and the
// pending line patches of one-entity edits, behind one mutex that each setter holds only to swap
// its prepared data in.

#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace orvo::ui::viewport::mesh {

// Line writes waiting for the GPU pass's next prepare step.
struct LineUpdates {
  std::vector<std::pair<std::uint32_t, std::vector<WorldLineVertex>>> patches;  // (first vertex, vertices)
  std::vector<WorldLineVertex> append;
  std::uint32_t uploaded_line_count = 0;  // line vertices in the GPU buffer after the last upload
};

// A whole mesh waiting to replace the GPU buffers.
struct PendingUpload {
  std::vector<WorldLineVertex> lines;
  float snap_guard_length = std::numeric_limits<float>::infinity();  // world units
  std::vector<WorldFillVertex> fill_vertices;
  std::vector<std::uint32_t> fill_indices;
  std::vector<WorldThickVertex> thick;
  std::vector<WorldLineVertex> points;
  std::vector<WorldFaceVertex> faces;
  kit::Vec2 origin;
  std::vector<DrawRange> draw_ranges;
};

// The regular spacing of sorted coordinate values: the upper median of the gaps above 1e-4, when
// there are at least 8 values and more than 3 such gaps.
std::optional<float> axis_pitch(std::vector<float> values);
// The spacing of the axis-aligned lines (at most 40,000 segments read) that hairline snapping
// keeps apart; +infinity with hairline anti-aliasing, without snapping, or without a spacing.
float snap_guard_length(std::span<const WorldLineVertex> lines);

// The frame-to-GPU hand-off of line writes, behind one mutex.
class WorldMeshFrameData {
 public:
  // Queues an in-place write of `vertices` at vertex index `first`.
  void queue_line_patch(std::uint32_t first, std::vector<WorldLineVertex> vertices);
  // Queues vertices after the buffer's end; returns the index of the first of them.
  std::uint32_t append_line_vertices(std::span<const WorldLineVertex> vertices);
  // A whole upload of `line_count` vertices: pending writes are dropped.
  void reset_after_upload(std::uint32_t line_count);
  // Applies and clears the pending writes on a copy of the line buffer (the prepare step's drain).
  void drain_into(std::vector<WorldLineVertex>& line_buffer);
  LineUpdates snapshot() const;

  // Whole-buffer uploads, each replacing its pending list (data is prepared before locking).
  void set_lines(std::vector<WorldLineVertex> vertices);
  void set_fills(const std::vector<FillPiece>& pieces, const std::vector<float>& depths);
  void set_thick(std::vector<WorldThickVertex> vertices);
  void set_points(std::vector<WorldLineVertex> vertices);
  void set_faces(std::vector<WorldFaceVertex> vertices);
  void set_origin(kit::Vec2 origin);
  void set_draw_ranges(std::vector<DrawRange> ranges);
  void set_selection_vertices(std::vector<WorldLineVertex> vertices);
  void set_tint_all(bool tint);
  // The pending whole upload, moved out (none when nothing was set since the last take).
  std::optional<PendingUpload> take_upload();
  // The selection highlight lines (replaced as a whole) and the draw-everything-selected flag.
  std::optional<std::vector<WorldLineVertex>> take_selection_vertices();
  bool tint_all() const;

 private:
  mutable std::mutex mutex_;
  LineUpdates updates_;
  std::optional<PendingUpload> upload_;
  std::optional<std::vector<WorldLineVertex>> selection_;
  bool tint_all_ = false;
  PendingUpload& pending();  // caller holds the mutex
};

}  // namespace orvo::ui::viewport::mesh
