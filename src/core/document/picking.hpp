#pragma once
// Picking helpers: the dimension test through its anonymous block, block wireframes, text pick
// boxes, the refinement of single-line text hits and the glyph test. Document::pick_entities
// (document.hpp) drives them.

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/block_entity.hpp>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::core::document {

class Document;

struct Segment2 {
  cad::entities::Point2 a, b;
  bool operator==(const Segment2&) const = default;
};

struct TextPickBox {
  cad::entities::Point2 center;
  double half_width = 0.0, half_height = 0.0;
  double rotation = 0.0;  // radians
};

// Segments of the visible records of a block, relative to its base point.
std::vector<Segment2> block_wireframe_segments(const BlockDefinition& block);

// Appends the pick box of one text of a dimension block (attachment code 1..9).
void push_text_pick_box(cad::entities::Point2 insertion, double height, std::string_view text, double rotation_deg,
                        std::string_view font, double width_factor, int attachment, cad::entities::Point2 base,
                        std::vector<TextPickBox>& boxes);

bool pick_dimension(const Document& doc, const cad::entities::Dimension& d, cad::entities::Point2 p, double tolerance);
bool refine_text_pick(const Document& doc, cad::entities::EntityId id, cad::entities::Point2 p, double tolerance);

// 0 the glyph test ran and missed, 1 hit, 2 the test could not run (no usable font).
int hit_test_text(const Document& doc, const cad::entities::Text& text, cad::entities::Point2 p, double tolerance);

}  // namespace orvo::core::document
