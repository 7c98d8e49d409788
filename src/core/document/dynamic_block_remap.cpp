#include <orvo/core/document/dynamic_block_remap.hpp>

#include <kit/hash.hpp>
#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <optional>

namespace orvo::core::document {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::dynamic_block_params";

using cad::entities::DynamicAction;
using cad::entities::DynamicActionKind;

enum class Routine { Rotate, Move };

bool close(double a, double b, double tol) { return std::abs(a - b) < tol; }
bool close(kit::Vec2 a, kit::Vec2 b) { return close(a.x, b.x, 0.01) && close(a.y, b.y, 0.01); }

// Whether anonymous record b matches true record a for the routine.
bool matches(const BlockEntity& a, const BlockEntity& b, Routine routine) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<block::Line>(&a)) {
    const auto& y = std::get<block::Line>(b);
    return close(x->start, y.start) && close(x->end, y.end) && x->layer == y.layer;
  }
  if (const auto* x = std::get_if<block::Circle>(&a)) {
    const auto& y = std::get<block::Circle>(b);
    return close(x->center, y.center) && close(x->radius, y.radius, 0.01) && x->layer == y.layer;
  }
  if (const auto* x = std::get_if<block::Arc>(&a)) {
    if (routine != Routine::Rotate) return false;
    const auto& y = std::get<block::Arc>(b);
    return close(x->center, y.center) && close(x->radius, y.radius, 0.01) && close(x->start_angle, y.start_angle, 0.1) &&
           close(x->end_angle, y.end_angle, 0.1) && x->layer == y.layer;
  }
  if (const auto* x = std::get_if<block::Text>(&a)) {
    const auto& y = std::get<block::Text>(b);
    return routine == Routine::Move && x->text == y.text && x->layer == y.layer;
  }
  if (const auto* x = std::get_if<block::Polyline>(&a)) {
    const auto& y = std::get<block::Polyline>(b);
    return x->layer == y.layer && !x->vertices.empty() && x->vertices.size() == y.vertices.size() &&
           close(x->vertices[0].x, y.vertices[0].x, 0.01) && close(x->vertices[0].y, y.vertices[0].y, 0.01);
  }
  if (const auto* x = std::get_if<block::Solid>(&a)) {
    const auto& y = std::get<block::Solid>(b);
    return routine == Routine::Move && x->layer == y.layer && close(x->corner1, y.corner1) && close(x->corner2, y.corner2);
  }
  if (const auto* x = std::get_if<block::MText>(&a)) {
    const auto& y = std::get<block::MText>(b);
    return routine == Routine::Move && x->text == y.text && x->layer == y.layer;
  }
  if (const auto* x = std::get_if<block::Insert>(&a)) return x->block_name == std::get<block::Insert>(b).block_name;
  if (const auto* x = std::get_if<block::Attrib>(&a)) {
    const auto& y = std::get<block::Attrib>(b);
    return x->tag == y.tag && x->layer == y.layer;
  }
  if (const auto* x = std::get_if<block::Hatch>(&a)) {
    const auto& y = std::get<block::Hatch>(b);
    return x->layer == y.layer && x->pattern_name == y.pattern_name && x->solid_fill == y.solid_fill &&
           x->loops.size() == y.loops.size();
  }
  return false;
}

std::optional<std::uint64_t> resolve(const std::map<std::string, std::uint64_t>& index, std::string_view handle) {
  if (index.empty()) return std::nullopt;
  const auto it = index.find(kit::utf8::to_upper(handle));
  if (it == index.end()) return std::nullopt;
  return it->second;
}

std::optional<std::uint64_t> anon_match(std::uint64_t true_index, const std::vector<BlockEntity>& true_entities,
                                        const std::vector<BlockEntity>& anon, kit::HashSet<std::uint64_t>& used,
                                        Routine routine) {
  if (true_index >= true_entities.size()) return std::nullopt;
  const BlockEntity& want = true_entities[true_index];
  for (std::uint64_t i = 0; i < anon.size(); ++i) {
    if (used.contains(i)) continue;
    if (matches(want, anon[i], routine)) {
      used.insert(i);
      return i;
    }
  }
  return std::nullopt;
}

std::string list_text(const std::vector<std::uint64_t>& v) { return fmt::format("[{}]", fmt::join(v, ", ")); }

}  // namespace

