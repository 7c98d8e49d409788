#pragma once
// The open drawings of the application: the one structure threads share, behind a reader-writer
// lock (SharedDocuments). Addresses of the documents stay stable while they are open.

#include <orvo/core/document/document.hpp>

#include <kit/sync.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::core::document {

struct OpenDocuments {
  std::vector<std::unique_ptr<Document>> documents;  // tab order
  std::optional<std::size_t> active;                 // a valid index or none
  std::uint32_t untitled_counter = 0;

  Document* active_document();
  const Document* active_document() const;
  // A new untitled "Drawing<n>" with the paper layouts "Layout1" and "Layout2", appended and made
  // active; it starts unmodified.
  Document& new_drawing();
};

using SharedDocuments = std::shared_ptr<kit::RwLock<OpenDocuments>>;

}  // namespace orvo::core::document
