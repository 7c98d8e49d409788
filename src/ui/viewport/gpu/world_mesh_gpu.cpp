#include <orvo/ui/viewport/gpu/world_mesh_gpu.hpp>

#include <orvo/platform/gpu/gl.hpp>

#include <orvo/ui/viewport/mesh/view_projection.hpp>

#include <kit/env.hpp>
#include <kit/log.hpp>

#include <charconv>

#include <cmath>
#include <utility>

namespace orvo::ui::viewport::gpu {

using mesh::DrawRange;
using mesh::DrawRangeKind;

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::gpu::world_mesh_gpu";

enum class Layout : std::uint8_t { Line, Hairline, Fill, Thick, Face };

struct PipelineDesc {
  std::string_view label, vertex_entry, fragment_entry;
  Layout layout;
  GLenum topology;
  bool depth_write;
  GLenum depth_compare;
  bool bias;
};

constexpr std::array<PipelineDesc, kPipelineCount> kPipelines{{
    {"orvo_world_mesh_line_pipeline", "vs_line", "fs_main", Layout::Line, GL_LINES, false, GL_ALWAYS, false},
    {"orvo_world_mesh_line_pipeline_depth", "vs_line", "fs_main", Layout::Line, GL_LINES, true, GL_LEQUAL, false},
    {"orvo_world_mesh_hair_pipeline", "vs_hairline", "fs_hair", Layout::Hairline, GL_TRIANGLE_STRIP, false, GL_ALWAYS, false},
    {"orvo_world_mesh_hair_pipeline_depth", "vs_hairline", "fs_hair", Layout::Hairline, GL_TRIANGLE_STRIP, true, GL_LEQUAL, false},
    {"orvo_world_mesh_fill_pipeline", "vs_fill", "fs_main", Layout::Fill, GL_TRIANGLES, false, GL_ALWAYS, false},
    {"orvo_world_mesh_fill_pipeline_depth", "vs_fill", "fs_main", Layout::Fill, GL_TRIANGLES, true, GL_LEQUAL, false},
    {"orvo_world_mesh_face_pipeline", "vs_face", "fs_main", Layout::Face, GL_TRIANGLES, true, GL_LEQUAL, true},
    {"orvo_world_mesh_face_pipeline_xray", "vs_face", "fs_main", Layout::Face, GL_TRIANGLES, false, GL_LEQUAL, false},
    {"orvo_world_mesh_face_pipeline_rendered", "vs_face_rendered", "fs_rendered", Layout::Face, GL_TRIANGLES, true, GL_LEQUAL, true},
    {"orvo_world_mesh_thick_pipeline", "vs_thick", "fs_thick", Layout::Thick, GL_TRIANGLES, false, GL_ALWAYS, false},
    {"orvo_world_mesh_thick_pipeline_depth", "vs_thick", "fs_thick", Layout::Thick, GL_TRIANGLES, true, GL_LEQUAL, false},
    {"orvo_world_mesh_point_pipeline", "vs_line", "fs_main", Layout::Line, GL_POINTS, false, GL_ALWAYS, false},
    {"orvo_world_mesh_point_pipeline_depth", "vs_line", "fs_main", Layout::Line, GL_POINTS, true, GL_LEQUAL, false},
}};

const PipelineDesc& desc(PipelineId id) { return kPipelines[static_cast<std::size_t>(id)]; }

bool has_khr_debug() {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::string_view(name) == "GL_KHR_debug") return true;
  }
  return false;
}

// Names a GL object for debuggers when KHR_debug is there; the label is recorded either way.
void label_object(GLenum kind, GLuint id, const std::string& label, bool khr_debug, std::vector<std::string>& labels) {
  if (khr_debug && id != 0) glObjectLabel(kind, id, static_cast<GLsizei>(label.size()), label.data());
  labels.push_back(label);
}

kit::Result<GLuint, std::string> compile(GLenum stage, const std::string& source, std::string_view what) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  glDeleteShader(shader);
  return tl::make_unexpected(std::string(what) + ": " + log);
}

