// Arms whose inline arguments are read by a later step of the command line. Until then each one
// says so on the command line instead of guessing at its arguments.

#include <orvo/ui/command_line/command_line_state.hpp>
#include <orvo/ui/command_line/gen/command_words.hpp>

namespace orvo::ui::command_line {

namespace {

void not_yet_available(CommandLineState& state, std::string_view own_name) {
  state.report_error(std::string(own_name) + ": not yet available");
}

}  // namespace

void arm_3dalign(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "3DALIGN"); }
void arm_3darray(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "3DARRAY"); }
void arm_3drotate(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "3DROTATE"); }
void arm_attdisp(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "ATTDISP"); }
void arm_base(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "BASE"); }
void arm_blend(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "BLEND"); }
void arm_constraintbar(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "CONSTRAINTBAR"); }
void arm_dimconstraint(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "DIMCONSTRAINT"); }
void arm_dimstyle(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "DIMSTYLE"); }
void arm_dxfout(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "DXFOUT"); }
void arm_dxfoutb(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "DXFOUTB"); }
void arm_extrude(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "EXTRUDE"); }
void arm_geomconstraint(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "GEOMCONSTRAINT"); }
void arm_grid(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "GRID"); }
void arm_helix(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "HELIX"); }
void arm_imageclip(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "IMAGECLIP"); }
void arm_isodraft(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "ISODRAFT"); }
void arm_loft(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "LOFT"); }
void arm_mesh(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "MESH"); }
void arm_mirror3d(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "MIRROR3D"); }
void arm_navbar(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "NAVBAR"); }
void arm_navvcube(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "NAVVCUBE"); }
void arm_dash_pan(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "-PAN"); }
void arm_perspective(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "PERSPECTIVE"); }
void arm_plan(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "PLAN"); }
void arm_polysolid(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "POLYSOLID"); }
void arm_render(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "RENDER"); }
void arm_revcloud(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "REVCLOUD"); }
void arm_revolve(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "REVOLVE"); }
void arm_snap(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "SNAP"); }
void arm_spline(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "SPLINE"); }
void arm_dash_style(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "-STYLE"); }
void arm_table(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "TABLE"); }
void arm_textalign(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "TEXTALIGN"); }
void arm_textscr(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "TEXTSCR"); }
void arm_toolbar(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "TOOLBAR"); }
void arm_ucsicon(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "UCSICON"); }
void arm_dash_view(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "-VIEW"); }
void arm_viewports(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "VIEWPORTS"); }
void arm_vpoint(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "VPOINT"); }
void arm_dash_vports(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "-VPORTS"); }
void arm_vptheme(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "VPTHEME"); }
void arm_xclip(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "XCLIP"); }
void arm_annoallvisible(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "ANNOALLVISIBLE"); }
void arm_arrayedit(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "ARRAYEDIT"); }
void arm_arraypath(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "ARRAYPATH"); }
void arm_cameradisplay(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "CAMERADISPLAY"); }
void arm_cetransparency(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "CETRANSPARENCY"); }
void arm_groupedit(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "GROUPEDIT"); }
void arm_justifytext(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "JUSTIFYTEXT"); }
void arm_lightglyphdisplay(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "LIGHTGLYPHDISPLAY"); }
void arm_meshcrease(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "MESHCREASE"); }
void arm_revolvesurf(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "REVOLVESURF"); }
void arm_solidedit(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "SOLIDEDIT"); }
void arm_sunstatus(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "SUNSTATUS"); }
void arm_texttofront(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "TEXTTOFRONT"); }
void arm_transparency(CommandLineState& s, std::string_view, CommandArgs) { not_yet_available(s, "TRANSPARENCY"); }

}  // namespace orvo::ui::command_line
