// The document driver: preparation, handle plan, HEADER (written last, placed first, so that
// $HANDSEED lies above every handle of the file), CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS.
#include <tarsk/writer/anonymous_blocks.hpp>
#include <tarsk/writer/context.hpp>
#include <tarsk/writer/dimension_blocks.hpp>
#include <tarsk/writer/legacy_names.hpp>
#include <tarsk/writer/made_layouts.hpp>
#include <tarsk/writer/missing_records.hpp>
#include <tarsk/writer/object_writer.hpp>
#include <tarsk/writer/writer.hpp>

#include <tarsk/reader/pair.hpp>
#include <tarsk/sections/header_vars.hpp>

#include <kit/fs.hpp>
#include <kit/num_text.hpp>
#include <kit/log.hpp>
#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace tarsk::writer {

namespace {

constexpr std::string_view kLogTarget = "tarsk::writer::document_writer";

using detail::WriteContext;
using detail::write_layout_object;

// Header variables in file order. `since`: the first version that has the variable; every
// value comes from the reader's variable table (kind, group codes, field), so a variable is
// read and written through one declaration.
struct HeaderOut {
  std::string_view name;
  DxfVersion since;
};
constexpr DxfVersion R10 = DxfVersion::R10;
constexpr DxfVersion R13 = DxfVersion::R13;
constexpr DxfVersion R14 = DxfVersion::R14;
constexpr DxfVersion R2000 = DxfVersion::R2000;
constexpr DxfVersion R2004 = DxfVersion::R2004;
constexpr std::array kHeaderOrder{
    HeaderOut{"$ACADVER", R10}, HeaderOut{"$ACADMAINTVER", R2000}, HeaderOut{"$DWGCODEPAGE", R10},
    HeaderOut{"$INSBASE", R10}, HeaderOut{"$EXTMIN", R10}, HeaderOut{"$EXTMAX", R10}, HeaderOut{"$LIMMIN", R10},
    HeaderOut{"$LIMMAX", R10}, HeaderOut{"$ORTHOMODE", R10}, HeaderOut{"$REGENMODE", R10},
    HeaderOut{"$FILLMODE", R10}, HeaderOut{"$QTEXTMODE", R10}, HeaderOut{"$MIRRTEXT", R10},
    HeaderOut{"$LTSCALE", R10}, HeaderOut{"$ATTMODE", R10}, HeaderOut{"$TEXTSIZE", R10},
    HeaderOut{"$TRACEWID", R10}, HeaderOut{"$TEXTSTYLE", R10}, HeaderOut{"$CLAYER", R10},
    HeaderOut{"$CELTYPE", R10}, HeaderOut{"$CECOLOR", R10}, HeaderOut{"$CELTSCALE", R13},
    HeaderOut{"$DISPSILH", R13}, HeaderOut{"$DIMSCALE", R10}, HeaderOut{"$DIMASZ", R10},
    HeaderOut{"$DIMEXO", R10}, HeaderOut{"$DIMDLI", R10}, HeaderOut{"$DIMRND", R10}, HeaderOut{"$DIMDLE", R10},
    HeaderOut{"$DIMEXE", R10}, HeaderOut{"$DIMTP", R10}, HeaderOut{"$DIMTM", R10}, HeaderOut{"$DIMTXT", R10},
    HeaderOut{"$DIMCEN", R10}, HeaderOut{"$DIMTSZ", R10}, HeaderOut{"$DIMTOL", R10}, HeaderOut{"$DIMLIM", R10},
    HeaderOut{"$DIMTIH", R10}, HeaderOut{"$DIMTOH", R10}, HeaderOut{"$DIMSE1", R10}, HeaderOut{"$DIMSE2", R10},
    HeaderOut{"$DIMTAD", R10}, HeaderOut{"$DIMZIN", R10}, HeaderOut{"$DIMBLK", R10}, HeaderOut{"$DIMASO", R10},
    HeaderOut{"$DIMSHO", R10}, HeaderOut{"$DIMPOST", R10}, HeaderOut{"$DIMAPOST", R10},
    HeaderOut{"$DIMALT", R10}, HeaderOut{"$DIMALTD", R10}, HeaderOut{"$DIMALTF", R10},
    HeaderOut{"$DIMLFAC", R10}, HeaderOut{"$DIMTOFL", R10}, HeaderOut{"$DIMTVP", R10},
    HeaderOut{"$DIMTIX", R10}, HeaderOut{"$DIMSOXD", R10}, HeaderOut{"$DIMSAH", R10},
    HeaderOut{"$DIMBLK1", R10}, HeaderOut{"$DIMBLK2", R10}, HeaderOut{"$DIMSTYLE", R10},
    HeaderOut{"$DIMCLRD", R10}, HeaderOut{"$DIMCLRE", R10}, HeaderOut{"$DIMCLRT", R10},
    HeaderOut{"$DIMTFAC", R10}, HeaderOut{"$DIMGAP", R10}, HeaderOut{"$DIMJUST", R13},
    HeaderOut{"$DIMSD1", R13}, HeaderOut{"$DIMSD2", R13}, HeaderOut{"$DIMTOLJ", R13},
    HeaderOut{"$DIMTZIN", R13}, HeaderOut{"$DIMALTZ", R13}, HeaderOut{"$DIMALTTZ", R13},
    HeaderOut{"$DIMUPT", R13}, HeaderOut{"$DIMDEC", R13}, HeaderOut{"$DIMTDEC", R13},
    HeaderOut{"$DIMALTU", R13}, HeaderOut{"$DIMALTTD", R13}, HeaderOut{"$DIMTXSTY", R13},
    HeaderOut{"$DIMAUNIT", R13}, HeaderOut{"$DIMADEC", R2000}, HeaderOut{"$DIMALTRND", R2000},
    HeaderOut{"$DIMAZIN", R2000}, HeaderOut{"$DIMDSEP", R2000}, HeaderOut{"$DIMATFIT", R2000},
    HeaderOut{"$DIMFRAC", R2000}, HeaderOut{"$DIMLDRBLK", R2000}, HeaderOut{"$DIMLUNIT", R2000},
    HeaderOut{"$DIMLWD", R2000}, HeaderOut{"$DIMLWE", R2000}, HeaderOut{"$DIMTMOVE", R2000},
    HeaderOut{"$DIMFXL", R2004}, HeaderOut{"$DIMFXLON", R2004}, HeaderOut{"$DIMJOGANG", R2004},
    HeaderOut{"$DIMTFILL", R2004}, HeaderOut{"$DIMTFILLCLR", R2004}, HeaderOut{"$DIMARCSYM", R2004},
    HeaderOut{"$DIMLTYPE", R2004}, HeaderOut{"$DIMLTEX1", R2004}, HeaderOut{"$DIMLTEX2", R2004},
    HeaderOut{"$LUNITS", R10}, HeaderOut{"$LUPREC", R10}, HeaderOut{"$SKETCHINC", R10},
    HeaderOut{"$FILLETRAD", R10}, HeaderOut{"$AUNITS", R10}, HeaderOut{"$AUPREC", R10}, HeaderOut{"$MENU", R10},
    HeaderOut{"$ELEVATION", R10}, HeaderOut{"$PELEVATION", R10}, HeaderOut{"$THICKNESS", R10},
    HeaderOut{"$LIMCHECK", R10}, HeaderOut{"$CHAMFERA", R10}, HeaderOut{"$CHAMFERB", R10},
    HeaderOut{"$CHAMFERC", R13}, HeaderOut{"$CHAMFERD", R13}, HeaderOut{"$SKPOLY", R10},
    HeaderOut{"$TDCREATE", R10}, HeaderOut{"$TDUPDATE", R10}, HeaderOut{"$TDINDWG", R10},
    HeaderOut{"$TDUSRTIMER", R10}, HeaderOut{"$USRTIMER", R10}, HeaderOut{"$ANGBASE", R10},
    HeaderOut{"$ANGDIR", R10}, HeaderOut{"$PDMODE", R10}, HeaderOut{"$PDSIZE", R10}, HeaderOut{"$PLINEWID", R10},
    HeaderOut{"$SPLFRAME", R10}, HeaderOut{"$SPLINETYPE", R10}, HeaderOut{"$SPLINESEGS", R10},
    HeaderOut{"$HANDLING", R10}, HeaderOut{"$SURFTAB1", R10}, HeaderOut{"$SURFTAB2", R10},
    HeaderOut{"$SURFTYPE", R10}, HeaderOut{"$SURFU", R10}, HeaderOut{"$SURFV", R10}, HeaderOut{"$UCSNAME", R10},
    HeaderOut{"$UCSORG", R10}, HeaderOut{"$UCSXDIR", R10}, HeaderOut{"$UCSYDIR", R10},
    HeaderOut{"$PUCSNAME", R10}, HeaderOut{"$PUCSORG", R10}, HeaderOut{"$PUCSXDIR", R10},
    HeaderOut{"$PUCSYDIR", R10}, HeaderOut{"$USERI1", R10}, HeaderOut{"$USERI2", R10},
    HeaderOut{"$USERI3", R10}, HeaderOut{"$USERI4", R10}, HeaderOut{"$USERI5", R10}, HeaderOut{"$USERR1", R10},
    HeaderOut{"$USERR2", R10}, HeaderOut{"$USERR3", R10}, HeaderOut{"$USERR4", R10}, HeaderOut{"$USERR5", R10},
    HeaderOut{"$WORLDVIEW", R10}, HeaderOut{"$SHADEDGE", R10}, HeaderOut{"$SHADEDIF", R10},
    HeaderOut{"$TILEMODE", R10}, HeaderOut{"$MAXACTVP", R10}, HeaderOut{"$PINSBASE", R13},
    HeaderOut{"$PLIMCHECK", R10}, HeaderOut{"$PEXTMIN", R10}, HeaderOut{"$PEXTMAX", R10},
    HeaderOut{"$PLIMMIN", R10}, HeaderOut{"$PLIMMAX", R10}, HeaderOut{"$UNITMODE", R10},
    HeaderOut{"$VISRETAIN", R10}, HeaderOut{"$PLINEGEN", R10}, HeaderOut{"$PSLTSCALE", R10},
    HeaderOut{"$TREEDEPTH", R13}, HeaderOut{"$DRAGMODE", R10}, HeaderOut{"$OSMODE", R10},
    HeaderOut{"$COORDS", R10}, HeaderOut{"$BLIPMODE", R10}, HeaderOut{"$GRIDMODE", R10},
    HeaderOut{"$GRIDUNIT", R10}, HeaderOut{"$SNAPMODE", R10}, HeaderOut{"$SNAPUNIT", R10},
    HeaderOut{"$PROXYGRAPHICS", R13}, HeaderOut{"$MEASUREMENT", R14}, HeaderOut{"$CELWEIGHT", R2000},
    HeaderOut{"$ENDCAPS", R2000}, HeaderOut{"$JOINSTYLE", R2000}, HeaderOut{"$LWDISPLAY", R2000},
    HeaderOut{"$INSUNITS", R2000}, HeaderOut{"$HYPERLINKBASE", R2000}, HeaderOut{"$STYLESHEET", R2000},
    HeaderOut{"$XEDIT", R2000}, HeaderOut{"$CEPSNTYPE", R2000}, HeaderOut{"$PSTYLEMODE", R2000},
    HeaderOut{"$FINGERPRINTGUID", R2000}, HeaderOut{"$VERSIONGUID", R2000}, HeaderOut{"$EXTNAMES", R2000},
    HeaderOut{"$PSVPSCALE", R2000}, HeaderOut{"$OLESTARTUP", R2000}, HeaderOut{"$SORTENTS", R2004},
    HeaderOut{"$INDEXCTL", R2004}, HeaderOut{"$HIDETEXT", R2004}, HeaderOut{"$XCLIPFRAME", R2004},
    HeaderOut{"$HALOGAP", R2004}, HeaderOut{"$OBSLTYPE", R2004}, HeaderOut{"$INTERSECTIONDISPLAY", R2004},
    HeaderOut{"$DIMASSOC", R2000}, HeaderOut{"$PROJECTNAME", R2004}, HeaderOut{"$LASTSAVEDBY", R2004},
};

// R13 and later: the variables in the order other programs write them, each from the version
// that has it; a few are left out when empty.
struct ModernHeaderOut {
  std::string_view name;
  DxfVersion since;
  DxfVersion until;
  bool only_when_set;
};
constexpr DxfVersion R2007 = DxfVersion::R2007;
constexpr DxfVersion R2018 = DxfVersion::R2018;
constexpr std::array kModernHeaderOrder{
    ModernHeaderOut{"$ACADVER", R13, R2018, false},
    ModernHeaderOut{"$ACADMAINTVER", R2000, R2018, false},
    // R13 and R14 text is in a code page too: without its name readers would guess 1252.
    ModernHeaderOut{"$DWGCODEPAGE", R13, R2018, false},
    ModernHeaderOut{"$LASTSAVEDBY", R2000, R2018, true},
    ModernHeaderOut{"$INSBASE", R13, R2018, false},
    ModernHeaderOut{"$EXTMIN", R13, R2018, false},
    ModernHeaderOut{"$EXTMAX", R13, R2018, false},
    ModernHeaderOut{"$LIMMIN", R13, R2018, false},
    ModernHeaderOut{"$LIMMAX", R13, R2018, false},
    ModernHeaderOut{"$CLAYER", R13, R2018, false},
    ModernHeaderOut{"$CELTYPE", R13, R2018, false},
    ModernHeaderOut{"$CECOLOR", R13, R2018, false},
    ModernHeaderOut{"$LTSCALE", R13, R2018, false},
    ModernHeaderOut{"$TEXTSTYLE", R13, R2018, false},
    ModernHeaderOut{"$DIMSTYLE", R13, R2018, true},
    ModernHeaderOut{"$TEXTSIZE", R13, R2018, false},
    ModernHeaderOut{"$DIMSCALE", R13, R2018, false},
    ModernHeaderOut{"$PDMODE", R13, R2018, false},
    ModernHeaderOut{"$PDSIZE", R13, R2018, false},
    ModernHeaderOut{"$FILLMODE", R13, R2018, false},
    ModernHeaderOut{"$MIRRTEXT", R13, R2018, false},
    ModernHeaderOut{"$UNITMODE", R13, R2018, false},
    ModernHeaderOut{"$QTEXTMODE", R13, R2018, false},
    ModernHeaderOut{"$DRAGMODE", R13, R2018, false},
    ModernHeaderOut{"$OSMODE", R13, R2018, false},
    ModernHeaderOut{"$BLIPMODE", R13, R2018, false},
    ModernHeaderOut{"$COORDS", R13, R2018, false},
    ModernHeaderOut{"$SKETCHINC", R13, R2018, false},
    ModernHeaderOut{"$SHADEDGE", R13, R2018, false},
    ModernHeaderOut{"$SHADEDIF", R13, R2018, false},
    ModernHeaderOut{"$HANDLING", R13, R14, false},
    ModernHeaderOut{"$TILEMODE", R13, R2018, false},
    ModernHeaderOut{"$HANDSEED", R13, R2018, false},
    ModernHeaderOut{"$UCSORG", R13, R2018, false},
    ModernHeaderOut{"$UCSXDIR", R13, R2018, false},
    ModernHeaderOut{"$UCSYDIR", R13, R2018, false},
    ModernHeaderOut{"$UCSNAME", R13, R2018, false},
    ModernHeaderOut{"$INSUNITS", R13, R2018, false},
    ModernHeaderOut{"$LUNITS", R13, R2018, false},
    ModernHeaderOut{"$LUPREC", R13, R2018, false},
    ModernHeaderOut{"$AUNITS", R13, R2018, false},
    ModernHeaderOut{"$AUPREC", R13, R2018, false},
    ModernHeaderOut{"$MEASUREMENT", R13, R2018, false},
    ModernHeaderOut{"$ATTMODE", R13, R2018, false},
    ModernHeaderOut{"$ORTHOMODE", R13, R2018, false},
    ModernHeaderOut{"$REGENMODE", R13, R2018, false},
    ModernHeaderOut{"$GRIDMODE", R13, R2018, false},
    ModernHeaderOut{"$SNAPMODE", R13, R2018, false},
    ModernHeaderOut{"$GRIDUNIT", R13, R2018, false},
    ModernHeaderOut{"$SNAPUNIT", R13, R2018, false},
    ModernHeaderOut{"$PLINEWID", R13, R2018, false},
    ModernHeaderOut{"$SPLINESEGS", R13, R2018, false},
    ModernHeaderOut{"$SPLINETYPE", R13, R2018, false},
    ModernHeaderOut{"$SPLFRAME", R13, R2018, false},
    ModernHeaderOut{"$ELEVATION", R13, R2018, false},
    ModernHeaderOut{"$THICKNESS", R13, R2018, false},
    ModernHeaderOut{"$WORLDVIEW", R13, R2018, false},
    ModernHeaderOut{"$MAXACTVP", R13, R2018, false},
    ModernHeaderOut{"$VISRETAIN", R13, R2018, false},
    ModernHeaderOut{"$PLINEGEN", R13, R2018, false},
    ModernHeaderOut{"$TRACEWID", R13, R2018, false},
    ModernHeaderOut{"$SKPOLY", R13, R2018, false},
    ModernHeaderOut{"$DISPSILH", R13, R2018, false},
    ModernHeaderOut{"$LIMCHECK", R13, R2018, false},
    ModernHeaderOut{"$SURFTAB1", R13, R2018, false},
    ModernHeaderOut{"$SURFTAB2", R13, R2018, false},
    ModernHeaderOut{"$SURFTYPE", R13, R2018, false},
    ModernHeaderOut{"$SURFU", R13, R2018, false},
    ModernHeaderOut{"$SURFV", R13, R2018, false},
    ModernHeaderOut{"$USERI1", R13, R2018, false},
    ModernHeaderOut{"$USERI2", R13, R2018, false},
    ModernHeaderOut{"$USERI3", R13, R2018, false},
    ModernHeaderOut{"$USERI4", R13, R2018, false},
    ModernHeaderOut{"$USERI5", R13, R2018, false},
    ModernHeaderOut{"$USERR1", R13, R2018, false},
    ModernHeaderOut{"$USERR2", R13, R2018, false},
    ModernHeaderOut{"$USERR3", R13, R2018, false},
    ModernHeaderOut{"$USERR4", R13, R2018, false},
    ModernHeaderOut{"$USERR5", R13, R2018, false},
    ModernHeaderOut{"$TDCREATE", R13, R2018, false},
    ModernHeaderOut{"$TDUPDATE", R13, R2018, false},
    ModernHeaderOut{"$TDINDWG", R13, R2018, false},
    ModernHeaderOut{"$TDUSRTIMER", R13, R2018, false},
    ModernHeaderOut{"$PUCSORG", R13, R2018, false},
    ModernHeaderOut{"$PUCSXDIR", R13, R2018, false},
    ModernHeaderOut{"$PUCSYDIR", R13, R2018, false},
    ModernHeaderOut{"$PUCSNAME", R13, R2018, false},
    ModernHeaderOut{"$PEXTMIN", R13, R2018, false},
    ModernHeaderOut{"$PEXTMAX", R13, R2018, false},
    ModernHeaderOut{"$PLIMMIN", R13, R2018, false},
    ModernHeaderOut{"$PLIMMAX", R13, R2018, false},
    ModernHeaderOut{"$DIMBLK", R13, R2018, false},
    ModernHeaderOut{"$DIMEXO", R13, R2018, false},
    ModernHeaderOut{"$DIMEXE", R13, R2018, false},
    ModernHeaderOut{"$DIMGAP", R13, R2018, false},
    ModernHeaderOut{"$DIMTXT", R13, R2018, false},
    ModernHeaderOut{"$DIMASZ", R13, R2018, false},
    ModernHeaderOut{"$DIMCLRD", R13, R2018, false},
    ModernHeaderOut{"$DIMCLRE", R13, R2018, false},
    ModernHeaderOut{"$DIMCLRT", R13, R2018, false},
    ModernHeaderOut{"$DIMTSZ", R13, R2018, false},
    ModernHeaderOut{"$DIMRND", R13, R2018, false},
    ModernHeaderOut{"$DIMLFAC", R13, R2018, false},
    ModernHeaderOut{"$DIMTP", R13, R2018, false},
    ModernHeaderOut{"$DIMTM", R13, R2018, false},
    ModernHeaderOut{"$DIMTDEC", R13, R2018, false},
    ModernHeaderOut{"$DIMDSEP", R13, R2018, false},
    ModernHeaderOut{"$DIMALTD", R13, R2018, false},
    ModernHeaderOut{"$DIMALTF", R13, R2018, false},
    ModernHeaderOut{"$DIMTOL", R13, R2018, false},
    ModernHeaderOut{"$DIMLIM", R13, R2018, false},
    ModernHeaderOut{"$DIMTIH", R13, R2018, false},
    ModernHeaderOut{"$DIMTOH", R13, R2018, false},
    ModernHeaderOut{"$DIMSE1", R13, R2018, false},
    ModernHeaderOut{"$DIMSE2", R13, R2018, false},
    ModernHeaderOut{"$DIMTAD", R13, R2018, false},
    ModernHeaderOut{"$DIMZIN", R13, R2018, false},
    ModernHeaderOut{"$DIMDLI", R13, R2018, false},
    ModernHeaderOut{"$DIMDLE", R13, R2018, false},
    ModernHeaderOut{"$DIMCEN", R13, R2018, false},
    ModernHeaderOut{"$DIMBLK1", R13, R2018, false},
    ModernHeaderOut{"$DIMBLK2", R13, R2018, false},
    ModernHeaderOut{"$DIMSAH", R13, R2018, false},
    ModernHeaderOut{"$DIMALT", R13, R2018, false},
    ModernHeaderOut{"$DIMTOFL", R13, R2018, false},
    ModernHeaderOut{"$DIMTIX", R13, R2018, false},
    ModernHeaderOut{"$DIMSOXD", R13, R2018, false},
    ModernHeaderOut{"$DIMTVP", R13, R2018, false},
    ModernHeaderOut{"$DIMTFAC", R13, R2018, false},
    ModernHeaderOut{"$DIMPOST", R13, R2018, false},
    ModernHeaderOut{"$DIMAPOST", R13, R2018, false},
    ModernHeaderOut{"$LWDISPLAY", R2000, R2018, false},
    ModernHeaderOut{"$CELWEIGHT", R2000, R2018, false},
    ModernHeaderOut{"$CEPSNTYPE", R2000, R2018, false},
    ModernHeaderOut{"$DIMTOLJ", R2000, R2018, false},
    ModernHeaderOut{"$DIMLUNIT", R2000, R2018, false},
    ModernHeaderOut{"$DIMFRAC", R2000, R2018, false},
    ModernHeaderOut{"$DIMAZIN", R2000, R2018, false},
    ModernHeaderOut{"$DIMTMOVE", R2000, R2018, false},
    ModernHeaderOut{"$DIMDEC", R2000, R2018, false},
    ModernHeaderOut{"$DIMALTTD", R2000, R2018, false},
    ModernHeaderOut{"$DIMALTTZ", R2000, R2018, false},
    ModernHeaderOut{"$DIMTZIN", R2000, R2018, false},
    ModernHeaderOut{"$DIMALTZ", R2000, R2018, false},
    ModernHeaderOut{"$DIMUPT", R2000, R2018, false},
    ModernHeaderOut{"$DIMTXSTY", R2000, R2018, true},
    ModernHeaderOut{"$DIMARCSYM", R2004, R2018, false},
    ModernHeaderOut{"$DIMJOGANG", R2004, R2018, false},
    ModernHeaderOut{"$DIMJUST", R2004, R2018, false},
    ModernHeaderOut{"$DIMSD1", R2004, R2018, false},
    ModernHeaderOut{"$DIMSD2", R2004, R2018, false},
    ModernHeaderOut{"$DIMAUNIT", R2004, R2018, false},
    ModernHeaderOut{"$DIMATFIT", R2004, R2018, false},
    ModernHeaderOut{"$DIMLDRBLK", R2004, R2018, false},
    ModernHeaderOut{"$DIMLWD", R2004, R2018, false},
    ModernHeaderOut{"$DIMLWE", R2004, R2018, false},
    ModernHeaderOut{"$DIMFXL", R2007, R2018, false},
    ModernHeaderOut{"$DIMFXLON", R2007, R2018, false},
    ModernHeaderOut{"$DIMTFILL", R2007, R2018, false},
    ModernHeaderOut{"$DIMTFILLCLR", R2007, R2018, false},
    ModernHeaderOut{"$DIMASO", R2004, R2018, false},
    ModernHeaderOut{"$DIMSHO", R2004, R2018, false},
    ModernHeaderOut{"$DIMASSOC", R2004, R2018, false},
    ModernHeaderOut{"$DIMALTU", R2004, R2018, false},
    ModernHeaderOut{"$DIMADEC", R2004, R2018, false},
    ModernHeaderOut{"$DIMALTRND", R2004, R2018, false},
    ModernHeaderOut{"$DIMLTYPE", R2004, R2018, false},
    ModernHeaderOut{"$DIMLTEX1", R2004, R2018, false},
    ModernHeaderOut{"$DIMLTEX2", R2004, R2018, false},
    ModernHeaderOut{"$PSTYLEMODE", R2000, R2018, false},
    ModernHeaderOut{"$EXTNAMES", R2000, R2018, false},
    ModernHeaderOut{"$PROXYGRAPHICS", R2000, R2018, false},
    ModernHeaderOut{"$FINGERPRINTGUID", R2000, R2018, false},
    ModernHeaderOut{"$VERSIONGUID", R2000, R2018, false},
    ModernHeaderOut{"$CELTSCALE", R2000, R2018, false},
    ModernHeaderOut{"$PSLTSCALE", R2000, R2018, false},
    ModernHeaderOut{"$OLESTARTUP", R2000, R2018, false},
    ModernHeaderOut{"$ANGBASE", R2000, R2018, false},
    ModernHeaderOut{"$ANGDIR", R2000, R2018, false},
    ModernHeaderOut{"$FILLETRAD", R2000, R2018, false},
    ModernHeaderOut{"$CHAMFERA", R2000, R2018, false},
    ModernHeaderOut{"$CHAMFERB", R2000, R2018, false},
    ModernHeaderOut{"$CHAMFERC", R2000, R2018, false},
    ModernHeaderOut{"$CHAMFERD", R2000, R2018, false},
    ModernHeaderOut{"$XEDIT", R2000, R2018, false},
    ModernHeaderOut{"$TREEDEPTH", R2000, R2018, false},
    ModernHeaderOut{"$SORTENTS", R2000, R2018, false},
    ModernHeaderOut{"$INDEXCTL", R2000, R2018, false},
    ModernHeaderOut{"$HALOGAP", R2000, R2018, false},
    ModernHeaderOut{"$XCLIPFRAME", R2000, R2018, false},
    ModernHeaderOut{"$HIDETEXT", R2000, R2018, false},
    ModernHeaderOut{"$PINSBASE", R2000, R2018, false},
    ModernHeaderOut{"$PELEVATION", R2000, R2018, false},
    ModernHeaderOut{"$PLIMCHECK", R2000, R2018, false},
    ModernHeaderOut{"$PSVPSCALE", R2000, R2018, false},
    ModernHeaderOut{"$PROJECTNAME", R2000, R2018, false},
    ModernHeaderOut{"$HYPERLINKBASE", R2000, R2018, false},
    ModernHeaderOut{"$STYLESHEET", R2000, R2018, false},
    ModernHeaderOut{"$MENU", R2000, R2018, true},
    ModernHeaderOut{"$ENDCAPS", R2004, R2018, false},
    ModernHeaderOut{"$JOINSTYLE", R2004, R2018, false},
    ModernHeaderOut{"$OBSLTYPE", R2007, R2018, false},
    ModernHeaderOut{"$INTERSECTIONDISPLAY", R2007, R2018, false},
    // Modelled here though not in the usual list: kept so that a save loses nothing.
    ModernHeaderOut{"$USRTIMER", R13, R2018, false},
};

bool same_name(std::string_view a, std::string_view b) { return kit::iequals_ascii(a, b); }

// One modelled variable through its table entry.
void write_header_variable(WriteContext& ctx, const DxfHeader& h, const HeaderVarSpec& spec) {
  PairOutput& out = ctx.out;
  out.string(9, spec.name);
  // (70, 280) variables moved to the second code in R2000; (280, 290) ones keep the first.
  const bool old_either = spec.code == 70;
  switch (spec.kind) {
    case VarKind::Version: out.string(1, acadver_of(ctx.version)); return;
    case VarKind::HandSeed: out.handle(5, h.handseed); return;
    case VarKind::Separator: {
      out.integer(70, static_cast<std::int64_t>(h.dimdsep));
      return;
    }
    case VarKind::EitherMaint:
      out.integer(ctx.version >= DxfVersion::R2018 ? spec.code2 : spec.code,
                  h.*std::get<std::int16_t DxfHeader::*>(spec.field));
      return;
    case VarKind::Ignored: out.string(spec.code, ""); return;
    case VarKind::Text: case VarKind::Real: case VarKind::Point2: case VarKind::Point3: case VarKind::Int:
    case VarKind::Flag: case VarKind::Either: case VarKind::EitherFlag: break;
  }
  std::int32_t code = spec.code;
  if (spec.kind == VarKind::Either || spec.kind == VarKind::EitherFlag) {
    code = old_either ? (ctx.version >= DxfVersion::R2000 ? spec.code2 : spec.code) : spec.code;
  }
  std::visit(kit::overloaded{
                 [&](std::monostate) { out.string(code, ""); },
                 [&](std::string DxfHeader::*f) { out.string(code, h.*f); },
                 [&](double DxfHeader::*f) { out.real(code, h.*f); },
                 [&](Point2 DxfHeader::*f) { out.point2(code, (h.*f).x, (h.*f).y); },
                 [&](Point3D DxfHeader::*f) { out.point(code, h.*f); },
                 [&](std::int16_t DxfHeader::*f) { out.integer(code, h.*f); },
                 [&](bool DxfHeader::*f) { out.integer(code, (h.*f) ? 1 : 0); },
             },
             spec.field);
}

void write_header_section(WriteContext& ctx, const DxfDocument& doc) {
  PairOutput& out = ctx.out;
  out.string(0, "SECTION");
  out.string(2, "HEADER");
  DxfHeader h = doc.header;
  h.handseed = std::max<Handle>(ctx.next_handle, 0x30);
  h.dwgcodepage = ctx.code_page.empty() ? std::string("ANSI_1252") : ctx.code_page;
  // The maintenance release belongs to the program that wrote the file read, not to this one.
  h.acadmaintver = 0;
  // Extents never set, inverted in one axis or undefined go out as "no extents".
  const bool extents_valid = h.extmax.x >= h.extmin.x && h.extmax.y >= h.extmin.y && h.extmax.z >= h.extmin.z;
  if (!extents_valid) {
    h.extmin = {1e20, 1e20, 1e20};
    h.extmax = {-1e20, -1e20, -1e20};
  }
  if (ctx.modern()) {
    for (const ModernHeaderOut& var : kModernHeaderOrder) {
      if (ctx.version < var.since || ctx.version > var.until) continue;
      if (var.name == "$HANDSEED") {
        out.string(9, "$HANDSEED");
        out.handle(5, h.handseed);
        continue;
      }
      const HeaderVarSpec* spec = find_header_variable(var.name);
      if (spec == nullptr) continue;
      if (var.only_when_set) {
        const auto* text = std::get_if<std::string DxfHeader::*>(&spec->field);
        const std::string value = text != nullptr ? h.*(*text) : std::string();
        if (text != nullptr && value.empty()) continue;
        // The standard text style is the default of every reader.
        if (var.name == "$DIMTXSTY" && value == "STANDARD") continue;
      }
      write_header_variable(ctx, h, *spec);
    }
    // Variables this library does not model go back as they came.
    for (const HeaderVariable& var : h.unknown_variables) {
      if (find_header_variable(var.name) != nullptr || var.name == "$HANDSEED") continue;
      out.string(9, var.name);
      for (const RawPair& p : var.values) out.raw(p.code, p.value);
    }
    out.string(0, "ENDSEC");
    return;
  }
  for (const HeaderOut& var : kHeaderOrder) {
    if (ctx.version < var.since) continue;
    if (const HeaderVarSpec* spec = find_header_variable(var.name)) write_header_variable(ctx, h, *spec);
    if (var.name == "$HANDLING" && ctx.version >= DxfVersion::R12 && !ctx.modern()) {
      out.string(9, "$HANDSEED");
      out.handle(5, h.handseed);
    }
  }
  out.string(0, "ENDSEC");
}

// Classes of the record types this writer can put into a file that are not built into DXF:
// a file must declare each type it holds. Record name, C++ class, application, proxy flags,
// whether an entity.
struct KnownClass {
  std::string_view record, cpp, app;
  std::int32_t flags;
  bool entity;
};
constexpr std::string_view kObjectDbx = "ObjectDBX Classes";
constexpr std::array kKnownClasses{
    KnownClass{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", kObjectDbx, 0, false},
    KnownClass{"ACDBPLACEHOLDER", "AcDbPlaceHolder", kObjectDbx, 0, false},
    KnownClass{"LAYOUT", "AcDbLayout", kObjectDbx, 0, false},
    KnownClass{"MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS", 4095, false},
    KnownClass{"TABLESTYLE", "AcDbTableStyle", kObjectDbx, 4095, false},
    KnownClass{"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, false},
    KnownClass{"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", 1, false},
    KnownClass{"IMAGE", "AcDbRasterImage", "ISM", 2175, true},
    KnownClass{"WIPEOUT", "AcDbWipeout", "WipeOut|AutoCAD Express Tool|expresstools@autodesk.com", 127, true},
    KnownClass{"HELIX", "AcDbHelix", kObjectDbx, 4095, true},
    KnownClass{"LIGHT", "AcDbLight", kObjectDbx, 1025, true},
    KnownClass{"SUN", "AcDbSun", "SCENEOE", 1153, false},
    KnownClass{"MESH", "AcDbSubDMesh", kObjectDbx, 4095, true},
    KnownClass{"CAMERA", "AcDbCamera", kObjectDbx, 0, true},
    KnownClass{"SECTIONOBJECT", "AcDbSection", kObjectDbx, 1025, true},
    KnownClass{"GEODATA", "AcDbGeoData", kObjectDbx, 4095, false},
    KnownClass{"POSITIONMARKER", "AcDbGeoPositionMarker", kObjectDbx, 4095, true},
    KnownClass{"PDFUNDERLAY", "AcDbPdfReference", kObjectDbx, 4095, true},
    KnownClass{"DWFUNDERLAY", "AcDbDwfReference", kObjectDbx, 4095, true},
    KnownClass{"DGNUNDERLAY", "AcDbDgnReference", kObjectDbx, 4095, true},
    KnownClass{"ACAD_TABLE", "AcDbTable", kObjectDbx, 1025, true},
    KnownClass{"ARC_DIMENSION", "AcDbArcDimension", kObjectDbx, 1025, true},
    KnownClass{"LARGE_RADIAL_DIMENSION", "AcDbRadialDimensionLarge", kObjectDbx, 1025, true},
    KnownClass{"POINTCLOUD", "AcDbPointCloud", kObjectDbx, 1025, true},
    KnownClass{"POINTCLOUDEX", "AcDbPointCloudEx", kObjectDbx, 1025, true},
    KnownClass{"CENTERLINE", "AcDbCenterLine", kObjectDbx, 1025, true},
    KnownClass{"CENTERMARK", "AcDbCenterMark", kObjectDbx, 1025, true},
    KnownClass{"COORDINATIONMODEL", "AcDbCoordinationModel", kObjectDbx, 1025, true},
    KnownClass{"NAVISWORKSMODEL", "AcDbNavisworksModel", kObjectDbx, 1025, true},
};

void write_class(PairOutput& out, DxfVersion version, std::string_view record, std::string_view cpp,
                 std::string_view app, std::int32_t flags, std::int32_t instances, bool was_proxy, bool entity) {
  out.string(0, "CLASS");
  out.string(1, record);
  out.string(2, cpp);
  out.string(3, app);
  out.integer(90, flags);
  if (version >= DxfVersion::R2004) out.integer(91, instances);
  out.integer(280, was_proxy ? 1 : 0);
  out.integer(281, entity ? 1 : 0);
}

// The drawing's classes, then a class for each record type the file holds that needs one and
// the drawing does not declare (written after the rest of the file, which says what it holds).
void write_classes_section(WriteContext& ctx, const DxfDocument& doc) {
  PairOutput& out = ctx.out;
  out.string(0, "SECTION");
  out.string(2, "CLASSES");
  for (const KnownClass& k : kKnownClasses) {
    if (!ctx.record_types.contains(k.record)) continue;
    const bool declared = std::any_of(doc.classes.begin(), doc.classes.end(),
                                      [&](const DxfClass& c) { return same_name(c.record_name, k.record); });
    if (!declared) write_class(out, ctx.version, k.record, k.cpp, k.app, k.flags, 0, false, k.entity);
  }
  for (const DxfClass& c : doc.classes) {
    out.string(0, "CLASS");
    out.string(1, c.record_name);
    out.string(2, c.cpp_class_name);
    out.string(3, c.app_name);
    out.integer(90, c.proxy_flags);
    if (ctx.version >= DxfVersion::R2004) out.integer(91, c.instance_count);
    out.integer(280, c.was_proxy ? 1 : 0);
    out.integer(281, c.is_entity ? 1 : 0);
  }
  out.string(0, "ENDSEC");
}

// --- TABLES -------------------------------------------------------------------------------------

struct TableFrame {
  std::string_view name;
  Handle handle = 0;
};

const DxfTableHead* table_head(const DxfDocument& doc, std::string_view name) {
  for (const DxfTableHead& head : doc.table_heads) {
    if (head.name == name) return &head;
  }
  return nullptr;
}

void write_record_groups(WriteContext& ctx, const std::vector<RawPair>& extras);

TableFrame table_start(WriteContext& ctx, std::string_view name, std::size_t count) {
  PairOutput& out = ctx.out;
  out.string(0, "TABLE");
  out.string(2, name);
  TableFrame frame{name, 0};
  if (ctx.modern()) {
    frame.handle = ctx.table_handles[std::string(name)];
    out.handle(5, frame.handle);
    if (const DxfTableHead* head = ctx.document ? table_head(*ctx.document, name) : nullptr) {
      write_record_groups(ctx, head->extra_codes);
    }
    out.handle(330, 0);
    out.string(100, "AcDbSymbolTable");
  }
  out.integer(70, static_cast<std::int64_t>(count));
  if (ctx.modern() && name == "DIMSTYLE") out.string(100, "AcDbDimStyleTable");
  return frame;
}

void table_end(WriteContext& ctx) { ctx.out.string(0, "ENDTAB"); }

// --- Pairs of table records this library does not model -------------------------------------
// A record's unmodelled pairs go back in three places: its 102 groups (extension dictionary,
// reactors) after the handle, its other pairs after the modelled ones, its extended data last.
// Pointers are written only with the objects they name, and nothing of this goes to R12 files.

bool pointer_code(std::int32_t code) { return (code >= 330 && code <= 369) || (code >= 390 && code <= 399); }
bool xdata_code(std::int32_t code) { return code >= 1000 && code <= 1071; }

void write_record_groups(WriteContext& ctx, const std::vector<RawPair>& extras) {
  if (!ctx.keep_objects) return;
  bool inside = false;
  for (const RawPair& p : extras) {
    if (p.code == 102) inside = !p.value.empty() && p.value.front() == '{';
    if (inside || p.code == 102) ctx.out.raw(p.code, p.value);
  }
}

void write_record_extras(WriteContext& ctx, const std::vector<RawPair>& extras) {
  if (ctx.version < DxfVersion::R2000) return;
  bool inside = false;
  for (const RawPair& p : extras) {
    if (p.code == 102) {
      inside = !p.value.empty() && p.value.front() == '{';
      continue;
    }
    if (inside || xdata_code(p.code)) continue;
    if (pointer_code(p.code) && !ctx.keep_objects) continue;
    ctx.out.raw(p.code, p.value);
  }
}

void write_record_xdata(WriteContext& ctx, const std::vector<RawPair>& extras) {
  if (!ctx.modern()) return;
  for (const RawPair& p : extras) {
    if (xdata_code(p.code)) ctx.out.raw(p.code, p.value);
  }
}

// Record head; returns the handle written (0 in R12 files, whose table records carry none).
Handle record_head(WriteContext& ctx, const TableFrame& frame, std::string_view subclass, Handle own,
                   std::string_view name, std::int64_t flags, const std::vector<RawPair>& extras) {
  PairOutput& out = ctx.out;
  out.string(0, frame.name);
  Handle h = 0;
  if (ctx.modern()) {
    h = ctx.claim(own);
    out.handle(frame.name == "DIMSTYLE" ? 105 : 5, h);
    write_record_groups(ctx, extras);
    out.handle(330, frame.handle);
    out.string(100, "AcDbSymbolTableRecord");
    out.string(100, subclass);
  }
  out.string(2, name);
  out.integer(70, flags);
  return h;
}

void write_vport_table(WriteContext& ctx, const DxfDocument& doc) {
  PairOutput& out = ctx.out;
  const TableFrame frame = table_start(ctx, "VPORT", doc.vports.size());
  for (const DxfVPort& v : doc.vports) {
    record_head(ctx, frame, "AcDbViewportTableRecord", v.handle, v.name, v.flags, v.extra_codes);
    out.point2(10, v.lower_left.x, v.lower_left.y);
    out.point2(11, v.upper_right.x, v.upper_right.y);
    out.point2(12, v.view_center.x, v.view_center.y);
    out.point2(13, v.snap_base.x, v.snap_base.y);
    out.point2(14, v.snap_spacing.x, v.snap_spacing.y);
    out.point2(15, v.grid_spacing.x, v.grid_spacing.y);
    out.point(16, v.view_direction);
    out.point(17, v.view_target);
    out.real(40, v.view_height);
    out.real(41, v.aspect_ratio);
    out.real(42, v.lens_length);
    out.real(43, v.front_clip);
    out.real(44, v.back_clip);
    out.real(50, v.snap_angle);
    out.real(51, v.twist_angle);
    out.integer(71, v.view_mode);
    out.integer(72, v.circle_zoom);
    out.integer(73, v.fast_zoom);
    out.integer(74, v.ucs_icon);
    out.integer(75, v.snap_on);
    out.integer(76, v.grid_on);
    out.integer(77, v.snap_style);
    out.integer(78, v.snap_isopair);
    write_record_extras(ctx, v.extra_codes);
    write_record_xdata(ctx, v.extra_codes);
  }
  table_end(ctx);
}

// The text style a linetype's shape or text element names, as it will be written: its own
// handle when the drawing has that style, else the first style of shapes (no name), else
// STANDARD; 0 when there is none of them. Keeps the pointer naming a record of the file when
// the style it named was not kept.
Handle linetype_style(const DxfDocument& doc, Handle wanted) {
  Handle shapes = 0;
  Handle standard = 0;
  for (const auto& [name, s] : doc.text_styles) {
    if (s.handle == wanted && wanted != 0) return wanted;
    if (name.empty() && shapes == 0) shapes = s.handle;
    if (same_name(name, "STANDARD")) standard = s.handle;
  }
  return shapes != 0 ? shapes : standard;
}

void write_linetype(WriteContext& ctx, const TableFrame& frame, const DxfLinetype& lt, const DxfDocument& doc) {
  PairOutput& out = ctx.out;
  const Handle h = record_head(ctx, frame, "AcDbLinetypeTableRecord", lt.handle, lt.name, lt.flags, lt.extra_codes);
  if (h != 0) ctx.table_handles["LTYPE:" + kit::ascii_upper(lt.name)] = h;
  out.string(3, lt.description);
  out.integer(72, 65);
  out.integer(73, static_cast<std::int64_t>(lt.elements.size()));
  out.real(40, lt.pattern_length);
  for (const DxfLinetypeElement& e : lt.elements) {
    out.real(49, e.length);
    if (!ctx.modern()) continue;
    out.integer(74, e.element_type);
    if (e.element_type == 0) continue;
    out.integer(75, e.shape_number);
    out.handle(340, linetype_style(doc, e.style_handle));
    out.real(46, e.scale);
    out.real(50, e.rotation);
    out.real(44, e.x_offset);
    out.real(45, e.y_offset);
    if ((e.element_type & 2) != 0) out.string(9, e.text);
  }
  write_record_extras(ctx, lt.extra_codes);
  write_record_xdata(ctx, lt.extra_codes);
}

void write_ltype_table(WriteContext& ctx, const DxfDocument& doc, const detail::MissingRecords& missing) {
  std::vector<DxfLinetype> extra;
  if (ctx.modern()) {
    // R13 and later files carry ByBlock and ByLayer records.
    for (std::string_view name : {"ByBlock", "ByLayer"}) {
      const bool present = std::any_of(doc.linetypes.begin(), doc.linetypes.end(),
                                       [&](const auto& kv) { return same_name(kv.first, name); });
      if (!present) {
        DxfLinetype lt;
        lt.name = std::string(name);
        extra.push_back(std::move(lt));
      }
    }
  }
  extra.insert(extra.end(), missing.linetypes.begin(), missing.linetypes.end());
  std::size_t count = extra.size();
  for (const auto& [name, lt] : doc.linetypes) {
    if (ctx.modern() || (!same_name(name, "BYLAYER") && !same_name(name, "BYBLOCK"))) ++count;
  }
  const TableFrame frame = table_start(ctx, "LTYPE", count);
  for (const DxfLinetype& lt : extra) write_linetype(ctx, frame, lt, doc);
  for (const auto& [name, lt] : doc.linetypes) {
    if (!ctx.modern() && (same_name(name, "BYLAYER") || same_name(name, "BYBLOCK"))) continue;
    write_linetype(ctx, frame, lt, doc);
  }
  table_end(ctx);
}

std::int64_t color_number(const Color& c) {
  return std::visit(kit::overloaded{[](color::ByBlock) -> std::int64_t { return 0; },
                                    [](color::ByLayer) -> std::int64_t { return 256; },
                                    [](color::Index i) -> std::int64_t { return i.index; },
                                    [](color::TrueColor) -> std::int64_t { return 7; }},
                    c);
}

void write_layer_table(WriteContext& ctx, const DxfDocument& doc, const detail::MissingRecords& missing) {
  PairOutput& out = ctx.out;
  const TableFrame frame = table_start(ctx, "LAYER", doc.layers.size() + missing.layers.size());
  std::vector<const DxfLayer*> layers;
  for (const auto& [name, l] : doc.layers) layers.push_back(&l);
  for (const DxfLayer& l : missing.layers) layers.push_back(&l);
  for (const DxfLayer* layer : layers) {
    const DxfLayer& l = *layer;
    std::int64_t flags = (l.frozen ? 1 : 0) | (l.locked ? 4 : 0) | (l.flags & ~std::int64_t{5});
    record_head(ctx, frame, "AcDbLayerTableRecord", l.handle, l.name, flags, l.extra_codes);
    std::int64_t aci = color_number(l.color);
    if (aci == 0 || aci == 256) aci = 7;   // a layer's own colour is never ByBlock or ByLayer
    out.integer(62, l.on ? aci : -aci);
    if (ctx.version >= DxfVersion::R2004) {
      if (const auto* tc = std::get_if<color::TrueColor>(&l.color)) {
        out.integer(420, (tc->r << 16) | (tc->g << 8) | tc->b);
      } else if (l.true_color) {
        out.integer(420, *l.true_color);
      }
    }
    out.string(6, l.linetype.empty() ? "Continuous" : l.linetype);
    if (ctx.version >= DxfVersion::R2000) {
      if (!l.plottable) out.integer(290, 0);
      out.integer(370, l.lineweight);
      // The plot style and material objects exist only when the source objects are written back.
      if (ctx.keep_objects && !l.plot_style_handle.empty()) {
        out.string(390, l.plot_style_handle);
      } else if (ctx.normal_plot_style != 0) {
        out.handle(390, ctx.normal_plot_style);
      }
      if (ctx.version >= DxfVersion::R2007 && ctx.keep_objects && l.material_handle && *l.material_handle != 0) {
        out.handle(347, *l.material_handle);
      }
    }
    if (ctx.version >= DxfVersion::R2004 && l.color_name && !l.color_name->empty()) out.string(430, *l.color_name);
    write_record_extras(ctx, l.extra_codes);
    // Transparency lives in the layer's extended data.
    if (ctx.version >= DxfVersion::R2004 && l.transparency) {
      out.string(1001, "AcCmTransparency");
      out.integer(1071, *l.transparency);
    }
    write_record_xdata(ctx, l.extra_codes);
  }
  table_end(ctx);
}

void write_style_table(WriteContext& ctx, const DxfDocument& doc, const detail::MissingRecords& missing) {
  PairOutput& out = ctx.out;
  // STANDARD first: old readers take the first record as the default style.
  std::vector<const DxfTextStyle*> styles = doc.text_styles_standard_first();
  for (const DxfTextStyle& s : missing.text_styles) {
    if (same_name(s.name, "STANDARD")) styles.insert(styles.begin(), &s);
    else styles.push_back(&s);
  }
  const TableFrame frame = table_start(ctx, "STYLE", styles.size());
  for (const DxfTextStyle* s : styles) {
    const Handle h = record_head(ctx, frame, "AcDbTextStyleTableRecord", s->handle, s->name, s->flags, s->extra_codes);
    if (h != 0) ctx.table_handles["STYLE:" + kit::ascii_upper(s->name)] = h;
    out.real(40, s->fixed_height);
    out.real(41, s->width_factor);
    out.real(50, s->oblique_angle);
    out.integer(71, s->generation_flags);
    out.real(42, s->last_height);
    out.string(3, s->font);
    out.string(4, s->big_font);
    write_record_extras(ctx, s->extra_codes);
    write_record_xdata(ctx, s->extra_codes);
  }
  table_end(ctx);
}

void write_view_table(WriteContext& ctx, const DxfDocument& doc) {
  PairOutput& out = ctx.out;
  const TableFrame frame = table_start(ctx, "VIEW", doc.views.size());
  for (const auto& [name, v] : doc.views) {
    record_head(ctx, frame, "AcDbViewTableRecord", v.handle, v.name, v.flags, v.extra_codes);
    out.real(40, v.view_height);
    out.point2(10, v.view_center.x, v.view_center.y);
    out.real(41, v.view_width);
    out.point(11, v.view_direction);
    out.point(12, v.view_target);
    out.real(42, v.lens_length);
    out.real(43, v.front_clip);
    out.real(44, v.back_clip);
    out.real(50, v.twist_angle);
    out.integer(71, v.view_mode);
    write_record_extras(ctx, v.extra_codes);
    write_record_xdata(ctx, v.extra_codes);
  }
  table_end(ctx);
}

void write_ucs_table(WriteContext& ctx, const DxfDocument& doc) {
  PairOutput& out = ctx.out;
  const TableFrame frame = table_start(ctx, "UCS", doc.ucs_table.size());
  for (const auto& [name, u] : doc.ucs_table) {
    record_head(ctx, frame, "AcDbUCSTableRecord", u.handle, u.name, u.flags, u.extra_codes);
    out.point(10, u.origin);
    out.point(11, u.x_axis);
    out.point(12, u.y_axis);
    write_record_extras(ctx, u.extra_codes);
    write_record_xdata(ctx, u.extra_codes);
  }
  table_end(ctx);
}

void write_appid_table(WriteContext& ctx, const DxfDocument& doc) {
  // Layer transparency is extended data of this application, which must be registered.
  const bool transparency = ctx.version >= DxfVersion::R2004 &&
                            std::any_of(doc.layers.begin(), doc.layers.end(), [](const auto& kv) { return kv.second.transparency.has_value(); }) &&
                            std::none_of(doc.app_ids.begin(), doc.app_ids.end(),
                                         [](const auto& kv) { return same_name(kv.first, "AcCmTransparency"); });
  const TableFrame frame = table_start(ctx, "APPID", doc.app_ids.size() + (transparency ? 1 : 0));
  if (transparency) record_head(ctx, frame, "AcDbRegAppTableRecord", 0, "AcCmTransparency", 0, {});
  for (const auto& [name, a] : doc.app_ids) {
    record_head(ctx, frame, "AcDbRegAppTableRecord", a.handle, a.name, a.flags, a.extra_codes);
    write_record_extras(ctx, a.extra_codes);
    write_record_xdata(ctx, a.extra_codes);
  }
  table_end(ctx);
}

// The handle when a block record of the file has it, else 0.
Handle written_block_record(const WriteContext& ctx, Handle h) {
  if (h == 0) return 0;
  for (const auto& [name, record] : ctx.block_record_handles) {
    if (record == h) return h;
  }
  return 0;
}

Handle text_style_handle(const WriteContext& ctx, std::string_view name) {
  auto it = ctx.table_handles.find("STYLE:" + kit::ascii_upper(name));
  if (it == ctx.table_handles.end()) it = ctx.table_handles.find("STYLE:STANDARD");
  return it == ctx.table_handles.end() ? 0 : it->second;
}

void write_dimstyle_table(WriteContext& ctx, const DxfDocument& doc) {
  PairOutput& out = ctx.out;
  const TableFrame frame = table_start(ctx, "DIMSTYLE", doc.dim_styles.size());
  for (const auto& [name, d] : doc.dim_styles) {
    record_head(ctx, frame, "AcDbDimStyleTableRecord", d.handle, d.name, d.flags, d.extra_codes);
    out.string(3, d.dimpost);
    out.string(4, d.dimapost);
    if (!ctx.modern()) {
      out.string(5, d.dimblk);
      out.string(6, d.dimblk1);
      out.string(7, d.dimblk2);
    }
    const std::array<std::pair<std::int32_t, double>, 17> reals{{{40, d.dimscale}, {41, d.dimasz}, {42, d.dimexo},
        {43, d.dimdli}, {44, d.dimexe}, {45, d.dimrnd}, {46, d.dimdle}, {47, d.dimtp}, {48, d.dimtm},
        {140, d.dimtxt}, {141, d.dimcen}, {142, d.dimtsz}, {143, d.dimaltf}, {144, d.dimlfac}, {145, d.dimtvp},
        {146, d.dimtfac}, {147, d.dimgap}}};
    for (const auto& [code, v] : reals) out.real(code, v);
    const std::array<std::pair<std::int32_t, std::int16_t>, 17> ints{{{71, d.dimtol}, {72, d.dimlim},
        {73, d.dimtih}, {74, d.dimtoh}, {75, d.dimse1}, {76, d.dimse2}, {77, d.dimtad}, {78, d.dimzin},
        {170, d.dimalt}, {171, d.dimaltd}, {172, d.dimtofl}, {173, d.dimsah}, {174, d.dimtix}, {175, d.dimsoxd},
        {176, d.dimclrd}, {177, d.dimclre}, {178, d.dimclrt}}};
    for (const auto& [code, v] : ints) out.integer(code, v);
    if (!ctx.modern()) continue;
    const std::array<std::pair<std::int32_t, std::int16_t>, 15> modern_ints{{{179, d.dimadec}, {271, d.dimdec},
        {272, d.dimtdec}, {273, d.dimaltu}, {274, d.dimalttd}, {275, d.dimaunit}, {280, d.dimjust},
        {281, d.dimsd1}, {282, d.dimsd2}, {283, d.dimtolj}, {284, d.dimtzin}, {285, d.dimaltz},
        {286, d.dimalttz}, {288, d.dimupt}, {79, d.dimazin}}};
    for (const auto& [code, v] : modern_ints) out.integer(code, v);
    if (ctx.version >= DxfVersion::R2000) {
      out.integer(276, d.dimfrac);
      out.integer(277, d.dimlunit);
      out.integer(278, static_cast<std::int64_t>(d.dimdsep));
      out.integer(279, d.dimtmove);
      out.integer(289, d.dimatfit);
      out.real(148, d.dimaltrnd);
      out.integer(371, d.dimlwd);
      out.integer(372, d.dimlwe);
    }
    out.handle_nonzero(340, text_style_handle(ctx, d.text_style));
    if (ctx.version >= DxfVersion::R2000) {
      // Arrow blocks by their block records: the stored handle when that record is written,
      // else the record of the block the style names.
      const std::array<std::tuple<std::int32_t, Handle, const std::string*>, 4> arrows{
          {{341, d.dimldrblk_handle, nullptr}, {342, d.dimblk_handle, &d.dimblk}, {343, d.dimblk1_handle, &d.dimblk1},
           {344, d.dimblk2_handle, &d.dimblk2}}};
      for (const auto& [code, stored, block] : arrows) {
        Handle h = written_block_record(ctx, stored);
        if (h == 0 && block != nullptr && !block->empty()) {
          if (auto it = ctx.block_record_handles.find(*block); it != ctx.block_record_handles.end()) h = it->second;
        }
        out.handle_nonzero(code, h);
      }
    }
    if (ctx.version >= DxfVersion::R2007) {
      for (const auto& [code, stored] : {std::pair{345, d.dimltype_handle}, std::pair{346, d.dimltex1_handle},
                                         std::pair{347, d.dimltex2_handle}}) {
        const bool written = std::any_of(doc.linetypes.begin(), doc.linetypes.end(),
                                         [&](const auto& kv) { return stored != 0 && kv.second.handle == stored; });
        if (written) out.handle(code, stored);
      }
      out.real(49, d.dimfxl);
      out.real(50, d.dimjogang);
      out.integer(69, d.dimtfill);
      out.integer(90, d.dimarcsym);
      out.integer(290, d.dimfxlon);
    }
    write_record_extras(ctx, d.extra_codes);
    write_record_xdata(ctx, d.extra_codes);
  }
  table_end(ctx);
}

// Block names in file order; R13 and later files always have both space blocks.
std::vector<const DxfBlock*> blocks_to_write(const WriteContext& ctx, const DxfDocument& doc) {
  std::vector<const DxfBlock*> out;
  for (const auto& [name, b] : doc.blocks) {
    const bool space = same_name(name, "*Model_Space") || same_name(name, "*Paper_Space");
    if (!ctx.modern() && space) continue;   // R12 keeps space entities in ENTITIES
    out.push_back(&b);
  }
  return out;
}

void write_block_record_table(WriteContext& ctx, const DxfDocument& doc, const std::vector<const DxfBlock*>& blocks) {
  PairOutput& out = ctx.out;
  const TableFrame frame = table_start(ctx, "BLOCK_RECORD", blocks.size());
  for (const DxfBlock* b : blocks) {
    const Handle h = ctx.block_record_handles.at(b->name);
    out.string(0, "BLOCK_RECORD");
    out.handle(5, h);
    out.handle(330, frame.handle);
    out.string(100, "AcDbSymbolTableRecord");
    out.string(100, "AcDbBlockTableRecord");
    out.string(2, b->name);
    if (auto it = ctx.layout_of_record.find(h); it != ctx.layout_of_record.end()) out.handle(340, it->second);
    else out.handle(340, 0);
    if (const DxfBlockRecord* r = doc.find_block_record(b->name)) {
      write_record_extras(ctx, r->extra_codes);
      write_record_xdata(ctx, r->extra_codes);
    }
  }
  table_end(ctx);
}

void write_tables_section(WriteContext& ctx, const DxfDocument& doc, const std::vector<const DxfBlock*>& blocks) {
  const detail::MissingRecords missing = detail::missing_records(doc);
  ctx.out.string(0, "SECTION");
  ctx.out.string(2, "TABLES");
  write_vport_table(ctx, doc);
  write_ltype_table(ctx, doc, missing);
  write_layer_table(ctx, doc, missing);
  write_style_table(ctx, doc, missing);
  write_view_table(ctx, doc);
  write_ucs_table(ctx, doc);
  write_appid_table(ctx, doc);
  write_dimstyle_table(ctx, doc);
  if (ctx.modern()) write_block_record_table(ctx, doc, blocks);
  ctx.out.string(0, "ENDSEC");
}

// --- BLOCKS and ENTITIES --------------------------------------------------------------------------

void write_blocks_section(WriteContext& ctx, const std::vector<const DxfBlock*>& blocks) {
  PairOutput& out = ctx.out;
  out.string(0, "SECTION");
  out.string(2, "BLOCKS");
  for (const DxfBlock* b : blocks) {
    const Handle record = ctx.modern() ? ctx.block_record_handles.at(b->name) : 0;
    const bool paper = b->name.starts_with("*Paper_Space") || b->name.starts_with("*PAPER_SPACE");
    out.string(0, "BLOCK");
    if (ctx.version >= DxfVersion::R12) out.handle(5, ctx.claim(b->handle));
    if (ctx.modern()) {
      out.handle(330, record);
      out.string(100, "AcDbEntity");
      if (paper) out.integer(67, 1);
    }
    out.string(8, b->layer.empty() ? "0" : b->layer);
    if (ctx.modern()) out.string(100, "AcDbBlockBegin");
    out.string(2, b->name);
    std::int16_t flags = b->flags;
    if (b->name.starts_with("*")) flags |= 1;
    out.integer(70, flags);
    out.point(10, b->base_point);
    out.string(3, b->name);
    out.string(1, b->xref_path);
    if (ctx.modern() && !b->description.empty()) out.string(4, b->description);
    ctx.owner = record;
    for (const DxfEntityBox& e : b->entities) detail::write_entity(ctx, *e);
    out.string(0, "ENDBLK");
    if (ctx.version >= DxfVersion::R12) out.handle(5, ctx.new_handle());
    if (ctx.modern()) {
      out.handle(330, record);
      out.string(100, "AcDbEntity");
      if (paper) out.integer(67, 1);
    }
    out.string(8, b->layer.empty() ? "0" : b->layer);
    if (ctx.modern()) out.string(100, "AcDbBlockEnd");
  }
  out.string(0, "ENDSEC");
}

void write_entities_section(WriteContext& ctx, const DxfDocument& doc) {
  PairOutput& out = ctx.out;
  out.string(0, "SECTION");
  out.string(2, "ENTITIES");
  for (const auto* list : {&doc.entities, &doc.paper_space_entities}) {
    for (const DxfEntityBox& e : *list) {
      ctx.owner = e->common().paper_space ? ctx.paper_space_record : ctx.model_space_record;
      detail::write_entity(ctx, *e);
    }
  }
  out.string(0, "ENDSEC");
}

// --- OBJECTS ----------------------------------------------------------------------------------

// `hard_owner`: whether code 280 is written, and with what.
void write_dictionary(PairOutput& out, Handle handle, Handle owner, const std::vector<DictionaryEntry>& entries,
                      std::optional<std::int16_t> hard_owner = std::nullopt, std::int16_t cloning = 1) {
  out.string(0, "DICTIONARY");
  out.handle(5, handle);
  out.handle(330, owner);
  out.string(100, "AcDbDictionary");
  if (hard_owner) out.integer(280, *hard_owner);
  out.integer(281, cloning);
  for (const DictionaryEntry& e : entries) {
    out.string(3, e.name);
    out.handle(350, e.handle);
  }
}

// The block record written for a layout object: the one whose layout pointer names it, else the
// model space's for "Model" and the paper space's for any other.
Handle record_of_layout(const WriteContext& ctx, Handle layout, std::string_view name) {
  for (const auto& [record, l] : ctx.layout_of_record) {
    if (l == layout) return record;
  }
  return same_name(name, "Model") ? ctx.model_space_record : ctx.paper_space_record;
}

// A layout as read, except that its block record pointer names the block record written for
// it: a source that defines a space's block record twice keeps only one of them.
void write_layout_pairs(WriteContext& ctx, const DxfObject& o) {
  PairOutput& out = ctx.out;
  bool in_layout = false;
  std::string_view name;
  for (const RawPair& p : o.raw_pairs) {
    if (p.code == 100) in_layout = p.value == "AcDbLayout";
    if (in_layout && p.code == 1) name = p.value;
    if (in_layout && p.code == 330) {
      const std::optional<Handle> h = parse_handle_hex(p.value);
      const bool written = h && std::any_of(ctx.block_record_handles.begin(), ctx.block_record_handles.end(),
                                            [&](const auto& kv) { return kv.second == *h; });
      if (!written) {
        out.handle(330, record_of_layout(ctx, o.handle, name));
        continue;
      }
    }
    out.raw(p.code, p.value);
  }
}

// The multiline style "Standard": two lines half a unit either side, colours and linetypes by layer.
void write_standard_mline_style(PairOutput& out, Handle handle, Handle owner) {
  out.string(0, "MLINESTYLE");
  out.handle(5, handle);
  out.handle(330, owner);
  out.string(100, "AcDbMlineStyle");
  out.string(2, "Standard");
  out.integer(70, 0);
  out.string(3, "");
  out.integer(62, 256);
  out.real(51, 90.0);
  out.real(52, 90.0);
  out.integer(71, 2);
  for (double offset : {0.5, -0.5}) {
    out.real(49, offset);
    out.integer(62, 256);
    out.string(6, "BYLAYER");
  }
}

// The multileader style "Standard" that multileaders of a drawing without objects name.
void write_standard_mleader_style(PairOutput& out, Handle handle, Handle owner) {
  constexpr std::int64_t kByBlockColor = -1056964608;   // C1000000
  out.string(0, "MLEADERSTYLE");
  out.handle(5, handle);
  out.handle(330, owner);
  out.string(100, "AcDbMLeaderStyle");
  out.integer(179, 2);
  out.integer(170, 1);
  out.integer(171, 1);
  out.integer(172, 0);
  out.integer(90, 2);
  out.real(40, 0.0);
  out.real(41, 0.0);
  out.integer(173, 1);
  out.integer(91, kByBlockColor);
  out.integer(92, -2);
  out.integer(290, 1);
  out.integer(291, 1);
  out.real(42, 2.0);
  out.real(43, 8.0);
  out.string(3, "Standard");
  out.real(44, 4.0);
  out.integer(174, 1);
  out.integer(178, 1);
  out.integer(175, 1);
  out.integer(176, 0);
  out.integer(93, kByBlockColor);
  out.real(45, 4.0);
  out.integer(292, 0);
  out.integer(297, 0);
  out.real(46, 4.0);
  out.integer(94, kByBlockColor);
  out.real(47, 1.0);
  out.real(49, 1.0);
  out.real(140, 1.0);
  out.integer(293, 0);
  out.real(141, 0.0);
  out.integer(294, 0);
  out.integer(177, 0);
  out.real(142, 1.0);
  out.integer(295, 0);
  out.integer(296, 0);
  out.real(143, 10.0);
}

bool has_kind(const std::vector<DxfEntityBox>& list, DxfEntityKind kind) {
  return std::any_of(list.begin(), list.end(), [&](const DxfEntityBox& e) { return e->kind() == kind; });
}

// In the model-space list or some block (paper-space entities alone do not count).
bool drawing_has_kind(const DxfDocument& doc, DxfEntityKind kind) {
  if (has_kind(doc.entities, kind)) return true;
  return std::any_of(doc.blocks.begin(), doc.blocks.end(), [&](const auto& kv) { return has_kind(kv.second.entities, kind); });
}

template <class T>
bool has_object(const DxfDocument& doc) {
  return std::any_of(doc.objects.items.begin(), doc.objects.items.end(),
                     [](const DxfObject& o) { return o.as<T>() != nullptr; });
}

// The OBJECTS the writer builds when the drawing's own are not written back. R13 and R14: root
// dictionary, groups and the standard multiline style. Later versions add a layout for model
// space and each paper-space layout (page values from the drawing's layouts), the "Normal" plot
// style name, the "Standard" multileader style when there are multileaders, the drawing's table
// styles and, when an image shows one, its image definitions with a reactor per image; then the
// drawing's other objects: its root dictionary's own entries, the dictionaries its entities
// reach through their extension dictionaries, and every object of a kind not made here.
struct SynthesisedObjects {
  bool minimal = false;
  Handle root = 0, groups = 0, layouts = 0, model_layout = 0;
  Handle mline_styles = 0, standard_mline_style = 0, plot_styles = 0, normal_plot_style = 0;
  Handle mleader_styles = 0, standard_mleader_style = 0, table_styles = 0, images = 0;
  std::vector<detail::MadeLayout> paper_layouts;
  // Entries of the drawing's root dictionary other than the standard ones, kept in the new root.
  std::vector<DictionaryEntry> kept_root_entries;
  std::unordered_set<Handle, kit::Hash> kept;
  // Positions in the object list of the drawing's objects written after the made ones.
  std::vector<std::size_t> remaining;
  // The drawing's objects that are not in the file: pointers to them are left out.
  std::unordered_set<Handle, kit::Hash> dropped;
};

// The drawing's root dictionary, when its handle leads to one.
const DxfObject::Dictionary* root_dictionary(const ObjectTable& objects) {
  if (objects.root_handle == 0) return nullptr;
  const DxfObject* root = objects.find(objects.root_handle);
  return root != nullptr ? root->as<DxfObject::Dictionary>() : nullptr;
}

// The extension dictionary an object read from a file names in its 102 group, or 0.
Handle object_xdictionary(const DxfObject& o) {
  bool inside = false;
  for (const RawPair& p : o.raw_pairs) {
    if (p.code == 102) inside = trim_ws(p.value) == "{ACAD_XDICTIONARY";
    if (inside && p.code == 360) return parse_handle_hex(p.value).value_or(0);
  }
  return 0;
}

// Kinds the made objects stand for: the drawing's own are not written as they are.
bool made_kind(const DxfObject& o) {
  return o.as<DxfObject::Layout>() || o.as<DxfObject::ImageDef>() || o.as<DxfObject::MLineStyle>() ||
         o.as<DxfObject::MLeaderStyle>() || o.as<DxfObject::TableStyle>() || o.as<DxfObject::Group>();
}

// Handles reached from the entities' extension dictionaries, the kept root entries and the
// extension dictionaries of the objects written, following dictionary entries and the
// extension dictionaries of what is reached.
std::unordered_set<Handle, kit::Hash> reachable_objects(const DxfDocument& doc, const SynthesisedObjects& s) {
  std::vector<Handle> stack(s.kept.begin(), s.kept.end());
  auto seed = [&](const std::vector<DxfEntityBox>& list) {
    for (const DxfEntityBox& e : list) {
      const std::optional<Handle>& x = e->common().xdictionary_handle;
      if (x && *x != 0) stack.push_back(*x);
    }
  };
  seed(doc.entities);
  seed(doc.paper_space_entities);
  for (const auto& [name, block] : doc.blocks) seed(block.entities);
  std::unordered_map<Handle, const DxfObject*, kit::Hash> by_handle;
  for (const DxfObject& o : doc.objects.items) {
    by_handle.try_emplace(o.handle, &o);
    if (o.as<DxfObject::Dictionary>() == nullptr) {
      if (const Handle x = object_xdictionary(o); x != 0) stack.push_back(x);
    }
  }
  std::unordered_set<Handle, kit::Hash> reached;
  while (!stack.empty()) {
    const Handle h = stack.back();
    stack.pop_back();
    if (!reached.insert(h).second) continue;
    const auto it = by_handle.find(h);
    if (it == by_handle.end()) continue;
    if (const Handle x = object_xdictionary(*it->second); x != 0) stack.push_back(x);
    if (const auto* d = it->second->as<DxfObject::Dictionary>()) {
      for (const DictionaryEntry& e : d->entries) {
        if (e.handle != 0) stack.push_back(e.handle);
      }
    }
  }
  return reached;
}

void plan_remaining_objects(WriteContext& ctx, const DxfDocument& doc, SynthesisedObjects& s) {
  if (const DxfObject::Dictionary* root = root_dictionary(doc.objects)) {
    static constexpr std::array<std::string_view, 7> kStandard{"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE",
                                                               "ACAD_PLOTSTYLENAME", "ACAD_IMAGE_DICT",
                                                               "ACAD_MLEADERSTYLE", "ACAD_TABLESTYLE"};
    for (const DictionaryEntry& e : root->entries) {
      const std::string upper = kit::utf8::to_upper(e.name);
      if (std::find(kStandard.begin(), kStandard.end(), upper) != kStandard.end()) continue;
      s.kept_root_entries.push_back(e);
      s.kept.insert(e.handle);
    }
  }
  const std::unordered_set<Handle, kit::Hash> reachable = reachable_objects(doc, s);
  std::vector<bool> written(doc.objects.items.size(), false);
  for (std::size_t i = 0; i < doc.objects.items.size(); ++i) {
    const DxfObject& o = doc.objects.items[i];
    if (o.as<DxfObject::Group>() || (o.as<DxfObject::TableStyle>() && o.handle != 0) ||
        (o.as<DxfObject::ImageDef>() && s.images != 0 && o.handle != 0)) {
      continue;   // written under the made dictionaries with their own handles
    }
    // Made above or stood for by the made "Standard" styles; the drawing's own root and
    // standard dictionaries give way to the made ones.
    if (made_kind(o) || (o.as<DxfObject::Dictionary>() && !reachable.contains(o.handle))) {
      s.dropped.insert(o.handle);
      continue;
    }
    written[i] = true;
  }
  // What hangs below a dictionary left out goes with it (its owner would name nothing).
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < doc.objects.items.size(); ++i) {
      const DxfObject& o = doc.objects.items[i];
      if (written[i] && o.owner_handle != 0 && s.dropped.contains(o.owner_handle) && !s.kept.contains(o.handle)) {
        written[i] = false;
        s.dropped.insert(o.handle);
        changed = true;
      }
    }
  }
  for (std::size_t i = 0; i < doc.objects.items.size(); ++i) {
    if (!written[i]) continue;
    s.remaining.push_back(i);
    if (doc.objects.items[i].handle != 0) ctx.written_objects.insert(doc.objects.items[i].handle);
  }
}

SynthesisedObjects plan_objects(WriteContext& ctx, const DxfDocument& doc) {
  SynthesisedObjects s;
  s.minimal = ctx.version < DxfVersion::R2000;
  s.root = ctx.new_handle();
  s.groups = ctx.new_handle();
  if (s.minimal) {
    s.mline_styles = ctx.new_handle();
    s.standard_mline_style = ctx.new_handle();
    return s;
  }
  s.layouts = ctx.new_handle();
  s.model_layout = ctx.new_handle();
  s.plot_styles = ctx.new_handle();
  s.mline_styles = ctx.new_handle();
  s.standard_mline_style = ctx.new_handle();
  if (has_object<DxfObject::TableStyle>(doc)) {
    s.table_styles = ctx.new_handle();
    for (const DxfObject& o : doc.objects.items) {
      if (o.as<DxfObject::TableStyle>() && o.handle != 0) ctx.table_styles.insert(o.handle);
    }
  }
  if (drawing_has_kind(doc, DxfEntityKind::Image) && has_object<DxfObject::ImageDef>(doc)) {
    s.images = ctx.new_handle();
    for (const DxfObject& o : doc.objects.items) {
      if (o.as<DxfObject::ImageDef>() && o.handle != 0) ctx.image_definitions.insert(o.handle);
    }
  }
  s.normal_plot_style = ctx.new_handle();
  ctx.normal_plot_style = s.normal_plot_style;
  // Block records name the made layouts only: the drawing's own are not written.
  ctx.layout_of_record.clear();
  ctx.layout_of_record[ctx.model_space_record] = s.model_layout;
  s.paper_layouts = detail::paper_layout_list(doc.objects);
  for (detail::MadeLayout& l : s.paper_layouts) {
    l.handle = ctx.new_handle();
    const auto record = ctx.block_record_handles.find(l.block_record_name);
    if (record != ctx.block_record_handles.end()) ctx.layout_of_record.try_emplace(record->second, l.handle);
  }
  if (drawing_has_kind(doc, DxfEntityKind::MLeader)) {
    s.mleader_styles = ctx.new_handle();
    s.standard_mleader_style = ctx.new_handle();
    ctx.mleader_style = s.standard_mleader_style;
  }
  plan_remaining_objects(ctx, doc, s);
  return s;
}

// The document's groups under the made group dictionary: its entries, then the records. A
// group without a handle gets one, so its entry names a record of the file.
void write_made_groups(WriteContext& ctx, const DxfDocument& doc, Handle dictionary, Handle root) {
  std::vector<DxfObject> groups;
  for (const DxfObject& o : doc.objects.items) {
    if (!o.as<DxfObject::Group>()) continue;
    DxfObject copy = o;
    copy.raw_pairs.clear();
    copy.owner_handle = dictionary;
    if (copy.handle == 0) copy.handle = ctx.new_handle();
    groups.push_back(std::move(copy));
  }
  std::vector<DictionaryEntry> entries;
  for (const DxfObject& g : groups) entries.push_back({g.as<DxfObject::Group>()->name, g.handle});
  write_dictionary(ctx.out, dictionary, root, entries, 0, 0);
  for (const DxfObject& g : groups) detail::write_object_record(ctx.out, g, 0);
}

// The drawing's table styles under the made dictionary, each named by its description
// ("Standard" when it has none); a style without a handle gets one.
void write_made_table_styles(WriteContext& ctx, const DxfDocument& doc, Handle dictionary, Handle root,
                             const std::unordered_set<Handle, kit::Hash>& dropped) {
  std::vector<DxfObject> styles;
  for (const DxfObject& o : doc.objects.items) {
    if (!o.as<DxfObject::TableStyle>()) continue;
    DxfObject copy = o;
    copy.raw_pairs.clear();
    copy.owner_handle = dictionary;
    // Its pairs keep the pointers of its groups (to the drawing's own table style dictionary,
    // which the made one replaces): those naming objects left out go.
    std::erase_if(copy.as<DxfObject::TableStyle>()->pairs, [&](const RawPair& p) {
      if (p.code != 330 && p.code != 340 && p.code != 350 && p.code != 360) return false;
      const std::optional<Handle> h = parse_handle_hex(p.value);
      return h && dropped.contains(*h);
    });
    if (copy.handle == 0) copy.handle = ctx.new_handle();
    styles.push_back(std::move(copy));
  }
  std::vector<DictionaryEntry> entries;
  for (const DxfObject& t : styles) {
    const std::string& description = t.as<DxfObject::TableStyle>()->description;
    entries.push_back({description.empty() ? std::string("Standard") : description, t.handle});
  }
  write_dictionary(ctx.out, dictionary, root, entries, 0, 1);
  for (const DxfObject& t : styles) detail::write_object_record(ctx.out, t, 0);
}

// The image dictionary (each definition under its file name, else "IMAGE" and its position),
// the definitions, then a reactor per image written, which names the image twice.
void write_made_images(WriteContext& ctx, const DxfDocument& doc, Handle dictionary, Handle root) {
  std::vector<DxfObject> definitions;
  for (const DxfObject& o : doc.objects.items) {
    if (!o.as<DxfObject::ImageDef>()) continue;
    DxfObject copy = o;
    copy.raw_pairs.clear();
    copy.owner_handle = dictionary;
    if (copy.handle == 0) copy.handle = ctx.new_handle();
    definitions.push_back(std::move(copy));
  }
  std::vector<DictionaryEntry> entries;
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    const std::string& path = definitions[i].as<DxfObject::ImageDef>()->file_name;
    entries.push_back({path.empty() ? "IMAGE" + std::to_string(i) : path, definitions[i].handle});
  }
  write_dictionary(ctx.out, dictionary, root, entries, 0, 1);
  for (const DxfObject& d : definitions) detail::write_object_record(ctx.out, d, 0);
  PairOutput& out = ctx.out;
  for (const auto& [reactor, image] : ctx.image_reactors) {
    out.string(0, "IMAGEDEF_REACTOR");
    out.handle(5, reactor);
    out.handle(330, image);
    out.string(100, "AcDbRasterImageDefReactor");
    out.integer(90, 2);
    out.handle(330, image);
  }
}

