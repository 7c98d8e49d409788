#include <orvo/ui/viewport/selection/grips.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::selection {

namespace ent = cad::entities;

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::selection::grips";

double dist(kit::Vec2 a, kit::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The selection in a stable order, or nothing beyond the grip limit.
std::vector<const ent::Entity*> selected(const core::document::Document& doc, std::uint32_t limit) {
  std::vector<const ent::Entity*> out;
  if (doc.selection.empty() || (limit != 0 && doc.selection.size() > limit)) return out;
  std::vector<EntityId> ids(doc.selection.begin(), doc.selection.end());
  std::sort(ids.begin(), ids.end());
  for (EntityId id : ids) {
    if (const ent::Entity* e = doc.entity(id)) out.push_back(e);
  }
  return out;
}

// Where the group of grips of one kind byte starts in the reference's grip list.
std::optional<std::uint64_t> group_start(const std::vector<ent::SnapPoint>& grips, ent::SnapPointKind kind) {
  for (std::size_t i = 0; i < grips.size(); ++i) {
    if (grips[i].kind == kind) return i;
  }
  return std::nullopt;
}

const ent::DynamicParameter* first_parameter(const ent::DynamicBlockData& data, ent::DynamicParameterKind kind) {
  for (const ent::DynamicParameter& p : data.parameters) {
    if (p.kind == kind) return &p;
  }
  return nullptr;
}

const ent::DynamicAction* array_action(const ent::DynamicBlockData& data) {
  for (const ent::DynamicAction& a : data.actions) {
    if (a.kind == ent::DynamicActionKind::Array) return &a;
  }
  return nullptr;
}

std::vector<const ent::DynamicParameter*> parameters_of(const ent::DynamicBlockData& data,
                                                        ent::DynamicParameterKind kind) {
  std::vector<const ent::DynamicParameter*> out;
  for (const ent::DynamicParameter& p : data.parameters) {
    if (p.kind == kind) out.push_back(&p);
  }
  return out;
}

GripTarget linear_target(const ent::Insert& insert, std::uint64_t position) {
  const ent::DynamicBlockData& data = *insert.dynamic_block;
  const auto entries = ent::dynamic_block_grips(data, insert.visibility_state);
  if (position >= entries.size()) return grip::Plain{};
  const auto& [parameter_index, grip_record] = entries[position];
  const auto linear = ent::linear_parameters(data.parameters);
  if (!linear.empty() && parameter_index >= linear.size()) return grip::Plain{};
  const ent::DynamicParameter* par = linear.empty() ? nullptr : linear[parameter_index];
  const ent::DynamicAction* array = array_action(data);
  grip::LinearParameter t;
  t.index = position;
  t.parameter_index = parameter_index;
  if (par) {
    const kit::Vec2 d = par->end_point - par->base_point;
    t.direction = std::atan2(d.y, d.x);
    if (grip_record->position.distance(par->base_point) < grip_record->position.distance(par->end_point)) {
      t.direction = std::atan2(-d.y, -d.x);
    }
    t.name = par->name;
    t.values = par->values;
    if (!t.values.empty()) {
      t.min = *std::min_element(t.values.begin(), t.values.end());
      t.max = *std::max_element(t.values.begin(), t.values.end());
    } else {
      t.min = std::max({std::abs(par->value_140), std::abs(par->value_141), 100.0});
      t.max = 4.0 * t.min;
    }
    const double larger = std::max(std::abs(par->value_140), std::abs(par->value_141));
    t.cell_spacing = larger > 1e-6 ? larger : 1e-6;
    const double length = std::hypot(d.x, d.y);
    t.base_distance = length > 1e-6 ? length : (std::abs(par->value_140) > 1e-6 ? std::abs(par->value_140) : 1e-6);
  } else {
    t.direction = std::atan2(grip_record->position.y, grip_record->position.x);
    t.cell_spacing = 1.0;
  }
  if (array) {
    t.is_array = true;
    t.cell_spacing = std::abs(array->value_b) > 1e-6 ? std::abs(array->value_b) : 1.0;
  }
  KIT_LOG_DEBUG(kLogTarget,
                "Linear grip {}: direction={}rad, cell_spacing={}, min={}, max={}, is_array={}, base_dist={}, "
                "predefined={}",
                t.name, kit::fixed(t.direction, 2), kit::fixed(t.cell_spacing, 2), kit::disp(t.min), kit::disp(t.max),
                t.is_array, kit::fixed(t.base_distance, 2), t.values.size());
  return t;
}

GripTarget target_of(const ent::Entity& e, std::uint64_t index, std::uint8_t grip_kind) {
  if (const auto* insert = ent::entity_cast<ent::Insert>(e)) return dynamic_block_grip_target(*insert, grip_kind, index);
  if (ent::entity_cast<ent::Arc>(e)) return grip::Arc{};
  if (const auto* p = ent::entity_cast<ent::Polyline>(e)) return grip::Polyline{p->vertices.size(), p->closed};
  if (const auto* d = ent::entity_cast<ent::Dimension>(e)) {
    const auto k = static_cast<std::uint8_t>(d->kind);
    if (k <= 1 && (index == 3 || index == 4)) return grip::DimensionArrow{static_cast<std::uint8_t>(index - 3)};
    if (k == 6) return grip::Plain{};
    const std::uint64_t text = (k == 2 || k == 5) ? 3 : 2;
    if (index == text) return grip::DimensionText{k};
  }
  return grip::Plain{};
}

std::uint8_t role_of(const ent::Entity& e, std::uint64_t index) {
  const auto* p = ent::entity_cast<ent::Polyline>(e);
  if (!p) return 0;
  const std::uint64_t n = p->vertices.size();
  return index >= n && index - n < n && std::abs(p->vertices[index - n].bulge) > 1e-10 ? 1 : 0;
}

GripRef make_ref(const ent::Entity& e, std::uint64_t index, const ent::SnapPoint& g) {
  const auto kind = static_cast<std::uint8_t>(g.kind);
  return {target_of(e, index, kind), e.id(), index, {g.x, g.y}, role_of(e, index), kind};
}

}  // namespace