kit::Result<GLuint, std::string> link(const PipelineDesc& d, Framebuffer target) {
  const std::string vs_text = vertex_source(d.vertex_entry), fs_text = fragment_source(d.fragment_entry, target);
  KIT_TRY_ASSIGN(const GLuint vs, compile(GL_VERTEX_SHADER, vs_text, d.vertex_entry));
  auto fs = compile(GL_FRAGMENT_SHADER, fs_text, d.fragment_entry);
  if (!fs) {
    glDeleteShader(vs);
    return tl::make_unexpected(fs.error());
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, *fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(*fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    glDeleteProgram(program);
    return tl::make_unexpected(std::string(d.label) + ": " + log);
  }
  // GLSL 330 has no binding qualifier: blocks get their binding points here.
  if (const GLuint view = glGetUniformBlockIndex(program, "ViewUniform"); view != GL_INVALID_INDEX) {
    glUniformBlockBinding(program, view, 0);
  }
  if (const GLuint render = glGetUniformBlockIndex(program, "RenderUniform"); render != GL_INVALID_INDEX) {
    glUniformBlockBinding(program, render, 1);
  }
  return program;
}

void float_attrib(GLuint loc, GLint size, GLsizei stride, std::uintptr_t offset, GLuint divisor) {
  glEnableVertexAttribArray(loc);
  glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(loc, divisor);
}
void unorm_attrib(GLuint loc, GLsizei stride, std::uintptr_t offset, GLuint divisor) {
  glEnableVertexAttribArray(loc);
  glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(loc, divisor);
}


}  // namespace

std::string_view pipeline_label(PipelineId id) { return desc(id).label; }

bool hairline_aa_enabled() { return !kit::env::cached_is_exactly("ORVO_HAIRLINE_AA", "0"); }

bool hairline_snap_enabled() { return !kit::env::cached_is_exactly("ORVO_HAIRLINE_SNAP", "0"); }

kit::Result<WorldMeshPipelines, std::string> WorldMeshPipelines::create(Framebuffer target) {
  WorldMeshPipelines p;
  const bool khr = has_khr_debug();
  p.labels_.push_back("orvo_world_mesh_shader");
  for (std::size_t i = 0; i < kPipelineCount; ++i) {
    KIT_TRY_ASSIGN(p.programs_[i], link(kPipelines[i], target));
    glGenVertexArrays(1, &p.vaos_[i]);
    // A vertex array exists for labelling only once it has been bound.
    glBindVertexArray(p.vaos_[i]);
    label_object(GL_PROGRAM, p.programs_[i], std::string(kPipelines[i].label), khr, p.labels_);
    label_object(GL_VERTEX_ARRAY, p.vaos_[i], std::string(kPipelines[i].label) + "_vao", khr, p.labels_);
  }
  glBindVertexArray(0);
  p.labels_.push_back("orvo_world_mesh_pl");
  p.labels_.push_back("orvo_world_mesh_rendered_pl");
  return p;
}

WorldMeshPipelines::WorldMeshPipelines(WorldMeshPipelines&& other) noexcept
    : programs_(std::exchange(other.programs_, {})),
      vaos_(std::exchange(other.vaos_, {})),
      labels_(std::move(other.labels_)) {}

WorldMeshPipelines& WorldMeshPipelines::operator=(WorldMeshPipelines&& other) noexcept {
  if (this != &other) {
    release();
    programs_ = std::exchange(other.programs_, {});
    vaos_ = std::exchange(other.vaos_, {});
    labels_ = std::move(other.labels_);
  }
  return *this;
}

WorldMeshPipelines::~WorldMeshPipelines() { release(); }

void WorldMeshPipelines::release() {
  for (GLuint& p : programs_) {
    if (p != 0) glDeleteProgram(p);
    p = 0;
  }
  for (GLuint& v : vaos_) {
    if (v != 0) glDeleteVertexArrays(1, &v);
    v = 0;
  }
}

