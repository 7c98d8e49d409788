#include <orvo/ui/app/properties_edit.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;

template <class T>
void merge(std::optional<T>& common, const T& value, bool first) {
  if (first) {
    common = value;
  } else if (common && !(*common == value)) {
    common.reset();
  }
}

}  // namespace

SelectionProperties selection_properties(const core::document::Document& doc) {
  SelectionProperties out;
  std::map<std::string, std::size_t> kinds;
  bool first = true;
  for (const ent::EntityId id : doc.selection) {
    const ent::Entity* e = doc.entity(id);
    if (e == nullptr) continue;
    const ent::EntityProperties& p = e->properties();
    ++out.count;
    ++kinds[std::string(e->type_name())];
    merge(out.layer, p.layer, first);
    merge(out.color, p.color, first);
    merge(out.linetype, p.linetype, first);
    merge(out.lineweight, p.lineweight, first);
    merge(out.linetype_scale, p.linetype_scale, first);
    first = false;
  }
  out.kinds.assign(kinds.begin(), kinds.end());
  return out;
}

std::optional<core::undo::UndoRecord> apply_property_edit(core::document::Document& doc, const PropertyEdit& edit) {
  using core::undo::PropertyChangeEntry;
  if (edit.layer && doc.layers.get(*edit.layer) == nullptr) return std::nullopt;
  if (edit.linetype_scale && !(std::isfinite(*edit.linetype_scale) && *edit.linetype_scale > 0)) return std::nullopt;
  if (edit.lineweight && !std::isfinite(*edit.lineweight)) return std::nullopt;
  // The layer takes its stored spelling; a linetype its dash pattern.
  std::optional<std::string> layer;
  if (edit.layer) layer = doc.layers.get(*edit.layer)->name;
  std::optional<ent::LinePattern> pattern;
  if (edit.linetype) pattern = doc.resolve_line_pattern(edit.linetype->empty() ? "BYLAYER" : *edit.linetype);
  core::undo::UndoRecord record;
  record.kind = core::undo::UndoKind::PropertyChange;
  const std::vector<ent::EntityId> ids(doc.selection.begin(), doc.selection.end());
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    if (e == nullptr) continue;
    const PropertyChangeEntry before = PropertyChangeEntry::of(*e);
    PropertyChangeEntry after = before;
    if (layer) after.layer = *layer;
    if (edit.color) after.color = *edit.color;
    if (edit.linetype) {
      after.linetype = *edit.linetype;
      after.linetype_pattern = *pattern;
    }
    if (edit.lineweight) after.lineweight = *edit.lineweight < 0 ? -1.0f : *edit.lineweight;
    if (edit.linetype_scale) after.linetype_scale = *edit.linetype_scale;
    if (after.layer == before.layer && after.same_but_layer(before)) continue;
    after.apply_to(*doc.entity_mut(id));
    record.before.push_back(before);
    record.after.push_back(std::move(after));
  }
  if (record.before.empty()) return std::nullopt;
  doc.mark_dirty();
  return record;
}

std::string color_display_name(const cad::entities::EntityColor& color) {
  static constexpr const char* kNames[] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "White"};
  if (std::holds_alternative<ent::ColorByLayer>(color)) return "ByLayer";
  if (std::holds_alternative<ent::ColorByBlock>(color)) return "ByBlock";
  if (const auto* rgb = std::get_if<ent::ColorRgb>(&color)) return fmt::format("{},{},{}", rgb->r, rgb->g, rgb->b);
  const std::uint8_t index = std::get<ent::ColorIndex>(color).index;
  if (index >= 1 && index <= 7) return kNames[index - 1];
  return fmt::format("Color {}", index);
}

}  // namespace orvo::ui::app
