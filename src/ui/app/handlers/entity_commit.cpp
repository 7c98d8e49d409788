#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <orvo/core/document/center_marks.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/settings/options_settings.hpp>

namespace orvo::ui::app::handlers {

using core::undo::UndoRecord;

bool commit(App& app, std::string label, const std::function<bool(core::document::Document&, Commit&)>& build) {
  std::vector<UndoRecord> members;
  {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return false;
    Commit c;
    if (!build(*doc, c)) return false;
    std::vector<std::unique_ptr<cad::entities::Entity>> added_copies;
    for (const auto& e : c.added) added_copies.push_back(e->clone_box());
    for (auto& e : c.changed) {
      const cad::entities::Entity* before = doc->entity(e->id());
      if (before == nullptr) continue;
      // Undo puts the entity back as it was and redo as it is now, both under the same id.
      members.push_back(UndoRecord::geometry_change(*before, *e));
      doc->add_entity(std::move(e));
    }
    std::vector<std::unique_ptr<cad::entities::Entity>> removed;
    for (cad::entities::EntityId id : c.removed) {
      if (auto gone = doc->remove_entity(id)) removed.push_back(std::move(gone));
    }
    for (auto& e : c.added) doc->add_entity(std::move(e));
    if (!added_copies.empty()) members.insert(members.begin(), UndoRecord::added(std::move(added_copies)));
    if (!removed.empty()) members.push_back(UndoRecord::deleted(std::move(removed)));
    core::document::update_center_marks(*doc);
    doc->bump_epoch();
    if (!members.empty()) {
      app.handlers.undo.of(*doc).record(UndoRecord::batch(std::move(members), std::move(label)),
                                        settings::OptionsSettings::current().undo_combine_layer);
    }
  }
  app.has_unsaved = true;
  return true;
}

}  // namespace orvo::ui::app::handlers