void WorldMeshPipelines::bind(PipelineId id, unsigned vertex_buffer, std::uintptr_t o) const {
  const PipelineDesc& d = desc(id);
  const auto i = static_cast<std::size_t>(id);
  glUseProgram(programs_[i]);
  glBindVertexArray(vaos_[i]);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
  switch (d.layout) {
    case Layout::Line:
      float_attrib(0, 3, 20, o, 0);
      unorm_attrib(1, 20, o + 12, 0);
      float_attrib(2, 1, 20, o + 16, 0);
      break;
    case Layout::Hairline:
      float_attrib(0, 3, 40, o, 1);
      unorm_attrib(1, 40, o + 12, 1);
      float_attrib(2, 1, 40, o + 16, 1);
      float_attrib(4, 3, 40, o + 20, 1);
      break;
    case Layout::Fill:
      float_attrib(0, 2, 24, o, 0);
      float_attrib(3, 2, 24, o + 8, 0);
      unorm_attrib(1, 24, o + 16, 0);
      float_attrib(2, 1, 24, o + 20, 0);
      break;
    case Layout::Thick:
      float_attrib(0, 2, 36, o, 0);
      float_attrib(4, 2, 36, o + 8, 0);
      float_attrib(5, 1, 36, o + 16, 0);
      float_attrib(6, 1, 36, o + 20, 0);
      float_attrib(7, 1, 36, o + 24, 0);
      unorm_attrib(1, 36, o + 28, 0);
      float_attrib(2, 1, 36, o + 32, 0);
      break;
    case Layout::Face:
      float_attrib(0, 3, 32, o, 0);
      float_attrib(8, 3, 32, o + 12, 0);
      unorm_attrib(1, 32, o + 24, 0);
      glEnableVertexAttribArray(9);
      glVertexAttribIPointer(9, 4, GL_UNSIGNED_BYTE, 32, reinterpret_cast<const void*>(o + 28));
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(d.depth_compare);
  glDepthMask(d.depth_write ? GL_TRUE : GL_FALSE);
  if (d.bias) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
}

WorldMeshGpu::PaneUniformSlot WorldMeshGpu::make_pane_slot(const std::string& suffix, std::vector<std::string>& labels) {
  PaneUniformSlot slot;
  const bool khr = has_khr_debug();
  for (auto [ubo, name] : {std::pair{&slot.view_ubo, "orvo_world_mesh_uniform"}, std::pair{&slot.sel_ubo, "orvo_world_mesh_sel_uniform"},
                           std::pair{&slot.hover_ubo, "orvo_world_mesh_hover_uniform"}}) {
    glGenBuffers(1, ubo);
    glBindBuffer(GL_UNIFORM_BUFFER, *ubo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(ViewUniform), nullptr, GL_DYNAMIC_DRAW);
    label_object(GL_BUFFER, *ubo, name + suffix, khr, labels);
  }
  // Bind groups have no GL object; their names are kept for tools and tests.
  for (const char* name : {"orvo_world_mesh_bg", "orvo_world_mesh_sel_bg", "orvo_world_mesh_hover_bg"}) {
    labels.push_back(name + suffix);
  }
  return slot;
}

kit::Result<WorldMeshGpu, std::string> WorldMeshGpu::create(Framebuffer target) {
  KIT_TRY_ASSIGN(WorldMeshPipelines pipelines, WorldMeshPipelines::create(target));
  WorldMeshGpu gpu(std::move(pipelines));
  gpu.s_.primary = make_pane_slot("", gpu.s_.slot_labels);
  const RenderUniform render;
  glGenBuffers(1, &gpu.s_.render_ubo);
  glBindBuffer(GL_UNIFORM_BUFFER, gpu.s_.render_ubo);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(RenderUniform), &render, GL_DYNAMIC_DRAW);
  return gpu;
}

