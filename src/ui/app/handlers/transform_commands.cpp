#include <orvo/ui/app/handlers/transform_commands.hpp>

#include <orvo/core/document/center_marks.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/selection_ops.hpp>

#include <fmt/format.h>

#include <array>
#include <functional>
#include <utility>

#include <algorithm>
#include <cmath>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;
using core::document::Document;
using core::undo::UndoKind;
using core::undo::UndoRecord;
using ent::EntityId;
using kit::Vec2;
using Step = TransformState::Step;

constexpr std::array<std::string_view, 5> kNames{"MOVE", "COPY", "ROTATE", "SCALE", "MIRROR"};

TransformState& tf(App& app) { return app.handlers.transform; }
TransformKind kind_of(const App& app) { return static_cast<TransformKind>(app.handlers.transform.kind); }
std::string_view name_of(const App& app) { return kNames[app.handlers.transform.kind]; }

void say(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Message); }
void notice(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Notice); }

void finish(App& app) {
  tf(app) = TransformState{};
  app.command_line.clear_active_command();
}

std::vector<EntityId> selected_ids(App& app) {
  auto docs = app.documents->read();
  const Document* doc = docs->active_document();
  if (doc == nullptr) return {};
  std::vector<EntityId> ids(doc->selection.begin(), doc->selection.end());
  std::sort(ids.begin(), ids.end(), [](EntityId a, EntityId b) { return a.value < b.value; });
  return ids;
}

void ask_base(App& app) {
  TransformState& st = tf(app);
  notice(app, fmt::format("{}: {} object(s) selected", name_of(app), st.ids.size()));
  st.step = Step::Base;
  say(app, "Specify base point:");
}

// Runs `f` on the entities in place and records `record` in the drawing's history.
void change_in_place(App& app, UndoRecord record, const std::function<void(ent::Entity&)>& f) {
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  if (doc == nullptr) return;
  for (EntityId id : tf(app).ids) {
    if (ent::Entity* e = doc->entity_mut(id)) f(*e);
  }
  core::document::update_center_marks(*doc);
  record.ids = tf(app).ids;
  app.handlers.undo.of(*doc).push(std::move(record));
  app.has_unsaved = true;
}

// Adds transformed copies of the entities under new ids; gives their ids.
std::vector<EntityId> add_copies(App& app, const std::function<void(ent::Entity&)>& f) {
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  if (doc == nullptr) return {};
  std::vector<std::unique_ptr<ent::Entity>> copies;
  for (EntityId id : tf(app).ids) {
    const ent::Entity* e = doc->entity(id);
    if (e == nullptr) continue;
    auto c = e->clone_box();
    c->set_id(doc->next_entity_id());
    f(*c);
    copies.push_back(std::move(c));
  }
  std::vector<EntityId> made;
  std::vector<std::unique_ptr<ent::Entity>> recorded;
  for (auto& c : copies) {
    made.push_back(c->id());
    recorded.push_back(c->clone_box());
    doc->add_entity(std::move(c));
  }
  if (!recorded.empty()) {
    app.handlers.undo.of(*doc).push(UndoRecord::added(std::move(recorded), std::string(name_of(app))));
    app.has_unsaved = true;
  }
  return made;
}

UndoRecord motion(UndoKind kind, std::array<double, 4> params) {
  UndoRecord r;
  r.kind = kind;
  r.params = params;
  return r;
}

void rotate_by(App& app, double a) {
  const Vec2 b = *tf(app).base;
  if (app.handlers.transform_copy) {
    add_copies(app, [&](ent::Entity& e) { e.rotate({b.x, b.y}, a); });
  } else {
    change_in_place(app, motion(UndoKind::Rotate, {b.x, b.y, a, 0}), [&](ent::Entity& e) { e.rotate({b.x, b.y}, a); });
  }
  notice(app, fmt::format("ROTATE: {:.2f} degrees", a * 57.29577951308232));
  finish(app);
}

void scale_by(App& app, double f) {
  const Vec2 b = *tf(app).base;
  if (app.handlers.transform_copy) {
    add_copies(app, [&](ent::Entity& e) { e.scale({b.x, b.y}, f); });
  } else {
    change_in_place(app, motion(UndoKind::Scale, {b.x, b.y, f, 0}), [&](ent::Entity& e) { e.scale({b.x, b.y}, f); });
  }
  notice(app, fmt::format("SCALE: factor={:.4f}", f));
  finish(app);
}

