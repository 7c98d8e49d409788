#pragma once
// Placing a freshly imported drawing for display: the world origin of the GPU vertex frame for
// drawings far from the origin, and the paper-space view of a drawing saved in paper space.

#include <orvo/core/document/document.hpp>

#include <optional>

namespace orvo::cad::dxf::import {

// Sets `world_origin` to the centre of `extents` when either coordinate exceeds 1e6 in magnitude.
void apply_world_origin(core::document::Document& doc, const std::optional<entities::Bounds2D>& extents);
// With TILEMODE 0 and a paper layout current: centre that layout's view on its extents, or on its
// paper-space entities when the extents are empty, with the zoom that fits the height.
void recenter_paper_space(core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
