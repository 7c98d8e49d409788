// Dispatcher arms whose inline arguments are option words, switches or lists of numbers.

#include <orvo/ui/command_line/argument_readers.hpp>
#include <orvo/ui/command_line/command_line_state.hpp>
#include <orvo/ui/command_line/gen/command_words.hpp>
#include <orvo/ui/command_line/option_words.hpp>
#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <cmath>

namespace orvo::ui::command_line {

namespace {

void message(CommandLineState& s, std::string_view text) { s.push_history(text, HistoryKind::Message); }
void notice(CommandLineState& s, std::string_view text) { s.push_history(text, HistoryKind::Notice); }

template <class P>
void queue(CommandLineState& s, P payload) {
  s.events.emplace_back(std::move(payload));
}

std::string upper_first(CommandArgs args) { return args.empty() ? std::string() : kit::utf8::to_upper(args[0]); }
std::string upper_at(CommandArgs args, std::size_t i) {
  return i < args.size() ? kit::utf8::to_upper(args[i]) : std::string();
}

std::array<double, 3> three(CommandArgs args, std::size_t start, std::array<double, 3> fallback) {
  return {number_arg_or(args, start, fallback[0]), number_arg_or(args, start + 1, fallback[1]),
          number_arg_or(args, start + 2, fallback[2])};
}

// ON/1 on, OFF/0 off, anything else (or nothing) toggles.
std::optional<bool> switch_word(CommandArgs args, bool underscores) {
  const std::string u = upper_first(args);
  if (u == "ON" || u == "1" || (underscores && u == "_ON")) return true;
  if (u == "OFF" || u == "0" || (underscores && u == "_OFF")) return false;
  return std::nullopt;
}

std::optional<double> parse_positive_finite(std::string_view text) {
  const auto v = parse_finite(text);
  if (v && *v > 0.0) return v;
  return std::nullopt;
}

// A deferred-prompt option (rule of TEXTALIGN, JUSTIFYTEXT, CETRANSPARENCY): the accepted value,
// or the row's error followed by its prompt.
template <class P>
void deferred_option(CommandLineState& s, CommandArgs args, std::optional<std::string> (*read)(std::string_view),
                     std::string_view error_head, std::string_view error_tail, std::string_view prompt) {
  if (args.empty()) return queue(s, P{std::string("?")});
  const auto value = read(args[0]);
  if (!value) {
    s.report_error(std::string(error_head) + args[0] + std::string(error_tail));
    return message(s, prompt);
  }
  queue(s, P{*value});
}

}  // namespace

void arm_3dalign(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() < 18) {
    s.report_error("3DALIGN needs three source points then three destination points (18 numbers).");
    return notice(s,
                  "Usage: 3DALIGN sx1 sy1 sz1 sx2 sy2 sz2 sx3 sy3 sz3 dx1 dy1 dz1 dx2 dy2 dz2 dx3 dy3 dz3 [Copy]");
  }
  const auto src = parse_number_block(args, 0);
  const auto dst = parse_number_block(args, 9);
  ev::Align3D e;
  for (std::size_t p = 0; p < 3; ++p) {
    for (std::size_t c = 0; c < 3; ++c) {
      e.src[p][c] = src[p * 3 + c];
      e.dst[p][c] = dst[p * 3 + c];
    }
  }
  e.copy = args.size() >= 19 && starts_with_c_or_y(args[18]);
  queue(s, std::move(e));
}

void arm_3darray(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string form = args.empty() ? std::string() : strip_underscores_upper(args[0]);
  auto count = [](double v) { return static_cast<std::uint64_t>(std::max(1.0, std::trunc(std::isfinite(v) ? v : 1.0))); };
  ev::Array3D e;
  if (!form.empty() && form.front() == 'P') {
    e.polar = true;
    e.counts = {count(number_arg_or(args, 1, 6)), 1, 1};
    e.fill_deg = number_arg_or(args, 2, 360);
    e.center = three(args, 3, {0, 0, 0});
    e.axis = three(args, 6, {0, 0, 1});
    return queue(s, std::move(e));
  }
  const std::size_t at = (!form.empty() && form.front() == 'R') ? 1 : 0;
  e.polar = false;
  e.counts = {count(number_arg_or(args, at, 2)), count(number_arg_or(args, at + 1, 2)),
              count(number_arg_or(args, at + 2, 1))};
  e.spacing = three(args, at + 3, {100, 100, 100});
  e.axis = {0, 0, 1};
  e.fill_deg = 360;
  queue(s, std::move(e));
}

void arm_3drotate(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::Rotate3D{three(args, 0, {0, 0, 1}), number_arg_or(args, 3, 90), three(args, 4, {0, 0, 0})});
}

void arm_mirror3d(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string plane = args.empty() ? std::string() : strip_underscores_upper(args[0]);
  ev::Mirror3D e;
  if (plane == "XY" || plane == "YZ" || plane == "ZX") {
    e.normal = plane == "XY" ? std::array<double, 3>{0, 0, 1}
               : plane == "YZ" ? std::array<double, 3>{1, 0, 0}
                               : std::array<double, 3>{0, 1, 0};
    e.point = three(args, 1, {0, 0, 0});
  } else {
    e.normal = three(args, 0, {0, 0, 1});
    e.point = three(args, 3, {0, 0, 0});
  }
  e.erase_source = !args.empty() && is_yes_word(args.back());
  queue(s, std::move(e));
}

void arm_attdisp(CommandLineState& s, std::string_view, CommandArgs args) {
  constexpr std::string_view kPrompt = "Enter attribute visibility setting [Normal/ON/OFF] <Normal>:";
  if (args.empty()) {
    s.active_command = "ATTDISP";
    return message(s, kPrompt);
  }
  const std::string u = upper_first(args);
  if (u == "N" || u == "NORMAL") return queue(s, ev::AttDisp{"NORMAL"});
  if (u == "ON") return queue(s, ev::AttDisp{"ON"});
  if (u == "OF" || u == "OFF") return queue(s, ev::AttDisp{"OFF"});
  s.report_error("Invalid option keyword: '" + args[0] + "'");
  message(s, kPrompt);
}

