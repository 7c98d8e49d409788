#pragma once
// The header variables of a DXF document. One field per modelled $-variable (name without "$",
// lower case; "$ACADVER" is `version`), defaults of a new drawing; values are stored as read.
#include <tarsk/types/point.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarsk {

enum class DxfVersion : std::uint8_t { R10 = 0, R12, R13, R14, R2000, R2004, R2007, R2010, R2013, R2018 };

// The version an "$ACADVER" text names ("AC1015" -> R2000; "AC1004" -> R10), trimmed, exact case.
[[nodiscard]] std::optional<DxfVersion> version_from_acadver(std::string_view text);
[[nodiscard]] std::string_view acadver_of(DxfVersion version);

struct Point2 {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Point2&) const = default;
};

// A variable the record has no field for: its upper-cased name and value pairs (values trimmed).
struct HeaderVariable {
  std::string name;
  std::vector<RawPair> values;
  bool operator==(const HeaderVariable&) const = default;
};

struct DxfHeader {
  std::string dwgcodepage = "ANSI_1252";
  std::string clayer = "0";
  std::string celtype = "BYLAYER";
  std::string textstyle = "STANDARD";
  std::string dimstyle = "STANDARD";
  std::string ucsname;
  std::string pucsname;
  std::string dimblk;
  std::string dimblk1;
  std::string dimblk2;
  std::string dimpost;
  std::string dimapost;
  std::string dimtxsty = "STANDARD";
  std::string dimldrblk;
  std::string dimltype;
  std::string dimltex1;
  std::string dimltex2;
  std::string fingerprintguid;
  std::string versionguid;
  std::string lastsavedby;
  std::string menu;
  std::string hyperlinkbase;
  std::string stylesheet;
  std::string projectname;
  std::vector<HeaderVariable> unknown_variables;
  std::uint64_t handseed = 1;
  Point3D extmin{1e20, 1e20, 1e20};
  Point3D extmax{-1e20, -1e20, -1e20};
  Point2 limmin{0.0, 0.0};
  Point2 limmax{420.0, 297.0};
  double ltscale = 1.0;
  double textsize = 2.5;
  double dimscale = 1.0;
  double pdsize = 0.0;
  double sketchinc = 0.1;
  Point3D insbase{0.0, 0.0, 0.0};
  Point3D ucsorg{0.0, 0.0, 0.0};
  Point3D ucsxdir{1.0, 0.0, 0.0};
  Point3D ucsydir{0.0, 1.0, 0.0};
  Point2 gridunit{10.0, 10.0};
  Point2 snapunit{1.0, 1.0};
  double plinewid = 0.0;
  double elevation = 0.0;
  double thickness = 0.0;
  Point3D pucsorg{0.0, 0.0, 0.0};
  Point3D pucsxdir{1.0, 0.0, 0.0};
  Point3D pucsydir{0.0, 1.0, 0.0};
  Point3D pextmin{1e20, 1e20, 1e20};
  Point3D pextmax{-1e20, -1e20, -1e20};
  Point2 plimmin{0.0, 0.0};
  Point2 plimmax{420.0, 297.0};
  double dimexo = 0.0625;
  double dimexe = 0.18;
  double dimgap = 0.09;
  double dimtxt = 0.18;
  double dimasz = 0.18;
  double dimtsz = 0.0;
  double dimrnd = 0.0;
  double dimlfac = 1.0;
  double dimtp = 0.0;
  double dimtm = 0.0;
  double dimaltf = 25.4;
  double dimdli = 3.75;
  double dimdle = 0.0;
  double dimcen = 2.5;
  double dimtvp = 0.0;
  double dimtfac = 1.0;
  double dimjogang = 0.7853981633974483;
  double angbase = 0.0;
  double chamfera = 0.0;
  double chamferb = 0.0;
  double chamferc = 0.0;
  double chamferd = 0.0;
  double filletrad = 0.0;
  double celtscale = 1.0;
  double tdcreate = 0.0;
  double tdupdate = 0.0;
  double tdindwg = 0.0;
  double tdusrtimer = 0.0;
  double userr1 = 0.0;
  double userr2 = 0.0;
  double userr3 = 0.0;
  double userr4 = 0.0;
  double userr5 = 0.0;
  double dimaltrnd = 0.0;
  double dimfxl = 1.0;
  double tracewid = 0.05;
  Point3D pinsbase{0.0, 0.0, 0.0};
  double pelevation = 0.0;
  double psvpscale = 0.0;
  char32_t dimdsep = U'.';
  std::int16_t cecolor = 256;
  std::int16_t pdmode = 0;
  std::int16_t unitmode = 0;
  std::int16_t qtextmode = 0;
  std::int16_t dragmode = 2;
  std::int16_t osmode = 37;
  std::int16_t blipmode = 0;
  std::int16_t visretain = 0;
  std::int16_t coords = 2;
  std::int16_t handling = 1;
  std::int16_t shadedge = 3;
  std::int16_t shadedif = 70;
  std::int16_t insunits = 0;
  std::int16_t lunits = 2;
  std::int16_t luprec = 4;
  std::int16_t aunits = 0;
  std::int16_t auprec = 0;
  std::int16_t measurement = 0;
  std::int16_t attmode = 1;
  std::int16_t splinesegs = 8;
  std::int16_t splinetype = 6;
  std::int16_t maxactvp = 64;
  std::int16_t celweight = -1;
  std::int16_t cepsntype = 0;
  std::int16_t dimclrd = 0;
  std::int16_t dimclre = 0;
  std::int16_t dimclrt = 0;
  std::int16_t dimtdec = 4;
  std::int16_t dimaltd = 2;
  std::int16_t dimtad = 0;
  std::int16_t dimzin = 0;
  std::int16_t dimtolj = 1;
  std::int16_t dimlunit = 2;
  std::int16_t dimfrac = 0;
  std::int16_t dimazin = 0;
  std::int16_t dimarcsym = 0;
  std::int16_t dimtmove = 0;
  std::int16_t dimdec = 4;
  std::int16_t dimalttd = 2;
  std::int16_t dimalttz = 0;
  std::int16_t dimtzin = 0;
  std::int16_t dimaltz = 0;
  std::int16_t angdir = 0;
  std::int16_t surftab1 = 6;
  std::int16_t surftab2 = 6;
  std::int16_t surftype = 6;
  std::int16_t surfu = 6;
  std::int16_t surfv = 6;
  std::int16_t useri1 = 0;
  std::int16_t useri2 = 0;
  std::int16_t useri3 = 0;
  std::int16_t useri4 = 0;
  std::int16_t useri5 = 0;
  std::int16_t dimjust = 0;
  std::int16_t dimaunit = 0;
  std::int16_t dimaltu = 2;
  std::int16_t dimadec = 0;
  std::int16_t dimatfit = 3;
  std::int16_t dimlwd = -2;
  std::int16_t dimlwe = -2;
  std::int16_t dimtfill = 0;
  std::int16_t dimtfillclr = 0;
  std::int16_t dimassoc = 2;
  std::int16_t endcaps = 0;
  std::int16_t joinstyle = 0;
  std::int16_t indexctl = 0;
  std::int16_t sortents = 127;
  std::int16_t treedepth = 3020;
  std::int16_t xclipframe = 2;
  std::int16_t halogap = 0;
  std::int16_t acadmaintver = 0;
  std::int16_t obsltype = 0;
  std::int16_t intersectiondisplay = 0;
  bool tilemode = true;
  bool fillmode = true;
  bool mirrtext = false;
  bool orthomode = false;
  bool regenmode = true;
  bool gridmode = false;
  bool snapmode = false;
  bool splframe = false;
  bool worldview = true;
  bool lwdisplay = false;
  bool dimtol = false;
  bool dimlim = false;
  bool dimtih = true;
  bool dimtoh = true;
  bool dimse1 = false;
  bool dimse2 = false;
  bool dimsah = false;
  bool dimalt = false;
  bool dimtofl = false;
  bool dimtix = false;
  bool dimsoxd = false;
  bool dimupt = false;
  bool dimaso = true;
  bool dimsho = true;
  bool dimsd1 = false;
  bool dimsd2 = false;
  bool dimfxlon = false;
  bool plinegen = false;
  bool skpoly = false;
  bool dispsilh = false;
  bool limcheck = false;
  bool hidetext = false;
  bool proxygraphics = true;
  bool psltscale = true;
  bool xedit = true;
  bool extnames = true;
  bool pstylemode = true;
  bool olestartup = false;
  bool plimcheck = false;
  DxfVersion version = DxfVersion::R12;

  // The first unknown variable of that name, ASCII case ignored, or nullptr.
  [[nodiscard]] const HeaderVariable* find_unknown(std::string_view name) const;
  bool operator==(const DxfHeader&) const = default;
};

}  // namespace tarsk
