#pragma once
// Centre marks follow their circle or arc: after an edit, and after UNDO and REDO, each mark that
// the user has not moved on its own is put back on its circle's centre with its radius.

#include <orvo/core/document/document.hpp>

namespace orvo::core::document {

// Marks are found by their circle's id, else by its handle (marks read from files), and then
// associated with that id. The epoch is bumped once when a mark moved.
void update_center_marks(Document& doc);

}  // namespace orvo::core::document
