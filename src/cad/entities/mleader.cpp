#include <orvo/cad/entities/mleader.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/entities/text_paint_state.hpp>
#include <orvo/cad/text_metrics.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orvo::cad::entities {

namespace {

constexpr double kDegenerate = 1e-10;  // squared length

double distance_to_segment(Point2 p, Point2 a, Point2 b) {
  const Point2 e = b - a;
  const double len2 = e.dot(e);
  if (len2 < kDegenerate) return p.distance(a);
  const double t = std::clamp((p - a).dot(e) / len2, 0.0, 1.0);
  return (a + e * t).distance(p);
}

struct Arrow {
  Point2 tip, b1, b2;
};

// Tip at the first vertex, s long and s/3 wide, pointing away from the second vertex.
std::optional<Arrow> arrow_of(const MLeaderPath& l, double s) {
  if (l.vertices.size() < 2) return std::nullopt;
  const Point2 t = l.vertices[0];
  const Point2 d = t - l.vertices[1];
  const double len = d.length();
  if (len < 1e-10) return std::nullopt;
  const Point2 u = d * (1.0 / len);
  const Point2 b = t - u * s;
  const Point2 n = Point2{-u.y, u.x} * (s / 6.0);
  return Arrow{t, b + n, b - n};
}

std::size_t line_count(std::string_view plain) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '\n' && i + 1 < plain.size()) ++n;
  }
  return n;
}

core::paint::Rgba8 faded(core::paint::Rgba8 c, double a) {
  const auto ch = [a](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(v * a + 0.5, 255.0)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace

std::string mleader_plain_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto skip_past_semicolon = [&](std::size_t from) {
    const std::size_t semi = text.find(';', from);
    return semi == std::string_view::npos ? text.size() : semi + 1;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) break;  // a trailing backslash is dropped
    const char k = text[i + 1];
    switch (k) {
      case 'P': out += '\n'; i += 2; break;
      case '\\':
      case '{':
      case '}': out += k; i += 2; break;
      case 'A': case 'C': case 'F': case 'H': case 'Q': case 'S': case 'T': case 'W': case 'f': case 'p':
        i = skip_past_semicolon(i + 2);
        break;
      case 'K': case 'k': case 'L': case 'l': case 'O': case 'o': i += 2; break;
      default: {
        // The code letter may be a multi-byte character: drop all of it.
        std::size_t j = i + 2;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
        i = j;
        break;
      }
    }
  }
  return out;
}

bool MLeader::text_on_left() const {
  for (const MLeaderPath& l : leaders) {
    if (!l.dogleg_end || l.vertices.empty()) continue;
    const double last = l.vertices.back().x;
    if (std::abs(l.dogleg_end->x - last) > 1e-9) return l.dogleg_end->x < last;
  }
  return false;
}

std::optional<std::pair<Point2, Point2>> MLeader::text_box() const {
  if (content_kind != MLeaderContent::MText || text.empty()) return std::nullopt;
  const std::string plain = mleader_plain_text(text);
  if (plain.empty()) return std::nullopt;
  const double h = height();
  const Point2 a = anchor();
  const double y = content_location.y;
  double w = 0.0, top = 0.0, bottom = 0.0;
  if (measured_width > 0.0 && measured_height > 0.0) {
    w = measured_width;
    top = y + (measured_height / static_cast<double>(line_count(plain))) / 2.0;
    bottom = top - measured_height;
  } else {
    w = static_cast<double>(kit::utf8::code_point_count(plain)) * 0.75 * h;
    top = y + 0.6975 * h;
    bottom = y - 0.6975 * h;
  }
  const double x0 = text_on_left() ? a.x - w : a.x;
  return std::pair{Point2{x0, bottom}, Point2{x0 + w, top}};
}

Bounds2D MLeader::bounds() const {
  Bounds2D b = Bounds2D::empty();
  for (const MLeaderPath& l : leaders) {
    for (const Point2 v : l.vertices) b.add(v);
    if (l.dogleg_end) b.add(*l.dogleg_end);
  }
  b.add(content_location);
  b.add(Point2{anchor().x, anchor().y});
  if (const auto box = text_box()) {
    b.add(box->first);
    b.add(box->second);
  }
  return b;
}

