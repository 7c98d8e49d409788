#include <orvo/core/document/dimension_text.hpp>

#include <orvo/core/document/text_utils.hpp>

#include <orvo/cad/mtext_layout.hpp>
#include <orvo/cad/shx/shx.hpp>
#include <orvo/cad/shx_extents.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/text_metrics.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace orvo::core::document {

using cad::entities::Dimension;
using cad::entities::DimensionKind;
using cad::entities::Point2;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double angle_around(Point2 p, Point2 c) { return std::atan2(p.y - c.y, p.x - c.x); }

double wrap_two_pi(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0) r += kTwoPi;
  if (r >= kTwoPi) r -= kTwoPi;
  return r;
}

bool is_angular(DimensionKind k) { return k == DimensionKind::Angular || k == DimensionKind::Angular3Point; }

// Halves away from zero.
double round_to_step(double x, double step) { return std::round(x / step) * step; }

void strip_trailing_zeros(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
}

void apply_separator(std::string& s, char32_t sep) {
  if (sep == U'\0' || sep == U'.') return;
  std::string replacement;
  kit::utf8::append(replacement, sep);
  std::string out;
  for (char c : s) {
    if (c == '.') out += replacement;
    else out += c;
  }
  s = std::move(out);
}

std::string scientific(double x, int precision) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision);
  std::string s(buf, res.ptr);
  // "1.23e+03" -> "1.23e3", "4.50e-02" -> "4.50e-2"
  const std::size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e + 1);
  bool negative = false;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    negative = exponent[0] == '-';
    exponent.erase(0, 1);
  }
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return mantissa + "e" + (negative ? "-" : "") + exponent;
}

struct Fraction {
  std::uint64_t whole = 0, numerator = 0, denominator = 1;
};

Fraction to_fraction(double x, int precision) {
  std::uint64_t d = std::uint64_t{1} << precision;
  const std::uint64_t t = kit::saturating_cast<std::uint64_t>(std::round(std::abs(x) * static_cast<double>(d)));
  Fraction f{t / d, t % d, d};
  if (precision > 0 && f.numerator != 0) {
    while (f.numerator % 2 == 0) {
      f.numerator /= 2;
      f.denominator /= 2;
    }
  }
  return f;
}

std::string architectural(double x, int precision, std::uint8_t zin) {
  const Fraction f = to_fraction(x, precision);
  const std::uint64_t feet = f.whole / 12, inches = f.whole % 12;
  const bool z = ((zin & 3) == 0 || (zin & 3) == 3) && f.whole < 12;
  const bool keep_zero_inches = (zin & 1) != 0;
  std::string s;
  if (x < 0) s += '-';
  const auto finish = [&] {
    if (s.empty() || s == "-") s += "0\"";
    return s;
  };
  if (!z) {
    s += std::to_string(feet) + "'";
    if (f.numerator == 0 && inches == 0 && !keep_zero_inches) return finish();
    s += '-';
  }
  if (z && f.numerator == 0 && inches == 0 && !keep_zero_inches) return finish();
  if (inches != 0 || !z || f.numerator == 0) {
    s += std::to_string(inches);
    if (f.numerator == 0) {
      s += '"';
      return finish();
    }
    s += ' ';
  }
  s += std::to_string(f.numerator) + "/" + std::to_string(f.denominator) + "\"";
  return finish();
}

std::string fractional(double x, int precision) {
  const Fraction f = to_fraction(x, precision);
  std::string s;
  if (x < 0) s += '-';
  if (f.whole != 0 || f.numerator == 0) s += std::to_string(f.whole);
  if (f.numerator == 0) return s;
  if (f.whole != 0) s += ' ';
  s += std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
  return s;
}

std::string decimal(double x, int precision, std::uint8_t zin, char32_t sep) {
  std::string s = kit::fixed(x, precision);
  if (zin & 8) strip_trailing_zeros(s);
  if ((zin & 4) && s.size() > 1) {
    if (s.rfind("0.", 0) == 0) {
      s.erase(0, 1);
    } else if (s.size() > 2 && s.rfind("-0.", 0) == 0) {
      s.erase(1, 1);
    }
  }
  apply_separator(s, sep);
  return s;
}

LinearUnitFormat unit_from_dxf(double code) {
  switch (static_cast<int>(code)) {
    case 1: return LinearUnitFormat::Scientific;
    case 2: return LinearUnitFormat::Decimal;
    case 3: return LinearUnitFormat::Engineering;
    case 4: return LinearUnitFormat::Architectural;
    case 5: return LinearUnitFormat::Fractional;
    case 6: return LinearUnitFormat::WindowsDesktop;
    default: return LinearUnitFormat::Decimal;
  }
}

std::optional<double> override_of(const Dimension& d, std::int16_t code) {
  const auto it = d.style_overrides.find(code);
  return it == d.style_overrides.end() ? std::nullopt : std::optional<double>(it->second);
}

