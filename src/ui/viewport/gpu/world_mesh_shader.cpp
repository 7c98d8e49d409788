#include <orvo/ui/viewport/gpu/world_mesh_shader.hpp>

#include <array>
#include <utility>

namespace orvo::ui::viewport::gpu {

namespace {

constexpr std::string_view kUniforms = R"(
layout(std140) uniform ViewUniform {
  mat4 view_proj;
  vec2 screen_size;
  vec2 view_center;
  vec2 viewport_center;
  vec2 view_twist;
  vec4 color_override;
  float zoom;
  float use_matrix;
  float depth_mode;
  float shade_mode;
  float color_boost;
  float edge_mono;
  float hairline_snap;
  float px_per_point;
};
struct RenderLight { vec4 position; vec4 direction; vec4 color; vec4 params; };
layout(std140) uniform RenderUniform {
  vec4 ambient;
  vec4 view_dir;
  vec4 material;
  vec4 light_count;
  RenderLight lights[8];
};
)";

constexpr std::string_view kVertexCommon = R"(
// Clip position with z in 0..1 (WebGPU convention); to_gl maps it to GL's -1..1.
vec4 project(vec3 pos, float depth) {
  vec2 d = pos.xy - view_center;
  if (use_matrix > 0.5) {
    vec4 c = view_proj * vec4(d, pos.z, 1.0);
    float w = max(c.w, 0.0001);
    float z = depth_mode > 0.5 ? clamp(c.z / w, 0.0, 1.0) : depth;
    return vec4(c.xy / w, z, 1.0);
  }
  vec2 r = vec2(d.x * view_twist.x - d.y * view_twist.y, d.x * view_twist.y + d.y * view_twist.x);
  vec2 s = vec2(viewport_center.x + r.x * zoom, viewport_center.y - r.y * zoom);
  return vec4(2.0 * s.x / screen_size.x - 1.0, 1.0 - 2.0 * s.y / screen_size.y, depth, 1.0);
}
vec4 to_gl(vec4 c) { return vec4(c.xy, 2.0 * c.z - 1.0, 1.0); }
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec4 grade(vec4 c) {
  if (shade_mode > 2.5 && shade_mode < 3.5) c.rgb = vec3(0.22 + 0.72 * luma(c.rgb));
  float l = luma(c.rgb);
  if (color_boost > 0.5 && l > 0.0 && l < 0.40) c.rgb = min(c.rgb * min(0.40 / l, 3.5), vec3(1.0));
  return c;
}
vec4 line_color(vec4 c) {
  if (color_override.a > 0.0) return color_override;
  if (edge_mono > 1.5) return vec4(0.10, 0.10, 0.10, c.a);
  if (edge_mono > 0.5) return vec4(0.92, 0.92, 0.92, c.a);
  return grade(c);
}
vec4 fill_color(vec4 c) { return color_override.a > 0.0 ? color_override : grade(c); }
vec2 to_screen(vec4 clip) { return vec2((clip.x / 2.0 + 0.5) * screen_size.x, (0.5 - clip.y / 2.0) * screen_size.y); }
vec4 from_screen(vec2 s, float z) { return vec4(s.x / (screen_size.x / 2.0) - 1.0, 1.0 - s.y / (screen_size.y / 2.0), z, 1.0); }
)";

constexpr std::string_view kFragmentCommon = R"(
vec4 target_color(vec4 c) {
#if LINEAR_FRAMEBUFFER
  vec3 lo = c.rgb / 12.92;
  vec3 hi = pow((c.rgb + 0.055) / 1.055, vec3(2.4));
  c.rgb = mix(hi, lo, vec3(lessThan(c.rgb, vec3(0.04045))));
#endif
  return c;
}
)";

