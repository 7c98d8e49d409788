// Geometry builtins: points as lists of numbers, the UCS through the host's UCS variables.

#include <wirra/builtins/handlers.hpp>

#include <wirra/builtins/registry.hpp>
#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/printer.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace wirra::builtins {
namespace {

using P3 = std::array<double, 3>;

const Value& arg(std::span<const Value> args, std::size_t n) { return n < args.size() ? args[n] : detail::nil_value(); }

// A list of three or more elements.
bool has_third(const Value& v) { return v.is_cons() && v.cdr().is_cons() && v.cdr().cdr().is_cons(); }

Value reals(std::initializer_list<double> xs) {
  std::vector<Value> out;
  for (double x : xs) out.push_back(Value::real(x));
  return list_from_values(out);
}

Value p3(const P3& p) { return reals({p[0], p[1], p[2]}); }

P3 ucs_var_point(Interp& interp, std::string_view name) {
  auto v = interp.host->getvar(name);
  if (!v) return {0, 0, 0};
  auto p = point3_arg(*v);
  return p ? *p : P3{0, 0, 0};
}

P3 unit_or_zero(P3 v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len < 1e-15) return {0, 0, 0};
  return {v[0] / len, v[1] / len, v[2] / len};
}

struct UcsFrame {
  P3 origin, x, y, z;
};

UcsFrame ucs_frame(Interp& interp) {
  UcsFrame f;
  f.origin = ucs_var_point(interp, "UCSORG");
  f.x = unit_or_zero(ucs_var_point(interp, "UCSXDIR"));
  f.y = unit_or_zero(ucs_var_point(interp, "UCSYDIR"));
  f.z = {f.x[1] * f.y[2] - f.x[2] * f.y[1], f.x[2] * f.y[0] - f.x[0] * f.y[2], f.x[0] * f.y[1] - f.x[1] * f.y[0]};
  return f;
}

double dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The code of a coordinate system: 0..4, 5 for an entity name.
[[nodiscard]] kit::Result<int, LispError> cs_code(const Value& v) {
  if (v.tag() == Tag::Int && v.as_int() >= 0 && v.as_int() <= 4) return v.as_int();
  if (v.tag() == Tag::Ename) return 5;
  return kit::Err(LispError::msg("bad argument type: " + value_to_text(v)));
}

LispError cs_unavailable(int code) {
  return LispError::msg(code == 5 ? "no drawing host: entity ECS transformation unavailable"
                                  : "no drawing host: ECS/DCS/PSDCS transformation unavailable");
}

}  // namespace

LispResult polar(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(auto p, point2_arg(arg(args, 0)));
  KIT_TRY_ASSIGN(double a, number_to_real(arg(args, 1)));
  KIT_TRY_ASSIGN(double d, number_to_real(arg(args, 2)));
  const double x = p[0] + d * std::cos(a);
  const double y = p[1] + d * std::sin(a);
  if (has_third(args[0])) return list_from_values({Value::real(x), Value::real(y), args[0].cdr().cdr().car()});
  return reals({x, y});
}

LispResult angle(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(auto a, point2_arg(arg(args, 0)));
  KIT_TRY_ASSIGN(auto b, point2_arg(arg(args, 1)));
  double t = std::atan2(b[1] - a[1], b[0] - a[0]);
  if (t < 0.0) t += 2.0 * std::numbers::pi;
  return Value::real(t);
}

LispResult distance(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(auto a, point2_arg(args[0]));
  KIT_TRY_ASSIGN(auto b, point2_arg(args[1]));
  double d2 = (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]);
  if (has_third(args[0]) && has_third(args[1])) {
    const Value& za = args[0].cdr().cdr().car();
    const Value& zb = args[1].cdr().cdr().car();
    if (za.is_number() && zb.is_number()) d2 += (zb.number() - za.number()) * (zb.number() - za.number());
  }
  return Value::real(std::sqrt(d2));
}

