#include <orvo/cad/editing/picked_curve.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>

namespace orvo::cad::editing {

using entities::entity_cast;

std::optional<PickedCurve> PickedCurve::from_entity(const entities::Entity& entity) {
  if (const auto* line = entity_cast<entities::Line>(entity)) {
    return PickedCurve{entity.properties(), PickedLine{line->start, line->end}};
  }
  if (const auto* arc = entity_cast<entities::Arc>(entity)) {
    return PickedCurve{entity.properties(), PickedArc{arc->center, arc->radius, arc->start_angle, arc->end_angle}};
  }
  if (const auto* circle = entity_cast<entities::Circle>(entity)) {
    return PickedCurve{entity.properties(), PickedCircle{circle->center, circle->radius}};
  }
  if (const auto* el = entity_cast<entities::Ellipse>(entity)) {
    return PickedCurve{entity.properties(),
                       PickedEllipse{el->center, el->major_axis, el->ratio, el->start_param, el->end_param}};
  }
  return std::nullopt;
}

}  // namespace orvo::cad::editing
