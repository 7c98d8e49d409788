// Dispatcher arms that read their arguments. The arms that only print, set the active command and
// queue a fixed event are generated from command_words.tsv.

#include <orvo/ui/command_line/argument_readers.hpp>
#include <orvo/ui/command_line/cal.hpp>
#include <orvo/ui/command_line/command_dispatch.hpp>
#include <orvo/ui/command_line/command_line_state.hpp>
#include <orvo/ui/command_line/help_texts.hpp>
#include <orvo/ui/command_line/option_words.hpp>
#include <orvo/ui/command_line/trusted_paths.hpp>
#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

namespace orvo::ui::command_line {

namespace {

void message(CommandLineState& s, std::string_view text) { s.push_history(text, HistoryKind::Message); }
void notice(CommandLineState& s, std::string_view text) { s.push_history(text, HistoryKind::Notice); }

std::optional<std::string> first_arg(CommandArgs args) {
  if (args.empty()) return std::nullopt;
  return args[0];
}
std::string first_or_empty(CommandArgs args) { return args.empty() ? std::string() : args[0]; }
std::string upper_first(CommandArgs args) { return args.empty() ? std::string() : kit::utf8::to_upper(args[0]); }

template <class P>
void queue(CommandLineState& s, P payload) {
  s.events.emplace_back(std::move(payload));
}

std::array<double, 3> arr(kit::Vec3 v) { return {v.x, v.y, v.z}; }

// A dimensional constraint with an optional typed value.
void dim_constraint(CommandLineState& s, std::string_view kind, CommandArgs args) {
  queue(s, ev::AddDimConstraint{std::string(kind), args.empty() ? std::nullopt : read_real_arg(args[0])});
}

// Solid primitives with N numbers typed after the name, else interactive.
template <class P, std::size_t N>
void primitive(CommandLineState& s, CommandArgs args) {
  queue(s, P{parse_leading_numbers<N>(args)});
}

void light(CommandLineState& s, CommandArgs args, auto make) {
  std::optional<std::tuple<double, double, double>> position;
  if (const auto n = parse_three_numbers(args)) position = std::tuple{(*n)[0], (*n)[1], (*n)[2]};
  queue(s, make(position));
}

void zoom_to(CommandLineState& s, std::string_view text, CommandEvent event) {
  message(s, text);
  s.events.push_back(std::move(event));
}

void xref_word(CommandLineState& s, CommandArgs args) {
  const std::string u = upper_first(args);
  const auto name = args.size() >= 2 ? std::optional<std::string>(args[1]) : std::nullopt;
  auto ask = [&](bool PendingPrompt::*flag, std::string_view prompt) {
    s.active_command = "XREF";
    s.pending.*flag = true;
    message(s, prompt);
  };
  if (u == "A" || u == "ATTACH") {
    queue(s, ev::StartXrefAttach{});
  } else if (u == "B" || u == "BIND") {
    name ? queue(s, ev::XrefBind{*name}) : ask(&PendingPrompt::xref_bind_pending, "Enter xref name to bind:");
  } else if (u == "D" || u == "DETACH") {
    name ? queue(s, ev::XrefDetach{*name}) : ask(&PendingPrompt::xref_detach_pending, "Enter xref name to detach:");
  } else if (u == "R" || u == "RELOAD") {
    name ? queue(s, ev::XrefReload{*name})
         : ask(&PendingPrompt::xref_reload_pending, "Enter xref name to reload (or * for all):");
  } else if (u == "U" || u == "UNLOAD") {
    name ? queue(s, ev::XrefUnload{*name}) : ask(&PendingPrompt::xref_unload_pending, "Enter xref name to unload:");
  } else {
    s.report_error("Unknown XREF option: " + args[0]);
  }
}

}  // namespace

// --- payloads taken from the first argument or all arguments joined ---

void arm_3dsin(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::T3dsIn{first_arg(args)}); }
void arm_acisin(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::AcisIn{first_arg(args)}); }
void arm_acisout(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::AcisOut{first_arg(args)}); }
void arm_wmfin(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::WmfIn{first_arg(args)}); }
void arm_markup(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::LoadMarkupSet{first_arg(args)}); }
void arm_gotourl(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::GotoUrl{first_arg(args)}); }
void arm_attsync(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::AttSync{first_or_empty(args)}); }
void arm_laydel(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::LayerDelete{first_or_empty(args)}); }
void arm_ungroup(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::GroupRemove{first_or_empty(args)}); }
void arm_dimbreak(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::DimBreak{upper_first(args)}); }
void arm_vpclip(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::VpClip{upper_first(args)}); }
void arm_vplayer(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::VpLayer{join_args(args)}); }
void arm_filter(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::Filter{join_args(args)}); }
void arm_limits(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::Limits{join_args(args)}); }
void arm_script(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::RunScript{join_args(args)}); }
void arm_pagesetup(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::PageSetup{join_args(args)}); }
void arm_annoscale(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::AnnoScale{join_args(args)}); }
void arm_dgnexport(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::ExportDgn{join_args(args)}); }
void arm_dgnimport(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::ImportDgn{join_args(args)}); }
void arm_dwfattach(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::AttachDwf{join_args(args)}); }
void arm_partiaload(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::PartialLoad{join_args(args)}); }
void arm_workspace(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::Workspace{join_args(args)}); }
void arm_exportdwf(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::ExportDwf{join_args(args), false}); }
void arm_exportdwfx(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::ExportDwf{join_args(args), true}); }

