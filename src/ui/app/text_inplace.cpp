#include <orvo/ui/app/text_inplace.hpp>

#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>

#include <kit/text/utf8.hpp>

#include <cmath>
#include <utility>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;

double usable_height(double h) { return std::isfinite(h) && h > 0 ? h : 2.5; }

// MTEXT paragraphs are "\P" in the stored string and line feeds in the field.
std::string paragraphs_to_lines(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'P') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string lines_to_paragraphs(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c == '\n') {
      out += "\\P";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::optional<CreateText> take_line(TextInplaceState& state) {
  if (kit::utf8::trim(state.text).empty()) {
    state.text.clear();
    return std::nullopt;
  }
  return CreateText{std::exchange(state.text, {}), state.style_name, state.insertion_point, state.height,
                    state.rotation_deg};
}

}  // namespace

bool open_text_inplace(TextInplaceState& state, const cad::entities::Entity& e) {
  TextInplaceState next;
  if (const auto* t = dynamic_cast<const ent::Text*>(&e)) {
    next.text = t->value;
    next.insertion_point = {t->insertion.x, t->insertion.y};
    next.height = usable_height(t->height);
    next.rotation_deg = t->rotation;
    next.style_name = t->style;
  } else if (const auto* m = dynamic_cast<const ent::MText*>(&e)) {
    next.text = paragraphs_to_lines(m->content);
    next.insertion_point = {m->position.x, m->position.y};
    next.height = usable_height(m->height);
    next.rotation_deg = m->rotation;
    next.style_name = m->style;
    next.editing_mtext = true;
  } else {
    return false;
  }
  next.active = true;
  next.editing_id = e.id();
  next.focus_requested = true;
  next.select_all_pending = !next.text.empty();
  state = std::move(next);
  return true;
}

void start_text_inplace(TextInplaceState& state, kit::Vec2 at, double height, double rotation_deg,
                        std::string style_name) {
  const double kept = state.height;
  state = TextInplaceState{};
  state.active = true;
  state.insertion_point = at;
  state.height = std::isfinite(height) && height > 0 ? height : kept;
  state.rotation_deg = std::isfinite(rotation_deg) ? rotation_deg : 0.0;
  state.style_name = std::move(style_name);
  state.focus_requested = true;
}

void start_mtext_inplace(TextInplaceState& state, kit::Vec2 at, double height, double rotation_deg,
                         std::string style_name, NewMTextBox box) {
  start_text_inplace(state, at, height, rotation_deg, std::move(style_name));
  if (!(std::isfinite(box.width) && box.width > 0)) box.width = 0.0;
  if (box.attachment < 1 || box.attachment > 9) box.attachment = 1;
  if (!(std::isfinite(box.line_spacing) && box.line_spacing > 0)) box.line_spacing = 1.0;
  state.new_mtext = box;
  state.editing_mtext = true;  // Enter ends a paragraph, Ctrl+Enter commits
}

namespace {

// A new MTEXT commits as one entity; a blank one is dropped.
std::vector<TextInplaceAction> commit_new_mtext(TextInplaceState& state) {
  state.active = false;
  std::vector<TextInplaceAction> out;
  if (kit::utf8::trim(state.text).empty()) {
    out.emplace_back(FinishText{});
    return out;
  }
  out.emplace_back(CreateMText{std::exchange(state.text, {}), state.style_name, state.insertion_point, state.height,
                               state.rotation_deg, *state.new_mtext});
  out.emplace_back(FinishText{});
  return out;
}

}  // namespace

std::vector<TextInplaceAction> text_inplace_on_enter(TextInplaceState& state) {
  if (state.new_mtext) return commit_new_mtext(state);
  if (state.editing_id) {
    state.active = false;
    return {ReplaceText{state.text, *state.editing_id}, FinishText{}};
  }
  if (auto line = take_line(state)) {
    const double rho = state.rotation_deg * M_PI / 180.0;
    const double k = 5.0 / 3.0 * state.height;
    state.insertion_point = {state.insertion_point.x + k * std::sin(rho), state.insertion_point.y - k * std::cos(rho)};
    state.focus_requested = true;
    return {std::move(*line)};
  }
  state.active = false;
  return {FinishText{}};
}

std::vector<TextInplaceAction> text_inplace_on_outside_press(TextInplaceState& state, kit::Vec2f at) {
  if (state.new_mtext) return commit_new_mtext(state);
  if (state.editing_id) {
    state.active = false;
    return {ReplaceText{state.text, *state.editing_id}, FinishText{}};
  }
  std::vector<TextInplaceAction> out;
  if (auto line = take_line(state)) out.emplace_back(std::move(*line));
  out.emplace_back(NewLineAt{at});
  return out;
}

std::vector<TextInplaceAction> text_inplace_on_escape(TextInplaceState& state) {
  state.active = false;
  state.text.clear();
  return {FinishText{}};
}

std::optional<cad::entities::EntityId> apply_create_text(core::document::Document& doc, core::undo::UndoManager& undo,
                                                         const CreateText& action) {
  auto text = std::make_unique<ent::Text>(doc.next_entity_id(), action.text, ent::Point2{action.at.x, action.at.y},
                                          usable_height(action.height));
  text->rotation = action.rotation_deg;
  text->style = action.style_name;
  text->no_alignment = true;
  doc.apply_current_properties(text->properties_mut());
  const ent::EntityId id = text->id();
  undo.record_add_entity(*text, "Add");
  doc.add_entity(std::move(text));
  doc.mark_dirty();
  return id;
}

std::optional<cad::entities::EntityId> apply_create_mtext(core::document::Document& doc, core::undo::UndoManager& undo,
                                                          const CreateMText& action) {
  if (kit::utf8::trim(action.text).empty()) return std::nullopt;
  auto mtext = std::make_unique<ent::MText>(doc.next_entity_id(), ent::Point2{action.at.x, action.at.y},
                                            usable_height(action.height), lines_to_paragraphs(action.text));
  mtext->width = action.box.width;
  mtext->attachment = action.box.attachment;
  mtext->line_spacing_factor = action.box.line_spacing;
  mtext->rotation = std::isfinite(action.rotation_deg) ? action.rotation_deg : 0.0;
  mtext->style = action.style_name;
  doc.apply_current_properties(mtext->properties_mut());
  const ent::EntityId id = mtext->id();
  undo.record_add_entity(*mtext, "Add");
  doc.add_entity(std::move(mtext));
  doc.mark_dirty();
  return id;
}

bool apply_replace_text(core::document::Document& doc, core::undo::UndoManager& undo, const ReplaceText& action) {
  const ent::Entity* e = doc.entity(action.id);
  if (e == nullptr) return false;
  std::unique_ptr<ent::Entity> before = e->clone_box();
  ent::Entity* target = doc.entity_mut(action.id);
  if (auto* t = dynamic_cast<ent::Text*>(target)) {
    if (t->value == action.text) return false;
    t->value = action.text;
  } else if (auto* m = dynamic_cast<ent::MText*>(target)) {
    const std::string content = lines_to_paragraphs(action.text);
    if (m->content == content) return false;
    m->content = content;
  } else {
    return false;
  }
  doc.bump_epoch();
  doc.update_render_cache_entity(action.id);
  std::vector<core::undo::UndoRecord> step;
  step.push_back(core::undo::UndoRecord::geometry_change(*before, *target));
  undo.push(core::undo::UndoRecord::batch(std::move(step), "Edit TEXT"));
  doc.mark_dirty();
  return true;
}

}  // namespace orvo::ui::app