LispResult inters(Interp&, std::span<const Value> args) {
  if (args.size() < 4) return kit::Err(too_few_arguments());
  std::array<P3, 4> p{};
  bool any_3d = false;
  for (std::size_t k = 0; k < 4; ++k) {
    KIT_TRY_ASSIGN(p[k], point3_arg(args[k]));
    any_3d = any_3d || has_third(args[k]);
  }
  const bool onseg = args.size() < 5 || args[4].truthy();
  const double d1x = p[1][0] - p[0][0], d1y = p[1][1] - p[0][1];
  const double d2x = p[3][0] - p[2][0], d2y = p[3][1] - p[2][1];
  const double b = d1x * d2y - d1y * d2x;
  if (std::fabs(b) < 1e-15) return Value::nil();
  const double ex = p[2][0] - p[0][0], ey = p[2][1] - p[0][1];
  const double t = (ex * d2y - ey * d2x) / b;
  const double s = (ex * d1y - ey * d1x) / b;
  if (onseg && (t < 0.0 || t > 1.0 || s < 0.0 || s > 1.0)) return Value::nil();
  const double za = p[0][2] + t * (p[1][2] - p[0][2]);
  const double zb = p[2][2] + s * (p[3][2] - p[2][2]);
  if (std::fabs(za - zb) > 1e-9) return Value::nil();
  const double x = p[0][0] + t * d1x;
  const double y = p[0][1] + t * d1y;
  return any_3d ? reals({x, y, za}) : reals({x, y});
}

LispResult trans(Interp& interp, std::span<const Value> args) {
  if (args.size() < 3) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(P3 p, point3_arg(args[0]));
  KIT_TRY_ASSIGN(int from, cs_code(args[1]));
  KIT_TRY_ASSIGN(int to, cs_code(args[2]));
  const bool displacement = args.size() > 3 && args[3].truthy();
  if (from >= 2) return kit::Err(cs_unavailable(from));
  if (from == 1) {
    const UcsFrame f = ucs_frame(interp);
    P3 w{};
    for (int k = 0; k < 3; ++k) w[k] = (displacement ? 0.0 : f.origin[k]) + p[0] * f.x[k] + p[1] * f.y[k] + p[2] * f.z[k];
    p = w;
  }
  if (to >= 2) return kit::Err(cs_unavailable(to));
  if (to == 1) {
    const UcsFrame f = ucs_frame(interp);
    P3 v = p;
    if (!displacement) {
      for (int k = 0; k < 3; ++k) v[k] -= f.origin[k];
    }
    p = {dot(v, f.x), dot(v, f.y), dot(v, f.z)};
  }
  return has_third(args[0]) ? reals({p[0], p[1], p[2]}) : reals({p[0], p[1]});
}

LispResult acet_calc_round(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(double v, number_to_real(arg(args, 0)));
  KIT_TRY_ASSIGN(double step, number_to_real(arg(args, 1)));
  if (step == 0.0) return Value::real(v);
  return Value::real(std::round(v / step) * step);
}

LispResult acet_geom_vector_add(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(P3 a, point3_arg(arg(args, 0)));
  KIT_TRY_ASSIGN(P3 b, point3_arg(arg(args, 1)));
  return p3({a[0] + b[0], a[1] + b[1], a[2] + b[2]});
}

LispResult acet_geom_vector_scale(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(P3 a, point3_arg(arg(args, 0)));
  KIT_TRY_ASSIGN(double f, number_to_real(arg(args, 1)));
  return p3({a[0] * f, a[1] * f, a[2] * f});
}

LispResult acet_geom_delta_vector(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(P3 a, point3_arg(arg(args, 0)));
  KIT_TRY_ASSIGN(P3 b, point3_arg(arg(args, 1)));
  return p3({b[0] - a[0], b[1] - a[1], b[2] - a[2]});
}

LispResult acet_geom_midpoint(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(P3 a, point3_arg(arg(args, 0)));
  KIT_TRY_ASSIGN(P3 b, point3_arg(arg(args, 1)));
  return p3({(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0});
}

LispResult acet_geom_unit_vector(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(P3 a, point3_arg(arg(args, 0)));
  KIT_TRY_ASSIGN(P3 b, point3_arg(arg(args, 1)));
  const P3 d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double len2 = dot(d, d);
  if (!(len2 > 0.0)) return p3({0, 0, 0});
  const double len = std::sqrt(len2);
  return p3({d[0] / len, d[1] / len, d[2] / len});
}

LispResult acet_geom_z_axis(Interp&, std::span<const Value>) { return p3({0, 0, 1}); }

LispResult acet_geom_list_extents(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::vector<Value> items, list_to_vec(interp, arg(args, 0)));
  if (items.empty()) return Value::nil();
  P3 lo{HUGE_VAL, HUGE_VAL, HUGE_VAL};
  P3 hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  bool all_3d = true;
  for (const Value& item : items) {
    KIT_TRY_ASSIGN(P3 p, point3_arg(item));
    all_3d = all_3d && has_third(item);
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::fmin(lo[k], p[k]);
      hi[k] = std::fmax(hi[k], p[k]);
    }
  }
  if (all_3d) return list_from_values({p3(lo), p3(hi)});
  return list_from_values({reals({lo[0], lo[1]}), reals({hi[0], hi[1]})});
}

}  // namespace wirra::builtins
