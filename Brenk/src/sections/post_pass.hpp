#pragma once
// The passes that run after all objects are decoded and complete what one record cannot know:
// table-style names from dictionaries, leader arrow sizes from their dimension styles, and
// binary ACIS data of R2013 and later solids from the AcDs section. None of them fails.

#include <brenk/document.hpp>

namespace brenk::sections {

void name_table_styles_from_dictionaries(DwgDocument& doc);
void apply_leader_arrow_sizes(DwgDocument& doc);
void attach_acds_modeler_data(DwgDocument& doc);

// All three, in that order.
void run_post_passes(DwgDocument& doc);

}  // namespace brenk::sections