// The drawing's objects that follow the made ones: kept root entries under the new root, the
// rest as read (their own pairs) or from their records.
void write_remaining_objects(WriteContext& ctx, const DxfDocument& doc, const SynthesisedObjects& made) {
  detail::ObjectPruning pruning = detail::plan_object_pruning(doc.objects, doc.header.version, ctx.version);
  for (const Handle h : made.dropped) {
    if (h != 0 && !ctx.written_objects.contains(h)) pruning.removed.insert(h);
  }
  for (const std::size_t i : made.remaining) {
    const DxfObject& o = doc.objects.items[i];
    if (!ctx.record_types.contains(o.object_type)) ctx.record_types.insert(o.object_type);
    if (made.kept.contains(o.handle) && !o.raw_pairs.empty()) {
      // A root entry of the drawing: under the made root now.
      detail::write_object_pairs(ctx.out, o, pruning, made.root);
    } else if (made.kept.contains(o.handle)) {
      DxfObject copy = o;
      copy.raw_pairs.clear();
      copy.owner_handle = made.root;
      if (auto* d = copy.as<DxfObject::Dictionary>()) {
        std::erase_if(d->entries, [&](const DictionaryEntry& e) { return pruning.removed.contains(e.handle); });
      }
      detail::write_object_record(ctx.out, copy, 0);
    } else if (o.handle == 0) {
      DxfObject copy = o;
      copy.raw_pairs.clear();
      copy.handle = ctx.new_handle();
      detail::write_object_record(ctx.out, copy, 0);
    } else if (o.raw_pairs.empty()) {
      detail::write_object_record(ctx.out, o, 0);
    } else {
      detail::write_object_pairs(ctx.out, o, pruning);
    }
  }
}

