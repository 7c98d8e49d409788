#pragma once
// The small painters of a paper-space page: arcs, points, solids and traces, 3D faces, polygon
// and polyface meshes (an outline box once they shrink to a few pixels), ellipses and shapes
// (a diamond with the shape's name when its shape file is missing), and loose attributes. Colours arrive resolved:
// a selected entity's colour is already the selection colour.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/mesh_edges.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/core/document/linetypes.hpp>

#include <span>

namespace orvo::ui::app::renderers {

// What every painter here reads of the pane.
struct PaperPane {
  const core::document::ViewState* view = nullptr;
  kit::Vec2f screen_centre;
  bool dark = true;
  kit::Vec2f project(kit::Vec2 p) const;
  float zoom() const { return view->zoom; }
};

// Counter-clockwise from start to end (a sweep not above 0 gains a full turn), 8 to 48 chords by
// its length on screen; a dashed arc restarts its pattern on every chord.
void draw_paper_arc(Painter& painter, const PaperPane& pane, const cad::entities::Arc& arc, Rgba8 colour, float width,
                    const core::document::DashPattern* pattern, double dash_scale);
// `point_size` > 0 is drawing units, < 0 pixels times two, 0 five pixels; never under 2 pixels.
void draw_paper_point(Painter& painter, const PaperPane& pane, kit::Vec2 at, Rgba8 colour, std::int16_t point_mode,
                      double point_size);
void draw_paper_solid(Painter& painter, const PaperPane& pane, const cad::entities::QuadCorners& quad, Rgba8 colour);
void draw_paper_face3d(Painter& painter, const PaperPane& pane, const cad::entities::Face3D& face, Rgba8 colour, bool selected);
// Polygon and polyface meshes alike: their wire edges and, when selected, a grip on every vertex.
void draw_paper_mesh(Painter& painter, const PaperPane& pane, std::span<const cad::entities::Point2> vertices,
                     std::span<const cad::entities::Edge2> edges, Rgba8 colour, float width, bool selected);
void draw_paper_ellipse(Painter& painter, const PaperPane& pane, const cad::entities::Ellipse& ellipse, Rgba8 colour,
                        float width, const core::document::DashPattern* pattern, double dash_scale);
void draw_paper_shape(Painter& painter, const PaperPane& pane, const cad::entities::Shape& shape, Rgba8 colour, bool selected);
// Straight through the view in a plan view; in any other view flat in the drawing's XY plane
// through the world-plane layer, foreshortened with the view. A hidden attribute draws nothing.
void draw_paper_attrib(Painter& painter, const PaperPane& pane, const cad::entities::Attrib& attrib, Rgba8 colour,
                       bool selected);

}  // namespace orvo::ui::app::renderers
