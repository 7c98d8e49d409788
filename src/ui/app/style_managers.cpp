#include <orvo/ui/app/style_managers.hpp>

#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orvo::ui::app {
namespace {

namespace doc_ns = core::document;
namespace ent = cad::entities;

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Every entity in every map whose style name matches `from` takes `to`.
template <class Visit>
void for_each_entity(doc_ns::Document& doc, Visit visit) {
  doc.apply_to_entity_maps([&](doc_ns::EntityMap& map) {
    for (auto& [id, e] : map) visit(*e);
  });
}

void rename_in(std::string& field, std::string_view from, const std::string& to) {
  if (same_ignoring_case(field, from)) field = to;
}

kit::Result<std::string, std::string> checked_new_name(std::string_view typed, bool taken) {
  const std::string name(kit::utf8::trim(typed));
  if (name.empty()) return kit::Err(std::string("Style name cannot be empty."));
  if (taken) return kit::Err(fmt::format("A style named \"{}\" already exists.", name));
  return name;
}

}  // namespace

kit::Result<void, std::string> create_text_style(core::document::Document& doc, std::string_view name,
                                                 std::string_view based_on) {
  const std::string trimmed(kit::utf8::trim(name));
  auto checked = checked_new_name(name, doc.text_styles.get(trimmed) != nullptr);
  if (!checked) return kit::Err(checked.error());
  doc_ns::TextStyle style;
  if (const doc_ns::TextStyle* base = doc.text_styles.get(based_on)) style = *base;
  style.name = *checked;
  doc.add_text_style(std::move(style));
  doc.mark_dirty();
  return {};
}

kit::Result<void, std::string> rename_text_style(core::document::Document& doc, std::string_view from,
                                                 std::string_view to) {
  const doc_ns::TextStyle* old_style = doc.text_styles.get(from);
  if (old_style == nullptr) return kit::Err(fmt::format("Text style \"{}\" not found.", from));
  if (same_ignoring_case(old_style->name, "Standard")) return kit::Err(std::string("The Standard style cannot be renamed."));
  const std::string trimmed(kit::utf8::trim(to));
  auto checked = checked_new_name(to, doc.text_styles.get(trimmed) != nullptr && !same_ignoring_case(trimmed, from));
  if (!checked) return kit::Err(checked.error());
  const std::string old_name = old_style->name;
  auto node = doc.text_styles.styles.extract(old_name);
  if (node.empty()) return kit::Err(fmt::format("Text style \"{}\" not found.", from));
  node.mapped().name = *checked;
  node.key() = *checked;
  doc.text_styles.styles.insert(std::move(node));
  if (same_ignoring_case(doc.text_styles.current, old_name)) doc.text_styles.current = *checked;
  for_each_entity(doc, [&](ent::Entity& e) {
    if (auto* t = dynamic_cast<ent::Text*>(&e)) rename_in(t->style, old_name, *checked);
    if (auto* m = dynamic_cast<ent::MText*>(&e)) rename_in(m->style, old_name, *checked);
    if (auto* a = dynamic_cast<ent::Attrib*>(&e)) rename_in(a->place.style, old_name, *checked);
    if (auto* d = dynamic_cast<ent::AttDef*>(&e)) rename_in(d->place.style, old_name, *checked);
  });
  doc.bump_epoch();
  doc.mark_dirty();
  return {};
}

kit::Result<void, std::string> create_dimension_style(core::document::Document& doc, std::string_view name,
                                                      std::string_view based_on) {
  doc_ns::DimensionStyleTable& table = doc.dimension_styles;
  const std::string trimmed(kit::utf8::trim(name));
  const bool taken = std::any_of(table.styles.begin(), table.styles.end(),
                                 [&](const auto& s) { return same_ignoring_case(s.first, trimmed); });
  auto checked = checked_new_name(name, taken);
  if (!checked) return kit::Err(checked.error());
  doc_ns::DimensionStyle style(*checked);
  if (const doc_ns::DimensionStyle* base = table.get(based_on)) style = *base;
  style.name = *checked;
  table.styles.emplace(*checked, std::move(style));
  doc.mark_dirty();
  return {};
}