WorldMeshGpu::WorldMeshGpu(WorldMeshGpu&& o) noexcept
    : pipelines_(std::move(o.pipelines_)), s_(std::exchange(o.s_, State{})) {}

WorldMeshGpu& WorldMeshGpu::operator=(WorldMeshGpu&& o) noexcept {
  if (this != &o) {
    release();
    pipelines_ = std::move(o.pipelines_);
    s_ = std::exchange(o.s_, State{});
  }
  return *this;
}

WorldMeshGpu::~WorldMeshGpu() { release(); }

void WorldMeshGpu::release() {
  for (Buffer& b : s_.buffers) {
    if (b.id != 0) glDeleteBuffers(1, &b.id);
    b = Buffer{};
  }
  const auto drop = [](GLuint& u) {
    if (u != 0) glDeleteBuffers(1, &u);
    u = 0;
  };
  for (PaneUniformSlot* slot : {&s_.primary}) {
    drop(slot->view_ubo);
    drop(slot->sel_ubo);
    drop(slot->hover_ubo);
  }
  for (PaneUniformSlot& slot : s_.panes) {
    drop(slot.view_ubo);
    drop(slot.sel_ubo);
    drop(slot.hover_ubo);
  }
  s_.panes.clear();
  drop(s_.render_ubo);
}

const WorldMeshGpu::PaneUniformSlot& WorldMeshGpu::pane_slot(std::uint32_t pane) const {
  if (pane == 0) return s_.primary;
  while (s_.panes.size() < pane) {
    s_.panes.push_back(make_pane_slot("_pane" + std::to_string(s_.panes.size() + 1), s_.slot_labels));
  }
  return s_.panes[pane - 1];
}

namespace {

constexpr std::uint64_t kInitialCapacity = 65536;

// GL has no maximum buffer size: 2 GiB, or ORVO_GL_MAX_BUFFER (bytes) so tests reach the limit.
std::uint64_t max_buffer_size() {
  if (const auto text = kit::env::get("ORVO_GL_MAX_BUFFER")) {
    std::uint64_t v = 0;
    const auto r = std::from_chars(text->data(), text->data() + text->size(), v);
    if (r.ec == std::errc{} && r.ptr == text->data() + text->size() && v > 0) return v;
  }
  return std::uint64_t{1} << 31;
}

// The first value of the doubling sequence from max(capacity, 64 KiB) that reaches `need`,
// capped at `max`.
std::uint64_t grown_capacity(std::uint64_t capacity, std::uint64_t need, std::uint64_t max) {
  std::uint64_t c = std::max(capacity, kInitialCapacity);
  while (c < need) c *= 2;
  return std::min(c, max);
}

// Writes a whole byte array into one buffer, growing it (without keeping its contents) when
// needed; false when the array is larger than a buffer may be.
bool upload_world_buffer(GLuint& id, std::uint64_t& capacity, GLenum target, const void* data,
                                std::uint64_t bytes, std::string_view label, std::uint64_t& written) {
  if (bytes == 0) return true;
  if (capacity < bytes || id == 0) {
    const std::uint64_t max = max_buffer_size();
    if (bytes > max) {
      KIT_LOG_ERROR(kLogTarget,
                    "{}: {} bytes exceeds GPU max_buffer_size {}B; drawing too large for a single VBO (needs chunking) "
                    "— skipping",
                    label, bytes, max);
      return false;
    }
    const std::uint64_t grown = grown_capacity(capacity, bytes, max);
    if (id != 0) glDeleteBuffers(1, &id);
    glGenBuffers(1, &id);
    glBindBuffer(target, id);
    glBufferData(target, static_cast<GLsizeiptr>(grown), nullptr, GL_DYNAMIC_DRAW);
    capacity = grown;
  }
  glBindBuffer(target, id);
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  written += bytes;
  return true;
}

}  // namespace

