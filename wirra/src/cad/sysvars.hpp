#pragma once
// The standalone system variables a drawing-less host starts with (units, precisions, current
// layer and styles, version texts, the support search path).

#include <wirra/interp/value.hpp>

#include <kit/hash.hpp>

#include <string>

namespace wirra::cad {

// The table, ACADPREFIX computed now from the support folders that exist.
kit::HashMap<std::string, Value> standalone_sysvars();

}  // namespace wirra::cad