constexpr std::pair<std::string_view, std::string_view> kVertexEntries[] = {
    {"vs_line", R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_depth;
out vec4 v_color;
void main() {
  vec4 c = project(a_pos, a_depth);
  if (use_matrix <= 0.5 && hairline_snap > 0.5) {
    float p = max(px_per_point, 0.01);
    vec2 size = screen_size * p;
    vec2 px = vec2((c.x * 0.5 + 0.5) * size.x, (0.5 - c.y * 0.5) * size.y);
    px = floor(px) + 0.5;
    c.xy = vec2(px.x / size.x * 2.0 - 1.0, 1.0 - px.y / size.y * 2.0);
  }
  v_color = line_color(a_color);
  gl_PointSize = 1.0;
  gl_Position = to_gl(c);
}
)"},
    {"vs_fill", R"(
layout(location = 0) in vec2 a_pos;
layout(location = 3) in vec2 a_uv;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_depth;
out vec4 v_color;
void main() {
  v_color = fill_color(a_color);
  gl_Position = to_gl(project(vec3(a_pos, 0.0), a_depth));
}
)"},
    {"vs_thick", R"(
layout(location = 0) in vec2 a_pos_a;
layout(location = 4) in vec2 a_pos_b;
layout(location = 5) in float a_side;
layout(location = 6) in float a_end_sel;
layout(location = 7) in float a_width_px;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_depth;
out vec4 v_color;
out float v_edge;
flat out float v_half_w;
void main() {
  vec4 ca = project(vec3(a_pos_a, 0.0), a_depth);
  vec4 cb = project(vec3(a_pos_b, 0.0), a_depth);
  vec2 sa = to_screen(ca), sb = to_screen(cb);
  vec2 dir = length(sb - sa) < 1e-6 ? vec2(1.0, 0.0) : normalize(sb - sa);
  vec2 perp = vec2(-dir.y, dir.x);
  float w = max(a_width_px, 1.0);
  float wpad = w + 1.0;
  vec2 s = a_end_sel > 1.5 ? sa + dir * a_side * wpad : (a_end_sel > 0.5 ? sb : sa) + perp * a_side * wpad;
  float z = (use_matrix > 0.5 && depth_mode > 0.5) ? ca.z : a_depth;
  v_color = line_color(a_color);
  v_edge = a_side * wpad;
  v_half_w = w;
  gl_Position = to_gl(from_screen(s, z));
}
)"},
    {"vs_hairline", R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_depth;
layout(location = 4) in vec3 b_pos;
out vec4 v_color;
out float v_edge;
void main() {
  vec4 ca = project(a_pos, a_depth);
  vec4 cb = project(b_pos, a_depth);
  vec2 sa = to_screen(ca), sb = to_screen(cb);
  vec2 dir = length(sb - sa) < 1e-6 ? vec2(1.0, 0.0) : normalize(sb - sa);
  vec2 perp = vec2(-dir.y, dir.x);
  float hw = {HAIR_RADIUS} / max(px_per_point, 0.01);
  int i = gl_VertexID;
  float side = i < 2 ? -1.0 : 1.0;
  vec2 s = ((i & 1) == 1 ? sb : sa) + perp * side * hw;
  v_color = line_color(a_color);
  v_edge = side * {HAIR_RADIUS};
  gl_Position = to_gl(from_screen(s, ca.z));
}
)"},
    {"vs_face", R"(
layout(location = 0) in vec3 a_pos;
layout(location = 8) in vec3 a_normal;
layout(location = 1) in vec4 a_color;
layout(location = 9) in uvec4 a_mat;
out vec4 v_color;
void main() {
  vec4 c = project(a_pos, 0.5);
  vec4 col = color_override.a > 0.0 ? color_override : a_color;
  if (shade_mode > 0.5 && length(a_normal) > 1e-12) {
    vec3 third = vec3(view_proj[0].z, view_proj[1].z, view_proj[2].z);
    vec3 v = length(third) < 1e-12 ? vec3(0.0, 0.0, 1.0) : normalize(-third);
    vec3 right = normalize(vec3(view_proj[0].x, view_proj[1].x, view_proj[2].x) + vec3(1e-30));
    vec3 up = normalize(vec3(view_proj[0].y, view_proj[1].y, view_proj[2].y) + vec3(1e-30));
    vec3 n = normalize(a_normal);
    if (dot(n, v) < 0.0) n = -n;
    vec3 l = normalize(0.72 * v + 0.55 * up - 0.30 * right);
    float t = clamp(dot(n, l), 0.0, 1.0);
    if (shade_mode > 3.5) col.rgb *= 0.28 + 0.72 * t;
    else if (shade_mode > 2.5) col.rgb = vec3(0.25 + 0.60 * t);
    else if (shade_mode > 1.5) col.rgb = clamp(mix(vec3(0.16, 0.22, 0.44) + 0.28 * col.rgb,
                                                   vec3(0.50, 0.44, 0.28) + 0.62 * col.rgb, t), 0.0, 1.0);
    else col.rgb *= 0.28 + 0.72 * t;
  }
  v_color = col;
  gl_Position = to_gl(c);
}
)"},
    {"vs_face_rendered", R"(
layout(location = 0) in vec3 a_pos;
layout(location = 8) in vec3 a_normal;
layout(location = 1) in vec4 a_color;
layout(location = 9) in uvec4 a_mat;
out vec4 v_color;
out vec3 v_world;
out vec3 v_normal;
flat out vec2 v_material;
void main() {
  v_color = color_override.a > 0.0 ? color_override : a_color;
  v_world = a_pos;
  v_normal = a_normal;
  v_material = vec2(float(a_mat.x) / 256.0, float(a_mat.y));
  gl_Position = to_gl(project(a_pos, 0.5));
}
)"},
};

