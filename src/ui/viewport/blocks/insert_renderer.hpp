#pragma once
// Block references painted through the pane's painter: every entity of the block that the
// reference's visibility state shows, mapped through the reference (and its dynamic rotations),
// coloured by the reference (ByBlock, and ByLayer on layer "0") or the layers (block_style.hpp),
// nested references recursing to depth 10, array references once per cell, then the
// reference's own attributes.

#include <orvo/core/paint/painter.hpp>
#include <orvo/core/document/view_state.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <set>
#include <string>

namespace orvo::cad::entities {
class Insert;
}
namespace orvo::core::document {
class Document;
struct BlockDefinition;
}  // namespace orvo::core::document

namespace orvo::ui::viewport::blocks {

using core::paint::Rgba8;

// Deepest nesting drawn: depths 0 to 10.
inline constexpr std::uint32_t kMaxInsertDepth = 10;
// Most cells drawn per array direction.
inline constexpr std::uint32_t kMaxArrayCells = 1024;
// Most block members one call paints, nested contents and array cells included.
inline constexpr std::uint64_t kMaxMembersPerReference = 2'000'000;

struct InsertDrawContext {
  const core::document::Document* document = nullptr;  // layers and the block table
  const core::document::ViewState* view = nullptr;
  kit::Vec2f centre;                                   // screen position of the view centre
  float default_line_width = 1.0f;                     // pixels, for entities without a lineweight
  std::set<std::string> hidden_layers;                 // lower-cased; layer "0" is never hidden
  Rgba8 background{33, 40, 48, 255};                   // wipeouts are filled with it
  Rgba8 marker{0, 150, 255, 255};                      // the selected reference's insertion marker
  bool texts_only = false;  // the world mesh draws the line work: only texts and attributes here
  bool single_colour = false;  // every member takes the reference's colour (the selection highlight)
};

// Paints `insert` (whose block is `block`) at nesting depth `depth`; `byblock` is the colour its
// ByBlock entities take. With `selected` a small square marks the insertion point.
void draw_insert(core::paint::Painter& painter, const cad::entities::Insert& insert,
                 const core::document::BlockDefinition& block, Rgba8 byblock, const InsertDrawContext& ctx,
                 std::uint32_t depth, bool selected);

}  // namespace orvo::ui::viewport::blocks
