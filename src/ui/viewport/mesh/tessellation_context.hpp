#pragma once
// Per-thread values every world-mesh emitter reads: the mesh origin, the chord tolerance, the
// block culling size and the dots of dashed linetypes waiting to join the point list. Each thread
// that builds geometry has its own, so builds on different threads never interfere.

#include <orvo/core/document/linetype_marks.hpp>
#include <orvo/ui/viewport/mesh/vertex_formats.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::mesh {

struct TessellationContext {
  kit::Vec2 origin;
  double block_culling_size = 0.0;
  std::uint8_t fine_curves = 0;
  double chord_tolerance = 0.0015;
  // Set while one entity's outline is gathered for selection or highlight.
  bool outline_mode = false;
  // The last tolerance derived from a document: its identity, entry count and the value.
  const void* cached_document = nullptr;
  const void* cached_list = nullptr;
  std::size_t cached_count = 0;
  double cached_tolerance = 0.0;
  std::vector<WorldLineVertex> dots;
  // Block members one top-level reference may still draw: nested references multiply, so a
  // block that holds several references to itself would otherwise expand beyond any limit
  // before the depth limit stops it.
  std::uint64_t block_members_left = 0;
  // The shape and text marks of the complex linetype of the entity being drawn, read by the dash
  // emitters; empty outside one entity's own curves (block members draw without them).
  core::document::SharedLinetypeMarks linetype_marks;
};

// Most block members one top-level reference draws, nested contents included.
inline constexpr std::uint64_t kBlockMemberBudget = 2'000'000;

// The calling thread's context (created on first use).
TessellationContext& tessellation_context();

// Sets the thread's chord tolerance for `doc`, deriving it from the drawing extents only when the
// document or its render-cache entry count changed since the last call on this thread.
void refresh_chord_tolerance(const core::document::Document& doc);

void push_pending_dot(double x, double y, PackedColor color);
// A dot already reduced by the origin, with its own height.
void push_pending_dot_vertex(const WorldLineVertex& dot);
std::vector<WorldLineVertex> take_pending_dots();

// ORVO_FRAME_PROFILE is exactly "1" (read once per process).
bool frame_profile_enabled();

// Sets the thread's current linetype marks and restores the previous ones when the scope ends.
class LinetypeMarksScope {
 public:
  explicit LinetypeMarksScope(core::document::SharedLinetypeMarks marks);
  ~LinetypeMarksScope();
  LinetypeMarksScope(const LinetypeMarksScope&) = delete;
  LinetypeMarksScope& operator=(const LinetypeMarksScope&) = delete;
  // No marks for the rest of the scope.
  void clear();

 private:
  core::document::SharedLinetypeMarks saved_;
};

// Saves the thread's origin and restores it when the scope ends.
class OriginScope {
 public:
  explicit OriginScope(kit::Vec2 origin);
  ~OriginScope();
  OriginScope(const OriginScope&) = delete;
  OriginScope& operator=(const OriginScope&) = delete;

 private:
  kit::Vec2 saved_;
};

// One origin-relative line vertex at world (x, y) with z 0 and depth 0.5.
inline WorldLineVertex line_vertex(kit::Vec2 origin, double x, double y, PackedColor color) {
  return {static_cast<float>(x - origin.x), static_cast<float>(y - origin.y), 0.0f, color, 0.5f};
}

// Chords per full turn of a circle of radius r under the thread's chord tolerance: 8 below 1e-6,
// else ceil(pi / acos(1 - t / r)) clamped to [24, 512].
std::uint32_t full_circle_segments(double r);

}  // namespace orvo::ui::viewport::mesh