void WorldMeshGpu::upload_lists(const std::vector<mesh::WorldLineVertex>& lines,
                                const std::vector<mesh::WorldFillVertex>& fills,
                                const std::vector<std::uint32_t>& indices,
                                const std::vector<mesh::WorldThickVertex>& thick,
                                const std::vector<mesh::WorldLineVertex>& points,
                                const std::vector<mesh::WorldFaceVertex>& faces) {
  const auto put = [&](Slot slot, GLenum target, const auto& list, std::string_view label) {
    Buffer& b = s_.buffers[slot];
    using T = typename std::decay_t<decltype(list)>::value_type;
    if (upload_world_buffer(b.id, b.capacity, target, list.data(), list.size() * sizeof(T), label, s_.bytes_uploaded)) {
      b.count = static_cast<std::uint32_t>(list.size());
    }
  };
  put(Line, GL_ARRAY_BUFFER, lines, "orvo_world_line_vbo");
  put(Fill, GL_ARRAY_BUFFER, fills, "orvo_world_fill_vbo");
  put(FillIndex, GL_ARRAY_BUFFER, indices, "orvo_world_fill_ebo");
  put(Thick, GL_ARRAY_BUFFER, thick, "orvo_world_thick_vbo");
  put(Point, GL_ARRAY_BUFFER, points, "orvo_world_point_vbo");
  put(Face, GL_ARRAY_BUFFER, faces, "orvo_world_face_vbo");
}

void WorldMeshGpu::upload(const mesh::WorldMesh& m) {
  upload_lists(m.lines, m.fill_vertices(), m.fill_indices(), m.thick, m.points, m.faces);
  s_.ranges = m.draw_ranges;
  s_.origin = m.origin;
}

void WorldMeshGpu::upload_selection(const std::vector<mesh::WorldLineVertex>& lines) {
  Buffer& b = s_.buffers[Selection];
  if (upload_world_buffer(b.id, b.capacity, GL_ARRAY_BUFFER, lines.data(), lines.size() * sizeof(mesh::WorldLineVertex),
                          "orvo_world_sel_vbo", s_.bytes_uploaded)) {
    b.count = static_cast<std::uint32_t>(lines.size());
  }
}

void WorldMeshGpu::upload_hover(const std::vector<mesh::WorldLineVertex>& lines) {
  Buffer& b = s_.buffers[Hover];
  if (upload_world_buffer(b.id, b.capacity, GL_ARRAY_BUFFER, lines.data(), lines.size() * sizeof(mesh::WorldLineVertex),
                          "orvo_world_hover_vbo", s_.bytes_uploaded)) {
    b.count = static_cast<std::uint32_t>(lines.size());
  }
}

void WorldMeshGpu::prepare(mesh::WorldMeshFrameData& frame_data, const std::vector<DrawRange>& ranges) {
  if (std::optional<mesh::PendingUpload> up = frame_data.take_upload()) {
    // A whole upload supersedes the pending patches and append.
    upload_lists(up->lines, up->fill_vertices, up->fill_indices, up->thick, up->points, up->faces);
    s_.origin = up->origin;
    s_.snap_guard_length = up->snap_guard_length;
    frame_data.reset_after_upload(s_.buffers[Line].count);
  } else {
    apply_line_updates(frame_data, ranges);
  }
  if (std::optional<std::vector<mesh::WorldLineVertex>> sel = frame_data.take_selection_vertices()) {
    upload_selection(*sel);
  }
  s_.ranges = ranges;
}

void WorldMeshGpu::apply_line_updates(mesh::WorldMeshFrameData& frame_data, const std::vector<DrawRange>& ranges) {
  const mesh::LineUpdates updates = frame_data.snapshot();
  constexpr std::uint64_t kStride = sizeof(mesh::WorldLineVertex);
  Buffer& line = s_.buffers[Line];
  if (line.count > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, line.id);
    for (const auto& [first, vertices] : updates.patches) {
      const std::uint64_t offset = std::uint64_t{first} * kStride, bytes = vertices.size() * kStride;
      if (offset + bytes > line.capacity) continue;
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), vertices.data());
      s_.bytes_uploaded += bytes;
    }
  }
  if (!updates.append.empty()) append_lines(updates.append, s_.ranges);
  frame_data.reset_after_upload(line.count);
  s_.ranges = ranges;
}

