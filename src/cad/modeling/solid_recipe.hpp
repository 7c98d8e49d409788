#pragma once
// The construction history of a kernel-backed solid, and its history values: the typed
// extended-data values (keyword strings, points, reals, 16- and 32-bit integers, in prefix
// order) that a drawing keeps in the "ORVO_SOLID" block of an exported solid.
//
// A recipe is a tree: Boolean and Imprint own two sub-recipes, the other wrappers one, the
// primitives and profile features none. Lengths are drawing units, angles degrees. The variant
// index is the recipe kind (0 Box ... 20 Imprint).
//
// Both the reader and the writer recurse once per nesting level; recipes nested deeper than
// kMaxRecipeDepth are refused by the reader (they can only come from damaged or crafted files)
// and by the replay.

#include <orvo/cad/entities/entity_properties.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace orvo::cad::modeling {

inline constexpr std::size_t kMaxRecipeDepth = 256;
// The exporter keeps the history only up to this many profile, path and section points.
inline constexpr std::uint64_t kMaxStoredRecipePoints = 400;

struct SolidRecipe;
using Point3 = kit::Vec3;

// An owned sub-recipe that copies deeply (the recipe type is recursive, so the holder must
// work with the type still incomplete; kit::Box's constraints need it complete).
class RecipeBox {
 public:
  RecipeBox();
  explicit RecipeBox(SolidRecipe r);
  RecipeBox(const RecipeBox& other);
  RecipeBox& operator=(const RecipeBox& other);
  RecipeBox(RecipeBox&&) noexcept = default;
  RecipeBox& operator=(RecipeBox&&) noexcept = default;
  ~RecipeBox();
  const SolidRecipe& operator*() const { return *ptr_; }
  SolidRecipe& operator*() { return *ptr_; }
  const SolidRecipe* operator->() const { return ptr_.get(); }
  const SolidRecipe* get() const { return ptr_.get(); }
  bool operator==(const RecipeBox& other) const;

 private:
  std::unique_ptr<SolidRecipe> ptr_;
};

namespace recipe {
struct Box {
  Point3 corner, size;
  bool operator==(const Box&) const = default;
};
struct Cylinder {
  Point3 base_center;
  double radius = 0, height = 0;
  bool operator==(const Cylinder&) const = default;
};
struct Cone {
  Point3 base_center;
  double radius = 0, height = 0;
  bool operator==(const Cone&) const = default;
};
struct Sphere {
  Point3 center;
  double radius = 0;
  bool operator==(const Sphere&) const = default;
};
struct Extrude {
  std::vector<kit::Vec2> profile;
  double height = 0;
  bool operator==(const Extrude&) const = default;
};
struct Revolve {
  std::vector<kit::Vec2> profile;
  kit::Vec2 axis_start, axis_end;
  double angle_deg = 0;
  std::uint32_t segments = 0;
  bool operator==(const Revolve&) const = default;
};
struct Sweep {
  std::vector<kit::Vec2> profile;
  std::vector<Point3> path;
  bool operator==(const Sweep&) const = default;
};
// op: 0 union, 1 subtract, 2 intersect.
struct Boolean {
  std::uint8_t op = 0;
  RecipeBox first, second;
  bool operator==(const Boolean&) const;
};
struct Placed {
  Point3 axis;
  double angle_deg = 0;
  Point3 translation;
  RecipeBox inner;
  bool operator==(const Placed&) const;
};
struct Wedge {
  Point3 corner, size;
  bool operator==(const Wedge&) const = default;
};
struct Torus {
  Point3 center;
  double major_radius = 0, minor_radius = 0;
  bool operator==(const Torus&) const = default;
};
struct Mirrored {
  Point3 plane_point, plane_normal;
  RecipeBox inner;
  bool operator==(const Mirrored&) const;
};
struct Loft {
  std::vector<Point3> section_a, section_b;
  bool operator==(const Loft&) const = default;
};
// justify: 0 Left, 1 Center, 2 Right.
struct Polysolid {
  std::vector<kit::Vec2> path;
  double width = 0, height = 0;
  std::uint8_t justify = 1;
  double elevation = 0;
  bool operator==(const Polysolid&) const = default;
};
struct Pyramid {
  Point3 base_center;
  double radius = 0, height = 0;
  std::uint32_t sides = 4;
  double top_radius = 0;
  bool operator==(const Pyramid&) const = default;
};
struct FaceMove {
  Point3 face_point, face_normal, displacement;
  RecipeBox inner;
  bool operator==(const FaceMove&) const;
};
struct OpenFace {
  Point3 point, normal;
  bool operator==(const OpenFace&) const = default;
};
struct Shell {
  double thickness = 0;
  std::optional<OpenFace> open_face;
  RecipeBox inner;
  bool operator==(const Shell&) const;
};
struct FaceOffset {
  Point3 face_point, face_normal;
  double distance = 0;
  RecipeBox inner;
  bool operator==(const FaceOffset&) const;
};
struct FaceRotate {
  Point3 face_point, face_normal, axis_start, axis_end;
  double angle_deg = 0;
  RecipeBox inner;
  bool operator==(const FaceRotate&) const;
};
struct Separate {
  std::uint32_t piece = 0;
  RecipeBox inner;
  bool operator==(const Separate&) const;
};
struct Imprint {
  std::uint32_t which = 0;
  RecipeBox first, second;
  bool operator==(const Imprint&) const;
};
}  // namespace recipe

