#include <orvo/cad/dxf/export/document_export.hpp>

#include <orvo/cad/dxf/export/acds_export.hpp>
#include <orvo/cad/dxf/export/entity_export.hpp>
#include <orvo/cad/dxf/export/layer_states_export.hpp>
#include <orvo/cad/dxf/export/summary_export.hpp>
#include <orvo/cad/dxf/export/tagged_export.hpp>
#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc_text.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/mpolygon.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/underlay.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <tarsk/entities/modeler.hpp>
#include <tarsk/entities/records.hpp>
#include <tarsk/entities/spline_leader_mline.hpp>
#include <tarsk/entities/table.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo::cad::dxf::dxf_export {

namespace {

namespace ent = cad::entities;
namespace docs = core::document;

tarsk::Point3D p3(kit::Vec2 p) { return {p.x, p.y, 0.0}; }

void export_header(const docs::Document& doc, tarsk::DxfHeader& h) {
  const docs::DrawingSettings& s = doc.settings;
  h.clayer = doc.layers.current.empty() ? std::string("0") : doc.layers.current;
  h.textstyle = doc.text_styles.current.empty() ? std::string("STANDARD") : doc.text_styles.current;
  h.celtype = doc.current_linetype.empty() ? std::string("BYLAYER") : doc.current_linetype;
  h.ltscale = s.ltscale;
  h.textsize = s.textsize;
  h.dimscale = s.dimscale;
  h.pdsize = s.pdsize;
  h.pdmode = s.pdmode;
  h.sketchinc = s.sketchinc;
  h.insbase = p3(s.insbase);
  h.limmin = {s.limmin.x, s.limmin.y};
  h.limmax = {s.limmax.x, s.limmax.y};
  if (s.extmin.x <= s.extmax.x && s.extmin.y <= s.extmax.y) {
    h.extmin = p3(s.extmin);
    h.extmax = p3(s.extmax);
  }
  h.angbase = s.angbase;
  h.angdir = s.angdir;
  h.lunits = s.lunits;
  h.luprec = s.luprec;
  h.insunits = s.insunits;
  h.measurement = s.measurement;
  h.celweight = s.celweight;
  h.fillmode = s.fillmode;
  h.mirrtext = s.mirrtext;
  h.lwdisplay = s.lwdisplay;
}

// The palette index of an exact palette colour; none when the colour is only a true colour.
std::optional<std::uint8_t> palette_index(const std::array<std::uint8_t, 3>& rgb) {
  const auto& palette = docs::aci_palette();
  for (std::size_t i = 1; i < 256; ++i) {
    if (palette[i] == rgb) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

// The layer's own values onto a record (a kept record keeps its handle and what the drawing does
// not model).
void apply_layer(const docs::Layer& l, tarsk::DxfLayer& layer) {
  layer.name = l.name;
  if (!l.linetype.empty()) layer.linetype = l.linetype;
  if (const auto index = palette_index(l.color)) {
    layer.color = tarsk::color::Index{*index};
    layer.true_color.reset();
  } else {
    layer.color = tarsk::color::Index{7};
    layer.true_color = static_cast<std::int32_t>((std::uint32_t{l.color[0]} << 16) | (std::uint32_t{l.color[1]} << 8) |
                                                 l.color[2]);
  }
  layer.on = l.on;
  layer.frozen = l.frozen;
  layer.locked = l.locked;
  layer.plottable = l.plottable;
  layer.lineweight = l.lineweight >= 0.0f ? static_cast<std::int16_t>(std::lround(l.lineweight * 100.0f)) : -1;
  if (l.transparency) {
    layer.transparency = static_cast<std::int32_t>(0x02000000u | *l.transparency);
  } else {
    layer.transparency.reset();
  }
}

void export_layers(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const docs::Layer& l : doc.layers.layers) {
    tarsk::DxfLayer layer;
    apply_layer(l, layer);
    out.add_layer(std::move(layer));
  }
}

void export_linetypes(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const auto& [name, dashes] : doc.linetype_dashes) {
    if (kit::iequals_ascii(name, "CONTINUOUS") || kit::iequals_ascii(name, "BYLAYER") ||
        kit::iequals_ascii(name, "BYBLOCK")) {
      continue;
    }
    tarsk::DxfLinetype lt;
    lt.name = name;
    if (const auto it = doc.linetype_descriptions.find(name); it != doc.linetype_descriptions.end()) {
      lt.description = it->second;
    }
    for (const double d : dashes) {
      tarsk::DxfLinetypeElement element;
      element.length = d;
      lt.elements.push_back(std::move(element));
      lt.pattern_length += std::fabs(d);
    }
    out.add_linetype(std::move(lt));
  }
}

// The text style record a linetype mark names: the drawing's own by name, else the nameless
// record of its shape file or font, made when the drawing has none.
tarsk::Handle mark_style(const docs::LinetypeMark& m, tarsk::DxfDocument& out) {
  for (const auto& [name, style] : out.text_styles) {
    if (!m.text_style.empty() && kit::iequals_ascii(style.name, m.text_style)) return style.handle;
  }
  for (const auto& [name, style] : out.text_styles) {
    if (style.name.empty() && kit::iequals_ascii(style.font, m.style)) return style.handle;
  }
  if (m.style.empty() && m.text_style.empty()) return 0;
  tarsk::DxfTextStyle style;
  style.name = m.text_style;
  style.font = m.style;
  // A shape file's record has no name and is marked as holding shapes.
  if (m.text_style.empty()) style.flags = 1;
  out.add_text_style(std::move(style));
  for (const auto& [name, s] : out.text_styles) {
    if (kit::iequals_ascii(s.name, m.text_style) && kit::iequals_ascii(s.font, m.style)) return s.handle;
  }
  return 0;
}

// The shapes and texts of complex linetypes onto their pattern segments (group codes 74, 75,
// 340, 46, 50, 44, 45 and 9); the file holds rotations in degrees.
void export_linetype_marks(const docs::Document& doc, tarsk::DxfDocument& out) {
  constexpr std::int16_t kAbsoluteRotation = 1, kText = 2, kShape = 4, kUpright = 8;
  for (const auto& [key, marks] : doc.linetype_marks) {
    if (!marks || marks->empty()) continue;
    tarsk::DxfLinetype* lt = nullptr;
    for (auto& [name, record] : out.linetypes) {
      if (kit::utf8::to_upper(record.name) == key) lt = &record;
    }
    if (lt == nullptr) continue;
    for (const docs::LinetypeMark& m : *marks) {
      if (m.segment >= lt->elements.size()) continue;
      tarsk::DxfLinetypeElement& el = lt->elements[m.segment];
      const auto* text = std::get_if<std::string>(&m.content);
      el.element_type = static_cast<std::int16_t>((text != nullptr ? kText : kShape) |
                                                  (m.absolute_rotation ? kAbsoluteRotation : 0) | (m.upright ? kUpright : 0));
      if (text != nullptr) {
        el.text = *text;
        el.shape_number = 0;
      } else {
        el.shape_number = static_cast<std::int16_t>(std::get<std::uint16_t>(m.content));
      }
      el.scale = m.scale;
      el.rotation = m.rotation * 180.0 / std::numbers::pi;
      el.x_offset = m.x_offset;
      el.y_offset = m.y_offset;
      el.style_handle = mark_style(m, out);
    }
  }
}

void apply_text_style(const std::string& key, const docs::TextStyle& s, tarsk::DxfTextStyle& style) {
    style.name = s.name.empty() ? key : s.name;
    style.font = s.font.empty() ? std::string("txt") : s.font;
    style.big_font = s.bigfont;
    style.fixed_height = s.height;
    style.width_factor = s.width_factor;
    style.oblique_angle = s.oblique_angle;
    style.flags = s.flags;
    style.generation_flags = s.generation_flags;
    if (s.last_height > 0.0) style.last_height = s.last_height;
}

void export_text_styles(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const auto& [key, s] : doc.text_styles.styles) {
    tarsk::DxfTextStyle style;
    apply_text_style(key, s, style);
    out.add_text_style(std::move(style));
  }
}