void write_made_objects(WriteContext& ctx, const DxfDocument& doc, const SynthesisedObjects& made) {
  PairOutput& out = ctx.out;
  if (made.minimal) {
    write_dictionary(out, made.root, 0, {{"ACAD_GROUP", made.groups}, {"ACAD_MLINESTYLE", made.mline_styles}});
    write_made_groups(ctx, doc, made.groups, made.root);
    write_dictionary(out, made.mline_styles, made.root, {{"Standard", made.standard_mline_style}}, 0, 0);
    write_standard_mline_style(out, made.standard_mline_style, made.mline_styles);
    return;
  }
  for (std::string_view type : {"LAYOUT", "ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER"}) ctx.record_types.emplace(type);
  std::vector<DictionaryEntry> root{
      {"ACAD_GROUP", made.groups}, {"ACAD_LAYOUT", made.layouts}, {"ACAD_PLOTSTYLENAME", made.plot_styles}};
  if (made.mleader_styles != 0) root.push_back({"ACAD_MLEADERSTYLE", made.mleader_styles});
  root.push_back({"ACAD_MLINESTYLE", made.mline_styles});
  if (made.table_styles != 0) root.push_back({"ACAD_TABLESTYLE", made.table_styles});
  if (made.images != 0) root.push_back({"ACAD_IMAGE_DICT", made.images});
  root.insert(root.end(), made.kept_root_entries.begin(), made.kept_root_entries.end());
  write_dictionary(out, made.root, 0, root);
  write_made_groups(ctx, doc, made.groups, made.root);

  std::vector<DictionaryEntry> layouts{{"Model", made.model_layout}};
  for (const detail::MadeLayout& l : made.paper_layouts) layouts.push_back({l.name, l.handle});
  write_dictionary(out, made.layouts, made.root, layouts, 0, 0);
  detail::write_made_layout(out, made.model_layout, made.layouts, true, "Model",
                            detail::layout_named(doc.objects, "Model"), ctx.model_space_record);
  for (const detail::MadeLayout& l : made.paper_layouts) {
    const auto record = ctx.block_record_handles.find(l.block_record_name);
    const Handle owned = record != ctx.block_record_handles.end() ? record->second : ctx.paper_space_record;
    detail::write_made_layout(out, l.handle, made.layouts, false, l.name, detail::layout_named(doc.objects, l.name),
                              owned);
  }
  if (made.mleader_styles != 0) {
    ctx.record_types.emplace("MLEADERSTYLE");
    write_dictionary(out, made.mleader_styles, made.root, {{"Standard", made.standard_mleader_style}}, 0, 1);
    write_standard_mleader_style(out, made.standard_mleader_style, made.mleader_styles);
  }
  // Plot style names: a dictionary with the default "Normal", which layers name.
  out.string(0, "ACDBDICTIONARYWDFLT");
  out.handle(5, made.plot_styles);
  out.handle(330, made.root);
  out.string(100, "AcDbDictionary");
  out.integer(281, 1);
  out.string(3, "Normal");
  out.handle(350, made.normal_plot_style);
  out.string(100, "AcDbDictionaryWithDefault");
  out.handle(340, made.normal_plot_style);
  out.string(0, "ACDBPLACEHOLDER");
  out.handle(5, made.normal_plot_style);
  out.handle(330, made.plot_styles);
  write_dictionary(out, made.mline_styles, made.root, {{"Standard", made.standard_mline_style}}, 0, 0);
  write_standard_mline_style(out, made.standard_mline_style, made.mline_styles);
  if (made.table_styles != 0) {
    ctx.record_types.emplace("TABLESTYLE");
    write_made_table_styles(ctx, doc, made.table_styles, made.root, made.dropped);
  }
  if (made.images != 0) {
    for (std::string_view type : {"IMAGEDEF", "IMAGEDEF_REACTOR"}) ctx.record_types.emplace(type);
    write_made_images(ctx, doc, made.images, made.root);
  }
  write_remaining_objects(ctx, doc, made);
}

