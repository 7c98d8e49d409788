#include <brenk/sections/standards.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace brenk::sections {

namespace {

std::string real_text(double x) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
  return std::string(buf, end);
}

bool reals_equal(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return false;
  return std::fabs(a - b) <= 1e-6 * (std::fmax(std::fabs(a), std::fabs(b)) + 1.0);
}

std::string lineweight_text(const StandardsLineweight& w) {
  switch (w.kind) {
    case StandardsLineweight::Kind::ByLayer: return "Some(ByLayer)";
    case StandardsLineweight::Kind::ByBlock: return "Some(ByBlock)";
    case StandardsLineweight::Kind::Default: return "Some(Default)";
    case StandardsLineweight::Kind::Mm100: return fmt::format("Some(Mm100({}))", w.value);
  }
  return {};
}

// The default lineweight counts as 0.25 mm on either side.
StandardsLineweight normalised(StandardsLineweight w) {
  if (w.kind == StandardsLineweight::Kind::Default) return {StandardsLineweight::Kind::Mm100, 25};
  return w;
}

bool lineweights_equal(const StandardsLineweight& a, const StandardsLineweight& b) {
  const auto x = normalised(a), y = normalised(b);
  return x.kind == y.kind && (x.kind != StandardsLineweight::Kind::Mm100 || x.value == y.value);
}

template <class Record>
const Record* find_named(const std::vector<Record>& records, std::string_view name) {
  for (const Record& r : records) {
    if (kit::iequals_ascii(r.name, name)) return &r;
  }
  return nullptr;
}

// Collects the differences of one drawing record.
struct Recorder {
  std::vector<StandardsDifference>& out;
  const std::string& name;
  std::uint8_t category;
  void add(std::string_view property, std::string actual, std::string expected) {
    out.push_back(StandardsDifference{name, std::move(actual), std::move(expected), property, category});
  }
  void real(std::string_view property, double actual, double expected) {
    if (!reals_equal(actual, expected)) add(property, real_text(actual), real_text(expected));
  }
  void exact_text(std::string_view property, const std::string& actual, const std::string& expected) {
    if (actual != expected) add(property, actual, expected);
  }
  void optional_text(std::string_view property, const std::optional<std::string>& actual,
                     const std::optional<std::string>& expected) {
    if (actual && expected && !kit::iequals_ascii(*actual, *expected)) add(property, *actual, *expected);
  }
  void optional_bool(std::string_view property, std::optional<bool> actual, std::optional<bool> expected) {
    if (actual && expected && *actual != *expected) add(property, *actual ? "true" : "false", *expected ? "true" : "false");
  }
  template <class T>
  void integer(std::string_view property, T actual, T expected) {
    if (actual != expected) add(property, std::to_string(actual), std::to_string(expected));
  }
  void flag(std::string_view property, bool actual, bool expected) {
    if (actual != expected) add(property, actual ? "true" : "false", expected ? "true" : "false");
  }
};

template <class T>
struct Field {
  std::string_view name;
  T DimStyleRecord::*member;
};