void arm_base(CommandLineState& s, std::string_view, CommandArgs args) {
  s.active_command = "BASE";
  queue(s, ev::StartBase{});
  if (args.empty()) return;
  if (auto p = parse_point_input(args[0])) return queue(s, std::move(*p));
  s.report_error("Invalid point: '" + args[0] + "'. Enter coordinates as X,Y:");
}

void arm_blend(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::Blend{"T"});
  const std::string u = upper_first(args);
  if (u == "S" || u == "SMOOTH") return queue(s, ev::Blend{"S"});
  if (u == "T" || u == "TANGENT") return queue(s, ev::Blend{"T"});
  s.report_error("Invalid option keyword: '" + args[0] + "'");
  message(s, "Enter continuity [Tangent/Smooth] <Tangent>:");
}

void arm_constraintbar(CommandLineState& s, std::string_view name, CommandArgs args) {
  const bool dimensional = name.starts_with("DC") || name.starts_with("_DC");
  const std::string u = upper_first(args);
  ConstraintBarAction action = ConstraintBarAction::Toggle;
  if (u == "S" || u == "SHOW") action = ConstraintBarAction::Show;
  if (u == "H" || u == "HIDE") action = ConstraintBarAction::Hide;
  if (u == "1" || u == "ON" || u == "SHOWALL") action = ConstraintBarAction::ShowAll;
  if (u == "0" || u == "OFF" || u == "HIDEALL") action = ConstraintBarAction::HideAll;
  if ((u == "RES" || u == "RESET") && !dimensional) action = ConstraintBarAction::Reset;
  queue(s, ev::ConstraintBarOp{dimensional ? ConstraintKind::Dimensional : ConstraintKind::Geometric, action});
}

void arm_geomconstraint(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  for (std::string_view w : {"HORIZONTAL", "VERTICAL", "PERPENDICULAR", "PARALLEL", "COLLINEAR", "CONCENTRIC",
                             "COINCIDENT", "FIX", "TANGENT", "EQUAL", "SYMMETRIC", "SMOOTH"}) {
    if (u == w) return queue(s, ev::AddGeomConstraint{u});
  }
  message(s,
          "GEOMCONSTRAINT [Horizontal/Vertical/Perpendicular/Parallel/Collinear/Concentric/Coincident/Fix/Tangent/"
          "Equal/Symmetric/Smooth]:");
}

void arm_dimconstraint(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  std::string kind;
  if (u == "LINEAR" || u == "ALIGNED") kind = "DIMALIGNED";
  if (u == "HORIZONTAL") kind = "DIMHORIZONTAL";
  if (u == "VERTICAL") kind = "DIMVERTICAL";
  if (u == "ANGULAR") kind = "DIMANGULAR";
  if (u == "RADIUS") kind = "DIMRADIUS";
  if (u == "DIAMETER") kind = "DIMDIAMETER";
  if (kind.empty()) return message(s, "DIMCONSTRAINT [Linear/Horizontal/Vertical/Aligned/Angular/Radius/Diameter]:");
  queue(s, ev::AddDimConstraint{kind, std::nullopt});
}

void arm_dimstyle(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "DIMSTYLE";
    message(s, "Opening Dimension Style Manager...");
    return queue(s, ev::ShowDimStyles{});
  }
  const std::string u = upper_first(args);
  if (u == "EXPORT" || u == "IMPORT") return queue(s, ev::DimStyleFile{join_args(args)});
  message(s, "Setting dimension style to: " + args[0]);
  queue(s, ev::DimStyleSetCurrent{args[0]});
}

namespace {

void dxf_out(CommandLineState& s, std::optional<std::string> version_word, bool binary) {
  std::optional<SaveFormat> version;
  if (version_word) {
    version = parse_dxf_version(*version_word);
    if (!version) {
      return s.report_error("Unknown DXF version '" + *version_word +
                            "'. Supported: R10 R12 R13 R14 R2000 R2004 R2007 R2010 R2013 R2018");
    }
  }
  queue(s, ev::DxfOut{version, binary});
}

}  // namespace

void arm_dxfout(CommandLineState& s, std::string_view, CommandArgs args) {
  dxf_out(s, first_non_binary_arg(args), has_binary_flag(args));
}

void arm_dxfoutb(CommandLineState& s, std::string_view, CommandArgs args) {
  dxf_out(s, args.empty() ? std::nullopt : std::optional<std::string>(args[0]), true);
}

void arm_extrude(CommandLineState& s, std::string_view, CommandArgs args) {
  if (!args.empty() && is_surface_word(args[0])) {
    return queue(s, ev::ExtrudeSurface{args.size() >= 2 ? parse_real(args[1]) : std::nullopt});
  }
  queue(s, ev::Extrude{args.empty() ? std::nullopt : parse_real(args[0])});
}

void arm_loft(CommandLineState& s, std::string_view, CommandArgs args) {
  if (!args.empty() && is_surface_word(args[0])) {
    return queue(s, ev::LoftSurface{args.size() >= 2 ? parse_real(args[1]) : std::nullopt});
  }
  queue(s, ev::Loft{args.empty() ? std::nullopt : parse_real(args[0])});
}

