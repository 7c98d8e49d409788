// OrvoBridge's system variables: views of the active document's settings, a few process-wide
// switches, clocks and fixed answers; other names a program sets live in user_vars for the job.

#include <orvo/core/lisp/display_switches.hpp>
#include <orvo/core/lisp/orvo_bridge.hpp>

#include <wirra/interp/list.hpp>

#include <kit/text/utf8.hpp>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>

namespace orvo::core::lisp {

std::atomic<bool>& navbar_display() {
  static std::atomic<bool> on{true};
  return on;
}

std::atomic<bool>& light_glyph_display() {
  static std::atomic<bool> on{true};
  return on;
}

namespace {

using wirra::LispError;
using wirra::LispResult;
using wirra::Tag;
using wirra::Value;

Value point2(double x, double y) { return wirra::list_from_values({Value::real(x), Value::real(y)}); }
Value point3(double x, double y) { return wirra::list_from_values({Value::real(x), Value::real(y), Value::real(0.0)}); }

std::optional<double> to_real(const Value& v) {
  if (v.tag() == Tag::Int) return static_cast<double>(v.as_int());
  if (v.tag() == Tag::Real) return v.as_real();
  return std::nullopt;
}

std::optional<std::int16_t> to_i16(const Value& v) {
  if (v.tag() == Tag::Int) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v.as_int() & 0xFFFF));
  if (v.tag() == Tag::Real) {
    const double r = v.as_real();
    if (std::isnan(r)) return std::int16_t{0};
    const double t = std::trunc(r);
    if (t <= -32768.0) return std::int16_t{-32768};
    if (t >= 32767.0) return std::int16_t{32767};
    return static_cast<std::int16_t>(t);
  }
  return std::nullopt;
}

std::optional<kit::Vec2> to_point(const Value& v) {
  if (!v.is_cons() || !v.car().is_number() || !v.cdr().is_cons() || !v.cdr().car().is_number()) return std::nullopt;
  return kit::Vec2{v.car().number(), v.cdr().car().number()};
}

double julian_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::max(0.0, std::chrono::duration<double>(since).count());
  return seconds / 86400.0 + 2440587.5;
}

std::chrono::steady_clock::time_point timer_start() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

