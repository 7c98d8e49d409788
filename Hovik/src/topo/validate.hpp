#pragma once
// Model validator: walks every body top-down and lists what is wrong, one text per finding, in the
// order found (handles in their printed form). Never changes the model, never fails; an empty list
// means nothing was found. Closed shells also get the radial check (two coedges per edge) and the
// genus-0 Euler-Poincaré check V − E + F − R = 2.

#include <hovik/topo/model.hpp>

#include <string>
#include <vector>

namespace hovik::topo {

std::vector<std::string> validate_model(const Model& model);

}  // namespace hovik::topo