bool grip_acts_on_click(const GripTarget& target) {
  if (std::holds_alternative<grip::FlipParameter>(target)) return true;
  if (const auto* v = std::get_if<grip::VisibilityStates>(&target)) return !v->names.empty();
  if (const auto* l = std::get_if<grip::LookupStates>(&target)) return !l->names.empty();
  return false;
}

GripTarget dynamic_block_grip_target(const ent::Insert& insert, std::uint8_t grip_kind, std::uint64_t grip_index) {
  using ent::SnapPointKind;
  const std::vector<ent::SnapPoint> grips = insert.grip_list();
  const auto position_in = [&](SnapPointKind kind) -> std::optional<std::uint64_t> {
    const auto start = group_start(grips, kind);
    if (!start || grip_index < *start) return std::nullopt;
    return grip_index - *start;
  };
  const ent::DynamicBlockData* data = insert.dynamic_block ? &*insert.dynamic_block : nullptr;
  switch (grip_kind) {
    case static_cast<std::uint8_t>(SnapPointKind::Midpoint): {
      const auto at = position_in(SnapPointKind::Midpoint);
      if (!data || !at) return grip::Plain{};
      return linear_target(insert, *at);
    }
    case static_cast<std::uint8_t>(SnapPointKind::Center): {
      const auto at = position_in(SnapPointKind::Center);
      const auto values = insert.move_grip_points();
      if (!at || *at >= values.size()) return grip::Plain{};
      return grip::ValueEntry{values[*at].first};
    }
    case static_cast<std::uint8_t>(SnapPointKind::Quadrant): {
      const ent::DynamicParameter* xy = data ? first_parameter(*data, ent::DynamicParameterKind::XY) : nullptr;
      if (!xy) return grip::Plain{};
      const ent::DynamicAction* array = array_action(*data);
      if (array && std::abs(array->value_a) > 1e-6 && std::abs(array->value_b) > 1e-6) {
        KIT_LOG_DEBUG(kLogTarget, "XY grip using BLOCKARRAYACTION offsets: column={}, row={}",
                      kit::fixed(std::abs(array->value_a), 2), kit::fixed(std::abs(array->value_b), 2));
        return grip::XyParameter{xy->name, std::abs(array->value_a), std::abs(array->value_b)};
      }
      const double x = std::max(std::abs(xy->value_140), 1e-6), y = std::max(std::abs(xy->value_141), 1e-6);
      if (array) {
        KIT_LOG_DEBUG(kLogTarget, "XY grip using param distances (array offsets zero): x={}, y={}", kit::fixed(x, 2),
                      kit::fixed(y, 2));
      } else {
        KIT_LOG_DEBUG(kLogTarget, "XY grip (no array action) using param distances: x={}, y={}", kit::fixed(x, 2),
                      kit::fixed(y, 2));
      }
      return grip::XyParameter{xy->name, x, y};
    }
    case static_cast<std::uint8_t>(SnapPointKind::Perpendicular): {
      if (!insert.lookup_labels.empty()) return grip::VisibilityStates{insert.lookup_labels, insert.visibility_state};
      if (!data) return grip::Plain{};
      if (const ent::DynamicAction* lookup = ent::find_wildcard_lookup_action(data->actions)) {
        grip::LookupStates t;
        for (const ent::LookupRow& row : lookup->lookup_rows) t.names.push_back(row.name);
        t.value = insert.lookup_index.value_or(0);
        t.flags = insert.lookup_index ? 1 : 0;
        return t;
      }
      return grip::Plain{};
    }
    case static_cast<std::uint8_t>(SnapPointKind::Tangent): {
      const ent::DynamicParameter* flip = data ? first_parameter(*data, ent::DynamicParameterKind::Flip) : nullptr;
      if (!flip || !ent::Insert::entity_visible_in_state(*data, flip->handle, insert.visibility_state)) {
        return grip::Plain{};
      }
      return grip::FlipParameter{};
    }
    case static_cast<std::uint8_t>(SnapPointKind::Node): {
      const auto at = position_in(SnapPointKind::Node);
      if (!data || !at) return grip::Plain{};
      const auto entries = ent::rotation_grips_in_state(*data, insert.visibility_state);
      if (*at >= entries.size()) return grip::Plain{};
      const std::size_t index = entries[*at].first;
      const auto params = parameters_of(*data, ent::DynamicParameterKind::Rotation);
      if (index >= params.size()) return grip::Plain{};
      const double r = insert.rotation * std::numbers::pi / 180.0;
      const kit::Vec2 local{insert.x_scale * params[index]->current_point.x, insert.y_scale * params[index]->current_point.y};
      grip::RotationParameter t;
      t.point = insert.insertion_point + kit::Vec2{std::cos(r) * local.x - std::sin(r) * local.y,
                                                   std::sin(r) * local.x + std::cos(r) * local.y};
      t.angle = index < insert.rotation_values.size() ? insert.rotation_values[index] * std::numbers::pi / 180.0 : 0.0;
      t.index = index;
      t.value = params[index]->code_90;
      return t;
    }
    default:
      return grip::Plain{};
  }
}

