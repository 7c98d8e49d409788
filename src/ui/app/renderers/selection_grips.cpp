#include <orvo/ui/app/renderers/selection_grips.hpp>

#include <orvo/ui/app/selection_ops.hpp>

#include <orvo/core/document/document.hpp>

#include <algorithm>
#include <array>
#include <numeric>

namespace orvo::ui::app::renderers {

namespace {

namespace ent = cad::entities;
namespace paint = core::paint;

constexpr Rgba8 kHeaderFill{150, 150, 150, 255}, kHeaderSelected{235, 168, 78, 255}, kHeaderOutline{90, 90, 90, 255},
    kLabel{20, 20, 20, 255};

}  // namespace

std::optional<CellRect> cell_bounds(const ent::Table& t, std::size_t row, std::size_t col) {
  const std::size_t ncols = t.column_widths.size(), nrows = t.rows.size();
  if (col > ncols || row > nrows || ncols == 0 || nrows == 0) return std::nullopt;
  const ent::TableCell* cell = row < nrows && col < t.rows[row].cells.size() ? &t.rows[row].cells[col] : nullptr;
  const double x0 = std::accumulate(t.column_widths.begin(), t.column_widths.begin() + static_cast<std::ptrdiff_t>(col), 0.0);
  const std::size_t cspan = cell ? static_cast<std::size_t>(std::max(cell->col_span, 0)) : 0;
  const std::size_t last_col = std::min(ncols - 1, col + cspan);
  double width = 0.0;
  for (std::size_t c = col; c <= last_col && c < ncols; ++c) width += t.column_widths[c];
  double y0 = 0.0;
  for (std::size_t r = 0; r < row; ++r) y0 += t.rows[r].height;
  const std::size_t rspan = cell ? static_cast<std::size_t>(std::max(cell->row_span, 0)) : 0;
  const std::size_t last_row = std::min(nrows - 1, row + rspan);
  double height = 0.0;
  for (std::size_t r = row; r <= last_row && r < nrows; ++r) height += t.rows[r].height;
  const double d = t.flow_up ? 1.0 : -1.0;
  const double ya = t.insertion.y + d * y0, yb = t.insertion.y + d * (y0 + height);
  return CellRect{t.insertion.x + x0, std::min(ya, yb), t.insertion.x + x0 + width, std::max(ya, yb)};
}

std::string column_label(std::size_t column) {
  std::string out;
  std::size_t n = column + 1;
  while (n > 0) {
    n -= 1;
    out.insert(out.begin(), static_cast<char>('A' + n % 26));
    n /= 26;
  }
  return out;
}

std::optional<TableHandlePoints> table_resize_handle_points(const GripPaneInput& pane, const ent::Table& t) {
  if (!pane.view) return std::nullopt;
  // The table service's handle points, so a triangle is drawn exactly where a click reacts.
  const auto handles = table_handle_positions(*pane.view, t, pane.screen_centre);
  if (!handles) return std::nullopt;
  return TableHandlePoints{handles->first, handles->second};
}

std::optional<std::pair<ent::EntityId, std::size_t>> selected_grip_at(const core::document::Document& doc, kit::Vec2 world) {
  std::vector<ent::EntityId> ids(doc.selection.begin(), doc.selection.end());
  std::sort(ids.begin(), ids.end(), [](ent::EntityId a, ent::EntityId b) { return a.value < b.value; });
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    if (!e) continue;
    const std::vector<ent::SnapPoint> grips = e->grip_points();
    for (std::size_t i = 0; i < grips.size(); ++i) {
      if (grips[i].x == world.x && grips[i].y == world.y) return std::pair{id, i};
    }
  }
  return std::nullopt;
}

