#pragma once
// Block definitions of a DXF drawing: each DXF block becomes one BlockDefinition whose contents
// are block records, built on the work-stealing pool and stored in name order.

#include <orvo/cad/dxf/import/prescan.hpp>
#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace orvo::cad::dxf::import {

struct StyleFont {
  std::string font;
  double width_factor = 1.0;
};
// Upper-cased text style name -> its font file and width factor.
using StyleFontMap = std::map<std::string, StyleFont>;

// 2 for TrueType or OpenType files, 0 for the built-in fonts (empty, txt, simplex), 1 otherwise.
int font_file_class(std::string_view font);
StyleFontMap build_style_font_map(const tarsk::DxfDocument& source);

// One entity of a block to its record; none drops it (the caller counts it by kind name).
std::optional<core::document::BlockEntity> convert_block_entity(const tarsk::DxfEntity& e, const StyleFontMap& fonts,
                                                                std::span<const tarsk::DxfLinetype> linetypes);

// The definition of one DXF block; none for model-space and paper-space blocks. `dropped` gets one
// entry per kind name of the entities that could not be converted.
struct BuiltBlock {
  core::document::BlockDefinition definition;
  std::map<std::string, std::size_t> dropped;
};
std::optional<BuiltBlock> build_block_definition(const tarsk::DxfBlock& block, const StyleFontMap& fonts,
                                                 std::span<const tarsk::DxfLinetype> linetypes,
                                                 const std::map<std::string, BlockVisibilityData>& vis, bool r12);

// The state whose members equal `visible` exactly, else the best score (see blocks.cpp).
std::optional<std::string> best_visibility_state(std::span<const core::document::VisibilityState> states,
                                                 const std::set<std::uint64_t>& visible, std::size_t entity_count);

// Mirrors back the entities of an R12 block written in a mirrored object system, when the vote of
// their positions against the frame of the block's lines is clear. Returns how many changed.
std::size_t r12_ocs_repair(std::string_view block_name, std::vector<core::document::BlockEntity>& entities);

// Builds every block in parallel and stores the definitions in the document. Returns the number of
// entities dropped in all blocks, per kind name.
std::map<std::string, std::size_t> import_blocks(const tarsk::DxfDocument& source, core::document::Document& doc,
                                                 const DxfPrescan& prescan);

}  // namespace orvo::cad::dxf::import