GripEdit grip_edit_from_ref(const GripRef& ref, const GripChoices& choices) {
  if (std::holds_alternative<grip::Arc>(ref.target)) return edit::ArcGrip{choices.arc};
  if (const auto* p = std::get_if<grip::Polyline>(&ref.target)) {
    if (ref.grip_index < p->vertex_count) return edit::PolylineVertex{choices.vertex};
    return edit::PolylineSegment{choices.segment};
  }
  return edit::Plain{};
}

std::optional<GripRef> find_hover_grip(const core::document::Document& doc, const GripSearch& s) {
  std::optional<GripRef> best;
  double best_d = 20.0 / s.zoom;
  for (const ent::Entity* e : selected(doc, s.grip_obj_limit)) {
    const std::vector<ent::SnapPoint> grips = e->grip_points();
    for (std::size_t i = 0; i < grips.size(); ++i) {
      const double d = dist({grips[i].x, grips[i].y}, s.cursor);
      if (d <= best_d && (!best || d < best_d)) {
        best = make_ref(*e, i, grips[i]);
        best_d = d;
      }
    }
  }
  return best;
}

std::vector<GripRef> grips_at_cursor(const core::document::Document& doc, const GripSearch& s) {
  std::vector<GripRef> out;
  const std::optional<GripRef> nearest = find_hover_grip(doc, s);
  if (!nearest) return out;
  const double near = 2.0 / s.zoom;
  for (const ent::Entity* e : selected(doc, s.grip_obj_limit)) {
    const std::vector<ent::SnapPoint> grips = e->grip_points();
    for (std::size_t i = 0; i < grips.size(); ++i) {
      if (dist({grips[i].x, grips[i].y}, nearest->world) <= near) out.push_back(make_ref(*e, i, grips[i]));
    }
  }
  return out;
}

std::vector<GripDragItem> grip_drag_items(const std::vector<GripRef>& refs, const GripChoices& choices) {
  std::vector<GripDragItem> out;
  for (const GripRef& r : refs) {
    out.push_back({grip_edit_from_ref(r, choices), r.target, r.entity, r.grip_index, r.world, choices.arc, r.grip_kind});
  }
  return out;
}

}  // namespace orvo::ui::viewport::selection
