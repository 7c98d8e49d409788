// Drawing-host builtins: check and convert the arguments, call the one host operation, return
// its answer unchanged. ssname, ssmemb, textbox, acad_strlsort, regapp and xdsize answer
// themselves.

#include <wirra/builtins/handlers.hpp>

#include <wirra/builtins/registry.hpp>
#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/num.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>

namespace wirra::builtins {
namespace {

CadHost& host(Interp& interp) { return *interp.host; }

[[nodiscard]] kit::Result<std::uint64_t, LispError> ename_of(const Value& v) {
  if (v.tag() != Tag::Ename) return kit::Err(bad_argument("lentityp ", v));
  return v.as_ename();
}

[[nodiscard]] kit::Result<std::uint64_t, LispError> curve_of(const Value& v) {
  if (v.tag() != Tag::Ename) return kit::Err(LispError::msg("unable to get ObjectID: " + value_to_text(v)));
  return v.as_ename();
}

[[nodiscard]] kit::Result<std::string_view, LispError> text_of(const Value& v) {
  if (v.tag() != Tag::Str) return kit::Err(bad_argument("stringp ", v));
  return v.as_str();
}

// An integer as it is, a real truncated and clamped (NaN 0), anything else absent.
std::optional<std::int32_t> int_or_real(const Value& v) {
  if (v.tag() == Tag::Int) return v.as_int();
  if (v.tag() == Tag::Real) return kit::saturating_cast<std::int32_t>(v.as_real());
  return std::nullopt;
}

[[nodiscard]] kit::Result<HostPoint, LispError> point_of(const Value& v) {
  KIT_TRY_ASSIGN(auto p, point2_arg(v));
  return HostPoint{p[0], p[1]};
}

[[nodiscard]] kit::Result<HostPoint, LispError> two_reals(const Interp& interp, const Value& v) {
  KIT_TRY_ASSIGN(auto p, parse_point2(interp, v));
  return HostPoint{p.first, p.second};
}

const Value& arg(std::span<const Value> args, std::size_t n) { return n < args.size() ? args[n] : detail::nil_value(); }

}  // namespace

LispResult command(Interp& interp, std::span<const Value> args) { return host(interp).command(args); }
LispResult command_s(Interp& interp, std::span<const Value> args) { return host(interp).command_s(args); }
LispResult entlast(Interp& interp, std::span<const Value>) { return host(interp).entlast(); }
LispResult ssget(Interp& interp, std::span<const Value> args) { return host(interp).ssget(args); }
LispResult namedobjdict(Interp& interp, std::span<const Value>) { return host(interp).namedobjdict(); }
LispResult layoutlist(Interp& interp, std::span<const Value>) { return host(interp).layoutlist(); }
LispResult vports(Interp& interp, std::span<const Value>) { return host(interp).vports(); }
LispResult ssgetfirst(Interp& interp, std::span<const Value>) { return host(interp).ssgetfirst(); }

LispResult entmake(Interp& interp, std::span<const Value> args) { return host(interp).entmake(arg(args, 0)); }
LispResult entmakex(Interp& interp, std::span<const Value> args) { return host(interp).entmakex(arg(args, 0)); }
LispResult entmod(Interp& interp, std::span<const Value> args) { return host(interp).entmod(arg(args, 0)); }

LispResult entget(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::uint64_t id, ename_of(arg(args, 0)));
  std::vector<std::string> apps;
  if (auto items = list_to_vec(interp, arg(args, 1))) {
    for (const Value& v : *items) {
      if (v.tag() == Tag::Str) apps.emplace_back(v.as_str());
    }
  }
  if (apps.empty()) return host(interp).entget(id);
  return host(interp).entget_apps(id, apps);
}

LispResult entdel(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::uint64_t id, ename_of(arg(args, 0)));
  return host(interp).entdel(id);
}

LispResult entnext(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return host(interp).entnext(std::nullopt);
  KIT_TRY_ASSIGN(std::uint64_t id, ename_of(args[0]));
  return host(interp).entnext(id);
}