void write_objects_section(WriteContext& ctx, const DxfDocument& doc, const std::optional<SynthesisedObjects>& made) {
  PairOutput& out = ctx.out;
  out.string(0, "SECTION");
  out.string(2, "OBJECTS");
  if (made) {
    write_made_objects(ctx, doc, *made);
  } else {
    // Objects go back as they were read: every pair after the type name, in file order, less
    // what the target version would misread. Objects made here are written from their records.
    const detail::ObjectPruning pruning = detail::plan_object_pruning(doc.objects, doc.header.version, ctx.version);
    for (const DxfObject& o : doc.objects.items) {
      if (!o.raw_pairs.empty() && pruning.removed.contains(o.handle)) continue;
      if (!ctx.record_types.contains(o.object_type)) ctx.record_types.insert(o.object_type);
      const auto* layout = o.as<DxfObject::Layout>();
      if (o.raw_pairs.empty()) {
        detail::write_object_record(out, o, layout ? record_of_layout(ctx, o.handle, layout->name) : 0);
      } else if (layout) {
        out.string(0, o.object_type);
        write_layout_pairs(ctx, o);
      } else {
        detail::write_object_pairs(out, o, pruning);
      }
    }
  }
  out.string(0, "ENDSEC");
}

// A section kept as its text (the pairs after its name, through ENDSEC). ASCII output takes
// the text as it is; binary output takes its pairs, each in the binary form of its code.
void write_kept_section(WriteContext& ctx, std::string_view name, std::string_view raw) {
  ctx.out.string(0, "SECTION");
  ctx.out.string(2, name);
  if (ctx.out.format() == DxfFormat::Ascii) {
    ctx.out.bytes().append(raw);
    if (!raw.empty() && raw.back() != '\n') ctx.out.bytes().append("\r\n");
    return;
  }
  while (!raw.empty()) {
    auto line = [&]() {
      const std::size_t end = raw.find('\n');
      std::string_view l = raw.substr(0, end);
      raw.remove_prefix(end == std::string_view::npos ? raw.size() : end + 1);
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      return l;
    };
    const std::string_view code_text = trim_ws(line());
    if (raw.empty() && code_text.empty()) break;
    const std::string_view value = line();
    const std::optional<std::int32_t> code = kit::parse_int<std::int32_t>(code_text);
    if (!code) break;   // damaged: what follows cannot be paired
    if (*code == 0 && trim_ws(value) == "ENDSEC") break;
    ctx.out.raw(*code, value);
  }
  ctx.out.string(0, "ENDSEC");
}

