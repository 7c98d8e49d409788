#include <orvo/cad/entities/dimension/geometry.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/core/document/dimension_text.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

using core::document::DimensionStyle;
using core::document::VerticalTextPosition;

constexpr double kTiny = 1e-9;

double len(Point2 v) { return std::hypot(v.x, v.y); }
Point2 unit(Point2 v) {
  const double l = len(v);
  return l > 0.0 ? v * (1.0 / l) : Point2{0.0, 0.0};
}
Point2 perp(Point2 u) { return {-u.y, u.x}; }
Point2 polar(double r, double a) { return {r * std::cos(a), r * std::sin(a)}; }
double angle_of(Point2 v) { return std::atan2(v.y, v.x); }

// Into [0, 2pi).
double wrap_positive(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  if (r >= kTwoPi) r -= kTwoPi;
  return r;
}
// Into [-pi, pi).
double wrap_signed(double a) { return wrap_positive(a + kPi) - kPi; }

// Quantities the style supplies; without a style only `has_style` is false and the rest unused.
struct StyleSizes {
  bool has_style = false;
  double s = 1.0;  // overall scale
  double arrow = 0.0;
  double gap = 0.0;
  double text_height = 0.0;
};

StyleSizes style_sizes(const Dimension& d, const DimensionStyle* style) {
  StyleSizes z;
  if (!style) return z;
  z.has_style = true;
  z.s = style->fit.overall_scale > 1e-6 ? style->fit.overall_scale : 1.0;
  z.arrow = (style->arrows.arrow_size > 1e-6 ? style->arrows.arrow_size : std::max(d.arrow_size, 0.001)) * z.s;
  z.gap = style->text.gap * z.s;
  z.text_height = (style->text.text_height > 1e-6 ? style->text.text_height : std::max(d.text_height, 0.001)) * z.s;
  return z;
}

bool centered_text(const DimensionStyle* style) {
  return style && style->text.vertical == VerticalTextPosition::Centered;
}

void linear_geometry(const Dimension& d, const DimensionStyle* style, const StyleSizes& z, double w, double h,
                     std::vector<DimSegment>& out) {
  const core::document::DimensionLine line = core::document::line_points(d);
  const Point2 d1 = line.start, d2 = line.end;
  const auto extension = [&](Point2 origin, Point2 end) {
    const double l = len(end - origin);
    if (style && l >= kTiny) {
      const Point2 u = unit(end - origin);
      out.push_back({origin + u * std::min(style->lines.ext_origin_offset * z.s, l),
                     end + u * (style->lines.ext_beyond_dim * z.s)});
    } else {
      out.push_back({origin, end});
    }
  };
  if (!d.suppress_ext1) extension(d.ext1, d1);
  if (!d.suppress_ext2) extension(d.ext2, d2);

  const double dl = len(d2 - d1);
  if (!style || dl <= kTiny) {
    out.push_back({d1, d2});
    return;
  }
  const Point2 g = unit(d2 - d1);
  const bool not_fit = dl < 2.0 * z.arrow;
  const double f = std::min(z.arrow, dl / 2.0);
  const double start = (not_fit != d.flip_arrow_1) ? 0.0 : f;
  const double end = (not_fit != d.flip_arrow_2) ? 0.0 : f;
  const Point2 n = d1 + g * start, m = d2 - g * end;
  if (centered_text(style)) {
    const Point2 t = d.text_is_automatic() ? (d1 + d2) * 0.5 : d.text_midpoint();
    const Point2 rel = t - d1;
    const double c = g.dot(rel);
    if (c > 0.0 && c < dl) {
      const double alpha = angle_of(g);
      double p = alpha;
      if (std::abs(d.text_rotation) > kTiny) p = d.text_rotation * kDegToRad;
      else if (style->text.inside_horizontal) p = 0.0;
      const double delta = p - alpha;
      const double as = std::max(std::abs(std::sin(delta)), kTiny), ac = std::max(std::abs(std::cos(delta)), kTiny);
      if (w * as + h * ac + z.gap >= std::abs(g.x * rel.y - g.y * rel.x)) {
        const double half = std::min((w + z.gap) / ac, (h + z.gap) / as);
        const double q0 = len(n - d1), q1 = len(m - d1);
        const double lo = std::max(c - half, q0), hi = std::min(c + half, q1);
        if (lo > q0 + kTiny) out.push_back({n, d1 + g * lo});
        if (hi < q1 - kTiny) out.push_back({d1 + g * hi, m});
        return;
      }
    }
  }
  out.push_back({n, m});
}