LispResult entupd(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::uint64_t id, ename_of(arg(args, 0)));
  return host(interp).entupd(id);
}

LispResult handent(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string_view h, text_of(arg(args, 0)));
  return host(interp).handent(h);
}

LispResult snvalid(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string_view name, text_of(arg(args, 0)));
  return host(interp).snvalid(name);
}

LispResult redraw(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return Value::nil();
  KIT_TRY_ASSIGN(std::uint64_t id, ename_of(args[0]));
  return host(interp).redraw(id, int_or_real(arg(args, 1)).value_or(1));
}

LispResult ssadd(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return host(interp).ssadd(0, std::nullopt);
  KIT_TRY_ASSIGN(std::uint64_t id, ename_of(args[0]));
  if (args.size() == 1) return host(interp).ssadd(id, std::nullopt);
  return host(interp).ssadd(id, args[1]);
}

LispResult ssdel(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::uint64_t id, ename_of(arg(args, 0)));
  return host(interp).ssdel(id, arg(args, 1));
}

LispResult sslength(Interp& interp, std::span<const Value> args) { return host(interp).sslength(arg(args, 0)); }

LispResult ssname(Interp&, std::span<const Value> args) {
  const Value& index = arg(args, 1);
  std::uint64_t at = 0;
  if (index.tag() == Tag::Int) {
    at = static_cast<std::uint64_t>(static_cast<std::int64_t>(index.as_int()));
  } else if (index.tag() == Tag::Real) {
    at = kit::saturating_cast<std::uint64_t>(index.as_real());
  } else {
    return kit::Err(bad_argument("numberp: ", index));
  }
  const Value& set = arg(args, 0);
  if (set.tag() != Tag::Pickset) return kit::Err(bad_argument("lswirra ", set));
  const auto& names = set.as_pickset()->names;
  if (at < names.size()) return Value::ename(names[at]);
  return Value::nil();
}

LispResult ssmemb(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::uint64_t id, ename_of(arg(args, 0)));
  const Value& set = arg(args, 1);
  if (set.tag() != Tag::Pickset) return kit::Err(bad_argument("lswirra ", set));
  const auto& names = set.as_pickset()->names;
  if (std::find(names.begin(), names.end(), id) != names.end()) return Value::ename(id);
  return Value::nil();
}

LispResult sssetfirst(Interp& interp, std::span<const Value> args) {
  std::optional<Value> grips = args.size() > 0 ? std::optional<Value>(args[0]) : std::nullopt;
  std::optional<Value> picks = args.size() > 1 ? std::optional<Value>(args[1]) : std::nullopt;
  return host(interp).sssetfirst(std::move(grips), std::move(picks));
}

LispResult tblnext(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string_view table, text_of(arg(args, 0)));
  return host(interp).tblnext(table, args.size() > 1 && args[1].truthy());
}

LispResult tblsearch(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string_view table, text_of(arg(args, 0)));
  KIT_TRY_ASSIGN(std::string_view name, text_of(arg(args, 1)));
  return host(interp).tblsearch(table, name);
}

LispResult tblobjname(Interp& interp, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view table, text_of(args[0]));
  KIT_TRY_ASSIGN(std::string_view name, text_of(args[1]));
  return host(interp).tblobjname(table, name);
}

LispResult dictsearch(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::uint64_t dict, ename_of(arg(args, 0)));
  KIT_TRY_ASSIGN(std::string_view key, text_of(arg(args, 1)));
  return host(interp).dictsearch(dict, key);
}

LispResult dictnext(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::uint64_t dict, ename_of(arg(args, 0)));
  if (args.size() < 2) return host(interp).dictnext(dict, std::nullopt);
  KIT_TRY_ASSIGN(std::string_view key, text_of(args[1]));
  return host(interp).dictnext(dict, key);
}

LispResult dictadd(Interp& interp, std::span<const Value> args) {
  if (args.size() < 3) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::uint64_t dict, ename_of(args[0]));
  KIT_TRY_ASSIGN(std::string_view key, text_of(args[1]));
  KIT_TRY_ASSIGN(std::uint64_t object, ename_of(args[2]));
  return host(interp).dictadd(dict, key, object);
}

