#include <orvo/core/document/block_bounds.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/shx_extents.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/text_utils.hpp>
#include <orvo/core/document/geometry.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::core::document {

namespace {

using cad::entities::Bounds2D;
using cad::entities::kDegToRad;
using cad::entities::kPi;
using cad::entities::kTwoPi;
using cad::entities::Point2;

// The accumulator: a NaN coordinate never replaces its axis value.
struct Acc {
  static constexpr double M = std::numeric_limits<double>::max();
  Point2 min{M, M}, max{-M, -M};
  void add(Point2 p) {
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
  }
  std::optional<Bounds2D> result() const {
    if (max.x >= min.x && max.y >= min.y) return Bounds2D{min, max};
    return std::nullopt;
  }
};

Point2 turn(Point2 v, double degrees) {
  const double a = degrees * kDegToRad;
  const double c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

double mod_2pi(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0) r += kTwoPi;
  return r;
}

void add_arc(Acc& acc, Point2 c, double r, double start, double end) {
  const double s = mod_2pi(start), e = mod_2pi(end);
  const double sweep = std::abs(e - s) < 1e-12 ? kTwoPi : mod_2pi(e - s);
  acc.add(c + Point2{std::cos(s), std::sin(s)} * r);
  acc.add(c + Point2{std::cos(e), std::sin(e)} * r);
  for (int k = 0; k < 4; ++k) {
    const double q = k * kPi / 2;
    if (sweep >= mod_2pi(q - s)) acc.add(c + Point2{std::cos(q), std::sin(q)} * r);
  }
}

// A text box of width w and height h at the anchor, placed by the alignments and turned.
void add_text_box(Acc& acc, Point2 anchor, double w, double h, double rotation, std::uint8_t halign,
                  std::uint8_t valign, bool alignment_flag) {
  double dx = 0, dy = 0;
  if (halign == 1 || halign == 4) dx = -w / 2;
  if (halign == 2) dx = -w;
  if (valign == 3) dy = -h;
  if (valign == 2 || halign == 4) dy = -h / 2;
  if (alignment_flag && halign != 3 && halign != 5) dx = dy = 0;
  for (const Point2 c : {Point2{dx, dy}, Point2{dx + w, dy}, Point2{dx + w, dy + h}, Point2{dx, dy + h}}) {
    acc.add(anchor + turn(c, rotation));
  }
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool trimmed_empty(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; });
}

// The placement of a nested block's box by a reference: its four corners mapped.
void add_placed_box(Acc& acc, const Bounds2D& box, Point2 base, Point2 at, double sx, double sy, double rotation) {
  for (const Point2 c : {box.min, Point2{box.max.x, box.min.y}, box.max, Point2{box.min.x, box.max.y}}) {
    const Point2 local = c - base;
    acc.add(at + turn({local.x * sx, local.y * sy}, rotation));
  }
}

std::optional<Bounds2D> measure_block(const BlockDefinition& def, const BlockTable& blocks, std::vector<std::string>& path,
                                      const std::set<std::uint64_t>* visible, std::uint64_t& budget);

struct Measure {
  const BlockTable& blocks;
  std::vector<std::string>& path;
  std::uint64_t& budget;  // records still to visit, over all nesting levels

  // The box of a nested block, or none when the nesting stops here.
  std::optional<Bounds2D> nested(const std::string& name, const BlockDefinition** def) {
    if (path.size() >= kBlockBoundsDepthLimit || budget == 0) return std::nullopt;
    if (std::find(path.begin(), path.end(), name) != path.end()) return std::nullopt;
    const auto it = blocks.find(name);
    if (it == blocks.end()) return std::nullopt;
    *def = &it->second;
    path.push_back(name);
    auto b = measure_block(it->second, blocks, path, nullptr, budget);
    path.pop_back();
    return b;
  }