void MLeader::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                   bool highlighted) const {
  const core::paint::Stroke stroke = core::paint::entity_stroke(color, highlighted);
  for (const MLeaderPath& l : leaders) {
    if (l.vertices.size() < 2) continue;
    for (std::size_t i = 1; i < l.vertices.size(); ++i) {
      painter.line(to_screen(l.vertices[i - 1]), to_screen(l.vertices[i]), stroke);
    }
    if (arrowhead && arrow_size > 1e-10) {
      if (const auto a = arrow_of(l, arrow_size)) {
        const std::array<kit::Vec2f, 3> tri{to_screen(a->tip), to_screen(a->b1), to_screen(a->b2)};
        painter.fill_polygon(tri, stroke.color);
      }
    }
    if (l.dogleg_end) painter.line(to_screen(l.vertices.back()), to_screen(*l.dogleg_end), stroke);
  }

  const std::string plain = content_kind == MLeaderContent::MText ? mleader_plain_text(text) : std::string();
  if (!plain.empty()) {
    const double h = height();
    const Point2 a = anchor();
    const bool left = text_on_left();
    const float px = std::abs(to_screen(Point2{a.x, a.y + h}).y - to_screen(a).y);
    const auto em = text_metrics::em_per_cap(text_metrics::kProportionalFont);
    const double ratio = em ? *em : 1.4;
    if (px < text_mark_px()) {
      measured_width = 0.0;
      measured_height = 0.0;
      const double n = static_cast<double>(std::max<std::size_t>(kit::utf8::code_point_count(plain), 1));
      const double len = 0.85 * h * (n + 0.5);
      const double x0 = left ? a.x - len : a.x;
      if (px >= 0.15f) {
        const double alpha = std::min(std::max(0.75 * px, 0.15), 0.75);
        const core::paint::Stroke bar{std::min(std::max(px, 1.0f), 2.0f), faded(stroke.color, alpha)};
        painter.line(to_screen(Point2{x0, content_location.y}), to_screen(Point2{x0 + len, content_location.y}), bar);
      }
    } else {
      const double f = ratio * px;
      const double g = f > 256.0 ? f / 256.0 : 1.0;
      const core::paint::FontSpec font{{}, static_cast<float>(std::min(f, 256.0))};
      const kit::Vec2f size = painter.measure_text(plain, font);
      if (px > 0.01f) {
        measured_width = size.x * g * h / px;
        measured_height = size.y * g * h / px;
      }
      // The first row is centred on the landing height.
      const double rows = static_cast<double>(line_count(plain));
      double row = size.y * g / rows;
      if (!(row > 0.0)) row = size.y * g;
      const kit::Vec2f s = to_screen(a);
      const float x = left ? s.x - static_cast<float>(size.x * g) : s.x;
      const float y = to_screen(Point2{a.x, content_location.y}).y - static_cast<float>(row / 2.0);
      core::paint::FontSpec scaled = font;
      scaled.size = static_cast<float>(f);
      painter.text({x, y}, core::paint::Anchor::TopLeft, plain, scaled, stroke.color);
    }
  }

  if (highlighted) {
    const auto marker = [&](Point2 p) {
      const kit::Vec2f s = to_screen(p);
      painter.rect(core::paint::RectF{{s.x - 2.0f, s.y - 2.0f}, {s.x + 2.0f, s.y + 2.0f}},
                   core::paint::Rgba8{0, 100, 200, 255}, core::paint::Stroke{0.0f, core::paint::Rgba8{0, 100, 200, 255}});
    };
    for (const MLeaderPath& l : leaders) {
      for (const Point2 v : l.vertices) marker(v);
      if (l.dogleg_end) marker(*l.dogleg_end);
    }
    marker(content_location);
  }
}

bool MLeader::hit_test(Point2 p, double t) const {
  for (const MLeaderPath& l : leaders) {
    for (std::size_t i = 1; i < l.vertices.size(); ++i) {
      if (distance_to_segment(p, l.vertices[i - 1], l.vertices[i]) <= t) return true;
    }
    if (!l.vertices.empty() && l.dogleg_end && distance_to_segment(p, l.vertices.back(), *l.dogleg_end) <= t) return true;
    if (arrowhead && arrow_size > 1e-9) {
      if (const auto a = arrow_of(l, arrow_size)) {
        const auto cross = [&](Point2 u, Point2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
        const double c1 = cross(a->tip, a->b1), c2 = cross(a->b1, a->b2), c3 = cross(a->b2, a->tip);
        if ((c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0)) return true;
        for (const auto& [u, v] : {std::pair{a->tip, a->b1}, std::pair{a->b1, a->b2}, std::pair{a->b2, a->tip}}) {
          const Point2 e = v - u;
          const double len2 = e.dot(e);
          const Point2 c = len2 < kDegenerate ? u : u + e * std::clamp((p - u).dot(e) / len2, 0.0, 1.0);
          if (within_square(c, p, t)) return true;
        }
      }
    }
  }
  if (const auto box = text_box()) {
    return p.x >= box->first.x - t && p.x <= box->second.x + t && p.y >= box->first.y - t && p.y <= box->second.y + t;
  }
  return false;
}

std::vector<SnapPoint> MLeader::snap_points() const {
  std::vector<SnapPoint> out;
  for (const MLeaderPath& l : leaders) {
    for (const Point2 v : l.vertices) out.push_back({SnapPointKind::Endpoint, v.x, v.y});
    if (l.dogleg_end) out.push_back({SnapPointKind::Endpoint, l.dogleg_end->x, l.dogleg_end->y});
  }
  out.push_back({SnapPointKind::Insertion, content_location.x, content_location.y});
  return out;
}

bool MLeader::move_grip(std::size_t index, Point2 to) {
  std::size_t i = 0;
  for (MLeaderPath& l : leaders) {
    for (Point2& v : l.vertices) {
      if (i++ == index) {
        v = to;
        return true;
      }
    }
    if (l.dogleg_end && i++ == index) {
      *l.dogleg_end = to;
      return true;
    }
  }
  if (i == index) {
    content_location = to;
    return true;
  }
  return false;
}

void MLeader::translate(double dx, double dy) {
  for_each_point([&](Point2& p) { p += Point2{dx, dy}; });
}
void MLeader::rotate(Point2 base, double angle) {
  for_each_point([&](Point2& p) { p = rotate_point(p, base, angle); });
}
void MLeader::scale(Point2 base, double factor) {
  for_each_point([&](Point2& p) { p = scale_point(p, base, factor); });
  text_height *= std::abs(factor);
  arrow_size *= std::abs(factor);
}
void MLeader::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < 1e-10) return;
  for_each_point([&](Point2& p) { p = mirror_point(p, p1, p2); });
}

bool MLeader::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool MLeader::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