LispResult dictremove(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::uint64_t dict, ename_of(arg(args, 0)));
  KIT_TRY_ASSIGN(std::string_view key, text_of(arg(args, 1)));
  return host(interp).dictremove(dict, key);
}

LispResult layout(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return host(interp).layout(std::nullopt);
  KIT_TRY_ASSIGN(std::string_view name, text_of(args[0]));
  return host(interp).layout(name);
}

LispResult getvar(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string_view name, text_of(arg(args, 0)));
  return host(interp).getvar(name);
}

LispResult setvar(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string_view name, text_of(arg(args, 0)));
  return host(interp).setvar(name, arg(args, 1));
}

LispResult getcfg(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view name, text_of(args[0]));
  return host(interp).getcfg(name);
}

LispResult setcfg(Interp& interp, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view name, text_of(args[0]));
  KIT_TRY_ASSIGN(std::string_view value, text_of(args[1]));
  return host(interp).setcfg(name, value);
}

LispResult menucmd(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view text, text_of(args[0]));
  return host(interp).menucmd(text);
}

LispResult help(Interp& interp, std::span<const Value> args) {
  std::array<std::optional<std::string_view>, 3> texts;
  for (std::size_t k = 0; k < 3 && k < args.size(); ++k) {
    KIT_TRY_ASSIGN(texts[k], text_of(args[k]));
  }
  return host(interp).help(texts[0], texts[1], texts[2]);
}

LispResult osnap(Interp& interp, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(HostPoint p, point_of(args[0]));
  KIT_TRY_ASSIGN(std::string_view mode, text_of(args[1]));
  return host(interp).osnap(p, mode);
}

LispResult grdraw(Interp& interp, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(HostPoint from, point_of(args[0]));
  KIT_TRY_ASSIGN(HostPoint to, point_of(args[1]));
  return host(interp).grdraw(from, to, int_or_real(arg(args, 2)), args.size() > 3 && args[3].truthy());
}

LispResult grtext(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return host(interp).grtext(std::nullopt, "", false);
  std::string_view text;
  if (args.size() > 1) {
    KIT_TRY_ASSIGN(text, text_of(args[1]));
  }
  return host(interp).grtext(int_or_real(args[0]), text, args.size() > 2 && args[2].truthy());
}

LispResult grread(Interp& interp, std::span<const Value> args) {
  return host(interp).grread(args.size() > 0 && args[0].truthy(), args.size() > 1 && args[1].truthy(),
                             int_or_real(arg(args, 2)));
}

namespace {
template <class Op>
LispResult curve0(Interp& interp, std::span<const Value> args, Op op) {
  KIT_TRY_ASSIGN(std::uint64_t id, curve_of(arg(args, 0)));
  return (host(interp).*op)(id);
}
template <class Op>
LispResult curve_real(Interp& interp, std::span<const Value> args, Op op) {
  KIT_TRY_ASSIGN(std::uint64_t id, curve_of(arg(args, 0)));
  KIT_TRY_ASSIGN(double x, number_to_real(arg(args, 1)));
  return (host(interp).*op)(id, x);
}
template <class Op>
LispResult curve_point(Interp& interp, std::span<const Value> args, Op op) {
  KIT_TRY_ASSIGN(std::uint64_t id, curve_of(arg(args, 0)));
  KIT_TRY_ASSIGN(HostPoint p, two_reals(interp, arg(args, 1)));
  return (host(interp).*op)(id, p);
}
}  // namespace