// The properties of a block record that keeps them as plain fields.
template <class R>
tarsk::EntityCommon block_common(const R& r) {
  tarsk::EntityCommon c;
  c.layer = r.layer.empty() ? std::string("0") : r.layer;
  if (r.true_color) {
    const std::uint32_t v = *r.true_color;
    c.color = tarsk::color::TrueColor{static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                                      static_cast<std::uint8_t>(v & 0xFF)};
  } else {
    c.color = tarsk::color_from_aci(r.color);
  }
  c.lineweight = r.lineweight;
  return c;
}

template <class Q>
tarsk::DxfEntityBox block_quad(const auto& r) {
  Q q;
  q.common = block_common(r);
  q.corner1 = p3(r.corner1);
  q.corner2 = p3(r.corner2);
  q.corner3 = p3(r.corner3);
  q.corner4 = p3(r.corner4);
  return tarsk::make_entity(std::move(q));
}

// A file record kept in a block with plain properties: the record of its entity kind under the
// block's header.
template <class E, class R>
std::optional<tarsk::DxfEntityBox> kept_block_record(const R& r) {
  const E e(ent::EntityId{0}, r.record);
  std::optional<tarsk::DxfEntityBox> out = export_entity(e);
  if (out) (*out)->common_mut() = block_common(r);
  return out;
}

// A dimension inside a block keeps only its points: two make a radial dimension (centre, chord
// point), three a linear one (definition point, both extension-line origins), four or more a
// linear one whose second point is the text's middle.
std::optional<tarsk::DxfEntityBox> block_dimension(std::string_view block_name, const docs::block::Dimension& r) {
  const auto& p = r.points;
  if (p.size() < 2) {
    KIT_LOG_WARN("orvo::cad::dxf::export", "block '{}': a dimension with {} point(s) was not written (2 needed)",
                 block_name, p.size());
    return std::nullopt;
  }
  tarsk::Dimension d;
  if (p.size() == 2) {
    d = tarsk::Dimension::radius(p3(p[0]), p3(p[1]));
  } else if (p.size() == 3) {
    d = tarsk::Dimension::linear(p3(p[0]), p3(p[1]), p3(p[2]));
  } else {
    d = tarsk::Dimension::linear(p3(p[0]), p3(p[2]), p3(p[3]));
    d.text_midpoint = p3(p[1]);
  }
  d.common = block_common(r);
  d.block_name = r.block_name;
  return tarsk::make_entity(std::move(d));
}

}  // namespace

std::optional<tarsk::DxfEntityBox> block_record_entity(std::string_view block_name, const docs::BlockEntity& record) {
  if (const auto* r = std::get_if<docs::block::Dimension>(&record)) return block_dimension(block_name, *r);
  if (const auto* r = std::get_if<docs::block::Solid>(&record)) return block_quad<tarsk::Solid>(*r);
  if (const auto* r = std::get_if<docs::block::Trace>(&record)) return block_quad<tarsk::Trace>(*r);
  if (const auto* r = std::get_if<docs::block::Attrib>(&record)) {
    tarsk::AttDef a;
    a.common = block_common(*r);
    a.position = p3(r->position);
    a.height = r->height;
    a.default_value = r->value;
    a.tag = r->tag;
    a.prompt = r->prompt;
    a.flags = static_cast<std::int16_t>(r->flags);
    a.rotation = r->rotation;
    a.width_factor = r->width_factor;
    a.oblique_angle = r->oblique_angle;
    if (!r->style.empty()) a.style_name = r->style;
    a.halign = static_cast<tarsk::TextHAlign>(std::min<std::uint8_t>(r->halign, 5));
    a.valign = static_cast<tarsk::TextVAlign>(std::min<std::uint8_t>(r->valign, 3));
    return tarsk::make_entity(std::move(a));
  }
  // Whole entities kept in the block: written as their own records.
  if (const auto* r = std::get_if<kit::Box<docs::block::Acis>>(&record)) return export_entity(**r);
  if (const auto* r = std::get_if<kit::Box<docs::block::Surface>>(&record)) return export_entity(**r);
  if (const auto* r = std::get_if<docs::block::MPolygon>(&record)) return kept_block_record<ent::MPolygonEntity>(*r);
  if (const auto* r = std::get_if<docs::block::RText>(&record)) return kept_block_record<ent::RTextEntity>(*r);
  if (const auto* r = std::get_if<docs::block::ArcAlignedText>(&record)) {
    return kept_block_record<ent::ArcAlignedTextEntity>(*r);
  }
  return std::nullopt;
}

namespace {

// The first record each entity was written as, by entity id: what a group names.
using FirstRecords = std::unordered_map<std::uint64_t, tarsk::DxfEntity*>;

// Objects that records of the export point at: the image definitions and the multiline styles.
// Records take their handles once every kept handle of the drawing is known.
struct ObjectPlan {
  struct ImageDef {
    std::string path;
    double width_px = 0.0, height_px = 0.0, pixel_u = 1.0, pixel_v = 1.0;
    std::vector<tarsk::Image*> users;
  };
  struct MLineStyle {
    std::string name;
    std::vector<double> offsets;
    std::vector<tarsk::MLine*> users;
  };
  struct UnderlayDef {
    tarsk::UnderlayType type = tarsk::UnderlayType::Pdf;
    std::string file, sheet;
    std::vector<tarsk::Underlay*> users;
  };
  std::vector<ImageDef> images;
  std::map<std::string, std::size_t> image_by_path;
  std::vector<MLineStyle> mline_styles;
  std::map<std::string, std::size_t> mline_style_by_name;  // upper-cased
  // An XCLIP boundary: the reference's record, the boundary in the world and the world-to-block
  // transform (three rows of four).
  struct Clip {
    tarsk::Insert* record = nullptr;
    std::vector<ent::Point2> world;
    std::array<double, 12> inverse{};
  };
  std::vector<UnderlayDef> underlays;
  std::map<std::tuple<int, std::string, std::string>, std::size_t> underlay_by_sheet;
  std::vector<Clip> clips;

  const std::vector<core::document::LayerState>* layer_states = nullptr;
  // Bodies kept apart from their records (release 2013 and later).
  bool acds = false;
  struct Body {
    tarsk::DxfEntity* record = nullptr;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Body> bodies;

  // The centre-mark settings, which travel as dictionary variables. Settings at their defaults
  // alone do not call for an objects section of the export's own (an open gives them back).
  const docs::DrawingSettings* settings = nullptr;
  bool settings_differ() const {
    return settings != nullptr && (settings->centerexe != 3.5 || settings->centerltscale != 1.0 || !settings->centermarkexe);
  }

