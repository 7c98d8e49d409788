#pragma once
// The LAYOUT records of OBJECTS the writer builds itself (internal to writer/): one for model
// space and one per paper-space layout of the drawing, with fixed plot settings and the page
// values of the drawing's own layout of that name where there is one.
#include <tarsk/writer/context.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarsk::writer::detail {

struct MadeLayout {
  std::string name;
  std::int16_t tab_order = 0;
  std::string block_record_name;   // "*Paper_Space", then "*Paper_Space0", "*Paper_Space1", ...
  Handle handle = 0;
};

// The paper-space layouts: every layout not named "model" (any case), by tab order, equal tab
// orders in drawing order; a drawing without any gets "Layout1" with tab order 1.
[[nodiscard]] std::vector<MadeLayout> paper_layout_list(const ObjectTable& objects);

// One LAYOUT record. `source` is the drawing's layout whose values it takes (none: the defaults
// of an A4 sheet); `record` the block record it owns, left out when none.
void write_made_layout(PairOutput& out, Handle handle, Handle owner, bool model, std::string_view name,
                       const LayoutData* source, std::optional<Handle> record);

// The first layout of exactly that name, or nullptr.
[[nodiscard]] const LayoutData* layout_named(const ObjectTable& objects, std::string_view name);

}  // namespace tarsk::writer::detail
