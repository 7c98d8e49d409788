// Dynamic-block behaviour of block references: visibility states, rotation parameters, the
// world positions of the dynamic grips, and lookup-row selection.
#include <orvo/cad/entities/insert.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad::entities {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::entities::insert";

Point2 turn_about(Point2 p, Point2 base, double degrees) { return rotate_point(p, base, degrees * kDegToRad); }

double entry_or_zero(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }
Point2 entry_or_zero(const std::vector<Point2>& v, std::size_t i) { return i < v.size() ? v[i] : Point2{0, 0}; }

std::vector<const DynamicParameter*> parameters_of(const DynamicBlockData& data, DynamicParameterKind kind) {
  std::vector<const DynamicParameter*> out;
  for (const DynamicParameter& p : data.parameters) {
    if (p.kind == kind) out.push_back(&p);
  }
  return out;
}

// Whether the current state has a list in the map that leaves the handle out.
bool hidden_by_state_list(const DynamicBlockData& data, std::string_view handle,
                          const std::optional<std::string>& state) {
  if (!state) return false;
  const auto it = data.visibility_map.find(*state);
  if (it == data.visibility_map.end()) return false;
  return std::none_of(it->second.begin(), it->second.end(),
                      [&](const std::string& h) { return kit::iequals_ascii(h, handle); });
}

}  // namespace

bool Insert::entity_visible_in_state(const DynamicBlockData& data, std::string_view handle,
                                     const std::optional<std::string>& state) {
  if (!state || data.visibility_map.empty()) return true;
  const auto it = data.visibility_map.find(*state);
  if (it == data.visibility_map.end()) return true;
  if (it->second.empty()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const std::string& h) { return kit::iequals_ascii(h, handle); });
}

std::vector<DynamicRotation> Insert::dynamic_rotations() const {
  std::vector<DynamicRotation> out;
  if (!dynamic_block) return out;
  const auto params = parameters_of(*dynamic_block, DynamicParameterKind::Rotation);
  for (std::size_t k = 0; k < params.size(); ++k) {
    const double x = entry_or_zero(rotation_values, k);
    if (!(std::abs(x) >= 1e-9)) continue;
    DynamicRotation r;
    for (const DynamicAction& a : dynamic_block->actions) {
      if (a.kind == DynamicActionKind::Rotate && a.extra_text && kit::iequals_ascii(*a.extra_text, params[k]->handle)) {
        r.rotate_indices = a.rotate_indices;
        break;
      }
    }
    r.name = params[k]->name;
    r.base_point = params[k]->base_point;
    r.angle = x * kDegToRad;
    out.push_back(std::move(r));
  }
  return out;
}

Point2 Insert::rotate_by_dynamic_parameters(Point2 local) const {
  if (!dynamic_block) return local;
  const auto params = parameters_of(*dynamic_block, DynamicParameterKind::Rotation);
  for (std::size_t k = 0; k < params.size(); ++k) {
    const double x = entry_or_zero(rotation_values, k);
    if (std::abs(x) >= 1e-9) local = turn_about(local, params[k]->base_point, x);
  }
  return local;
}

std::vector<std::pair<std::size_t, const DynamicGrip*>> dynamic_block_grips(const DynamicBlockData& data,
                                                                            const std::optional<std::string>& state) {
  std::vector<std::pair<std::size_t, const DynamicGrip*>> out;
  const auto linear = parameters_of(data, DynamicParameterKind::Linear);
  if (linear.empty()) return out;
  for (const DynamicGrip& g : data.grips) {
    if (g.kind != DynamicGripKind::Linear) continue;
    if (hidden_by_state_list(data, g.handle, state)) continue;
    std::optional<std::size_t> assigned;
    if (g.parameter_name) {
      for (std::size_t i = 0; i < linear.size(); ++i) {
        if (kit::iequals_ascii(linear[i]->handle, *g.parameter_name)) {
          assigned = i;
          break;
        }
      }
      if (!assigned) continue;
    } else {
      double best = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < linear.size(); ++i) {
        const double d = std::min(g.position.distance(linear[i]->base_point), g.position.distance(linear[i]->end_point));
        if (d < best) {
          best = d;
          assigned = i;
        }
      }
      if (!assigned) assigned = 0;
    }
    if (Insert::entity_visible_in_state(data, linear[*assigned]->handle, state)) out.emplace_back(*assigned, &g);
  }
  return out;
}

std::vector<std::pair<std::size_t, Point2>> Insert::linear_grip_positions() const {
  std::vector<std::pair<std::size_t, Point2>> out;
  if (!dynamic_block) return out;
  const auto grips = dynamic_block_grips(*dynamic_block, visibility_state);
  const DynamicAction* lookup = find_wildcard_lookup_action(dynamic_block->actions);
  const double r = rotation * kDegToRad;
  for (std::size_t i = 0; i < grips.size(); ++i) {
    const auto& [param, grip] = grips[i];
    if (lookup) {
      const double mx = lookup->lookup_rows.front().value_b, my = lookup->lookup_rows.front().value_a;
      const bool vertical = std::abs(grip->position.x) < std::abs(grip->position.y);
      const Point2 local = vertical ? Point2{grip->position.x, my} : Point2{mx, grip->position.y};
      Point2 world = to_world(rotate_by_dynamic_parameters(local));
      if (!vertical && column_count > 1) {
        world += Point2{std::cos(r), std::sin(r)} * ((column_count - 1) * column_spacing);
      }
      out.emplace_back(param, world);
    } else {
      out.emplace_back(param, to_world(rotate_by_dynamic_parameters(grip->position + entry_or_zero(linear_grip_offsets, i))));
    }
  }
  return out;
}