void arm_grid(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Grid toggled.");
    return queue(s, ev::ToggleGrid{});
  }
  const std::string u = upper_first(args);
  if (u == "ON") return queue(s, ev::SetGridVisible{true});
  if (u == "OFF") return queue(s, ev::SetGridVisible{false});
  if (u == "S" || u == "SNAP") return queue(s, ev::MatchGridSpacingToSnap{});
  if (u == "A" || u == "ASPECT") {
    const auto x = args.size() >= 2 ? parse_real(args[1]) : std::nullopt;
    const auto y = args.size() >= 3 ? parse_real(args[2]) : std::nullopt;
    if (x && y) return queue(s, ev::SetGridSpacingXY{*x, *y});
    s.active_command = "GRIDASPECT";
    return message(s, "Specify horizontal spacing, then vertical (e.g. 10 5):");
  }
  if (u == "M" || u == "MAJOR") {
    const auto n = args.size() >= 2 ? parse_u32_arg(args[1]) : std::nullopt;
    if (n) {
      if (*n < 2) return s.report_error("Major line frequency must be 2 or more.");
      return queue(s, ev::SetGridMajor{*n});
    }
    s.active_command = "GRIDMAJOR";
    return message(s, "Enter number of minor grid lines per major line <5>:");
  }
  if (u == "D" || u == "ADAPTIVE") {
    const OnOff adaptive = parse_on_off(trim_upper(args.size() >= 2 ? std::string_view(args[1]) : ""));
    if (adaptive == OnOff::Unknown) {
      s.active_command = "GRIDADAPTIVE";
      return message(s, "Turn adaptive behavior on? [Yes/No] <Yes>:");
    }
    if (adaptive == OnOff::Off) return queue(s, ev::SetGridAdaptive{false, false});
    const OnOff subdivide = parse_on_off(trim_upper(args.size() >= 3 ? std::string_view(args[2]) : ""));
    if (subdivide != OnOff::Unknown) return queue(s, ev::SetGridAdaptive{true, subdivide == OnOff::On});
    s.active_command = "GRIDSUBDIVIDE";
    return message(s, "Allow subdivision below grid spacing? [Yes/No] <No>:");
  }
  if (u == "F" || u == "L" || u == "LIMITS" || u == "FOLLOW") {
    s.report_error("GRID " + u + ": option is not supported yet.");
    return notice(s, "Grid options live in DSETTINGS > Snap and Grid.");
  }
  // Spacing: finite only, so a typed "inf" cannot become a grid spacing.
  if (const auto v = parse_number(u); v && std::isfinite(*v)) return queue(s, ev::SetGridSpacing{*v});
  s.report_error("Invalid GRID option '" + args[0] + "'.");
  notice(s, "Usage: GRID [ON/OFF/Snap/Major/aDaptive/Limits/Follow/Aspect/<spacing>]");
}

void arm_snap(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Snap toggled.");
    return queue(s, ev::ToggleSnap{});
  }
  const std::string u = upper_first(args);
  if (u == "ON") return queue(s, ev::SetGridSnapEnabled{true});
  if (u == "OFF") return queue(s, ev::SetGridSnapEnabled{false});
  if (u == "A" || u == "ASPECT") {
    const auto x = args.size() >= 2 ? parse_real(args[1]) : std::nullopt;
    const auto y = args.size() >= 3 ? parse_real(args[2]) : std::nullopt;
    if (x && y) return queue(s, ev::SetSnapSpacingXY{*x, *y});
    s.active_command = "SNAPASPECT";
    return message(s, "Specify horizontal spacing, then vertical (e.g. 10 5):");
  }
  if (u == "L" || u == "R" || u == "LEGACY" || u == "ROTATE") {
    s.report_error("SNAP " + u + ": option is not supported yet.");
    return notice(s, "Snap options live in DSETTINGS > Snap and Grid.");
  }
  if (u == "S" || u == "STYLE") {
    const std::string w = upper_at(args, 1);
    if (w.empty()) {
      s.report_error("SNAP Style requires Standard or Isometric.");
      return notice(s, "Usage: SNAP Style [Standard/Isometric]");
    }
    if (w == "I" || w == "ISOMETRIC") return queue(s, ev::CycleIsoPlane{});
    if (w == "S" || w == "STANDARD") return notice(s, "SNAP Style Standard: already the only snap style in Talvern.");
    s.report_error("Invalid snap style '" + w + "'.");
    return notice(s, "Usage: SNAP Style [Standard/Isometric]");
  }
  if (u == "T" || u == "TYPE") {
    const std::string w = upper_at(args, 1);
    if (w == "G" || w == "GRID" || w == "GRIDSNAP") return queue(s, ev::SetSnapTypePolar{false});
    if (w == "P" || w == "POLAR" || w == "POLARSNAP") return queue(s, ev::SetSnapTypePolar{true});
    s.report_error(w.empty() ? std::string("SNAP Type requires Grid or Polar.") : "Invalid snap type '" + w + "'.");
    return notice(s, "Usage: SNAP Type [Grid/Polar]");
  }
  if (const auto v = parse_number(u); v && std::isfinite(*v)) return queue(s, ev::SetSnapSpacing{*v});
  s.report_error("Invalid SNAP option '" + args[0] + "'.");
  notice(s, "Usage: SNAP [ON/OFF/Aspect/Legacy/Style/Type/Rotate/<spacing>]");
}

void arm_helix(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::vector<double> numbers = collect_comma_numbers(args);
  if (numbers.empty()) return queue(s, ev::CreateHelix{std::nullopt});
  if (numbers.size() < 7) return message(s, "HELIX <cx,cy,cz> <base radius> <top radius> <height> <turns>");
  std::array<double, 7> values{};
  std::copy_n(numbers.begin(), 7, values.begin());
  queue(s, ev::CreateHelix{values});
}

