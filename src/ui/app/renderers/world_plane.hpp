#pragma once
// Drawing points to pane pixels for the screen renderers, and the world-plane layer: in a view
// that is not a plan view, text and dimensions are painted flat (as an untwisted plan view around
// the same centre and zoom would show them) and every point is then carried through the affine
// map of the drawing's XY plane, so that they lie in that plane instead of facing the screen.

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>
#include <orvo/core/paint/screen_map.hpp>

#include <kit/function_ref.hpp>
#include <kit/vec.hpp>

#include <cstdint>
#include <optional>

namespace orvo::ui::app::renderers {

using core::paint::Painter;
using core::paint::Rgba8;

// Exactly the top view: view angles -pi/2 and +pi/2, compared exactly.
bool is_plan_view(const core::document::ViewState& view);

struct WorldPlaneTransform {
  kit::Vec2 view_centre;
  kit::Vec2f axis_x;  // pane displacement per flat pixel along x
  kit::Vec2f axis_y;  // pane displacement per flat pixel towards drawing +y
  double zoom = 1.0;
  kit::Vec2f screen_centre;
  kit::Vec2f origin;  // the pane position of (view centre, z = 0)

  // A flat-picture pixel to its pane position.
  kit::Vec2f map(kit::Vec2f p) const;
  // A flat-picture displacement to its pane displacement.
  kit::Vec2f map_vector(kit::Vec2f d) const;
};

// None for a plan view.
std::optional<WorldPlaneTransform> plan_view_screen_transform(const core::document::ViewState& view,
                                                              kit::Vec2f screen_centre);

// The pane position of the drawing point (x, y, 0).
kit::Vec2f world_to_screen_at(const core::document::ViewState& view, const kit::Vec2f& screen_centre, double x, double y);

// A drawing-to-pane mapping.
class PointMapping {
 public:
  virtual ~PointMapping() = default;
  virtual kit::Vec2f project(double x, double y) const = 0;
  kit::Vec2f project(kit::Vec2 p) const { return project(p.x, p.y); }
  // The same mapping as a matrix, for the entity drawing routines.
  virtual core::paint::ScreenMap screen_map() const = 0;
};

class ViewProjector final : public PointMapping {
 public:
  ViewProjector(const core::document::ViewState& view, kit::Vec2f screen_centre) : view_(view), centre_(screen_centre) {}
  kit::Vec2f project(double x, double y) const override { return world_to_screen_at(view_, centre_, x, y); }
  using PointMapping::project;
  core::paint::ScreenMap screen_map() const override;

 private:
  const core::document::ViewState& view_;
  kit::Vec2f centre_;
};

// The untwisted plan picture of a world-plane transform.
class FlatPlanMapping final : public PointMapping {
 public:
  explicit FlatPlanMapping(const WorldPlaneTransform& t) : t_(t) {}
  kit::Vec2f project(double x, double y) const override;
  using PointMapping::project;
  core::paint::ScreenMap screen_map() const override;

 private:
  WorldPlaneTransform t_;
};
inline FlatPlanMapping flat_plan_mapping(const WorldPlaneTransform& t) { return FlatPlanMapping(t); }

// A painter that hands everything to `target` through the transform. Text keeps its glyphs but
// is turned to the plane's baseline direction and sized by the plane's scale across it.
class WorldPlanePainter final : public Painter {
 public:
  WorldPlanePainter(Painter& target, const WorldPlaneTransform& t) : target_(target), t_(t) {}

  void line(kit::Vec2f a, kit::Vec2f b, core::paint::Stroke s) override;
  void polyline(std::span<const kit::Vec2f> pts, bool closed, core::paint::Stroke s) override;
  void path(std::span<const kit::Vec2f> pts, bool closed, Rgba8 fill, core::paint::Stroke s) override;
  void circle(kit::Vec2f c, float r, Rgba8 fill, core::paint::Stroke s) override;
  void rect(core::paint::RectF r, Rgba8 fill, core::paint::Stroke s) override;
  void fill_polygon(std::span<const kit::Vec2f> pts, Rgba8 fill) override;
  void triangles(std::span<const core::paint::MeshVertex> verts, std::span<const std::uint32_t> idx) override;
  void text(kit::Vec2f pos, core::paint::Anchor anchor, std::string_view utf8, const core::paint::FontSpec& font,
            Rgba8 c) override;
  kit::Vec2f measure_text(std::string_view utf8, const core::paint::FontSpec& font) override;
  void image(core::paint::TextureId tex, const std::array<kit::Vec2f, 4>& quad, core::paint::RectF uv,
             Rgba8 tint) override;
  // The flat picture is never clipped; the target clips.
  core::paint::RectF clip_rect() const override;
  void set_clip_rect(core::paint::RectF) override {}

 private:
  std::vector<kit::Vec2f> mapped(std::span<const kit::Vec2f> pts) const;
  Painter& target_;
  WorldPlaneTransform t_;
};

// Runs `draw` with the painter and mapping of the pane: straight through the view in a plan view,
// flat through the world-plane layer otherwise. Returns the number of world-plane layers used on
// this thread so far (every use counts).
void with_screen_mapping(Painter& target, const core::document::ViewState& view, kit::Vec2f screen_centre,
                         kit::FunctionRef<void(Painter&, const PointMapping&)> draw);
std::uint64_t world_plane_layer_count();

}  // namespace orvo::ui::app::renderers
