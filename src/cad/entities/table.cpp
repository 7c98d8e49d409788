#include <orvo/cad/entities/table.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/entities/table_formula.hpp>
#include <orvo/cad/font_index.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/text_utils.hpp>

#include <kit/hash.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};
constexpr core::paint::Rgba8 kMarker{0, 100, 200, 255};
constexpr std::string_view kMonospaceFamily = "monospace";

double sum_before(const std::vector<double>& v, std::size_t n) {
  return std::accumulate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size())), 0.0);
}

core::paint::Rgba8 opaque(const Rgb& c) { return {c[0], c[1], c[2], 255}; }

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

std::string value_text(double v) {
  if (std::abs(v) < 1e15 && v == std::trunc(v)) return fmt::format("{}", static_cast<std::int64_t>(v));
  std::string s = fmt::format("{:.6f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  while (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

core::paint::Anchor anchor_of(std::uint8_t h, std::uint8_t v) {
  using core::paint::Anchor;
  static constexpr Anchor kAnchors[3][3] = {{Anchor::TopLeft, Anchor::TopCenter, Anchor::TopRight},
                                            {Anchor::MiddleLeft, Anchor::Center, Anchor::MiddleRight},
                                            {Anchor::BottomLeft, Anchor::BottomCenter, Anchor::BottomRight}};
  return kAnchors[std::min<std::uint8_t>(v, 2)][std::min<std::uint8_t>(h, 2)];
}

// Greedy word wrap by measured width.
std::vector<std::string> wrap_words(core::paint::Painter& painter, const std::string& text, const core::paint::FontSpec& font,
                                    float width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, space - at);
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && painter.measure_text(candidate, font).x > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    at = space + 1;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string cell_font_family(std::string_view text) {
  const std::string font_name = cell_font_name(text);
  if (font_name.empty()) return {};  // the proportional family
  if (const auto key = font_index::lookup({font_index::normalize_family(font_name), false, false})) return std::string(*key);
  const text_metrics::GuiFamily family = text_metrics::system_font_for_family(font_name);
  switch (family.kind) {
    case text_metrics::GuiFamily::Kind::Named: return family.key;
    case text_metrics::GuiFamily::Kind::Monospace: return std::string(kMonospaceFamily);
    case text_metrics::GuiFamily::Kind::Proportional: break;
  }
  return {};
}

std::string cell_font_name(std::string_view text) {
  auto at = text.rfind("\\f");
  if (at == std::string_view::npos) at = text.rfind("\\F");
  if (at == std::string_view::npos) return {};
  std::string_view rest = text.substr(at + 2);
  rest = rest.substr(0, std::min(rest.find('|'), rest.find(';')));
  std::string out;
  bool space = false;
  for (char c : trim(rest)) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

Table Table::with_size(EntityId id, Point2 at, std::size_t row_count, std::size_t column_count, double column_width,
                       double row_height) {
  Table t;
  t.id_ = id;
  t.insertion = at;
  t.column_widths.assign(column_count, column_width);
  for (std::size_t r = 0; r < row_count; ++r) {
    TableRow row;
    row.height = row_height;
    row.cells.resize(column_count);
    for (TableCell& c : row.cells) c.v_align = r < 2 ? 1 : 0;
    t.rows.push_back(std::move(row));
  }
  return t;
}

Table Table::with_size(EntityId id, Point2 at, std::size_t rows, std::size_t columns) {
  const std::size_t r = std::min(rows, kMaxRows);
  const std::size_t c = std::min({columns, kMaxCells / std::max<std::size_t>(r, 1), kMaxColumns});
  Table t = Table::with_size(id, at, r, c, 25.0, 9.0);
  if (r == 0) t.column_widths.assign(std::min(columns, kMaxColumns), 25.0);
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    TableRow& row = t.rows[i];
    row.height = i == 0 ? 11.0 : 9.0;
    for (TableCell& cell : row.cells) {
      cell.text_height = i == 0 ? 6.0 : 4.5;
      cell.h_align = 1;
      cell.v_align = i < 2 ? 1 : 0;
    }
  }
  t.direction = {1.0, 0.0};
  t.cell_margin = 1.5;
  t.flow_up = false;
  return t;
}

double Table::total_width() const { return std::accumulate(column_widths.begin(), column_widths.end(), 0.0); }

double Table::total_height() const {
  double h = 0.0;
  for (const TableRow& r : rows) h += r.height;
  return h;
}

Bounds2D Table::bounds() const {
  double w = total_width(), h = total_height();
  if (w <= 1e-6 || h <= 1e-6) {
    if (stored_bounds) return *stored_bounds;
    if (!block_name.empty()) {
      w = std::max(w, 300.0);
      h = std::max(h, 100.0);
    }
  }
  if (flow_up) return {insertion, insertion + Point2{w, h}};
  return {{insertion.x, insertion.y - h}, {insertion.x + w, insertion.y}};
}

std::uint64_t Table::cache_key() const {
  kit::SipHasher13 h(0, 0);
  for (const TableRow& row : rows) {
    h.write_f64(row.height);
    for (const TableCell& c : row.cells) {
      h.write_str(c.text);
      h.write_u64(c.formula ? 1 : 0);
      if (c.formula) h.write_str(*c.formula);
      h.write_i32(c.col_span);
      h.write_i32(c.row_span);
      h.write_f64(c.text_height);
      h.write_u8(c.h_align);
      h.write_u8(c.v_align);
    }
  }
  for (double w : column_widths) h.write_f64(w);
  return h.finish();
}

bool Table::boundary_hidden(std::size_t r, std::size_t c) const {
  const TableCell* a = nullptr;
  const TableCell* b = nullptr;
  for (std::size_t rr = 0; rr < rows.size() && !(a && b); ++rr) {
    for (std::size_t cc = 0; cc < rows[rr].cells.size(); ++cc) {
      const TableCell& cell = rows[rr].cells[cc];
      if (!cell.merged()) continue;
      const std::size_t c_end = cc + static_cast<std::size_t>(std::max(cell.col_span, 0));
      const std::size_t r_end = rr + static_cast<std::size_t>(std::max(cell.row_span, 0));
      if (!(rr <= r && r <= r_end)) continue;
      if (!a && cc <= c && c <= c_end) a = &cell;
      if (!b && cc <= c + 1 && c_end > c) b = &cell;
    }
  }
  return a && b && a == b;
}

std::vector<GridSegment> Table::cell_grid() const {
  std::vector<GridSegment> out;
  const double w = total_width(), h = total_height();
  if (!(w > 0) || !(h > 0)) return out;
  const double e = flow_up ? 1.0 : -1.0;
  const double ix = insertion.x, iy = insertion.y;
  out.push_back({{ix, iy}, {ix + w, iy}});
  double acc = 0.0;
  for (const TableRow& row : rows) {
    acc += row.height;
    out.push_back({{ix, iy + e * acc}, {ix + w, iy + e * acc}});
  }
  out.push_back({{ix, iy}, {ix, iy + e * h}});
  bool any_merged = false;
  for (const TableRow& row : rows) {
    for (const TableCell& c : row.cells) any_merged = any_merged || c.merged();
  }
  double x = ix;
  for (std::size_t c = 0; c < column_widths.size(); ++c) {
    x += column_widths[c];
    const bool last = c + 1 == column_widths.size();
    if (last || !any_merged) {
      out.push_back({{x, iy}, {x, iy + e * h}});
      continue;
    }
    double top = iy;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const double hr = rows[r].height > 0 ? rows[r].height : 5.0;
      if (!boundary_hidden(r, c)) out.push_back({{x, top}, {x, top + e * hr}});
      top += e * hr;
    }
  }
  return out;
}

std::optional<CellAnchor> Table::cell_text_anchor(std::size_t r, std::size_t c) const {
  const std::size_t ncols = column_widths.size(), nrows = rows.size();
  if (r >= nrows || c >= rows[r].cells.size() || c > ncols || ncols == 0) return std::nullopt;
  const TableCell& cell = rows[r].cells[c];
  const std::size_t cl = std::min(c + static_cast<std::size_t>(std::max(cell.col_span, 0)), ncols - 1);
  double cw = 0.0;
  for (std::size_t k = c; k <= cl && k < ncols; ++k) cw += column_widths[k];
  const std::size_t rl = std::min(r + static_cast<std::size_t>(std::max(cell.row_span, 0)), nrows - 1);
  double ch = 0.0;
  for (std::size_t k = r; k <= rl; ++k) ch += rows[k].height;
  const auto offset = [&](std::uint8_t align, double size) {
    const double m = std::min(cell_margin, 0.4 * size);
    if (align == 0) return m;
    if (align == 1) return size / 2;
    return size - m;
  };
  double before_rows = 0.0;
  for (std::size_t k = 0; k < r; ++k) before_rows += rows[k].height;
  const double e = flow_up ? 1.0 : -1.0;
  return CellAnchor{{insertion.x + sum_before(column_widths, c) + offset(cell.h_align, cw),
                     insertion.y + e * (before_rows + offset(cell.v_align, ch))},
                    std::min<std::uint8_t>(cell.h_align, 2),
                    std::min<std::uint8_t>(cell.v_align, 2)};
}

void Table::recalculate_formulas() {
  std::vector<std::pair<std::size_t, std::size_t>> cells;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
      if (rows[r].cells[c].formula) cells.emplace_back(r, c);
    }
  }
  if (cells.empty()) return;
  const auto number_of = [&](CellRef ref) -> std::optional<double> {
    if (ref.row >= rows.size() || ref.column >= rows[ref.row].cells.size()) return std::nullopt;
    return kit::parse_f64(trim(strip_cell_codes(rows[ref.row].cells[ref.column].text)));
  };
  const auto name_of = [&](std::string_view name) { return resolve_cell_name(name, number_of); };
  const FormulaResolver resolver{name_of, std::pair<std::uint64_t, std::uint64_t>{rows.size(), column_widths.size()}};
  const std::size_t passes = cells.size() + 1;
  bool changed = true;
  for (std::size_t pass = 0; pass < passes && changed; ++pass) {
    changed = false;
    for (const auto& [r, c] : cells) {
      TableCell& cell = rows[r].cells[c];
      const auto v = evaluate_table_formula(*cell.formula, resolver);
      std::string text = v ? value_text(*v) : "####";
      if (cell.number_format) text = cell.number_format->first + text + cell.number_format->second;
      if (text != cell.text) {
        cell.text = std::move(text);
        cell.state = 1;
        changed = true;
      }
    }
  }
  if (changed) {
    for (const auto& [r, c] : cells) rows[r].cells[c].text = "####";
  }
}