bool WorldMeshGpu::append_lines(std::span<const mesh::WorldLineVertex> vertices,
                                const std::vector<DrawRange>& ranges) {
  constexpr std::uint64_t kStride = sizeof(mesh::WorldLineVertex);
  Buffer& line = s_.buffers[Line];
  const std::uint64_t base = std::uint64_t{line.count} * kStride;
  const std::uint64_t bytes = vertices.size() * kStride;
  const std::uint64_t need = base + bytes;
  if (need > line.capacity || line.id == 0) {
    const std::uint64_t max = max_buffer_size();
    if (need > max) {
      KIT_LOG_ERROR(kLogTarget,
                    "line append {} bytes exceeds GPU max_buffer_size {}B; drawing too large for a single VBO (needs "
                    "chunking) — skipping",
                    need, max);
      return false;
    }
    // Grow by doubling and copy the uploaded vertices on the device.
    const std::uint64_t capacity = grown_capacity(line.capacity, need, max);
    GLuint grown = 0;
    glGenBuffers(1, &grown);
    glBindBuffer(GL_COPY_WRITE_BUFFER, grown);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    if (line.count > 0) {
      glBindBuffer(GL_COPY_READ_BUFFER, line.id);
      glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(base));
    }
    if (line.id != 0) glDeleteBuffers(1, &line.id);
    line.id = grown;
    line.capacity = capacity;
  }
  if (bytes > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, line.id);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(base), static_cast<GLsizeiptr>(bytes), vertices.data());
    s_.bytes_uploaded += bytes;
    line.count += static_cast<std::uint32_t>(vertices.size());
  }
  s_.ranges = ranges;
  return true;
}

std::vector<std::string> WorldMeshGpu::labels() const {
  std::vector<std::string> out = pipelines_.labels();
  for (const char* name : {"orvo_world_line_vbo", "orvo_world_fill_vbo", "orvo_world_fill_ebo", "orvo_world_thick_vbo",
                           "orvo_world_point_vbo", "orvo_world_face_vbo", "orvo_world_sel_vbo", "orvo_world_hover_vbo",
                           "orvo_world_mesh_light_uniform", "orvo_world_mesh_light_bg"}) {
    out.emplace_back(name);
  }
  out.insert(out.end(), s_.slot_labels.begin(), s_.slot_labels.end());
  return out;
}