std::string replace_placeholders(std::string_view user_text, std::string_view number) {
  const std::string text = text_utils::strip_mtext_codes(text_utils::normalize_display_text(user_text));
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t next = text.find("<>", at);
    if (next == std::string::npos) break;
    out.append(text, at, next - at);
    out += number;
    at = next + 2;
  }
  out.append(text, at, std::string::npos);
  return out;
}

std::size_t char_count(std::string_view s) { return kit::utf8::code_point_count(s); }

// Literal + temporary string trips a false -Wrestrict in GCC 12; append instead.
std::string prefixed(std::string_view prefix, std::string_view body) {
  std::string out(prefix);
  out += body;
  return out;
}

// The measured text with the style's tolerance: "±t" after it, "+u -l" after it, or the two limits
// "upper/lower" in its place. Tolerance values use the tolerance precision.
std::string with_tolerance(const std::string& primary, double m, const DimPrimaryUnits& units,
                           const DimTolerances& tol) {
  DimPrimaryUnits tu = units;
  tu.precision = tol.precision;
  tu.rounding = 0.0;
  const auto fmt = [&](double v) { return format_linear_measurement(v, tu); };
  switch (tol.method) {
    case ToleranceMethod::Symmetrical: return primary + "\u00B1" + fmt(std::abs(tol.upper));
    case ToleranceMethod::Deviation: return primary + " +" + fmt(tol.upper) + " -" + fmt(tol.lower);
    case ToleranceMethod::Limits: {
      DimPrimaryUnits lu = units;
      lu.scale_factor = 1.0;
      lu.rounding = 0.0;
      const double base = std::isfinite(units.scale_factor) && units.scale_factor > 1e-9 ? m * units.scale_factor : m;
      return format_linear_measurement(base + tol.upper, lu) + "/" + format_linear_measurement(base - tol.lower, lu);
    }
    case ToleranceMethod::None:
    case ToleranceMethod::Basic: break;
  }
  return primary;
}

}  // namespace

DimensionLine line_points(const Dimension& d) {
  const Point2 p1 = d.ext1, p2 = d.ext2, dl = d.dim_line_point;
  const double r = d.rotation;
  double n = std::fmod(r, 180.0);
  if (n < 0) n += 180.0;
  const bool aligned = d.kind == DimensionKind::Aligned;
  const bool oblique = aligned || (n >= 1 && n <= 179 && std::abs(n - 90.0) >= 1);
  if (!oblique) {
    const bool vertical = std::abs(r - 90) < 1 || std::abs(r - 270) < 1 ||
                          (std::abs(p1.x - p2.x) < 0.001 && std::abs(p1.y - p2.y) > 0.001);
    if (vertical) return {{dl.x, p1.y}, {dl.x, p2.y}, false};
    return {{p1.x, dl.y}, {p2.x, dl.y}, false};
  }
  const Point2 u = p2 - p1;
  const double len = std::max(u.length(), 1e-9);
  const Point2 nrm{-u.y / len, u.x / len};
  const Point2 o = nrm * (dl - p1).dot(nrm);
  return {p1 + o, p2 + o, true};
}

double measurement(const Dimension& d) {
  const Point2 p1 = d.ext1, p2 = d.ext2, c = d.third, dl = d.dim_line_point;
  switch (d.kind) {
    case DimensionKind::Rotated: {
      const double a = d.rotation * kDegToRad;
      const double m = std::abs((p2 - p1).dot({std::cos(a), std::sin(a)}));
      if (m > 1e-9 || (p2 - p1).length() < 1e-9) return m;
      const DimensionLine line = line_points(d);
      const double len = line.start.distance(line.end);
      return len > 1e-9 ? len : m;
    }
    case DimensionKind::Aligned: return (p2 - p1).length();
    case DimensionKind::Diametric: return 2.0 * (c - dl).length();
    case DimensionKind::Radial: return d.radial_to_ext1 || d.jogged ? (c - p1).length() : (c - dl).length();
    case DimensionKind::Ordinate:
      if (d.stored_measurement) return *d.stored_measurement;
      return d.ordinate_x ? dl.x : dl.y;
    case DimensionKind::ArcLength: {
      double sweep = angle_around(p2, c) - angle_around(p1, c);
      if (sweep <= 0) sweep += kTwoPi;
      return sweep * (c - p1).length();
    }
    case DimensionKind::Angular:
    case DimensionKind::Angular3Point: {
      const double s = angle_around(p1, c);
      double g = wrap_two_pi(angle_around(p2, c) - s);
      const bool arc_set = std::abs(d.arc_point.x) >= 1e-9 || std::abs(d.arc_point.y) >= 1e-9;
      if (arc_set) {
        const double h = wrap_two_pi(angle_around(d.arc_point, c) - s);
        if (!(g >= h)) g = kTwoPi - g;
      } else if (g > std::numbers::pi) {
        g = kTwoPi - g;
      }
      return g * kRadToDeg;
    }
  }
  return 0.0;
}

