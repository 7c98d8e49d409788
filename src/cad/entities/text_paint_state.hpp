#pragma once
// State that the text painters read but do not own: the screen renderer's outline pass (per
// thread; the renderer sets it while it paints a highlighted entity several times) and the
// on-screen height below which text is drawn as marks.

#include <cstdint>

namespace orvo::cad::entities {

struct OutlinePassState {
  std::int32_t pass = -1;   // 0..8 offset passes; -1 when no outline pass runs
  bool final_pass = false;  // the last pass of an outlined drawing
};

// This thread's outline pass state.
OutlinePassState& outline_pass_state();

// ORVO_TEXT_MARK_PX, read once per process: 1.5 when unset, unparsable, negative or not finite.
float text_mark_px();

}  // namespace orvo::cad::entities