constexpr std::pair<std::string_view, std::string_view> kFragmentEntries[] = {
    {"fs_main", R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = target_color(v_color); }
)"},
    {"fs_thick", R"(
in vec4 v_color;
in float v_edge;
flat in float v_half_w;
out vec4 o_color;
void main() {
  float coverage = clamp((v_half_w - abs(v_edge)) / max(fwidth(v_edge), 1e-4) + 0.5, 0.0, 1.0);
  o_color = target_color(vec4(v_color.rgb, v_color.a * coverage));
}
)"},
    {"fs_hair", R"(
in vec4 v_color;
in float v_edge;
out vec4 o_color;
void main() {
  float t = clamp(1.0 - abs(v_edge) / {HAIR_RADIUS}, 0.0, 1.0);
  o_color = target_color(vec4(v_color.rgb, v_color.a * {HAIR_PEAK} * smoothstep(0.0, 1.0, t)));
}
)"},
    {"fs_rendered", R"(
in vec4 v_color;
in vec3 v_world;
in vec3 v_normal;
flat in vec2 v_material;
out vec4 o_color;
float spec(vec3 n, vec3 l, vec3 v) {
  return dot(n, l) > 0.0001 ? pow(max(dot(n, normalize(l + v)), 0.0), max(v_material.y, 1.0)) : 0.0;
}
void main() {
  if (length(v_normal) < 1e-12) { o_color = target_color(v_color); return; }
  vec3 v = normalize(view_dir.xyz);
  vec3 n = normalize(v_normal);
  if (dot(n, v) < 0.0) n = -n;
  vec3 lit = ambient.rgb * ambient.w;
  int count = int(round(light_count.x));
  if (count <= 0) {
    // The built-in key and fill lights sit over the viewer's shoulders, as in the shaded style.
    vec3 right = vec3(view_proj[0].x, view_proj[1].x, view_proj[2].x);
    vec3 up = vec3(view_proj[0].y, view_proj[1].y, view_proj[2].y);
    right = length(right) < 1e-12 ? vec3(1.0, 0.0, 0.0) : normalize(right);
    up = length(up) < 1e-12 ? vec3(0.0, 1.0, 0.0) : normalize(up);
    vec3 key = normalize(0.72 * v + 0.55 * up - 0.30 * right);
    vec3 fill = normalize(0.50 * v - 0.45 * up + 0.60 * right);
    lit += vec3(max(dot(n, key), 0.0) + v_material.x * spec(n, key, v) + 0.35 * max(dot(n, fill), 0.0));
  } else {
    for (int i = 0; i < min(count, 8); ++i) {
      RenderLight li = lights[i];
      vec3 l;
      float att = 1.0;
      if (li.position.w < 0.5) {
        l = normalize(-li.direction.xyz);
      } else {
        vec3 to = li.position.xyz - v_world;
        float d = max(length(to), 1e-6);
        l = to / d;
        if (li.direction.w > 0.0) { float f = clamp(1.0 - d / li.direction.w, 0.0, 1.0); att = f * f; }
        if (li.position.w > 1.5) {
          float c = dot(normalize(li.direction.xyz), -l);
          att *= clamp((c - li.params.x) / max(li.color.w - li.params.x, 1e-4), 0.0, 1.0);
        }
      }
      lit += li.color.rgb * (max(dot(n, l), 0.0) + v_material.x * spec(n, l, v)) * att;
    }
  }
  o_color = target_color(vec4(clamp(v_color.rgb * lit, 0.0, 1.0), v_color.a * material.z));
}
)"},
};

std::string substitute(std::string text) {
  for (const auto& [key, value] : {std::pair{std::string_view("{HAIR_RADIUS}"), kHairRadius},
                                   std::pair{std::string_view("{HAIR_PEAK}"), kHairPeak}}) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

}  // namespace

std::string vertex_source(std::string_view entry) {
  for (const auto& [name, body] : kVertexEntries) {
    if (name == entry) {
      return substitute("#version 330 core\n" + std::string(kUniforms) + std::string(kVertexCommon) + std::string(body));
    }
  }
  return {};
}

std::string fragment_source(std::string_view entry, Framebuffer target) {
  for (const auto& [name, body] : kFragmentEntries) {
    if (name == entry) {
      const std::string define =
          std::string("#define LINEAR_FRAMEBUFFER ") + (target == Framebuffer::Linear ? "1\n" : "0\n");
      return substitute("#version 330 core\n" + define + std::string(kUniforms) + std::string(kFragmentCommon) +
                        std::string(body));
    }
  }
  return {};
}

}  // namespace orvo::ui::viewport::gpu