  void add(Acc& acc, const BlockEntity& e, bool attribute_of_reference) {
    std::visit(
        kit::overloaded{
            [&](const block::Line& r) { acc.add(r.start); acc.add(r.end); },
            [&](const block::Circle& r) {
              acc.add(r.center - Point2{r.radius, r.radius});
              acc.add(r.center + Point2{r.radius, r.radius});
            },
            [&](const block::Arc& r) { add_arc(acc, r.center, r.radius, r.start_angle, r.end_angle); },
            [&](const block::Text& r) {
              const double w = block_text_width(r);
              const Point2 anchor = (r.alignment_point && (r.halign != 0 || r.valign != 0)) ? *r.alignment_point : r.position;
              add_text_box(acc, anchor, w, r.height, r.rotation, r.halign, r.valign, r.alignment_flag);
            },
            [&](const block::Polyline& r) {
              const auto& v = r.vertices;
              for (const auto& p : v) acc.add({p.x, p.y});
              for (std::size_t i = 0; i < v.size(); ++i) {
                const bool has_next = i + 1 < v.size() || r.closed;
                if (!has_next || !(std::abs(v[i].bulge) > 1e-9)) continue;
                const auto& n = v[(i + 1) % v.size()];
                for (const Point2& p : bulge_segment_points({v[i].x, v[i].y}, {n.x, n.y}, v[i].bulge, 32)) acc.add(p);
              }
            },
            [&](const block::Solid& r) { for (const Point2& p : {r.corner1, r.corner2, r.corner3, r.corner4}) acc.add(p); },
            [&](const block::Trace& r) { for (const Point2& p : {r.corner1, r.corner2, r.corner3, r.corner4}) acc.add(p); },
            [&](const block::MText& r) {
              cad::entities::MText m(cad::entities::EntityId{}, r.position, r.height, r.text);
              m.width = r.width;
              m.rotation = r.rotation;
              m.attachment = r.attachment;
              m.style = r.style;
              m.font = r.font;
              m.line_spacing_factor = r.line_spacing;
              const Bounds2D b = m.bounds();
              acc.add(b.min);
              acc.add(b.max);
            },
            [&](const block::Insert& r) {
              const BlockDefinition* def = nullptr;
              if (const auto b = nested(r.block_name, &def)) {
                add_placed_box(acc, *b, def->base_point, r.position, r.x_scale, r.y_scale, r.rotation);
              } else {
                acc.add(r.position);
              }
            },
            [&](const block::Attrib& r) {
              if (!((r.flags & 2) != 0 || attribute_of_reference)) return;
              if (trimmed_empty(r.value)) return;
              const double w = 0.6 * r.height * static_cast<double>(kit::utf8::code_point_count(r.value));
              add_text_box(acc, r.position, w, r.height, r.rotation, r.halign, r.valign, r.alignment_flag);
            },
            [&](const block::Ellipse& r) {
              const double l = r.major_axis.length();
              const double rr = std::max(l, l * r.ratio);
              acc.add(r.center - Point2{rr, rr});
              acc.add(r.center + Point2{rr, rr});
            },
            [&](const block::Spline& r) {
              for (const Point2& p : r.control_points) acc.add(p);
              for (const Point2& p : r.fit_points) acc.add(p);
            },
            [&](const block::Point& r) { acc.add(r.position); },
            [&](const block::Hatch& r) {
              for (const auto& loop : r.loops) for (const Point2& p : loop.points) acc.add(p);
            },
            [&](const block::Leader& r) { for (const Point2& p : r.vertices) acc.add(p); },
            [&](const block::MLeader& r) {
              for (const auto& line : r.leader_lines) for (const Point2& p : line) acc.add(p);
            },
            [&](const block::Face3D& r) { for (const Point2& p : {r.corner1, r.corner2, r.corner3, r.corner4}) acc.add(p); },
            [&](const block::Ray& r) { acc.add(r.base_point); },
            [&](const block::XLine& r) { acc.add(r.base_point); },
            [&](const block::MLine& r) {
              for (double o : r.element_offsets) {
                for (std::size_t k = 0; k < r.vertices.size(); ++k) {
                  const Point2 m = k < r.miter_directions.size() ? r.miter_directions[k] : Point2{0, 1};
                  acc.add(r.vertices[k] + m * (o * r.scale));
                }
              }
            },
            [&](const block::Wipeout& r) { for (const Point2& p : r.vertices) acc.add(p); },
            [&](const block::Image& r) {
              const Point2 u = r.u_vector * r.width_px, v = r.v_vector * r.height_px;
              for (const Point2& p : {r.insertion, r.insertion + u, r.insertion + u + v, r.insertion + v}) acc.add(p);
            },
            [&](const block::Dimension& r) {
              const BlockDefinition* def = nullptr;
              if (!r.block_name.empty()) {
                if (const auto b = nested(r.block_name, &def)) {
                  acc.add(b->min - def->base_point);
                  acc.add(b->max - def->base_point);
                  return;
                }
              }
              for (const Point2& p : r.points) acc.add(p);
            },
            [&](const block::RText& r) {
              const Point2 p{r.record.insertion_point.x, r.record.insertion_point.y};
              acc.add(p);
              acc.add(p + Point2{10.0 * r.record.height, r.record.height});
            },
            [&](const block::ArcAlignedText& r) {
              const double d = std::abs(r.record.offset) + r.record.radius + r.record.height;
              const Point2 c{r.record.center.x, r.record.center.y};
              acc.add(c - Point2{d, d});
              acc.add(c + Point2{d, d});
            },
            [&](const block::MPolygon& r) {
              for (const auto& loop : r.record.boundaries) {
                for (const kit::Vec3& v : loop.vertices) acc.add({v.x, v.y});
              }
            },
            [&](const kit::Box<block::Surface>& r) {
              // A surface without outline segments pulls the box to the origin.
              if (r->segments.empty()) acc.add({0, 0});
              for (const auto& seg : r->segments) {
                acc.add({seg.start.x, seg.start.y});
                acc.add({seg.end.x, seg.end.y});
              }
            },
            // The other live kinds measure themselves in block coordinates, as their own bounds
            // define (ACIS bodies: the decoded box, or the origin before decoding).
            [&](const auto& boxed) {
              if constexpr (requires { boxed->bounds(); }) {
                const cad::entities::Bounds2D b = boxed->bounds();
                if (!b.is_empty()) {
                  acc.add(b.min);
                  acc.add(b.max);
                }
              }
            },
        },
        e);
  }
};

}  // namespace

