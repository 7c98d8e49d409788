#pragma once
// CIRCLE's tangent-tangent-radius option: two tangent points (picked on objects or typed), then the
// radius. Two picked circles give the circle of that radius touching both, the solution whose
// touching points lie nearest the picks; anything else gives the circle through the two points.

#include <orvo/cad/entities/entity.hpp>

#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <optional>
#include <string>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

struct TangentCircle {
  kit::Vec2 centre;
  double radius = 0.0;
};

struct TangentPick {
  kit::Vec2 at;
  std::optional<TangentCircle> circle;  // the picked object when it is a circle
};

// The centre of the circle of radius r for two picks; an error text when there is none.
kit::Result<kit::Vec2, std::string> ttr_centre(const TangentPick& first, const TangentPick& second, double r);

// A tangent point typed at the first or second tangent prompt.
void circle_ttr_tangent(App& app, kit::Vec2 at);
// The radius: builds the circle (or reports why not) and ends CIRCLE either way.
void circle_ttr_radius(App& app, double r);

}  // namespace orvo::ui::app::handlers