  // The drawing's own multiline and table styles, its summary and the gaps of broken dimensions.
  const std::map<std::string, docs::MLineStyle>* own_mline_styles = nullptr;
  const std::map<std::string, docs::TableStyle>* table_styles = nullptr;
  std::vector<tarsk::RawPair> dwgprops;
  struct Breaks {
    tarsk::DxfEntity* record = nullptr;
    std::vector<std::pair<ent::Point2, ent::Point2>> gaps;
  };
  std::vector<Breaks> breaks;
  // Handles the drawing gave its styles, kept where nothing else holds them: "M:" and the
  // upper-cased multiline style name, "T:" and the table style name.
  std::map<std::string, tarsk::Handle> kept_handles;
  // A file's "Standard" multiline style alone is what the writer makes anyway.
  bool has_own_mline_styles() const {
    return own_mline_styles != nullptr &&
           std::any_of(own_mline_styles->begin(), own_mline_styles->end(), [](const auto& kv) { return kv.first != "STANDARD"; });
  }

  bool empty() const {
    return images.empty() && mline_styles.empty() && underlays.empty() && clips.empty() && bodies.empty() &&
           (layer_states == nullptr || layer_states->empty()) && !settings_differ() && !has_own_mline_styles() &&
           (table_styles == nullptr || table_styles->empty()) && dwgprops.empty() && breaks.empty();
  }
};

// The modeler pairs of a solid or surface record, whichever kind it is.
std::vector<tarsk::RawPair>* modeler_pairs(tarsk::DxfEntity& r) {
  if (auto* x = tarsk::entity_cast<tarsk::Solid3D>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::Region>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::Body>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::Surface>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::PlaneSurface>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::ExtrudedSurface>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::RevolvedSurface>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::SweptSurface>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::LoftedSurface>(r)) return &x->raw_modeler_data;
  if (auto* x = tarsk::entity_cast<tarsk::NurbSurface>(r)) return &x->raw_modeler_data;
  return nullptr;
}

// A 3D solid or surface with a binary body, for a release that keeps bodies apart: the record
// points at the section, which gets the bytes. None for anything else.
std::optional<tarsk::DxfEntityBox> export_body_apart(const ent::Entity& e, ObjectPlan& plan) {
  const std::vector<std::uint8_t>* bytes = nullptr;
  std::string guid;
  bool solid = false;
  if (const auto* a = ent::entity_cast<ent::AcisEntity>(e)) {
    // Regions and bodies too: a 2013 file keeps every ACIS body apart.
    if (!a->record.acis_data.empty()) return std::nullopt;
    bytes = &a->record.raw_modeler_data;
    guid = a->record.acis_guid;
    solid = a->record.kind == ent::AcisRecordKind::Solid3D;
  } else if (const auto* s = ent::entity_cast<ent::SurfaceEntity>(e)) {
    if (!s->surface.acis_data.empty()) return std::nullopt;
    bytes = &s->surface.raw_modeler_data;
  }
  if (bytes == nullptr || bytes->empty()) return std::nullopt;
  std::optional<tarsk::DxfEntityBox> box = export_entity(e);
  std::vector<tarsk::RawPair>* pairs = box ? modeler_pairs(**box) : nullptr;
  if (pairs == nullptr) return box;
  if (guid.empty()) guid = "{00000000-0000-0000-0000-000000000000}";
  *pairs = pairs_for_acds(*pairs, guid);
  if (solid) pairs->push_back({100, "AcDb3dSolid"});
  plan.bodies.push_back({box->get(), *bytes});
  return box;
}

std::optional<tarsk::DxfEntityBox> export_with_objects(const ent::Entity& e, ObjectPlan& plan) {
  if (const auto* image = ent::entity_cast<ent::Image>(e)) {
    tarsk::DxfEntityBox box = image_record(*image, 0);
    if (!image->file_path.empty()) {
      auto [it, fresh] = plan.image_by_path.try_emplace(image->file_path, plan.images.size());
      if (fresh) {
        ObjectPlan::ImageDef def;
        def.path = image->file_path;
        def.width_px = image->width_px;
        def.height_px = image->height_px;
        def.pixel_u = std::hypot(image->u_vector.x, image->u_vector.y);
        def.pixel_v = std::hypot(image->v_vector.x, image->v_vector.y);
        plan.images.push_back(std::move(def));
      }
      plan.images[it->second].users.push_back(tarsk::entity_cast<tarsk::Image>(*box));
    }
    return box;
  }
  if (const auto* m = ent::entity_cast<ent::MLine>(e)) {
    if (m->vertices.empty()) return std::nullopt;
    tarsk::DxfEntityBox box = mline_record(*m, 0);
    const std::string name = m->style_name.empty() ? std::string("Standard") : m->style_name;
    auto [it, fresh] = plan.mline_style_by_name.try_emplace(kit::utf8::to_upper(name), plan.mline_styles.size());
    if (fresh) {
      ObjectPlan::MLineStyle style;
      style.name = name;
      style.offsets = m->element_offsets;
      if (style.offsets.empty()) style.offsets = {0.5, -0.5};
      plan.mline_styles.push_back(std::move(style));
    }
    plan.mline_styles[it->second].users.push_back(tarsk::entity_cast<tarsk::MLine>(*box));
    return box;
  }
  if (const auto* in = ent::entity_cast<ent::Insert>(e); in != nullptr && in->clip_enabled && in->clip_boundary.size() >= 2) {
    std::optional<tarsk::DxfEntityBox> box = export_entity(e);
    auto* record = box ? tarsk::entity_cast<tarsk::Insert>(**box) : nullptr;
    const auto polygon = ent::clip_boundary_polygon(in->clip_boundary, in->clip_polygonal);
    if (record == nullptr || !polygon || polygon->size() < 2) return box;
    ObjectPlan::Clip clip;
    clip.record = record;
    const double angle = in->rotation * 0.017453292519943295;
    const double c = std::cos(angle), s = std::sin(angle);
    const double sx = std::fabs(in->x_scale) < 1e-12 ? 1.0 : in->x_scale;
    const double sy = std::fabs(in->y_scale) < 1e-12 ? 1.0 : in->y_scale;
    const double bx = in->insertion_point.x, by = in->insertion_point.y;
    for (const ent::Point2& p : *polygon) {
      const double x = p.x * sx, y = p.y * sy;
      clip.world.push_back({bx + c * x - s * y, by + s * x + c * y});
    }
    clip.inverse = {c / sx, s / sx, 0.0, -(c * bx + s * by) / sx, -s / sy, c / sy, 0.0, (s * bx - c * by) / sy,
                    0.0, 0.0, 1.0, 0.0};
    plan.clips.push_back(std::move(clip));
    return box;
  }
  if (plan.acds) {
    if (auto body = export_body_apart(e, plan)) return body;
  }
  if (const auto* u = ent::entity_cast<ent::UnderlayEntity>(e)) {
    std::optional<tarsk::DxfEntityBox> box = export_entity(e);
    auto* record = box ? tarsk::entity_cast<tarsk::Underlay>(**box) : nullptr;
    if (record == nullptr) return box;
    // The reference is nothing without its definition: one per sheet, made with the objects.
    const auto key = std::tuple{static_cast<int>(record->underlay_type), u->definition_file, u->definition_sheet};
    auto [it, fresh] = plan.underlay_by_sheet.try_emplace(key, plan.underlays.size());
    if (fresh) plan.underlays.push_back({record->underlay_type, u->definition_file, u->definition_sheet, {}});
    plan.underlays[it->second].users.push_back(record);
    record->definition_handle = 0;
    return box;
  }
  if (const auto* d = ent::entity_cast<ent::Dimension>(e); d != nullptr && !d->breaks.empty()) {
    std::optional<tarsk::DxfEntityBox> box = export_entity(e);
    if (box) plan.breaks.push_back({box->get(), d->breaks});
    return box;
  }
  return export_entity(e);
}

// Kinds that travel as tagged carriers give the records of their carriers.
std::vector<tarsk::DxfEntityBox> export_all_with_objects(const ent::Entity& e, ObjectPlan& plan) {
  std::vector<tarsk::DxfEntityBox> out;
  if (auto carriers = tagged_carriers(e)) {
    for (const std::unique_ptr<ent::Entity>& c : *carriers) {
      for (tarsk::DxfEntityBox& r : export_all_with_objects(*c, plan)) out.push_back(std::move(r));
    }
    return out;
  }
  if (auto record = export_with_objects(e, plan)) out.push_back(std::move(*record));
  return out;
}

tarsk::LayoutData space_layout(std::string name, std::int16_t tab, tarsk::Handle record) {
  tarsk::LayoutData d;
  d.name = std::move(name);
  d.tab_order = tab;
  d.paper_width = 210.0;
  d.paper_height = 297.0;
  d.margin_left = d.margin_bottom = d.margin_right = d.margin_top = 0.0;
  d.limits_max = {420.0, 297.0, 0.0};
  d.extents_min = {1e20, 1e20, 1e20};
  d.extents_max = {-1e20, -1e20, -1e20};
  d.block_record_handle = record;
  return d;
}

// The centre-mark settings as DICTIONARYVAR objects of the variable dictionary.
void add_dictionary_variables(const docs::DrawingSettings& settings, tarsk::Handle dictionary, tarsk::Handle root,
                              tarsk::DxfDocument& doc) {
  const std::pair<const char*, std::string> values[] = {
      {"CENTEREXE", fmt::format("{:.6f}", settings.centerexe)},
      {"CENTERLTSCALE", fmt::format("{:.6f}", settings.centerltscale)},
      {"CENTERMARKEXE", settings.centermarkexe ? "1" : "0"},
  };
  std::vector<tarsk::DictionaryEntry> entries;
  std::vector<tarsk::DxfObject> records;
  for (const auto& [name, value] : values) {
    tarsk::DxfObject o;
    o.object_type = "DICTIONARYVAR";
    o.handle = doc.next_handle++;
    o.owner_handle = dictionary;
    o.record = tarsk::DxfObject::Generic{{{100, "DictionaryVariables"}, {280, "0"}, {1, value}}};
    entries.push_back({name, o.handle});
    records.push_back(std::move(o));
  }
  doc.objects.add(tarsk::DxfObject::dictionary(dictionary, root, std::move(entries), 0));
  for (tarsk::DxfObject& o : records) doc.objects.add(std::move(o));
  tarsk::DxfClass c;
  c.record_name = "DICTIONARYVAR";
  c.cpp_class_name = "AcDbDictionaryVar";
  c.app_name = "ObjectDBX Classes";
  tarsk::DxfDocument::add_class(doc.classes, std::move(c));
}

// A number as a filter writes it: integral values with one decimal place.
std::string filter_number(double v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) return fmt::format("{:.1f}", v);
  return fmt::format("{}", v);
}

// Each clipped reference's extension dictionary, its ACAD_FILTER dictionary and the
// SPATIAL_FILTER with the boundary in the world, the inverse block transform and an identity
// clip transform.
void add_clip_filters(ObjectPlan& plan, tarsk::DxfDocument& doc) {
  if (plan.clips.empty()) return;
  auto take = [&] { return doc.next_handle++; };
  for (ObjectPlan::Clip& clip : plan.clips) {
    tarsk::EntityCommon& c = clip.record->common;
    if (c.handle == 0) c.handle = take();
    const tarsk::Handle d = take(), f = take(), s = take();
    c.xdictionary_handle = d;
    doc.objects.add(tarsk::DxfObject::dictionary(d, c.handle, {{"ACAD_FILTER", f}}, 0));
    doc.objects.add(tarsk::DxfObject::dictionary(f, d, {{"SPATIAL", s}}, 0));
    std::vector<tarsk::RawPair> pairs{{100, "AcDbFilter"}, {100, "AcDbSpatialFilter"},
                                      {70, std::to_string(clip.world.size())}};
    for (const ent::Point2& p : clip.world) {
      pairs.push_back({10, filter_number(p.x)});
      pairs.push_back({20, filter_number(p.y)});
    }
    for (const auto& [code, value] : std::initializer_list<std::pair<std::int32_t, const char*>>{
             {210, "0.0"}, {220, "0.0"}, {230, "1.0"}, {11, "0.0"}, {21, "0.0"}, {31, "0.0"}, {71, "1"}, {72, "0"}, {73, "0"}}) {
      pairs.push_back({code, value});
    }
    for (const double m : clip.inverse) pairs.push_back({40, filter_number(m)});
    for (const double m : {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0}) pairs.push_back({40, filter_number(m)});
    tarsk::DxfObject o;
    o.object_type = "SPATIAL_FILTER";
    o.handle = s;
    o.owner_handle = f;
    o.record = tarsk::DxfObject::Generic{std::move(pairs)};
    doc.objects.add(std::move(o));
  }
  tarsk::DxfClass filter_class;
  filter_class.record_name = "SPATIAL_FILTER";
  filter_class.cpp_class_name = "AcDbSpatialFilter";
  filter_class.app_name = "ObjectDBX Classes";
  tarsk::DxfDocument::add_class(doc.classes, std::move(filter_class));
}

struct UnderlayNames {
  const char* dictionary;
  const char* object;
  const char* cpp_class;
};
UnderlayNames underlay_names(std::size_t kind) {
  switch (kind) {
    case 1: return {"ACAD_DWFDEFINITIONS", "DWFDEFINITION", "AcDbDwfDefinition"};
    case 2: return {"ACAD_DGNDEFINITIONS", "DGNDEFINITION", "AcDbDgnDefinition"};
    default: return {"ACAD_PDFDEFINITIONS", "PDFDEFINITION", "AcDbPdfDefinition"};
  }
}

// The definitions the underlays name, each in its kind's dictionary under "<file stem>-<sheet>".
void add_underlay_definitions(ObjectPlan& plan, const std::array<tarsk::Handle, 3>& dicts, tarsk::Handle root,
                              tarsk::DxfDocument& doc) {
  std::array<std::vector<tarsk::DictionaryEntry>, 3> entries;
  std::vector<tarsk::DxfObject> definitions;
  std::set<std::string> names;
  for (ObjectPlan::UnderlayDef& def : plan.underlays) {
    const std::size_t kind = static_cast<std::size_t>(def.type) % 3;
    const tarsk::Handle h = doc.next_handle++;
    std::string stem = std::filesystem::path(std::u8string(def.file.begin(), def.file.end())).stem().string();
    if (stem.empty() || !kit::utf8::is_valid(stem)) stem = "underlay";
    const std::string base = def.sheet.empty() ? stem : fmt::format("{}-{}", stem, def.sheet);
    std::string name = base;
    for (int n = 2; !names.insert(fmt::format("{}/{}", kind, kit::utf8::to_upper(name))).second; ++n) {
      name = fmt::format("{}_{}", base, n);
    }
    entries[kind].push_back({name, h});
    tarsk::DxfObject o;
    o.object_type = underlay_names(kind).object;
    o.handle = h;
    o.owner_handle = dicts[kind];
    o.record = tarsk::DxfObject::Generic{{{100, "AcDbUnderlayDefinition"}, {1, def.file}, {2, def.sheet}}};
    definitions.push_back(std::move(o));
    for (tarsk::Underlay* u : def.users) u->definition_handle = h;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (dicts[k] == 0) continue;
    doc.objects.add(tarsk::DxfObject::dictionary(dicts[k], root, std::move(entries[k]), 0));
    tarsk::DxfClass c;
    c.record_name = underlay_names(k).object;
    c.cpp_class_name = underlay_names(k).cpp_class;
    c.app_name = "ObjectDBX Classes";
    c.proxy_flags = 1153;
    tarsk::DxfDocument::add_class(doc.classes, std::move(c));
  }
  for (tarsk::DxfObject& o : definitions) doc.objects.add(std::move(o));
}

// The drawing's named groups as GROUP records naming their members' records; members without a
// record handle of their own get one now. Groups with no written member are left out.
std::vector<tarsk::DxfObject> group_objects(const docs::Document& doc, const FirstRecords& firsts, tarsk::DxfDocument& out) {
  std::vector<tarsk::DxfObject> records;
  for (const auto& [name, ids] : doc.groups) {
    tarsk::DxfObject::Group g;
    g.name = name;
    for (const docs::EntityId id : ids) {
      const auto it = firsts.find(id.value);
      if (it == firsts.end()) continue;
      tarsk::EntityCommon& c = it->second->common_mut();
      if (c.handle == 0) c.handle = out.next_handle++;
      g.entity_handles.push_back(c.handle);
    }
    if (g.entity_handles.empty() || name.empty()) continue;
    tarsk::DxfObject o;
    o.object_type = "GROUP";
    o.record = std::move(g);
    records.push_back(std::move(o));
  }
  return records;
}

// The nearest palette colour (1 to 255) of a colour; 0 (by block) for none.
std::int16_t palette_number(const std::optional<docs::TableRgb>& rgb) {
  if (!rgb) return 0;
  const auto& palette = docs::aci_palette();
  std::size_t best = 7;
  long best_distance = -1;
  for (std::size_t i = 1; i < 256; ++i) {
    long d = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const long delta = long{palette[i][k]} - long{(*rgb)[k]};
      d += delta * delta;
    }
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return static_cast<std::int16_t>(best);
}

// A table style as the pairs of a TABLESTYLE record: margins, then the data, title and header
// cell groups (text style, height, middle-row attachment, text and fill colours, six borders).
tarsk::DxfObject::TableStyle table_style_record(const docs::TableStyle& style) {
  tarsk::DxfObject::TableStyle record;
  record.description = style.description;
  record.horizontal_margin = record.vertical_margin = style.cell_margin;
  std::vector<tarsk::RawPair>& p = record.pairs;
  const auto num = [](double v) { return fmt::format("{}", v); };
  p = {{3, caret_encoded(style.description)}, {70, "0"}, {71, "0"}, {40, num(style.cell_margin)},
       {41, num(style.cell_margin)}, {280, "0"}, {281, "0"}};
  // Border widths are screen pixels at 96 per inch; the file holds hundredths of a millimetre.
  const std::string weight = style.border_width == 1.0f
                                 ? std::string("-2")
                                 : std::to_string(std::lround(static_cast<double>(style.border_width) * 2540.0 / 96.0));
  const std::string visible = style.border_mode == 3 ? "1" : "0";
  const std::string border_color = std::to_string(palette_number(style.border_color));
  const auto cell = [&](double height, const std::optional<docs::TableRgb>& text, const std::optional<docs::TableRgb>& fill,
                        std::uint8_t alignment) {
    p.push_back({7, style.text_style.empty() ? std::string("Standard") : style.text_style});
    p.push_back({140, num(height)});
    p.push_back({170, std::to_string(4 + std::min<int>(alignment, 2))});
    p.push_back({62, std::to_string(palette_number(text))});
    p.push_back({63, std::to_string(fill ? palette_number(fill) : 7)});
    p.push_back({283, fill ? "1" : "0"});
    for (std::int32_t i = 0; i < 6; ++i) p.push_back({274 + i, weight});
    for (std::int32_t i = 0; i < 6; ++i) p.push_back({284 + i, visible});
    for (std::int32_t i = 0; i < 6; ++i) p.push_back({64 + i, border_color});
  };
  cell(style.data_text_height, style.data_text_color, style.data_fill_color, style.data_alignment);
  cell(style.title_text_height, style.title_text_color, style.title_fill_color, style.title_alignment);
  cell(style.header_text_height, style.header_text_color, style.header_fill_color, style.header_alignment);
  return record;
}

// A broken dimension's gaps as a BREAKDATA record naming the dimension, one point reference
// (type 2: two points bounding the gap) per gap.
std::vector<tarsk::RawPair> break_data_pairs(tarsk::Handle dimension, const ObjectPlan::Breaks& b) {
  std::vector<tarsk::RawPair> p{{100, "AcDbBreakData"}, {330, fmt::format("{:X}", dimension)},
                                {90, std::to_string(b.gaps.size())}};
  for (const auto& [from, to] : b.gaps) {
    for (const tarsk::RawPair& q : std::initializer_list<tarsk::RawPair>{
             {100, "AcDbBreakPointRef"}, {90, "0"}, {71, "2"}, {10, filter_number(from.x)}, {20, filter_number(from.y)},
             {11, filter_number(to.x)}, {21, filter_number(to.y)}}) {
      p.push_back(q);
    }
  }
  return p;
}

void add_object_class(tarsk::DxfDocument& doc, const char* record, const char* cpp_class) {
  tarsk::DxfClass c;
  c.record_name = record;
  c.cpp_class_name = cpp_class;
  c.app_name = "ObjectDBX Classes";
  tarsk::DxfDocument::add_class(doc.classes, std::move(c));
}

// The objects section of a drawing whose records point at objects: root dictionary, groups, the
// model and paper layouts, the multiline styles ("Standard" always) and the image definitions.
// A drawing without such records leaves the section to the writer's defaults.
void add_planned_objects(ObjectPlan& plan, std::vector<tarsk::DxfObject> group_records, tarsk::DxfDocument& doc) {
  if (plan.empty()) {
    // The writer makes the objects section itself, with these groups in it.
    for (tarsk::DxfObject& g : group_records) doc.objects.add(std::move(g));
    return;
  }
  auto take = [&] { return doc.next_handle++; };
  tarsk::ObjectTable& objects = doc.objects;
  objects = {};
  const tarsk::Handle root = take(), groups = take(), layouts = take(), styles = take();
  const tarsk::Handle image_dict = plan.images.empty() ? 0 : take();
  std::vector<tarsk::DictionaryEntry> root_entries{{"ACAD_GROUP", groups}, {"ACAD_LAYOUT", layouts}, {"ACAD_MLINESTYLE", styles}};
  if (image_dict != 0) root_entries.push_back({"ACAD_IMAGE_DICT", image_dict});
  // One dictionary per underlay kind in use: PDF, DWF, DGN.
  std::array<tarsk::Handle, 3> underlay_dicts{0, 0, 0};
  for (const ObjectPlan::UnderlayDef& def : plan.underlays) {
    tarsk::Handle& h = underlay_dicts[static_cast<std::size_t>(def.type) % 3];
    if (h == 0) h = take();
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (underlay_dicts[k] != 0) root_entries.push_back({underlay_names(k).dictionary, underlay_dicts[k]});
  }
  const bool with_states = plan.layer_states != nullptr && !plan.layer_states->empty();
  const tarsk::Handle states_dict = with_states ? take() : 0;
  if (with_states) root_entries.push_back({"ACAD_ORVO_LAYERSTATES", states_dict});
  const tarsk::Handle variables = plan.settings != nullptr ? take() : 0;
  if (variables != 0) root_entries.push_back({"AcDbVariableDictionary", variables});
  const bool with_table_styles = plan.table_styles != nullptr && !plan.table_styles->empty();
  const tarsk::Handle table_styles = with_table_styles ? take() : 0;
  if (with_table_styles) root_entries.push_back({"ACAD_TABLESTYLE", table_styles});
  const tarsk::Handle dwgprops = plan.dwgprops.empty() ? 0 : take();
  if (dwgprops != 0) root_entries.push_back({"DWGPROPS", dwgprops});
  const tarsk::Handle breaks = plan.breaks.empty() ? 0 : take();
  if (breaks != 0) root_entries.push_back({"ACAD_ORVO_DIMBREAKS", breaks});
  objects.push_dictionary(std::move(root_entries), root, 0, 0);
  std::vector<tarsk::DictionaryEntry> group_entries;
  for (tarsk::DxfObject& g : group_records) {
    g.handle = take();
    g.owner_handle = groups;
    group_entries.push_back({g.as<tarsk::DxfObject::Group>()->name, g.handle});
  }
  objects.add(tarsk::DxfObject::dictionary(groups, root, std::move(group_entries), 0));
  for (tarsk::DxfObject& g : group_records) objects.add(std::move(g));

  // The space block records get their handles here so that the layouts can name them.
  tarsk::Handle model_record = 0, paper_record = 0;
  for (auto& [name, block] : doc.blocks) {
    if (kit::iequals_ascii(name, "*Model_Space")) block.owner_handle = model_record = take();
    if (kit::iequals_ascii(name, "*Paper_Space")) block.owner_handle = paper_record = take();
  }
  const tarsk::Handle model_layout = take(), paper_layout = take();
  objects.add(tarsk::DxfObject::dictionary(layouts, root, {{"Layout1", paper_layout}, {"Model", model_layout}}, 0));
  for (auto [handle, data] : {std::pair{model_layout, space_layout("Model", 0, model_record)},
                              std::pair{paper_layout, space_layout("Layout1", 1, paper_record)}}) {
    objects.add(tarsk::DxfObject::layout(handle, layouts, std::move(data)));
  }

  // The drawing's own styles, those no multiline names included, are written as they are.
  std::map<std::string, const docs::MLineStyle*> own;
  if (plan.own_mline_styles != nullptr) {
    for (const auto& [key, style] : *plan.own_mline_styles) {
      const std::string upper = kit::utf8::to_upper(style.name.empty() ? key : style.name);
      own.emplace(upper, &style);
      if (plan.mline_style_by_name.try_emplace(upper, plan.mline_styles.size()).second) {
        plan.mline_styles.push_back({style.name.empty() ? key : style.name, {}, {}});
      }
    }
  }
  if (!plan.mline_style_by_name.contains("STANDARD")) {
    plan.mline_style_by_name["STANDARD"] = plan.mline_styles.size();
    plan.mline_styles.push_back({"Standard", {0.5, -0.5}, {}});
  }
  std::vector<tarsk::DictionaryEntry> style_entries;
  std::vector<tarsk::DxfObject> style_objects;
  for (ObjectPlan::MLineStyle& style : plan.mline_styles) {
    const std::string upper = kit::utf8::to_upper(style.name);
    const auto kept = plan.kept_handles.find("M:" + upper);
    const tarsk::Handle h = kept != plan.kept_handles.end() ? kept->second : take();
    style_entries.push_back({style.name, h});
    tarsk::DxfObject::MLineStyle record;
    if (const auto it = own.find(upper); it != own.end()) {
      record = it->second->to_dxf();
      record.name = style.name;
      style.offsets.clear();
      for (const tarsk::MLineStyleElement& e : record.elements) style.offsets.push_back(e.offset);
    } else {
      record.name = style.name;
      for (const double offset : style.offsets) record.elements.push_back({"BYLAYER", offset, 256});
    }
    tarsk::DxfObject o;
    o.object_type = "MLINESTYLE";
    o.handle = h;
    o.owner_handle = styles;
    o.record = std::move(record);
    style_objects.push_back(std::move(o));
    for (tarsk::MLine* m : style.users) {
      m->style_handle = h;
      m->num_style_elements = static_cast<std::int16_t>(style.offsets.size());
    }
  }
  objects.add(tarsk::DxfObject::dictionary(styles, root, std::move(style_entries), 0));
  for (tarsk::DxfObject& o : style_objects) objects.add(std::move(o));

  if (with_table_styles) {
    std::vector<tarsk::DictionaryEntry> entries;
    std::vector<tarsk::DxfObject> records;
    std::unordered_set<tarsk::Handle> written;
    tarsk::Handle standard = 0;
    for (const auto& [name, style] : *plan.table_styles) {
      tarsk::DxfObject o;
      o.object_type = "TABLESTYLE";
      const auto kept = plan.kept_handles.find("T:" + name);
      o.handle = kept != plan.kept_handles.end() ? kept->second : take();
      o.owner_handle = table_styles;
      o.record = table_style_record(style);
      entries.push_back({name, o.handle});
      written.insert(o.handle);
      if (standard == 0 || kit::iequals_ascii(name, "Standard")) standard = o.handle;
      records.push_back(std::move(o));
    }
    objects.add(tarsk::DxfObject::dictionary(table_styles, root, std::move(entries), 0));
    for (tarsk::DxfObject& o : records) objects.add(std::move(o));
    add_object_class(doc, "TABLESTYLE", "AcDbTableStyle");
    // A table naming a style the file does not hold takes the standard one.
    auto point = [&](std::vector<tarsk::DxfEntityBox>& list) {
      for (tarsk::DxfEntityBox& e : list) {
        auto* t = tarsk::entity_cast<tarsk::Table>(*e);
        if (t != nullptr && !written.contains(t->table_style_handle)) t->table_style_handle = standard;
      }
    };
    point(doc.entities);
    point(doc.paper_space_entities);
    for (auto& [name, block] : doc.blocks) point(block.entities);
  }
  if (dwgprops != 0) {
    tarsk::DxfObject o;
    o.object_type = "XRECORD";
    o.handle = dwgprops;
    o.owner_handle = root;
    o.record = tarsk::DxfObject::XRecord{std::move(plan.dwgprops), 1};
    objects.add(std::move(o));
  }
  if (breaks != 0) {
    std::vector<tarsk::DictionaryEntry> entries;
    std::vector<tarsk::DxfObject> records;
    for (const ObjectPlan::Breaks& b : plan.breaks) {
      tarsk::EntityCommon& c = b.record->common_mut();
      if (c.handle == 0) c.handle = take();
      tarsk::DxfObject o;
      o.object_type = "BREAKDATA";
      o.handle = take();
      o.owner_handle = breaks;
      o.record = tarsk::DxfObject::Generic{break_data_pairs(c.handle, b)};
      entries.push_back({fmt::format("{:X}", c.handle), o.handle});
      records.push_back(std::move(o));
    }
    objects.add(tarsk::DxfObject::dictionary(breaks, root, std::move(entries), 0));
    for (tarsk::DxfObject& o : records) objects.add(std::move(o));
    add_object_class(doc, "BREAKDATA", "AcDbBreakData");
  }

  add_underlay_definitions(plan, underlay_dicts, root, doc);
  add_clip_filters(plan, doc);
  if (variables != 0) add_dictionary_variables(*plan.settings, variables, root, doc);
  if (!plan.bodies.empty()) {
    std::vector<AcdsBody> bodies;
    for (ObjectPlan::Body& b : plan.bodies) {
      tarsk::EntityCommon& c = b.record->common_mut();
      if (c.handle == 0) c.handle = take();
      bodies.push_back({c.handle, std::move(b.bytes)});
    }
    doc.acdsdata_raw = acdsdata_section_text(std::move(bodies));
  }
  if (with_states) {
    // One XRECORD per saved layer state, keyed by its name.
    std::vector<tarsk::DictionaryEntry> entries;
    std::vector<tarsk::DxfObject> records;
    for (const core::document::LayerState& state : *plan.layer_states) {
      tarsk::DxfObject o;
      o.object_type = "XRECORD";
      o.handle = take();
      o.owner_handle = states_dict;
      o.record = tarsk::DxfObject::XRecord{layer_state_pairs(state), 1};
      entries.push_back({state.name, o.handle});
      records.push_back(std::move(o));
    }
    objects.add(tarsk::DxfObject::dictionary(states_dict, root, std::move(entries), 0));
    for (tarsk::DxfObject& o : records) objects.add(std::move(o));
    KIT_LOG_DEBUG("orvo::cad::dxf::export", "Exported {} layer states", records.size());
  }
  if (image_dict == 0) return;
  std::vector<tarsk::DictionaryEntry> image_entries;
  std::vector<tarsk::DxfObject> image_objects;
  std::set<std::string> names;
  for (ObjectPlan::ImageDef& def : plan.images) {
    const tarsk::Handle h = take();
    // The dictionary names each picture by its file's stem, made unique.
    std::string stem = std::filesystem::path(std::u8string(def.path.begin(), def.path.end())).stem().string();
    if (stem.empty() || !kit::utf8::is_valid(stem)) stem = "image";
    std::string name = stem;
    for (int n = 2; !names.insert(kit::utf8::to_upper(name)).second; ++n) name = fmt::format("{}_{}", stem, n);
    image_entries.push_back({name, h});
    tarsk::DxfObject o;
    o.object_type = "IMAGEDEF";
    o.handle = h;
    o.owner_handle = image_dict;
    o.record = tarsk::DxfObject::ImageDef{def.path, def.width_px, def.height_px, def.pixel_u, def.pixel_v, 0, 0, true};
    image_objects.push_back(std::move(o));
    for (tarsk::Image* image : def.users) image->image_def_handle = h;
  }
  objects.add(tarsk::DxfObject::dictionary(image_dict, root, std::move(image_entries), 0));
  for (tarsk::DxfObject& o : image_objects) objects.add(std::move(o));
  tarsk::DxfClass image_def_class;
  image_def_class.record_name = "IMAGEDEF";
  image_def_class.cpp_class_name = "AcDbRasterImageDef";
  image_def_class.app_name = "ISM";
  tarsk::DxfDocument::add_class(doc.classes, std::move(image_def_class));
}

// Every application whose extended data a record carries, registered so that readers accept it.
void register_xdata_apps(tarsk::DxfDocument& doc) {
  std::set<std::string> names;
  auto collect = [&](const std::vector<tarsk::DxfEntityBox>& list) {
    for (const tarsk::DxfEntityBox& e : list) {
      for (const tarsk::XDataBlock& b : e->common().xdata.blocks) {
        if (!b.app_name.empty()) names.insert(b.app_name);
      }
    }
  };
  collect(doc.entities);
  collect(doc.paper_space_entities);
  for (const auto& [name, block] : doc.blocks) collect(block.entities);
  for (const std::string& name : names) {
    bool known = false;
    for (const auto& [key, app] : doc.app_ids) known = known || kit::iequals_ascii(app.name, name);
    if (known) continue;
    tarsk::DxfAppId app;
    app.name = name;
    doc.add_appid(std::move(app));
  }
}

// Extended-data handles of a drawing read from a file may name objects of that file which the
// export does not write; a handle that names nothing in the new file is set to 0.
void null_dangling_xdata_handles(const docs::Document& doc, tarsk::DxfDocument& out) {
  bool from_file = false;
  auto look = [&](const docs::EntityMap& map) {
    for (const auto& [id, e] : map) from_file = from_file || (e && !kit::utf8::trim(e->properties().handle).empty());
  };
  look(doc.entities());
  look(doc.paper_entities);
  for (const auto& [layout, map] : doc.layout_entities) look(map);
  if (!from_file) return;
  std::unordered_set<tarsk::Handle> known;
  for (const auto* list : {&out.entities, &out.paper_space_entities}) {
    for (const tarsk::DxfEntityBox& e : *list) known.insert(e->common().handle);
  }
  auto add_table = [&](const auto& map) {
    for (const auto& [name, record] : map) known.insert(record.handle);
  };
  add_table(out.layers);
  add_table(out.text_styles);
  add_table(out.linetypes);
  add_table(out.dim_styles);
  add_table(out.app_ids);
  add_table(out.block_records);
  std::uint64_t nulled = 0;
  for (auto* list : {&out.entities, &out.paper_space_entities}) {
    for (tarsk::DxfEntityBox& e : *list) {
      for (tarsk::XDataBlock& block : e->common_mut().xdata.blocks) {
        for (tarsk::XDataValue& v : block.values) {
          auto* h = std::get_if<tarsk::xdata::Handle>(&v);
          if (h != nullptr && h->value != 0 && !known.contains(h->value)) {
            h->value = 0;
            ++nulled;
          }
        }
      }
    }
  }
  if (nulled > 0) {
    KIT_LOG_INFO("orvo::cad::dxf::export", "[DXF export] {} XDATA handle(s) had no counterpart in the file and were nulled",
                 nulled);
  }
}

bool is_space_block(std::string_view name) {
  return kit::iequals_ascii(name, "*Model_Space") || kit::iequals_ascii(name, "*Paper_Space") ||
         (name.size() > 12 && kit::iequals_ascii(name.substr(0, 12), "*Paper_Space"));
}

void export_blocks(const docs::Document& doc, ObjectPlan& plan, ExportedDxf& out) {
  for (const auto& [name, def] : doc.blocks) {
    if (is_space_block(name)) continue;
    tarsk::DxfBlock block;
    block.name = def.name.empty() ? name : def.name;
    block.base_point = p3(def.base_point);
    block.description = def.description;
    block.xref_path = def.xref_path;
    if (def.is_xref) block.flags = static_cast<std::int16_t>(block.flags | 4 | (def.is_overlay ? 8 : 0));
    if (name.starts_with('*')) block.flags = static_cast<std::int16_t>(block.flags | 1);
    for (std::size_t i = 0; i < def.entities.size(); ++i) {
      const std::unique_ptr<ent::Entity> live = doc.block_sub_entity(name, i);
      // Records a block hides (a dynamic block's other states) stay hidden in the file.
      if (live != nullptr && !def.is_shown(i)) live->properties_mut().visible = false;
      // Bodies inside blocks go apart like those of the spaces.
      const ent::Entity* body = nullptr;
      if (const auto* r = std::get_if<kit::Box<docs::block::Acis>>(&def.entities[i])) body = &**r;
      if (const auto* r = std::get_if<kit::Box<docs::block::Surface>>(&def.entities[i])) body = &**r;
      if (body != nullptr && plan.acds) {
        if (auto record = export_body_apart(*body, plan)) {
          block.entities.push_back(std::move(*record));
          continue;
        }
      }
      if (live == nullptr) {
        if (auto record = block_record_entity(name, def.entities[i])) {
          block.entities.push_back(std::move(*record));
          continue;
        }
        ++out.block_left_out[std::string(docs::block_entity_variant_name(def.entities[i].index()))];
        continue;
      }
      std::vector<tarsk::DxfEntityBox> records = export_all_with_objects(*live, plan);
      if (records.empty()) ++out.block_left_out[std::string(live->type_name())];
      for (tarsk::DxfEntityBox& record : records) block.entities.push_back(std::move(record));
    }
    out.document.add_block(std::move(block));
  }
}

// Entities in drawing order (the order the user sees them stacked in), then by id.
std::vector<const ent::Entity*> ordered(const docs::Document& doc, const docs::EntityMap& map) {
  // Keys looked up once: the draw order is a search per entity, too dear inside the comparison.
  std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, const ent::Entity*>> keyed;
  keyed.reserve(map.size());
  for (const auto& [id, e] : map) {
    if (e != nullptr) keyed.push_back({{doc.draw_order_of(e->id()).value_or(UINT64_MAX), e->id().value}, e.get()});
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const ent::Entity*> list;
  list.reserve(keyed.size());
  for (const auto& [key, e] : keyed) list.push_back(e);
  return list;
}

void export_entities(const docs::Document& doc, const docs::EntityMap& map, bool paper, ObjectPlan& plan,
                     ExportedDxf& out, FirstRecords* firsts = nullptr) {
  for (const ent::Entity* e : ordered(doc, map)) {
    std::vector<tarsk::DxfEntityBox> records = export_all_with_objects(*e, plan);
    if (records.empty()) {
      ++out.left_out[std::string(e->type_name())];
      continue;
    }
    if (const auto* pl = ent::entity_cast<ent::Polyline>(*e); pl != nullptr && pl->display_name) {
      ++out.written_as_polyline[std::string(*pl->display_name)];
    }
    const bool in_paper = paper || e->properties().paper_space;
    if (firsts != nullptr) firsts->emplace(e->id().value, records.front().get());
    for (tarsk::DxfEntityBox& record : records) {
      record->common_mut().paper_space = in_paper;
      (in_paper ? out.document.paper_space_entities : out.document.entities).push_back(std::move(record));
    }
    ++out.entities;
  }
}

// The handles the drawing gave its styles stay theirs where no record written holds them, so
// that pointers kept from the source (a table's style) still name them.
void keep_style_handles(const docs::Document& doc, ObjectPlan& plan, tarsk::DxfDocument& out) {
  std::unordered_set<tarsk::Handle> taken;
  auto add = [&](const std::vector<tarsk::DxfEntityBox>& list) {
    for (const tarsk::DxfEntityBox& e : list) taken.insert(e->common().handle);
  };
  add(out.entities);
  add(out.paper_space_entities);
  for (const auto& [name, block] : out.blocks) {
    taken.insert(block.handle);
    add(block.entities);
  }
  auto keep = [&](std::string key, std::uint64_t h) {
    if (h == 0 || !taken.insert(h).second) return;
    out.note_handle(h);
    plan.kept_handles.emplace(std::move(key), h);
  };
  for (const auto& [key, style] : doc.mline_styles) keep("M:" + kit::utf8::to_upper(style.name.empty() ? key : style.name), style.handle);
  for (const auto& [name, style] : doc.table_styles) keep("T:" + name, style.handle);
}

}  // namespace

void reauthor_tables(const docs::Document& doc, tarsk::DxfDocument& source) {
  export_header(doc, source.header);
  for (const docs::Layer& l : doc.layers.layers) {
    if (tarsk::DxfLayer* kept = source.layer_mut(l.name)) {
      const std::string name = kept->name;  // the file's spelling stays
      apply_layer(l, *kept);
      kept->name = name;
      continue;
    }
    tarsk::DxfLayer layer;
    apply_layer(l, layer);
    source.add_layer(std::move(layer));
  }
  for (const auto& [name, dashes] : doc.linetype_dashes) {
    bool known = false;
    for (const auto& [key, lt] : source.linetypes) known = known || kit::iequals_ascii(lt.name, name);
    if (known || kit::iequals_ascii(name, "BYLAYER") || kit::iequals_ascii(name, "BYBLOCK")) continue;
    tarsk::DxfLinetype lt;
    lt.name = name;
    for (const double d : dashes) {
      tarsk::DxfLinetypeElement element;
      element.length = d;
      lt.elements.push_back(std::move(element));
      lt.pattern_length += std::fabs(d);
    }
    source.add_linetype(std::move(lt));
  }
  for (const auto& [key, s] : doc.text_styles.styles) {
    const std::string name = s.name.empty() ? key : s.name;
    if (tarsk::DxfTextStyle* kept = source.text_style_mut(name)) {
      const std::string spelled = kept->name;
      apply_text_style(key, s, *kept);
      kept->name = spelled;
      continue;
    }
    tarsk::DxfTextStyle style;
    apply_text_style(key, s, style);
    source.add_text_style(std::move(style));
  }
  for (const auto& [key, style] : doc.dimension_styles.styles) {
    tarsk::DxfDimStyle record = dimstyle_to_record(style);
    if (tarsk::DxfDimStyle* kept = source.dim_style_mut(record.name)) {
      // The kept record keeps its name, handle and references into the file.
      record.name = kept->name;
      record.handle = kept->handle;
      record.dimtxsty_handle = kept->dimtxsty_handle;
      record.dimldrblk_handle = kept->dimldrblk_handle;
      record.dimblk_handle = kept->dimblk_handle;
      record.dimblk1_handle = kept->dimblk1_handle;
      record.dimblk2_handle = kept->dimblk2_handle;
      record.dimltype_handle = kept->dimltype_handle;
      record.dimltex1_handle = kept->dimltex1_handle;
      record.dimltex2_handle = kept->dimltex2_handle;
      record.extra_codes = kept->extra_codes;
      *kept = std::move(record);
      continue;
    }
    source.add_dimstyle(std::move(record));
  }
  if (!doc.dimension_styles.current.empty()) source.header.dimstyle = doc.dimension_styles.current;
  export_ucs_table(doc, source);
  export_named_views(doc, source);
}

ExportedDxf export_dxf_document(const docs::Document& doc, const std::optional<ActiveView>& active,
                                std::optional<tarsk::DxfVersion> version) {
  ExportedDxf out;
  ObjectPlan plan;
  plan.acds = version && *version >= tarsk::DxfVersion::R2013;
  plan.layer_states = &doc.layers.states;
  plan.settings = &doc.settings;
  plan.own_mline_styles = &doc.mline_styles;
  plan.table_styles = &doc.table_styles;
  plan.dwgprops = dwgprops_pairs(doc.summary);
  export_header(doc, out.document.header);
  // Records first: they keep the handles their entities had in the source file, and every
  // record made after them must take a handle above all of those.
  export_blocks(doc, plan, out);
  FirstRecords firsts;
  export_entities(doc, doc.entities(), false, plan, out, &firsts);
  export_entities(doc, doc.paper_entities, true, plan, out);
  for (const auto& [layout, map] : doc.layout_entities) export_entities(doc, map, true, plan, out);
  out.document.note_handle(out.document.largest_handle());
  keep_style_handles(doc, plan, out.document);
  std::vector<tarsk::DxfObject> groups = group_objects(doc, firsts, out.document);

  export_linetypes(doc, out.document);
  export_layers(doc, out.document);
  export_dimension_styles(doc, out.document);
  export_text_styles(doc, out.document);
  export_linetype_marks(doc, out.document);
  export_ucs_table(doc, out.document);
  export_named_views(doc, out.document);
  for (const auto& [key, name] : doc.registered_appids) {
    tarsk::DxfAppId app;
    app.name = name;
    out.document.add_appid(std::move(app));
  }
  register_xdata_apps(out.document);
  add_planned_objects(plan, std::move(groups), out.document);
  export_viewports(doc, active, out.document);
  null_dangling_xdata_handles(doc, out.document);
  return out;
}

}  // namespace orvo::cad::dxf::dxf_export