constexpr Field<bool> kFlags[] = {
    {"dimtol", &DimStyleRecord::dimtol},   {"dimlim", &DimStyleRecord::dimlim},   {"dimtih", &DimStyleRecord::dimtih},
    {"dimtoh", &DimStyleRecord::dimtoh},   {"dimse1", &DimStyleRecord::dimse1},   {"dimse2", &DimStyleRecord::dimse2},
    {"dimalt", &DimStyleRecord::dimalt},   {"dimtofl", &DimStyleRecord::dimtofl}, {"dimsah", &DimStyleRecord::dimsah},
    {"dimtix", &DimStyleRecord::dimtix},   {"dimsoxd", &DimStyleRecord::dimsoxd}, {"dimsd1", &DimStyleRecord::dimsd1},
    {"dimsd2", &DimStyleRecord::dimsd2},   {"dimupt", &DimStyleRecord::dimupt},
};
constexpr Field<std::uint8_t> kSmall[] = {
    {"dimaltd", &DimStyleRecord::dimaltd}, {"dimzin", &DimStyleRecord::dimzin},   {"dimtolj", &DimStyleRecord::dimtolj},
    {"dimjust", &DimStyleRecord::dimjust}, {"dimfit", &DimStyleRecord::dimfit},   {"dimtzin", &DimStyleRecord::dimtzin},
    {"dimaltz", &DimStyleRecord::dimaltz}, {"dimalttz", &DimStyleRecord::dimalttz}, {"dimtad", &DimStyleRecord::dimtad},
};
constexpr Field<std::int16_t> kIntegers[] = {
    {"dimunit", &DimStyleRecord::dimunit},   {"dimaunit", &DimStyleRecord::dimaunit}, {"dimdec", &DimStyleRecord::dimdec},
    {"dimtdec", &DimStyleRecord::dimtdec},   {"dimaltu", &DimStyleRecord::dimaltu},   {"dimalttd", &DimStyleRecord::dimalttd},
    {"dimclrd", &DimStyleRecord::dimclrd},   {"dimclre", &DimStyleRecord::dimclre},   {"dimclrt", &DimStyleRecord::dimclrt},
    {"dimazin", &DimStyleRecord::dimazin},   {"dimadec", &DimStyleRecord::dimadec},   {"dimfrac", &DimStyleRecord::dimfrac},
    {"dimdsep", &DimStyleRecord::dimdsep},   {"dimtmove", &DimStyleRecord::dimtmove}, {"dimlwd", &DimStyleRecord::dimlwd},
    {"dimlwe", &DimStyleRecord::dimlwe},
};
constexpr Field<std::string> kTexts[] = {
    {"dimpost", &DimStyleRecord::dimpost}, {"dimapost", &DimStyleRecord::dimapost}, {"dimblk", &DimStyleRecord::dimblk},
    {"dimblk1", &DimStyleRecord::dimblk1}, {"dimblk2", &DimStyleRecord::dimblk2},
};
constexpr Field<double> kReals[] = {
    {"dimscale", &DimStyleRecord::dimscale}, {"dimasz", &DimStyleRecord::dimasz},   {"dimexo", &DimStyleRecord::dimexo},
    {"dimdli", &DimStyleRecord::dimdli},     {"dimexe", &DimStyleRecord::dimexe},   {"dimrnd", &DimStyleRecord::dimrnd},
    {"dimdle", &DimStyleRecord::dimdle},     {"dimtp", &DimStyleRecord::dimtp},     {"dimtm", &DimStyleRecord::dimtm},
    {"dimtxt", &DimStyleRecord::dimtxt},     {"dimcen", &DimStyleRecord::dimcen},   {"dimtsz", &DimStyleRecord::dimtsz},
    {"dimaltf", &DimStyleRecord::dimaltf},   {"dimlfac", &DimStyleRecord::dimlfac}, {"dimtvp", &DimStyleRecord::dimtvp},
    {"dimtfac", &DimStyleRecord::dimtfac},   {"dimgap", &DimStyleRecord::dimgap},   {"dimltrnd", &DimStyleRecord::dimltrnd},
};

std::string dash_text(std::size_t index, const std::pair<double, std::int16_t>& dash) {
  return fmt::format("#{} ({}, {})", index, kit::dbg(dash.first), dash.second);
}

}  // namespace