std::int64_t timer_millis() {
  const auto elapsed = std::chrono::steady_clock::now() - timer_start();
  return std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

using RealField = double document::DrawingSettings::*;
using IntField = std::int16_t document::DrawingSettings::*;
using BoolField = bool document::DrawingSettings::*;
using PointField = kit::Vec2 document::DrawingSettings::*;

struct RealVar {
  std::string_view name;
  RealField field;
};
struct IntVar {
  std::string_view name;
  IntField field;
};
struct BoolVar {
  std::string_view name;
  BoolField field;
};

constexpr std::array kReals{
    RealVar{"LTSCALE", &document::DrawingSettings::ltscale},     RealVar{"TEXTSIZE", &document::DrawingSettings::textsize},
    RealVar{"ANGBASE", &document::DrawingSettings::angbase},     RealVar{"DIMSCALE", &document::DrawingSettings::dimscale},
    RealVar{"SKETCHINC", &document::DrawingSettings::sketchinc}, RealVar{"PDSIZE", &document::DrawingSettings::pdsize},
    RealVar{"CELTSCALE", &document::DrawingSettings::celtscale}, RealVar{"FILLETRAD", &document::DrawingSettings::filletrad},
    RealVar{"CHAMFERA", &document::DrawingSettings::chamfera},   RealVar{"CHAMFERB", &document::DrawingSettings::chamferb},
    RealVar{"CHAMFERC", &document::DrawingSettings::chamferc},   RealVar{"CHAMFERD", &document::DrawingSettings::chamferd},
    RealVar{"ELEVATION", &document::DrawingSettings::elevation}, RealVar{"THICKNESS", &document::DrawingSettings::thickness},
    RealVar{"CENTEREXE", &document::DrawingSettings::centerexe},
    RealVar{"CENTERLTSCALE", &document::DrawingSettings::centerltscale},
};

constexpr std::array kInts{
    IntVar{"UNITMODE", &document::DrawingSettings::unitmode},   IntVar{"LUNITS", &document::DrawingSettings::lunits},
    IntVar{"LUPREC", &document::DrawingSettings::luprec},       IntVar{"AUNITS", &document::DrawingSettings::aunits},
    IntVar{"AUPREC", &document::DrawingSettings::auprec},       IntVar{"INSUNITS", &document::DrawingSettings::insunits},
    IntVar{"ANGDIR", &document::DrawingSettings::angdir},       IntVar{"LWDEFAULT", &document::DrawingSettings::lwdefault},
    IntVar{"QTEXTMODE", &document::DrawingSettings::qtextmode}, IntVar{"DRAGMODE", &document::DrawingSettings::dragmode},
    IntVar{"BLIPMODE", &document::DrawingSettings::blipmode},   IntVar{"VISRETAIN", &document::DrawingSettings::visretain},
    IntVar{"PDMODE", &document::DrawingSettings::pdmode},       IntVar{"CELWEIGHT", &document::DrawingSettings::celweight},
};

constexpr std::array kBools{
    BoolVar{"FILLMODE", &document::DrawingSettings::fillmode},   BoolVar{"MIRRTEXT", &document::DrawingSettings::mirrtext},
    BoolVar{"LWDISPLAY", &document::DrawingSettings::lwdisplay}, BoolVar{"ORTHOMODE", &document::DrawingSettings::orthomode},
    BoolVar{"REGENMODE", &document::DrawingSettings::regenmode}, BoolVar{"GRIDMODE", &document::DrawingSettings::gridmode},
    BoolVar{"SNAPMODE", &document::DrawingSettings::snapmode},   BoolVar{"PLINEGEN", &document::DrawingSettings::plinegen},
    BoolVar{"CENTERMARKEXE", &document::DrawingSettings::centermarkexe},
};

constexpr std::array<std::string_view, 11> kReadOnly{"DATE",     "CDATE",     "ACADVER",   "DWGNAME",   "PLATFORM", "LOGINNAME",
                                                     "DWGPREFIX", "DWGTITLED", "CMDACTIVE", "MILLISECS", "TDUSRTIMER"};

template <class Table>
auto find_var(const Table& table, std::string_view name) -> const typename Table::value_type* {
  for (const auto& v : table)
    if (v.name == name) return &v;
  return nullptr;
}

LispError wrong_type(std::string_view name) {
  return LispError::msg("setvar: wrong value type for \"" + std::string(name) + "\"");
}

}  // namespace

