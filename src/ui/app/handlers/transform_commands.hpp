#pragma once
// The selection commands, ERASE and OOPS, and the transform commands MOVE, COPY, ROTATE, SCALE and MIRROR: the objects come from the
// selection (or are picked at "Select objects:" and ended with Enter), then a base point and a
// second point (or a typed angle or factor) carry the transformation out, recorded for undo.

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

enum class TransformKind : std::uint8_t { Move, Copy, Rotate, Scale, Mirror };

void erase_selection(App& app);
// OOPS: what the last ERASE removed comes back, under fresh ids.
void oops(App& app);
// SELECTALL, SELECTPREVIOUS, SELECTLAST and DESELECT.
void select_all_entities(App& app);
void select_previous(App& app);
void select_last(App& app);
void deselect_all(App& app);
void start_transform(App& app, TransformKind kind);

// True while a transform command waits for objects or points.
bool transform_active(const App& app);
void transform_point(App& app, kit::Vec2 p);
// A typed number: ROTATE's angle in degrees or SCALE's factor. False when it has no use here.
bool transform_number(App& app, double x);
// Enter: ends the object selection, COPY's repeats, or MIRROR's question (keeping the sources).
bool transform_accept_default(App& app);
// ROTATE and SCALE options Copy and Reference, COPY's Undo and Exit.
void toggle_rotate_scale_copy(App& app);
void start_transform_reference(App& app);
void undo_last_copy(App& app);
void exit_transform(App& app);
// MIRROR's answer to "Erase source objects?".
void mirror_erase_answer(App& app, bool erase);
void cancel_transform(App& app);

}  // namespace orvo::ui::app::handlers