void arm_dblist(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::DbList{args.empty() ? std::nullopt : std::optional<std::string>(join_args(args))});
}

void arm_dimspace(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::DimSpace{args.empty() ? std::string("AUTO") : args[0]});
}

void arm_attredef(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) notice(s, "Usage: ATTREDEF <block_name>");
  queue(s, ev::AttRedef{first_or_empty(args)});
}

void arm_audit(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::Audit{has_fix_flag(args)}); }
void arm_closeall(CommandLineState& s, std::string_view, CommandArgs args) { queue(s, ev::CloseAll{has_force_flag(args)}); }

void arm_3dmove(CommandLineState& s, std::string_view, CommandArgs args) {
  std::array<double, 3> d{};
  for (std::size_t i = 0; i < 3 && i < args.size(); ++i) d[i] = parse_real(args[i]).value_or(0.0);
  queue(s, ev::Move3D{d});
}

void arm_area(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  if (u == "A" || u == "_A" || u == "ANGLE") return queue(s, ev::MeasureAngle{});
  if (u == "R" || u == "_R" || u == "RADIUS") return queue(s, ev::MeasureRadius{});
  if (u == "V" || u == "_V" || u == "VOLUME") return queue(s, ev::MeasureVolume{});
  s.active_command = "AREA";
  message(s, "Specify first corner point or [Object/Add/Subtract]:");
  queue(s, ev::StartArea{});
}

void arm_dash_attdef(CommandLineState& s, std::string_view, CommandArgs) {
  s.active_command = "ATTDEF";
  s.pending.attdef_stage = 1;
  s.pending.attdef_texts.clear();
  message(s, "ATTDEF \u2014 Enter attribute tag name:");
}

void arm_attdef(CommandLineState& s, std::string_view, CommandArgs) {
  s.active_command.reset();
  message(s, "Opening Attribute Definition dialog...");
  queue(s, ev::ShowAttdefDialog{});
}

void arm_bedit(CommandLineState& s, std::string_view, CommandArgs) {
  s.active_command = "BEDIT";
  s.pending.bedit_name_pending = true;
  message(s, "Enter block name to edit:");
  queue(s, ev::StartBedit{});
}

void arm_dash_insert(CommandLineState& s, std::string_view, CommandArgs) {
  s.active_command = "INSERT";
  s.pending.insert_prompt_pending = true;
  s.pending.insert_scale = {1.0, 1.0, 1.0};
  s.pending.insert_rotation = 0.0;
  s.pending.insert_prompt_step = 0;
  message(s, "Enter block name:");
  queue(s, ev::StartInsert{});
}

void arm_dimtedit(CommandLineState& s, std::string_view, CommandArgs) {
  s.active_command = "DIMTEDIT";
  s.pending.dimedit_stage = 0;
  message(s, "Select dimension:");
  queue(s, ev::StartDimedit{});
}

void arm_dimedit(CommandLineState& s, std::string_view, CommandArgs args) {
  s.active_command = "DIMEDIT";
  s.pending.dimedit_stage = 0;
  const auto option = args.empty() ? std::nullopt : parse_dimedit_option(kit::utf8::to_upper(args[0]));
  s.pending.dimedit_option = option ? static_cast<std::int32_t>(*option) : -1;
  message(s, "Select dimension:");
  queue(s, ev::StartDimedit{});
}

void arm_cal(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "CAL";
    message(s, ">> Expression (e.g. (3+4)*2, dist([0,0],[3,4]) or (end+mid)/2):");
    return;
  }
  cal_start(s, join_args(args));
}

void arm_camera(CommandLineState& s, std::string_view, CommandArgs args) {
  std::optional<std::tuple<std::array<double, 3>, std::array<double, 3>>> view;
  if (args.size() >= 2) {
    const auto position = parse_point_xyz(args[0]);
    const auto target = parse_point_xyz(args[1]);
    if (position && target) view = std::tuple{arr(*position), arr(*target)};
  }
  queue(s, ev::CreateCamera{view});
}

void arm_cancel(CommandLineState& s, std::string_view, CommandArgs) {
  s.cancel();
  queue(s, ev::Cancel{});
}

void arm_change(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() < 2) {
    notice(s, "Usage: CHANGE <prop> <value>");
    notice(s, "Props: LAYER, COLOR, LTYPE, LWEIGHT, LTSCALE");
    return;
  }
  queue(s, ev::BulkChange{args[0], join_args(args.subspan(1))});
}

void arm_copytolayer(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "COPYTOLAYER";
    message(s, "COPYTOLAYER: select objects, then pick an object on the destination layer:");
    return queue(s, ev::StartCopyToLayer{});
  }
  queue(s, ev::CopyToLayerNamed{args[0]});
}

void arm_cylinder(CommandLineState& s, std::string_view, CommandArgs args) { primitive<ev::Cylinder, 5>(s, args); }
void arm_box(CommandLineState& s, std::string_view, CommandArgs args) { primitive<ev::Box, 6>(s, args); }
void arm_wedge(CommandLineState& s, std::string_view, CommandArgs args) { primitive<ev::Wedge, 6>(s, args); }
void arm_pyramid(CommandLineState& s, std::string_view, CommandArgs args) { primitive<ev::Pyramid, 6>(s, args); }
void arm_cone(CommandLineState& s, std::string_view, CommandArgs args) { primitive<ev::Cone, 5>(s, args); }
void arm_torus(CommandLineState& s, std::string_view, CommandArgs args) { primitive<ev::Torus, 5>(s, args); }
void arm_sphere(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::Sphere{parse_leading_numbers<4>(args)});
}