LispResult curve_start_param(Interp& i, std::span<const Value> a) { return curve0(i, a, &CadHost::curve_start_param); }
LispResult curve_end_param(Interp& i, std::span<const Value> a) { return curve0(i, a, &CadHost::curve_end_param); }
LispResult curve_point_at_param(Interp& i, std::span<const Value> a) {
  return curve_real(i, a, &CadHost::curve_point_at_param);
}
LispResult curve_param_at_point(Interp& i, std::span<const Value> a) {
  return curve_point(i, a, &CadHost::curve_param_at_point);
}
LispResult curve_dist_at_param(Interp& i, std::span<const Value> a) {
  return curve_real(i, a, &CadHost::curve_dist_at_param);
}
LispResult curve_param_at_dist(Interp& i, std::span<const Value> a) {
  return curve_real(i, a, &CadHost::curve_param_at_dist);
}
LispResult curve_length(Interp& i, std::span<const Value> a) { return curve0(i, a, &CadHost::curve_length); }
LispResult curve_is_closed(Interp& i, std::span<const Value> a) { return curve0(i, a, &CadHost::curve_is_closed); }
LispResult curve_is_periodic(Interp& i, std::span<const Value> a) { return curve0(i, a, &CadHost::curve_is_periodic); }
LispResult curve_closest_point_to(Interp& i, std::span<const Value> a) {
  return curve_point(i, a, &CadHost::curve_closest_point_to);
}
LispResult curve_first_deriv(Interp& i, std::span<const Value> a) {
  return curve_real(i, a, &CadHost::curve_first_deriv);
}

LispResult textbox(Interp&, std::span<const Value> args) {
  const Value& def = arg(args, 0);
  std::string text;
  if (auto v = assoc_by_code(def, 1); v && v->tag() == Tag::Str) text = std::string(v->as_str());
  double h = 2.5;
  if (auto v = assoc_by_code(def, 40); v && v->is_number()) h = v->number();
  double f = 1.0;
  if (auto v = assoc_by_code(def, 41); v && v->is_number()) f = v->number();
  std::size_t widest = 0;
  std::size_t current = 0;
  for (char32_t c : kit::utf8::decode(text)) {
    if (c == U'\r' || c == U'\n') {
      current = 0;
      continue;
    }
    widest = std::max(widest, ++current);
  }
  const double w = f * ((static_cast<double>(widest) * h) * 0.6);
  return list_from_values({list_from_values({Value::real(0.0), Value::real(0.0), Value::real(0.0)}),
                           list_from_values({Value::real(w), Value::real(h), Value::real(0.0)})});
}

namespace {
char32_t first_lower(char32_t c) {
  std::string one;
  kit::utf8::append(one, c);
  const std::u32string lower = kit::utf8::decode(kit::utf8::to_lower(one));
  return lower.empty() ? c : lower[0];
}

bool strlsort_less(const std::string& a, const std::string& b) {
  const std::string la = kit::utf8::to_lower(a);
  const std::string lb = kit::utf8::to_lower(b);
  if (la != lb) return la < lb;
  const std::u32string ca = kit::utf8::decode(a);
  const std::u32string cb = kit::utf8::decode(b);
  std::size_t k = 0;
  while (k < ca.size() && k < cb.size() && ca[k] == cb[k]) ++k;
  if (k == ca.size() || k == cb.size()) return ca.size() < cb.size();
  const char32_t x = first_lower(ca[k]);
  const char32_t y = first_lower(cb[k]);
  if (x != y) return x < y;
  return ca[k] == x && cb[k] != y;  // the lower-case letter first
}
}  // namespace

LispResult acad_strlsort(Interp& interp, std::span<const Value> args) {
  const Value& v = arg(args, 0);
  std::vector<std::string> texts;
  const Value* cur = &v;
  for (; cur->is_cons(); cur = &cur->cdr()) {
    texts.emplace_back(cur->car().tag() == Tag::Str ? cur->car().as_str() : std::string_view());
  }
  if (!cur->is_nil()) return kit::Err(LispError::msg("bad list: " + print_to_string(interp, *cur, true)));
  std::stable_sort(texts.begin(), texts.end(), strlsort_less);
  std::vector<Value> out;
  for (std::string& t : texts) out.push_back(Value::str(std::move(t)));
  return list_from_values(out);
}

LispResult regapp(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string_view name, text_of(arg(args, 0)));
  return Value::str(name);
}

LispResult xdsize(Interp&, std::span<const Value>) { return Value::integer(16383); }

}  // namespace wirra::builtins
