#pragma once
// The GPU's marking of selected and previewed entities over the world mesh. A selection that
// covers (nearly) the whole drawing tints the whole mesh instead of building geometry; a large
// one is drawn as outline geometry; small selections are left to the paint pass. The overlay is
// rebuilt only when the selection, the preview list or the installed mesh changed.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::mesh {

inline constexpr PackedColor kOverlaySelectionColor = pack_rgba(80, 180, 255, 255);
inline constexpr PackedColor kOverlayPreviewDark = pack_rgba(190, 190, 190, 255);
inline constexpr PackedColor kOverlayPreviewLight = pack_rgba(110, 110, 110, 255);
// Selections above this many entities get overlay geometry; smaller ones are drawn by the paint pass.
inline constexpr std::size_t kOverlaySelectionThreshold = 512;
inline constexpr std::size_t kLargeSelection = 10000;

struct SelectionOverlay {
  bool select_all = false;       // tint the whole mesh in the selection colour
  bool large_selection = false;  // more than 10,000 entities selected
  bool covers_selection = false;  // the tint or the outlines mark every selected entity
  std::shared_ptr<const std::vector<WorldLineVertex>> vertices;  // origin-relative line pairs; may be empty
  std::uint64_t serial = 0;  // changes with every rebuilt overlay
  std::optional<std::uint64_t> seen;  // fingerprint of the inputs of the last build
};

// The select-all override: at least 5,001 selected and fewer than 21 entities left out.
bool selection_tints_all(std::size_t selected, std::size_t entities);

// Rebuilds the overlay when the selection, `preview` or `mesh_serial` changed; true when it did.
// The caller holds the documents' read lock.
bool refresh_selection_overlay(SelectionOverlay& overlay, const core::document::Document& doc,
                               std::span<const cad::entities::EntityId> preview, std::uint64_t mesh_serial,
                               kit::Vec2 origin, bool dark_background);

}  // namespace orvo::ui::viewport::mesh