void second_point(App& app, Vec2 p) {
  TransformState& st = tf(app);
  const Vec2 b = *st.base;
  const Vec2 d = p - b;
  switch (kind_of(app)) {
    case TransformKind::Move:
      change_in_place(app, motion(UndoKind::Move, {d.x, d.y, 0, 0}), [&](ent::Entity& e) { e.translate(d.x, d.y); });
      notice(app, fmt::format("MOVE: dx={:.4f}, dy={:.4f}", d.x, d.y));
      finish(app);
      return;
    case TransformKind::Copy:
      st.last_copy_ids = add_copies(app, [&](ent::Entity& e) { e.translate(d.x, d.y); });
      notice(app, fmt::format("COPY: {} object(s) copied, dx={:.4f}, dy={:.4f}", st.ids.size(), d.x, d.y));
      say(app, "Specify second point or [Exit/Undo] <Exit>:");
      return;
    case TransformKind::Rotate: rotate_by(app, std::atan2(d.y, d.x)); return;
    case TransformKind::Scale: scale_by(app, std::max(std::hypot(d.x, d.y), 0.001)); return;
    case TransformKind::Mirror:
      if (d.x == 0.0 && d.y == 0.0) {
        app.command_line.push_error("The mirror line needs two different points.");
        return;
      }
      add_copies(app, [&](ent::Entity& e) { e.mirror({b.x, b.y}, {p.x, p.y}); });
      st.mirror_end = p;
      st.step = Step::MirrorAnswer;
      say(app, "Erase source objects? [Yes/No] <N>:");
      return;
  }
}

void ask_new_value(App& app) {
  tf(app).reference_step = 2;
  say(app, kind_of(app) == TransformKind::Scale ? "Specify new length:" : "Specify new angle:");
}

// The second reference point, or the first one.
void reference_point(App& app, Vec2 p) {
  TransformState& st = tf(app);
  if (!st.reference_point) {
    st.reference_point = p;
    say(app, "Specify second point:");
    return;
  }
  const Vec2 d = p - *st.reference_point;
  if (kind_of(app) == TransformKind::Scale) {
    const double len = std::hypot(d.x, d.y);
    if (len < 1e-10) {
      app.command_line.push_error("Reference length cannot be zero");
      return;
    }
    st.reference_value = len;
  } else {
    st.reference_value = std::atan2(d.y, d.x);
  }
  st.reference_point.reset();
  ask_new_value(app);
}

// The new angle (radians) or length against the reference.
void reference_new_value(App& app, double v) {
  TransformState& st = tf(app);
  st.reference_step = 0;
  if (kind_of(app) == TransformKind::Scale) {
    if (!(v > 0.0)) {
      app.command_line.push_error("Scale factor must be positive.");
      st.reference_step = 2;
      return;
    }
    scale_by(app, v / st.reference_value);
  } else {
    rotate_by(app, v - st.reference_value);
  }
}

}  // namespace

void toggle_rotate_scale_copy(App& app) {
  const TransformKind k = kind_of(app);
  if (!transform_active(app) || (k != TransformKind::Rotate && k != TransformKind::Scale)) return;
  app.handlers.transform_copy = !app.handlers.transform_copy;
  notice(app, fmt::format("ROTATE/SCALE: {}", app.handlers.transform_copy ? "Copy mode ON (original kept)" : "Copy mode OFF"));
  say(app, k == TransformKind::Scale ? "Specify scale factor or [Copy/Reference]:"
                                     : "Specify rotation angle or [Copy/Reference]:");
}

void start_transform_reference(App& app) {
  TransformState& st = tf(app);
  const TransformKind k = kind_of(app);
  if (st.step != Step::Second || (k != TransformKind::Rotate && k != TransformKind::Scale)) return;
  st.reference_step = 1;
  st.reference_point.reset();
  say(app, k == TransformKind::Scale ? "Specify reference length <1>:" : "Specify reference angle <0>:");
}

void undo_last_copy(App& app) {
  TransformState& st = tf(app);
  if (!transform_active(app) || kind_of(app) != TransformKind::Copy) return;
  if (st.last_copy_ids.empty()) {
    notice(app, "COPY: nothing to undo");
  } else {
    const std::size_t n = st.last_copy_ids.size();
    std::vector<std::unique_ptr<ent::Entity>> removed;
    auto docs = app.documents->write();
    if (Document* doc = docs->active_document()) {
      for (EntityId id : std::exchange(st.last_copy_ids, {})) {
        if (auto gone = doc->remove_entity(id)) removed.push_back(std::move(gone));
      }
      if (!removed.empty()) {
        app.handlers.undo.of(*doc).push(UndoRecord::deleted(std::move(removed), "COPY"));
        app.command_line.push_history(fmt::format("COPY: undid last copy/copies ({})", n), HistoryKind::Notice);
      }
    }
  }
  say(app, "Specify second point or [Exit/Undo] <Exit>:");
}

