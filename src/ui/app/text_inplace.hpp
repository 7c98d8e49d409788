#pragma once
// The text editor on the canvas: a field floating at a text's insertion point that either creates
// TEXT entities line by line or changes the string of an existing TEXT or MTEXT. The decisions
// (what Enter, Escape and a click mean) are here as plain actions; the field itself is drawn by
// the window step.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/undo/undo_manager.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvo::ui::app {

// A new MTEXT's box: the typed lines become its paragraphs when it commits.
struct NewMTextBox {
  double width = 0.0;            // reference width; 0 no wrapping
  std::uint8_t attachment = 1;   // 1 top left ... 9 bottom right
  double line_spacing = 1.0;
};

struct TextInplaceState {
  bool active = false;
  std::optional<NewMTextBox> new_mtext;  // the editor writes a new MTEXT rather than TEXT lines
  std::optional<cad::entities::EntityId> editing_id;  // none: new TEXT entities are created
  bool editing_mtext = false;                         // the edited entity is an MTEXT (Enter ends a line, Ctrl+Enter commits)
  std::string style_name = "Standard";
  std::string text;
  kit::Vec2 insertion_point{0, 0};
  double height = 2.5;
  double rotation_deg = 0.0;
  bool focus_requested = false;
  bool select_all_pending = false;
};

struct CreateText {
  std::string text, style_name;
  kit::Vec2 at;
  double height, rotation_deg;
};
struct CreateMText {
  std::string text, style_name;
  kit::Vec2 at;  // the box's top-left corner
  double height, rotation_deg;
  NewMTextBox box;
};
struct ReplaceText {
  std::string text;
  cad::entities::EntityId id;
};
struct FinishText {};
struct NewLineAt {
  kit::Vec2f screen;
};
using TextInplaceAction = std::variant<CreateText, CreateMText, ReplaceText, FinishText, NewLineAt>;

// Opens the editor on an existing TEXT or MTEXT: its string, point, height (2.5 unless finite
// and positive), rotation and style; the whole string selected. False for other entities.
bool open_text_inplace(TextInplaceState& state, const cad::entities::Entity& e);

// Opens the editor for new TEXT lines at `at` (the TEXT command after its rotation prompt): the
// height is kept from before unless the given one is finite and positive.
void start_text_inplace(TextInplaceState& state, kit::Vec2 at, double height, double rotation_deg,
                        std::string style_name);

// Opens the editor for a new MTEXT in the box whose top-left corner is `at` (the MTEXT command
// after its second corner): Enter ends a paragraph, Ctrl+Enter or a press outside commits.
void start_mtext_inplace(TextInplaceState& state, kit::Vec2 at, double height, double rotation_deg,
                         std::string style_name, NewMTextBox box);

// Enter: an edit replaces the string (even with an empty one) and closes; a new line that is not
// blank is created and the point moves 5/3 × height down the text's perpendicular; a blank line
// closes.
std::vector<TextInplaceAction> text_inplace_on_enter(TextInplaceState& state);
// A primary press outside the field: an edit is committed and closes; a new line is created when
// it is not blank, and typing goes on at the pressed point.
std::vector<TextInplaceAction> text_inplace_on_outside_press(TextInplaceState& state, kit::Vec2f at);
// Escape: the line being typed is dropped; lines already created stay.
std::vector<TextInplaceAction> text_inplace_on_escape(TextInplaceState& state);

// CreateText: a TEXT with the drawing's current properties, recorded for undo; returns its id.
std::optional<cad::entities::EntityId> apply_create_text(core::document::Document& doc, core::undo::UndoManager& undo,
                                                         const CreateText& action);
// CreateMText: an MTEXT with the drawing's current properties, recorded for undo; none when the
// text is blank.
std::optional<cad::entities::EntityId> apply_create_mtext(core::document::Document& doc, core::undo::UndoManager& undo,
                                                          const CreateMText& action);
// ReplaceText: the TEXT's or MTEXT's string, one "Edit TEXT" undo step; false (nothing recorded)
// when the entity is gone or is neither kind, or the string is unchanged.
bool apply_replace_text(core::document::Document& doc, core::undo::UndoManager& undo, const ReplaceText& action);

}  // namespace orvo::ui::app
