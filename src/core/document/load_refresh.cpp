// The load-time refresh of a document and the drawing-wide registries an import fills.

#include <orvo/core/document/dimension_text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/spline_overview.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/field_context.hpp>

#include <kit/env.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <chrono>
#include <cmath>

namespace orvo::core::document {

namespace {

constexpr std::size_t kOverviewEntityCount = 50'000;
constexpr double kDefaultOverviewK = 3.3e-5;

}  // namespace

void Document::register_appid(std::string_view appid_name) {
  const std::string_view trimmed = kit::utf8::trim(appid_name);
  if (trimmed.empty()) return;
  registered_appids.try_emplace(kit::utf8::to_upper(trimmed), std::string(trimmed));
}

void Document::update_fields(std::source_location at) {
  // Field context: one is made only when the drawing holds a field code somewhere; otherwise the
  // previous snapshot stays.
  if (cad::field::has_field_code(*this)) {
    const std::vector<cad::field::ObjectFieldRef> refs = cad::field::collect_object_refs(*this);
    cad::field::set_current_context(cad::field::FieldContext(*this, cad::field::clock_now(), refs));
  }
  // The import wrote the block table directly: measure every block afresh.
  block_boxes_.clear();
  // The full rebuild raises the epoch once and builds the spatial grid over the new records.
  update_render_cache(BuildMode::Parallel);
  trace_epoch(at);
  // Dimension texts depend on the styles the import filled in after the entities arrived.
  for (auto& [id, e] : entities_) {
    if (auto* dim = cad::entities::entity_cast<cad::entities::Dimension>(*e)) layout_text(*dim, text_styles, dimension_styles);
  }

  double tolerance = 0.0;
  if (entities_.size() >= kOverviewEntityCount) {
    double k = kDefaultOverviewK;
    if (const auto text = kit::env::get("ORVO_SPLINE_OVERVIEW_K")) {
      if (const auto parsed = kit::parse_f64(*text); parsed && *parsed >= 0.0) k = *parsed;
    }
    if (k > 0.0) {
      if (const auto ext = compute_extents()) tolerance = k * std::hypot(ext->max.x - ext->min.x, ext->max.y - ext->min.y);
    }
  }
  set_spline_overview_tolerance(tolerance);
}

}  // namespace orvo::core::document

namespace orvo::core::document {

BlockDefinition* Document::block_mut(std::string_view block_name, std::source_location at) {
  // Nested references make any definition part of others' boxes.
  block_boxes_.clear();
  bump_epoch(at);
  if (blocks.empty()) return nullptr;
  const auto it = blocks.find(std::string(block_name));
  return it == blocks.end() ? nullptr : &it->second;
}

}  // namespace orvo::core::document