std::vector<StandardsDifference> compare_standards(const StandardsTables& standard, const StandardsTables& drawing) {
  std::vector<StandardsDifference> out;
  auto missing = [&](const std::string& name, std::uint8_t category) {
    out.push_back(StandardsDifference{name, std::nullopt, {}, {}, category});
  };
  for (const LayerStandard& layer : drawing.layers) {
    const LayerStandard* s = find_named(standard.layers, layer.name);
    if (!s) {
      missing(layer.name, 0);
      continue;
    }
    Recorder r{out, layer.name, 0};
    if (layer.color && s->color && *layer.color != *s->color) r.add("color", std::to_string(*layer.color), std::to_string(*s->color));
    r.optional_text("linetype", layer.linetype, s->linetype);
    if (layer.lineweight && s->lineweight && !lineweights_equal(*layer.lineweight, *s->lineweight)) {
      r.add("lineweight", lineweight_text(*layer.lineweight), lineweight_text(*s->lineweight));
    }
    r.optional_bool("on", layer.on, s->on);
    r.optional_bool("frozen", layer.frozen, s->frozen);
    r.optional_bool("locked", layer.locked, s->locked);
    r.optional_bool("plottable", layer.plottable, s->plottable);
  }
  for (const LinetypeStandard& lt : drawing.linetypes) {
    const LinetypeStandard* s = find_named(standard.linetypes, lt.name);
    if (!s) {
      missing(lt.name, 1);
      continue;
    }
    Recorder r{out, lt.name, 1};
    r.exact_text("description", lt.description, s->description);
    r.real("pattern_length", lt.pattern_length, s->pattern_length);
    if (lt.dashes.size() == s->dashes.size()) {
      for (std::size_t i = 0; i < lt.dashes.size(); ++i) {
        if (!reals_equal(lt.dashes[i].first, s->dashes[i].first) || lt.dashes[i].second != s->dashes[i].second) {
          r.add("dash", dash_text(i, lt.dashes[i]), dash_text(i, s->dashes[i]));
        }
      }
    } else {
      r.add("dash_count", std::to_string(lt.dashes.size()), std::to_string(s->dashes.size()));
    }
  }
  for (const TextStyleStandard& ts : drawing.text_styles) {
    const TextStyleStandard* s = find_named(standard.text_styles, ts.name);
    if (!s) {
      missing(ts.name, 2);
      continue;
    }
    Recorder r{out, ts.name, 2};
    r.exact_text("font", ts.font, s->font);
    r.exact_text("big_font", ts.big_font, s->big_font);
    r.real("fixed_height", ts.fixed_height, s->fixed_height);
    r.real("width_factor", ts.width_factor, s->width_factor);
    r.real("oblique", ts.oblique, s->oblique);
  }
  for (const DimStyleStandard& ds : drawing.dimension_styles) {
    const DimStyleStandard* s = find_named(standard.dimension_styles, ds.name);
    if (!s) {
      missing(ds.name, 3);
      continue;
    }
    Recorder r{out, ds.name, 3};
    r.optional_text("text_style", ds.text_style, s->text_style);
    const DimStyleRecord& a = ds.variables;
    const DimStyleRecord& b = s->variables;
    for (const auto& f : kFlags) r.flag(f.name, a.*f.member, b.*f.member);
    for (const auto& f : kSmall) r.integer(f.name, static_cast<int>(a.*f.member), static_cast<int>(b.*f.member));
    for (const auto& f : kIntegers) r.integer(f.name, a.*f.member, b.*f.member);
    for (const auto& f : kTexts) r.exact_text(f.name, a.*f.member, b.*f.member);
    for (const auto& f : kReals) r.real(f.name, a.*f.member, b.*f.member);
  }
  return out;
}

StandardsTables standards_tables(const DwgDocument& doc) {
  StandardsTables t;
  auto name_of = [&](std::uint64_t handle) -> std::optional<std::string> {
    const auto it = doc.names_by_handle.find(handle);
    if (it == doc.names_by_handle.end()) return std::nullopt;
    return it->second;
  };
  for (const auto& [handle, layer] : doc.layers) {
    LayerStandard s;
    s.name = layer.name;
    s.linetype = name_of(layer.linetype);
    StandardsLineweight w;
    switch (layer.lineweight.kind) {
      case Lineweight::Kind::ByLayer: w.kind = StandardsLineweight::Kind::ByLayer; break;
      case Lineweight::Kind::ByBlock: w.kind = StandardsLineweight::Kind::ByBlock; break;
      case Lineweight::Kind::Default: w.kind = StandardsLineweight::Kind::Default; break;
      case Lineweight::Kind::Value: w = {StandardsLineweight::Kind::Mm100, layer.lineweight.value}; break;
    }
    s.lineweight = w;
    if (const auto* index = std::get_if<std::uint8_t>(&layer.color.value)) s.color = *index;
    s.on = !layer.off;
    s.frozen = layer.frozen;
    s.locked = layer.locked;
    s.plottable = layer.plot;
    t.layers.push_back(std::move(s));
  }
  for (const auto& [handle, lt] : doc.linetypes) {
    LinetypeStandard s;
    s.name = lt.name;
    s.description = lt.description;
    s.pattern_length = lt.pattern_length;
    for (const auto& d : lt.dashes) s.dashes.emplace_back(d.length, d.shape_flag);
    t.linetypes.push_back(std::move(s));
  }
  for (const auto& [handle, style] : doc.text_styles) {
    if (style.name.empty()) continue;  // shape files
    t.text_styles.push_back(TextStyleStandard{style.name, style.font_file, style.bigfont_file, style.fixed_height,
                                              style.width_factor, style.oblique_angle});
  }
  for (const auto& [handle, style] : doc.dim_styles) {
    t.dimension_styles.push_back(DimStyleStandard{style.name, name_of(style.text_style), style});
  }
  return t;
}

}  // namespace brenk::sections