void Table::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  const core::paint::Rgba8 grid_color = highlighted ? kHighlight : (line_color ? opaque(*line_color) : color);
  const core::paint::Rgba8 text_default = highlighted ? kHighlight : color;
  const core::paint::Stroke stroke{line_width > 0.1f ? line_width : 0.1f, grid_color};
  const double w = total_width(), h = total_height();
  const double ix = insertion.x;
  const double ty = flow_up ? insertion.y + h : insertion.y;
  const std::size_t ncols = column_widths.size(), nrows = rows.size();
  std::vector<double> tops(nrows + 1, ty);
  for (std::size_t r = 0; r < nrows; ++r) tops[r + 1] = tops[r] - (rows[r].height > 0 ? rows[r].height : 5.0);
  const auto cell_width = [&](std::size_t c) { return c < ncols ? column_widths[c] : 25.0; };

  for (std::size_t r = 0; r < nrows; ++r) {
    double x = ix;
    for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
      const double cw = cell_width(c);
      if (const auto& bg = rows[r].cells[c].background) {
        const kit::Vec2f a = to_screen(Point2{x, tops[r]}), b = to_screen(Point2{x + cw, tops[r + 1]});
        painter.rect({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}}, opaque(*bg),
                     core::paint::Stroke{0.0f, core::paint::Rgba8::clear()});
      }
      x += cw;
    }
  }
  const auto seg = [&](Point2 a, Point2 b) { painter.line(to_screen(a), to_screen(b), stroke); };
  if (grid_lines == 0 || grid_lines == 1) {
    const Point2 c1{ix, ty}, c2{ix + w, ty}, c3{ix + w, ty - h}, c4{ix, ty - h};
    seg(c1, c2);
    seg(c2, c3);
    seg(c3, c4);
    seg(c4, c1);
  }
  if (grid_lines == 0 || grid_lines == 2) {
    double acc = 0.0;
    for (std::size_t r = 0; r + 1 < nrows; ++r) {
      acc += rows[r].height;
      seg({ix, ty - acc}, {ix + w, ty - acc});
    }
    double x = ix;
    for (std::size_t c = 0; c + 1 < ncols; ++c) {
      x += column_widths[c];
      for (std::size_t r = 0; r < nrows; ++r) {
        if (!boundary_hidden(r, c)) seg({x, tops[r]}, {x, tops[r + 1]});
      }
    }
  }
  for (std::size_t r = 0; r < nrows; ++r) {
    double x = ix;
    for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
      const TableCell& cell = rows[r].cells[c];
      const double cw = cell_width(c);
      const double left = x;
      x += cw;
      if (cell.text.empty()) continue;
      Point2 anchor{left + cw / 2, tops[r] - (tops[r] - tops[r + 1]) / 2};
      std::uint8_t ha = 1, va = 1;
      double wrap = cw - 2 * cell_margin;
      const auto placed = c < ncols ? cell_text_anchor(r, c) : std::nullopt;
      if (placed) {
        anchor = placed->point;
        ha = placed->h_align;
        va = placed->v_align;
        const std::size_t cl = std::min(c + static_cast<std::size_t>(std::max(cell.col_span, 0)), ncols - 1);
        double spanned = 0.0;
        for (std::size_t k = c; k <= cl; ++k) spanned += column_widths[k];
        wrap = spanned - 2 * std::min(cell_margin, 0.4 * spanned);
      }
      const kit::Vec2f s = to_screen(anchor);
      const kit::Vec2f up = to_screen(anchor + Point2{0, std::max(cell.text_height, 1.5)});
      const float size = std::clamp(std::abs(up.y - s.y), 8.0f, 24.0f);
      const kit::Vec2f right = to_screen(anchor + Point2{std::max(wrap, 0.0), 0});
      const float wrap_px = std::max(std::abs(right.x - s.x), 1.0f);
      const core::paint::FontSpec font{cell_font_family(cell.text), size};
      const std::string plain = text_utils::strip_mtext_codes(cell.text);
      const auto lines = wrap_words(painter, plain, font, wrap_px);
      const float line_h = size * 1.2f;
      const float block_h = line_h * static_cast<float>(lines.size());
      float y0 = s.y;  // top of the block on screen
      if (va == 1) y0 = s.y - block_h / 2;
      if (va == 2) y0 = s.y - block_h;
      const core::paint::Rgba8 tc = cell.text_color ? opaque(*cell.text_color) : text_default;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        painter.text({s.x, y0 + line_h * static_cast<float>(i)}, anchor_of(ha, 0), lines[i], font, tc);
      }
    }
  }
  if (highlighted) {
    const kit::Vec2f m = to_screen(insertion);
    painter.rect({{m.x - 2, m.y - 2}, {m.x + 2, m.y + 2}}, kMarker, core::paint::Stroke{0.0f, core::paint::Rgba8::clear()});
  }
}