// The diameter/radius direction: towards the text, else towards the circle point, else +x.
Point2 radial_direction(Point2 c, Point2 p, Point2 t) {
  if (len(t - c) > kTiny) return unit(t - c);
  if (len(p - c) > kTiny) return unit(p - c);
  return {1.0, 0.0};
}

bool diameter_landing(const Dimension& d, const DimensionStyle* style) {
  const double e = len(d.third - d.text_midpoint()), r = len(d.third - d.dim_line_point);
  return style && style->text.outside_horizontal && !style->fit.dim_line_inside && e > r &&
         std::abs(d.text_rotation) < kTiny;
}

bool radius_landing(const Dimension& d, const DimensionStyle* style) {
  if (!style || std::abs(d.text_rotation) >= kTiny) return false;
  const double e = len(d.ext1 - d.text_midpoint()), r = len(d.ext1 - d.dim_line_point);
  return e > r ? style->text.outside_horizontal : style->text.inside_horizontal;
}

void diameter_geometry(const Dimension& d, const DimensionStyle* style, const StyleSizes& z, double w,
                       std::vector<DimSegment>& out) {
  const Point2 c = d.third, p1 = d.dim_line_point, t = d.text_midpoint();
  const double e = len(c - t), r = len(c - p1);
  const Point2 u = radial_direction(c, p1, t);
  const Point2 e1 = c - u * r, e2 = c + u * r;
  if (diameter_landing(d, style)) {
    const double sigma = c.x <= t.x ? 1.0 : -1.0;
    const double x_e = t.x - (w + z.gap) * sigma, x_s = x_e - sigma * z.arrow;
    const Point2 s{x_s, t.y};
    const Point2 q = c + unit(s - c) * r;
    if (len(s - q) > z.arrow + kTiny) out.push_back({q + unit(s - q) * z.arrow, s});
    if (std::abs(x_s - x_e) > kTiny) out.push_back({{x_s, t.y}, {x_e, t.y}});
    const double mark = style->arrows.center_mark_size * z.s;
    if (style->arrows.center_mark_type != 0 && mark > kTiny) {
      out.push_back({{c.x - mark, c.y}, {c.x + mark, c.y}});
      out.push_back({{c.x, c.y - mark}, {c.x, c.y + mark}});
    }
    return;
  }
  out.push_back({e1, e2});
  if (e <= r) return;
  out.push_back({e2, t});
  const double k = d.arrow_size > 1e-6 ? 2.0 * d.arrow_size : 2.0;
  out.push_back({e1, e1 - u * k});
}

// Start x of the radius landing and its end x.
std::pair<double, double> radius_landing_x(const Dimension& d, const StyleSizes& z, double w) {
  const Point2 c = d.ext1, t = d.text_midpoint();
  const bool outside = len(c - t) > len(c - d.dim_line_point);
  const double sigma = t.x >= c.x ? 1.0 : -1.0;
  const double k = (w + z.gap) * sigma;
  if (outside) return {t.x - k - sigma * z.arrow, t.x - k};
  return {t.x + k, t.x + k};
}

void radius_geometry(const Dimension& d, const DimensionStyle* style, const StyleSizes& z, double w,
                     std::vector<DimSegment>& out) {
  if (d.jogged) return;
  const Point2 c = d.ext1, p = d.dim_line_point, t = d.text_midpoint();
  const double e = len(c - t), r = len(c - p);
  if (radius_landing(d, style)) {
    const auto [x_s, x_e] = radius_landing_x(d, z, w);
    const Point2 s{x_s, t.y};
    const Point2 q = c + unit(s - c) * r;
    if (style->fit.dim_line_inside) out.push_back({c, q});
    if (len(s - q) > z.arrow + kTiny) out.push_back({q + unit(s - q) * z.arrow, s});
    if (std::abs(x_s - x_e) > kTiny) out.push_back({{x_s, t.y}, {x_e, t.y}});
    return;
  }
  if (e > r) {
    out.push_back({c, t});
    return;
  }
  out.push_back({c, c + radial_direction(c, p, t) * r});
}

// Start angle and signed sweep of an angular or arc-length dimension's arc.
std::pair<double, double> arc_sweep(const Dimension& d, bool distinguish_automatic) {
  const Point2 c = d.third;
  const double t1 = angle_of(d.ext1 - c), t2 = angle_of(d.ext2 - c);
  double s = t2 - t1;
  if (d.kind == DimensionKind::ArcLength) {
    if (s <= kTiny) s += kTwoPi;
    return {t1, s};
  }
  s = wrap_positive(s);
  if (distinguish_automatic && d.text_is_automatic()) {
    if (s > kPi) s -= kTwoPi;
  } else {
    const double phi = wrap_positive(angle_of(d.text_midpoint() - c) - t1);
    if (s < phi) s = -(kTwoPi - s);
  }
  return {t1, s};
}

