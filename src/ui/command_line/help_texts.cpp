#include <orvo/ui/command_line/help_texts.hpp>

#include <orvo/ui/command_line/command_line_state.hpp>

#include <array>

namespace orvo::ui::command_line {

namespace {

constexpr std::array<std::string_view, 50> kCommandHelp{
    "=== Talvern Commands ===",
    "",
    "Drawing: LINE(L), CIRCLE(C), ARC(A), POLYLINE(PL), RECTANGLE(REC)",
    "         ELLIPSE(EL), POINT(PO), TEXT(T), MTEXT(MT), POLYGON(POL)",
    "         DONUT(DO), SPLINE(SPL), MLINE(ML), XLINE(XL), RAY",
    "         HATCH(H), BHATCH(BH), GRADIENT(GD), WIPEOUT, REVCLOUD(RC)",
    "         LEADER(LE), QLEADER, BLOCK(B), INSERT(I), BEDIT(BE)",
    "",
    "Modify:  MOVE(M), COPY(CO), ROTATE(RO), SCALE(SC), MIRROR(MI)",
    "         TRIM(TR), EXTEND(EX), OFFSET(O), FILLET(F), CHAMFER(CHA)",
    "         BREAK(BR), EXPLODE(X), JOIN(J), ARRAY(AR), STRETCH(S)",
    "         ALIGN(AL), PEDIT(PE), MATCHPROP(MA), LENGTHEN(LEN)",
    "         DIVIDE(DIV), MEASURE(ME), DRAWORDER(DR), OOPS",
    "         DDEDIT(ED), DIMEDIT(DED), DIMTEDIT, ATTEDIT(ATE)",
    "         SPLINEDIT(SPE), ERASE(E), DELETE(DEL)",
    "         BREAKATPOINT, ADDSELECTED, BLEND [T/S], TXT2MTXT",
    "         TEXTTOFRONT [T/D/L/A], HATCHTOBACK(HB)",
    "         ARRAYRECT, ARRAYPOLAR, NCOPY, CHSPACE",
    "         JUSTIFYTEXT [L/C/R/TL..BR], TEXTALIGN(TA) [H/V]",
    "",
    "Dims:    DIMLINEAR(DLI), DIMALIGNED(DAL), DIMANGULAR(DAN)",
    "         DIMRADIUS(DRA), DIMDIAMETER(DDI), DIMARC(DAR)",
    "         DIMBASELINE(DBA), DIMCONTINUE(DCO), DIMORDINATE(DOR)",
    "         DIMCENTER(DCE), DIMSTYLE(DDIM), CENTERMARK, CENTERLINE",
    "",
    "View:    ZOOM(Z) [E/A/W/I/O/P/R], PAN(P), REGEN(RE), REDRAW(R)",
    "         VIEWBACK, VIEWFORWARD",
    "",
    "Format:  COLOR, LINETYPE(LT), STYLE(ST), UNITS(UN), LAYER(LA)",
    "         POINTSTYLE(DDPTYPE), LINEWEIGHT(LWT), RENAME(REN)",
    "",
    "Tools:   DISTANCE(DI), AREA(AA), LIST(LI), ID, PURGE(PU)",
    "         FIND, DSETTINGS(SE), QSELECT(QSE), BOUNDARY(BO)",
    "         PROPERTIES(PR), WBLOCK(W), IMAGEATTACH(IAT)",
    "         XREF(XR) [Attach/Detach/Reload/Unload/Bind]",
    "         CAL <expr> — calculator; osnap operands are picked:",
    "              CAL (3+4)*2   CAL (end+mid)/2   CAL dist(end,end)",
    "",
    "Edit:    UNDO(U), REDO, SELECTALL, SELECTPREVIOUS, SELECTLAST",
    "         DESELECT, COPYCLIP, COPYBASE, CUTCLIP, PASTECLIP",
    "",
    "Toggles: GRID, ORTHO, OSNAP, SNAP, POLAR, LWT, LTSCALE, AUTOSAVE",
    "",
    "File:    NEW, OPEN, SAVE, SAVEAS, CLOSE, EXIT",
    "",
    "Other:   UCS [World/Manager/<name>], OPTIONS(OP)",
    "         BASE, ATTDISP [Normal/ON/OFF]",
    "         CETRANSPARENCY [ByLayer/0-90]",
    "",
    "Press ESC to cancel current command",
};

constexpr std::array<std::string_view, 30> kLispHelp{
    "=== Talvern AutoLISP ===",
    "",
    "Run a file with APPLOAD (or (load \"file.lsp\")); type an",
    "expression straight into the command line to evaluate it.",
    "A (defun C:NAME …) becomes the command NAME.",
    "",
    "Entities:   entmake entget entmod entdel entlast entnext entsel",
    "            nentsel entupd handent redraw",
    "Selection:  ssget ssadd ssdel sslength  (filters: '((0 . \"LINE\")))",
    "Tables:     tblnext tblsearch layoutlist",
    "System:     getvar setvar",
    "Input:      getpoint getcorner getdist getangle getorient",
    "            getint getreal getstring getkword",
    "Curves:     vlax-curve-getClosestPointTo / -getFirstDeriv",
    "Dialogs:    DCL (load_dialog / new_dialog / action_tile …)",
    "",
    "(command …) verbs:",
    "  Draw    LINE PLINE POINT ARC CIRCLE ELLIPSE POLYGON RECTANGLE",
    "          DONUT SOLID TEXT MTEXT XLINE RAY INSERT MINSERT REGION",
    "  Modify  MOVE COPY ROTATE SCALE MIRROR ERASE OFFSET TRIM EXTEND",
    "          BREAK JOIN STRETCH LENGTHEN PEDIT EXPLODE ARRAY DIVIDE",
    "          MEASURE CHANGE CHPROP COLOR LAYER LINETYPE GROUP UNGROUP",
    "  3D      UNION SUBTRACT INTERSECT IMPRINT SOLIDEDIT",
    "          SURFNETWORK SURFPATCH SURFBLEND SURFEXTEND SURFFILLET",
    "  Cloud   POINTCLOUDATTACH POINTCLOUDCROP POINTCLOUDUNCROP",
    "  Other   ZOOM REGEN REDRAW UNDO REDO OOPS PURGE DELETE",
    "",
    "Note: entget angles are RADIANS, as in AutoCAD.",
    "Loading .lsp from outside a trusted location asks first;",
    "TRUSTEDPATHS manages that list. ARX/VBA are not loaded at all.",
};

}  // namespace

std::span<const std::string_view> command_help_lines() { return kCommandHelp; }

std::span<const std::string_view> lisp_help_lines() { return kLispHelp; }

void show_command_help(CommandLineState& state) {
  for (std::string_view line : kCommandHelp) state.push_history(line, HistoryKind::Notice);
}

void show_lisp_help(CommandLineState& state) {
  for (std::string_view line : kLispHelp) state.push_history(line, HistoryKind::Notice);
}

}  // namespace orvo::ui::command_line