void resolve_rotate_anon(std::vector<DynamicAction>& actions, const std::map<std::string, std::uint64_t>& handle_index,
                         const std::vector<BlockEntity>& true_entities, const std::vector<BlockEntity>& anon_entities) {
  std::size_t rotate_count = 0;
  for (const DynamicAction& a : actions) rotate_count += a.kind == DynamicActionKind::Rotate ? 1 : 0;
  for (DynamicAction& a : actions) {
    if (a.kind != DynamicActionKind::Rotate || a.entity_handles.empty()) continue;
    const std::size_t total = a.entity_handles.size();
    std::size_t unresolved = 0;
    for (const std::string& h : a.entity_handles) unresolved += resolve(handle_index, h) ? 0 : 1;
    const std::size_t resolved = total - unresolved;
    if (resolved < unresolved) {
      if (rotate_count == 1) {
        KIT_LOG_DEBUG(kLogTarget,
                      "resolve_rotate_anon: action='{}' has {} unresolved of {} handles, using empty list (rotate all — single rotation)",
                      a.name, unresolved, total);
        a.rotate_indices.clear();
      } else {
        KIT_LOG_DEBUG(kLogTarget,
                      "resolve_rotate_anon: action='{}' has {} unresolved of {} handles, SKIPPING (multi-rotation block, {} actions)",
                      a.name, unresolved, total, rotate_count);
        a.rotate_indices = {kNoEntityIndex};
      }
      continue;
    }
    a.rotate_indices.clear();
    kit::HashSet<std::uint64_t> used;
    std::vector<std::uint64_t> mapped;
    for (const std::string& h : a.entity_handles) {
      const auto true_index = resolve(handle_index, h);
      if (!true_index) continue;
      if (const auto m = anon_match(*true_index, true_entities, anon_entities, used, Routine::Rotate)) mapped.push_back(*m);
    }
    if (mapped.empty()) continue;
    if (mapped.size() < resolved && rotate_count == 1) {
      KIT_LOG_DEBUG(kLogTarget,
                    "resolve_rotate_anon: action='{}' incomplete mapping: {} of {} resolved entities matched. Single rotation → rotate all.",
                    a.name, mapped.size(), resolved);
      continue;
    }
    KIT_LOG_DEBUG(kLogTarget, "resolve_rotate_anon: action='{}' mapped_indices={} (total={})", a.name, list_text(mapped),
                  mapped.size());
    a.rotate_indices = std::move(mapped);
  }
}

void resolve_move_anon(std::vector<DynamicAction>& actions, const std::map<std::string, std::uint64_t>& handle_index,
                       const std::vector<BlockEntity>& true_entities, const std::vector<BlockEntity>& anon_entities) {
  for (DynamicAction& a : actions) {
    if (a.kind != DynamicActionKind::Move || a.entity_handles.empty()) continue;
    const std::size_t total = a.entity_handles.size();
    std::size_t unresolved = 0;
    for (const std::string& h : a.entity_handles) unresolved += resolve(handle_index, h) ? 0 : 1;
    if (unresolved == total) {
      KIT_LOG_DEBUG(kLogTarget, "resolve_move_anon: action='{}' has 0 resolvable of {} handles, disabling move", a.name, total);
      continue;
    }
    kit::HashSet<std::uint64_t> used;
    std::vector<std::uint64_t> mapped;
    for (const std::string& h : a.entity_handles) {
      const auto true_index = resolve(handle_index, h);
      if (!true_index || *true_index >= true_entities.size()) continue;
      if (const auto m = anon_match(*true_index, true_entities, anon_entities, used, Routine::Move)) {
        mapped.push_back(*m);
        KIT_LOG_DEBUG(kLogTarget, "resolve_move_anon: action='{}' handle='{}' true_idx={} → anon_idx={}", a.name, h,
                      *true_index, *m);
      } else {
        KIT_LOG_DEBUG(kLogTarget, "resolve_move_anon: action='{}' handle='{}' true_idx={} → NO MATCH in anon block", a.name,
                      h, *true_index);
      }
    }
    if (mapped.empty()) {
      KIT_LOG_DEBUG(kLogTarget, "resolve_move_anon: action='{}' no matches found, move disabled", a.name);
      continue;
    }
    KIT_LOG_DEBUG(kLogTarget, "resolve_move_anon: action='{}' mapped_indices={} (of {} handles)", a.name, list_text(mapped),
                  total);
    a.move_indices = std::move(mapped);
  }
}

}  // namespace orvo::core::document