// The arc-length text angle.
double arc_text_angle(const Dimension& d, const DimensionStyle* style, double tau) {
  if (style && style->text.inside_horizontal && std::abs(d.text_rotation) < kTiny) return 0.0;
  if (std::abs(d.text_rotation) > kTiny) return d.text_rotation * kDegToRad;
  double psi = wrap_positive(tau + kPi / 2.0);
  if (psi > kPi / 2.0 + kTiny && psi <= 3.0 * kPi / 2.0) psi -= kPi;
  return psi;
}

void angular_geometry(const Dimension& d, const DimensionStyle* style, const StyleSizes& z, double w,
                      std::vector<DimSegment>& out) {
  const Point2 c = d.third, t = d.text_midpoint();
  const double r = len(c - t);
  if (r <= kTiny) return;
  auto [theta1, sweep] = arc_sweep(d, true);
  const double k1 = len(c - d.ext1), k2 = len(c - d.ext2);
  if (k1 > kTiny && r - std::min(k1, r) > kTiny) out.push_back({d.ext1, c + unit(d.ext1 - c) * r});
  if (k2 > kTiny && r - std::min(k2, r) > kTiny) out.push_back({d.ext2, c + unit(d.ext2 - c) * r});

  const double tau = angle_of(t - c);
  const bool arc_length = d.kind == DimensionKind::ArcLength;
  const double psi = arc_text_angle(d, style, tau);
  bool gap = false;
  double gap_lo = 0.0, gap_hi = 0.0;
  if (style) {
    const double b = std::copysign(std::min(z.arrow / r, 0.33 * std::abs(sweep)), sweep);
    if (centered_text(style)) {
      gap = true;
      const double q = std::min((2.0 * z.gap + w) / r, 0.45 * std::abs(sweep));
      gap_lo = -q;
      gap_hi = q;
      if (arc_length) {
        const double ht = z.text_height;
        const Point2 dir{std::cos(psi), std::sin(psi)};
        const Point2 zc = t + dir * (-0.17 * ht - w - 0.8167 * ht) - perp(dir) * (0.389 * ht);
        const double zeta = wrap_signed(angle_of(zc - c) - tau);
        const double p = std::min((z.gap + 0.8167 * ht) / r, 0.25 * std::abs(sweep));
        gap_lo = std::min(-q, zeta - p);
        gap_hi = std::max(q, zeta + p);
      }
    }
    theta1 += b;
    sweep -= 2.0 * b;
  }
  for (int j = 1; j <= 32; ++j) {
    const double a0 = theta1 + (j - 1) * sweep / 32.0, a1 = theta1 + j * sweep / 32.0;
    if (gap) {
      const double m = wrap_signed((a0 + a1) / 2.0 - tau);
      if (m > gap_lo && m < gap_hi) continue;
    }
    out.push_back({c + polar(r, a0), c + polar(r, a1)});
  }
  if (arc_length && style) {
    for (const DimSegment& s : arc_length_symbol(t, w, z.text_height, psi)) out.push_back(s);
  }
  if (arc_length && d.arc_has_leader && r > k1 + kTiny) out.push_back({c + polar(k1, tau), c + polar(r, tau)});
}

void ordinate_geometry(const Dimension& d, std::vector<DimSegment>& out) {
  const Point2 f = d.dim_line_point, l = d.ext1;
  const Point2 corner = d.ordinate_x ? Point2{f.x, l.y} : Point2{l.x, f.y};
  out.push_back({f, corner});
  out.push_back({corner, l});
}

void jog_geometry(const Dimension& d, const StyleSizes& z, std::vector<DimSegment>& out) {
  const Point2 p = d.ext1, o = d.jog_center;
  const double hj = std::max(len(o - p), kTiny);
  const Point2 u = (p - o) * (1.0 / hj);
  const Point2 n = d.ext2 - o;
  const Point2 v = len(n) > kTiny ? o + u * std::clamp(n.dot(u), 0.15 * hj, 0.85 * hj) : (o + p) * 0.5;
  const double j = std::max(std::min(std::max(d.text_height, 2.5) * 0.75, 0.2 * hj), 1e-6);
  const Point2 rj = u * j;
  const Point2 zz = v + perp(u) * (1.2 * j);
  const Point2 end = z.has_style ? p - u * std::min(z.arrow, len(v + rj - p)) : p;
  out.push_back({o, v - rj});
  out.push_back({v - rj, zz});
  out.push_back({zz, v + rj});
  out.push_back({v + rj, end});
  const Point2 t = d.text_midpoint();
  if (len(d.third - t) > len(d.third - p)) out.push_back({p, t});
}

