#include <orvo/core/document/document.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/core/document/annotative.hpp>
#include <orvo/core/document/dimension_text.hpp>
#include <orvo/core/document/extents_filters.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/par.hpp>
#include <kit/perf.hpp>
#include <kit/stopwatch.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <execinfo.h>

#include <algorithm>
#include <cmath>

namespace orvo::core::document {

namespace {

constexpr std::string_view kLogTarget = "orvo::core::document";

bool epoch_trace_on() { return kit::env::get("ORVO_EPOCH_TRACE").has_value(); }

std::string_view file_name_of(std::source_location at) { return at.file_name(); }

}  // namespace

Document::Document(std::string drawing_name) : name(std::move(drawing_name)) {
  layouts.push_back(Layout::new_model());
  current_layout = 0;
  for (auto& [scale_name, factor] : annotative::scale_list()) scales.emplace_back(scale_name, factor);
  materials.emplace("Global", Material{"Global"});
}

// --- Table accessors ---

const BlockDefinition* Document::block(std::string_view block_name) const {
  const auto it = blocks.find(std::string(block_name));
  return it == blocks.end() ? nullptr : &it->second;
}

bool Document::remove_block(std::string_view block_name) {
  const auto it = blocks.find(std::string(block_name));
  if (it == blocks.end()) return false;
  blocks.erase(it);
  modified_ = true;
  blocks_changed();
  return true;
}

void Document::blocks_changed(std::source_location at) {
  block_boxes_.clear();
  bump_epoch(at);
}

void Document::fill_insert_box(Entity& e) {
  if (auto* ins = cad::entities::entity_cast<cad::entities::Insert>(e)) refresh_insert_box(*ins, blocks, block_boxes_);
}

bool Document::remove_group(std::string_view group_name) {
  for (auto it = groups.begin(); it != groups.end(); ++it) {
    if (kit::iequals_ascii(it->first, group_name)) {
      groups.erase(it);
      modified_ = true;
      return true;
    }
  }
  return false;
}

UserCoordinateSystem Document::current_ucs() const {
  if (!ucs.current.empty()) {
    if (const auto it = ucs.systems.find(ucs.current); it != ucs.systems.end()) return it->second;
  }
  return UserCoordinateSystem::world();
}

std::size_t Document::add_layout(std::string layout_name) {
  const std::size_t n = layouts.size();
  Layout l;
  l.name = std::move(layout_name);
  l.block_name = "*Paper_Space" + std::to_string(n - 1);
  l.tab_order = static_cast<std::int32_t>(n);
  l.is_model = false;
  layouts.push_back(std::move(l));
  modified_ = true;
  return n;
}

// --- Entity store ---

void Document::trace_epoch(std::source_location at) const {
  if (epoch_trace_on()) kit::diag::eprintln("[EPOCH] {} <- {}:{}", epoch_, file_name_of(at), at.line());
}

void Document::bump_epoch(std::source_location at) {
  ++epoch_;
  trace_epoch(at);
  render_cache_valid_ = false;
  spatial_grid_.reset();
}

void Document::add_entity(std::unique_ptr<Entity> e, std::source_location at) {
  KIT_CHECK(e != nullptr);
  const EntityId id = e->id();
  last_added_ = id;
  if (auto* dim = cad::entities::entity_cast<cad::entities::Dimension>(*e); dim && !dim->text_box_valid) {
    layout_text(*dim, text_styles, dimension_styles);
  }
  auto [slot, inserted] = entities_.try_emplace(id);
  slot->second = std::move(e);
  max_stored_id_ = std::max(max_stored_id_, id.value);
  ++epoch_;
  trace_epoch(at);
  if (draw_order_.try_emplace(id, next_draw_order_).second) ++next_draw_order_;

  // A replacement would leave the old entity's record (old box, colour, layer) in the cache and
  // the grid beside a second one; invalidate instead, so the next rebuild has one record per id.
  if (!render_cache_valid_ || !inserted) {
    bump_epoch(at);
    modified_ = true;
    return;
  }
  append_cache_record(*slot->second);
  render_cache_valid_ = true;
  ++epoch_;
  trace_epoch(at);
  added_since_mesh_.push_back(id);
  modified_ = true;
}

void Document::append_cache_record(Entity& e) {
  fill_insert_box(e);
  const auto order = draw_order_of(e.id()).value_or(0);
  RenderCacheEntry record = build_render_cache_entry(e, layers, static_cast<std::int64_t>(order));
  if (editing_entity == e.id()) record.hidden = true;
  const std::uint64_t position = render_cache_.size();
  const RenderKind kind = record.kind;
  if (kind == RenderKind::Text || kind == RenderKind::MText || kind == RenderKind::MLeader) text_entries_.push_back(position);
  if (kind == RenderKind::Dimension || kind == RenderKind::Insert || kind == RenderKind::Table) block_entries_.push_back(position);
  if (kind == RenderKind::Leader || kind == RenderKind::Other) leader_entries_.push_back(position);
  if (spatial_grid_) {
    spatial_grid_->insert(static_cast<std::uint32_t>(position), record.bounds_min, record.bounds_max,
                          is_unbinned_kind(kind));
  }
  render_cache_.push_back(std::move(record));
}

std::unique_ptr<Entity> Document::remove_entity(EntityId id) {
  selection.erase(id);
  bump_epoch();
  modified_ = true;
  const auto it = entities_.find(id);
  if (it == entities_.end()) return nullptr;
  std::unique_ptr<Entity> removed = std::move(it->second);
  entities_.erase(it);
  if (id.value == max_stored_id_) {
    max_stored_id_ = 0;
    for (const auto& entry : entities_) max_stored_id_ = std::max(max_stored_id_, entry.first.value);
  }
  if (cad::entities::entity_cast<cad::entities::ViewportEntity>(*removed)) {
    for (Layout& l : layouts) std::erase(l.viewport_ids, id);
  }
  return removed;
}

const Entity* Document::entity(EntityId id) const {
  const auto it = entities_.find(id);
  return it == entities_.end() ? nullptr : it->second.get();
}

Entity* Document::entity_mut(EntityId id, std::source_location at) {
  bump_epoch(at);
  const auto it = entities_.find(id);
  return it == entities_.end() ? nullptr : it->second.get();
}

EntityId Document::next_entity_id() {
  const std::uint64_t largest = max_stored_id_;
  std::uint64_t seen = next_id_.load();
  while (seen < largest && !next_id_.compare_exchange_weak(seen, largest)) {
  }
  return EntityId{next_id_.fetch_add(1) + 1};
}

void Document::insert_loaded(std::unique_ptr<Entity> e) {
  KIT_CHECK(e != nullptr);
  const EntityId id = e->id();
  entities_.insert_or_assign(id, std::move(e));
  max_stored_id_ = std::max(max_stored_id_, id.value);
}

void Document::mark_dirty() {
  if (modified_) return;
  if (kit::env::cached_is_exactly("ORVO_DIRTY_TRACE", "1")) {
    kit::diag::eprintln("[DIRTY] '{}' kirlendi:", name);
    std::array<void*, 64> frames{};
    const int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    std::string trace;
    if (char** symbols = ::backtrace_symbols(frames.data(), count)) {
      for (int i = 0; i < count; ++i) {
        trace += "  ";
        trace += symbols[i];
        if (i + 1 < count) trace += '\n';
      }
      std::free(symbols);
    }
    kit::diag::write_line(trace);
  }
  modified_ = true;
}

void Document::clear_selection() {
  if (!selection.empty()) {
    previous_selection = selection;
    selection.clear();
  }
  ++selection_generation;
}

// --- Draw order ---

std::optional<std::uint64_t> Document::draw_order_of(EntityId id) const {
  const auto it = draw_order_.find(id);
  return it == draw_order_.end() ? std::nullopt : std::optional<std::uint64_t>(it->second);
}

std::vector<std::pair<EntityId, std::uint64_t>> Document::hatch_draw_orders() const {
  std::vector<std::pair<EntityId, std::uint64_t>> out;
  for (const auto& [id, e] : entities_) {
    if (render_kind_of(*e) == RenderKind::Hatch) out.emplace_back(id, draw_order_of(id).value_or(0));
  }
  return out;
}

namespace {

std::optional<std::uint64_t> parse_handle(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 16) {
    // More than 16 digits can still fit when led by zeros.
    while (text.size() > 16 && text.front() == '0') text.remove_prefix(1);
    if (text.empty() || text.size() > 16) return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace

void Document::apply_sortents_table(std::span<const std::pair<std::uint64_t, std::uint64_t>> pairs) {
  std::vector<std::pair<std::uint64_t, EntityId>> by_handle;
  for (const auto& [id, e] : entities_) {
    const auto handle = parse_handle(e->properties().handle);
    if (handle && *handle != 0) by_handle.emplace_back(*handle, id);
  }
  if (by_handle.empty()) return;
  std::sort(by_handle.begin(), by_handle.end());

  std::vector<std::pair<EntityId, std::uint64_t>> matches;
  for (const auto& [entity_handle, sort_handle] : pairs) {
    const auto it = std::lower_bound(by_handle.begin(), by_handle.end(), entity_handle,
                                     [](const auto& entry, std::uint64_t h) { return entry.first < h; });
    if (it != by_handle.end() && it->first == entity_handle) matches.emplace_back(it->second, sort_handle);
  }
  if (matches.empty()) return;
  std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  const std::uint64_t s = next_draw_order_;
  for (std::size_t k = 0; k < matches.size(); ++k) draw_order_.insert_or_assign(matches[k].first, s + k);
  next_draw_order_ = s + matches.size();
  render_cache_valid_ = false;
  KIT_LOG_INFO("orvo::core::document::render_cache", "Applied DXF SORTENTSTABLE: {} entities reordered", matches.size());
}

// --- Layers and linetypes ---

Layer* Document::layer_mut(std::string_view layer_name, std::source_location at) {
  bump_epoch(at);
  return layers.get_mut(layer_name);
}

bool Document::remove_layer(std::string_view layer_name) {
  if (layer_name == "0" || layer_name == "Defpoints") return false;
  const auto it = std::find_if(layers.layers.begin(), layers.layers.end(),
                               [&](const Layer& l) { return l.name == layer_name; });
  if (it == layers.layers.end()) return false;
  layers.layers.erase(it);
  layers.rebuild_index();
  if (layers.current == layer_name) layers.current = "0";
  modified_ = true;
  return true;
}

const std::vector<double>* Document::find_linetype_dashes(std::string_view linetype_name) const {
  const auto it = linetype_dashes.find(kit::utf8::to_upper(linetype_name));
  return it == linetype_dashes.end() ? nullptr : &it->second;
}

const Material* Document::material(std::string_view material_name) const {
  if (const auto it = materials.find(std::string(material_name)); it != materials.end()) return &it->second;
  for (const auto& [key, m] : materials) {
    if (kit::iequals_ascii(key, material_name)) return &m;
  }
  return nullptr;
}

std::shared_ptr<const DashPattern> Document::entity_dash_pattern(const cad::entities::EntityProperties& props) const {
  if (dash_patterns.empty()) return nullptr;
  const auto lookup = [&](std::string_view n) -> std::shared_ptr<const DashPattern> {
    const auto it = dash_patterns.find(kit::utf8::to_upper(n));
    return it == dash_patterns.end() ? nullptr : it->second;
  };
  const std::string_view t = kit::utf8::trim(props.linetype);
  if (!t.empty() && !kit::iequals_ascii(t, "BYLAYER") && !kit::iequals_ascii(t, "BYBLOCK")) return lookup(t);
  const Layer* layer = layers.get(props.layer);
  if (!layer) return nullptr;
  return lookup(layer->linetype);
}

SharedLinetypeMarks Document::linetype_shapes(std::string_view linetype_name) const {
  if (linetype_marks.empty()) return nullptr;
  const auto it = linetype_marks.find(kit::utf8::to_upper(linetype_name));
  return it == linetype_marks.end() ? nullptr : it->second;
}

void Document::set_linetype_shapes(std::string_view linetype_name, LinetypeMarks marks) {
  std::string key = kit::utf8::to_upper(linetype_name);
  if (marks.empty()) {
    linetype_marks.erase(key);
    return;
  }
  linetype_marks[std::move(key)] = std::make_shared<const LinetypeMarks>(std::move(marks));
}

SharedLinetypeMarks Document::entity_linetype_shapes(const cad::entities::EntityProperties& props) const {
  if (linetype_marks.empty()) return nullptr;
  const std::string_view t = kit::utf8::trim(props.linetype);
  if (!t.empty() && !kit::iequals_ascii(t, "BYLAYER") && !kit::iequals_ascii(t, "BYBLOCK")) return linetype_shapes(t);
  const Layer* layer = layers.get(props.layer);
  return layer ? linetype_shapes(layer->linetype) : nullptr;
}

// --- Styles ---

namespace {

bool is_placeholder_font(const std::string& lower_font) {
  return lower_font.empty() || lower_font == "txt" || lower_font == "txt.shx" || lower_font == "simplex" ||
         lower_font == "simplex.shx";
}

}  // namespace

void Document::add_text_style(TextStyle style) {
  const std::string lower_name = kit::utf8::to_lower(style.name);
  const std::string lower_font = kit::utf8::to_lower(style.font);
  if (is_placeholder_font(lower_font)) {
    for (const auto& [key, existing] : text_styles.styles) {
      if (kit::utf8::to_lower(existing.name) != lower_name) continue;
      const std::string existing_font = kit::utf8::to_lower(existing.font);
      if (existing_font.ends_with(".ttf") || !is_placeholder_font(existing_font)) {
        modified_ = true;
        return;
      }
    }
  }
  std::erase_if(text_styles.styles, [&](const auto& entry) { return kit::utf8::to_lower(entry.second.name) == lower_name; });
  std::string key = style.name;
  text_styles.styles.insert_or_assign(std::move(key), std::move(style));
  modified_ = true;
}

// --- Layouts ---

bool Document::current_layout_has_content() const {
  const VisibilityContext ctx = visibility_context(*this);
  const bool model = layout().is_model;
  for (const auto& entry : entities_) {
    const Entity& e = *entry.second;
    if (!passes_visibility(ctx, e)) continue;
    if (model || belongs_to_layout(e, ctx.layout_name)) return true;
  }
  return false;
}

void Document::switch_layout(std::size_t index) {
  if (index >= layouts.size()) return;
  if (current_layout < layouts.size()) layouts[current_layout].view = view;
  current_layout = index;
  Layout& l = layouts[index];
  model_space = l.is_model ? 1 : 0;
  view = l.view;

  if (!l.is_model && view.center_f.x == 0.0f && view.center_f.y == 0.0f) {
    std::optional<cad::entities::Bounds2D> rect;
    bool from_extents = false;
    if (current_layout_has_content() && l.extents_min.x < l.extents_max.x && l.extents_min.y < l.extents_max.y) {
      rect = cad::entities::Bounds2D{l.extents_min, l.extents_max};
      from_extents = true;
    } else {
      const VisibilityContext ctx = visibility_context(*this);
      cad::entities::Bounds2D b = cad::entities::Bounds2D::empty();
      bool any = false;
      for (const auto& entry : entities_) {
        const Entity& e = *entry.second;
        if (!passes_visibility(ctx, e) || !belongs_to_layout(e, l.name)) continue;
        b.add(e.bounds());
        any = true;
      }
      if (any) {
        rect = b;
      } else {
        const PaperPlacement sheet = l.paper_placement();
        if (sheet.width > 0 && sheet.height > 0) {
          rect = cad::entities::Bounds2D{sheet.origin, sheet.origin + kit::Vec2{sheet.width, sheet.height}};
        }
      }
    }
    if (rect) {
      view.center = (rect->min + rect->max) * 0.5;
      view.center_f = {static_cast<float>(view.center.x), static_cast<float>(view.center.y)};
      const float height = static_cast<float>(rect->max.y - rect->min.y);
      if (height > 0.0f) view.zoom = 800.0f / height * 0.9f;
      if (from_extents) {
        KIT_LOG_INFO(kLogTarget, "Auto-centered paper space '{}' to extents: center=({}, {}), zoom={}", l.name,
                     kit::fixed(view.center.x, 2), kit::fixed(view.center.y, 2), kit::fixed(view.zoom, 2));
      } else {
        KIT_LOG_INFO(kLogTarget, "Auto-centered paper space '{}': center=({}, {}), zoom={}", l.name,
                     kit::fixed(view.center.x, 2), kit::fixed(view.center.y, 2), kit::fixed(view.zoom, 2));
      }
      l.view = view;
    }
  }
  if (!selection.empty()) selection.clear();
}

// --- Properties of new entities ---

cad::entities::LinePattern Document::resolve_line_pattern(std::string_view linetype_name) const {
  using cad::entities::LinePatternKind;
  if (kit::iequals_ascii(linetype_name, "BYLAYER") || kit::iequals_ascii(linetype_name, "BYBLOCK") ||
      kit::iequals_ascii(linetype_name, "CONTINUOUS")) {
    return {builtin_linetype_kind(linetype_name), {}};
  }
  if (linetype_name.empty()) return {LinePatternKind::Continuous, {}};
  if (const auto* dashes = find_linetype_dashes(linetype_name); dashes && !dashes->empty()) {
    return {LinePatternKind::Custom, *dashes};
  }
  return {builtin_linetype_kind(linetype_name), {}};
}

void Document::set_center_mark_layer(std::string_view layer) {
  const std::string_view t = kit::utf8::trim(layer);
  center_mark_layer = t.empty() ? std::string(".") : std::string(t);
}

void Document::apply_center_mark_properties(cad::entities::EntityProperties& props) const {
  apply_current_properties(props);
  const std::string_view t = kit::utf8::trim(center_mark_layer);
  if (!t.empty() && t != ".") props.layer = std::string(t);
}

void Document::apply_current_properties(cad::entities::EntityProperties& props) const {
  using namespace cad::entities;
  props.layer = layers.current;
  const std::uint16_t c = settings.cecolor;
  if (c == 0) {
    props.color = ColorByBlock{};
  } else if (c <= 255) {
    props.color = ColorIndex{static_cast<std::uint8_t>(c)};
  } else {
    props.color = ColorByLayer{};
  }
  props.linetype_pattern = resolve_line_pattern(current_linetype);
  props.lineweight = settings.celweight < 0 ? -1.0f : static_cast<float>(settings.celweight) / 100.0f;
  props.transparency = settings.cetransparency;
  props.thickness = settings.thickness;
  props.paper_space = !layout().is_model;
}

// --- Constraints and OOPS ---

namespace {

std::string constraint_expression(double value) {
  const double whole = std::round(value);
  if (std::abs(value - whole) <= 1e-9) return kit::disp(whole == 0.0 ? 0.0 : whole);
  return kit::disp(value);
}

}  // namespace

std::uint64_t Document::add_dimensional_constraint(DimensionalConstraint constraint) {
  const std::uint64_t id = next_constraint_id++;
  std::string prefix = "d";
  if (constraint.kind == 15) prefix = "rad";
  if (constraint.kind == 16) prefix = "dia";
  if (constraint.kind == 17) prefix = "ang";
  std::string candidate;
  for (;;) {
    auto [counter, fresh] = parameter_counters.try_emplace(prefix, 1);
    candidate = prefix + std::to_string(counter->second);
    ++counter->second;
    (void)fresh;
    const bool taken = std::any_of(drawing_parameters.begin(), drawing_parameters.end(),
                                   [&](const DrawingParameter& p) { return p.name == candidate; });
    if (!taken) break;
  }
  drawing_parameters.push_back({candidate, constraint_expression(constraint.value), id});
  constraints.emplace(id, std::move(constraint));
  return id;
}

void Document::oops() {
  if (erased_batches.empty()) return;
  std::vector<std::unique_ptr<Entity>> batch = std::move(erased_batches.back());
  erased_batches.pop_back();
  for (auto& e : batch) {
    e->set_id(next_entity_id());
    add_entity(std::move(e));
  }
}

// --- Render cache ---

namespace {

constexpr std::uint64_t kNoDrawOrder = ~std::uint64_t{0};

using OrderedEntity = std::pair<std::uint64_t, const Entity*>;

bool draws_before(const OrderedEntity& a, const OrderedEntity& b) {
  return a.first != b.first ? a.first < b.first : a.second->id() < b.second->id();
}

// Sorts halves on the pool and merges them; the order is total, so the result is the sequential one.
void parallel_sort(std::span<OrderedEntity> items) {
  constexpr std::size_t kSerialBelow = 1 << 15;
  if (items.size() < kSerialBelow) {
    std::sort(items.begin(), items.end(), draws_before);
    return;
  }
  const std::size_t half = items.size() / 2;
  kit::par::join([&] { parallel_sort(items.first(half)); }, [&] { parallel_sort(items.subspan(half)); });
  std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(half), items.end(), draws_before);
}

void sort_by_draw_order(std::vector<OrderedEntity>& items, BuildMode mode) {
  if (mode == BuildMode::Parallel) {
    parallel_sort(items);
  } else {
    std::sort(items.begin(), items.end(), draws_before);
  }
}

}  // namespace

void Document::update_render_cache(BuildMode mode) {
  const kit::Stopwatch watch;
  // Entities without a draw-order number get one first; then the records are
  // ordered by (draw order, id), a total order, so every schedule gives the same sequence.
  std::vector<OrderedEntity> ordered;
  const auto lookup = [&](const Entity* e) -> OrderedEntity {
    const auto it = draw_order_.find(e->id());
    return {it == draw_order_.end() ? kNoDrawOrder : it->second, e};
  };
  if (mode == BuildMode::Parallel) {
    // Walking a million hash nodes is bound by memory latency; walk bucket ranges side by side.
    constexpr std::size_t kBucketsPerTask = 4096;
    const std::size_t buckets = entities_.bucket_count();
    const std::size_t tasks = (buckets + kBucketsPerTask - 1) / kBucketsPerTask;
    auto parts = kit::par::map_indexed<std::vector<OrderedEntity>>(tasks, [&](std::size_t task) {
      std::vector<OrderedEntity> part;
      const std::size_t end = std::min(buckets, (task + 1) * kBucketsPerTask);
      for (std::size_t b = task * kBucketsPerTask; b < end; ++b) {
        for (auto it = entities_.begin(b); it != entities_.end(b); ++it) part.push_back(lookup(it->second.get()));
      }
      return part;
    });
    ordered.reserve(entities_.size());
    for (auto& part : parts) ordered.insert(ordered.end(), part.begin(), part.end());
  } else {
    ordered.reserve(entities_.size());
    for (const auto& entry : entities_) ordered.push_back(lookup(entry.second.get()));
  }
  // Numbers for entities without one go out in id order, which is file order for a loaded
  // drawing, never in the store's hash order.
  std::vector<OrderedEntity*> missing;
  for (auto& item : ordered) {
    if (item.first == kNoDrawOrder) missing.push_back(&item);
  }
  std::sort(missing.begin(), missing.end(), [](const OrderedEntity* a, const OrderedEntity* b) {
    return a->second->id() < b->second->id();
  });
  for (OrderedEntity* item : missing) {
    item->first = next_draw_order_++;
    draw_order_.emplace(item->second->id(), item->first);
  }
  sort_by_draw_order(ordered, mode);
  const double order_ms = watch.elapsed_ms();

  const auto build = [&](std::size_t i) {
    RenderCacheEntry record =
        build_render_cache_entry(*ordered[i].second, layers, static_cast<std::int64_t>(ordered[i].first));
    if (editing_entity == record.entity_id) record.hidden = true;
    return record;
  };
  if (mode == BuildMode::Parallel) {
    // Written in place so the previous records' storage is reused rather than faulted in anew.
    render_cache_.resize(ordered.size());
    kit::par::for_each_index(ordered.size(), [&](std::size_t i) { render_cache_[i] = build(i); });
  } else {
    render_cache_.clear();
    render_cache_.reserve(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) render_cache_.push_back(build(i));
  }

  text_entries_.clear();
  block_entries_.clear();
  leader_entries_.clear();
  for (std::size_t i = 0; i < render_cache_.size(); ++i) {
    // A reference's box comes from its block, measured once per block rather than per record.
    if (render_cache_[i].shape_kind == RenderKind::Insert) {
      if (const auto it = entities_.find(render_cache_[i].entity_id); it != entities_.end()) {
        fill_insert_box(*it->second);
        const auto box = render_cache_box(*it->second);
        render_cache_[i].bounds_min = box.min;
        render_cache_[i].bounds_max = box.max;
      }
    }
    switch (render_cache_[i].kind) {
      case RenderKind::Text:
      case RenderKind::MText:
      case RenderKind::MLeader: text_entries_.push_back(i); break;
      case RenderKind::Dimension:
      case RenderKind::Insert:
      case RenderKind::Table: block_entries_.push_back(i); break;
      case RenderKind::Leader:
      case RenderKind::Other: leader_entries_.push_back(i); break;
      default: break;
    }
  }
  render_cache_valid_ = true;
  ++epoch_;
  trace_epoch(std::source_location::current());
  const double records_ms = watch.elapsed_ms();
  spatial_grid_ = build_spatial_grid(render_cache_, mode);
  kit::perf::append_line(fmt::format("render cache: {} records, order {} ms, records {} ms, grid {} ms",
                                     render_cache_.size(), kit::fixed(order_ms, 1),
                                     kit::fixed(records_ms - order_ms, 1), kit::fixed(watch.elapsed_ms() - records_ms, 1)));
}

void Document::update_render_cache_entity(EntityId id) {
  const auto found = entities_.find(id);
  if (found == entities_.end()) return;
  Entity* e = found->second.get();
  fill_insert_box(*e);
  const auto order = static_cast<std::int64_t>(draw_order_of(id).value_or(0));
  RenderCacheEntry record = build_render_cache_entry(*e, layers, order);
  if (editing_entity == id) record.hidden = true;
  const auto it = std::find_if(render_cache_.begin(), render_cache_.end(),
                               [&](const RenderCacheEntry& r) { return r.entity_id == id; });
  if (it == render_cache_.end()) return;
  *it = std::move(record);
  if (spatial_grid_) {
    spatial_grid_->insert(static_cast<std::uint32_t>(it - render_cache_.begin()), it->bounds_min, it->bounds_max,
                          /*force_unbinned=*/is_unbinned_kind(it->kind));
  }
  render_cache_valid_ = true;
  ++epoch_;
  trace_epoch(std::source_location::current());
}

}  // namespace orvo::core::document
