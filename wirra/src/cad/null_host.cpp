#include <wirra/cad/null_host.hpp>

#include <wirra/cad/sysvars.hpp>
#include <wirra/interp/list.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cstdio>

namespace wirra::cad {
namespace {
kit::Result<Value, LispError> missing(std::string_view what) { return kit::Err(CadHost::unavailable(what)); }
}  // namespace

NullHost::NullHost() : sysvars_(standalone_sysvars()) {}

void NullHost::write_text(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

LispResult NullHost::command(std::span<const Value>) { return missing("(command)"); }
LispResult NullHost::command_s(std::span<const Value>) { return missing("(command)"); }
LispResult NullHost::entmake(Value) { return missing("entmake"); }
LispResult NullHost::entmakex(Value) { return missing("entmake"); }
LispResult NullHost::entget(std::uint64_t) { return missing("entget"); }
LispResult NullHost::entget_apps(std::uint64_t, std::span<const std::string>) { return missing("entget"); }
LispResult NullHost::entmod(Value) { return missing("entmod"); }
LispResult NullHost::entdel(std::uint64_t) { return missing("entdel"); }
LispResult NullHost::entlast() { return missing("entlast"); }
LispResult NullHost::handent(std::string_view) { return missing("handent"); }
LispResult NullHost::ssget(std::span<const Value>) { return missing("ssget"); }
LispResult NullHost::ssadd(std::uint64_t, std::optional<Value>) { return missing("ssadd"); }
LispResult NullHost::ssdel(std::uint64_t, Value) { return missing("ssdel"); }
LispResult NullHost::sslength(Value) { return missing("sslength"); }
LispResult NullHost::tblnext(std::string_view, bool) { return missing("tblnext"); }
LispResult NullHost::tblsearch(std::string_view, std::string_view) { return missing("tblsearch"); }

LispResult NullHost::getvar(std::string_view name) {
  if (auto it = sysvars_.find(kit::utf8::to_upper(name)); it != sysvars_.end()) return it->second;
  return Value::nil();
}

LispResult NullHost::setvar(std::string_view name, Value value) {
  sysvars_.insert_or_assign(kit::utf8::to_upper(name), value);
  return value;
}

LispResult NullHost::layoutlist() { return missing("layoutlist"); }
LispResult NullHost::entsel(std::string_view) { return missing("entsel"); }
LispResult NullHost::nentsel(std::string_view) { return missing("nentsel"); }
LispResult NullHost::getpoint(std::string_view, std::optional<HostPoint>) { return missing("getpoint"); }
LispResult NullHost::getcorner(std::string_view, HostPoint) { return missing("getcorner"); }
LispResult NullHost::getdist(std::string_view, std::optional<HostPoint>) { return missing("getdist"); }
LispResult NullHost::getangle(std::string_view, std::optional<HostPoint>) { return missing("getangle"); }
LispResult NullHost::getorient(std::string_view, std::optional<HostPoint>) { return missing("getorient"); }
LispResult NullHost::getkword(std::string_view) { return missing("getkword"); }
LispResult NullHost::getint(std::string_view) { return missing("getint"); }
LispResult NullHost::getreal(std::string_view) { return missing("getreal"); }
LispResult NullHost::getstring(std::string_view, bool) { return missing("getstring"); }
LispResult NullHost::entnext(std::optional<std::uint64_t>) { return missing("entnext"); }
LispResult NullHost::entupd(std::uint64_t) { return Value::nil(); }
LispResult NullHost::redraw(std::uint64_t, std::int32_t) { return Value::nil(); }

LispResult NullHost::namedobjdict() {
  dictionaries_.try_emplace(0);
  return Value::ename(0);
}

LispResult NullHost::dictsearch(std::uint64_t dict, std::string_view key) {
  auto d = dictionaries_.find(dict);
  if (d == dictionaries_.end()) return Value::nil();
  auto e = d->second.find(kit::utf8::to_upper(key));
  if (e == d->second.end()) return Value::nil();
  return list_from_values({Value::integer(0), Value::str(key), Value::ename(e->second)});
}

LispResult NullHost::dictnext(std::uint64_t dict, std::optional<std::string_view> key) {
  auto d = dictionaries_.find(dict);
  if (d == dictionaries_.end() || d->second.empty()) return Value::nil();
  std::vector<std::pair<std::string, std::uint64_t>> entries(d->second.begin(), d->second.end());
  std::sort(entries.begin(), entries.end());  // bytewise by key; keys are unique
  std::size_t at = 0;
  if (key) {
    const std::string wanted = kit::utf8::to_upper(*key);
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == wanted; });
    if (it == entries.end()) return Value::nil();
    at = static_cast<std::size_t>(it - entries.begin()) + 1;
    if (at >= entries.size()) return Value::nil();
  }
  return list_from_values({Value::integer(0), Value::str(entries[at].first), Value::ename(entries[at].second)});
}