void inspection_frame(const Dimension& d, double w, double h, std::vector<DimSegment>& out) {
  if (!d.inspection || d.inspection_shape == InspectionShape::None || w <= kTiny || h <= kTiny) return;
  const Point2 f = d.text_midpoint();
  const double psi = d.text_rotation * kDegToRad;
  const Point2 dir{std::cos(psi), std::sin(psi)}, n = perp(dir);
  const double e = 0.35 * h, a = w + e, b = h + e;
  const Point2 bl = f - dir * a - n * b, br = f + dir * a - n * b, tr = f + dir * a + n * b, tl = f - dir * a + n * b;
  if (d.inspection_shape == InspectionShape::Angular) {
    const Point2 right = f + dir * (a + b), left = f - dir * (a + b);
    for (const DimSegment s : {DimSegment{bl, br}, DimSegment{br, right}, DimSegment{right, tr}, DimSegment{tr, tl},
                               DimSegment{tl, left}, DimSegment{left, bl}}) {
      out.push_back(s);
    }
    return;
  }
  out.push_back({bl, br});
  out.push_back({tl, tr});
  const auto half_circle = [&](double offset, double phi0) {
    for (int i = 0; i < 12; ++i) {
      const double p0 = phi0 + i * kPi / 12.0, p1 = phi0 + (i + 1) * kPi / 12.0;
      out.push_back({f + dir * (offset + b * std::cos(p0)) + n * (b * std::sin(p0)),
                     f + dir * (offset + b * std::cos(p1)) + n * (b * std::sin(p1))});
    }
  };
  half_circle(a, -kPi / 2.0);
  half_circle(-a, kPi / 2.0);
}

}  // namespace

void push_arrowhead(std::vector<ArrowTriangle>& out, double a, Point2 p, Point2 u) {
  if (len(u) < 1e-12) return;
  const Point2 uu = unit(u);
  const Point2 base = p + uu * a;
  const Point2 side = perp(uu) * (a / 6.0);
  out.push_back({p, base + side, base - side});
}

std::vector<DimSegment> arc_length_symbol(Point2 t, double half_width, double h, double psi) {
  const Point2 dir{std::cos(psi), std::sin(psi)};
  const double rho = 0.8167 * h;
  const Point2 zc = t + dir * (-0.17 * h - half_width - rho) - perp(dir) * (0.389 * h);
  std::vector<DimSegment> out;
  out.reserve(24);
  for (int i = 0; i < 24; ++i) {
    const double a0 = psi + i * kPi / 24.0, a1 = psi + (i + 1) * kPi / 24.0;
    out.push_back({zc + polar(rho, a0), zc + polar(rho, a1)});
  }
  return out;
}

std::pair<double, double> dimension_text_size(const Dimension& d, const DimensionStyle* style) {
  if (const auto known = d.text_half_extents()) return *known;
  double h = 0.0;
  if (style) {
    const double base = style->text.text_height > 1e-6 ? style->text.text_height : std::max(d.text_height, 0.001);
    h = base * (style->fit.overall_scale > 1e-6 ? style->fit.overall_scale : 1.0);
  } else {
    h = d.text_height > 0.0 ? d.text_height : 2.5;
  }
  const std::string text = core::document::inspection_text(d, core::document::dimension_text(d, style));
  if (const auto w = text_metrics::text_width_ink(text_metrics::kProportionalFont, text)) {
    const double top = text_metrics::ink_top(text_metrics::kProportionalFont, text).value_or(1.0);
    const double bottom = text_metrics::ink_bottom(text_metrics::kProportionalFont, text).value_or(0.0);
    return {h * *w / 2.0, h * std::max(top - bottom, 1.0) / 2.0};
  }
  const double n = static_cast<double>(std::max<std::size_t>(kit::utf8::code_point_count(text), 1));
  return {n * h * 0.55 / 2.0, 0.6 * h};
}