DrawStats WorldMeshGpu::draw(const FrameView& v) const {
  DrawStats stats;
  const ViewUniform u = view_uniform(v, s_.origin, s_.snap_guard_length);
  const PaneUniformSlot& slot = pane_slot(v.pane);
  ViewUniform sel = u, hover = u;
  sel.color_override = v.selection_color;
  hover.color_override = {0.35f, 0.72f, 1.0f, 1.0f};
  const std::pair<GLuint, const ViewUniform*> writes[] = {
      {slot.view_ubo, &u}, {slot.sel_ubo, &sel}, {slot.hover_ubo, &hover}};
  for (const auto& [ubo, data] : writes) {
    glBindBuffer(GL_UNIFORM_BUFFER, ubo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(ViewUniform), data);
  }
  s_.last_render = render_uniform(v.lights, s_.origin, u);
  glBindBuffer(GL_UNIFORM_BUFFER, s_.render_ubo);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(RenderUniform), &s_.last_render);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, slot.view_ubo);
  glBindBufferBase(GL_UNIFORM_BUFFER, 1, s_.render_ubo);
  const bool depth = u.depth_mode > 0.5f;
  glViewport(0, 0, static_cast<GLsizei>(v.width_px), static_cast<GLsizei>(v.height_px));
  if (v.scissor) {
    // Clamp to the target; an empty rectangle draws nothing. GL counts rows from the bottom.
    const auto [x, y, w, h] = *v.scissor;
    const std::uint32_t x0 = std::min(x, v.width_px), y0 = std::min(y, v.height_px);
    const std::uint32_t cw = std::min(w, v.width_px - x0), ch = std::min(h, v.height_px - y0);
    if (cw == 0 || ch == 0) return stats;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(x0), static_cast<GLint>(v.height_px - y0 - ch), static_cast<GLsizei>(cw),
              static_cast<GLsizei>(ch));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }

  const bool hair = hairline_aa_enabled();
  const auto bind = [&](PipelineId id, GLuint buffer, std::uintptr_t offset) {
    pipelines_.bind(id, buffer, offset);
    ++stats.pipeline_binds;
  };
  const auto pick = [&](PipelineId flat, PipelineId with_depth) { return depth ? with_depth : flat; };
  const Buffer& lines = s_.buffers[Line];
  const auto draw_lines = [&](GLuint buffer, std::uint32_t first, std::int32_t count, bool rebind, bool allow_depth) {
    const PipelineId id = hair ? (allow_depth ? pick(PipelineId::Hair, PipelineId::HairDepth) : PipelineId::Hair)
                               : (allow_depth ? pick(PipelineId::Line, PipelineId::LineDepth) : PipelineId::Line);
    if (hair) {
      // GL 3.3 has no base instance: the instance bindings start at the range's first segment.
      bind(id, buffer, std::uintptr_t{first / 2} * 40);
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count / 2);
    } else {
      if (rebind) bind(id, buffer, 0);
      glDrawArrays(GL_LINES, static_cast<GLint>(first), count);
    }
    ++stats.draw_calls;
  };

  if (depth && s_.buffers[Face].count > 0) {
    bind(v.shade_mode > 4.5 ? PipelineId::FaceRendered
                            : (v.shade_mode > 3.5 ? PipelineId::FaceXray : PipelineId::Face),
         s_.buffers[Face].id, 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s_.buffers[Face].count));
    ++stats.draw_calls;
  }
  std::optional<DrawRangeKind> bound;  // kinds 0 and 1 count as one
  for (const DrawRange& r : v.ranges ? *v.ranges : s_.ranges) {
    if (r.count <= 0) continue;
    const DrawRangeKind kind = r.kind == DrawRangeKind::GroupLines ? DrawRangeKind::Lines : r.kind;
    const bool rebind = bound != kind;
    switch (kind) {
      case DrawRangeKind::Lines:
      case DrawRangeKind::GroupLines:
        if (v.suppress_lines) continue;
        draw_lines(lines.id, r.first, r.count, rebind, true);
        break;
      case DrawRangeKind::Fills:
        if (rebind) {
          bind(pick(PipelineId::Fill, PipelineId::FillDepth), s_.buffers[Fill].id, 0);
          glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_.buffers[FillIndex].id);
        }
        glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(std::uintptr_t{r.first}));
        ++stats.draw_calls;
        break;
      case DrawRangeKind::Thick:
        if (rebind) bind(pick(PipelineId::Thick, PipelineId::ThickDepth), s_.buffers[Thick].id, 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), r.count);
        ++stats.draw_calls;
        break;
      case DrawRangeKind::Points:
        if (rebind) bind(pick(PipelineId::Point, PipelineId::PointDepth), s_.buffers[Point].id, 0);
        glDrawArrays(GL_POINTS, static_cast<GLint>(r.first), r.count);
        ++stats.draw_calls;
        break;
    }
    bound = kind;
  }
  for (const auto& [kind, ubo] : {std::pair{Hover, slot.hover_ubo}, std::pair{Selection, slot.sel_ubo}}) {
    const Buffer& b = s_.buffers[kind];
    if (b.count == 0) continue;
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo);
    draw_lines(b.id, 0, static_cast<std::int32_t>(b.count), true, false);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, slot.view_ubo);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  return stats;
}

}  // namespace orvo::ui::viewport::gpu