void exit_transform(App& app) {
  if (!transform_active(app)) return;
  finish(app);
  notice(app, "Transform: command completed");
}

void erase_selection(App& app) {
  app.has_unsaved = true;
  std::size_t erased = 0, locked = 0;
  bool anything = false;
  {
    auto docs = app.documents->write();
    Document* doc = docs->active_document();
    if (doc == nullptr) return;
    std::vector<EntityId> ids(doc->selection.begin(), doc->selection.end());
    std::sort(ids.begin(), ids.end(), [](EntityId a, EntityId b) { return a.value < b.value; });
    anything = !ids.empty();
    std::vector<std::unique_ptr<ent::Entity>> removed;
    for (EntityId id : ids) {
      const ent::Entity* e = doc->entity(id);
      if (e == nullptr) continue;
      const auto* layer = doc->layers.get(e->properties().layer);
      if (layer != nullptr && layer->locked) {
        ++locked;
        continue;
      }
      if (auto gone = doc->remove_entity(id)) removed.push_back(std::move(gone));
    }
    erased = removed.size();
    app.handlers.last_erased.clear();
    for (const auto& e : removed) app.handlers.last_erased.push_back(e->clone_box());
    if (!removed.empty()) app.handlers.undo.of(*doc).push(UndoRecord::deleted(std::move(removed), "ERASE"));
  }
  if (!anything) return;
  if (locked > 0) {
    notice(app, fmt::format("{} object(s) deleted, {} on a locked layer", erased, locked));
  } else if (erased > 0) {
    notice(app, fmt::format("{} object(s) deleted", erased));
  }
}

void oops(App& app) {
  if (app.handlers.last_erased.empty()) return;
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  if (doc == nullptr) return;
  std::vector<std::unique_ptr<ent::Entity>> back = std::move(app.handlers.last_erased);
  app.handlers.last_erased.clear();
  std::vector<std::unique_ptr<ent::Entity>> recorded;
  for (auto& e : back) {
    // A fresh id: one handed out since the erase must not be taken back.
    e->set_id(doc->next_entity_id());
    recorded.push_back(e->clone_box());
    doc->add_entity(std::move(e));
  }
  app.handlers.undo.of(*doc).push(UndoRecord::added(std::move(recorded), "OOPS"));
  app.has_unsaved = true;
}

void select_all_entities(App& app) {
  std::size_t n = 0;
  {
    auto docs = app.documents->write();
    Document* doc = docs->active_document();
    if (doc == nullptr) return;
    doc->selection.clear();
    for (const auto& [id, e] : doc->entities()) doc->selection.insert(id);
    ++doc->selection_generation;
    n = doc->selection.size();
  }
  notice(app, fmt::format("{} object(s) selected", n));
}

void select_previous(App& app) {
  std::size_t n = 0;
  {
    auto docs = app.documents->write();
    Document* doc = docs->active_document();
    if (doc == nullptr) return;
    if (doc->previous_selection.empty()) {
      n = 0;
    } else {
      core::document::IdSet still;
      for (EntityId id : doc->previous_selection) {
        if (doc->entity(id) != nullptr) still.insert(id);
      }
      doc->selection = std::move(still);
      ++doc->selection_generation;
      n = doc->selection.size();
    }
  }
  notice(app, n == 0 ? std::string("No previous selection.")
                     : fmt::format("{} object(s) restored from previous selection", n));
}

void select_last(App& app) {
  bool done = false;
  {
    auto docs = app.documents->write();
    Document* doc = docs->active_document();
    if (doc == nullptr) return;
    if (const auto id = doc->last_added(); id && doc->entity(*id) != nullptr) {
      doc->selection.insert(*id);
      ++doc->selection_generation;
      done = true;
    }
  }
  notice(app, done ? "Last entity selected." : "No last entity.");
}

void deselect_all(App& app) {
  auto docs = app.documents->write();
  if (Document* doc = docs->active_document()) doc->clear_selection();
}

