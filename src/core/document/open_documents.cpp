#include <orvo/core/document/open_documents.hpp>

#include <string>

namespace orvo::core::document {

Document* OpenDocuments::active_document() {
  return active && *active < documents.size() ? documents[*active].get() : nullptr;
}

const Document* OpenDocuments::active_document() const {
  return active && *active < documents.size() ? documents[*active].get() : nullptr;
}

Document& OpenDocuments::new_drawing() {
  ++untitled_counter;
  auto doc = std::make_unique<Document>("Drawing" + std::to_string(untitled_counter));
  doc->add_layout("Layout1");
  doc->add_layout("Layout2");
  // Adding the default layouts is part of creating the drawing, not a change to save.
  doc->mark_saved();
  documents.push_back(std::move(doc));
  active = documents.size() - 1;
  return *documents.back();
}

}  // namespace orvo::core::document