void arm_imageclip(CommandLineState& s, std::string_view, CommandArgs args) {
  auto flags_from = [](std::string_view word) {
    const std::string u = strip_underscores_upper(word);
    ClipOption o{ClipOption::Kind::New, false, false};
    if (!u.empty() && u.front() == 'P') o.polygonal = true;
    if (!u.empty() && u.front() == 'I') o.invert = true;
    return o;
  };
  if (args.empty()) return queue(s, ev::ImageClip{ClipOption{ClipOption::Kind::New, false, false}});
  const std::string u = strip_underscores_upper(args[0]);
  if (u == "D" || u == "DELETE") return queue(s, ev::ImageClip{ClipOption{ClipOption::Kind::Delete, false, false}});
  if (u == "ON") return queue(s, ev::ImageClip{ClipOption{ClipOption::Kind::On, false, false}});
  if (u == "OFF") return queue(s, ev::ImageClip{ClipOption{ClipOption::Kind::Off, false, false}});
  if (u == "N" || u == "NEW") return queue(s, ev::ImageClip{flags_from(args.size() >= 2 ? args[1] : std::string())});
  queue(s, ev::ImageClip{flags_from(args[0])});
}

void arm_xclip(CommandLineState& s, std::string_view, CommandArgs args) {
  auto flags_from = [](std::string_view word) {
    const std::string u = kit::utf8::to_upper(word);
    ClipOption o{ClipOption::Kind::New, false, false};
    if (!u.empty() && u.front() == 'I') o.invert = true;
    if (!u.empty() && u.front() == 'P') o.polygonal = true;
    return o;
  };
  if (args.empty()) return queue(s, ev::XClip{ClipOption{ClipOption::Kind::New, false, false}});
  const std::string u = upper_first(args);
  if (u == "C" || u == "CLIPDEPTH") {
    return s.report_error("XCLIP: Clipdepth needs front/back clipping planes, which a 2D block reference has none of.");
  }
  if (u == "D" || u == "DELETE") return queue(s, ev::XClip{ClipOption{ClipOption::Kind::Delete, false, false}});
  if (u == "ON") return queue(s, ev::XClip{ClipOption{ClipOption::Kind::On, false, false}});
  if (u == "OFF") return queue(s, ev::XClip{ClipOption{ClipOption::Kind::Off, false, false}});
  if (u == "P" || u == "POLYLINE") return queue(s, ev::XClipGeneratePolyline{});
  if (u == "S" || u == "SELECT") return queue(s, ev::XClipFromPolyline{});
  if (u == "N" || u == "NEW") return queue(s, ev::XClip{flags_from(args.size() >= 2 ? args[1] : std::string())});
  queue(s, ev::XClip{flags_from(args[0])});
}

void arm_isodraft(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty() || args[0].empty()) return queue(s, ev::CycleIsoPlane{});
  const std::string u = upper_first(args);
  if (u == "L" || u == "LEFT") return queue(s, ev::SetIsoPlane{std::uint8_t{0}});
  if (u == "T" || u == "TOP") return queue(s, ev::SetIsoPlane{std::uint8_t{1}});
  if (u == "R" || u == "RIGHT") return queue(s, ev::SetIsoPlane{std::uint8_t{2}});
  if (u == "O" || u == "OFF") return queue(s, ev::SetIsoPlane{std::nullopt});
  s.report_error("Invalid isoplane '" + u + "'.");
  notice(s, "Usage: ISODRAFT [Left/Top/Right/OFF]");
}

void arm_mesh(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    return message(s,
                   "MESH: specify a shape \u2014 Box, Cone, Cylinder, Pyramid, Sphere, Wedge or Torus (e.g. MESH Box, "
                   "or MESH Sphere 0 0 0 50).");
  }
  const auto shape = parse_mesh_primitive(args[0]);
  if (!shape) return s.report_error("MESH: unknown shape. Use Box, Cone, Cylinder, Pyramid, Sphere, Wedge or Torus.");
  const CommandArgs sizes = args.subspan(1);
  if (!all_numbers(sizes)) return s.report_error(mesh_primitive_usage(*shape));
  queue(s, ev::MeshPrim{*shape, collect_numbers(sizes, Trim::Yes)});
}

void arm_annoallvisible(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::AnnoAllVisible{switch_word(args, false)});
}
void arm_cameradisplay(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::CameraDisplay{switch_word(args, false)});
}
void arm_lightglyphdisplay(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::LightGlyphDisplay{switch_word(args, false)});
}
void arm_perspective(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::SetPerspective{switch_word(args, false)});
}
void arm_sunstatus(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::SunStatus{switch_word(args, false)});
}
void arm_navbar(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::NavBarDisplay{switch_word(args, true)});
}
void arm_transparency(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::SetImageTransparency{switch_word(args, true)});
}

void arm_navvcube(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  if (u == "S" || u == "_S" || u == "SET" || u == "SETTINGS") return queue(s, ev::ShowViewCubeSettings{});
  if (u == "1" || u == "ON") return queue(s, ev::NavCubeVisibility{true});
  if (u == "0" || u == "OFF") return queue(s, ev::NavCubeVisibility{false});
  queue(s, ev::NavCubeVisibility{std::nullopt});
}

void arm_dash_pan(CommandLineState& s, std::string_view, CommandArgs args) {
  auto interactive = [&s] {
    message(s, "Press ESC or ENTER to exit pan mode");
    s.active_command = "PAN";
    queue(s, ev::Pan{});
  };
  if (args.empty()) return interactive();
  const std::string u = upper_first(args);
  if (u == "L" || u == "LEFT") return queue(s, ev::PanBy{-0.2, 0.0, true});
  if (u == "R" || u == "RIGHT") return queue(s, ev::PanBy{0.2, 0.0, true});
  if (u == "U" || u == "UP") return queue(s, ev::PanBy{0.0, 0.2, true});
  if (u == "D" || u == "DOWN") return queue(s, ev::PanBy{0.0, -0.2, true});
  const auto p = parse_plain_point(args[0]);
  // A displacement must be finite to move the view anywhere.
  if (!p || !p->is_finite()) return interactive();
  queue(s, ev::PanBy{p->x, p->y, false});
  message(s, "Panning by " + kit::disp(p->x) + "," + kit::disp(p->y));
}

