#pragma once
// Turning a solid's recipe into a kernel body and its display mesh.
//
// build_solid_from_recipe makes a fresh kernel store (tolerances 1e-6 and 1e-9), replays the
// recipe into it depth first and meshes the resulting body; on failure the store is dropped
// and the message (English, beginning with the recipe keyword or command word where one
// applies) is returned for the command to show after its name. replay_solid_recipe runs the
// replay into a given store; every body a step makes stays in the store unless a later step
// removes it (a boolean removes its operands).
//
// Recorded values are refused where the kernel would build nonsense from them: non-finite
// numbers, zero or negative radii and heights, zero box sizes; a negative box size spans the
// same box from its other corner. Revolve segment counts are held to 3..kMaxRevolveSegments,
// and recipes nested deeper than kMaxRecipeDepth are refused.

#include <orvo/cad/modeling/solid_mesh.hpp>
#include <orvo/cad/modeling/solid_recipe.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace orvo::cad::modeling {

inline constexpr std::uint32_t kMaxRevolveSegments = 4096;

struct SolidBuild {
  SolidMesh mesh;
  std::shared_ptr<hovik::topo::Model> model;
  hovik::topo::BodyHandle body;
};

[[nodiscard]] kit::Result<SolidBuild, std::string> build_solid_from_recipe(const SolidRecipe& recipe);

[[nodiscard]] kit::Result<hovik::topo::BodyHandle, std::string> replay_solid_recipe(hovik::topo::Model& store,
                                                                                   const SolidRecipe& recipe);

// The extrusion step: the closed profile (closing point dropped, turned counter-clockwise)
// pushed along +z by `height` (negative: along -z).
[[nodiscard]] kit::Result<hovik::topo::BodyHandle, std::string> replay_extrude(hovik::topo::Model& store,
                                                                              std::span<const kit::Vec2> profile,
                                                                              double height);

// The revolve step: the profile turned by `angle_deg` (sign ignored; |360| within 1e-9 is a full
// turn) about the in-plane axis through the two points.
[[nodiscard]] kit::Result<hovik::topo::BodyHandle, std::string> replay_revolve(
    hovik::topo::Model& store, std::span<const kit::Vec2> profile, kit::Vec2 axis_start, kit::Vec2 axis_end,
    double angle_deg, std::uint32_t segments);

// The first live planar face of the body (face arena order) whose plane has the normal n
// (either sense, compared unnormalised within 1e-6) and passes within 1e-4 of p along n.
std::optional<hovik::topo::FaceHandle> find_planar_face(const hovik::topo::Model& store, hovik::topo::BodyHandle body,
                                                        Point3 p, Point3 n);

}  // namespace orvo::cad::modeling