std::vector<DimSegment> compute_dimension_geometry(const Dimension& d, const DimensionStyle* style,
                                                   bool arrow_outlines) {
  const StyleSizes z = style_sizes(d, style);
  const auto [w, h] = dimension_text_size(d, style);
  std::vector<DimSegment> out;
  switch (d.kind) {
    case DimensionKind::Rotated:
    case DimensionKind::Aligned: linear_geometry(d, style, z, w, h, out); break;
    case DimensionKind::Diametric: diameter_geometry(d, style, z, w, out); break;
    case DimensionKind::Radial: radius_geometry(d, style, z, w, out); break;
    case DimensionKind::Angular:
    case DimensionKind::Angular3Point:
    case DimensionKind::ArcLength: angular_geometry(d, style, z, w, out); break;
    case DimensionKind::Ordinate: ordinate_geometry(d, out); break;
  }
  if (d.jogged) jog_geometry(d, z, out);
  if (arrow_outlines && style) {
    for (const ArrowTriangle& a : dimension_arrowheads(d, *style)) {
      out.push_back({a.tip, a.base1});
      out.push_back({a.base1, a.base2});
      out.push_back({a.base2, a.tip});
    }
  }
  inspection_frame(d, w, h, out);
  return out;
}

std::vector<ArrowTriangle> dimension_arrowheads(const Dimension& d, const DimensionStyle& style) {
  const StyleSizes z = style_sizes(d, &style);
  const double a = z.arrow;
  std::vector<ArrowTriangle> out;
  const Point2 t = d.text_midpoint();
  switch (d.kind) {
    case DimensionKind::Rotated:
    case DimensionKind::Aligned: {
      const core::document::DimensionLine line = core::document::line_points(d);
      const double raw = len(line.end - line.start);
      const double dl = std::max(raw, kTiny);
      const Point2 dir = (line.end - line.start) * (1.0 / dl);
      const bool not_fit = 2.0 * a > dl && raw >= kTiny;
      push_arrowhead(out, a, line.start, (d.flip_arrow_1 != not_fit) ? dir * -1.0 : dir);
      push_arrowhead(out, a, line.end, (not_fit != d.flip_arrow_2) ? dir : dir * -1.0);
      break;
    }
    case DimensionKind::Diametric: {
      const Point2 c = d.third;
      const double e = len(c - t), r = std::max(len(c - d.dim_line_point), kTiny);
      if (diameter_landing(d, &style)) {
        const double w = dimension_text_size(d, &style).first;
        const double sigma = c.x <= t.x ? 1.0 : -1.0;
        const Point2 s{t.x - (z.gap + w) * sigma - sigma * a, t.y};
        const Point2 q = c + unit(s - c) * r;
        push_arrowhead(out, a, q, s - q);
        break;
      }
      const Point2 v = e <= kTiny ? Point2{1.0, 0.0} : unit(t - c);
      const double inward = e <= r ? -1.0 : 1.0;
      push_arrowhead(out, a, c + v * r, v * inward);
      push_arrowhead(out, a, c - v * r, v * -inward);
      break;
    }
    case DimensionKind::Radial: {
      if (d.jogged) {
        push_arrowhead(out, a, d.ext1, d.jog_center - d.ext1);
        break;
      }
      const Point2 c = d.ext1;
      const double e = len(c - t), r = std::max(len(c - d.dim_line_point), kTiny);
      if (radius_landing(d, &style)) {
        const double w = dimension_text_size(d, &style).first;
        const Point2 s{radius_landing_x(d, z, w).first, t.y};
        const Point2 q = c + unit(s - c) * r;
        push_arrowhead(out, a, q, s - q);
        break;
      }
      const Point2 m = unit(t - c);
      push_arrowhead(out, a, c + m * r, e <= r ? m * -1.0 : m);
      break;
    }
    case DimensionKind::Ordinate: break;
    case DimensionKind::Angular:
    case DimensionKind::Angular3Point:
    case DimensionKind::ArcLength: {
      const Point2 c = d.third;
      const double r = std::max(len(c - t), kTiny);
      const auto [theta1, sweep] = arc_sweep(d, false);
      const double sigma = sweep >= 0.0 ? 1.0 : -1.0;
      const double theta_e = theta1 + sweep;
      push_arrowhead(out, a, c + polar(r, theta1), Point2{-std::sin(theta1), std::cos(theta1)} * sigma);
      push_arrowhead(out, a, c + polar(r, theta_e), Point2{std::sin(theta_e), -std::cos(theta_e)} * sigma);
      break;
    }
  }
  return out;
}

kit::Result<const DimensionStyle*, std::string> current_dimension_style(
    const core::document::DimensionStyleTable& table) {
  if (table.override_style) return &*table.override_style;
  if (!table.styles.empty()) {
    if (const auto it = table.styles.find(table.current); it != table.styles.end()) return &it->second;
    if (const auto it = table.styles.find("Standard"); it != table.styles.end()) return &it->second;
  }
  return kit::Err(std::string("Standard style must exist"));
}

}  // namespace orvo::cad::entities