void arm_plan(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::PlanView{PlanViewTarget{}});
  const std::string u = upper_first(args);
  if (u == "C" || u == "_C" || u == "CURRENT") return queue(s, ev::PlanView{PlanViewTarget{}});
  if (u == "W" || u == "_W" || u == "WORLD") {
    return queue(s, ev::PlanView{PlanViewTarget{PlanViewTarget::Kind::World, std::string()}});
  }
  if (u == "U" || u == "_U" || u == "UCS") {
    return queue(s, ev::PlanView{PlanViewTarget{PlanViewTarget::Kind::Named, args.size() >= 2 ? args[1] : std::string()}});
  }
  s.report_error("PLAN: expected Current/Ucs/World, got '" + args[0] + "'.");
}

void arm_polysolid(CommandLineState& s, std::string_view, CommandArgs args) {
  ev::Polysolid e;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string w = strip_underscores_upper(args[i]);
    const bool has_next = i + 1 < args.size();
    if (w == "W" || w == "WIDTH") {
      e.width = has_next ? read_real_arg(args[i + 1]) : std::nullopt;
      ++i;
    } else if (w == "H" || w == "HEIGHT") {
      e.height = has_next ? read_real_arg(args[i + 1]) : std::nullopt;
      ++i;
    } else if (w == "J" || w == "JUSTIFY") {
      e.justify = has_next ? std::optional<std::uint8_t>(parse_justify_lcr(args[i + 1])) : std::nullopt;
      ++i;
    }
  }
  queue(s, std::move(e));
}

void arm_render(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Rendering\u2026");
    return queue(s, ev::Render{});
  }
  if (args.size() == 1) return s.report_error("RENDER: give both a width and a height, e.g. RENDER 2400 1800.");
  const auto w = parse_whole_u32(args[0]);
  const auto h = parse_whole_u32(args[1]);
  if (!w || !h || *w < 16 || *w > 16384 || *h < 16 || *h > 16384) {
    return s.report_error("RENDER: width and height must be whole numbers from 16 to 16384.");
  }
  message(s, "Rendering\u2026");
  queue(s, ev::RenderOffscreen{*w, *h});
}

void arm_revcloud(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = args.empty() ? std::string() : kit::ascii_upper(args[0]);
  if (u == "A" || u == "ARC" || u == "ARCLENGTH") {
    const auto v = args.size() >= 2 ? parse_positive_finite(args[1]) : std::nullopt;
    if (!v) return s.report_error("REVCLOUD: arc length must be a positive number (e.g. REVCLOUD A 0.5).");
    return queue(s, ev::SetRevCloudArcLength{*v});
  }
  std::uint8_t mode = 0;
  std::size_t first_point = 0;
  if (u == "R" || u == "RECTANGULAR") mode = 0, first_point = 1;
  if (u == "P" || u == "POLYGONAL") mode = 1, first_point = 1;
  if (u == "F" || u == "FREEHAND") mode = 2, first_point = 1;
  if (u == "O" || u == "OBJECT") mode = 3, first_point = 1;
  std::vector<std::array<double, 2>> pts;
  for (const kit::Vec2& p : collect_xy_points(args.subspan(std::min(first_point, args.size())))) pts.push_back({p.x, p.y});
  if (mode != 3 && pts.empty()) s.active_command = "REVCLOUD";
  queue(s, ev::RevCloud{mode, std::move(pts)});
}

void arm_revolve(CommandLineState& s, std::string_view, CommandArgs args) {
  kit::Vec2 a{0, 0};
  kit::Vec2 b{0, 1};
  std::size_t angle_at = 0;
  const std::string u = upper_first(args);
  if (u == "X" || u == "Y") {
    if (u == "X") b = {1, 0};
    angle_at = 1;
  } else if (args.size() >= 2) {
    const auto p = parse_xy_pair(args[0], Trim::Yes);
    const auto q = parse_xy_pair(args[1], Trim::Yes);
    if (p && q) {
      a = *p;
      b = *q;
      angle_at = 2;
    }
  }
  double angle = angle_at < args.size() ? parse_real(args[angle_at]).value_or(0.0) : 0.0;
  if (angle == 0.0 || std::isnan(angle)) angle = 360.0;
  queue(s, ev::Revolve{a.x, a.y, b.x, b.y, angle});
}

void arm_revolvesurf(CommandLineState& s, std::string_view, CommandArgs args) {
  kit::Vec2 a{0, 0};
  kit::Vec2 b{0, 1};
  std::size_t angle_at = 0;
  const std::string u = args.empty() ? std::string() : trim_upper(args[0]);
  if (u == "X" || u == "Y") {
    if (u == "X") b = {1, 0};
    angle_at = 1;
  } else if (args.size() >= 2) {
    const auto p = parse_xy_pair(args[0], Trim::Yes);
    const auto q = parse_xy_pair(args[1], Trim::Yes);
    if (p && q) {
      a = *p;
      b = *q;
      angle_at = 2;
    }
  }
  double angle = 360.0;
  if (angle_at < args.size()) {
    if (const auto v = parse_real(args[angle_at]); v && *v != 0.0 && !std::isnan(*v)) angle = *v;
  }
  queue(s, ev::RevolveSurface{a.x, a.y, b.x, b.y, angle});
}