void arm_dcaligned(CommandLineState& s, std::string_view, CommandArgs args) { dim_constraint(s, "DIMALIGNED", args); }
void arm_dcradius(CommandLineState& s, std::string_view, CommandArgs args) { dim_constraint(s, "DIMRADIUS", args); }
void arm_dcangular(CommandLineState& s, std::string_view, CommandArgs args) { dim_constraint(s, "DIMANGULAR", args); }
void arm_dcdiameter(CommandLineState& s, std::string_view, CommandArgs args) { dim_constraint(s, "DIMDIAMETER", args); }
void arm_dchorizontal(CommandLineState& s, std::string_view, CommandArgs args) { dim_constraint(s, "DIMHORIZONTAL", args); }
void arm_dcvertical(CommandLineState& s, std::string_view, CommandArgs args) { dim_constraint(s, "DIMVERTICAL", args); }

void arm_ddvpoint(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::StartDdvpoint{});
  queue(s, ev::ViewPreset{args[0]});
}

void arm_dimjogline(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  queue(s, ev::DimJogLine{u == "R" || u == "_R" || u == "REMOVE"});
}

void arm_dimoverride(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Enter dimension override [DIMTXT/DIMEXE/DIMEXO <value> | Clear] (e.g. DIMTXT 5):");
    return;
  }
  queue(s, ev::DimOverride{join_args(args)});
}

void arm_dimreassociate(CommandLineState& s, std::string_view, CommandArgs) {
  message(s,
          "DIMREASSOCIATE: Orvo's dimensions are not associative \u2014 they hold                      their own "
          "definition points, so there is no geometry link to                      re-attach. Move the definition "
          "points (grips) instead.");
}

void arm_draworder(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Enter option [Front/Back/Above/Under] <Front>:");
    s.active_command = "DRAWORDER";
    return;
  }
  const std::string u = upper_first(args);
  if (u == "F" || u == "FRONT") return queue(s, ev::DrawOrderFront{});
  if (u == "B" || u == "BACK") return queue(s, ev::DrawOrderBack{});
  if (u == "A" || u == "ABOVE") return queue(s, ev::DrawOrderAbove{});
  if (u == "U" || u == "UNDER") return queue(s, ev::DrawOrderBelow{});
  s.report_error("Invalid option. Use Front or Back.");
}

void arm_flatshot(CommandLineState& s, std::string_view, CommandArgs args) {
  std::optional<std::array<double, 2>> point;
  if (!args.empty()) {
    if (const auto p = parse_xy_pair(args[0], Trim::Yes)) point = std::array<double, 2>{p->x, p->y};
  }
  queue(s, ev::FlatShot{point});
}

void arm_frame(CommandLineState& s, std::string_view name, CommandArgs args) {
  const std::string variable = strip_underscores(name);
  if (args.empty()) return queue(s, ev::GetVar{variable});
  queue(s, ev::SetVar{variable, args[0]});
}

void arm_getvar(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::ListVars{});
  queue(s, ev::GetVar{args[0]});
}

void arm_setvar(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() < 2) return queue(s, ev::ListVars{});
  queue(s, ev::SetVar{args[0], join_args(args.subspan(1))});
}

void arm_group(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "GROUP";
    message(s, "Select objects and enter a group name or [?]:");
    return;
  }
  if (args[0] == "?") return queue(s, ev::GroupList{});
  queue(s, ev::GroupCreate{args[0]});
}

void arm_help(CommandLineState& s, std::string_view, CommandArgs args) {
  if (!args.empty() && is_lisp_word(args[0])) {
    show_lisp_help(s);
  } else {
    show_command_help(s);
  }
}

void arm_layer(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Opening Layer Properties Manager...");
    return queue(s, ev::ShowLayerPropertiesManager{});
  }
  message(s, "Setting current layer to: " + args[0]);
  queue(s, ev::SetLayer{args[0]});
}

void arm_dash_layer(CommandLineState& s, std::string_view, CommandArgs args) {
  auto ops = parse_layer_ops(args);
  if (!ops) return s.report_error(ops.error());
  if (ops->empty()) {
    return s.report_error(
        "-LAYER: enter a subcommand \u2014 Make New Set On Off Freeze Thaw Lock Unlock Color Ltype Lweight (e.g. -LAYER "
        "Make Walls, or -LAYER Off A B C On D).");
  }
  queue(s, ev::LayerCli{std::move(*ops)});
}

void arm_laymch(CommandLineState& s, std::string_view, CommandArgs args) {
  if (!args.empty()) return queue(s, ev::LayerMatchTo{args[0]});
  s.active_command = "LAYMCH";
  message(s, "LAYMCH: select objects, then pick an object on the destination layer:");
  queue(s, ev::StartLayMatch{});
}

void arm_laymrg(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() == 1) return s.report_error("LAYMRG usage: LAYMRG <source_layer> <target_layer>");
  if (args.empty()) return queue(s, ev::LayerMerge{std::string(), std::string()});
  queue(s, ev::LayerMerge{args[0], args[1]});
}

void arm_layout(CommandLineState& s, std::string_view, CommandArgs args) {
  if (!args.empty() && is_template_word(args[0])) return queue(s, ev::LayoutFromTemplate{join_args(args.subspan(1))});
  queue(s, ev::LayoutCommand{join_args(args)});
}

