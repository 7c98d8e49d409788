#include <orvo/cad/dwg/table_cells.hpp>

#include <orvo/cad/dwg/field_text.hpp>
#include <orvo/cad/entities/table.hpp>

#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <charconv>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace orvo::cad::dwg {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";

namespace ent = cad::entities;

// True when the opening parenthesis at the front closes only at the very end: "(A1+B1)" but not
// "(1+2)*(3+4)", whose outer characters belong to two groups.
bool enclosed_whole(std::string_view text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i + 1 == text.size();
  }
  return false;
}

std::optional<std::uint64_t> parse_handle(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The formula of the FIELD `handle`, or else of the first of its children that holds one.
std::optional<std::string> formula_of_field(std::uint64_t handle, const std::unordered_map<std::uint64_t, FieldRecord>& records) {
  const auto record = records.find(handle);
  if (record == records.end()) return std::nullopt;
  if (auto formula = field_code_to_formula(record->second.code)) return formula;
  for (const std::uint64_t child : record->second.children) {
    const auto c = records.find(child);
    if (c == records.end()) continue;
    if (auto formula = field_code_to_formula(c->second.code)) return formula;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> field_code_to_formula(std::string_view code) {
  std::string_view text = kit::utf8::trim(code);
  if (text.size() > 6 && text.starts_with("\\AcExpr")) {
    text.remove_prefix(7);
  } else if (text.starts_with("AcExpr")) {
    text.remove_prefix(6);
  } else {
    return std::nullopt;
  }
  if (const auto format = text.find("\\f"); format != std::string_view::npos) text = text.substr(0, format);
  text = kit::utf8::trim(text);
  if (enclosed_whole(text)) text = kit::utf8::trim(text.substr(1, text.size() - 2));
  if (text.empty()) return std::nullopt;
  std::string formula(1, '=');
  formula.append(text);
  return formula;
}

std::uint64_t apply_field_formulas(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  // Formulas per table handle: (row, column, formula).
  std::unordered_map<std::uint64_t, std::vector<std::tuple<std::size_t, std::size_t, std::string>>> by_table;
  std::optional<std::unordered_map<std::uint64_t, FieldRecord>> records;
  for (const brenk::entities::DwgEntity& e : dwg.entities) {
    const auto* boxed = std::get_if<kit::Box<brenk::entities::DwgTable>>(&e);
    if (boxed == nullptr || !(*boxed)->content) continue;
    const brenk::entities::DwgTable& table = **boxed;
    for (std::size_t r = 0; r < table.content->rows.size(); ++r) {
      const auto& cells = table.content->rows[r].cells;
      for (std::size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].contents.empty() || cells[c].contents.front().field_handle == 0) continue;
        if (!records) records = field_records_by_handle(dwg);
        auto formula = formula_of_field(cells[c].contents.front().field_handle, *records);
        if (!formula) continue;
        KIT_LOG_INFO(kLogTarget, "[DWG] cell ({},{}) formula from field: {}", r, c, *formula);
        by_table[table.header.handle].emplace_back(r, c, std::move(*formula));
      }
    }
  }
  if (by_table.empty()) return 0;
  std::vector<ent::EntityId> targets;
  for (const auto& [id, e] : doc.entities()) {
    if (e->type_name() != "Table") continue;
    const auto handle = parse_handle(e->properties().handle);
    if (handle && by_table.contains(*handle)) targets.push_back(id);
  }
  std::uint64_t set = 0;
  for (const ent::EntityId id : targets) {
    ent::Entity* e = doc.entity_mut(id);
    auto* table = e == nullptr ? nullptr : ent::entity_cast<ent::Table>(*e);
    if (table == nullptr) continue;
    std::uint64_t here = 0;
    for (const auto& [r, c, formula] : by_table.at(*parse_handle(table->properties().handle))) {
      // A cell the converted table lacks keeps nothing of it.
      if (r >= table->rows.size() || c >= table->rows[r].cells.size()) continue;
      table->rows[r].cells[c].formula = formula;
      ++here;
    }
    if (here != 0) table->recalculate_formulas();
    set += here;
  }
  return set;
}

}  // namespace orvo::cad::dwg