// --- Driver -----------------------------------------------------------------------------------

void prepare(DxfDocument& doc) {
  doc.rebuild_handle_index();
  doc.reconcile_handles();
  if (doc.header.handseed >= doc.next_handle) doc.next_handle = doc.header.handseed + 1;
  doc.header.handseed = doc.next_handle;
}

void plan_handles(WriteContext& ctx, const DxfDocument& doc, const std::vector<const DxfBlock*>& blocks) {
  ctx.next_handle = std::max<Handle>(doc.next_handle, 0x100);
  if (!ctx.modern()) return;
  // Tables keep the handles they were read with, which their extension dictionaries name.
  for (std::string_view table : {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"}) {
    const DxfTableHead* head = table_head(doc, table);
    ctx.table_handles[std::string(table)] = ctx.claim(head != nullptr ? head->handle : 0);
  }
  for (const DxfBlock* b : blocks) {
    Handle own = 0;
    if (const DxfBlockRecord* r = doc.find_block_record(b->name)) own = r->handle;
    if (own == 0) own = b->owner_handle;
    ctx.block_record_handles[b->name] = ctx.claim(own);
  }
  ctx.model_space_record = ctx.block_record_handles["*Model_Space"];
  ctx.paper_space_record = ctx.block_record_handles["*Paper_Space"];
  for (const DxfObject& o : doc.objects.items) {
    const auto* layout = o.as<DxfObject::Layout>();
    if (layout && layout->block_record_handle != 0) ctx.layout_of_record[layout->block_record_handle] = o.handle;
    // A model layout made here names no block record: it belongs to the model space.
    if (layout && layout->block_record_handle == 0 && same_name(layout->name, "Model")) {
      ctx.layout_of_record.try_emplace(ctx.model_space_record, o.handle);
    }
    if (o.handle != 0) ctx.used.insert(o.handle);
  }
}

}  // namespace