bool Table::hit_test(Point2 p, double t) const {
  const auto in_box = [&](Point2 mn, Point2 mx) {
    return p.x >= mn.x - t && p.x <= mx.x + t && p.y >= mn.y - t && p.y <= mx.y + t;
  };
  if (!block_name.empty()) {
    const Bounds2D b = bounds();
    return in_box(b.min, b.max);
  }
  for (const GridSegment& g : cell_grid()) {
    const Point2 d = g.b - g.a;
    const double len2 = d.length_squared();
    const double s = len2 <= 2.220446049250313e-16 ? 0.0 : std::clamp((p - g.a).dot(d) / len2, 0.0, 1.0);
    if ((g.a + d * s - p).length_squared() <= t * t) return true;
  }
  const std::size_t ncols = column_widths.size();
  const double e = flow_up ? 1.0 : -1.0;
  double before = 0.0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double y0 = insertion.y + e * before, y1 = insertion.y + e * (before + rows[r].height);
    before += rows[r].height;
    for (std::size_t c = 0; c < rows[r].cells.size() && c < ncols; ++c) {
      const TableCell& cell = rows[r].cells[c];
      const double x0 = insertion.x + sum_before(column_widths, c), x1 = x0 + column_widths[c];
      const Point2 mn{x0, std::min(y0, y1)}, mx{x1, std::max(y0, y1)};
      if (cell.background && in_box(mn, mx)) return true;
      if (cell.text.empty()) continue;
      const double h = cell.text_height > 0 ? cell.text_height : 2.5;
      const double limit = std::max(0.0, column_widths[c] - 2 * std::min(cell_margin, 0.4 * column_widths[c]));
      const double chars = static_cast<double>(kit::utf8::code_point_count(cell.text));
      const double bw = std::max(std::min(chars * h * 0.7, limit), h / 2);
      CellAnchor a{{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2}, 1, 1};
      if (const auto placed = cell_text_anchor(r, c)) a = *placed;
      double left = a.point.x;
      if (a.h_align == 1) left -= bw / 2;
      if (a.h_align == 2) left -= bw;
      double cy = a.point.y;
      if (a.v_align == 0) cy -= 0.75 * h;
      if (a.v_align == 2) cy += 0.75 * h;
      if (in_box({left, cy - 0.75 * h}, {left + bw, cy + 0.75 * h})) return true;
    }
  }
  return false;
}

