#pragma once
// The world mesh on the GPU: the thirteen render pipelines (program, vertex layout, depth state)
// compiled from the GLSL world-mesh shader, the vertex and index buffers a built mesh is uploaded
// into, and the 2D draw pass that replays the mesh's draw ranges. Needs a current OpenGL 3.3 core
// context; main thread only.

#include <orvo/ui/viewport/gpu/world_mesh_shader.hpp>
#include <orvo/ui/viewport/gpu/world_mesh_uniforms.hpp>
#include <orvo/ui/viewport/mesh/patch.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

namespace orvo::ui::viewport::gpu {

enum class PipelineId : std::uint8_t {
  Line, LineDepth, Hair, HairDepth, Fill, FillDepth, Face, FaceXray, FaceRendered, Thick, ThickDepth, Point,
  PointDepth,
};
inline constexpr std::size_t kPipelineCount = 13;

// The pipeline's label ("orvo_world_mesh_line_pipeline", ...).
std::string_view pipeline_label(PipelineId id);

// Line ranges are drawn as anti-aliased hairline quads unless ORVO_HAIRLINE_AA is "0".
bool hairline_aa_enabled();
// 2D line vertices snap to pixel centres unless ORVO_HAIRLINE_SNAP is "0".
bool hairline_snap_enabled();

class WorldMeshPipelines {
 public:
  // Compiles and links all thirteen pipelines for a plain (gamma) or sRGB (linear) target.
  [[nodiscard]] static kit::Result<WorldMeshPipelines, std::string> create(Framebuffer target);
  WorldMeshPipelines(WorldMeshPipelines&& other) noexcept;
  WorldMeshPipelines& operator=(WorldMeshPipelines&& other) noexcept;
  WorldMeshPipelines(const WorldMeshPipelines&) = delete;
  WorldMeshPipelines& operator=(const WorldMeshPipelines&) = delete;
  ~WorldMeshPipelines();

  // Makes the pipeline current: program, vertex array, depth and blend state; binds `vertex_buffer`
  // to its attributes starting `byte_offset` bytes in (hairlines: two instance bindings).
  void bind(PipelineId id, unsigned vertex_buffer, std::uintptr_t byte_offset) const;
  unsigned program(PipelineId id) const { return programs_[static_cast<std::size_t>(id)]; }
  // Every label given to a GL object (programs, shaders, vertex arrays), with or without KHR_debug.
  const std::vector<std::string>& labels() const { return labels_; }

 private:
  WorldMeshPipelines() = default;
  void release();
  std::array<unsigned, kPipelineCount> programs_{};
  std::array<unsigned, kPipelineCount> vaos_{};
  std::vector<std::string> labels_;
};

// What the last draw did (for tests and diagnostics).
struct DrawStats {
  std::uint32_t pipeline_binds = 0;
  std::uint32_t draw_calls = 0;
};

class WorldMeshGpu {
 public:
  [[nodiscard]] static kit::Result<WorldMeshGpu, std::string> create(Framebuffer target);
  WorldMeshGpu(WorldMeshGpu&& other) noexcept;
  WorldMeshGpu& operator=(WorldMeshGpu&& other) noexcept;
  WorldMeshGpu(const WorldMeshGpu&) = delete;
  WorldMeshGpu& operator=(const WorldMeshGpu&) = delete;
  ~WorldMeshGpu();

  // Replaces every buffer with the mesh's data and keeps its draw ranges and origin.
  void upload(const mesh::WorldMesh& mesh);
  // The prepare step: takes a pending whole upload from the frame data (when one was queued), then
  // the pending line patches and appends. `ranges` are the installed draw ranges.
  void prepare(mesh::WorldMeshFrameData& frame_data, const std::vector<mesh::DrawRange>& ranges);
  // Applies the pending line patches and appends (the prepare step's drain); `ranges` are the
  // installed draw ranges after the patches.
  void apply_line_updates(mesh::WorldMeshFrameData& frame_data, const std::vector<mesh::DrawRange>& ranges);
  // Puts `vertices` after the uploaded line vertices (growing the buffer by doubling, the old
  // contents copied on the device) and takes `ranges` as the draw ranges. False when the buffer
  // would exceed the device's limit: nothing changes then.
  bool append_lines(std::span<const mesh::WorldLineVertex> vertices, const std::vector<mesh::DrawRange>& ranges);
  // Draws the uploaded mesh into the bound framebuffer, projected for the whole target and cut
  // to the scissor rectangle when one is given.
  DrawStats draw(const FrameView& view) const;
  // Highlight lines drawn over the mesh in the selection colour (replaced as a whole).
  void upload_selection(const std::vector<mesh::WorldLineVertex>& lines);
  void upload_hover(const std::vector<mesh::WorldLineVertex>& lines);

  const WorldMeshPipelines& pipelines() const { return pipelines_; }
  std::uint32_t line_vertex_count() const { return s_.buffers[Line].count; }
  std::uint64_t line_capacity() const { return s_.buffers[Line].capacity; }
  // Bytes sent to vertex and index buffers since creation (uniform blocks not counted).
  std::uint64_t bytes_uploaded() const { return s_.bytes_uploaded; }
  // Labels of the pipelines' objects and of this pass's buffers.
  std::vector<std::string> labels() const;
  // The render block written by the last draw (lights, eye direction).
  const RenderUniform& last_render_uniform() const { return s_.last_render; }
  std::size_t pane_slot_count() const { return s_.panes.size(); }

 private:
  enum Slot : std::uint8_t { Line, Fill, FillIndex, Thick, Point, Face, Selection, Hover, kSlotCount };
  struct Buffer {
    unsigned id = 0;
    std::uint64_t capacity = 0;  // bytes
    std::uint32_t count = 0;     // elements held
  };
  // The main, selection and hover view blocks of one pane.
  struct PaneUniformSlot {
    unsigned view_ubo = 0, sel_ubo = 0, hover_ubo = 0;
  };
  struct State {
    std::array<Buffer, kSlotCount> buffers{};
    PaneUniformSlot primary;
    std::vector<PaneUniformSlot> panes;  // slot k serves pane k + 1; created on demand, never removed
    unsigned render_ubo = 0;
    std::vector<mesh::DrawRange> ranges;
    kit::Vec2 origin;
    float snap_guard_length = std::numeric_limits<float>::infinity();  // world units
    std::vector<std::string> slot_labels;
    std::uint64_t bytes_uploaded = 0;
    RenderUniform last_render;
  };
  // The pane's uniform buffers, creating slots up to it (draw is const: slots are GPU state).
  const PaneUniformSlot& pane_slot(std::uint32_t pane) const;
  static PaneUniformSlot make_pane_slot(const std::string& suffix, std::vector<std::string>& labels);
  explicit WorldMeshGpu(WorldMeshPipelines pipelines) : pipelines_(std::move(pipelines)) {}
  void release();
  void upload_lists(const std::vector<mesh::WorldLineVertex>& lines, const std::vector<mesh::WorldFillVertex>& fills,
                    const std::vector<std::uint32_t>& indices, const std::vector<mesh::WorldThickVertex>& thick,
                    const std::vector<mesh::WorldLineVertex>& points, const std::vector<mesh::WorldFaceVertex>& faces);
  WorldMeshPipelines pipelines_;
  mutable State s_;
};

}  // namespace orvo::ui::viewport::gpu