LispResult OrvoBridge::getvar(std::string_view raw_name) {
  const DocumentLock lock = lock_document();
  const std::string name = kit::utf8::to_upper(raw_name);
  if (auto it = user_vars_.find(name); it != user_vars_.end()) return it->second;
  const document::Document& doc = *document_;
  const document::DrawingSettings& s = doc.settings;
  if (const auto* v = find_var(kReals, name)) return Value::real(s.*(v->field));
  if (const auto* v = find_var(kInts, name)) return Value::integer(s.*(v->field));
  if (const auto* v = find_var(kBools, name)) return Value::integer(s.*(v->field) ? 1 : 0);
  if (name == "OSMODE") return Value::integer(static_cast<std::int16_t>(s.osmode));
  if (name == "MEASUREMENT") return Value::integer(s.measurement);
  if (name == "PSLTSCALE") return Value::integer(s.psltscale ? 1 : 0);
  if (name == "NAVBARDISPLAY") return Value::integer(navbar_display().load() ? 1 : 0);
  if (name == "LIGHTGLYPHDISPLAY") return Value::integer(light_glyph_display().load() ? 1 : 0);
  if (name == "INSBASE") return point3(s.insbase.x, s.insbase.y);
  if (name == "LIMMIN") return point2(s.limmin.x, s.limmin.y);
  if (name == "LIMMAX") return point2(s.limmax.x, s.limmax.y);
  if (name == "GRIDUNIT") return point2(s.gridunit.x, s.gridunit.y);
  if (name == "SNAPUNIT") return point2(s.snapunit.x, s.snapunit.y);
  if (name == "EXTMIN" || name == "EXTMAX") {
    const bool want_min = name == "EXTMIN";
    double x = want_min ? INFINITY : -INFINITY, y = x;
    bool any = false;
    const auto take = [&](double& acc, double v) {
      if (std::isnan(v)) return;
      acc = want_min ? std::min(acc, v) : std::max(acc, v);
    };
    for (const auto& [id, e] : doc.entities()) {
      if (e->properties().paper_space) continue;
      any = true;
      const auto b = e->bounds();
      take(x, want_min ? b.min.x : b.max.x);
      take(y, want_min ? b.min.y : b.max.y);
    }
    if (!any) return want_min ? point3(s.extmin.x, s.extmin.y) : point3(s.extmax.x, s.extmax.y);
    return point3(x, y);
  }
  if (name == "CLAYER") return Value::str(doc.layers.current);
  if (name == "CELTYPE") return Value::str(doc.current_linetype);
  if (name == "CECOLOR") {
    const auto c = static_cast<std::int16_t>(s.cecolor);
    if (c == 0) return Value::str("BYBLOCK");
    if (c == 256) return Value::str("BYLAYER");
    return Value::str(std::to_string(c));
  }
  if (name == "TILEMODE") return Value::integer(doc.layout().is_model ? 1 : 0);
  if (name == "CETRANSPARENCY") return Value::integer(s.cetransparency.value_or(0));
  if (name == "TEXTSTYLE") return Value::str(doc.text_styles.current);
  if (name == "CENTERLAYER") return Value::str(s.centerlayer);
  if (name == "DWGNAME" || name == "DWGPREFIX") {
    std::filesystem::path path;
    if (doc.file_path) path = std::filesystem::path(*doc.file_path);
    if (name == "DWGNAME") {
      const std::string file = path.filename().string();
      return Value::str(file.empty() ? doc.name + ".dwg" : file);
    }
    const std::string folder = path.parent_path().string();
    return Value::str(folder.empty() ? std::string() : folder + "\\");
  }
  if (name == "DWGTITLED") return Value::integer(doc.file_path ? 1 : 0);
  if (name == "ACADVER") return Value::str("25.0s (Wirra/Orvo)");
  if (name == "PLATFORM") return Value::str("Microsoft Windows NT Version 10.0 (x64)");
  if (name == "LOGINNAME") return Value::str("Talvern");
  if (name == "DATE" || name == "CDATE" || name == "TDCREATE" || name == "TDUPDATE") return Value::real(julian_now());
  if (name == "TDUSRTIMER") return Value::real(static_cast<double>(timer_millis()) / 86400000.0);
  if (name == "MILLISECS") return Value::integer(static_cast<std::int32_t>(timer_millis()));
  if (name == "CMDACTIVE" || name == "ATTDIA" || name == "EXPERT" || name == "UCSFOLLOW") return Value::integer(0);
  if (name == "ATTREQ" || name == "CMDECHO" || name == "FILEDIA") return Value::integer(1);
  if (name == "PICKBOX") return Value::integer(3);
  if (name == "UNDOCTL") return Value::integer(5);
  if (name == "SURFTAB1" || name == "SURFTAB2") return Value::integer(6);
  if (name == "APERTURE") return Value::integer(10);
  return Value::nil();
}

