#pragma once
// User coordinate systems and named views as the document stores them.

#include <kit/vec.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvo::core::document {

struct UserCoordinateSystem {
  std::string name = "WORLD";
  kit::Vec3 origin{0, 0, 0};
  kit::Vec3 x_axis{1, 0, 0};
  kit::Vec3 y_axis{0, 1, 0};
  std::uint16_t flags = 0;

  static UserCoordinateSystem world() { return UserCoordinateSystem{}; }
  bool operator==(const UserCoordinateSystem&) const = default;
};

struct UcsTable {
  std::string current;  // empty: the world system
  std::vector<std::string> history;  // at most 10 names
  std::map<std::string, UserCoordinateSystem> systems;

  // {"WORLD" -> the world system}, empty current name, empty history.
  static UcsTable with_world();
};

struct SavedView {
  std::string name;
  kit::Vec3 center;
  kit::Vec3 target;
  kit::Vec3 direction{0, 0, 1};
  double view_height = 0.0;
  double view_width = 0.0;
  double twist = 0.0;  // degrees
  // Carried from the file unchanged; no operation here reads them.
  double lens_length = 50.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  std::int16_t view_mode = 0;
  std::int16_t render_mode = 0;
  bool operator==(const SavedView&) const = default;
};

}  // namespace orvo::core::document