std::string format_linear_measurement(double x, const DimPrimaryUnits& units) {
  const int p = std::min<int>(units.precision, 8);
  if (std::isfinite(units.scale_factor) && units.scale_factor > 1e-9) x *= units.scale_factor;
  if (std::isfinite(units.rounding) && units.rounding > 1e-9) x = round_to_step(x, units.rounding);
  switch (units.unit_format) {
    case LinearUnitFormat::Scientific: return scientific(x, p);
    case LinearUnitFormat::Engineering: {
      const double c = std::abs(x);
      const double feet = std::floor(c / 12.0);
      const double inches = c - 12.0 * feet;
      return std::string(x < 0 ? "-" : "") + kit::disp(feet) + "'-" + kit::fixed(inches, p) + "\"";
    }
    case LinearUnitFormat::Architectural:
    case LinearUnitFormat::ArchitecturalStacked: return architectural(x, p, units.zero_suppression);
    case LinearUnitFormat::Fractional:
    case LinearUnitFormat::FractionalStacked: return fractional(x, p);
    case LinearUnitFormat::Decimal:
    case LinearUnitFormat::WindowsDesktop: break;
  }
  return decimal(x, p, units.zero_suppression, units.decimal_separator);
}

std::string dimension_text(const Dimension& d, const DimensionStyle* style) {
  if (!style) return default_text(d);
  const double m = measurement(d);
  DimPrimaryUnits units = style->primary_units;
  const auto lfac_override = override_of(d, 144);
  if (lfac_override && std::isfinite(*lfac_override) && *lfac_override > 1e-9) units.scale_factor = *lfac_override;
  if (const auto dec = override_of(d, 271); dec && *dec >= 0) {
    units.precision = static_cast<std::uint8_t>(std::min(std::trunc(*dec), 255.0));
  }
  if (const auto lunit = override_of(d, 277); lunit && *lunit >= 1) units.unit_format = unit_from_dxf(*lunit);

  std::string primary;
  if (is_angular(d.kind)) {
    primary = kit::fixed(m, std::min<int>(units.angular_precision, 8));
    if (units.angular_zero_suppression & 2) strip_trailing_zeros(primary);
    apply_separator(primary, units.decimal_separator);
    primary += "\u00B0";
  } else if (d.kind == DimensionKind::Diametric) {
    primary = prefixed("\u2205", format_linear_measurement(m, units));
  } else if (d.kind == DimensionKind::Radial) {
    primary = prefixed("R", format_linear_measurement(m, units));
  } else {
    primary = format_linear_measurement(m, units);
  }

  if (!is_angular(d.kind)) primary = with_tolerance(primary, m, units, style->tolerances);
  // An empty override shows the style's prefix and suffix; applying a style writes them into the
  // override instead, so they are not added a second time there.
  if (d.user_text.empty()) primary = units.prefix + primary + units.suffix;

  if (d.user_text.empty() || d.user_text == "<>") {
    const DimAlternateUnits& alt = style->alternate_units;
    if (alt.enabled && std::isfinite(alt.multiplier) && std::abs(alt.multiplier) > 1e-12) {
      double v = m;
      if (lfac_override && std::isfinite(*lfac_override) && *lfac_override > 1e-9) {
        v = m * *lfac_override;
      } else if (std::isfinite(units.scale_factor) && units.scale_factor > 1e-9) {
        v = m * units.scale_factor;
      }
      double a = alt.multiplier * v;
      if (std::isfinite(alt.rounding) && alt.rounding > 1e-9) a = round_to_step(a, alt.rounding);
      DimPrimaryUnits alt_units = units;
      alt_units.unit_format = alt.unit_format;
      alt_units.precision = alt.precision;
      alt_units.zero_suppression = alt.zero_suppression;
      alt_units.rounding = 0.0;
      alt_units.scale_factor = 1.0;
      return primary + " [" + alt.prefix + format_linear_measurement(a, alt_units) + alt.suffix + "]";
    }
    return primary;
  }
  if (d.user_text.find("<>") != std::string::npos) return replace_placeholders(d.user_text, primary);
  return d.user_text;
}

std::string default_text(const Dimension& d) {
  const double m = measurement(d);
  if (d.user_text.empty() || d.user_text == "<>") {
    switch (d.kind) {
      case DimensionKind::Angular:
      case DimensionKind::Angular3Point: return kit::fixed(m, 1) + "\u00B0";
      case DimensionKind::Diametric: return prefixed("\u00D8", kit::fixed(m, 2));
      case DimensionKind::Radial: return prefixed("R", kit::fixed(m, 2));
      case DimensionKind::ArcLength: return prefixed("\u2312", kit::fixed(m, 2));
      case DimensionKind::Rotated:
      case DimensionKind::Aligned:
      case DimensionKind::Ordinate: break;
    }
    return kit::fixed(m, 2);
  }
  if (d.user_text.find("<>") != std::string::npos) {
    std::string number = kit::fixed(m, 2);
    strip_trailing_zeros(number);
    return replace_placeholders(d.user_text, number);
  }
  return d.user_text;
}