LispResult NullHost::dictadd(std::uint64_t dict, std::string_view key, std::uint64_t) {
  const std::uint64_t id = next_id_++;
  dictionaries_.try_emplace(id);
  dictionaries_[dict].insert_or_assign(kit::utf8::to_upper(key), id);
  return Value::ename(id);
}

LispResult NullHost::dictremove(std::uint64_t dict, std::string_view key) {
  if (auto d = dictionaries_.find(dict); d != dictionaries_.end()) d->second.erase(kit::utf8::to_upper(key));
  return Value::ename(dict);
}

LispResult NullHost::grdraw(HostPoint, HostPoint, std::optional<std::int32_t>, bool) { return Value::nil(); }
LispResult NullHost::grtext(std::optional<std::int32_t>, std::string_view, bool) { return Value::nil(); }
LispResult NullHost::grread(bool, bool, std::optional<std::int32_t>) { return Value::nil(); }
LispResult NullHost::curve_start_param(std::uint64_t) { return missing("vlax-curve-getStartParam"); }
LispResult NullHost::curve_end_param(std::uint64_t) { return missing("vlax-curve-getEndParam"); }
LispResult NullHost::curve_point_at_param(std::uint64_t, double) { return missing("vlax-curve-getPointAtParam"); }
LispResult NullHost::curve_param_at_point(std::uint64_t, HostPoint) { return missing("vlax-curve-getParamAtPoint"); }
LispResult NullHost::curve_dist_at_param(std::uint64_t, double) { return missing("vlax-curve-getDistAtParam"); }
LispResult NullHost::curve_param_at_dist(std::uint64_t, double) { return missing("vlax-curve-getParamAtDist"); }
LispResult NullHost::curve_length(std::uint64_t) { return missing("vlax-curve-getLength"); }
LispResult NullHost::curve_is_closed(std::uint64_t) { return missing("vlax-curve-isClosed"); }
LispResult NullHost::curve_is_periodic(std::uint64_t) { return missing("vlax-curve-isPeriodic"); }
LispResult NullHost::curve_closest_point_to(std::uint64_t, HostPoint) {
  return missing("vlax-curve-getClosestPointTo");
}
LispResult NullHost::curve_first_deriv(std::uint64_t, double) { return missing("vlax-curve-getFirstDeriv"); }

LispResult NullHost::vports() {
  Value view = list_from_values({Value::real(0.0), Value::real(0.0), Value::real(1.0), Value::real(1.0)});
  return list_from_values({view});
}

LispResult NullHost::osnap(HostPoint, std::string_view) { return Value::nil(); }
LispResult NullHost::sssetfirst(std::optional<Value>, std::optional<Value>) { return Value::nil(); }
LispResult NullHost::tblobjname(std::string_view, std::string_view) { return Value::nil(); }
LispResult NullHost::nentselp(std::string_view, std::optional<HostPoint>) { return missing("nentselp"); }
LispResult NullHost::menucmd(std::string_view) { return Value::nil(); }
LispResult NullHost::help(std::optional<std::string_view>, std::optional<std::string_view>,
                          std::optional<std::string_view>) {
  return Value::nil();
}
LispResult NullHost::layout(std::optional<std::string_view>) { return Value::nil(); }

LispResult NullHost::getcfg(std::string_view name) {
  if (auto it = config_.find(std::string(name)); it != config_.end()) return Value::str(it->second);
  return Value::nil();
}

LispResult NullHost::setcfg(std::string_view name, std::string_view value) {
  config_.insert_or_assign(std::string(name), std::string(value));
  return Value::str(value);
}

}  // namespace wirra::cad
