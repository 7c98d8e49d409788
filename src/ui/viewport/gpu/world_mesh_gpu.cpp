#include <orvo/ui/viewport/gpu/world_mesh_gpu.hpp>

#include <orvo/platform/gpu/gl.hpp>

#include <kit/env.hpp>

#include <cmath>
#include <utility>

namespace orvo::ui::viewport::gpu {

using mesh::DrawRange;
using mesh::DrawRangeKind;

namespace {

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

void replace_buffer(GLuint& buffer, GLenum target, const void* data, std::size_t bytes) {
  if (buffer == 0) glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(std::max<std::size_t>(bytes, 4)), nullptr, GL_DYNAMIC_DRAW);
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

std::string_view pipeline_label(PipelineId id) { return desc(id).label; }

bool hairline_aa_enabled() { return !kit::env::cached_is_exactly("ORVO_HAIRLINE_AA", "0"); }

kit::Result<WorldMeshPipelines, std::string> WorldMeshPipelines::create(Framebuffer target) {
  WorldMeshPipelines p;
  for (std::size_t i = 0; i < kPipelineCount; ++i) {
    KIT_TRY_ASSIGN(p.programs_[i], link(kPipelines[i], target));
    glGenVertexArrays(1, &p.vaos_[i]);
  }
  return p;
}

WorldMeshPipelines::WorldMeshPipelines(WorldMeshPipelines&& other) noexcept
    : programs_(std::exchange(other.programs_, {})), vaos_(std::exchange(other.vaos_, {})) {}

WorldMeshPipelines& WorldMeshPipelines::operator=(WorldMeshPipelines&& other) noexcept {
  if (this != &other) {
    release();
    programs_ = std::exchange(other.programs_, {});
    vaos_ = std::exchange(other.vaos_, {});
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

kit::Result<WorldMeshGpu, std::string> WorldMeshGpu::create(Framebuffer target) {
  KIT_TRY_ASSIGN(WorldMeshPipelines pipelines, WorldMeshPipelines::create(target));
  WorldMeshGpu gpu(std::move(pipelines));
  glGenBuffers(1, &gpu.view_ubo_);
  glBindBuffer(GL_UNIFORM_BUFFER, gpu.view_ubo_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(ViewUniform), nullptr, GL_DYNAMIC_DRAW);
  const RenderUniform render;
  glGenBuffers(1, &gpu.render_ubo_);
  glBindBuffer(GL_UNIFORM_BUFFER, gpu.render_ubo_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(RenderUniform), &render, GL_DYNAMIC_DRAW);
  return gpu;
}

WorldMeshGpu::WorldMeshGpu(WorldMeshGpu&& o) noexcept
    : pipelines_(std::move(o.pipelines_)),
      line_vbo_(std::exchange(o.line_vbo_, 0)),
      fill_vbo_(std::exchange(o.fill_vbo_, 0)),
      fill_ebo_(std::exchange(o.fill_ebo_, 0)),
      thick_vbo_(std::exchange(o.thick_vbo_, 0)),
      point_vbo_(std::exchange(o.point_vbo_, 0)),
      face_vbo_(std::exchange(o.face_vbo_, 0)),
      view_ubo_(std::exchange(o.view_ubo_, 0)),
      render_ubo_(std::exchange(o.render_ubo_, 0)),
      line_capacity_(o.line_capacity_),
      line_count_(o.line_count_),
      ranges_(std::move(o.ranges_)),
      origin_(o.origin_) {}

WorldMeshGpu& WorldMeshGpu::operator=(WorldMeshGpu&& o) noexcept {
  if (this != &o) {
    release();
    pipelines_ = std::move(o.pipelines_);
    line_vbo_ = std::exchange(o.line_vbo_, 0);
    fill_vbo_ = std::exchange(o.fill_vbo_, 0);
    fill_ebo_ = std::exchange(o.fill_ebo_, 0);
    thick_vbo_ = std::exchange(o.thick_vbo_, 0);
    point_vbo_ = std::exchange(o.point_vbo_, 0);
    face_vbo_ = std::exchange(o.face_vbo_, 0);
    view_ubo_ = std::exchange(o.view_ubo_, 0);
    render_ubo_ = std::exchange(o.render_ubo_, 0);
    line_capacity_ = o.line_capacity_;
    line_count_ = o.line_count_;
    ranges_ = std::move(o.ranges_);
    origin_ = o.origin_;
  }
  return *this;
}

WorldMeshGpu::~WorldMeshGpu() { release(); }

void WorldMeshGpu::release() {
  for (GLuint* b : {&line_vbo_, &fill_vbo_, &fill_ebo_, &thick_vbo_, &point_vbo_, &face_vbo_, &view_ubo_, &render_ubo_}) {
    if (*b != 0) glDeleteBuffers(1, b);
    *b = 0;
  }
}

void WorldMeshGpu::upload_lists(const std::vector<mesh::WorldLineVertex>& lines,
                                const std::vector<mesh::WorldFillVertex>& fills,
                                const std::vector<std::uint32_t>& indices,
                                const std::vector<mesh::WorldThickVertex>& thick,
                                const std::vector<mesh::WorldLineVertex>& points,
                                const std::vector<mesh::WorldFaceVertex>& faces) {
  replace_buffer(line_vbo_, GL_ARRAY_BUFFER, lines.data(), lines.size() * sizeof(mesh::WorldLineVertex));
  line_capacity_ = std::max<std::uint64_t>(lines.size() * sizeof(mesh::WorldLineVertex), 4);
  line_count_ = static_cast<std::uint32_t>(lines.size());
  replace_buffer(fill_vbo_, GL_ARRAY_BUFFER, fills.data(), fills.size() * sizeof(mesh::WorldFillVertex));
  replace_buffer(fill_ebo_, GL_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(std::uint32_t));
  replace_buffer(thick_vbo_, GL_ARRAY_BUFFER, thick.data(), thick.size() * sizeof(mesh::WorldThickVertex));
  replace_buffer(point_vbo_, GL_ARRAY_BUFFER, points.data(), points.size() * sizeof(mesh::WorldLineVertex));
  replace_buffer(face_vbo_, GL_ARRAY_BUFFER, faces.data(), faces.size() * sizeof(mesh::WorldFaceVertex));
}

void WorldMeshGpu::upload(const mesh::WorldMesh& m) {
  upload_lists(m.lines, m.fill_vertices(), m.fill_indices(), m.thick, m.points, m.faces);
  ranges_ = m.draw_ranges;
  origin_ = m.origin;
}

void WorldMeshGpu::prepare(mesh::WorldMeshFrameData& frame_data, const std::vector<DrawRange>& ranges) {
  if (std::optional<mesh::PendingUpload> up = frame_data.take_upload()) {
    upload_lists(up->lines, up->fill_vertices, up->fill_indices, up->thick, up->points, up->faces);
    origin_ = up->origin;
    frame_data.reset_after_upload(line_count_);
  }
  apply_line_updates(frame_data, ranges);
}

void WorldMeshGpu::apply_line_updates(mesh::WorldMeshFrameData& frame_data, const std::vector<DrawRange>& ranges) {
  const mesh::LineUpdates updates = frame_data.snapshot();
  constexpr std::uint64_t kStride = sizeof(mesh::WorldLineVertex);
  const std::uint64_t used = std::uint64_t{line_count_} * kStride;
  const std::uint64_t need = used + updates.append.size() * kStride;
  if (need > line_capacity_) {
    // Grow by doubling and copy the uploaded vertices on the device.
    const std::uint64_t capacity = std::max(line_capacity_ * 2, need);
    GLuint grown = 0;
    glGenBuffers(1, &grown);
    glBindBuffer(GL_COPY_WRITE_BUFFER, grown);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    if (used > 0) {
      glBindBuffer(GL_COPY_READ_BUFFER, line_vbo_);
      glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(used));
    }
    glDeleteBuffers(1, &line_vbo_);
    line_vbo_ = grown;
    line_capacity_ = capacity;
  }
  glBindBuffer(GL_ARRAY_BUFFER, line_vbo_);
  for (const auto& [first, vertices] : updates.patches) {
    if (std::uint64_t{first} + vertices.size() > line_count_) continue;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * kStride),
                    static_cast<GLsizeiptr>(vertices.size() * kStride), vertices.data());
  }
  if (!updates.append.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(used),
                    static_cast<GLsizeiptr>(updates.append.size() * kStride), updates.append.data());
  }
  line_count_ += static_cast<std::uint32_t>(updates.append.size());
  frame_data.reset_after_upload(line_count_);
  ranges_ = ranges;
}

