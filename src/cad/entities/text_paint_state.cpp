#include <orvo/cad/entities/text_paint_state.hpp>

#include <kit/env.hpp>
#include <kit/num_text.hpp>

#include <cmath>

namespace orvo::cad::entities {

OutlinePassState& outline_pass_state() {
  thread_local OutlinePassState state;
  return state;
}

float text_mark_px() {
  static const float threshold = [] {
    constexpr float kDefault = 1.5f;
    const std::optional<std::string> raw = kit::env::get("ORVO_TEXT_MARK_PX");
    if (!raw) return kDefault;
    const std::optional<double> v = kit::parse_f64(*raw);
    if (!v) return kDefault;
    const float f = static_cast<float>(*v);
    return (std::isfinite(f) && f >= 0.0f) ? f : kDefault;
  }();
  return threshold;
}

}  // namespace orvo::cad::entities
