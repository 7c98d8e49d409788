#pragma once
// The kernel-backed 3D solid ("3DSolid"): a display mesh, the construction history it can be
// rebuilt from, and the kernel store holding its body, shared by reference count with copies
// of the entity (an edit copies a shared store first). The mesh serves the drawing, snapping,
// selection and the exporters; moves and rotations change the mesh and wrap the history, while
// scale and mirror change only the mesh.
//
// Each solid keeps the handle of its own body in the store, so that after an imprint (which
// leaves two solids sharing one store with both bodies) each solid's face edits reach its own
// body. A solid read from ACIS data has no history; its edits then record nothing.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/modeling/solid_build.hpp>
#include <orvo/cad/modeling/solid_mesh.hpp>
#include <orvo/cad/modeling/solid_recipe.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace orvo::cad::modeling {

class ModelSolid;

// Both solids of an imprint, as the caller puts them back into the two entities.
struct ImprintOutcome {
  SolidMesh first_mesh, second_mesh;
  SolidRecipe first_recipe, second_recipe;
  std::shared_ptr<hovik::topo::Model> model;
  hovik::topo::BodyHandle first_body, second_body;
  std::uint32_t pieces = 0;  // intersection pieces imprinted, at least 1
};

class ModelSolid final : public entities::EntityBase<ModelSolid> {
 public:
  ModelSolid(SolidMesh solid_mesh, std::optional<SolidRecipe> history, std::shared_ptr<hovik::topo::Model> store,
             std::optional<hovik::topo::BodyHandle> own_body);
  // A solid from a successful build, with the given properties and id.
  static ModelSolid from_build(SolidBuild build, SolidRecipe history, entities::EntityProperties props,
                               entities::EntityId id);

  SolidMesh mesh;
  std::optional<SolidRecipe> recipe;
  std::shared_ptr<hovik::topo::Model> model;
  std::optional<hovik::topo::BodyHandle> body;

  entities::Bounds2D bounds() const override;
  std::string_view type_name() const override { return "3DSolid"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(entities::Point2 p, double tolerance) const override;
  std::vector<entities::SnapPoint> snap_points() const override;
  std::vector<entities::SnapPoint> grip_points() const override { return {}; }
  bool move_grip(std::size_t, entities::Point2) override { return false; }
  void translate(double dx, double dy) override;
  void rotate(entities::Point2 base, double angle) override;
  void scale(entities::Point2 base, double factor) override;
  void mirror(entities::Point2 p1, entities::Point2 p2) override;
  bool crosses_window(entities::Point2 min, entities::Point2 max) const override;
  bool inside_window(entities::Point2 min, entities::Point2 max) const override;

  // A rigid motion (degrees about the unit of `axis` through the origin, (0, 0, 1) for a zero
  // axis, then the translation) of the mesh, recorded as a Placed step around the history.
  void rotate_3d(Point3 axis, double angle_deg, Point3 translation);

  // The import of a solid stored with its history: none when the values do not parse (silently)
  // or the recipe does not replay (a warning naming the id and the message). The "ORVO_SOLID"
  // blocks are dropped from the properties of the result.
  static std::optional<ModelSolid> rebuild(entities::EntityId id, std::span<const entities::XDataValue> history,
                                           entities::EntityProperties props);

  // The "ORVO_SOLID" extended-data block of exported record `piece`: the id in decimal, the
  // piece number, and on piece 0 the history values when the history holds at most
  // kMaxStoredRecipePoints points (else a warning is logged and the history left out).
  entities::XDataGroup history_block(std::uint32_t piece) const;

  // Imprints two solids on each other in a fresh store; neither solid changes.
  [[nodiscard]] static kit::Result<ImprintOutcome, std::string> imprint(const ModelSolid& first,
                                                                        const ModelSolid& second);

  // Face edits of the planar face whose plane the click gave (point and unit normal). On
  // failure the mesh and history stay; the store may by then be this solid's own copy.
  [[nodiscard]] kit::Result<void, std::string> face_move(Point3 face_point, Point3 face_normal, Point3 displacement);
  [[nodiscard]] kit::Result<void, std::string> face_offset(Point3 face_point, Point3 face_normal, double distance);
  [[nodiscard]] kit::Result<void, std::string> face_rotate(Point3 face_point, Point3 face_normal, Point3 axis_start,
                                                           Point3 axis_end, double angle_deg);

 private:
  [[nodiscard]] kit::Result<hovik::topo::FaceHandle, std::string> prepare_face_edit(Point3 face_point, Point3 face_normal);
  void finish_face_edit(std::string_view label, std::optional<SolidRecipe> new_recipe);
  void transform_mesh(const auto& map);
};

}  // namespace orvo::cad::modeling
