#pragma once
// One edit of the active drawing, applied under one write lock and recorded as one undo step:
// new entities, entities replaced under their own ids, entities removed.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/document.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

struct Commit {
  std::vector<std::unique_ptr<cad::entities::Entity>> added;
  std::vector<std::unique_ptr<cad::entities::Entity>> changed;
  std::vector<cad::entities::EntityId> removed;
};

// Runs `build` on the active drawing and applies what it asks for, recorded under `label`. False
// without a drawing or when the build gives up (it returns false); then nothing is changed.
bool commit(App& app, std::string label, const std::function<bool(core::document::Document&, Commit&)>& build);

}  // namespace orvo::ui::app::handlers