std::vector<Point2> Insert::linear_grip_points() const {
  std::vector<Point2> out;
  for (const auto& [index, p] : linear_grip_positions()) out.push_back(p);
  return out;
}

std::vector<std::pair<std::size_t, const DynamicGrip*>> rotation_grips_in_state(
    const DynamicBlockData& data, const std::optional<std::string>& state) {
  std::vector<std::pair<std::size_t, const DynamicGrip*>> out;
  const auto params = parameters_of(data, DynamicParameterKind::Rotation);
  for (const DynamicGrip& g : data.grips) {
    if (g.kind != DynamicGripKind::Rotation || !Insert::entity_visible_in_state(data, g.handle, state)) continue;
    std::size_t index = 0;
    bool named = false;
    if (g.parameter_name) {
      for (std::size_t i = 0; i < params.size(); ++i) {
        if (kit::iequals_ascii(params[i]->handle, *g.parameter_name)) {
          index = i;
          named = true;
          break;
        }
      }
    }
    if (!named) {
      double best = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < params.size(); ++i) {
        const double d = g.position.distance(params[i]->end_point);
        if (d < best) {
          best = d;
          index = i;
        }
      }
    }
    out.emplace_back(index, &g);
  }
  return out;
}

std::vector<Point2> Insert::rotation_grip_points() const {
  std::vector<Point2> out;
  if (!dynamic_block) return out;
  const auto params = parameters_of(*dynamic_block, DynamicParameterKind::Rotation);
  for (const auto& [index, grip] : rotation_grips_in_state(*dynamic_block, visibility_state)) {
    Point2 p = grip->position;
    const double x = entry_or_zero(rotation_values, index);
    if (index < params.size() && std::abs(x) > 1e-9) p = turn_about(p, params[index]->base_point, x);
    out.push_back(to_world(p));
  }
  return out;
}

std::vector<std::pair<std::size_t, Point2>> Insert::move_grip_points() const {
  std::vector<std::pair<std::size_t, Point2>> out;
  if (!dynamic_block) return out;
  for (const DynamicParameter* p : parameters_of(*dynamic_block, DynamicParameterKind::Point)) {
    std::size_t e = 0;
    for (const DynamicAction& a : dynamic_block->actions) {
      if (a.kind != DynamicActionKind::Move) continue;
      if (a.extra_code && *a.extra_code == p->code_90) {
        const Point2 local = p->base_point + entry_or_zero(move_offsets, e) * a.value_c;
        out.emplace_back(e, to_world(rotate_by_dynamic_parameters(local)));
        break;
      }
      ++e;
    }
  }
  return out;
}

bool Insert::set_lookup_index(std::uint64_t index) {
  if (!dynamic_block) return false;
  // The lookup parameter: the first whose row names hold a "*"; its rows pair each name with
  // two values (height, length).
  const DynamicParameter* lookup = nullptr;
  for (const DynamicParameter& p : dynamic_block->parameters) {
    if (std::any_of(p.names.begin(), p.names.end(), [](const std::string& n) { return n.find('*') != std::string::npos; })) {
      lookup = &p;
      break;
    }
  }
  if (!lookup || index >= lookup->names.size()) return false;
  const auto row_value = [&](std::size_t row, std::size_t k) {
    const std::size_t at = row * 2 + k;
    return at < lookup->values.size() ? lookup->values[at] : 1.0;
  };
  const double base_height = row_value(0, 0), base_length = row_value(0, 1);
  // Cell spacing: the first parameter that carries one, else the base length.
  double spacing = base_length;
  for (const DynamicParameter& p : dynamic_block->parameters) {
    if (p.value_143 > 0) {
      spacing = p.value_143;
      break;
    }
  }
  const double height = row_value(index, 0), length = row_value(index, 1);
  lookup_index = index;
  lookup_values = {height, length};
  if (base_height > 1e-6 && spacing > 1e-6) {
    x_scale = 1.0;
    y_scale = height / base_height;
    const double columns = std::clamp(std::round(length / spacing), 0.0, 65535.0);
    column_count = std::max<std::uint16_t>(static_cast<std::uint16_t>(columns), 1);
    row_count = 1;
    column_spacing = spacing;
    row_spacing = 0.0;
    KIT_LOG_INFO(kLogTarget,
                 "INSERT set_lookup_index: index={}, size=[{}x{}], base=[{}x{}], scale_y={:.2f}, columns={} (spacing={})",
                 index, height, length, base_height, base_length, y_scale, column_count, spacing);
  } else {
    KIT_LOG_WARN(kLogTarget,
                 "INSERT set_lookup_index: invalid base values [height={:.2f}, cell_spacing={:.2f}], no changes applied",
                 base_height, spacing);
  }
  clear_caches();
  return true;
}

}  // namespace orvo::cad::entities
