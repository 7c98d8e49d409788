#include <orvo/core/document/render_cache.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/annotative.hpp>
#include <orvo/core/document/geometry.hpp>

#include <kit/assert.hpp>
#include <kit/num.hpp>
#include <kit/par.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::core::document {

using cad::entities::Point2;

namespace {

// Columns and rows never exceed 4096, so a range fits in 16-bit indexes.
struct CellRange {
  std::uint16_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
};

std::uint64_t cell_index(double v, double origin, double inv, std::uint64_t count) {
  const double f = std::floor((v - origin) * inv);
  if (!(f > 0)) return 0;  // negative (and NaN) give the first cell
  const auto i = kit::saturating_cast<std::uint64_t>(f);
  return std::min(i, count - 1);
}

CellRange cell_range(const SpatialGrid& g, Point2 min, Point2 max) {
  const auto at = [](double v, double origin, double inv, std::uint64_t count) {
    return static_cast<std::uint16_t>(cell_index(v, origin, inv, std::min<std::uint64_t>(count, 4096)));
  };
  return {at(min.x, g.origin.x, g.inv_cell_size, g.columns), at(max.x, g.origin.x, g.inv_cell_size, g.columns),
          at(min.y, g.origin.y, g.inv_cell_size, g.rows), at(max.y, g.origin.y, g.inv_cell_size, g.rows)};
}

bool all_finite(Point2 a, Point2 b) { return a.is_finite() && b.is_finite(); }

bool outside_area(const SpatialGrid& g, Point2 min, Point2 max) {
  return max.x < g.origin.x || max.y < g.origin.y || min.x > g.origin.x + static_cast<double>(g.columns) * g.cell_size ||
         min.y > g.origin.y + static_cast<double>(g.rows) * g.cell_size;
}

// A box covering more cells than this goes to the unbinned list instead of into many cells.
std::uint64_t cell_limit(const SpatialGrid& g) {
  const std::uint64_t total = g.columns * g.rows;
  return total > 259 ? total / 4 : 64;
}

// Where one record goes: unbinned, or a cell range.
struct Filing {
  bool unbinned = false;
  CellRange range;
};

Filing filing_of(const SpatialGrid& g, Point2 min, Point2 max, bool force_unbinned) {
  if (force_unbinned || !all_finite(min, max) || outside_area(g, min, max)) return {true, {}};
  const CellRange r = cell_range(g, min, max);
  const std::uint64_t covered = (std::uint64_t{r.c1} - r.c0 + 1) * (std::uint64_t{r.r1} - r.r0 + 1);
  if (covered > cell_limit(g)) return {true, {}};
  return {false, r};
}

std::uint64_t grid_dimension(double extent, double cell) {
  const double f = std::floor(extent / cell) + 1.0;
  return std::clamp<std::uint64_t>(kit::saturating_cast<std::uint64_t>(f), 1, 4096);
}

// The flat cell lists of a fresh grid, sequentially: count per cell, offsets, then a fill in
// position order, so every list is ascending.
void fill_cells(SpatialGrid& g, const std::vector<Filing>& filings) {
  std::vector<std::uint32_t>& offsets = g.cell_offsets;
  for (std::size_t i = 0; i < filings.size(); ++i) {
    const Filing& f = filings[i];
    if (f.unbinned) {
      g.unbinned.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    for (std::uint64_t r = f.range.r0; r <= f.range.r1; ++r) {
      for (std::uint64_t c = f.range.c0; c <= f.range.c1; ++c) ++offsets[r * g.columns + c + 1];
    }
  }
  for (std::size_t k = 1; k < offsets.size(); ++k) offsets[k] += offsets[k - 1];
  g.cell_items.resize(offsets.back());
  std::vector<std::uint32_t> next(offsets.begin(), offsets.end() - 1);
  for (std::size_t i = 0; i < filings.size(); ++i) {
    const Filing& f = filings[i];
    if (f.unbinned) continue;
    for (std::uint64_t r = f.range.r0; r <= f.range.r1; ++r) {
      for (std::uint64_t c = f.range.c0; c <= f.range.c1; ++c) {
        g.cell_items[next[r * g.columns + c]++] = static_cast<std::uint32_t>(i);
      }
    }
  }
}

// The same lists built band by band on the pool. A band is a run of whole rows, so its cells are
// one contiguous run of cell indexes: each band counts and fills its own part in position order,
// and the parts are joined in band order, giving exactly the sequential result.
void fill_cells_by_bands(SpatialGrid& g, const std::vector<Filing>& filings) {
  const std::uint64_t bands = std::min<std::uint64_t>(g.rows, 64);
  const std::uint64_t rows_per_band = (g.rows + bands - 1) / bands;

  // Positions per band, in position order.
  std::vector<std::vector<std::uint32_t>> members(bands);
  for (std::size_t i = 0; i < filings.size(); ++i) {
    const Filing& f = filings[i];
    if (f.unbinned) {
      g.unbinned.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    for (std::uint64_t b = f.range.r0 / rows_per_band; b <= f.range.r1 / rows_per_band; ++b) {
      members[b].push_back(static_cast<std::uint32_t>(i));
    }
  }

  struct BandPart {
    std::vector<std::uint32_t> offsets;  // local: one per cell of the band, plus one
    std::vector<std::uint32_t> items;
  };
  const auto parts = kit::par::map_indexed<BandPart>(static_cast<std::size_t>(bands), [&](std::size_t b) {
    const std::uint64_t row_begin = b * rows_per_band;
    const std::uint64_t row_end = std::min(g.rows, row_begin + rows_per_band);
    BandPart part;
    if (row_begin >= row_end) return part;
    const std::uint64_t first_cell = row_begin * g.columns;
    part.offsets.assign((row_end - row_begin) * g.columns + 1, 0);
    const auto for_cells = [&](const Filing& f, auto&& visit) {
      const std::uint64_t r0 = std::max<std::uint64_t>(f.range.r0, row_begin);
      const std::uint64_t r1 = std::min<std::uint64_t>(f.range.r1, row_end - 1);
      for (std::uint64_t r = r0; r <= r1; ++r) {
        for (std::uint64_t c = f.range.c0; c <= f.range.c1; ++c) visit(r * g.columns + c - first_cell);
      }
    };
    for (const std::uint32_t i : members[b]) {
      for_cells(filings[i], [&](std::uint64_t local) { ++part.offsets[local + 1]; });
    }
    for (std::size_t k = 1; k < part.offsets.size(); ++k) part.offsets[k] += part.offsets[k - 1];
    part.items.resize(part.offsets.back());
    std::vector<std::uint32_t> next(part.offsets.begin(), part.offsets.end() - 1);
    for (const std::uint32_t i : members[b]) {
      for_cells(filings[i], [&](std::uint64_t local) { part.items[next[local]++] = i; });
    }
    return part;
  });

  std::vector<std::uint32_t> item_base(bands + 1, 0);
  for (std::uint64_t b = 0; b < bands; ++b) {
    item_base[b + 1] = item_base[b] + static_cast<std::uint32_t>(parts[b].items.size());
  }
  g.cell_items.resize(item_base[bands]);
  kit::par::for_each_index(static_cast<std::size_t>(bands), [&](std::size_t b) {
    const BandPart& part = parts[b];
    if (part.offsets.empty()) return;
    const std::uint64_t first_cell = b * rows_per_band * g.columns;
    for (std::size_t k = 1; k < part.offsets.size(); ++k) g.cell_offsets[first_cell + k] = item_base[b] + part.offsets[k];
    std::copy(part.items.begin(), part.items.end(), g.cell_items.begin() + item_base[b]);
  });
}
}  // namespace

SpatialGrid SpatialGrid::with_geometry(Point2 grid_origin, double size, std::uint64_t grid_columns,
                                       std::uint64_t grid_rows) {
  SpatialGrid g;
  g.origin = grid_origin;
  g.cell_size = size;
  g.inv_cell_size = 1.0 / size;
  g.columns = grid_columns;
  g.rows = grid_rows;
  g.cell_offsets.assign(grid_columns * grid_rows + 1, 0);
  return g;
}

std::vector<std::uint32_t> SpatialGrid::cell(std::uint64_t index) const {
  KIT_ASSERT(index + 1 < cell_offsets.size());
  std::vector<std::uint32_t> out(cell_items.begin() + cell_offsets[index], cell_items.begin() + cell_offsets[index + 1]);
  if (const auto it = late_cells.find(index); it != late_cells.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  return out;
}

void SpatialGrid::insert(std::uint32_t position, Point2 min, Point2 max, bool force_unbinned) {
  const Filing f = filing_of(*this, min, max, force_unbinned);
  if (f.unbinned) {
    unbinned.push_back(position);
    return;
  }
  for (std::uint64_t r = f.range.r0; r <= f.range.r1; ++r) {
    for (std::uint64_t c = f.range.c0; c <= f.range.c1; ++c) late_cells[r * columns + c].push_back(position);
  }
}

std::vector<std::uint32_t> SpatialGrid::query(Point2 min, Point2 max) const {
  std::vector<std::uint32_t> out = unbinned;
  const bool disjoint = origin.x > max.x || min.x > origin.x + static_cast<double>(columns) * cell_size ||
                        origin.y > max.y || min.y > origin.y + static_cast<double>(rows) * cell_size;
  if (!disjoint) {
    const CellRange r = cell_range(*this, min, max);
    for (std::uint64_t row = r.r0; row <= r.r1; ++row) {
      for (std::uint64_t c = r.c0; c <= r.c1; ++c) {
        const std::uint64_t index = row * columns + c;
        out.insert(out.end(), cell_items.begin() + cell_offsets[index], cell_items.begin() + cell_offsets[index + 1]);
        if (!late_cells.empty()) {
          if (const auto it = late_cells.find(index); it != late_cells.end()) {
            out.insert(out.end(), it->second.begin(), it->second.end());
          }
        }
      }
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::optional<SpatialGrid> build_spatial_grid(std::span<const RenderCacheEntry> records, BuildMode mode) {
  // The gridded area: union of the finite boxes of binned kinds.
  std::size_t n = 0;
  cad::entities::Bounds2D area = cad::entities::Bounds2D::empty();
  for (const RenderCacheEntry& r : records) {
    if (is_unbinned_kind(r.kind) || !all_finite(r.bounds_min, r.bounds_max)) continue;
    ++n;
    area.add(r.bounds_min);
    area.add(r.bounds_max);
  }
  if (n == 0) return std::nullopt;
  const double width = area.max.x - area.min.x, height = area.max.y - area.min.y;
  const double side = std::max(width, height);
  if (!(side > 0)) return std::nullopt;

  const double per_side = std::min(std::max(std::ceil(std::sqrt(static_cast<double>(n))), 16.0), 1024.0);
  const double size = std::max(side / per_side, 2.2250738585072014e-308);
  SpatialGrid g = SpatialGrid::with_geometry(area.min, size, grid_dimension(width, size), grid_dimension(height, size));

  // Where each record goes (per record, so it runs on the pool in parallel mode), then the flat
  // lists: count per cell, offsets, and a fill in position order, so every list is ascending.
  const auto filing = [&](std::size_t i) {
    const RenderCacheEntry& r = records[i];
    return filing_of(g, r.bounds_min, r.bounds_max, is_unbinned_kind(r.kind));
  };
  std::vector<Filing> filings;
  if (mode == BuildMode::Parallel) {
    filings = kit::par::map_indexed<Filing>(records.size(), filing);
  } else {
    filings.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) filings.push_back(filing(i));
  }

  if (mode == BuildMode::Parallel) {
    fill_cells_by_bands(g, filings);
  } else {
    fill_cells(g, filings);
  }
  return g;
}

RenderKind render_kind_of(const cad::entities::Entity& e) {
  namespace ent = cad::entities;
  if (ent::entity_cast<ent::Text>(e)) return RenderKind::Text;
  if (ent::entity_cast<ent::Dimension>(e)) return RenderKind::Dimension;
  if (ent::entity_cast<ent::Line>(e)) return RenderKind::Line;
  if (ent::entity_cast<ent::Polyline>(e)) return RenderKind::Polyline;
  if (ent::entity_cast<ent::Circle>(e)) return RenderKind::Circle;
  if (ent::entity_cast<ent::Arc>(e)) return RenderKind::Arc;
  if (ent::entity_cast<ent::MText>(e)) return RenderKind::MText;
  if (ent::entity_cast<ent::Hatch>(e)) return RenderKind::Hatch;
  if (ent::entity_cast<ent::Insert>(e)) return RenderKind::Insert;
  if (ent::entity_cast<ent::Point>(e)) return RenderKind::Point;
  if (ent::entity_cast<ent::Ellipse>(e)) return RenderKind::Ellipse;
  if (ent::entity_cast<ent::Spline>(e)) return RenderKind::Spline;
  if (ent::entity_cast<ent::Table>(e)) return RenderKind::Table;
  if (ent::entity_cast<ent::Leader>(e)) return RenderKind::Leader;
  if (ent::entity_cast<ent::Solid>(e)) return RenderKind::Solid;
  if (ent::entity_cast<ent::AttDef>(e)) return RenderKind::Text;
  if (ent::entity_cast<ent::MLeader>(e)) return RenderKind::MLeader;
  return RenderKind::Other;
}

bool is_infinite_kind(const cad::entities::Entity& e) {
  const auto* line = cad::entities::entity_cast<cad::entities::Line>(e);
  return line && line->kind != cad::entities::LineKind::Line;
}

float pixel_width_for_lineweight(double w) {
  if (w == 0.0 || w <= 0.27) return 1;
  if (w <= 0.32) return 2;
  if (w <= 0.37) return 3;
  if (w <= 0.45) return 4;
  if (w <= 0.56) return 5;
  if (w <= 0.65) return 6;
  if (w <= 0.75) return 7;
  if (w <= 0.85) return 8;
  if (w <= 0.95) return 9;
  if (w <= 1.13) return 10;
  if (w <= 1.3) return 11;
  if (w <= 1.5) return 12;
  if (w <= 1.7) return 13;
  if (w <= 2.05) return 14;
  return static_cast<float>(std::max(std::round(w * 7.0), 15.0));
}

// Whether the current annotation scale is among the entity's scales (or every scale shows).
static bool annotation_scales_admit(const cad::entities::EntityProperties& p) {
  if (p.aux_names.empty() || annotative::all_visible()) return true;
  const std::string current = annotative::current_scale_name();
  return std::any_of(p.aux_names.begin(), p.aux_names.end(),
                     [&](const std::string& name) { return kit::iequals_ascii(name, current); });
}

cad::entities::Bounds2D render_cache_box(const cad::entities::Entity& e) {
  if (const auto world = entity_world_bounds(e)) return *world;
  return e.bounds();
}

RenderCacheEntry build_render_cache_entry(const cad::entities::Entity& e, const LayerTable& layers,
                                          std::int64_t sequence, std::optional<cad::entities::EntityId> focus) {
  using namespace cad::entities;
  const EntityProperties& p = e.properties();
  RenderCacheEntry r;
  r.layer_name = p.layer;
  r.layer_key = kit::ascii_upper(p.layer);
  const Layer* layer = layers.get(p.layer);
  r.on_defpoints = r.layer_key == "DEFPOINTS";

  std::array<std::uint8_t, 3> rgb{255, 255, 255};
  if (std::holds_alternative<ColorByLayer>(p.color)) {
    if (layer) rgb = layer->color;
  } else if (const auto* c = std::get_if<ColorRgb>(&p.color)) {
    rgb = {c->r, c->g, c->b};
  } else if (const auto* ci = std::get_if<ColorIndex>(&p.color)) {
    rgb = aci_palette()[ci->index];
  }
  std::uint8_t alpha = 255;
  if (p.transparency) {
    alpha = *p.transparency;
  } else if (layer && layer->transparency) {
    alpha = *layer->transparency;
  }
  r.color = std::uint32_t{rgb[0]} | (std::uint32_t{rgb[1]} << 8) | (std::uint32_t{rgb[2]} << 16) |
            (std::uint32_t{alpha} << 24);

  double w = p.lineweight;
  if (p.lineweight < 0) w = layer ? layer->lineweight : 0.0;
  r.pixel_width = pixel_width_for_lineweight(w);

  r.hidden = (layer && (!layer->on || layer->frozen)) || !p.visible;

  const Bounds2D box = render_cache_box(e);
  r.bounds_min = box.min;
  r.bounds_max = box.max;
  r.entity_id = e.id();
  r.paper_space = p.paper_space;
  r.shape_kind = render_kind_of(e);
  r.infinite = is_infinite_kind(e);
  if (layer) {
    r.layer_color = layer->color;
    r.layer_lineweight = layer->lineweight;
  }
  r.entity_flag = p.visible ? 1 : 0;

  // A curve or fill with its own transparency leaves the batched per-kind paths.
  const bool own_transparency = p.transparency.has_value();
  const bool batched_shape = r.shape_kind == RenderKind::Circle || r.shape_kind == RenderKind::Arc ||
                             r.shape_kind == RenderKind::Polyline || r.shape_kind == RenderKind::Solid ||
                             entity_cast<Trace>(e) != nullptr;
  if (own_transparency && batched_shape) {
    r.kind = RenderKind::Other;
    r.kind_flag = 0;
  } else {
    r.kind = r.shape_kind;
    r.kind_flag = (r.kind == RenderKind::Polyline || r.kind == RenderKind::Text || r.kind == RenderKind::MText ||
                   r.kind == RenderKind::Hatch || r.kind == RenderKind::Dimension || r.kind == RenderKind::Spline)
                      ? 1
                      : 0;
  }

  // The annotative gate: entities on a layer are always let through; otherwise an annotative
  // entity whose scales admit the current one is shown only when it is the focused entity.
  if (layer != nullptr || !p.aux_flag || !annotation_scales_admit(p)) {
    r.gate_flag = 1;
  } else if (own_transparency && !batched_shape && entity_cast<Array>(e) == nullptr) {
    r.gate_flag = 1;
  } else {
    r.gate_flag = focus && *focus == e.id() ? 1 : 0;
  }
  r.sequence = sequence;
  return r;
}

const std::array<std::array<std::uint8_t, 3>, 256>& aci_palette() {
  static const std::array<std::array<std::uint8_t, 3>, 256> palette = [] {
    std::array<std::array<std::uint8_t, 3>, 256> p{};
    p[0] = {0, 0, 0};
    p[1] = {255, 0, 0};
    p[2] = {255, 255, 0};
    p[3] = {0, 255, 0};
    p[4] = {0, 255, 255};
    p[5] = {0, 0, 255};
    p[6] = {255, 0, 255};
    p[7] = {255, 255, 255};
    p[8] = {128, 128, 128};
    p[9] = {192, 192, 192};
    // 10..249: 24 hues in 15-degree steps; per hue five brightness levels, each at full and at half
    // saturation.
    constexpr std::array<int, 5> ramp{0, 63, 127, 191, 255};
    constexpr std::array<double, 5> brightness{1.0, 165.0 / 255.0, 127.0 / 255.0, 76.0 / 255.0, 38.0 / 255.0};
    for (int hue = 0; hue < 24; ++hue) {
      const int sector = hue / 4, step = hue % 4;
      int r = 0, g = 0, b = 0;
      switch (sector) {
        case 0: r = 255; g = ramp[step]; b = 0; break;
        case 1: r = ramp[4 - step]; g = 255; b = 0; break;
        case 2: r = 0; g = 255; b = ramp[step]; break;
        case 3: r = 0; g = ramp[4 - step]; b = 255; break;
        case 4: r = ramp[step]; g = 0; b = 255; break;
        default: r = 255; g = 0; b = ramp[4 - step]; break;
      }
      for (int level = 0; level < 5; ++level) {
        for (int half = 0; half < 2; ++half) {
          const auto channel = [&](int v) {
            const double full = half ? 127.0 + v / 2.0 : v;
            return static_cast<std::uint8_t>(std::lround(std::round(full) * brightness[level]));
          };
          p[static_cast<std::size_t>(10 + hue * 10 + level * 2 + half)] = {channel(r), channel(g), channel(b)};
        }
      }
    }
    p[250] = {51, 51, 51};
    p[251] = {91, 91, 91};
    p[252] = {132, 132, 132};
    p[253] = {173, 173, 173};
    p[254] = {214, 214, 214};
    p[255] = {255, 255, 255};
    return p;
  }();
  return palette;
}

}  // namespace orvo::core::document
