#include <orvo/ui/viewport/input/draw_state.hpp>

namespace orvo::ui::viewport::input {

void DrawState::reset() {
  draw_points.clear();
  seq_points.clear();
  line_segment_ids.clear();
  last_segment_angle.reset();
  typed_angle.reset();
  typed_length.reset();
  pline_vertices.clear();
  pline_arc_mode = false;
  pline_tangent.reset();
  pline_3d = false;
  rect_size.reset();
  snap_override = snap::kNoOverride;
  tangent_pick = false;
  tan_entity_id.reset();
  tan_region_angle.reset();
  deferred_snap.reset();
  from_pending = false;
  from_base.reset();
  m2p_pending = false;
  m2p_first.reset();
  polar_hit.reset();
}

}  // namespace orvo::ui::viewport::input
