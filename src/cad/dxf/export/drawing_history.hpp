#pragma once
// The list of files saved in this session ("Drawing History"): oldest first, the newest 50 kept.

#include <tarsk/sections/header.hpp>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace orvo::cad::dxf::dxf_export {

struct DrawingHistoryEntry {
  std::filesystem::path path;
  std::chrono::system_clock::time_point saved_at;
  tarsk::DxfVersion version = tarsk::DxfVersion::R2018;
  bool binary = false;
};

inline constexpr std::size_t kDrawingHistoryLimit = 50;

// Appends the entry and drops the oldest beyond the limit.
void push_drawing_history(std::vector<DrawingHistoryEntry>& history, DrawingHistoryEntry entry);

}  // namespace orvo::cad::dxf::dxf_export