void arm_spline(CommandLineState& s, std::string_view, CommandArgs args) {
  std::size_t i = 0;
  if (i < args.size() && is_method_word(args[i])) ++i;
  bool cv = false;
  if (i < args.size()) {
    const std::string m = kit::ascii_upper(args[i]);
    if (m == "C" || m == "CV") {
      cv = true;
      ++i;
    } else if (m == "F" || m == "FIT") {
      ++i;
    }
  }
  std::uint8_t degree = 3;
  if (i < args.size() && is_degree_word(args[i])) {
    const auto d = i + 1 < args.size() ? parse_u8_arg(args[i + 1]) : std::nullopt;
    if (!d || *d < 1 || *d > 11) return s.report_error("SPLINE: degree must be 1-11 (AutoCAD's range).");
    degree = *d;
    i += 2;
  }
  std::vector<std::array<double, 2>> pts;
  for (const kit::Vec2& p : collect_xy_points(args.subspan(std::min(i, args.size())))) pts.push_back({p.x, p.y});
  if (pts.empty()) s.active_command = "SPLINE";
  queue(s, ev::Spline{cv, degree, std::move(pts)});
}

void arm_dash_style(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() < 2) {
    return s.report_error(
        "-STYLE: enter a name and a font (e.g. -STYLE Notes arial.ttf), optionally height, width factor, oblique "
        "angle.");
  }
  TextStyle style = text_style_with_name(args[0]);
  style.font = args[1];
  // Finite values only: these become text geometry.
  if (args.size() >= 3) {
    const auto v = parse_finite(args[2]);
    if (!v || *v < 0.0) return s.report_error("-STYLE: height must be 0 or more.");
    style.height = *v;
  }
  if (args.size() >= 4) {
    const auto v = parse_finite(args[3]);
    if (!v || !(*v > 0.0)) return s.report_error("-STYLE: width factor must be positive.");
    style.width_factor = *v;
  }
  if (args.size() >= 5) {
    const auto v = parse_finite(args[4]);
    if (!v || *v < -85.0 || *v > 85.0) return s.report_error("-STYLE: oblique angle must be -85..85.");
    style.oblique_angle = *v;
  }
  queue(s, ev::StyleUpsert{std::move(style)});
}

void arm_table(CommandLineState& s, std::string_view name, CommandArgs args) {
  const auto cols = args.size() >= 2 ? parse_whole_u32(args[0]) : std::nullopt;
  const auto rows = args.size() >= 2 ? parse_whole_u32(args[1]) : std::nullopt;
  if (cols && rows && *cols > 0 && *rows > 0) {
    return queue(s, ev::StartTable{*rows, *cols, args.size() >= 3 ? args[2] : std::string()});
  }
  if (name == "-TABLE") {
    s.active_command = "-TABLE";
    s.pending.table_size_stage = 1;
    return message(s, "Enter number of columns <5>:");
  }
  message(s, "Opening Insert Table dialog...");
  queue(s, ev::StartTable{0, 0, std::string()});
}

void arm_textalign(CommandLineState& s, std::string_view, CommandArgs args) {
  deferred_option<ev::TextAlign>(s, args, &parse_alignment_direction, "Invalid option keyword: '", "'",
                                 "Enter alignment direction [Horizontal/Vertical] <Horizontal>:");
}

void arm_justifytext(CommandLineState& s, std::string_view, CommandArgs args) {
  deferred_option<ev::JustifyText>(
      s, args, &parse_text_justification, "Invalid option keyword: '", "'",
      "Enter a justification option [Left/Center/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <Left>:");
}

void arm_cetransparency(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) s.active_command = "CETRANSPARENCY";
  deferred_option<ev::CeTransparency>(s, args, &parse_transparency, "Invalid value: '",
                                      "'. Enter ByLayer or 0-90.",
                                      "Enter new value for CETRANSPARENCY [ByLayer/<0-90>]:");
}

void arm_texttofront(CommandLineState& s, std::string_view, CommandArgs args) {
  constexpr std::string_view kPrompt = "Bring to front [Text/Dimensions/Leaders/All] <All>:";
  if (args.empty()) {
    s.active_command = "TEXTTOFRONT";
    return message(s, kPrompt);
  }
  const std::string u = upper_first(args);
  if (u == "T" || u == "TEXT") return queue(s, ev::TextToFront{"T"});
  if (u == "D" || u == "DIM" || u == "DIMENSION" || u == "DIMENSIONS") return queue(s, ev::TextToFront{"D"});
  if (u == "L" || u == "LEADER" || u == "LEADERS") return queue(s, ev::TextToFront{"L"});
  if (u == "A" || u == "ALL") return queue(s, ev::TextToFront{"A"});
  s.report_error("Invalid option keyword: '" + args[0] + "'");
  message(s, kPrompt);
}

void arm_textscr(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::TextWindowVisibility{true});
  const std::string u = upper_first(args);
  if (kit::utf8::code_point_count(u) == 1) return queue(s, ev::TextWindowVisibility{u != "0"});
  if (u == "TOGGLE") return queue(s, ev::TextWindowVisibility{std::nullopt});
  queue(s, ev::TextWindowVisibility{u != "OFF"});
}

void arm_toolbar(CommandLineState& s, std::string_view, CommandArgs args) {
  std::optional<bool> visible;
  if (args.size() >= 2) {
    const OnOff v = parse_show_hide(kit::utf8::to_upper(args[1]));
    if (v != OnOff::Unknown) visible = v == OnOff::On;
  }
  queue(s, ev::ToolbarVisibility{args.empty() ? std::nullopt : std::optional<std::string>(upper_first(args)), visible});
}

