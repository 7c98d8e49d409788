#pragma once
// The nine symbol-table record types. Each keeps the pairs it has no field for in `extra_codes`.
#include <tarsk/entities/common.hpp>
#include <tarsk/sections/header.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarsk {

// The head of a symbol table: its handle and its 102 groups (an extension dictionary, reactors),
// so objects that point at the table still find it in a written file.
struct DxfTableHead {
  std::string name;   // the table's type name, upper case ("LAYER")
  Handle handle = 0;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfTableHead&) const = default;
};

struct DxfBlockRecord {
  std::string name;
  Handle handle = 0;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfBlockRecord&) const = default;
};

struct DxfAppId {
  std::string name;
  Handle handle = 0;
  std::int16_t flags = 0;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfAppId&) const = default;
};

struct DxfVPort {
  std::string name;
  Handle handle = 0;
  Point2 lower_left{0.0, 0.0};
  Point2 upper_right{1.0, 1.0};
  Point2 view_center{0.0, 0.0};
  Point2 snap_base{0.0, 0.0};
  Point2 snap_spacing{10.0, 10.0};
  Point2 grid_spacing{10.0, 10.0};
  Point3D view_direction{0.0, 0.0, 1.0};
  Point3D view_target{0.0, 0.0, 0.0};
  double view_height = 200.0;
  double aspect_ratio = 1.0;
  double lens_length = 50.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  double snap_angle = 0.0;
  double twist_angle = 0.0;
  std::int16_t flags = 0;
  std::int16_t view_mode = 0;
  std::int16_t circle_zoom = 100;
  std::int16_t fast_zoom = 1;
  std::int16_t ucs_icon = 3;
  std::int16_t snap_on = 0;
  std::int16_t grid_on = 0;
  std::int16_t snap_style = 0;
  std::int16_t snap_isopair = 0;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfVPort&) const = default;
};

struct DxfUcs {
  std::string name;
  Handle handle = 0;
  Point3D origin{0.0, 0.0, 0.0};
  Point3D x_axis{1.0, 0.0, 0.0};
  Point3D y_axis{0.0, 1.0, 0.0};
  std::int16_t flags = 0;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfUcs&) const = default;
};

struct DxfView {
  std::string name;
  Handle handle = 0;
  double view_height = 100.0;
  double view_width = 100.0;
  Point2 view_center{0.0, 0.0};
  Point3D view_direction{0.0, 0.0, 1.0};
  Point3D view_target{0.0, 0.0, 0.0};
  double lens_length = 50.0;
  double front_clip = 0.0;
  double back_clip = 0.0;
  double twist_angle = 0.0;
  std::int16_t flags = 0;
  std::int16_t view_mode = 0;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfView&) const = default;
};

struct DxfTextStyle {
  std::string name;
  Handle handle = 0;
  std::string font = "txt";
  std::string big_font;
  double fixed_height = 0.0;
  double width_factor = 1.0;
  double last_height = 2.5;
  double oblique_angle = 0.0;
  std::int16_t flags = 0;
  std::int16_t generation_flags = 0;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfTextStyle&) const = default;
};

struct DxfLinetypeElement {
  double length = 0.0;   // positive dash, negative gap, zero dot
  std::int16_t element_type = 0;
  std::int16_t shape_number = 0;
  Handle style_handle = 0;
  double scale = 0.0;
  double rotation = 0.0;
  double x_offset = 0.0;
  double y_offset = 0.0;
  std::string text;
  bool operator==(const DxfLinetypeElement&) const = default;
};

struct DxfLinetype {
  std::string name;
  Handle handle = 0;
  std::string description;
  std::int16_t flags = 0;
  double pattern_length = 0.0;
  std::vector<DxfLinetypeElement> elements;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfLinetype&) const = default;
};

struct DxfLayer {
  std::string name;
  Handle handle = 0;
  std::string linetype = "Continuous";
  Color color = color::Index{7};
  bool on = true;
  std::int16_t flags = 0;
  bool frozen = false;
  bool locked = false;
  bool plottable = true;
  std::int16_t lineweight = -1;
  std::string plot_style_handle;
  std::optional<Handle> material_handle;
  std::optional<std::int32_t> true_color;
  std::optional<std::string> color_name;
  std::optional<std::int32_t> transparency;
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfLayer&) const = default;
};

struct DxfDimStyle {
  std::string name;
  std::string dimpost;
  std::string dimapost;
  std::string dimblk;
  std::string dimblk1;
  std::string dimblk2;
  std::string text_style = "STANDARD";
  Handle handle = 0;
  Handle dimtxsty_handle = 0;
  Handle dimldrblk_handle = 0;
  Handle dimblk_handle = 0;
  Handle dimblk1_handle = 0;
  Handle dimblk2_handle = 0;
  Handle dimltype_handle = 0;
  Handle dimltex1_handle = 0;
  Handle dimltex2_handle = 0;
  double dimscale = 1.0, dimasz = 2.5, dimexo = 0.625, dimdli = 3.75, dimexe = 1.25, dimrnd = 0.0, dimdle = 0.0,
         dimtp = 0.0, dimtm = 0.0, dimfxl = 1.0, dimtxt = 2.5, dimcen = 2.5, dimtsz = 0.0, dimaltf = 25.4,
         dimlfac = 1.0, dimtvp = 0.0, dimtfac = 1.0, dimgap = 0.625, dimaltrnd = 0.0, dimjogang = 0.7853981633974483;
  std::int16_t flags = 0, dimtol = 0, dimlim = 0, dimtih = 1, dimtoh = 1, dimse1 = 0, dimse2 = 0, dimtad = 0,
               dimzin = 0, dimazin = 0, dimtfill = 0, dimarcsym = 0, dimalt = 0, dimaltd = 2, dimtofl = 0,
               dimsah = 0, dimtix = 0, dimsoxd = 0, dimclrd = 0, dimclre = 0, dimclrt = 0, dimadec = 0, dimdec = 4,
               dimtdec = 4, dimaltu = 2, dimalttd = 2, dimaunit = 0, dimfrac = 0, dimlunit = 2, dimtmove = 0,
               dimjust = 0, dimsd1 = 0, dimsd2 = 0, dimtolj = 1, dimtzin = 0, dimaltz = 0, dimalttz = 0, dimupt = 0,
               dimatfit = 3, dimfxlon = 0, dimlwd = -2, dimlwe = -2;
  char32_t dimdsep = U'.';
  std::vector<RawPair> extra_codes;
  bool operator==(const DxfDimStyle&) const = default;
};

}  // namespace tarsk
