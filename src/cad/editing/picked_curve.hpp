#pragma once
// A detached copy of a picked line, arc, circle or ellipse with its common properties, so the
// editing geometry never holds the document while it computes and the result keeps the layer,
// colour and linetype of the pick.

#include <orvo/cad/entities/bounds.hpp>
#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/entity_properties.hpp>

#include <optional>
#include <variant>

namespace orvo::cad::editing {

struct PickedLine {
  entities::Point2 start, end;  // rays and construction lines through their two stored points
};
struct PickedArc {
  entities::Point2 center;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
};
struct PickedCircle {
  entities::Point2 center;
  double radius = 0.0;
};
struct PickedEllipse {
  entities::Point2 center;
  entities::Point2 major_axis;
  double ratio = 1.0;
  double start = 0.0;
  double end = 0.0;
};

struct PickedCurve {
  entities::EntityProperties properties;
  std::variant<PickedLine, PickedArc, PickedCircle, PickedEllipse> shape;

  // None for every other kind.
  static std::optional<PickedCurve> from_entity(const entities::Entity& entity);
};

}  // namespace orvo::cad::editing