void arm_menubar(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::MenuBarSet{std::nullopt});
  if (args[0] == "0") return queue(s, ev::MenuBarSet{false});
  if (args[0] == "1") return queue(s, ev::MenuBarSet{true});
  s.report_error("Invalid MENUBAR value '" + args[0] + "' \u2014 expected 0 or 1");
}

void arm_meshsplit(CommandLineState& s, std::string_view name, CommandArgs args) {
  const std::string n = strip_underscores(name);
  const std::uint8_t op = n == "MESHSPLIT" ? 0 : n == "MESHEXTRUDE" ? 1 : n == "MESHMERGE" ? 2 : 3;
  queue(s, ev::MeshEdit{op, collect_numbers(args, Trim::No)});
}

void arm_mleaderalign(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::uint8_t mode = args.empty() ? 3 : parse_mleader_align_mode(args[0]).value_or(3);
  const double spacing = args.size() >= 2 ? read_real_arg(args[1]).value_or(0.0) : 0.0;
  queue(s, ev::MLeaderAlign{mode, spacing});
}

void arm_mleadercollect(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::MLeaderCollect{!args.empty() && is_vertical_word(args[0])});
}

void arm_mleaderedit(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = args.empty() ? std::string() : strip_underscores(kit::utf8::to_upper(args[0]));
  queue(s, ev::MLeaderEdit{!(u == "R" || u == "REMOVE")});
}

void arm_dash_parameters(CommandLineState& s, std::string_view, CommandArgs args) {
  std::vector<std::string> values;
  if (args.size() > 1) values.assign(args.begin() + 1, args.end());
  queue(s, ev::ParametersCli{upper_first(args), std::move(values)});
}

void arm_qdim(CommandLineState& s, std::string_view, CommandArgs args) {
  if (!args.empty() && !args[0].empty()) return queue(s, ev::StartQdim{kit::utf8::to_upper(args[0])});
  s.active_command = "QDIM";
  queue(s, ev::StartQdim{std::string()});
}

void arm_refclose(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  queue(s, ev::RefClose{!(u == "N" || u == "D" || u == "NO" || u == "DISCARD")});
}

// The typed form of RENAME: type, old name and new name are asked in turn (words typed after the
// command answer the questions in order).
void arm_dash_rename(CommandLineState& s, std::string_view, CommandArgs args) {
  s.active_command = "RENAME";
  s.pending.rename_stage = 0;
  s.pending.rename_old.clear();
  s.pending.rename_new.clear();
  message(s, "Enter named object type [Block/Layer/Style/Dimstyle/LType]:");
  for (const std::string& a : args) {
    if (s.active_command != "RENAME") break;
    s.rename_step(a);
  }
}

void arm_refset(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  queue(s, ev::RefSet{!(u == "R" || u == "REM" || u == "REMOVE")});
}

void arm_sectionplane(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.pending.sectionplane_pending = true;
    s.active_command = "SECTIONPLANE";
    message(s, "Specify section line [x1,y1 x2,y2] or Orthographic [O Front/BAck/Top/BOttom/Left/Right]:");
    return;
  }
  auto spec = parse_section_spec(args);
  if (!spec) return s.report_error("SECTIONPLANE: " + spec.error());
  if (const auto* side = std::get_if<ViewSide>(&*spec)) {
    return queue(s, ev::SectionPlane{{}, arr(view_side_up(*side)), static_cast<std::uint8_t>(*side)});
  }
  ev::SectionPlane e;
  for (const kit::Vec3& p : std::get<SectionLine>(*spec).points) e.verts.push_back(arr(p));
  e.vertical = {0.0, 0.0, 1.0};
  queue(s, std::move(e));
}

void arm_slice(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.pending.slice_pending = true;
    s.active_command = "SLICE";
    message(s,
            "Specify slicing plane [XY <z> / YZ <x> / ZX <y> / 3P p1 p2 p3] (add B to keep both halves, T to keep "
            "the top):");
    return;
  }
  auto plane = parse_slice_plane(args);
  if (!plane) return s.report_error("SLICE: " + plane.error());
  queue(s, ev::Slice{arr(plane->origin), arr(plane->normal), plane->keep});
}

void arm_thicken(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.pending.thicken_pending = true;
    s.active_command = "THICKEN";
    message(s, "Specify thickness:");
    return;
  }
  const auto v = parse_finite(args[0]);
  if (!v || *v == 0.0) return s.report_error("THICKEN: thickness must be a non-zero number (e.g. THICKEN 2).");
  queue(s, ev::Thicken{*v});
}

void arm_sweep(CommandLineState& s, std::string_view, CommandArgs args) {
  std::vector<std::array<double, 3>> path;
  for (const std::string& a : args) {
    const std::vector<double> v = split_comma_numbers(a);
    if (v.size() == 2) path.push_back({v[0], v[1], 0.0});
    if (v.size() == 3) path.push_back({v[0], v[1], v[2]});
  }
  queue(s, ev::Sweep{std::move(path)});
}

void arm_sweepsurf(CommandLineState& s, std::string_view, CommandArgs args) {
  std::vector<std::array<double, 3>> path;
  for (const std::string& a : args) {
    const std::vector<double> v = split_comma_numbers(a);
    if (v.size() == 2) path.push_back({v[0], v[1], 0.0});
    if (v.size() == 3) path.push_back({v[0], v[1], v[2]});
  }
  queue(s, ev::SweepSurface{std::move(path)});
}

void arm_thickness(CommandLineState& s, std::string_view, CommandArgs args) {
  const auto v = args.empty() ? std::nullopt : read_real_arg(args[0]);
  if (!v) {
    message(s, "Enter new value for THICKNESS <0.0000>:");
    s.active_command = "THICKNESS";
    return;
  }
  queue(s, ev::SetThickness{*v});
  message(s, "THICKNESS set to " + kit::disp(*v));
}