namespace {

struct Rendered {
  WrittenDxf written;
  std::uint64_t escaped = 0;
};

// The body of a file being saved (everything after the header and classes). A small body stays
// in memory; a large one goes to a file beside the target as it is produced, so a large drawing
// is never held whole. That file is removed when done.
class BodyScratch {
 public:
  explicit BodyScratch(std::filesystem::path path) : path_(std::move(path)) {}
  BodyScratch(const BodyScratch&) = delete;
  BodyScratch& operator=(const BodyScratch&) = delete;
  ~BodyScratch() {
    close();
    std::error_code ignored;
    if (created_) std::filesystem::remove(path_, ignored);
  }

  // Starts the body again (a render with another code page).
  void restart() {
    close();
    held_.clear();
    size_ = 0;
    error_.reset();
    spilled_ = false;
  }
  void write(std::string_view bytes) {
    size_ += bytes.size();
    if (error_) return;
    if (!spilled_ && held_.size() + bytes.size() <= kHeldLimit) {
      held_.append(bytes);
      return;
    }
    if (!spilled_) {
      spilled_ = true;
      file_ = std::fopen(path_.c_str(), "wb");
      if (file_ == nullptr) {
        error_ = kit::IoError{kit::IoOp::Create, path_, errno};
        return;
      }
      created_ = true;
      put(held_);
      held_.clear();
      held_.shrink_to_fit();
    }
    put(bytes);
  }
  [[nodiscard]] kit::Result<void, kit::IoError> finish() {
    if (file_ != nullptr && std::fflush(file_) != 0 && !error_) error_ = kit::IoError{kit::IoOp::Write, path_, errno};
    close();
    if (error_) return kit::Err(*error_);
    return {};
  }
  // Appends the finished body to `out`, from the file through a 64 KiB buffer.
  [[nodiscard]] kit::Result<void, kit::IoError> copy_into(kit::FileWriter& out) const {
    if (!spilled_) return out.write(std::string_view(held_));
    std::FILE* in = std::fopen(path_.c_str(), "rb");
    if (in == nullptr) return kit::Err(kit::IoError{kit::IoOp::Open, path_, errno});
    std::vector<char> buffer(PairOutput::kPendingCapacity);
    kit::Result<void, kit::IoError> result{};
    for (;;) {
      const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
      if (n > 0) {
        result = out.write(std::string_view(buffer.data(), n));
        if (!result) break;
      }
      if (n < buffer.size()) {
        if (std::ferror(in) != 0) result = kit::Err(kit::IoError{kit::IoOp::Read, path_, errno});
        break;
      }
    }
    std::fclose(in);
    return result;
  }
  [[nodiscard]] std::uint64_t size() const { return size_; }
  // Bodies up to this size are kept in memory: a second file costs more than it saves there.
  static constexpr std::size_t kHeldLimit = std::size_t{16} << 20;