struct SolidRecipe {
  std::variant<recipe::Box, recipe::Cylinder, recipe::Cone, recipe::Sphere, recipe::Extrude, recipe::Revolve,
               recipe::Sweep, recipe::Boolean, recipe::Placed, recipe::Wedge, recipe::Torus, recipe::Mirrored,
               recipe::Loft, recipe::Polysolid, recipe::Pyramid, recipe::FaceMove, recipe::Shell,
               recipe::FaceOffset, recipe::FaceRotate, recipe::Separate, recipe::Imprint>
      kind;

  // "box", "cylinder", ... for the leaves; wrappers answer their inner recipe's label and
  // Imprint its first operand's.
  std::string_view kind_name() const;

  bool operator==(const SolidRecipe&) const = default;
};

inline RecipeBox::RecipeBox() : ptr_(std::make_unique<SolidRecipe>()) {}
inline RecipeBox::RecipeBox(SolidRecipe r) : ptr_(std::make_unique<SolidRecipe>(std::move(r))) {}
inline RecipeBox::RecipeBox(const RecipeBox& other)
    : ptr_(other.ptr_ ? std::make_unique<SolidRecipe>(*other.ptr_) : nullptr) {}
inline RecipeBox& RecipeBox::operator=(const RecipeBox& other) {
  if (this != &other) ptr_ = other.ptr_ ? std::make_unique<SolidRecipe>(*other.ptr_) : nullptr;
  return *this;
}
inline RecipeBox::~RecipeBox() = default;
inline bool RecipeBox::operator==(const RecipeBox& other) const {
  if (!ptr_ || !other.ptr_) return ptr_ == other.ptr_;
  return *ptr_ == *other.ptr_;
}

template <class V>
SolidRecipe make_recipe(V v) {
  return SolidRecipe{std::move(v)};
}
inline RecipeBox box_recipe(SolidRecipe r) { return RecipeBox(std::move(r)); }

// Appends the recipe's history values. Never fails.
void write_solid_recipe(const SolidRecipe& recipe, std::vector<entities::XDataValue>& values);

// Reads one recipe starting at `position` and moves `position` past it; none for any mismatch
// (unknown keyword, a value of the wrong kind, missing values, op out of range, nesting beyond
// kMaxRecipeDepth). Values after the recipe are left unread.
std::optional<SolidRecipe> parse_solid_recipe(std::span<const entities::XDataValue> values, std::size_t& position);

// Profile, path and section points held in the recipe.
std::uint64_t recipe_point_count(const SolidRecipe& recipe);

}  // namespace orvo::cad::modeling