void arm_viewplay(CommandLineState& s, std::string_view name, CommandArgs args) {
  const bool play = name.find("PLAY") != std::string_view::npos;
  if (args.empty()) return message(s, play ? "Enter view name to play:" : "Enter view name to go:");
  queue(s, ev::ViewPlay{args[0], play});
}

void arm_plus_viewports(CommandLineState& s, std::string_view, CommandArgs args) {
  std::uint64_t tab = 1;
  if (!args.empty()) tab = parse_whole_u64(args[0]).value_or(1);
  queue(s, ev::StartViewportsDialogOnTab{tab});
}

void arm_wssave(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "WSSAVE";
    message(s, "Enter name for new workspace:");
    return;
  }
  queue(s, ev::Workspace{"SAVE " + join_args(args)});
}

void arm_dash_xref(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "XREF";
    s.pending.xref_option_pending = true;
    message(s, "Enter option [Attach/Detach/Reload/Unload/Bind/?] <Attach>:");
    return;
  }
  xref_word(s, args);
}

void arm_xref(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Opening XREF Manager...");
    return queue(s, ev::ShowXrefManager{});
  }
  xref_word(s, args);
}

void arm_externalreferences(CommandLineState& s, std::string_view name, CommandArgs args) {
  arm_xref(s, name, args);
}

void arm_zoom(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "ZOOM";
    message(s, "Specify corner of window, enter a scale factor (nX or nXP), or");
    message(s, "[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:");
    return;
  }
  const std::string u = kit::utf8::to_upper(args[0]);
  if (u == "A" || u == "ALL") return zoom_to(s, "Zooming to all...", CommandEvent(ev::ZoomAll{}));
  if (u == "E" || u == "EXTENTS") return zoom_to(s, "Zooming to extents...", CommandEvent(ev::ZoomExtents{}));
  if (u == "I" || u == "IN") return zoom_to(s, "Zooming in...", CommandEvent(ev::ZoomIn{}));
  if (u == "O" || u == "OUT") return zoom_to(s, "Zooming out...", CommandEvent(ev::ZoomOut{}));
  if (u == "OBJ" || u == "OBJECT") return zoom_to(s, "Zooming to selected objects...", CommandEvent(ev::ZoomObject{}));
  if (u == "P" || u == "PREVIOUS") return zoom_to(s, "Previous view...", CommandEvent(ev::ZoomPrevious{}));
  if (u == "D" || u == "DYNAMIC") {
    return zoom_to(s, "Press ENTER to accept the view box, or ESC to cancel.", CommandEvent(ev::ZoomDynamic{}));
  }
  if (u == "R" || u == "REALTIME") {
    return zoom_to(s, "Press ESC or ENTER to exit zoom realtime mode.", CommandEvent(ev::ZoomRealtime{}));
  }
  if (u == "W" || u == "WINDOW") {
    s.active_command = "ZOOM WINDOW";
    return zoom_to(s, "Specify first corner:", CommandEvent(ev::ZoomWindow{}));
  }
  if (u == "C" || u == "CENTER") {
    s.active_command = "ZOOM CENTER";
    return message(s, "Specify center point:");
  }
  if (u == "S" || u == "SCALE") {
    s.active_command = "ZOOM SCALE";
    return message(s, "Enter a scale factor (nX):");
  }
  std::string_view number = u;
  bool has_x = false;
  if (number.ends_with("XP")) {
    number.remove_suffix(2);
    has_x = true;
  } else if (number.ends_with("X")) {
    number.remove_suffix(1);
    has_x = true;
  }
  // A scale must be finite: "infX" would zoom to nowhere.
  const auto v = has_x ? parse_finite(number) : std::nullopt;
  if (v && *v > 0.0) {
    message(s, "Zooming " + kit::disp(*v) + "x...");
    return queue(s, ev::ZoomScale{*v});
  }
  s.report_error("Unknown ZOOM option: '" + args[0] + "'. Use E/A/W/I/O/P/R/Object or a scale like 2X.");
}

void arm_ucs(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.active_command = "UCS";
    message(s, "Enter an option [World/3Point/Previous/Manager/?] <World>:");
    return;
  }
  const std::string u = kit::utf8::to_upper(args[0]);
  if (u == "3" || u == "3P" || u == "3POINT") {
    message(s, "Specify origin point:");
    s.active_command = "UCS_3POINT";
    return queue(s, ev::Ucs3Point{});
  }
  if (u == "F" || u == "_F" || u == "FACE") return queue(s, ev::UcsFace{});
  if (u == "V" || u == "_V" || u == "VIEW") return queue(s, ev::UcsView{});
  if (u == "OB" || u == "_OB" || u == "OBJECT") return queue(s, ev::UcsObject{});
  if (u == "M" || u == "MANAGER") {
    message(s, "Opening UCS Manager...");
    return queue(s, ev::UcsManager{});
  }
  if (u == "O" || u == "_O" || u == "OR" || u == "ORIGIN") {
    // Its own name, so the typed point is a point and not another UCS option.
    message(s, "Specify new origin point:");
    s.active_command = "UCS_ORIGIN";
    return queue(s, ev::UcsOrigin{});
  }
  if (u == "P" || u == "PREV" || u == "PREVIOUS") {
    message(s, "Restoring previous UCS...");
    return queue(s, ev::UcsPrevious{});
  }
  if (u == "W" || u == "WORLD") {
    message(s, "UCS reset to World Coordinate System.");
    return queue(s, ev::UcsWorld{});
  }
  if (u == "ZA" || u == "_ZA" || u == "ZAXIS") {
    message(s, "Specify new origin point:");
    s.active_command = "UCS_ZAXIS";
    return queue(s, ev::UcsZAxis{});
  }
  if (u == "X" || u == "Y" || u == "Z" || u == "_X" || u == "_Y" || u == "_Z") {
    const char axis = u.back();
    const auto angle = args.size() >= 2 ? read_real_arg(args[1]) : std::nullopt;
    if (angle) return queue(s, ev::UcsRotate{static_cast<char32_t>(axis), *angle});
    return message(s, fmt::format("Specify rotation angle about {} axis: (UCS {} <angle>)", axis, axis));
  }
  message(s, "Setting UCS to '" + args[0] + "'...");
  queue(s, ev::UcsSet{args[0]});
}

