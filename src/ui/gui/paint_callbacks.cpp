#include <orvo/ui/gui/paint_callbacks.hpp>

namespace orvo::ui::gui {

void PaintCallbackHandlers::prepare(const platform::PaintCallback& c) const {
  const auto it = handlers_.find(std::type_index(typeid(c)));
  if (it != handlers_.end() && it->second.prepare) it->second.prepare(c);
}

void PaintCallbackHandlers::paint(const platform::PaintCallback& c, const PaintInfo& info) const {
  const auto it = handlers_.find(std::type_index(typeid(c)));
  if (it != handlers_.end() && it->second.paint) it->second.paint(c, info);
}

bool PaintCallbackHandlers::handles(const platform::PaintCallback& c) const {
  return handlers_.contains(std::type_index(typeid(c)));
}

void FramePaintCallbacks::prepare_all() const {
  for (const auto& e : entries) {
    if (e->payload) handlers.prepare(*e->payload);
  }
}

}  // namespace orvo::ui::gui
