#include <orvo/core/document/ucs.hpp>

namespace orvo::core::document {

UcsTable UcsTable::with_world() {
  UcsTable table;
  table.systems.emplace("WORLD", UserCoordinateSystem::world());
  return table;
}

}  // namespace orvo::core::document
