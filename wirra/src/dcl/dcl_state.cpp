#include <wirra/dcl/dcl_state.hpp>

#include <kit/num_text.hpp>

#include <algorithm>
#include <limits>
#include <utility>

namespace wirra::dcl {
namespace {

using Tag = TileKind::Tag;

DclTile button(std::string key, std::string label) {
  DclTile t;
  t.kind = Tag::Button;
  t.key = std::move(key);
  t.label = std::move(label);
  return t;
}

DclTile accept_button() {
  DclTile t = button("accept", "OK");
  t.is_default = true;
  return t;
}

DclTile cancel_button() {
  DclTile t = button("cancel", "Cancel");
  t.is_cancel = true;
  return t;
}

DclTile button_row(std::vector<DclTile> buttons) {
  DclTile row;
  row.kind = Tag::Row;
  row.children = std::move(buttons);
  return row;
}

// The replacement of a predefined tile, or none for any other kind.
std::optional<DclTile> predefined_replacement(const TileKind& kind) {
  if (kind.is(Tag::OkOnly)) return button_row({accept_button()});
  if (kind.is(Tag::OkCancel)) return button_row({accept_button(), cancel_button()});
  if (kind.is(Tag::OkCancelHelp)) return button_row({accept_button(), cancel_button(), button("help", "Help")});
  if (kind.is(Tag::ErrTile)) {
    DclTile t;
    t.kind = Tag::Text;
    t.key = "errmsg";
    t.label = "";
    t.value = "";
    t.attributes.insert_or_assign("is_errtile", "true");
    return t;
  }
  return std::nullopt;
}

bool is_radio_cluster(const TileKind& kind) {
  return kind.is(Tag::RadioColumn) || kind.is(Tag::RadioRow) || kind.is(Tag::BoxedRadioColumn) ||
         kind.is(Tag::BoxedRadioRow);
}

void select_radio(const DclTile& cluster, kit::HashMap<std::string, std::string>& table) {
  std::string group = cluster.key ? *cluster.key : "__radio_" + kit::disp(table.size());
  const auto keyed_button = [](const DclTile& t) { return t.kind.is(Tag::RadioButton) && t.key.has_value(); };
  for (const DclTile& child : cluster.children) {
    if (keyed_button(child) && child.value && (*child.value == "true" || *child.value == "1")) {
      table.insert_or_assign(std::move(group), *child.key);
      return;
    }
  }
  for (const DclTile& child : cluster.children) {
    if (keyed_button(child)) {
      table.try_emplace(std::move(group), *child.key);
      return;
    }
  }
}

void collect_radio(std::span<const DclTile> tiles, kit::HashMap<std::string, std::string>& table) {
  for (const DclTile& t : tiles) {
    if (is_radio_cluster(t.kind)) select_radio(t, table);
    collect_radio(t.children, table);
  }
}

void collect_values(std::span<const DclTile> tiles, kit::HashMap<std::string, std::string>& values) {
  for (const DclTile& t : tiles) {
    if (t.key) values.insert_or_assign(*t.key, t.value.value_or(""));
    collect_values(t.children, values);
  }
}

std::optional<float> scaled(std::optional<float> size, float factor) {
  if (!size) return std::nullopt;
  return *size * factor;
}

}  // namespace

void expand_predefined_tiles(std::vector<DclTile>& tiles) {
  for (DclTile& t : tiles) {
    expand_predefined_tiles(t.children);
    if (auto replacement = predefined_replacement(t.kind)) t = std::move(*replacement);
  }
}

kit::HashMap<std::string, std::string> compute_radio_selections(std::span<const DclTile> tiles) {
  kit::HashMap<std::string, std::string> table;
  collect_radio(tiles, table);
  return table;
}

kit::HashMap<std::string, std::string> compute_initial_values(std::span<const DclTile> tiles) {
  kit::HashMap<std::string, std::string> values;
  collect_values(tiles, values);
  return values;
}

const DclTile* find_tile_by_key(std::span<const DclTile> tiles, std::string_view key) {
  for (const DclTile& t : tiles) {
    if (t.key && *t.key == key) return &t;
    if (const DclTile* inner = find_tile_by_key(t.children, key)) return inner;
  }
  return nullptr;
}

std::int32_t DclState::register_file(DclFile file) {
  const std::int32_t id = next_id;
  files.insert_or_assign(id, std::move(file));
  if (next_id < std::numeric_limits<std::int32_t>::max()) ++next_id;
  return id;
}

bool DclState::open_dialog(std::int32_t dcl_id, std::string_view name) {
  const auto file = files.find(dcl_id);
  if (file == files.end()) return false;
  const auto def = file->second.find(name);
  if (def == file->second.end()) return false;
  const DialogDefinition& d = def->second;

  DialogInstance dialog;
  dialog.name = std::string(name);
  dialog.label = d.label;
  dialog.tiles = d.tiles;
  dialog.focus_key = d.initial_focus;
  dialog.width = scaled(d.width, 16.0F);
  dialog.height = scaled(d.height, 20.0F);
  expand_predefined_tiles(dialog.tiles);
  dialog.radio_selections = compute_radio_selections(dialog.tiles);
  dialog.values = compute_initial_values(dialog.tiles);
  dialog.dcl_id = dcl_id;
  dialogs.push_back(std::move(dialog));
  return true;
}

DialogInstance* DclState::top_dialog() { return dialogs.empty() ? nullptr : &dialogs.back(); }

const DialogInstance* DclState::top_dialog() const { return dialogs.empty() ? nullptr : &dialogs.back(); }

void DclState::unload_file(std::int32_t dcl_id) {
  files.erase(dcl_id);
  std::erase_if(dialogs, [&](const DialogInstance& d) { return d.dcl_id == dcl_id; });
}

void DclState::start_list(std::string key, std::int32_t operation, std::int32_t index) {
  if (operation == kListReplace) {
    if (DialogInstance* top = top_dialog()) top->lists.erase(key);
  }
  list_key = std::move(key);
  list_operation = operation;
  list_index = index;
}

void DclState::add_list(std::string item) {
  DialogInstance* top = top_dialog();
  if (!list_key || top == nullptr) return;
  std::vector<std::string>& list = top->lists[*list_key];
  if (list_operation == kListChange) {
    // Programs written for the classic dialect change one item with operation 1 and append with
    // 2; removing items on 2 would empty the lists they build.
    if (list_index >= 0 && static_cast<std::size_t>(list_index) < list.size()) {
      list[static_cast<std::size_t>(list_index)] = std::move(item);
    }
    return;
  }
  list.push_back(std::move(item));
}

void DclState::end_list() { list_key.reset(); }

void DclState::start_image(std::string key) {
  if (DialogInstance* top = top_dialog()) top->values.insert_or_assign(std::string(kImageTargetKey), std::move(key));
}

namespace {

// The image tile's value slot of the top dialog, or null without a target.
std::string* image_target_value(DclState& state) {
  DialogInstance* top = state.top_dialog();
  if (top == nullptr) return nullptr;
  const auto target = top->values.find(kImageTargetKey);
  if (target == top->values.end()) return nullptr;
  const std::string key = target->second;
  return &top->values[key];
}

}  // namespace

void DclState::fill_image(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int32_t colour) {
  if (std::string* value = image_target_value(*this)) {
    *value = "fill:" + kit::disp(x) + ',' + kit::disp(y) + ',' + kit::disp(width) + ',' + kit::disp(height) + ',' +
             kit::disp(colour);
  }
}

void DclState::slide_image(std::string_view name) {
  if (std::string* value = image_target_value(*this)) *value = "slide:" + std::string(name);
}

void DclState::done_dialog(std::int32_t status) {
  if (DialogInstance* top = top_dialog()) {
    top->done = true;
    top->status = status;
  }
}

void DclState::term_dialog() {
  if (DialogInstance* top = top_dialog()) {
    top->done = true;
    top->status = 0;
    top->continuation.reset();
  }
}

SharedDclState make_shared_dcl_state() { return std::make_shared<kit::Mutex<DclState>>(); }

}  // namespace wirra::dcl