void start_transform(App& app, TransformKind kind) {
  TransformState& st = tf(app);
  st = TransformState{};
  st.kind = static_cast<std::uint8_t>(kind);
  st.ids = selected_ids(app);
  if (st.ids.empty()) {
    st.step = Step::Select;  // the command line asked "Select objects:"
    return;
  }
  ask_base(app);
}

bool transform_active(const App& app) { return app.handlers.transform.step != Step::None; }

void transform_point(App& app, Vec2 p) {
  TransformState& st = tf(app);
  if (st.step == Step::Second && st.reference_step == 1) {
    reference_point(app, p);
    return;
  }
  if (st.step == Step::Second && st.reference_step == 2) {
    const Vec2 d = p - *st.base;
    reference_new_value(app, kind_of(app) == TransformKind::Scale ? std::hypot(d.x, d.y) : std::atan2(d.y, d.x));
    return;
  }
  switch (st.step) {
    case Step::Select: select_at_click(app, p, false, 1e-6); return;
    case Step::Base: {
      st.base = p;
      st.step = Step::Second;
      switch (kind_of(app)) {
        case TransformKind::Move: case TransformKind::Copy:
          say(app, "Specify second point or <use first point as displacement>:");
          break;
        case TransformKind::Rotate: say(app, "Specify rotation angle or [Copy/Reference]:"); break;
        case TransformKind::Scale: say(app, "Specify scale factor or [Copy/Reference]:"); break;
        case TransformKind::Mirror: say(app, "Specify second point of mirror line:"); break;
      }
      return;
    }
    case Step::Second: second_point(app, p); return;
    default: return;
  }
}

bool transform_number(App& app, double x) {
  TransformState& st = tf(app);
  if (st.step != Step::Second || !std::isfinite(x)) return transform_active(app);
  const bool scale = kind_of(app) == TransformKind::Scale;
  if (st.reference_step == 1) {
    if (scale && !(x > 0.0)) {
      app.command_line.push_error("Reference length cannot be zero");
      return true;
    }
    st.reference_value = scale ? x : x * 3.141592653589793 / 180.0;
    st.reference_point.reset();
    ask_new_value(app);
    return true;
  }
  if (st.reference_step == 2) {
    reference_new_value(app, scale ? x : x * 3.141592653589793 / 180.0);
    return true;
  }
  if (kind_of(app) == TransformKind::Rotate) {
    rotate_by(app, x * 3.141592653589793 / 180.0);
    return true;
  }
  if (kind_of(app) == TransformKind::Scale) {
    if (!(x > 0.0)) {
      app.command_line.push_error("Scale factor must be positive.");
      return true;
    }
    scale_by(app, x);
    return true;
  }
  return true;
}

bool transform_accept_default(App& app) {
  TransformState& st = tf(app);
  switch (st.step) {
    case Step::Select:
      st.ids = selected_ids(app);
      if (st.ids.empty()) {
        finish(app);
      } else {
        ask_base(app);
      }
      return true;
    case Step::MirrorAnswer: mirror_erase_answer(app, false); return true;
    case Step::Second:
      if (st.reference_step == 1) {
        // The default reference: angle 0, length 1.
        st.reference_value = kind_of(app) == TransformKind::Scale ? 1.0 : 0.0;
        st.reference_point.reset();
        ask_new_value(app);
        return true;
      }
      if (kind_of(app) == TransformKind::Copy) finish(app);
      return true;
    case Step::Base: finish(app); return true;
    case Step::None: return false;
  }
  return false;
}

void mirror_erase_answer(App& app, bool erase) {
  TransformState& st = tf(app);
  if (st.step != Step::MirrorAnswer) return;
  if (erase) {
    {
      auto docs = app.documents->write();
      if (Document* doc = docs->active_document()) {
        std::vector<std::unique_ptr<ent::Entity>> removed;
        for (EntityId id : st.ids) {
          if (auto gone = doc->remove_entity(id)) removed.push_back(std::move(gone));
        }
        doc->clear_selection();
        if (!removed.empty()) app.handlers.undo.of(*doc).push(UndoRecord::deleted(std::move(removed), "MIRROR"));
      }
    }
    notice(app, "MIRROR: Source objects erased");
  } else {
    notice(app, "MIRROR: Objects mirrored");
  }
  finish(app);
}

void cancel_transform(App& app) { tf(app) = TransformState{}; }

}  // namespace orvo::ui::app::handlers