void arm_dash_osnap(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return notice(s, "Enter object snap modes: END,MID,CEN,NEA,... (NONE clears)");
  std::string joined;
  for (std::size_t i = 0; i < args.size(); ++i) joined += (i ? "," : "") + args[i];
  std::vector<OsnapKind> modes;
  std::vector<std::string> unknown;
  bool clear = false;
  for (const std::string& piece : comma_words(joined)) {
    const std::string u = kit::ascii_upper(piece);
    if (u == "OFF" || u == "NONE") {
      clear = true;
    } else if (const auto k = parse_osnap_word(u)) {
      modes.push_back(*k);
    } else {
      unknown.push_back(piece);
    }
  }
  if (!unknown.empty()) {
    std::string list;
    for (std::size_t i = 0; i < unknown.size(); ++i) list += (i ? ", " : "") + unknown[i];
    notice(s, "Unknown snap mode(s): " + list);
  }
  if (clear) return queue(s, ev::SetOsnapModes{{}});
  if (!modes.empty()) queue(s, ev::SetOsnapModes{std::move(modes)});
}

void arm_actrecord(CommandLineState& s, std::string_view, CommandArgs) {
  if (s.macros.recording) return message(s, "Already recording.");
  s.macros.recording.emplace();
  message(s, "Recording started. ACTSTOP <name> to save.");
}

void arm_actstop(CommandLineState& s, std::string_view, CommandArgs args) {
  const auto saved = s.macros.finish_recording(join_args(args));
  if (!saved) return message(s, "Nothing was recorded, so no action macro was saved.");
  message(s, "Action macro \"" + saved->name + "\" saved (" + kit::disp(saved->commands.size()) + " command(s)).");
}

void arm_actions(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    const auto names = s.macros.names();
    if (names.empty()) return message(s, "No action macros. ACTRECORD starts recording one.");
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + names[i];
    return message(s, "Action macros: " + list);
  }
  auto lines = s.macros.find(args[0]);
  if (!lines) return message(s, "Cannot find action macro \"" + args[0] + "\".");
  queue(s, ev::PlayActionMacro{std::move(*lines)});
}

void arm_trustedpaths(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Trusted locations for AutoLISP:");
    const std::string listing = list_trusted_paths(*s.host);
    std::size_t start = 0;
    while (start <= listing.size()) {
      std::size_t end = listing.find('\n', start);
      if (end == std::string::npos) end = listing.size();
      std::string_view line(listing.data() + start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      message(s, line);
      start = end + 1;
    }
    return message(s, "TRUSTEDPATHS <folder> trusts one; TRUSTEDPATHS CLEAR empties the list.");
  }
  if (kit::utf8::to_upper(args[0]) == "CLEAR") {
    clear_trusted_paths(*s.host);
    return message(s, "Trusted locations cleared \u2014 every .lsp load now asks first.");
  }
  const std::string folder = join_args(args);
  add_trusted_path(*s.host, folder);
  message(s, "Trusted location added: " + folder);
}

// --- arms described in full by their table rows ---

void arm_aiobjectscaleadd(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  const bool add = !(u == "D" || u == "_D" || u == "DELETE");
  const auto names = object_scale_names(args);
  queue(s, ev::ObjectScale{add, names.empty() ? std::nullopt : std::optional<std::string>(join_args(names))});
}

void arm_aiobjectscaleremove(CommandLineState& s, std::string_view, CommandArgs args) {
  const auto names = object_scale_names(args);
  queue(s, ev::ObjectScale{false, names.empty() ? std::nullopt : std::optional<std::string>(join_args(names))});
}

void arm_objectscale(CommandLineState& s, std::string_view name, CommandArgs args) {
  if (args.empty()) return queue(s, ev::ShowObjectScaleDialog{});
  arm_aiobjectscaleadd(s, name, args);
}

void arm_autoconstrain(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::AutoConstrain{!args.empty() && is_settings_abbrev(kit::utf8::to_upper(args[0]))});
}

void arm_breakline(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() < 2) return notice(s, "Usage: BREAKLINE x1,y1 x2,y2");
  const auto a = parse_xy_pair(args[0], Trim::No);
  const auto b = parse_xy_pair(args[1], Trim::No);
  if (!a || !b) return s.report_error("BREAKLINE: bad coord");
  queue(s, ev::BreakLine{a->x, a->y, b->x, b->y});
}

