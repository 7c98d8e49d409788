#include <orvo/ui/viewport/paint/frame_handoff.hpp>

#include <orvo/cad/entities/light.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/env.hpp>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

VisualStyleRecord style(std::int32_t edges, float opacity, bool depth, std::uint8_t faces, std::uint8_t materials,
                        std::uint8_t colour_mode) {
  return {edges, opacity, depth, faces, materials, colour_mode};
}

}  // namespace

VisualStyleRecord builtin_visual_style(std::uint8_t kind) {
  switch (kind) {
    case 1: return style(0, 100.0f, true, 2, 0, 0);   // Wireframe
    case 2: return style(1, 100.0f, true, 0, 0, 1);   // Hidden
    case 3: return style(0, 100.0f, true, 0, 0, 0);   // Shaded
    case 4: return style(1, 100.0f, true, 0, 0, 0);   // Shaded with edges
    case 5: return style(0, 100.0f, true, 0, 1, 0);   // Realistic
    case 6: return style(1, 100.0f, true, 1, 0, 0);   // Conceptual
    case 7: return style(1, 100.0f, true, 0, 0, 3);   // Shades of Gray
    case 8: return style(1, 100.0f, true, 2, 0, 0);   // Sketchy
    case 9: return style(0, 50.0f, true, 0, 0, 0);    // X-ray
    default: return style(0, 100.0f, false, 2, 0, 0);  // 2D Wireframe
  }
}

FrameShading frame_shading(const VisualStyleRecord& s, bool plan_view, bool dark_background, bool boost) {
  FrameShading f;
  f.use_matrix = plan_view ? s.depth : true;
  if (s.face_style == 2) {
    f.shade_mode = 0.0f;
  } else if (s.face_opacity < 99.5f) {
    f.shade_mode = 4.0f;
  } else if (s.face_style == 1) {
    f.shade_mode = 2.0f;
  } else if (s.face_colour_mode == 1 || s.face_colour_mode == 3) {
    f.shade_mode = 3.0f;
  } else if (s.material_display != 0) {
    f.shade_mode = 5.0f;
  } else {
    f.shade_mode = 1.0f;
  }
  f.edge_mono = s.edge_colour_mode == 0 ? 0.0f : (dark_background ? 1.0f : 2.0f);
  f.depth_faces = s.depth;
  f.color_boost = dark_background && boost;
  return f;
}

bool colour_boost_switch() { return kit::env::cached_is_exactly("ORVO_COLOR_BOOST", "1"); }

std::vector<SceneLight> scene_lights(const core::document::Document* doc, float shade_mode, const SunSettings& sun) {
  std::vector<SceneLight> lights;
  if (doc != nullptr && shade_mode == 5.0f) {
    for (const auto& [id, e] : doc->entities()) {
      const auto* light = cad::entities::entity_cast<cad::entities::LightEntity>(*e);
      if (light == nullptr) continue;
      SceneLight l;
      l.position = {static_cast<float>(light->position.x), static_cast<float>(light->position.y),
                    static_cast<float>(light->position.z)};
      switch (static_cast<cad::entities::LightType>(light->light_type)) {
        case cad::entities::LightType::Point: l.kind = SceneLightKind::Point; break;
        case cad::entities::LightType::Spot: l.kind = SceneLightKind::Spot; break;
        default: l.kind = SceneLightKind::Distant; break;
      }
      const kit::Vec3 d = light->target - light->position;
      const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      if (l.kind != SceneLightKind::Point && len >= 1e-9) {
        l.direction = {static_cast<float>(d.x / len), static_cast<float>(d.y / len), static_cast<float>(d.z / len)};
      }
      l.colour = {light->light_values[0], light->light_values[1], light->light_values[2]};
      l.intensity = light->light_values[3];
      l.cone_inner = static_cast<float>(light->hotspot_angle * kDegree);
      l.cone_outer = static_cast<float>(light->falloff_angle * kDegree);
      lights.push_back(l);
    }
  }
  if (sun.on) {
    const SunAngles at = sun_position(sun);
    if (at.altitude > 0.0) {
      const double a = (at.azimuth + sun.north_offset) * kDegree, b = at.altitude * kDegree;
      SceneLight l;
      l.direction = {static_cast<float>(-(std::sin(a) * std::cos(b))), static_cast<float>(-(std::cos(a) * std::cos(b))),
                     static_cast<float>(-std::sin(b))};
      l.colour = sun.colour;
      l.intensity = sun.intensity;
      lights.push_back(l);
    }
  }
  return lights;
}

}  // namespace orvo::ui::viewport::paint
