#pragma once
// CadHost: everything the LISP library needs from a drawing, user input or the application's
// configuration. The interpreter owns exactly one host; NullHost (null_host.hpp) serves when
// there is no drawing, and the application installs its own with Interp::set_host.
//
// Every operation runs on the interpreter's thread and answers a value or a LispError. Hosts that
// cannot serve an operation fail with the Message error "no drawing host: <what> unavailable"
// (unavailable() builds it).

#include <wirra/interp/value.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wirra {

struct HostPoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const HostPoint&) const = default;
};

class CadHost {
 public:
  virtual ~CadHost() = default;

  // "no drawing host: <what> unavailable"
  [[nodiscard]] static LispError unavailable(std::string_view what);

  virtual void write_text(std::string_view text) = 0;
  // The host object itself for access by its concrete type; null when the host does not offer it.
  virtual void* as_any_mut() { return nullptr; }
  virtual std::string_view type_name() const = 0;
  [[nodiscard]] virtual LispResult command(std::span<const Value> args) = 0;
  [[nodiscard]] virtual LispResult command_s(std::span<const Value> args) = 0;
  [[nodiscard]] virtual LispResult entmake(Value entity_list) = 0;
  [[nodiscard]] virtual LispResult entmakex(Value entity_list) = 0;
  [[nodiscard]] virtual LispResult entget(std::uint64_t entity) = 0;
  [[nodiscard]] virtual LispResult entget_apps(std::uint64_t entity, std::span<const std::string> apps) = 0;
  [[nodiscard]] virtual LispResult entmod(Value entity_list) = 0;
  [[nodiscard]] virtual LispResult entdel(std::uint64_t entity) = 0;
  [[nodiscard]] virtual LispResult entlast() = 0;
  [[nodiscard]] virtual LispResult handent(std::string_view handle) = 0;
  // T when the name is a valid symbol-table name, nil otherwise.
  [[nodiscard]] virtual LispResult snvalid(std::string_view name);
  [[nodiscard]] virtual LispResult ssget(std::span<const Value> args) = 0;
  [[nodiscard]] virtual LispResult ssadd(std::uint64_t entity, std::optional<Value> set) = 0;
  [[nodiscard]] virtual LispResult ssdel(std::uint64_t entity, Value set) = 0;
  [[nodiscard]] virtual LispResult sslength(Value set) = 0;
  [[nodiscard]] virtual LispResult tblnext(std::string_view table, bool rewind) = 0;
  [[nodiscard]] virtual LispResult tblsearch(std::string_view table, std::string_view name) = 0;
  [[nodiscard]] virtual LispResult getvar(std::string_view name) = 0;
  [[nodiscard]] virtual LispResult setvar(std::string_view name, Value value) = 0;
  [[nodiscard]] virtual LispResult layoutlist() = 0;
  [[nodiscard]] virtual LispResult entsel(std::string_view prompt) = 0;
  [[nodiscard]] virtual LispResult nentsel(std::string_view prompt) = 0;
  [[nodiscard]] virtual LispResult getpoint(std::string_view prompt, std::optional<HostPoint> base) = 0;
  [[nodiscard]] virtual LispResult getcorner(std::string_view prompt, HostPoint base) = 0;
  [[nodiscard]] virtual LispResult getdist(std::string_view prompt, std::optional<HostPoint> base) = 0;
  [[nodiscard]] virtual LispResult getangle(std::string_view prompt, std::optional<HostPoint> base) = 0;
  [[nodiscard]] virtual LispResult getorient(std::string_view prompt, std::optional<HostPoint> base) = 0;
  [[nodiscard]] virtual LispResult getkword(std::string_view prompt) = 0;
  [[nodiscard]] virtual LispResult getint(std::string_view prompt) = 0;
  [[nodiscard]] virtual LispResult getreal(std::string_view prompt) = 0;
  [[nodiscard]] virtual LispResult getstring(std::string_view prompt, bool space_ends_input) = 0;
  [[nodiscard]] virtual LispResult getfiled(std::string_view title, std::string_view default_name,
                                            std::string_view extension, std::int32_t flags);
  [[nodiscard]] virtual LispResult entnext(std::optional<std::uint64_t> entity) = 0;
  [[nodiscard]] virtual LispResult entupd(std::uint64_t entity) = 0;
  [[nodiscard]] virtual LispResult redraw(std::uint64_t entity, std::int32_t mode) = 0;
  [[nodiscard]] virtual LispResult namedobjdict() = 0;
  [[nodiscard]] virtual LispResult dictsearch(std::uint64_t dict, std::string_view key) = 0;
  [[nodiscard]] virtual LispResult dictnext(std::uint64_t dict, std::optional<std::string_view> key) = 0;
  [[nodiscard]] virtual LispResult dictadd(std::uint64_t dict, std::string_view key, std::uint64_t object) = 0;
  [[nodiscard]] virtual LispResult dictremove(std::uint64_t dict, std::string_view key) = 0;
  [[nodiscard]] virtual LispResult grdraw(HostPoint from, HostPoint to, std::optional<std::int32_t> colour,
                                          bool highlight) = 0;
  [[nodiscard]] virtual LispResult grtext(std::optional<std::int32_t> box, std::string_view text, bool highlight) = 0;
  [[nodiscard]] virtual LispResult grread(bool tracking, bool all_keys, std::optional<std::int32_t> cursor) = 0;
  [[nodiscard]] virtual LispResult curve_start_param(std::uint64_t curve) = 0;
  [[nodiscard]] virtual LispResult curve_end_param(std::uint64_t curve) = 0;
  [[nodiscard]] virtual LispResult curve_point_at_param(std::uint64_t curve, double param) = 0;
  [[nodiscard]] virtual LispResult curve_param_at_point(std::uint64_t curve, HostPoint point) = 0;
  [[nodiscard]] virtual LispResult curve_dist_at_param(std::uint64_t curve, double param) = 0;
  [[nodiscard]] virtual LispResult curve_param_at_dist(std::uint64_t curve, double dist) = 0;
  [[nodiscard]] virtual LispResult curve_length(std::uint64_t curve) = 0;
  [[nodiscard]] virtual LispResult curve_is_closed(std::uint64_t curve) = 0;
  [[nodiscard]] virtual LispResult curve_is_periodic(std::uint64_t curve) = 0;
  [[nodiscard]] virtual LispResult curve_closest_point_to(std::uint64_t curve, HostPoint point) = 0;
  [[nodiscard]] virtual LispResult curve_first_deriv(std::uint64_t curve, double param) = 0;
  [[nodiscard]] virtual LispResult vports() = 0;
  [[nodiscard]] virtual LispResult osnap(HostPoint point, std::string_view mode) = 0;
  [[nodiscard]] virtual LispResult sssetfirst(std::optional<Value> grip_set, std::optional<Value> pick_set) = 0;
  // The list of two nils unless the host keeps a pick-first selection.
  [[nodiscard]] virtual LispResult ssgetfirst();
  [[nodiscard]] virtual LispResult tblobjname(std::string_view table, std::string_view name) = 0;
  [[nodiscard]] virtual LispResult nentselp(std::string_view prompt, std::optional<HostPoint> point) = 0;
  [[nodiscard]] virtual LispResult menucmd(std::string_view text) = 0;
  [[nodiscard]] virtual LispResult help(std::optional<std::string_view> file, std::optional<std::string_view> topic,
                                        std::optional<std::string_view> command) = 0;
  [[nodiscard]] virtual LispResult layout(std::optional<std::string_view> name) = 0;
  [[nodiscard]] virtual LispResult getcfg(std::string_view name) = 0;
  [[nodiscard]] virtual LispResult setcfg(std::string_view name, std::string_view value) = 0;
};

}  // namespace wirra