LispResult OrvoBridge::setvar(std::string_view raw_name, Value value) {
  const DocumentLock lock = lock_document();
  const std::string name = kit::utf8::to_upper(raw_name);
  for (auto ro : kReadOnly)
    if (ro == name) return tl::make_unexpected(LispError::msg("setvar: \"" + name + "\" is read-only"));
  document::Document& doc = *document_;
  document::DrawingSettings& s = doc.settings;
  if (const auto* v = find_var(kReals, name)) {
    auto r = to_real(value);
    if (!r) return tl::make_unexpected(wrong_type(name));
    s.*(v->field) = *r;
    return value;
  }
  if (const auto* v = find_var(kInts, name)) {
    auto i = to_i16(value);
    if (!i) return tl::make_unexpected(wrong_type(name));
    s.*(v->field) = *i;
    return value;
  }
  if (name == "OSMODE") {
    auto i = to_i16(value);
    if (!i) return tl::make_unexpected(wrong_type(name));
    s.osmode = static_cast<std::uint16_t>(*i);
    return value;
  }
  if (name == "MEASUREMENT") {
    auto i = to_i16(value);
    if (!i) return tl::make_unexpected(wrong_type(name));
    const double old_default = s.measurement == 0 ? 0.12 : 3.5;
    const bool was_default = std::abs(s.centerexe - old_default) <= 1e-12;
    s.measurement = *i;
    if (was_default) s.centerexe = *i == 0 ? 0.12 : 3.5;
    return value;
  }
  const auto on_off = [&](std::string_view n) -> std::optional<bool> {
    auto i = to_i16(value);
    if (!i) return std::nullopt;
    (void)n;
    return *i != 0;
  };
  if (const auto* v = find_var(kBools, name)) {
    auto b = on_off(name);
    if (!b) return tl::make_unexpected(wrong_type(name));
    s.*(v->field) = *b;
    return value;
  }
  if (name == "PSLTSCALE") {
    auto r = to_real(value);
    if (!r) return tl::make_unexpected(wrong_type(name));
    s.psltscale = *r != 0.0;
    return value;
  }
  if (name == "NAVBARDISPLAY" || name == "LIGHTGLYPHDISPLAY") {
    auto b = on_off(name);
    if (!b) return tl::make_unexpected(wrong_type(name));
    (name == "NAVBARDISPLAY" ? navbar_display() : light_glyph_display()).store(*b);
    return value;
  }
  PointField point_field = nullptr;
  if (name == "INSBASE") point_field = &document::DrawingSettings::insbase;
  else if (name == "LIMMIN") point_field = &document::DrawingSettings::limmin;
  else if (name == "LIMMAX") point_field = &document::DrawingSettings::limmax;
  else if (name == "GRIDUNIT") point_field = &document::DrawingSettings::gridunit;
  else if (name == "SNAPUNIT") point_field = &document::DrawingSettings::snapunit;
  else if (name == "EXTMIN") point_field = &document::DrawingSettings::extmin;
  else if (name == "EXTMAX") point_field = &document::DrawingSettings::extmax;
  if (point_field) {
    auto p = to_point(value);
    if (!p) return tl::make_unexpected(wrong_type(name));
    s.*point_field = *p;
    return value;
  }
  if (name == "CLAYER") {
    if (value.tag() == Tag::Str) {
      const std::string wanted(value.as_str());
      for (const auto& l : doc.layers.layers)
        if (l.name == wanted) {
          doc.layers.current = wanted;
          break;
        }
    }
    return value;
  }
  if (name == "CELTYPE") {
    if (value.tag() != Tag::Str) return tl::make_unexpected(wrong_type(name));
    doc.current_linetype = std::string(value.as_str());
    return value;
  }
  if (name == "CECOLOR") {
    if (value.tag() != Tag::Str) return tl::make_unexpected(wrong_type(name));
    const std::string text = kit::utf8::to_upper(value.as_str());
    if (text == "BYLAYER") {
      s.cecolor = 256;
    } else if (text == "BYBLOCK") {
      s.cecolor = 0;
    } else {
      std::string_view body = text;
      if (!body.empty() && body.front() == '+') body.remove_prefix(1);
      std::int16_t n = 0;
      auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), n);
      if (!body.empty() && ec == std::errc() && end == body.data() + body.size())
        s.cecolor = static_cast<std::uint16_t>(n);
    }
    return value;
  }
  if (name == "TILEMODE") {
    auto i = to_i16(value);
    if (!i) return tl::make_unexpected(wrong_type(name));
    s.tilemode = *i;
    return value;
  }
  user_vars_.insert_or_assign(name, value);
  return value;
}

}  // namespace orvo::core::lisp