void arm_calibrate(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() < 2) return s.report_error("CALIBRATE usage: CALIBRATE <measured> <known>");
  const double measured = read_real_arg(args[0]).value_or(0.0);
  const double known = read_real_arg(args[1]).value_or(0.0);
  // Both lengths feed a scale factor: a typed "inf" must not pass as positive.
  if (!(measured > 0.0) || !(known > 0.0) || !std::isfinite(measured) || !std::isfinite(known)) {
    return s.report_error("CALIBRATE: measured and known must be positive numbers");
  }
  queue(s, ev::Calibrate{measured, known});
}

void arm_cameraview(CommandLineState& s, std::string_view, CommandArgs args) {
  std::uint64_t index = 1;
  if (!args.empty()) index = parse_whole_u64(args[0]).value_or(1);
  queue(s, ev::CameraView{index});
}

void arm_csettings(CommandLineState& s, std::string_view, CommandArgs args) {
  std::uint64_t tab = 0;
  if (!args.empty()) tab = std::min<std::uint64_t>(parse_whole_u64(args[0]).value_or(0), 2);
  queue(s, ev::ConstraintSettings{tab});
}

void arm_datalinkupdate(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  queue(s, ev::DataLinkUpdate{u == "W" || u == "WRITE"});
}

void arm_dash_diminspect(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  if (u == "R" || u == "_R" || u == "REMOVE") return queue(s, ev::DimInspect{true, 0, std::string(), std::string()});
  const std::string shape_word = args.empty() ? std::string() : strip_underscores_upper(args[0]);
  const std::uint8_t shape = (shape_word == "A" || shape_word == "ANGULAR") ? 1
                             : (shape_word == "N" || shape_word == "NONE")  ? 2
                                                                            : 0;
  queue(s, ev::DimInspect{false, shape, args.size() >= 2 ? args[1] : std::string(),
                          args.size() >= 3 ? args[2] : std::string()});
}

void arm_pointlight(CommandLineState& s, std::string_view, CommandArgs args) {
  light(s, args, [](auto p) { return ev::PointLight{p}; });
}
void arm_spotlight(CommandLineState& s, std::string_view, CommandArgs args) {
  light(s, args, [](auto p) { return ev::SpotLight{p}; });
}
void arm_distantlight(CommandLineState& s, std::string_view, CommandArgs args) {
  light(s, args, [](auto p) { return ev::DistantLight{p}; });
}

void arm_dwgconvert(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::DwgConvert{std::nullopt});
  const auto version = parse_dwg_version(args[0]);
  if (!version) {
    return s.report_error("Unknown DWG version '" + args[0] + "'. Supported: R14 R2000 R2004 R2007 R2010 R2013 R2018");
  }
  queue(s, ev::DwgConvert{*version});
}

void arm_imagequality(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = upper_first(args);
  if (u == "D" || u == "_D" || u == "DRAFT") return queue(s, ev::SetImageQuality{false});
  if (u == "H" || u == "_H" || u == "HIGH") return queue(s, ev::SetImageQuality{true});
  queue(s, ev::SetImageQuality{std::nullopt});
}

void arm_materialattach(CommandLineState& s, std::string_view, CommandArgs args) {
  std::optional<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> colour;
  if (args.size() > 1) {
    if (const auto rgb = parse_rgb_args(args.subspan(1))) colour = std::tuple{(*rgb)[0], (*rgb)[1], (*rgb)[2]};
  }
  queue(s, ev::MaterialAttach{first_arg(args), colour});
}

void arm_materialmap(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string u = args.empty() ? std::string() : kit::utf8::to_upper(strip_underscores(args[0]));
  if (u == "R" || u == "RESET") return queue(s, ev::MaterialMapReset{});
  if (u == "Y" || u == "COPY") return queue(s, ev::MaterialMapCopy{});
  if (!u.empty()) {
    if (const auto mapping = parse_material_map_type(u)) return queue(s, ev::MaterialMapSet{*mapping});
  }
  message(s, "Select an option [Box/Planar/Spherical/Cylindrical/                             copY mapping/Reset mapping]:");
}

void arm_navsmotion(CommandLineState& s, std::string_view name, CommandArgs) {
  queue(s, ev::ZazeVudavaStrip{!name.ends_with("CLOSE")});
}

void arm_navswheel(CommandLineState& s, std::string_view name, CommandArgs args) {
  if (name.ends_with("CLOSE")) return queue(s, ev::NavSWheel{std::nullopt});
  queue(s, ev::NavSWheel{args.empty() ? std::uint8_t{3} : parse_u8_arg(args[0]).value_or(3)});
}

void arm_partialopen(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() < 2) {
    return s.report_error("PARTIALOPEN: give a file and the layers to load, e.g. PARTIALOPEN plan.dxf WALLS,DOORS");
  }
  queue(s, ev::PartialOpen{args[0], join_args(args.subspan(1))});
}

void arm_planesurf(CommandLineState& s, std::string_view, CommandArgs args) {
  const std::string error = "PLANESURF: enter both corners (x1 y1 x2 y2, or x1,y1 x2,y2).";
  if (args.empty()) return queue(s, ev::PlaneSurf{std::nullopt});
  if (args.size() >= 4) {
    std::array<double, 4> c{};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto v = parse_real(args[i]);
      if (!v) return s.report_error(error);
      c[i] = *v;
    }
    return queue(s, ev::PlaneSurf{c});
  }
  if (args.size() == 2) {
    const auto a = parse_xy_pair(args[0], Trim::Yes);
    const auto b = parse_xy_pair(args[1], Trim::Yes);
    if (a && b) return queue(s, ev::PlaneSurf{std::array<double, 4>{a->x, a->y, b->x, b->y}});
  }
  s.report_error(error);
}

