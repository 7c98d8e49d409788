// The load-time refresh of a document and the drawing-wide registries an import fills.

#include <orvo/core/document/dimension_text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/spline_overview.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/field.hpp>

#include <kit/env.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <chrono>
#include <cmath>

namespace orvo::core::document {

namespace {

constexpr std::size_t kOverviewEntityCount = 50'000;
constexpr double kDefaultOverviewK = 3.3e-5;

// A "%<" ... ">%" code whose nesting closes; an unclosed code ends the search of the text.
bool has_complete_field_code(std::string_view text) {
  std::size_t i = 0;
  while (true) {
    const std::size_t open = text.find("%<", i);
    if (open == std::string_view::npos) return false;
    int depth = 1;
    std::size_t j = open + 2;
    while (j + 1 < text.size() && depth > 0) {
      if (text[j] == '%' && text[j + 1] == '<') {
        ++depth;
        j += 2;
      } else if (text[j] == '>' && text[j + 1] == '%') {
        --depth;
        j += 2;
      } else {
        ++j;
      }
    }
    if (depth == 0) return true;
    return false;
  }
}

bool entity_has_field_code(const cad::entities::Entity& e) {
  if (const auto* t = cad::entities::entity_cast<cad::entities::Text>(e)) return has_complete_field_code(t->value);
  if (const auto* m = cad::entities::entity_cast<cad::entities::MText>(e)) return has_complete_field_code(m->content);
  return false;
}

}  // namespace

void Document::register_appid(std::string_view appid_name) {
  const std::string_view trimmed = kit::utf8::trim(appid_name);
  if (trimmed.empty()) return;
  registered_appids.try_emplace(kit::utf8::to_upper(trimmed), std::string(trimmed));
}

void Document::update_fields(std::source_location at) {
  // Field context: one is made only when the drawing holds a field code somewhere.
  for (const auto& [id, e] : entities_) {
    if (!entity_has_field_code(*e)) continue;
    cad::field::FieldContext context;
    context.now = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    if (file_path) context.file_path = *file_path;
    cad::field::set_current_context(std::move(context));
    break;
  }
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
  bump_epoch(at);
  if (blocks.empty()) return nullptr;
  const auto it = blocks.find(std::string(block_name));
  return it == blocks.end() ? nullptr : &it->second;
}

}  // namespace orvo::core::document
