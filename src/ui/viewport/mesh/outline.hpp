#pragma once
// One entity's outline as line segments, for screen-space selection and the highlight of
// selected and hovered entities. The outline runs the same emitters as the world mesh, one entity
// at a time: fills give way to their edges, hatches to their boundary loops (or their pattern
// lines), and every vertex is white with width 0.5. The thread's tessellation context is set for
// the call and restored before it returns.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/core/document/view_state.hpp>

#include <kit/vec.hpp>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::mesh {

inline constexpr PackedColor kOutlineColor = 0xFFFFFFFFu;
inline constexpr float kOutlineWidth = 0.5f;
// Most vertices one outline may have; larger entities fall back to their boxes.
inline constexpr std::size_t kMaxOutlineVertices = 40001;

struct WorldSegment {
  kit::Vec3 a, b;
};
using OutlineScreenSegment = std::array<float, 4>;  // x0, y0, x1, y1

struct OutlineNone {};
// Too many vertices: the raw list is handed back.
struct OutlineTooMany {
  std::vector<WorldLineVertex> vertices;
};
using OutlineResult = std::variant<OutlineNone, OutlineTooMany, std::vector<WorldSegment>>;

// Appends the entity's outline as line pairs relative to the thread's origin.
void append_outline_vertices(const core::document::Document& doc, const cad::entities::Entity& e,
                             std::vector<WorldLineVertex>& lines);

// One boundary loop's edges: consecutive points joined, and the last back to the first unless
// the loop is open.
void append_hatch_loop_outline(const cad::entities::HatchLoop& loop, PackedColor color,
                               std::vector<WorldLineVertex>& lines);

// The outline in world coordinates, `origin` being the mesh origin the vertices are built about.
// The chord tolerance follows the drawing's extents.
OutlineResult entity_outline_segments(const core::document::Document& doc, const cad::entities::Entity& e,
                                      kit::Vec2 origin);

// The outline projected into a pane centred at `pane_centre`; none when the entity does not
// exist, has no outline or has too many vertices.
std::optional<std::vector<OutlineScreenSegment>> entity_screen_outline(const core::document::ViewState& view,
                                                                       const core::document::Document& doc,
                                                                       cad::entities::EntityId id,
                                                                       kit::Vec2f pane_centre);

}  // namespace orvo::ui::viewport::mesh