void arm_ucsicon(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty() || args[0].empty()) return queue(s, ev::UcsIconVisible{std::nullopt});
  const std::string u = upper_first(args);
  if (u == "1" || u == "ON" || u == "_ON") return queue(s, ev::UcsIconVisible{true});
  if (u == "0" || u == "OFF" || u == "_OFF") return queue(s, ev::UcsIconVisible{false});
  if (u == "OR" || u == "_OR" || u == "ORIGIN") return queue(s, ev::UcsIconAtOrigin{true});
  if (u == "N" || u == "NO" || u == "_N" || u == "_NO" || u == "NOORIGIN") return queue(s, ev::UcsIconAtOrigin{false});
  if (u == "ORTOGGLE") return queue(s, ev::UcsIconAtOrigin{std::nullopt});
  if (u == "P" || u == "PR" || u == "_P" || u == "PROP" || u == "PROPERTIES") return queue(s, ev::ShowUcsIconProperties{});
  s.report_error("UCSICON: expected ON/OFF/ORigin/Noorigin, got '" + u + "'.");
}

void arm_dash_view(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    return message(s, "-VIEW: [Save|Restore|Delete <name>] | ? | Top/Bottom/Front/BAck/Left/Right/SWiso/SEiso/NEiso/NWiso");
  }
  const std::string u = upper_first(args);
  const bool named = args.size() >= 2;
  if (u == "?" || u == "LIST") return queue(s, ev::ListNamedViews{});
  if (u == "S" || u == "SAVE") return named ? queue(s, ev::SaveNamedView{args[1]}) : message(s, "-VIEW Save <name>");
  if (u == "R" || u == "RESTORE") {
    return named ? queue(s, ev::RestoreNamedView{args[1]}) : message(s, "-VIEW Restore <name>");
  }
  if (u == "D" || u == "DELETE") return named ? queue(s, ev::DeleteNamedView{args[1]}) : message(s, "-VIEW Delete <name>");
  queue(s, ev::ViewPreset{u});
}

void arm_viewports(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::StartViewportsDialog{});
  if (!parse_pane_layout(args[0])) {
    s.report_error("Invalid viewport configuration '" + args[0] + "'.");
    return notice(s, "Usage: VPORTS [Single/2V/2H/3R/3L/3A/3B/3V/3H/4/4R/4L]");
  }
  queue(s, ev::SetViewportConfig{args[0]});
}

void arm_dash_vports(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = args.empty() ? std::string() : strip_underscores_upper(args[0]);
  if (u == "J" || u == "JOIN") return queue(s, ev::ViewportJoin{});
  if (u == "O" || u == "OBJECT") return queue(s, ev::ViewportFromObject{});
  if (u == "P" || u == "POLYGONAL") return queue(s, ev::ViewportPolygonal{});
  if (!u.empty() && parse_pane_layout(u)) return queue(s, ev::SetViewportConfig{u});
  queue(s, ev::StartViewportsDialog{});
}

void arm_vpoint(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    return message(s,
                   "Specify a view point or [Rotate/top/bottom/front/back/left/right/swiso/seiso/neiso/nwiso]:");
  }
  const std::string u = upper_first(args);
  if (u == "R" || u == "_R" || u == "ROTATE") {
    const auto a = is_number_arg(args, 1);
    const auto b = is_number_arg(args, 2);
    if (a && b) return queue(s, ev::SetViewDirAngles{*a, *b});
    return message(s, "Enter angle in XY plane from X axis, then angle from XY plane:");
  }
  if (const auto d = parse_direction(args[0]); d && std::isfinite(d->x) && std::isfinite(d->y) && std::isfinite(d->z)) {
    return queue(s, ev::SetViewDirVec{std::array<double, 3>{d->x, d->y, d->z}});
  }
  queue(s, ev::ViewPreset{args[0]});
}

void arm_vptheme(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = args.empty() ? std::string() : strip_underscores_upper(args[0]);
  bool on = !s.host->viewport_follows_theme();
  if (u == "1" || u == "ON") on = true;
  if (u == "0" || u == "OFF") on = false;
  s.host->set_viewport_follows_theme(on);
  notice(s, on ? "The drawing area now follows the interface theme."
               : "The drawing area stays dark, whatever the interface theme.");
}

void arm_arrayedit(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "ARRAYEDIT";
    return queue(s, ev::StartArrayEdit{});
  }
  const std::string u = upper_first(args);
  std::string keyword;
  if (u == "R" || u == "ROWS") keyword = "ROWS";
  if (u == "C" || u == "COLS" || u == "COLUMNS") keyword = "COLUMNS";
  if (u == "RS" || u == "ROWSPACING") keyword = "ROWSPACING";
  if (u == "CS" || u == "COLSPACING") keyword = "COLSPACING";
  if (u == "COUNT" || u == "ITEMS") keyword = "COUNT";
  if (u == "FILL" || u == "ANGLE") keyword = "ANGLE";
  const auto value = args.size() >= 2 ? read_real_arg(args[1]) : std::nullopt;
  if (keyword.empty() || !value || !std::isfinite(*value)) {
    return message(s, "ARRAYEDIT <Rows|Columns|RowSpacing|ColSpacing|Count|Angle> <value> (select an array first)");
  }
  queue(s, ev::ArrayEditParam{keyword, *value});
}

void arm_arraypath(CommandLineState& s, std::string_view, CommandArgs args) {
  ev::ArrayPath e{6, 0.0, true};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string w = strip_underscores_upper(args[i]);
    const bool has_next = i + 1 < args.size();
    if (w == "I" || w == "ITEMS") {
      if (has_next) {
        if (const auto n = parse_whole_u64(args[i + 1])) e.count = std::max<std::uint64_t>(*n, 1);
      }
      ++i;
    } else if (w == "A" || w == "ALIGN") {
      const std::string next = has_next ? kit::utf8::to_upper(args[i + 1]) : std::string();
      e.align = !(next == "N" || next == "NO" || next == "OFF");
      ++i;
    } else if (w == "D" || w == "DIVIDE") {
      e.spacing = 0.0;
    } else if (w == "M" || w == "MEASURE") {
      if (has_next) {
        if (const auto v = read_real_arg(args[i + 1]); v && std::isfinite(*v)) e.spacing = std::max(*v, 0.0);
      }
      ++i;
    } else if (w == "+" || w == "-") {
      continue;
    } else if (const auto n = parse_whole_u64(w)) {
      e.count = std::max<std::uint64_t>(*n, 1);
    }
  }
  queue(s, std::move(e));
}

