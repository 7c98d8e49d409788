#pragma once
// Removing the block definitions, layers and text styles nothing in a drawing uses (the
// autopurge before a save, when the user's option asks for it).
//
// "Used" is collected widely: entities of model space, paper space and every layout, the
// contents of the block definitions that are used (followed through nested references), the
// text styles of dimension styles, the current layer and the fixed names "0", "Defpoints" and
// "STANDARD". Anonymous ("*") and external-reference blocks are never removed.

#include <orvo/core/document/document.hpp>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace orvo::cad::dxf::dxf_export {

// Upper-cased names.
struct UsedNames {
  std::set<std::string> layers;
  std::set<std::string> text_styles;
  std::set<std::string> blocks;
};

struct PurgeCounts {
  std::size_t blocks = 0;
  std::size_t layers = 0;
  std::size_t text_styles = 0;
  std::size_t total() const { return blocks + layers + text_styles; }
};

UsedNames used_names(const core::document::Document& doc);
std::vector<std::string> unused_block_names(const core::document::Document& doc, const UsedNames& used);
std::vector<std::string> unused_layer_names(const core::document::Document& doc, const UsedNames& used);
std::vector<std::string> unused_text_style_names(const core::document::Document& doc, const UsedNames& used);

// Removes what is unused; the drawing's epoch advances once when anything went.
PurgeCounts purge_unused(core::document::Document& doc);

}  // namespace orvo::cad::dxf::dxf_export