std::string inspection_text(const Dimension& d, std::string_view text) {
  if (!d.inspection) return std::string(text);
  std::vector<std::string> parts;
  if (d.inspection_label && !d.inspection_label->empty()) parts.push_back(*d.inspection_label);
  parts.emplace_back(text);
  if (d.inspection_rate && !d.inspection_rate->empty()) {
    std::string rate = *d.inspection_rate;
    if (rate.back() != '%') rate += '%';
    parts.push_back(std::move(rate));
  }
  if (parts.size() == 1) return std::string(text);
  std::string out = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) out += " | " + parts[i];
  return out;
}

void layout_text(Dimension& d, const TextStyleTable& text_styles, const DimensionStyleTable& dimension_styles) {
  const DimensionStyle* style = dimension_styles.get(d.style_name);
  const std::string text = inspection_text(d, dimension_text(d, style));
  if (kit::utf8::trim(text).empty()) return;

  // Text height.
  double s = 1.0;
  if (const auto o = override_of(d, 40)) {
    s = *o <= 0 ? 1.0 : *o;
  } else if (style) {
    s = style->fit.overall_scale <= 0 ? 1.0 : style->fit.overall_scale;
  }
  std::optional<double> h;
  if (const auto o = override_of(d, 140)) {
    if (*o > 0) h = s * *o;
  } else if (style && style->text.text_height > 0) {
    h = s * style->text.text_height;
  }
  if (h) {
    if (std::abs(*h - d.text_height) > 1e-9) d.text_height = *h;
  } else if (!(d.text_height > 0)) {
    d.text_height = 2.5;
  }
  const double height = d.text_height;

  // Text style: its shape font when that font is loaded, else the TrueType key of its font name.
  const TextStyle* text_style = style ? text_styles.get(style->text.text_style) : nullptr;
  if (!text_style) text_style = text_styles.get(d.style_name);
  const double k = text_style ? text_style->width_factor : 1.0;
  cad::shx::SharedFont shx_font;
  std::optional<std::string> font_key;
  if (text_style) {
    const std::string font = kit::utf8::to_lower(text_font_or_default(text_style->font));
    if (font.find(".shx") != std::string::npos && cad::shx::is_font_loaded(font)) shx_font = cad::shx::lookup_font(font);
    font_key = cad::text_metrics::resolve_ttf_font(text_style->font);
  }

  // Two-line alternate text: measure the longer line.
  std::string_view part = text;
  double line_factor = 1.0;
  if (!text.empty() && text.back() == ']') {
    const std::size_t at = text.rfind(" [");
    if (at != std::string::npos) {
      const std::string_view primary = std::string_view(text).substr(0, at);
      const std::string_view alternate = std::string_view(text).substr(at + 1);
      part = char_count(alternate) > char_count(primary) ? alternate : primary;
      line_factor = 2.0;
    }
  }
  d.text_stats = {1, static_cast<std::uint32_t>(std::max<std::size_t>(char_count(text), 1))};

  double width = 0.0;
  double half_height = 0.0;
  const std::string_view metrics_font = font_key ? std::string_view(*font_key) : cad::text_metrics::kProportionalFont;
  if (shx_font) {
    width = cad::shx::measure_text(*shx_font, part, height, k);
    const double descender = cad::text_has_descender(part) && shx_font->above != 0
                                 ? static_cast<double>(shx_font->below) * height / shx_font->above
                                 : 0.0;
    half_height = (height * line_factor + descender) * 0.5;
  } else if (const auto measured = cad::text_metrics::text_width(metrics_font, part)) {
    width = k * *measured * height;
    double ratio = 0.296;
    if (const auto m = cad::text_metrics::metrics_for_font(metrics_font)) {
      ratio = m->descent;
    } else if (const auto p = cad::text_metrics::metrics_for_font(cad::text_metrics::kProportionalFont)) {
      ratio = p->descent;
    }
    const double descender = cad::text_has_descender(part) ? ratio * height : 0.0;
    half_height = (height * line_factor + descender) * 0.5;
  } else {
    const double chars = static_cast<double>(std::max<std::size_t>(char_count(part), 1));
    width = k * chars * height * 0.55;
    half_height = height * 0.6;
  }
  d.text_box_valid = true;
  d.text_half_width = width * 0.5;
  d.text_half_height = half_height;
}

}  // namespace orvo::core::document
