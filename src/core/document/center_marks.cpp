#include <orvo/core/document/center_marks.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/circle.hpp>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvo::core::document {

namespace {

namespace ent = cad::entities;

struct Target {
  ent::Point2 center;
  double radius = 0.0;
  ent::EntityId id;
};

std::optional<Target> circle_of(const ent::Entity& e) {
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) return Target{c->center, c->radius, e.id()};
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) return Target{a->center, a->radius, e.id()};
  return std::nullopt;
}

bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

}  // namespace

void update_center_marks(Document& doc) {
  struct Mark {
    ent::EntityId id;
    std::optional<ent::EntityId> associated;
    std::string handle;
  };
  std::vector<Mark> marks;
  for (const auto& [id, e] : doc.entities()) {
    const auto* m = ent::entity_cast<ent::CenterMark>(*e);
    if (m != nullptr && (m->associated || !m->associated_handle.empty())) {
      marks.push_back({id, m->associated, m->associated_handle});
    }
  }
  if (marks.empty()) return;

  std::vector<std::pair<ent::EntityId, Target>> found;  // mark, its circle
  std::vector<const Mark*> by_handle;
  for (const Mark& m : marks) {
    const ent::Entity* c = m.associated ? doc.entity(*m.associated) : nullptr;
    if (auto t = c != nullptr ? circle_of(*c) : std::nullopt) {
      found.emplace_back(m.id, *t);
    } else if (!m.handle.empty()) {
      by_handle.push_back(&m);
    }
  }
  if (!by_handle.empty()) {
    std::map<std::string, Target> handles;
    for (const auto& [id, e] : doc.entities()) {
      const std::string& h = e->properties().handle;
      if (h.empty()) continue;
      if (auto t = circle_of(*e)) handles.emplace(h, *t);
    }
    for (const Mark* m : by_handle) {
      if (auto it = handles.find(m->handle); it != handles.end()) found.emplace_back(m->id, it->second);
    }
  }

  for (const auto& [mark_id, t] : found) {
    const ent::Entity* current = doc.entity(mark_id);
    const auto* m = current != nullptr ? ent::entity_cast<ent::CenterMark>(*current) : nullptr;
    if (m == nullptr) continue;
    ent::CenterMark next = *m;
    next.associated = t.id;
    if (t.radius > 1e-9) {
      if (near(m->center.x, t.center.x) && near(m->center.y, t.center.y)) {
        if (m->detached) {
          // Its circle came back under it: the mark follows it again.
          if (near(m->size, t.radius)) next.detached = false;
        } else if (!near(m->size, t.radius)) {
          next.size = t.radius;
        }
      } else if (!m->detached) {
        next.center = t.center;
        next.size = t.radius;
      }
    }
    if (next.associated != m->associated || next.detached != m->detached || next.center != m->center ||
        next.size != m->size) {
      // Looking the mark up for writing advances the drawing's epoch.
      *ent::entity_cast<ent::CenterMark>(*doc.entity_mut(mark_id)) = std::move(next);
    }
  }
}

}  // namespace orvo::core::document