void arm_groupedit(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::StartGroupEdit{});
  if (args.size() == 1) return notice(s, "Usage: GROUPEDIT ADD|REMOVE <name>");
  const std::string u = upper_first(args);
  if (u == "ADD") return queue(s, ev::GroupEditAdd{args[1]});
  if (u == "DEL" || u == "REMOVE" || u == "DELETE") return queue(s, ev::GroupEditRemove{args[1]});
  s.report_error("GROUPEDIT: unknown op '" + u + "'");
}

void arm_meshcrease(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.pending.mesh_crease_pick = true;
    s.pending.meshcrease_value = 1.0f;
    s.pending.meshcrease_step = 0;
    s.set_active_command("MESHCREASE");
    return message(s,
                   "Click mesh edges to crease (Enter to finish, Esc to cancel). Value: 1 (MESHCREASE <v> starts with a "
                   "different value).");
  }
  // A crease value is a weight: finite only.
  const auto value = parse_finite(args[0]);
  std::optional<std::vector<std::uint64_t>> edges;
  if (const auto at = find_edges_word(args)) {
    edges = collect_index_list(args.subspan(*at + 1));
    if (edges->empty() || edges->size() % 2 != 0) {
      return s.report_error("MESHCREASE EDGES: list vertex PAIRS (e.g. MESHCREASE 1 EDGES 0,1 2,3).");
    }
  }
  if (!value) {
    return s.report_error(edges ? "MESHCREASE: enter a crease value before EDGES."
                                : "MESHCREASE: enter a crease value (e.g. MESHCREASE 1).");
  }
  queue(s, ev::MeshCrease{*value, std::move(edges)});
}

void arm_solidedit(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  const std::string sub = args.size() >= 2 ? normalize_option_word(args[1]) : std::string();
  if (u == "C" || u == "CHECK") return queue(s, ev::SolidEditCheck{});
  if (u == "B" || u == "BODY") {
    if (sub == "I" || sub == "IMPRINT") return queue(s, ev::SolidEditImprint{});
    if (sub == "P" || sub == "SEPARATE") return queue(s, ev::SolidEditSeparate{});
    if (sub == "S" || sub == "SHELL") {
      if (args.size() >= 3) {
        const auto t = parse_positive_finite(args[2]);
        if (!t) {
          return s.report_error(
              "SOLIDEDIT B SHELL: give a positive wall thickness (e.g. SOLIDEDIT B SHELL 1.5). Pick a face first to "
              "leave that side open.");
        }
        return queue(s, ev::SolidEditShell{*t});
      }
      s.pending.solidedit_shell_pending = true;
      s.set_active_command("SOLIDEDIT");
      return message(s,
                     "Enter the shell offset distance (the wall thickness) \u2014 the selected solids are hollowed out. "
                     "Pick a face first to leave that side open.");
    }
    if (sub == "C" || sub == "CLEAN") {
      return message(s, "CLEAN has nothing to do here \u2014 Orvo's solids never produce redundant edges/vertices.");
    }
    const std::string pad(37, ' ');
    return message(s, "SOLIDEDIT Body: I (imprint \u2014 select two solids), \n" + pad +
                          "P (separate), S <thickness> (shell \u2014 pick a \n" + pad +
                          "face first to leave it open); SOLIDEDIT CHECK \n" + pad + "validates.");
  }
  if (u == "E" || u == "EDGE") {
    if (sub == "C" || sub == "COPY") {
      s.pending.solidedit_edge_copy = true;
      s.set_active_command("SOLIDEDIT");
      return message(s,
                     "Click the edge to copy \u2014 the nearest straight B-rep edge is added as a LINE (XY projection; "
                     "3D edge entities do not exist in Orvo yet).");
    }
    return message(s,
                   "SOLIDEDIT Edge: COPY is bridged (E C \u2014 click an edge). Edge colour/erase need per-edge "
                   "rendering the wireframe does not carry yet.");
  }
  if (u == "F" || u == "FACE") {
    PendingPrompt& p = s.pending;
    p.solidedit_face_edit = true;
    p.solidedit_move = sub == "M" || sub == "MOVE";
    p.solidedit_offset = sub == "O" || sub == "OFFSET" || sub == "E" || sub == "EXTRUDE";
    p.solidedit_taper = sub == "T" || sub == "TAPER";
    p.solidedit_face.reset();
    p.taper_axis_start.reset();
    p.taper_axis_end.reset();
    s.set_active_command("SOLIDEDIT");
    if (p.solidedit_move) {
      return message(s, "Click the face to move, then enter its displacement dx,dy,dz. Enter finishes, Esc cancels.");
    }
    if (p.solidedit_offset) {
      return message(s,
                     "Click the face, then type the offset distance (positive = out; EXTRUDE takes a plain height \u2014 "
                     "taper is not supported yet).");
    }
    if (p.solidedit_taper) {
      return message(s, "Click the face to taper, then give the axis as two x,y,z points and the angle in degrees.");
    }
    return message(s,
                   "Click solid faces to inspect (vertices, normal, area). Enter finishes, Esc cancels. Face edits: F M "
                   "(move), F O (offset), F E (extrude), F T (taper).");
  }
  message(s,
          "SOLIDEDIT: FACE (F M/O/E/T \u2014 click a face, then give the value), EDGE (E C \u2014 copy an edge), BODY "
          "(B I imprint, B P separate, B S <thickness> shell), CHECK (validate the selected solids).");
}

}  // namespace orvo::ui::command_line
