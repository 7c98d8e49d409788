#pragma once
// A LAS point cloud placed in the drawing: the file's points shown as dots, moved to an insertion
// point, scaled, rotated, optionally mirrored and cropped, and thinned to a drawing budget. The
// decoded points are shared between copies and never changed; transformations change only the
// placement.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/las_reader.hpp>

#include <kit/vec.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orvo::cad::entities {

struct CropRect {
  double min_x = 0.0, min_y = 0.0, max_x = 0.0, max_y = 0.0;
};

// The real-time display state that the drawing area refreshes each frame: while it is on, clouds
// draw 12 x the real-time density (per mille, 1 to 1000, default 300) points at most.
void set_point_cloud_realtime(bool on);
bool point_cloud_realtime();
void set_point_cloud_realtime_density(int per_mille);
int point_cloud_realtime_density();

class PointCloud final : public EntityBase<PointCloud> {
 public:
  std::optional<CropRect> crop;
  std::optional<Bounds2D> cached_box;
  std::string path;
  kit::Vec3 insertion;
  double scale_factor = 1.0;
  double rotation = 0.0;  // radians
  double density = 1.0;
  std::shared_ptr<const LasPointData> data;
  bool mirrored = false;

  PointCloud() = default;
  explicit PointCloud(EntityId id) { id_ = id; }

  // The visible extent in the world; the insertion point alone without data or when the crop
  // leaves nothing.
  Bounds2D world_box() const;
  Point2 local_to_world(Point2 local) const;
  // Indices of the points draw() visits: every step-th point within the budget.
  std::size_t draw_step() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "PointCloud"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

// Reads the file and places it; nothing when it cannot be read.
std::optional<PointCloud> load_las_point_cloud(EntityId id, const std::filesystem::path& path, kit::Vec3 insertion,
                                               double scale, double rotation);

}  // namespace orvo::cad::entities