void arm_pointcloudattach(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Opening point cloud file dialog...");
    return queue(s, ev::AttachPointCloud{std::string()});
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(args[0]), ec)) {
    return s.report_error("POINTCLOUDATTACH: file not found: " + args[0]);
  }
  queue(s, ev::AttachPointCloud{args[0]});
}

void arm_pointcloudcrop(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() == 2) {
    const auto a = split_comma_numbers(args[0]);
    const auto b = split_comma_numbers(args[1]);
    if (a.size() == 2 && b.size() == 2) return queue(s, ev::PointCloudCrop{a[0], a[1], b[0], b[1]});
  }
  s.report_error("POINTCLOUDCROP: enter two corners: POINTCLOUDCROP x1,y1 x2,y2");
}

void arm_pointclouddensity(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return message(s, "Enter a percentage: POINTCLOUDDENSITY <1-100>");
  queue(s, ev::PointCloudDensity{args[0]});
}

void arm_pointcloudrtdensity(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    const double percent = std::round(s.host->point_cloud_rt_density_tenths() / 10.0);
    return message(s, "Realtime display density: " + kit::disp(percent) + "%. Enter: POINTCLOUDRTDENSITY <1-100>");
  }
  queue(s, ev::PointCloudRtDensity{args[0]});
}

void arm_presspull(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    s.pending.presspull_pending = true;
    s.pending.presspull_pick.reset();
    s.active_command = "PRESSPULL";
    return message(s, "Select object or bounded area:");
  }
  const auto v = read_real_arg(args[0]);
  if (!v || !std::isfinite(*v) || *v == 0.0) {
    return s.report_error("PRESSPULL: height must be a non-zero number (e.g. PRESSPULL 10 or PRESSPULL -4).");
  }
  queue(s, ev::PressPull{*v});
}

void arm_scalelistedit(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::ShowScaleListEditor{});
  queue(s, ev::AnnoScale{join_args(args)});
}

void arm_scaletext(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) {
    message(s, "Specify scale factor for the selected text:");
    s.active_command = "SCALETEXT";
    return;
  }
  // A scale factor must be finite as well as positive.
  const auto v = read_real_arg(args[0]);
  if (!v || !(*v > 0.0) || !std::isfinite(*v)) return s.report_error("SCALETEXT: factor must be > 0");
  queue(s, ev::ScaleText{*v});
}

void arm_sequenceplay(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return message(s, "Enter view category name to play:");
  queue(s, ev::SequencePlay{args[0]});
}

void arm_surfextend(CommandLineState& s, std::string_view, CommandArgs args) {
  const auto v = args.empty() ? std::nullopt : parse_finite(args[0]);
  if (!v || !(*v > 0.0)) return s.report_error("SURFEXTEND: enter a positive distance (e.g. SURFEXTEND 25).");
  queue(s, ev::SurfExtend{*v});
}

void arm_surffillet(CommandLineState& s, std::string_view, CommandArgs args) {
  const auto v = args.empty() ? std::nullopt : parse_finite(args[0]);
  if (!v || !(*v > 0.0)) return s.report_error("SURFFILLET: enter a positive radius (e.g. SURFFILLET 2).");
  queue(s, ev::SurfFillet{*v});
}

void arm_surfnetwork(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::SurfNetwork{args.empty() ? std::nullopt : parse_real(args[0])});
}

void arm_surfoffset(CommandLineState& s, std::string_view, CommandArgs args) {
  // An infinite offset distance cannot make a surface: refused like zero.
  const auto v = args.empty() ? std::nullopt : parse_finite(args[0]);
  if (!v || *v == 0.0) return s.report_error("SURFOFFSET: enter a non-zero distance (e.g. SURFOFFSET 10).");
  queue(s, ev::SurfOffset{*v});
}

void arm_walkflyset(CommandLineState& s, std::string_view, CommandArgs args) {
  queue(s, ev::WalkFlySettings{args.empty() ? std::nullopt : read_real_arg(args[0])});
}

void arm_workspacelabel(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.empty()) return queue(s, ev::WorkspaceLabel{std::nullopt});
  const std::string u = kit::utf8::to_upper(args[0]);
  if (u == "ON" || u == "YES" || u == "Y" || u == "1") return queue(s, ev::WorkspaceLabel{true});
  if (u == "OFF" || u == "NO" || u == "N" || u == "0") return queue(s, ev::WorkspaceLabel{false});
  s.report_error("WORKSPACELABEL: expected ON or OFF, got '" + u + "'.");
}

void arm_tolerance(CommandLineState& s, std::string_view, CommandArgs args) {
  if (args.size() < 3) {
    s.active_command = "TOLERANCE";
    s.pending.tolerance_stage = 1;
    s.pending.tolerance_symbol.clear();
    s.pending.tolerance_value.clear();
    s.pending.tolerance_datum.clear();
    return message(s, kToleranceSymbolPrompt);
  }
  const auto point = parse_xy_pair(args[0], Trim::No);
  if (!point) return s.report_error("TOLERANCE: bad coord '" + args[0] + "'");
  ev::Tolerance t;
  t.x = point->x;
  t.y = point->y;
  t.symbol = args[1];
  t.value = args[2];
  if (args.size() >= 4) t.datum = args[3];
  if (args.size() >= 5) t.datum_b = args[4];
  if (args.size() >= 6) t.datum_c = args[5];
  queue(s, std::move(t));
}

}  // namespace orvo::ui::command_line
