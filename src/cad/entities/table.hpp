#pragma once
// A table: a grid of text cells hung from an insertion point, with column widths, rows and their
// heights, per-cell text, formula, alignment, colours and merge spans. The grid stays axis-
// aligned; rotation only turns the insertion point and the carried direction.

#include <orvo/cad/entities/entity.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::cad::entities {

using Rgb = std::array<std::uint8_t, 3>;

struct TableCell {
  std::uint8_t state = 0;  // 0, 1 (changed by the formula refresh), 2 or 4
  std::string text;        // MTEXT codes allowed
  double aux_number = 0.0;
  double text_height = 4.5;
  double rotation = 0.0;  // degrees, carried
  std::int32_t col_span = 0;  // further columns covered
  std::int32_t row_span = 0;  // further rows covered
  std::optional<Rgb> background;
  std::optional<Rgb> text_color;
  std::uint8_t h_align = 1;  // 0 left, 1 centre, 2 right
  std::uint8_t v_align = 1;  // 0 top, 1 middle, 2 bottom
  std::optional<std::string> formula;
  std::optional<std::pair<std::string, std::string>> number_format;  // prefix, suffix
  std::string aux_text;
  bool operator==(const TableCell&) const = default;

  bool merged() const { return col_span != 0 || row_span != 0; }
};

struct TableRow {
  std::vector<TableCell> cells;
  double height = 0.0;
  bool operator==(const TableRow&) const = default;
};

struct CellAnchor {
  Point2 point;
  std::uint8_t h_align = 1, v_align = 1;
  bool operator==(const CellAnchor&) const = default;
};

struct GridSegment {
  Point2 a, b;
  bool operator==(const GridSegment&) const = default;
};

class Table final : public EntityBase<Table> {
 public:
  bool operator==(const Table&) const = default;
  Point2 insertion;  // corner at the first row and column
  Point2 direction{1, 0};
  std::vector<TableRow> rows;
  std::vector<double> column_widths;
  bool flow_up = false;
  std::string block_name;
  std::optional<Bounds2D> stored_bounds;
  std::vector<std::string> binary_data;
  std::vector<std::vector<std::pair<std::int32_t, std::string>>> cell_raw_pairs;
  std::string handle_343;
  std::string table_style_handle;
  std::uint32_t table_flags_93 = 0, flags_94 = 0, flags_95 = 0, flags_96 = 0;
  double margin_h = 0.0, margin_v = 0.0;
  std::vector<double> border_sizes;
  std::optional<Rgb> line_color;
  float line_width = 1.0f;      // screen pixels
  std::uint8_t grid_lines = 0;  // 0 frame and inner, 1 frame, 2 inner, other none
  double cell_margin = 1.5;
  std::vector<double> row_heights;
  std::uint32_t version = 0, raw_row_count = 0, raw_merged_count = 0;

  static constexpr std::size_t kMaxRows = 100'000;
  static constexpr std::size_t kMaxColumns = 100'000;
  static constexpr std::size_t kMaxCells = 4'000'000;

  Table() = default;
  // A new table of default cells as TABLE and the imports start from: a title row 11 high with
  // 6-high text, other rows 9 high with 4.5-high text, columns 25 wide, cells centred; at most
  // 100,000 rows, 100,000 columns and 4,000,000 cells.
  static Table with_size(EntityId id, Point2 at, std::size_t rows, std::size_t columns);
  // `row_count` x `column_count` empty cells of one width and one height, uncapped; cells of the
  // first two rows middle-aligned, the others at the top.
  static Table with_size(EntityId id, Point2 at, std::size_t row_count, std::size_t column_count, double column_width,
                         double row_height);

  double total_width() const;
  double total_height() const;
  // Segments of the grid lines used for picking, with merged cells' inner boundaries left out.
  std::vector<GridSegment> cell_grid() const;
  std::optional<CellAnchor> cell_text_anchor(std::size_t row, std::size_t column) const;
  // Recomputes the text of every formula cell; cyclic formulas end as "####".
  void recalculate_formulas();
  // Whether the boundary between columns c and c + 1 lies inside a merged cell in row r.
  bool boundary_hidden(std::size_t row, std::size_t column) const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Table"; }
  std::uint64_t cache_key() const override;
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override;
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

// The font named by a cell text's last "\f" (else "\F") code; empty without one.
std::string cell_font_name(std::string_view text);
// The painter family of that font through the font index; empty (proportional) without a code.
std::string cell_font_family(std::string_view text);

}  // namespace orvo::cad::entities
