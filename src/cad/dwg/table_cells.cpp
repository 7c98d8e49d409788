#include <orvo/cad/dwg/table_cells.hpp>

#include <orvo/cad/dwg/field_text.hpp>
#include <orvo/cad/dwg/groups.hpp>
#include <orvo/cad/entities/import_decoders.hpp>
#include <orvo/cad/entities/table.hpp>

#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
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

bool blank(std::string_view text) { return kit::utf8::trim(text).empty(); }

// True when cell (k, j) lies under a merged cell other than itself: the first merged cell of rows
// 0 to k, in row-major order, whose covered range holds column j of row k decides.
bool hidden_by_merge(const ent::Table& table, std::size_t k, std::size_t j) {
  for (std::size_t l = 0; l <= k && l < table.rows.size(); ++l) {
    const auto& cells = table.rows[l].cells;
    for (std::size_t m = 0; m < cells.size(); ++m) {
      const auto cs = static_cast<std::size_t>(std::max(cells[m].col_span, 0));
      const auto rs = static_cast<std::size_t>(std::max(cells[m].row_span, 0));
      if (cs == 0 && rs == 0) continue;
      if (k >= l && k <= l + rs && j >= m && j <= m + cs) return !(l == k && m == j);
    }
  }
  return false;
}

}  // namespace

std::vector<std::size_t> place_texts_in_empty_table(ent::Table& table, std::span<const OverlayText> texts) {
  std::vector<std::size_t> placed;
  if (texts.empty() || table.rows.empty() || table.column_widths.empty()) return placed;
  const double d = table.flow_up ? 1.0 : -1.0;
  const double x_origin = table.insertion.x, y_origin = table.insertion.y;
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const OverlayText& text = texts[t];
    std::optional<std::pair<std::size_t, std::size_t>> best;
    double best_distance = 0.0;
    double row_top = 0.0;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
      const double y0 = y_origin + d * row_top, y1 = y_origin + d * (row_top + table.rows[k].height);
      double column_left = 0.0;
      for (std::size_t j = 0; j < table.column_widths.size(); ++j) {
        const double x0 = x_origin + column_left, x1 = x0 + table.column_widths[j];
        column_left += table.column_widths[j];
        const double xmin = std::min(x0, x1), xmax = std::max(x0, x1), ymin = std::min(y0, y1), ymax = std::max(y0, y1);
        if (!(text.x >= xmin && text.x <= xmax && text.y >= ymin && text.y <= ymax)) continue;
        if (hidden_by_merge(table, k, j)) continue;
        const double cx = (xmin + xmax) / 2 - text.x, cy = (ymin + ymax) / 2 - text.y;
        const double distance = cx * cx + cy * cy;
        if (!best || distance < best_distance) {
          best = std::pair{k, j};
          best_distance = distance;
        }
      }
      row_top += table.rows[k].height;
    }
    if (!best) continue;
    auto& cells = table.rows[best->first].cells;
    if (best->second >= cells.size() || !cells[best->second].text.empty()) continue;
    cells[best->second].text = text.text;
    placed.push_back(t);
  }
  return placed;
}

std::uint64_t place_overlay_texts(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  const auto ids = entity_ids_by_handle(doc);
  std::vector<OverlayText> texts;
  std::vector<ent::EntityId> text_ids;
  for (const brenk::entities::DwgEntity& e : dwg.entities) {
    const auto* m = std::get_if<brenk::entities::DwgMText>(&e);
    if (m == nullptr || blank(m->text)) continue;
    // Only texts of the drawing's spaces: one inside a block would have to leave every reference.
    const auto id = ids.find(m->header.handle);
    if (id == ids.end()) continue;
    texts.push_back({m->insertion_point.x, m->insertion_point.y, m->text});
    text_ids.push_back(id->second);
  }
  if (texts.empty()) return 0;
  std::vector<ent::EntityId> tables;
  for (const auto& [id, e] : doc.entities()) {
    const auto* table = ent::entity_cast<ent::Table>(*e);
    if (table == nullptr) continue;
    const bool empty = std::all_of(table->rows.begin(), table->rows.end(), [](const ent::TableRow& row) {
      return std::all_of(row.cells.begin(), row.cells.end(), [](const ent::TableCell& c) { return blank(c.text); });
    });
    if (empty) tables.push_back(id);
  }
  std::sort(tables.begin(), tables.end());
  std::vector<bool> taken(texts.size(), false);
  std::uint64_t placed_count = 0;
  for (const ent::EntityId id : tables) {
    // A text already given to one table is not offered to another.
    std::vector<OverlayText> offered;
    std::vector<std::size_t> source;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (taken[i]) continue;
      offered.push_back(texts[i]);
      source.push_back(i);
    }
    if (offered.empty()) break;
    ent::Entity* e = doc.entity_mut(id);
    auto* table = e != nullptr ? ent::entity_cast<ent::Table>(*e) : nullptr;
    if (table == nullptr) continue;
    for (const std::size_t i : place_texts_in_empty_table(*table, offered)) {
      taken[source[i]] = true;
      ++placed_count;
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (taken[i]) doc.remove_entity(text_ids[i]);
  }
  if (placed_count != 0) KIT_LOG_INFO(kLogTarget, "[DWG] {} loose text(s) placed in the cells of empty tables", placed_count);
  return placed_count;
}

std::uint64_t apply_table_formula_xdata(core::document::Document& doc) {
  std::vector<ent::EntityId> tables;
  for (const auto& [id, e] : doc.entities()) {
    if (ent::entity_cast<ent::Table>(*e) == nullptr) continue;
    const auto& xdata = e->properties().xdata;
    if (std::any_of(xdata.begin(), xdata.end(), [](const ent::XDataGroup& g) { return g.app_name == "ORVO_TABLE_FORMULA"; })) {
      tables.push_back(id);
    }
  }
  for (const ent::EntityId id : tables) {
    ent::Entity* e = doc.entity_mut(id);
    auto* table = e != nullptr ? ent::entity_cast<ent::Table>(*e) : nullptr;
    if (table == nullptr) continue;
    const auto records = ent::take_xdata_strings(table->properties_mut(), "ORVO_TABLE_FORMULA");
    if (records && !records->empty()) ent::apply_table_formula_records(*table, *records);
  }
  return tables.size();
}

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
