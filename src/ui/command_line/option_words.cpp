#include <orvo/ui/command_line/option_words.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <orvo/ui/command_line/typed_values.hpp>

#include <array>
#include <utility>

namespace orvo::ui::command_line {

std::string trim_upper(std::string_view text) { return kit::utf8::to_upper(kit::utf8::trim(text)); }

std::optional<std::string> parse_text_justification(std::string_view text) {
  const std::string u = trim_upper(text);
  if (u.empty() || u == "L" || u == "LEFT") return "L";
  if (u == "C" || u == "CENTER" || u == "CENTRE") return "C";
  if (u == "R" || u == "RIGHT") return "R";
  if (u == "M" || u == "MIDDLE") return "MC";
  for (std::string_view code : {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"}) {
    if (u == code) return u;
  }
  return std::nullopt;
}

std::optional<std::string> parse_alignment_direction(std::string_view text) {
  const std::string u = trim_upper(text);
  if (u.empty() || u == "H" || u == "HOR" || u == "HORIZONTAL") return "H";
  if (u == "V" || u == "VER" || u == "VERT" || u == "VERTICAL") return "V";
  return std::nullopt;
}

std::optional<std::string> parse_transparency(std::string_view text) {
  const std::string u = trim_upper(text);
  if (u == "BYLAYER" || u == "B") return "BYLAYER";
  if (!u.empty() && u.front() == '-') return std::nullopt;
  const auto v = kit::parse_int<std::int64_t>(u);
  if (!v || *v < 0 || *v > 90) return std::nullopt;
  return kit::disp(*v);
}

std::optional<MaterialMapping> parse_material_map_type(std::string_view text) {
  while (!text.empty() && text.front() == '_') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const std::string u = kit::ascii_upper(text);
  if (u == "P" || u == "PLANAR") return MaterialMapping::Planar;
  if (u == "B" || u == "BOX") return MaterialMapping::Box;
  if (u == "C" || u == "CYLINDRICAL") return MaterialMapping::Cylindrical;
  if (u == "S" || u == "SPHERICAL") return MaterialMapping::Spherical;
  return std::nullopt;
}

std::string mesh_primitive_usage(MeshPrimKind kind) {
  switch (kind) {
    case MeshPrimKind::Box:
    case MeshPrimKind::Wedge:
      return "MESH " + std::string(debug_name(kind)) +
             " <min_x min_y min_z length width height> (default 0 0 0 100 100 100)";
    case MeshPrimKind::Cone:
    case MeshPrimKind::Cylinder:
    case MeshPrimKind::Pyramid:
      return "MESH " + std::string(debug_name(kind)) + " <cx cy cz radius height> (default 0 0 0 50 100)";
    case MeshPrimKind::Sphere: return "MESH Sphere <cx cy cz radius> (default 0 0 0 50)";
    case MeshPrimKind::Torus: return "MESH Torus <cx cy cz ring_radius tube_radius> (default 0 0 0 50 10)";
  }
  return {};
}

std::string strip_underscores(std::string_view word) {
  while (!word.empty() && word.front() == '_') word.remove_prefix(1);
  return std::string(word);
}

std::string strip_underscores_upper(std::string_view word) { return kit::utf8::to_upper(strip_underscores(word)); }

std::string normalize_option_word(std::string_view word) {
  while (!word.empty() && (word.front() == '_' || word.front() == '.')) word.remove_prefix(1);
  return kit::utf8::to_upper(word);
}

namespace {

bool any_arg_is(std::span<const std::string> args, std::initializer_list<std::string_view> words) {
  for (const std::string& a : args) {
    for (std::string_view w : words) {
      if (kit::iequals_ascii(a, w)) return true;
    }
  }
  return false;
}

}  // namespace

bool has_fix_flag(std::span<const std::string> args) { return any_arg_is(args, {"y", "fix"}); }
bool has_force_flag(std::span<const std::string> args) { return any_arg_is(args, {"y", "force"}); }
bool has_binary_flag(std::span<const std::string> args) { return any_arg_is(args, {"binary"}); }

std::optional<std::string> first_non_binary_arg(std::span<const std::string> args) {
  for (const std::string& a : args) {
    if (!kit::iequals_ascii(a, "binary")) return a;
  }
  return std::nullopt;
}

bool is_surface_word(std::string_view word) { return kit::iequals_ascii(word, "surface"); }

bool is_settings_abbrev(std::string_view word) {
  const std::string u = kit::utf8::to_upper(word);
  return !u.empty() && std::string_view("SETTINGS").starts_with(u);
}

bool is_template_word(std::string_view word) {
  const std::string u = kit::utf8::to_upper(word);
  return u == "T" || u == "TEMPLATE";
}

bool is_method_word(std::string_view word) {
  const std::string u = kit::ascii_upper(word);
  return u == "M" || u == "METHOD";
}

bool is_degree_word(std::string_view word) {
  const std::string u = kit::ascii_upper(word);
  return u == "D" || u == "DEGREE";
}

bool is_yes_word(std::string_view word) {
  const std::string u = strip_underscores_upper(word);
  return u == "Y" || u == "YES";
}

bool starts_with_c_or_y(std::string_view word) {
  const std::string u = strip_underscores_upper(word);
  return !u.empty() && (u.front() == 'C' || u.front() == 'Y');
}

bool is_vertical_word(std::string_view word) {
  const std::string u = normalize_option_word(word);
  return u == "V" || u == "VERTICAL";
}

bool is_lisp_word(std::string_view word) { return kit::iequals_ascii(word, "lisp"); }

OnOff parse_on_off(std::string_view u) {
  if (u == "0" || u == "N" || u == "NO" || u == "OFF") return OnOff::Off;
  if (u == "1" || u == "Y" || u == "YES" || u == "ON") return OnOff::On;
  return OnOff::Unknown;
}

OnOff parse_show_hide(std::string_view u) {
  if (u == "0" || u == "H" || u == "_H" || u == "HIDE" || u == "_HIDE") return OnOff::Off;
  if (u == "1" || u == "S" || u == "_S" || u == "SHOW" || u == "_SHOW") return OnOff::On;
  return OnOff::Unknown;
}

std::uint8_t parse_justify_lcr(std::string_view word) {
  const std::string u = strip_underscores_upper(word);
  if (u == "L" || u == "LEFT") return 0;
  if (u == "R" || u == "RIGHT") return 2;
  return 1;
}

std::optional<std::uint8_t> parse_mleader_align_mode(std::string_view word) {
  const std::string u = strip_underscores_upper(kit::utf8::trim(word));
  if (u == "D" || u == "DISTRIBUTE") return 0;
  if (u == "P" || u == "PARALLEL") return 1;
  if (u == "S" || u == "SPACING") return 2;
  if (u == "U" || u == "USE" || u == "USECURRENT") return 3;
  return std::nullopt;
}

std::optional<char> parse_dimedit_option(std::string_view u) {
  if (u == "N" || u == "NEW") return 'N';
  if (u == "R" || u == "ROTATE") return 'R';
  if (u == "O" || u == "OBLIQUE") return 'O';
  return std::nullopt;
}

std::optional<MeshPrimKind> parse_mesh_primitive(std::string_view word) {
  const std::string u = kit::utf8::to_upper(word);
  if (u == "BOX" || u == "BO") return MeshPrimKind::Box;
  if (u == "CONE" || u == "CO") return MeshPrimKind::Cone;
  if (u == "CYLINDER" || u == "CY") return MeshPrimKind::Cylinder;
  if (u == "PYRAMID" || u == "PY") return MeshPrimKind::Pyramid;
  if (u == "SPHERE" || u == "SP") return MeshPrimKind::Sphere;
  if (u == "WEDGE" || u == "WE") return MeshPrimKind::Wedge;
  if (u == "TORUS" || u == "TO") return MeshPrimKind::Torus;
  return std::nullopt;
}

std::optional<SaveFormat> parse_dwg_version(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, SaveFormat>, 7> kWords{{
      {"R2018", SaveFormat::DwgR2018}, {"R2013", SaveFormat::DwgR2013}, {"R2010", SaveFormat::DwgR2010},
      {"R2007", SaveFormat::DwgR2007}, {"R2004", SaveFormat::DwgR2004}, {"R2000", SaveFormat::DwgR2000},
      {"R14", SaveFormat::DwgR14}}};
  const std::string u = trim_upper(word);
  for (const auto& [w, f] : kWords) {
    if (u == w) return f;
  }
  return std::nullopt;
}

std::optional<SaveFormat> parse_dxf_version(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, SaveFormat>, 10> kWords{{
      {"R2018", SaveFormat::DxfR2018}, {"R2013", SaveFormat::DxfR2013}, {"R2010", SaveFormat::DxfR2010},
      {"R2007", SaveFormat::DxfR2007}, {"R2004", SaveFormat::DxfR2004}, {"R2000", SaveFormat::DxfR2000},
      {"R14", SaveFormat::DxfR14}, {"R13", SaveFormat::DxfR13}, {"R12", SaveFormat::DxfR12},
      {"R10", SaveFormat::DxfR10}}};
  const std::string u = trim_upper(word);
  for (const auto& [w, f] : kWords) {
    if (u == w) return f;
  }
  return std::nullopt;
}

std::optional<OsnapKind> parse_osnap_word(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, OsnapKind>, 34> kWords{{
      {"END", OsnapKind::Endpoint}, {"ENDPOINT", OsnapKind::Endpoint},
      {"MID", OsnapKind::Midpoint}, {"MIDPOINT", OsnapKind::Midpoint},
      {"CEN", OsnapKind::Center}, {"CENTER", OsnapKind::Center},
      {"QUA", OsnapKind::Quadrant}, {"QUADRANT", OsnapKind::Quadrant},
      {"INT", OsnapKind::Intersection}, {"INTERSECTION", OsnapKind::Intersection},
      {"PER", OsnapKind::Perpendicular}, {"PERPENDICULAR", OsnapKind::Perpendicular},
      {"TAN", OsnapKind::Tangent}, {"TANGENT", OsnapKind::Tangent},
      {"NEA", OsnapKind::Nearest}, {"NEAREST", OsnapKind::Nearest},
      {"NOD", OsnapKind::Node}, {"NODE", OsnapKind::Node},
      {"INS", OsnapKind::Insertion}, {"INSERTION", OsnapKind::Insertion},
      {"PAR", OsnapKind::Parallel}, {"PARALLEL", OsnapKind::Parallel},
      {"EXT", OsnapKind::Extension}, {"EXTENSION", OsnapKind::Extension},
      {"APP", OsnapKind::ApparentIntersection}, {"APPINT", OsnapKind::ApparentIntersection},
      {"APPARENT", OsnapKind::ApparentIntersection},
      {"GCE", OsnapKind::GeometricCenter}, {"GCEN", OsnapKind::GeometricCenter},
      {"GEOMETRIC", OsnapKind::GeometricCenter},
      {"FRO", OsnapKind::From}, {"FROM", OsnapKind::From},
      {"NON", OsnapKind::None}, {"NONE", OsnapKind::None}}};
  const std::string u = kit::utf8::to_upper(word);
  for (const auto& [w, k] : kWords) {
    if (u == w) return k;
  }
  return std::nullopt;
}

std::optional<PaneLayout> parse_pane_layout(std::string_view word) {
  std::string key;
  for (char c : word) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
    if (c >= 'A' && c <= 'Z') key += kit::ascii_lower(c);
  }
  static constexpr std::array<std::pair<std::string_view, PaneLayout>, 32> kWords{{
      {"1", PaneLayout::Single}, {"single", PaneLayout::Single},
      {"2v", PaneLayout::TwoVertical}, {"vertical", PaneLayout::TwoVertical},
      {"twovertical", PaneLayout::TwoVertical},
      {"2", PaneLayout::TwoHorizontal}, {"2h", PaneLayout::TwoHorizontal},
      {"horizontal", PaneLayout::TwoHorizontal}, {"twohorizontal", PaneLayout::TwoHorizontal},
      {"3", PaneLayout::ThreeRight}, {"3r", PaneLayout::ThreeRight}, {"threeright", PaneLayout::ThreeRight},
      {"3l", PaneLayout::ThreeLeft}, {"threeleft", PaneLayout::ThreeLeft},
      {"3a", PaneLayout::ThreeAbove}, {"above", PaneLayout::ThreeAbove}, {"threeabove", PaneLayout::ThreeAbove},
      {"3b", PaneLayout::ThreeBelow}, {"below", PaneLayout::ThreeBelow}, {"threebelow", PaneLayout::ThreeBelow},
      {"3v", PaneLayout::ThreeVertical}, {"threevertical", PaneLayout::ThreeVertical},
      {"3h", PaneLayout::ThreeHorizontal}, {"threehorizontal", PaneLayout::ThreeHorizontal},
      {"4", PaneLayout::FourEqual}, {"4e", PaneLayout::FourEqual}, {"equal", PaneLayout::FourEqual},
      {"fourequal", PaneLayout::FourEqual},
      {"4r", PaneLayout::FourRight}, {"fourright", PaneLayout::FourRight},
      {"4l", PaneLayout::FourLeft}, {"fourleft", PaneLayout::FourLeft}}};
  if (key.empty()) return std::nullopt;
  for (const auto& [w, p] : kWords) {
    if (key == w) return p;
  }
  return std::nullopt;
}

std::optional<LayerVerbInfo> parse_layer_verb(std::string_view u) {
  if (u == "M" || u == "MAKE") return LayerVerbInfo{LayerCliVerb::Make, false};
  if (u == "N" || u == "NEW") return LayerVerbInfo{LayerCliVerb::New, false};
  if (u == "S" || u == "SET") return LayerVerbInfo{LayerCliVerb::Set, false};
  if (u == "ON") return LayerVerbInfo{LayerCliVerb::On, false};
  if (u == "OFF") return LayerVerbInfo{LayerCliVerb::Off, false};
  if (u == "F" || u == "FREEZE") return LayerVerbInfo{LayerCliVerb::Freeze, false};
  if (u == "T" || u == "THAW") return LayerVerbInfo{LayerCliVerb::Thaw, false};
  if (u == "LO" || u == "LOCK") return LayerVerbInfo{LayerCliVerb::Lock, false};
  if (u == "U" || u == "UNLOCK") return LayerVerbInfo{LayerCliVerb::Unlock, false};
  if (u == "C" || u == "COLOR" || u == "COLOUR") return LayerVerbInfo{LayerCliVerb::Color, true};
  if (u == "L" || u == "LTYPE") return LayerVerbInfo{LayerCliVerb::Ltype, true};
  if (u == "LW" || u == "LWEIGHT") return LayerVerbInfo{LayerCliVerb::Lweight, true};
  return std::nullopt;
}

kit::Result<std::vector<LayerCliOp>, std::string> parse_layer_ops(std::span<const std::string> words) {
  std::vector<LayerCliOp> ops;
  std::size_t i = 0;
  while (i < words.size()) {
    const std::string& word = words[i++];
    const std::string upper = kit::utf8::to_upper(word);
    const auto info = parse_layer_verb(upper);
    if (!info) return kit::Err("'-LAYER': unknown option '" + word + "'.");
    LayerCliOp op;
    op.verb = info->verb;
    if (info->takes_value) {
      if (i >= words.size()) return kit::Err("'-LAYER " + upper + "': the option needs a value.");
      op.value = words[i++];
    }
    while (i < words.size() && !parse_layer_verb(kit::utf8::to_upper(words[i]))) op.names.push_back(words[i++]);
    if (op.names.empty()) return kit::Err("'-LAYER " + upper + "': name the layer(s) it applies to.");
    ops.push_back(std::move(op));
  }
  return ops;
}

std::vector<std::string> comma_words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view piece = kit::utf8::trim(text.substr(start, comma - start));
    if (!piece.empty()) out.emplace_back(piece);
    start = comma + 1;
  }
  return out;
}

std::vector<std::string> object_scale_names(std::span<const std::string> args) {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    const std::string u = kit::utf8::to_upper(a);
    if (u == "A" || u == "ADD" || u == "D" || u == "DELETE" || u == "_A" || u == "_D") continue;
    out.push_back(a);
  }
  return out;
}

std::string join_args(std::span<const std::string> args) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i != 0) out += ' ';
    out += args[i];
  }
  return out;
}

}  // namespace orvo::ui::command_line
