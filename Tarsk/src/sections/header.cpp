#include <tarsk/sections/header_vars.hpp>

#include <tarsk/reader/pair.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>
#include <array>

namespace tarsk {

namespace {

struct VersionName {
  DxfVersion version;
  std::string_view acadver;
};
constexpr std::array<VersionName, 10> kVersions{{{DxfVersion::R10, "AC1006"}, {DxfVersion::R12, "AC1009"},
                                                 {DxfVersion::R13, "AC1012"}, {DxfVersion::R14, "AC1014"},
                                                 {DxfVersion::R2000, "AC1015"}, {DxfVersion::R2004, "AC1018"},
                                                 {DxfVersion::R2007, "AC1021"}, {DxfVersion::R2010, "AC1024"},
                                                 {DxfVersion::R2013, "AC1027"}, {DxfVersion::R2018, "AC1032"}}};

// Sorted by name for the binary search below.
const std::array<HeaderVarSpec, 204> kHeaderVariables{{
    {"$ACADMAINTVER", VarKind::EitherMaint, 70, 90, &DxfHeader::acadmaintver},
    {"$ACADVER", VarKind::Version, 1, 0, {}},
    {"$ANGBASE", VarKind::Real, 50, 0, &DxfHeader::angbase},
    {"$ANGDIR", VarKind::Int, 70, 0, &DxfHeader::angdir},
    {"$ATTMODE", VarKind::Int, 70, 0, &DxfHeader::attmode},
    {"$AUNITS", VarKind::Int, 70, 0, &DxfHeader::aunits},
    {"$AUPREC", VarKind::Int, 70, 0, &DxfHeader::auprec},
    {"$BLIPMODE", VarKind::Int, 70, 0, &DxfHeader::blipmode},
    {"$CECOLOR", VarKind::Int, 62, 0, &DxfHeader::cecolor},
    {"$CELTSCALE", VarKind::Real, 40, 0, &DxfHeader::celtscale},
    {"$CELTYPE", VarKind::Text, 6, 0, &DxfHeader::celtype},
    {"$CELWEIGHT", VarKind::Int, 370, 0, &DxfHeader::celweight},
    {"$CEPSNTYPE", VarKind::Int, 380, 0, &DxfHeader::cepsntype},
    {"$CHAMFERA", VarKind::Real, 40, 0, &DxfHeader::chamfera},
    {"$CHAMFERB", VarKind::Real, 40, 0, &DxfHeader::chamferb},
    {"$CHAMFERC", VarKind::Real, 40, 0, &DxfHeader::chamferc},
    {"$CHAMFERD", VarKind::Real, 40, 0, &DxfHeader::chamferd},
    {"$CLAYER", VarKind::Text, 8, 0, &DxfHeader::clayer},
    {"$COORDS", VarKind::Int, 70, 0, &DxfHeader::coords},
    {"$DIMADEC", VarKind::Int, 70, 0, &DxfHeader::dimadec},
    {"$DIMALT", VarKind::Flag, 70, 0, &DxfHeader::dimalt},
    {"$DIMALTD", VarKind::Int, 70, 0, &DxfHeader::dimaltd},
    {"$DIMALTF", VarKind::Real, 40, 0, &DxfHeader::dimaltf},
    {"$DIMALTRND", VarKind::Real, 40, 0, &DxfHeader::dimaltrnd},
    {"$DIMALTTD", VarKind::Int, 70, 0, &DxfHeader::dimalttd},
    {"$DIMALTTZ", VarKind::Int, 70, 0, &DxfHeader::dimalttz},
    {"$DIMALTU", VarKind::Int, 70, 0, &DxfHeader::dimaltu},
    {"$DIMALTZ", VarKind::Int, 70, 0, &DxfHeader::dimaltz},
    {"$DIMAPOST", VarKind::Text, 1, 0, &DxfHeader::dimapost},
    {"$DIMARCSYM", VarKind::Int, 70, 0, &DxfHeader::dimarcsym},
    {"$DIMASO", VarKind::Flag, 70, 0, &DxfHeader::dimaso},
    {"$DIMASSOC", VarKind::Either, 280, 290, &DxfHeader::dimassoc},
    {"$DIMASZ", VarKind::Real, 40, 0, &DxfHeader::dimasz},
    {"$DIMATFIT", VarKind::Int, 70, 0, &DxfHeader::dimatfit},
    {"$DIMAUNIT", VarKind::Int, 70, 0, &DxfHeader::dimaunit},
    {"$DIMAZIN", VarKind::Int, 70, 0, &DxfHeader::dimazin},
    {"$DIMBLK", VarKind::Text, 1, 0, &DxfHeader::dimblk},
    {"$DIMBLK1", VarKind::Text, 1, 0, &DxfHeader::dimblk1},
    {"$DIMBLK2", VarKind::Text, 1, 0, &DxfHeader::dimblk2},
    {"$DIMCEN", VarKind::Real, 40, 0, &DxfHeader::dimcen},
    {"$DIMCLRD", VarKind::Int, 70, 0, &DxfHeader::dimclrd},
    {"$DIMCLRE", VarKind::Int, 70, 0, &DxfHeader::dimclre},
    {"$DIMCLRT", VarKind::Int, 70, 0, &DxfHeader::dimclrt},
    {"$DIMDEC", VarKind::Int, 70, 0, &DxfHeader::dimdec},
    {"$DIMDLE", VarKind::Real, 40, 0, &DxfHeader::dimdle},
    {"$DIMDLI", VarKind::Real, 40, 0, &DxfHeader::dimdli},
    {"$DIMDSEP", VarKind::Separator, 70, 0, {}},
    {"$DIMEXE", VarKind::Real, 40, 0, &DxfHeader::dimexe},
    {"$DIMEXO", VarKind::Real, 40, 0, &DxfHeader::dimexo},
    {"$DIMFRAC", VarKind::Int, 70, 0, &DxfHeader::dimfrac},
    {"$DIMFXL", VarKind::Real, 40, 0, &DxfHeader::dimfxl},
    {"$DIMFXLON", VarKind::Flag, 70, 0, &DxfHeader::dimfxlon},
    {"$DIMGAP", VarKind::Real, 40, 0, &DxfHeader::dimgap},
    {"$DIMJOGANG", VarKind::Real, 40, 0, &DxfHeader::dimjogang},
    {"$DIMJUST", VarKind::Int, 70, 0, &DxfHeader::dimjust},
    {"$DIMLDRBLK", VarKind::Text, 1, 0, &DxfHeader::dimldrblk},
    {"$DIMLFAC", VarKind::Real, 40, 0, &DxfHeader::dimlfac},
    {"$DIMLIM", VarKind::Flag, 70, 0, &DxfHeader::dimlim},
    {"$DIMLTEX1", VarKind::Text, 6, 0, &DxfHeader::dimltex1},
    {"$DIMLTEX2", VarKind::Text, 6, 0, &DxfHeader::dimltex2},
    {"$DIMLTYPE", VarKind::Text, 6, 0, &DxfHeader::dimltype},
    {"$DIMLUNIT", VarKind::Int, 70, 0, &DxfHeader::dimlunit},
    {"$DIMLWD", VarKind::Int, 70, 0, &DxfHeader::dimlwd},
    {"$DIMLWE", VarKind::Int, 70, 0, &DxfHeader::dimlwe},
    {"$DIMPOST", VarKind::Text, 1, 0, &DxfHeader::dimpost},
    {"$DIMRND", VarKind::Real, 40, 0, &DxfHeader::dimrnd},
    {"$DIMSAH", VarKind::Flag, 70, 0, &DxfHeader::dimsah},
    {"$DIMSCALE", VarKind::Real, 40, 0, &DxfHeader::dimscale},
    {"$DIMSD1", VarKind::Flag, 70, 0, &DxfHeader::dimsd1},
    {"$DIMSD2", VarKind::Flag, 70, 0, &DxfHeader::dimsd2},
    {"$DIMSE1", VarKind::Flag, 70, 0, &DxfHeader::dimse1},
    {"$DIMSE2", VarKind::Flag, 70, 0, &DxfHeader::dimse2},
    {"$DIMSHO", VarKind::Flag, 70, 0, &DxfHeader::dimsho},
    {"$DIMSOXD", VarKind::Flag, 70, 0, &DxfHeader::dimsoxd},
    {"$DIMSTYLE", VarKind::Text, 2, 0, &DxfHeader::dimstyle},
    {"$DIMTAD", VarKind::Int, 70, 0, &DxfHeader::dimtad},
    {"$DIMTDEC", VarKind::Int, 70, 0, &DxfHeader::dimtdec},
    {"$DIMTFAC", VarKind::Real, 40, 0, &DxfHeader::dimtfac},
    {"$DIMTFILL", VarKind::Int, 70, 0, &DxfHeader::dimtfill},
    {"$DIMTFILLCLR", VarKind::Int, 70, 0, &DxfHeader::dimtfillclr},
    {"$DIMTIH", VarKind::Flag, 70, 0, &DxfHeader::dimtih},
    {"$DIMTIX", VarKind::Flag, 70, 0, &DxfHeader::dimtix},
    {"$DIMTM", VarKind::Real, 40, 0, &DxfHeader::dimtm},
    {"$DIMTMOVE", VarKind::Int, 70, 0, &DxfHeader::dimtmove},
    {"$DIMTOFL", VarKind::Flag, 70, 0, &DxfHeader::dimtofl},
    {"$DIMTOH", VarKind::Flag, 70, 0, &DxfHeader::dimtoh},
    {"$DIMTOL", VarKind::Flag, 70, 0, &DxfHeader::dimtol},
    {"$DIMTOLJ", VarKind::Int, 70, 0, &DxfHeader::dimtolj},
    {"$DIMTP", VarKind::Real, 40, 0, &DxfHeader::dimtp},
    {"$DIMTSZ", VarKind::Real, 40, 0, &DxfHeader::dimtsz},
    {"$DIMTVP", VarKind::Real, 40, 0, &DxfHeader::dimtvp},
    {"$DIMTXSTY", VarKind::Text, 7, 0, &DxfHeader::dimtxsty},
    {"$DIMTXT", VarKind::Real, 40, 0, &DxfHeader::dimtxt},
    {"$DIMTZIN", VarKind::Int, 70, 0, &DxfHeader::dimtzin},
    {"$DIMUPT", VarKind::Flag, 70, 0, &DxfHeader::dimupt},
    {"$DIMZIN", VarKind::Int, 70, 0, &DxfHeader::dimzin},
    {"$DISPSILH", VarKind::Flag, 70, 0, &DxfHeader::dispsilh},
    {"$DRAGMODE", VarKind::Int, 70, 0, &DxfHeader::dragmode},
    {"$DWGCODEPAGE", VarKind::Text, 3, 0, &DxfHeader::dwgcodepage},
    {"$ELEVATION", VarKind::Real, 40, 0, &DxfHeader::elevation},
    {"$ENDCAPS", VarKind::Either, 280, 290, &DxfHeader::endcaps},
    {"$EXTMAX", VarKind::Point3, 10, 0, &DxfHeader::extmax},
    {"$EXTMIN", VarKind::Point3, 10, 0, &DxfHeader::extmin},
    {"$EXTNAMES", VarKind::Flag, 290, 0, &DxfHeader::extnames},
    {"$FILLETRAD", VarKind::Real, 40, 0, &DxfHeader::filletrad},
    {"$FILLMODE", VarKind::Flag, 70, 0, &DxfHeader::fillmode},
    {"$FINGERPRINTGUID", VarKind::Text, 2, 0, &DxfHeader::fingerprintguid},
    {"$GRIDMODE", VarKind::Flag, 70, 0, &DxfHeader::gridmode},
    {"$GRIDUNIT", VarKind::Point2, 10, 0, &DxfHeader::gridunit},
    {"$HALOGAP", VarKind::Either, 70, 280, &DxfHeader::halogap},
    {"$HANDLING", VarKind::Int, 70, 0, &DxfHeader::handling},
    {"$HANDSEED", VarKind::HandSeed, 5, 0, {}},
    {"$HIDETEXT", VarKind::EitherFlag, 280, 290, &DxfHeader::hidetext},
    {"$HYPERLINKBASE", VarKind::Text, 1, 0, &DxfHeader::hyperlinkbase},
    {"$INDEXCTL", VarKind::Either, 70, 280, &DxfHeader::indexctl},
    {"$INSBASE", VarKind::Point3, 10, 0, &DxfHeader::insbase},
    {"$INSUNITS", VarKind::Int, 70, 0, &DxfHeader::insunits},
    {"$INTERSECTIONDISPLAY", VarKind::Either, 280, 290, &DxfHeader::intersectiondisplay},
    {"$JOINSTYLE", VarKind::Either, 280, 290, &DxfHeader::joinstyle},
    {"$LASTSAVEDBY", VarKind::Text, 1, 0, &DxfHeader::lastsavedby},
    {"$LIMCHECK", VarKind::Flag, 70, 0, &DxfHeader::limcheck},
    {"$LIMMAX", VarKind::Point2, 10, 0, &DxfHeader::limmax},
    {"$LIMMIN", VarKind::Point2, 10, 0, &DxfHeader::limmin},
    {"$LTSCALE", VarKind::Real, 40, 0, &DxfHeader::ltscale},
    {"$LUNITS", VarKind::Int, 70, 0, &DxfHeader::lunits},
    {"$LUPREC", VarKind::Int, 70, 0, &DxfHeader::luprec},
    {"$LWDISPLAY", VarKind::Flag, 290, 0, &DxfHeader::lwdisplay},
    {"$MAXACTVP", VarKind::Int, 70, 0, &DxfHeader::maxactvp},
    {"$MEASUREMENT", VarKind::Int, 70, 0, &DxfHeader::measurement},
    {"$MENU", VarKind::Text, 1, 0, &DxfHeader::menu},
    {"$MIRRTEXT", VarKind::Flag, 70, 0, &DxfHeader::mirrtext},
    {"$OBSLTYPE", VarKind::Either, 280, 290, &DxfHeader::obsltype},
    {"$OLESTARTUP", VarKind::Flag, 290, 0, &DxfHeader::olestartup},
    {"$ORTHOMODE", VarKind::Flag, 70, 0, &DxfHeader::orthomode},
    {"$OSMODE", VarKind::Int, 70, 0, &DxfHeader::osmode},
    {"$PDMODE", VarKind::Int, 70, 0, &DxfHeader::pdmode},
    {"$PDSIZE", VarKind::Real, 40, 0, &DxfHeader::pdsize},
    {"$PELEVATION", VarKind::Real, 40, 0, &DxfHeader::pelevation},
    {"$PEXTMAX", VarKind::Point3, 10, 0, &DxfHeader::pextmax},
    {"$PEXTMIN", VarKind::Point3, 10, 0, &DxfHeader::pextmin},
    {"$PINSBASE", VarKind::Point3, 10, 0, &DxfHeader::pinsbase},
    {"$PLIMCHECK", VarKind::Flag, 70, 0, &DxfHeader::plimcheck},
    {"$PLIMMAX", VarKind::Point2, 10, 0, &DxfHeader::plimmax},
    {"$PLIMMIN", VarKind::Point2, 10, 0, &DxfHeader::plimmin},
    {"$PLINEGEN", VarKind::Flag, 70, 0, &DxfHeader::plinegen},
    {"$PLINEWID", VarKind::Real, 40, 0, &DxfHeader::plinewid},
    {"$PROJECTNAME", VarKind::Text, 1, 0, &DxfHeader::projectname},
    {"$PROXYGRAPHICS", VarKind::Flag, 70, 0, &DxfHeader::proxygraphics},
    {"$PSLTSCALE", VarKind::Flag, 70, 0, &DxfHeader::psltscale},
    {"$PSTYLEMODE", VarKind::Flag, 290, 0, &DxfHeader::pstylemode},
    {"$PSVPSCALE", VarKind::Real, 40, 0, &DxfHeader::psvpscale},
    {"$PUCSNAME", VarKind::Text, 2, 0, &DxfHeader::pucsname},
    {"$PUCSORG", VarKind::Point3, 10, 0, &DxfHeader::pucsorg},
    {"$PUCSXDIR", VarKind::Point3, 10, 0, &DxfHeader::pucsxdir},
    {"$PUCSYDIR", VarKind::Point3, 10, 0, &DxfHeader::pucsydir},
    {"$QTEXTMODE", VarKind::Int, 70, 0, &DxfHeader::qtextmode},
    {"$REGENMODE", VarKind::Flag, 70, 0, &DxfHeader::regenmode},
    {"$SHADEDGE", VarKind::Int, 70, 0, &DxfHeader::shadedge},
    {"$SHADEDIF", VarKind::Int, 70, 0, &DxfHeader::shadedif},
    {"$SKETCHINC", VarKind::Real, 40, 0, &DxfHeader::sketchinc},
    {"$SKPOLY", VarKind::Flag, 70, 0, &DxfHeader::skpoly},
    {"$SNAPMODE", VarKind::Flag, 70, 0, &DxfHeader::snapmode},
    {"$SNAPUNIT", VarKind::Point2, 10, 0, &DxfHeader::snapunit},
    {"$SORTENTS", VarKind::Either, 70, 280, &DxfHeader::sortents},
    {"$SPLFRAME", VarKind::Flag, 70, 0, &DxfHeader::splframe},
    {"$SPLINESEGS", VarKind::Int, 70, 0, &DxfHeader::splinesegs},
    {"$SPLINETYPE", VarKind::Int, 70, 0, &DxfHeader::splinetype},
    {"$STYLESHEET", VarKind::Text, 1, 0, &DxfHeader::stylesheet},
    {"$SURFTAB1", VarKind::Int, 70, 0, &DxfHeader::surftab1},
    {"$SURFTAB2", VarKind::Int, 70, 0, &DxfHeader::surftab2},
    {"$SURFTYPE", VarKind::Int, 70, 0, &DxfHeader::surftype},
    {"$SURFU", VarKind::Int, 70, 0, &DxfHeader::surfu},
    {"$SURFV", VarKind::Int, 70, 0, &DxfHeader::surfv},
    {"$TDCREATE", VarKind::Real, 40, 0, &DxfHeader::tdcreate},
    {"$TDINDWG", VarKind::Real, 40, 0, &DxfHeader::tdindwg},
    {"$TDUPDATE", VarKind::Real, 40, 0, &DxfHeader::tdupdate},
    {"$TDUSRTIMER", VarKind::Real, 40, 0, &DxfHeader::tdusrtimer},
    {"$TEXTSIZE", VarKind::Real, 40, 0, &DxfHeader::textsize},
    {"$TEXTSTYLE", VarKind::Text, 7, 0, &DxfHeader::textstyle},
    {"$THICKNESS", VarKind::Real, 40, 0, &DxfHeader::thickness},
    {"$TILEMODE", VarKind::Flag, 70, 0, &DxfHeader::tilemode},
    {"$TRACEWID", VarKind::Real, 40, 0, &DxfHeader::tracewid},
    {"$TREEDEPTH", VarKind::Int, 70, 0, &DxfHeader::treedepth},
    {"$UCSBASE", VarKind::Ignored, 2, 0, {}},
    {"$UCSNAME", VarKind::Text, 2, 0, &DxfHeader::ucsname},
    {"$UCSORG", VarKind::Point3, 10, 0, &DxfHeader::ucsorg},
    {"$UCSXDIR", VarKind::Point3, 10, 0, &DxfHeader::ucsxdir},
    {"$UCSYDIR", VarKind::Point3, 10, 0, &DxfHeader::ucsydir},
    {"$UNITMODE", VarKind::Int, 70, 0, &DxfHeader::unitmode},
    {"$USERI1", VarKind::Int, 70, 0, &DxfHeader::useri1},
    {"$USERI2", VarKind::Int, 70, 0, &DxfHeader::useri2},
    {"$USERI3", VarKind::Int, 70, 0, &DxfHeader::useri3},
    {"$USERI4", VarKind::Int, 70, 0, &DxfHeader::useri4},
    {"$USERI5", VarKind::Int, 70, 0, &DxfHeader::useri5},
    {"$USERR1", VarKind::Real, 40, 0, &DxfHeader::userr1},
    {"$USERR2", VarKind::Real, 40, 0, &DxfHeader::userr2},
    {"$USERR3", VarKind::Real, 40, 0, &DxfHeader::userr3},
    {"$USERR4", VarKind::Real, 40, 0, &DxfHeader::userr4},
    {"$USERR5", VarKind::Real, 40, 0, &DxfHeader::userr5},
    {"$VERSIONGUID", VarKind::Text, 2, 0, &DxfHeader::versionguid},
    {"$VISRETAIN", VarKind::Int, 70, 0, &DxfHeader::visretain},
    {"$WORLDVIEW", VarKind::Flag, 70, 0, &DxfHeader::worldview},
    {"$XCLIPFRAME", VarKind::Either, 280, 290, &DxfHeader::xclipframe},
    {"$XEDIT", VarKind::Flag, 290, 0, &DxfHeader::xedit},
}};

}  // namespace

std::optional<DxfVersion> version_from_acadver(std::string_view text) {
  const std::string_view t = trim_ws(text);
  if (t == "AC1004") return DxfVersion::R10;
  for (const VersionName& v : kVersions) {
    if (v.acadver == t) return v.version;
  }
  return std::nullopt;
}

std::string_view acadver_of(DxfVersion version) {
  return kVersions[static_cast<std::size_t>(version)].acadver;
}

const HeaderVariable* DxfHeader::find_unknown(std::string_view name) const {
  for (const HeaderVariable& v : unknown_variables) {
    if (kit::iequals_ascii(v.name, name)) return &v;
  }
  return nullptr;
}

const HeaderVarSpec* find_header_variable(std::string_view name) {
  auto it = std::lower_bound(kHeaderVariables.begin(), kHeaderVariables.end(), name,
                             [](const HeaderVarSpec& spec, std::string_view n) { return spec.name < n; });
  if (it == kHeaderVariables.end() || it->name != name) return nullptr;
  return &*it;
}

}  // namespace tarsk
