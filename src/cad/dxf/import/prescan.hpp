#pragma once
// What the prescan of the raw DXF text hands to the block and insert passes: five maps keyed by
// text. The prescan itself (dynamic-block records, visibility states, XCLIP boundaries) is not
// built yet; until it is, every import runs with these maps empty.

#include <kit/vec.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::cad::dxf::import {

struct BlockVisibilityData {
  std::vector<std::pair<std::string, std::vector<std::string>>> states;  // name, entity handle texts
  std::optional<kit::Vec2> parameter_point;
  std::size_t current_state = 0;
};

struct DynamicBlockDef {
  std::string name;
  std::string data_handle;
};

struct XclipBoundary {
  std::vector<kit::Vec2> points;  // world coordinates, file order
  bool enabled = true;
};

struct DxfPrescan {
  std::map<std::string, BlockVisibilityData> vis;
  std::map<std::string, std::string> anon;  // anonymous block -> the dynamic block it was made from
  std::map<std::string, DynamicBlockDef> dyn;
  std::map<std::string, std::string> ins_state;  // upper-cased INSERT handle -> visibility state
  std::map<std::string, XclipBoundary> xclip;
};

}  // namespace orvo::cad::dxf::import
