#include <orvo/ui/settings/options_settings.hpp>

#include <orvo/ui/settings/value_text.hpp>

#include <kit/sync.hpp>

#include <toml++/toml.h>

#include <limits>
#include <type_traits>

namespace orvo::ui::settings {
namespace {

kit::RwLock<OptionsSettings>& process_options() {
  static kit::RwLock<OptionsSettings> options{OptionsSettings{}};
  return options;
}

template <class E, class Names>
std::string enum_text(E e, const Names& names) {
  return string_text(names[static_cast<std::size_t>(e)]);
}

struct Writer {
  std::string out = "{ ";
  bool first = true;

  void key(std::string_view name) {
    if (!first) out += ", ";
    first = false;
    out += name;
    out += " = ";
  }
  void operator()(std::string_view name, bool v) { key(name), out += bool_text(v); }
  void operator()(std::string_view name, float v) { key(name), out += number_text(static_cast<double>(v)); }
  void operator()(std::string_view name, const std::string& v) { key(name), out += string_text(v); }
  void operator()(std::string_view name, const std::vector<std::string>& v) { key(name), out += string_list_text(v); }
  void operator()(std::string_view name, const std::array<std::string, 3>& v) {
    key(name), out += string_list_text({v[0], v[1], v[2]});
  }
  void operator()(std::string_view name, PlotLogMode v) { key(name), out += enum_text(v, kPlotLogModeNames); }
  void operator()(std::string_view name, RightClickAction v) { key(name), out += enum_text(v, kRightClickActionNames); }
  void operator()(std::string_view name, CrosshairLabels v) { key(name), out += enum_text(v, kCrosshairLabelsNames); }
  void operator()(std::string_view name, WindowSelectionMethod v) {
    key(name), out += enum_text(v, kWindowSelectionMethodNames);
  }
  template <class I>
    requires std::is_integral_v<I>
  void operator()(std::string_view name, I v) {
    key(name), out += std::to_string(v);
  }
};

struct Reader {
  const toml::table& table;
  bool ok = true;

  template <class E, class Names>
  void read_enum(const toml::node* n, E& e, const Names& names) {
    const auto s = n->value<std::string>();
    if (!n->is_string() || !s) {
      ok = false;
      return;
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
      if (*s == names[i]) {
        e = static_cast<E>(i);
        return;
      }
    }
    ok = false;
  }
  bool read_list(const toml::node* n, std::vector<std::string>& out) {
    const toml::array* a = n->as_array();
    if (a == nullptr) return false;
    std::vector<std::string> v;
    for (const toml::node& item : *a) {
      if (!item.is_string()) return false;
      v.push_back(*item.value<std::string>());
    }
    out = std::move(v);
    return true;
  }

  template <class T>
  void operator()(std::string_view name, T& field) {
    const toml::node* n = table.get(name);
    if (n == nullptr || !ok) return;
    if constexpr (std::is_same_v<T, bool>) {
      if (!n->is_boolean()) ok = false; else field = *n->value<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
      if (!n->is_floating_point() && !n->is_integer()) ok = false; else field = static_cast<float>(*n->value<double>());
    } else if constexpr (std::is_integral_v<T>) {
      if (!n->is_integer()) {
        ok = false;
        return;
      }
      const long long v = *n->value<long long>();
      if constexpr (std::is_unsigned_v<T>) {
        if (v < 0 || static_cast<unsigned long long>(v) > std::numeric_limits<T>::max()) {
          ok = false;
          return;
        }
      } else {
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
          ok = false;
          return;
        }
      }
      field = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!n->is_string()) ok = false; else field = *n->value<std::string>();
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      if (!read_list(n, field)) ok = false;
    } else if constexpr (std::is_same_v<T, std::array<std::string, 3>>) {
      std::vector<std::string> v;
      if (!read_list(n, v) || v.size() != 3) ok = false; else field = {v[0], v[1], v[2]};
    } else if constexpr (std::is_same_v<T, PlotLogMode>) {
      read_enum(n, field, kPlotLogModeNames);
    } else if constexpr (std::is_same_v<T, RightClickAction>) {
      read_enum(n, field, kRightClickActionNames);
    } else if constexpr (std::is_same_v<T, CrosshairLabels>) {
      read_enum(n, field, kCrosshairLabelsNames);
    } else if constexpr (std::is_same_v<T, WindowSelectionMethod>) {
      read_enum(n, field, kWindowSelectionMethodNames);
    } else {
      static_assert(sizeof(T) == 0, "an options field type without a reader");
    }
  }
};

}  // namespace

std::vector<std::string> default_scale_list() {
  return {"1:1", "1:2", "1:4", "1:5", "1:8", "1:10", "1:16", "1:20", "1:30",
          "1:40", "1:50", "1:100", "2:1", "4:1", "8:1", "10:1", "100:1"};
}

std::string OptionsSettings::to_text() const {
  Writer w;
  visit_fields(*this, w);
  w.out += " }";
  return w.out;
}

std::optional<OptionsSettings> OptionsSettings::from_text(std::string_view text) {
  std::string doc = "v = ";
  doc += text;
  doc += '\n';
  toml::parse_result parsed = toml::parse(doc);
  if (!parsed) return std::nullopt;
  const toml::table& root = parsed.table();
  if (root.size() != 1) return std::nullopt;
  const toml::table* table = root.get_as<toml::table>("v");
  if (table == nullptr) return std::nullopt;
  OptionsSettings out;
  Reader r{*table};
  visit_fields(out, r);
  if (!r.ok) return std::nullopt;
  return out;
}

OptionsSettings OptionsSettings::current() { return *process_options().read(); }

void OptionsSettings::set_current(OptionsSettings value) { *process_options().write() = std::move(value); }

std::size_t OptionsSettings::recent_files_limit() {
  const std::uint64_t n = process_options().read()->recent_files_count;
  return n == 0 ? 1 : static_cast<std::size_t>(n);
}

void OptionsSettings::reset_for_tests() { set_current(OptionsSettings{}); }

}  // namespace orvo::ui::settings
