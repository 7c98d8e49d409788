#pragma once
// NullHost: the drawing-less default host. Writes LISP output to standard output, keeps system
// variables (the standalone table of sysvars.hpp), dictionaries and configuration values in
// memory, and answers drawing, selection and input operations with "no drawing host" errors (a
// few with nil).

#include <wirra/cad/cad_host.hpp>

#include <kit/hash.hpp>

#include <map>
#include <string>

namespace wirra::cad {

class NullHost : public CadHost {
 public:
  NullHost();

  void write_text(std::string_view text) override;
  std::string_view type_name() const override { return "wirra::cad::NullHost"; }
  [[nodiscard]] LispResult command(std::span<const Value> args) override;
  [[nodiscard]] LispResult command_s(std::span<const Value> args) override;
  [[nodiscard]] LispResult entmake(Value entity_list) override;
  [[nodiscard]] LispResult entmakex(Value entity_list) override;
  [[nodiscard]] LispResult entget(std::uint64_t entity) override;
  [[nodiscard]] LispResult entget_apps(std::uint64_t entity, std::span<const std::string> apps) override;
  [[nodiscard]] LispResult entmod(Value entity_list) override;
  [[nodiscard]] LispResult entdel(std::uint64_t entity) override;
  [[nodiscard]] LispResult entlast() override;
  [[nodiscard]] LispResult handent(std::string_view handle) override;
  [[nodiscard]] LispResult ssget(std::span<const Value> args) override;
  [[nodiscard]] LispResult ssadd(std::uint64_t entity, std::optional<Value> set) override;
  [[nodiscard]] LispResult ssdel(std::uint64_t entity, Value set) override;
  [[nodiscard]] LispResult sslength(Value set) override;
  [[nodiscard]] LispResult tblnext(std::string_view table, bool rewind) override;
  [[nodiscard]] LispResult tblsearch(std::string_view table, std::string_view name) override;
  [[nodiscard]] LispResult getvar(std::string_view name) override;
  [[nodiscard]] LispResult setvar(std::string_view name, Value value) override;
  [[nodiscard]] LispResult layoutlist() override;
  [[nodiscard]] LispResult entsel(std::string_view prompt) override;
  [[nodiscard]] LispResult nentsel(std::string_view prompt) override;
  [[nodiscard]] LispResult getpoint(std::string_view prompt, std::optional<HostPoint> base) override;
  [[nodiscard]] LispResult getcorner(std::string_view prompt, HostPoint base) override;
  [[nodiscard]] LispResult getdist(std::string_view prompt, std::optional<HostPoint> base) override;
  [[nodiscard]] LispResult getangle(std::string_view prompt, std::optional<HostPoint> base) override;
  [[nodiscard]] LispResult getorient(std::string_view prompt, std::optional<HostPoint> base) override;
  [[nodiscard]] LispResult getkword(std::string_view prompt) override;
  [[nodiscard]] LispResult getint(std::string_view prompt) override;
  [[nodiscard]] LispResult getreal(std::string_view prompt) override;
  [[nodiscard]] LispResult getstring(std::string_view prompt, bool space_ends_input) override;
  [[nodiscard]] LispResult entnext(std::optional<std::uint64_t> entity) override;
  [[nodiscard]] LispResult entupd(std::uint64_t entity) override;
  [[nodiscard]] LispResult redraw(std::uint64_t entity, std::int32_t mode) override;
  [[nodiscard]] LispResult namedobjdict() override;
  [[nodiscard]] LispResult dictsearch(std::uint64_t dict, std::string_view key) override;
  [[nodiscard]] LispResult dictnext(std::uint64_t dict, std::optional<std::string_view> key) override;
  [[nodiscard]] LispResult dictadd(std::uint64_t dict, std::string_view key, std::uint64_t object) override;
  [[nodiscard]] LispResult dictremove(std::uint64_t dict, std::string_view key) override;
  [[nodiscard]] LispResult grdraw(HostPoint from, HostPoint to, std::optional<std::int32_t> colour,
                                  bool highlight) override;
  [[nodiscard]] LispResult grtext(std::optional<std::int32_t> box, std::string_view text, bool highlight) override;
  [[nodiscard]] LispResult grread(bool tracking, bool all_keys, std::optional<std::int32_t> cursor) override;
  [[nodiscard]] LispResult curve_start_param(std::uint64_t curve) override;
  [[nodiscard]] LispResult curve_end_param(std::uint64_t curve) override;
  [[nodiscard]] LispResult curve_point_at_param(std::uint64_t curve, double param) override;
  [[nodiscard]] LispResult curve_param_at_point(std::uint64_t curve, HostPoint point) override;
  [[nodiscard]] LispResult curve_dist_at_param(std::uint64_t curve, double param) override;
  [[nodiscard]] LispResult curve_param_at_dist(std::uint64_t curve, double dist) override;
  [[nodiscard]] LispResult curve_length(std::uint64_t curve) override;
  [[nodiscard]] LispResult curve_is_closed(std::uint64_t curve) override;
  [[nodiscard]] LispResult curve_is_periodic(std::uint64_t curve) override;
  [[nodiscard]] LispResult curve_closest_point_to(std::uint64_t curve, HostPoint point) override;
  [[nodiscard]] LispResult curve_first_deriv(std::uint64_t curve, double param) override;
  [[nodiscard]] LispResult vports() override;
  [[nodiscard]] LispResult osnap(HostPoint point, std::string_view mode) override;
  [[nodiscard]] LispResult sssetfirst(std::optional<Value> grip_set, std::optional<Value> pick_set) override;
  [[nodiscard]] LispResult tblobjname(std::string_view table, std::string_view name) override;
  [[nodiscard]] LispResult nentselp(std::string_view prompt, std::optional<HostPoint> point) override;
  [[nodiscard]] LispResult menucmd(std::string_view text) override;
  [[nodiscard]] LispResult help(std::optional<std::string_view> file, std::optional<std::string_view> topic,
                                std::optional<std::string_view> command) override;
  [[nodiscard]] LispResult layout(std::optional<std::string_view> name) override;
  [[nodiscard]] LispResult getcfg(std::string_view name) override;
  [[nodiscard]] LispResult setcfg(std::string_view name, std::string_view value) override;

 private:
  kit::HashMap<std::string, Value> sysvars_;
  kit::HashMap<std::uint64_t, kit::HashMap<std::string, std::uint64_t>> dictionaries_;
  std::map<std::string, std::string> config_;
  std::uint64_t next_id_ = 1;
};

}  // namespace wirra::cad