void draw_selection_grips(Painter& painter, const core::document::Document& doc, const GripPaneInput& pane,
                          std::uint64_t limit, const std::optional<TableCellSelection>& cell) {
  if (!pane.view) return;
  if (limit == 0 || doc.selection.size() <= limit) {
    for (const ent::EntityId id : doc.selection) {
      const ent::Entity* e = doc.entity(id);
      if (!e) continue;
      draw_entity_grips(painter, *e, pane);
      const auto* table = ent::entity_cast<ent::Table>(*e);
      const std::optional<TableHandlePoints> h = table ? table_resize_handle_points(pane, *table) : std::nullopt;
      if (!h) continue;
      const GripPalette palette = GripPalette::for_tone(pane.dark);
      const paint::Stroke outline{palette.cold_stroke == Rgba8{0, 0, 0, 0} ? 0.0f : 1.0f, palette.cold_stroke};
      const kit::Vec2f p1 = h->row, p2 = h->column;
      const std::array<kit::Vec2f, 3> down{kit::Vec2f{p1.x - 6, p1.y - 6}, kit::Vec2f{p1.x + 6, p1.y - 6}, kit::Vec2f{p1.x, p1.y + 6}};
      const std::array<kit::Vec2f, 3> right{kit::Vec2f{p2.x - 6, p2.y - 6}, kit::Vec2f{p2.x - 6, p2.y + 6}, kit::Vec2f{p2.x + 6, p2.y}};
      painter.path(down, true, palette.cold_fill, outline);
      painter.path(right, true, palette.cold_fill, outline);
    }
  }
  if (!cell) return;
  const ent::Entity* e = doc.entity(cell->table);
  const auto* t = e ? ent::entity_cast<ent::Table>(*e) : nullptr;
  if (!t || t->rows.empty() || t->column_widths.empty()) return;
  const std::optional<CellRect> sel = cell_bounds(*t, cell->row, cell->column);
  if (!sel) return;
  const ViewProjector project(*pane.view, pane.screen_centre);
  const double d = t->flow_up ? 1.0 : -1.0;
  const double total_w = t->total_width();
  double total_h = 0.0;
  for (const ent::TableRow& r : t->rows) total_h += r.height;
  const double ox = t->insertion.x, oy = t->insertion.y;
  const double y_far = oy + d * total_h;
  const kit::Vec2f a = project.project(ox, std::max(oy, y_far)), b = project.project(ox + total_w, std::min(oy, y_far));
  const float left = a.x, top = std::min(a.y, b.y);
  const double top_y = std::max(oy, y_far);
  const paint::FontSpec label_font{{}, 11.0f, 0.0f};
  double x = ox;
  for (std::size_t j = 0; j < t->column_widths.size(); ++j) {
    const float xl = project.project(x, top_y).x;
    x += t->column_widths[j];
    const float xr = project.project(x, top_y).x;
    const paint::RectF r{{xl, top - 18}, {xr, top}};
    painter.rect(r, j == cell->column ? kHeaderSelected : kHeaderFill, paint::Stroke{0.0f, Rgba8::clear()});
    painter.rect(r, Rgba8::clear(), paint::Stroke{1.0f, kHeaderOutline});
    if (xr - xl > 8.0f) painter.text({(xl + xr) / 2, top - 9}, paint::Anchor::Center, column_label(j), label_font, kLabel);
  }
  double y = 0.0;
  for (std::size_t i = 0; i < t->rows.size(); ++i) {
    const float yt = project.project(ox, oy + d * y).y;
    y += t->rows[i].height;
    const float yb = project.project(ox, oy + d * y).y;
    const paint::RectF r{{left - 18, std::min(yt, yb)}, {left, std::max(yt, yb)}};
    painter.rect(r, i == cell->row ? kHeaderSelected : kHeaderFill, paint::Stroke{0.0f, Rgba8::clear()});
    painter.rect(r, Rgba8::clear(), paint::Stroke{1.0f, kHeaderOutline});
    if (std::abs(yb - yt) > 8.0f) {
      painter.text({left - 9, (yt + yb) / 2}, paint::Anchor::Center, std::to_string(i + 1), label_font, kLabel);
    }
  }
  const kit::Vec2f p0 = project.project(sel->x_min, sel->y_min), p1 = project.project(sel->x_max, sel->y_max);
  const paint::RectF frame{{std::min(p0.x, p1.x), std::min(p0.y, p1.y)}, {std::max(p0.x, p1.x), std::max(p0.y, p1.y)}};
  painter.rect(frame, Rgba8::clear(), paint::Stroke{2.0f, kHeaderSelected});
  const GripPalette palette = GripPalette::for_tone(pane.dark);
  const float mx = (frame.min.x + frame.max.x) / 2, my = (frame.min.y + frame.max.y) / 2;
  for (const kit::Vec2f c : {kit::Vec2f{mx, frame.min.y}, kit::Vec2f{frame.max.x, my}, kit::Vec2f{mx, frame.max.y},
                             kit::Vec2f{frame.min.x, my}}) {
    const paint::RectF sq{{c.x - 4, c.y - 4}, {c.x + 4, c.y + 4}};
    painter.rect(sq, palette.cold_fill, paint::Stroke{0.0f, Rgba8::clear()});
    painter.rect(sq, Rgba8::clear(), paint::Stroke{1.0f, palette.cold_stroke});
  }
}

}  // namespace orvo::ui::app::renderers