void WorldMeshGpu::draw(const FrameView& v) const {
  ViewUniform u;
  const float ppp = std::max(v.px_per_point, 0.01f);
  u.screen_size = {static_cast<float>(v.width_px) / ppp, static_cast<float>(v.height_px) / ppp};
  u.view_center = {static_cast<float>(v.view_center.x - origin_.x), static_cast<float>(v.view_center.y - origin_.y)};
  u.viewport_center = {u.screen_size[0] / 2.0f, u.screen_size[1] / 2.0f};
  u.view_twist = {std::cos(v.twist), std::sin(v.twist)};
  u.color_override = v.color_override;
  u.zoom = static_cast<float>(v.zoom);
  u.px_per_point = ppp;
  glBindBuffer(GL_UNIFORM_BUFFER, view_ubo_);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(ViewUniform), &u);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, view_ubo_);
  glBindBufferBase(GL_UNIFORM_BUFFER, 1, render_ubo_);

  const bool hair = hairline_aa_enabled();
  for (const DrawRange& r : ranges_) {
    if (r.count <= 0) continue;
    switch (r.kind) {
      case DrawRangeKind::Lines:
      case DrawRangeKind::GroupLines:
        if (hair) {
          // GL 3.3 has no base instance: the instance bindings start at the range's first segment.
          pipelines_.bind(PipelineId::Hair, line_vbo_, std::uintptr_t{r.first} * 20);
          glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, r.count / 2);
        } else {
          pipelines_.bind(PipelineId::Line, line_vbo_, 0);
          glDrawArrays(GL_LINES, static_cast<GLint>(r.first), r.count);
        }
        break;
      case DrawRangeKind::Fills:
        pipelines_.bind(PipelineId::Fill, fill_vbo_, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fill_ebo_);
        glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(std::uintptr_t{r.first}));
        break;
      case DrawRangeKind::Thick:
        pipelines_.bind(PipelineId::Thick, thick_vbo_, 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), r.count);
        break;
      case DrawRangeKind::Points:
        pipelines_.bind(PipelineId::Point, point_vbo_, 0);
        glDrawArrays(GL_POINTS, static_cast<GLint>(r.first), r.count);
        break;
    }
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace orvo::ui::viewport::gpu