 private:
  void put(std::string_view bytes) {
    if (error_ || file_ == nullptr) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      error_ = kit::IoError{kit::IoOp::Write, path_, errno};
    }
  }
  void close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::string held_;
  std::uint64_t size_ = 0;
  bool spilled_ = false;
  bool created_ = false;
  std::optional<kit::IoError> error_;
};

// With `scratch`, the body goes there and the result holds the header and classes only.
Rendered render(const DxfDocument& document, DxfVersion version, DxfFormat format, std::string_view code_page,
                BodyScratch* scratch) {
  std::optional<kit::codepage::CodePage> encoding;
  if (version < DxfVersion::R2007) encoding = encoding_for_code_page(code_page);

  WriteContext ctx(format, version, encoding);
  if (scratch != nullptr) {
    scratch->restart();
    // The header's output opens the file with the binary sentinel.
    if (format == DxfFormat::Binary) ctx.out.bytes().erase(0, kBinarySentinel.size());
    ctx.out.set_spill([scratch](std::string_view bytes) { scratch->write(bytes); });
  }
  ctx.code_page = std::string(code_page);
  ctx.document = &document;
  if (!ctx.modern()) ctx.extents = detail::drawing_extents(document);
  // R12 and older keep the space blocks implicit, so make sure the modern ones exist here.
  std::vector<const DxfBlock*> blocks = blocks_to_write(ctx, document);
  DxfBlock model_space;
  model_space.name = "*Model_Space";
  DxfBlock paper_space;
  paper_space.name = "*Paper_Space";
  if (ctx.modern()) {
    if (!document.has_block("*Model_Space")) blocks.insert(blocks.begin(), &model_space);
    if (!document.has_block("*Paper_Space")) blocks.insert(blocks.begin(), &paper_space);
  }
  for (const DxfBlock* b : blocks) ctx.block_names.insert(b->name);
  plan_handles(ctx, document, blocks);
  // A drawing's own objects go back when they hang from its root dictionary and the drawing is
  // not marked for made ones; otherwise the writer builds the dictionary tree itself.
  ctx.keep_objects = ctx.modern() && document.pass_through && root_dictionary(document.objects) != nullptr;
  std::optional<SynthesisedObjects> made;
  if (ctx.modern() && !ctx.keep_objects) made = plan_objects(ctx, document);

  // Everything after the header and classes first, so that $HANDSEED covers every handle
  // given out and the classes cover every record type written.
  write_tables_section(ctx, document, blocks);
  write_blocks_section(ctx, blocks);
  write_entities_section(ctx, document);
  if (ctx.modern()) write_objects_section(ctx, document, made);
  // Data sections kept as read: the modeler data of 3D solids (R2013 and later keep it apart
  // from the entities) and the preview image.
  if (version >= DxfVersion::R2013 && ctx.keep_objects && document.acdsdata_raw) {
    write_kept_section(ctx, "ACDSDATA", *document.acdsdata_raw);
  }
  if (ctx.modern() && document.thumbnail_raw) write_kept_section(ctx, "THUMBNAILIMAGE", *document.thumbnail_raw);
  ctx.out.string(0, "EOF");
  ctx.out.spill_all();
  ctx.out.set_spill({});
  std::string body = ctx.out.take();

  std::uint64_t escaped = ctx.out.escaped();
  std::string classes;
  if (ctx.modern()) {
    PairOutput classes_out(format, version, encoding);
    std::swap(ctx.out, classes_out);
    write_classes_section(ctx, document);
    escaped += ctx.out.escaped();
    classes = ctx.out.take();
    if (format == DxfFormat::Binary) classes.erase(0, kBinarySentinel.size());
  }

  PairOutput header_out(format, version, encoding);
  std::swap(ctx.out, header_out);
  write_header_section(ctx, document);
  std::string bytes = ctx.out.take();
  if (format == DxfFormat::Binary && scratch == nullptr) body.erase(0, kBinarySentinel.size());
  bytes += classes;
  bytes += body;
  ctx.report.bytes = bytes.size() + (scratch != nullptr ? scratch->size() : 0);
  return Rendered{WrittenDxf{std::move(bytes), std::move(ctx.report)}, escaped + ctx.out.escaped()};
}