std::vector<SnapPoint> Table::snap_points() const {
  const double w = total_width(), h = total_height();
  const double top = flow_up ? insertion.y + h : insertion.y;
  const double bottom = flow_up ? insertion.y : insertion.y - h;
  const double ix = insertion.x;
  return {{SnapPointKind::Insertion, insertion.x, insertion.y},
          {SnapPointKind::Endpoint, ix, top},
          {SnapPointKind::Endpoint, ix + w, top},
          {SnapPointKind::Endpoint, ix + w, bottom},
          {SnapPointKind::Endpoint, ix, bottom}};
}

std::vector<SnapPoint> Table::grip_points() const {
  std::vector<SnapPoint> out{{SnapPointKind::Insertion, insertion.x, insertion.y}};
  double x = insertion.x;
  for (double w : column_widths) {
    x += w;
    out.push_back({SnapPointKind::Endpoint, x, insertion.y});
  }
  const double e = flow_up ? 1.0 : -1.0;
  double acc = 0.0;
  for (const TableRow& r : rows) {
    acc += r.height;
    out.push_back({SnapPointKind::Endpoint, insertion.x, insertion.y + e * acc});
  }
  return out;
}

bool Table::move_grip(std::size_t g, Point2 to) {
  const std::size_t ncols = column_widths.size(), nrows = rows.size();
  if (g == 0) {
    insertion = to;
    return true;
  }
  if (g <= ncols) {
    const std::size_t c = g - 1;
    const double wanted = std::max(to.x - (insertion.x + sum_before(column_widths, c)), 0.1);
    if (c + 1 == ncols) {
      column_widths[c] = wanted;
      return true;
    }
    const double s = column_widths[c] + column_widths[c + 1];
    // Two columns narrower than 0.2 together leave no valid split: they keep their widths.
    if (s < 0.2) return true;
    column_widths[c] = std::min(std::max(wanted, 0.1), s - 0.1);
    column_widths[c + 1] = s - column_widths[c];
    return true;
  }
  if (g <= ncols + nrows) {
    const std::size_t r = g - ncols - 1;
    const double e = flow_up ? 1.0 : -1.0;
    double before = 0.0;
    for (std::size_t k = 0; k < r; ++k) before += rows[k].height;
    const double height = std::max(e * (to.y - (insertion.y + e * before)), 0.1);
    rows[r].height = height;
    if (row_heights.size() == nrows) row_heights[r] = height;
    return true;
  }
  return false;
}

void Table::translate(double dx, double dy) { insertion += Point2{dx, dy}; }

void Table::rotate(Point2 base, double angle) {
  insertion = rotate_point(insertion, base, angle);
  direction = rotate_point(direction, {0, 0}, angle);
}

void Table::scale(Point2 base, double factor) {
  insertion = scale_point(insertion, base, factor);
  const double k = std::abs(factor);
  for (double& w : column_widths) w *= k;
  for (TableRow& r : rows) {
    r.height *= k;
    for (TableCell& c : r.cells) c.text_height *= k;
  }
}

void Table::mirror(Point2 p1, Point2 p2) {
  const Point2 v = p2 - p1;
  if (v.length_squared() < kMirrorLineTolerance) return;
  insertion = mirror_point(insertion, p1, p2);
  direction = v * (2 * direction.dot(v) / v.length_squared()) - direction;
}

bool Table::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Table::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