std::vector<bool> attributes_of_references(const std::vector<BlockEntity>& entities) {
  std::vector<bool> marks(entities.size(), false);
  bool after_reference = false;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (std::holds_alternative<block::Attrib>(entities[i])) {
      marks[i] = after_reference;
    } else {
      after_reference = std::holds_alternative<block::Insert>(entities[i]);
    }
  }
  return marks;
}

double block_text_width(const block::Text& text) {
  const std::string shown = cad::text_utils::display_text(text.text);
  if (shown.empty() || !(text.height > 0)) return 0.0;
  const double f = text.width_factor > 0 ? text.width_factor : 1.0;
  const std::string lower = lower_ascii(text.font);
  if (const auto at = lower.find(".shx"); at != std::string::npos) {
    if (const auto font = cad::shx::lookup_font(lower.substr(0, at))) {
      return cad::shx::measure_text_ink(*font, shown, text.height, f);
    }
  }
  if (const auto face = cad::text_metrics::resolve_ttf_font(text.font)) {
    if (const auto w = cad::text_metrics::text_width(*face, shown)) return f * text.height * *w;
  }
  return f * text.height * 0.6 * static_cast<double>(kit::utf8::code_point_count(shown));
}

namespace {

std::optional<Bounds2D> measure_block(const BlockDefinition& def, const BlockTable& blocks, std::vector<std::string>& path,
                                      const std::set<std::uint64_t>* visible, std::uint64_t& budget) {
  if (def.entities.empty()) return std::nullopt;
  const std::vector<bool> marks = attributes_of_references(def.entities);
  Measure measure{blocks, path, budget};
  Acc acc;
  for (std::size_t i = 0; i < def.entities.size(); ++i) {
    if (visible && !visible->contains(i)) continue;
    if (!def.is_shown(i)) continue;
    if (budget > 0) --budget;
    measure.add(acc, def.entities[i], marks[i]);
  }
  return acc.result();
}

}  // namespace

std::optional<Bounds2D> block_bounds(const BlockDefinition& def, const BlockTable& blocks, std::vector<std::string>& path,
                                     const std::set<std::uint64_t>* visible) {
  std::uint64_t budget = kBlockBoundsRecordBudget;
  return measure_block(def, blocks, path, visible, budget);
}

std::optional<Bounds2D> block_bounds_in_state(const BlockDefinition& def, const BlockTable& blocks,
                                              const std::optional<std::vector<std::uint64_t>>& indices) {
  std::vector<std::string> path;
  if (!indices) return block_bounds(def, blocks, path, nullptr);
  const std::set<std::uint64_t> visible(indices->begin(), indices->end());
  return block_bounds(def, blocks, path, &visible);
}

}  // namespace orvo::core::document