// Code pages tried, in order, when the drawing's own cannot hold all of its text.
constexpr std::array<std::string_view, 14> kCodePageCandidates{
    "ANSI_1252", "ANSI_1250", "ANSI_1251", "ANSI_1253", "ANSI_1254", "ANSI_1255", "ANSI_1256",
    "ANSI_1257", "ANSI_1258", "ANSI_874",  "ANSI_932",  "ANSI_936",  "ANSI_949",  "ANSI_950"};

}  // namespace

namespace {

WrittenDxf write_dxf(DxfDocument& document, DxfVersion version, DxfFormat format, BodyScratch* scratch) {
  prepare(document);
  // R14 and older take table names of the old form: a renamed copy is written when needed.
  // R12 shows a dimension only through its block: those lacking one get it drawn, in a copy.
  // Kinds R12 lacks go into anonymous blocks, each shown by an INSERT.
  std::optional<DxfDocument> with_blocks;
  std::map<std::string, std::uint64_t> drawn;
  const bool dimension_blocks = detail::needs_dimension_blocks(document, version);
  const bool anonymous_blocks = detail::needs_anonymous_blocks(document, version);
  if (dimension_blocks || anonymous_blocks) with_blocks = detail::copy_document(document);
  if (dimension_blocks) {
    for (const std::string& name : detail::add_dimension_blocks(*with_blocks, version)) {
      for (const DxfEntityBox& e : with_blocks->blocks.at(name).entities) ++drawn[std::string(e->type_name())];
    }
  }
  if (anonymous_blocks) drawn["INSERT"] += detail::move_into_anonymous_blocks(*with_blocks, version);
  const DxfDocument& base = with_blocks ? *with_blocks : document;
  std::optional<DxfDocument> renamed;
  if (version < DxfVersion::R2000) renamed = detail::with_legacy_names(base, version, detail::missing_records(base));
  const DxfDocument& source = renamed ? *renamed : base;
  Rendered rendered = render(source, version, format, document.header.dwgcodepage, scratch);
  // Before R2007 text is written in one code page. When the drawing's own lacks characters
  // the text uses, a page that holds them all is taken instead, so names stay names (an
  // escaped layer name is not a valid name to every reader).
  if (rendered.escaped > 0 && version < DxfVersion::R2007) {
    bool found = false;
    for (std::string_view candidate : kCodePageCandidates) {
      if (candidate == document.header.dwgcodepage) continue;
      Rendered attempt = render(source, version, format, candidate, scratch);
      if (attempt.escaped == 0) {
        KIT_LOG_DEBUG(kLogTarget, "code page {} instead of {}", candidate, document.header.dwgcodepage);
        rendered = std::move(attempt);
        found = true;
        break;
      }
    }
    // The scratch body holds the last attempt: render the drawing's own page again.
    if (!found && scratch != nullptr) rendered = render(source, version, format, document.header.dwgcodepage, scratch);
  }
  for (const auto& [type, n] : drawn) rendered.written.report.produced[type] += n;
  document.header.handseed = std::max<Handle>(document.next_handle, 0x30);
  KIT_LOG_DEBUG(kLogTarget, "wrote {} bytes ({} entities) as {}", rendered.written.bytes.size(),
                rendered.written.report.entities, acadver_of(version));
  return std::move(rendered.written);
}

}  // namespace

WrittenDxf write_dxf_bytes(DxfDocument& document, DxfVersion version, DxfFormat format) {
  return write_dxf(document, version, format, nullptr);
}

namespace {

// The body is written beside the target while it is produced; then the header, the classes and
// the body go into the target's temporary file, which replaces the target only when complete.
DxfResult<WriteReport> write_file(DxfDocument& document, const std::filesystem::path& target, DxfVersion version,
                                  DxfFormat format) {
  std::filesystem::path scratch_path = target;
  scratch_path += ".orvobody";
  BodyScratch scratch(scratch_path);
  WrittenDxf head = write_dxf(document, version, format, &scratch);
  auto result = scratch.finish();
  if (result) {
    result = kit::write_atomically(target, [&](kit::FileWriter& out) -> kit::Result<void, kit::IoError> {
      KIT_TRY(out.write(std::string_view(head.bytes)));
      return scratch.copy_into(out);
    });
  }
  if (!result) return kit::Err(DxfError(DxfError::Io{result.error().to_string()}));
  return std::move(head.report);
}

}  // namespace

DxfResult<WriteReport> write_fast_ascii_dxf(DxfDocument& document, const std::filesystem::path& target,
                                            DxfVersion version) {
  return write_file(document, target, version, DxfFormat::Ascii);
}

DxfResult<WriteReport> write_binary_dxf(DxfDocument& document, const std::filesystem::path& target,
                                        DxfVersion version) {
  return write_file(document, target, version, DxfFormat::Binary);
}

}  // namespace tarsk::writer
