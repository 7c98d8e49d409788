#pragma once
// Multi-column MTEXT of a DWG drawing: the drawing keeps one head MTEXT and one further MTEXT per
// extra column; the head's "ACAD" extended data lists the followers' handles between
// "ACAD_MTEXT_COLUMNS_BEGIN" and "ACAD_MTEXT_COLUMNS_END" and describes the columns between
// "ACAD_MTEXT_COLUMN_INFO_BEGIN" and "ACAD_MTEXT_COLUMN_INFO_END". The document's MText holds
// every column itself, so the followers are folded back into their head.

#include <orvo/cad/entities/entity_properties.hpp>
#include <orvo/core/document/document.hpp>

#include <cstdint>
#include <vector>

namespace orvo::cad::dwg {

// The follower handles listed in the "ACAD" blocks, in order; empty when there are none.
std::vector<std::uint64_t> mtext_column_handles(const std::vector<entities::XDataGroup>& xdata);

// Removes both marker ranges (markers included) from every "ACAD" block, then every block left
// without values.
void strip_mtext_column_xdata(std::vector<entities::XDataGroup>& xdata);

// Folds each head's followers into it: their text is appended in order, the insertion point
// moves for centre- and right-attached heads so the columns stay where they were, the reference
// width covers every column, the markers go, and the followers leave the document. A head whose
// followers do not all resolve to MTEXT entities is left as it is. Returns the heads merged.
std::uint64_t merge_mtext_columns(core::document::Document& doc);

}  // namespace orvo::cad::dwg
