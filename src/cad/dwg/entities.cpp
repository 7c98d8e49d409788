#include <orvo/cad/dwg/entities.hpp>

#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/entities/helix.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/section.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/surface_wireframe.hpp>
#include <orvo/core/document/block_entity.hpp>

#include <brenk/dxf_import/dwg_to_dxf.hpp>

#include <kit/hash.hpp>
#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <cmath>
#include <memory>
#include <variant>

namespace orvo::cad::dwg {

namespace {

namespace ent = cad::entities;

constexpr std::string_view kLogTarget = "orvo::cad::dwg::entities";

ent::Point2 plan(const brenk::reader::Point3& p) { return {p.x, p.y}; }

bool sane(const brenk::reader::Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < 1e12 && std::abs(p.y) < 1e12;
}

// Leader lines run from the arrowhead to the root's connection point; the landing (dogleg) goes
// on from there along the root's direction.
std::vector<ent::MLeaderPath> mleader_paths(const brenk::entities::DwgMLeader& e) {
  std::vector<ent::MLeaderPath> out;
  for (const auto& root : e.context.roots) {
    const bool has_landing = e.enable_dogleg != 0 && root.landing_distance > 0 && sane(root.direction) && sane(root.connection_point);
    for (const auto& line : root.lines) {
      ent::MLeaderPath path;
      for (const auto& v : line.points) {
        if (sane(v)) path.vertices.push_back(plan(v));
      }
      if (sane(root.connection_point)) path.vertices.push_back(plan(root.connection_point));
      if (path.vertices.size() < 2) continue;
      if (has_landing) {
        path.dogleg_end = ent::Point2{root.connection_point.x + root.direction.x * root.landing_distance,
                                      root.connection_point.y + root.direction.y * root.landing_distance};
      }
      out.push_back(std::move(path));
    }
  }
  return out;
}

// A multileader, or the refusal text when it has nothing to draw.
std::variant<std::unique_ptr<ent::MLeader>, std::string> convert_mleader(const brenk::DwgDocument& dwg,
                                                                         const brenk::entities::DwgMLeader& e) {
  const auto& c = e.context;
  auto out = std::make_unique<ent::MLeader>();
  out->leaders = mleader_paths(e);
  if (c.has_text_content != 0) {
    out->content_kind = ent::MLeaderContent::MText;
    out->text = c.label_text;
    if (sane(c.text_location)) out->text_location = plan(c.text_location);
  } else if (c.has_block_content != 0) {
    out->content_kind = ent::MLeaderContent::Block;
    if (auto name = dwg.names_by_handle.find(e.block_handle); name != dwg.names_by_handle.end()) out->block_name = name->second;
  }
  out->content_location = sane(c.content_base_point) ? plan(c.content_base_point)
                          : out->text_location         ? *out->text_location
                                                       : ent::Point2{};
  if (c.has_block_content != 0 && sane(c.text_location)) out->content_location = plan(c.text_location);
  if (c.text_height > 0) out->text_height = c.text_height;
  const double arrow = c.arrow_head_size > 0 ? c.arrow_head_size : e.arrow_head_size;
  if (arrow > 0) out->arrow_size = arrow;
  out->dogleg_enabled = e.enable_dogleg != 0;
  out->landing_enabled = e.enable_landing != 0;
  if (auto style = dwg.names_by_handle.find(e.mleader_style_handle); style != dwg.names_by_handle.end()) out->style = style->second;
  if (out->leaders.empty() && out->content_kind == ent::MLeaderContent::None) return std::string("MultiLeader (no leader lines and no content)");
  return out;
}

// The layout a paper-space entity of the drawing's own paper space belongs to.
std::string active_paper_layout(const core::document::Document& doc) {
  const core::document::Layout* only = nullptr;
  std::size_t paper = 0;
  for (const core::document::Layout& l : doc.layouts) {
    if (l.is_model) continue;
    if (kit::utf8::to_upper(l.block_name) == "*PAPER_SPACE") return l.name;
    only = &l;
    ++paper;
  }
  return paper == 1 ? only->name : std::string();
}

}  // namespace

std::map<std::string, std::uint64_t> convert_remaining_entities(const brenk::DwgDocument& dwg, const tarsk::DxfDocument& bridged,
                                                                core::document::Document& doc) {
  kit::HashMap<std::uint64_t, const brenk::entities::DwgMLeader*> mleaders;
  for (const brenk::entities::DwgEntity& e : dwg.entities) {
    if (const auto* m = std::get_if<kit::Box<brenk::entities::DwgMLeader>>(&e)) mleaders.try_emplace((*m)->header.handle, &**m);
  }
  const std::vector<tarsk::DxfLinetype> linetypes = dxf::import::installed_linetypes();
  const std::string paper_layout = active_paper_layout(doc);
  std::map<std::string, std::uint64_t> added;
  auto add = [&](std::unique_ptr<ent::Entity> made, const tarsk::DxfEntity& source, const char* counted_as) {
    made->properties_mut() = dxf::import::properties_from_common(source, linetypes);
    if (made->properties().paper_space) made->properties_mut().aux_text = paper_layout;
    made->set_id(doc.next_entity_id());
    doc.add_entity(std::move(made));
    ++added[counted_as];
  };
  auto walk = [&](const std::vector<tarsk::DxfEntityBox>& list) {
    for (const tarsk::DxfEntityBox& box : list) {
      const tarsk::DxfEntity& e = *box;
      if (const auto* mesh = tarsk::entity_cast<tarsk::Mesh>(e)) {
        if (mesh->vertices.empty()) continue;
        add(std::make_unique<ent::Mesh>(ent::EntityId{}, *mesh), e, "Mesh");
      } else if (const auto* section = tarsk::entity_cast<tarsk::Section>(e)) {
        add(std::make_unique<ent::SectionEntity>(ent::EntityId{}, *section), e, "Section");
      } else if (const auto* kept = tarsk::entity_cast<tarsk::ProxyEntity>(e); kept && kept->original_type == "MULTILEADER") {
        const auto source = mleaders.find(kept->common.handle);
        if (source == mleaders.end()) continue;
        auto converted = convert_mleader(dwg, *source->second);
        if (auto* refusal = std::get_if<std::string>(&converted)) {
          KIT_LOG_WARN(kLogTarget, "{} {:X} not converted", *refusal, kept->common.handle);
          continue;
        }
        add(std::move(std::get<std::unique_ptr<ent::MLeader>>(converted)), e, "MULTILEADER");
      }
    }
  };
  walk(bridged.entities);
  walk(bridged.paper_space_entities);
  return added;
}

std::uint64_t fit_bare_splines(core::document::Document& doc) {
  std::vector<ent::EntityId> bare;
  for (const auto& [id, e] : doc.entities()) {
    const auto* spline = ent::entity_cast<ent::Spline>(*e);
    if (spline != nullptr && spline->control_points.empty() && spline->fit_points.size() >= 2) bare.push_back(id);
  }
  std::uint64_t fitted = 0;
  // Block contents keep their splines as records; the same fit serves them.
  for (auto& [name, block] : doc.blocks) {
    for (core::document::BlockEntity& child : block.entities) {
      auto* record = std::get_if<core::document::block::Spline>(&child);
      if (record == nullptr || !record->control_points.empty() || record->fit_points.size() < 2) continue;
      ent::Spline fit;
      fit.fit_points = record->fit_points;
      fit.closed = record->closed;
      if (!fit.fit_control_points()) continue;
      record->degree = fit.degree;
      record->control_points = std::move(fit.control_points);
      record->knots = std::move(fit.knots);
      record->weights.clear();
      ++fitted;
    }
  }
  for (const ent::EntityId id : bare) {
    auto* spline = ent::entity_cast<ent::Spline>(*doc.entity_mut(id));
    if (spline->fit_control_points()) {
      ++fitted;
    } else {
      KIT_LOG_WARN(kLogTarget, "Spline {} (fit points could not be interpolated)", spline->properties().handle);
    }
  }
  return fitted;
}

std::uint64_t convert_helices(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                              core::document::Document& doc) {
  const std::vector<tarsk::DxfLinetype> linetypes = dxf::import::installed_linetypes();
  const std::string paper_layout = active_paper_layout(doc);
  std::uint64_t added = 0;
  for (const brenk::entities::DwgEntity& entity : dwg.entities) {
    const auto* e = std::get_if<brenk::entities::DwgHelix>(&entity);
    if (e == nullptr || e->decoded == 0 || block_names.contains(e->header.owner)) continue;
    if (!sane(e->axis_base_point) || !sane(e->start_point) || !std::isfinite(e->radius) || !std::isfinite(e->turns)) {
      KIT_LOG_WARN(kLogTarget, "Helix {:X} not converted (coordinates out of range)", e->header.handle);
      continue;
    }
    tarsk::Helix r;
    r.common = brenk::dxf_import::dxf_common_of(dwg, e->header);
    r.axis_base_point = {e->axis_base_point.x, e->axis_base_point.y, e->axis_base_point.z};
    r.start_point = {e->start_point.x, e->start_point.y, e->start_point.z};
    r.axis_vector = {e->axis_vector.x, e->axis_vector.y, e->axis_vector.z};
    r.radius = e->radius;
    r.turns = e->turns;
    r.turn_height = e->turn_height;
    r.handedness = e->handedness == 0 ? tarsk::HelixHandedness::Left : tarsk::HelixHandedness::Right;
    r.constraint = e->constraint_type == 1   ? tarsk::HelixConstraint::ConstrainTurns
                   : e->constraint_type == 2 ? tarsk::HelixConstraint::ConstrainHeight
                                             : tarsk::HelixConstraint::ConstrainTurnHeight;
    r.major_version = static_cast<std::int32_t>(e->major_version);
    r.maint_version = static_cast<std::int32_t>(e->maint_version);
    const tarsk::DxfEntityBox source = tarsk::make_entity(r);
    auto made = std::make_unique<ent::HelixEntity>(ent::EntityId{}, std::move(r));
    made->properties_mut() = dxf::import::properties_from_common(*source, linetypes);
    if (made->properties().paper_space) made->properties_mut().aux_text = paper_layout;
    made->set_id(doc.next_entity_id());
    doc.add_entity(std::move(made));
    ++added;
  }
  return added;
}

std::uint64_t convert_surfaces(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                               core::document::Document& doc) {
  const std::vector<tarsk::DxfLinetype> linetypes = dxf::import::installed_linetypes();
  const std::string paper_layout = active_paper_layout(doc);
  std::uint64_t added = 0;
  for (const brenk::entities::DwgEntity& entity : dwg.entities) {
    const auto* e = std::get_if<brenk::entities::DwgSurface>(&entity);
    if (e == nullptr || e->decoded == 0 || e->is_empty != 0 || e->modeler_data.empty() || block_names.contains(e->header.owner)) {
      continue;
    }
    ent::SurfaceKind kind;
    kind.tag = static_cast<ent::SurfaceTag>(std::min<std::uint8_t>(e->surface_kind, 6));
    kind.version = static_cast<std::int16_t>(e->format_version);
    if (e->format_version == 1) {
      std::string_view text(reinterpret_cast<const char*>(e->modeler_data.data()), e->modeler_data.size());
      for (std::string& line : brenk::dxf_import::split_lines(text)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        kind.acis_data.push_back(kit::utf8::sanitize(line));
      }
    } else {
      kind.raw_modeler_data = e->modeler_data;
    }
    auto made = std::make_unique<ent::SurfaceEntity>(ent::EntityId{}, std::move(kind));
    ent::ensure_surface_wireframe(*made);
    tarsk::ProxyEntity carrier;
    carrier.common = brenk::dxf_import::dxf_common_of(dwg, e->header);
    const tarsk::DxfEntityBox source = tarsk::make_entity(std::move(carrier));
    made->properties_mut() = dxf::import::properties_from_common(*source, linetypes);
    if (made->properties().paper_space) made->properties_mut().aux_text = paper_layout;
    made->set_id(doc.next_entity_id());
    doc.add_entity(std::move(made));
    ++added;
  }
  return added;
}

}  // namespace orvo::cad::dwg