kit::Result<void, std::string> rename_dimension_style(core::document::Document& doc, std::string_view from,
                                                      std::string_view to) {
  doc_ns::DimensionStyleTable& table = doc.dimension_styles;
  const auto it = std::find_if(table.styles.begin(), table.styles.end(),
                               [&](const auto& s) { return same_ignoring_case(s.first, from); });
  if (it == table.styles.end()) return kit::Err(fmt::format("Dimension style \"{}\" not found.", from));
  const std::string trimmed(kit::utf8::trim(to));
  const bool taken = std::any_of(table.styles.begin(), table.styles.end(), [&](const auto& s) {
    return same_ignoring_case(s.first, trimmed) && !same_ignoring_case(s.first, from);
  });
  auto checked = checked_new_name(to, taken);
  if (!checked) return kit::Err(checked.error());
  const std::string old_name = it->first;
  auto node = table.styles.extract(it);
  node.mapped().name = *checked;
  node.key() = *checked;
  table.styles.insert(std::move(node));
  if (same_ignoring_case(table.current, old_name)) table.current = *checked;
  if (table.override_style && same_ignoring_case(table.override_style->name, old_name)) table.override_style->name = *checked;
  for_each_entity(doc, [&](ent::Entity& e) {
    if (auto* d = dynamic_cast<ent::Dimension*>(&e)) rename_in(d->style_name, old_name, *checked);
    if (auto* l = dynamic_cast<ent::Leader*>(&e)) rename_in(l->dim_style, old_name, *checked);
  });
  doc.bump_epoch();
  doc.mark_dirty();
  return {};
}

void install_modified_dimension_style(DimStyleManagerState& state, core::document::DimensionStyleTable& table,
                                      core::document::DimensionStyle result) {
  if (state.override_mode) {
    result.name = table.current;
    table.override_style = std::move(result);
    state.status = "Override applied — Save Overrides to keep, Clear Overrides to discard.";
    return;
  }
  if (!state.selected) return;
  result.name = *state.selected;
  table.styles.insert_or_assign(*state.selected, std::move(result));
}

std::vector<StyleDifference> compare_dimension_styles(const core::document::DimensionStyle& a,
                                                      const core::document::DimensionStyle& b) {
  struct Field {
    const char* label;
    double (*get)(const doc_ns::DimensionStyle&);
  };
  static constexpr Field kFields[] = {
      {"Arrow size", [](const doc_ns::DimensionStyle& s) { return s.arrows.arrow_size; }},
      {"Text height", [](const doc_ns::DimensionStyle& s) { return s.text.text_height; }},
      {"Text offset from dimension line", [](const doc_ns::DimensionStyle& s) { return s.text.gap; }},
      {"Extension beyond dimension lines", [](const doc_ns::DimensionStyle& s) { return s.lines.ext_beyond_dim; }},
      {"Offset from origin", [](const doc_ns::DimensionStyle& s) { return s.lines.ext_origin_offset; }},
      {"Baseline spacing", [](const doc_ns::DimensionStyle& s) { return s.lines.baseline_spacing; }},
      {"Center mark size", [](const doc_ns::DimensionStyle& s) { return s.arrows.center_mark_size; }},
      {"Overall scale", [](const doc_ns::DimensionStyle& s) { return s.fit.overall_scale; }},
      {"Measurement scale factor", [](const doc_ns::DimensionStyle& s) { return s.primary_units.scale_factor; }},
      {"Round off", [](const doc_ns::DimensionStyle& s) { return s.primary_units.rounding; }},
  };
  std::vector<StyleDifference> out;
  if (a.description != b.description) out.push_back({"Description", a.description, b.description});
  for (const Field& f : kFields) {
    const double x = f.get(a), y = f.get(b);
    if (x != y) out.push_back({f.label, kit::fixed(x, 4), kit::fixed(y, 4)});
  }
  return out;
}

}  // namespace orvo::ui::app
