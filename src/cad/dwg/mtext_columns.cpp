#include <orvo/cad/dwg/mtext_columns.hpp>

#include <orvo/cad/entities/mtext.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace orvo::cad::dwg {

namespace {

namespace ent = cad::entities;

constexpr std::string_view kColumnsBegin = "ACAD_MTEXT_COLUMNS_BEGIN";
constexpr std::string_view kColumnsEnd = "ACAD_MTEXT_COLUMNS_END";
constexpr std::string_view kInfoBegin = "ACAD_MTEXT_COLUMN_INFO_BEGIN";
constexpr std::string_view kInfoEnd = "ACAD_MTEXT_COLUMN_INFO_END";
constexpr std::int16_t kStringCode = 1000;
constexpr std::int16_t kHandleCode = 1005;

const std::string* string_value(const ent::XDataValue& v) {
  if (v.code != kStringCode) return nullptr;
  return std::get_if<std::string>(&v.value);
}

std::optional<std::uint64_t> parse_handle(std::string_view text) {
  text = kit::utf8::trim(text);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void strip_range(std::vector<ent::XDataValue>& values, std::string_view begin, std::string_view end) {
  bool removing = false;
  std::erase_if(values, [&](const ent::XDataValue& v) {
    const std::string* s = string_value(v);
    if (s != nullptr && *s == end) {
      removing = false;
      return true;
    }
    if (s != nullptr && *s == begin) {
      removing = true;
      return true;
    }
    return removing;
  });
}

}  // namespace

std::vector<std::uint64_t> mtext_column_handles(const std::vector<ent::XDataGroup>& xdata) {
  std::vector<std::uint64_t> out;
  for (const ent::XDataGroup& group : xdata) {
    if (group.app_name != "ACAD") continue;
    bool inside = false;
    for (const ent::XDataValue& v : group.values) {
      if (const std::string* s = string_value(v)) {
        if (*s == kColumnsBegin) inside = true;
        if (*s == kColumnsEnd) inside = false;
        continue;
      }
      if (!inside || v.code != kHandleCode) continue;
      if (const auto* text = std::get_if<std::string>(&v.value)) {
        if (const auto handle = parse_handle(*text)) out.push_back(*handle);
      }
    }
  }
  return out;
}

void strip_mtext_column_xdata(std::vector<ent::XDataGroup>& xdata) {
  for (ent::XDataGroup& group : xdata) {
    if (group.app_name != "ACAD") continue;
    strip_range(group.values, kInfoBegin, kInfoEnd);
    strip_range(group.values, kColumnsBegin, kColumnsEnd);
  }
  std::erase_if(xdata, [](const ent::XDataGroup& group) { return group.values.empty(); });
}

std::uint64_t merge_mtext_columns(core::document::Document& doc) {
  if (doc.entities().empty()) return 0;
  std::unordered_map<std::uint64_t, ent::EntityId> by_handle;
  std::vector<std::pair<ent::EntityId, std::vector<std::uint64_t>>> heads;
  for (const auto& [id, e] : doc.entities()) {
    if (const auto handle = parse_handle(e->properties().handle)) by_handle.emplace(*handle, id);
    if (ent::entity_cast<ent::MText>(*e) == nullptr) continue;
    auto followers = mtext_column_handles(e->properties().xdata);
    if (!followers.empty()) heads.emplace_back(id, std::move(followers));
  }
  // The store's order is its own; heads go in id order so every run merges alike.
  std::sort(heads.begin(), heads.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::uint64_t merged = 0;
  for (const auto& [head_id, handles] : heads) {
    std::vector<std::pair<ent::EntityId, std::string>> followers;
    bool resolved = true;
    for (const std::uint64_t handle : handles) {
      const auto it = by_handle.find(handle);
      const ent::Entity* follower = it == by_handle.end() ? nullptr : doc.entity(it->second);
      const auto* text = follower == nullptr ? nullptr : ent::entity_cast<ent::MText>(*follower);
      if (text == nullptr || it->second == head_id) {
        resolved = false;
        break;
      }
      followers.emplace_back(it->second, text->content);
    }
    if (!resolved) continue;
    doc.bump_epoch();
    ent::Entity* head_entity = doc.entity_mut(head_id);
    auto* head = head_entity == nullptr ? nullptr : ent::entity_cast<ent::MText>(*head_entity);
    if (head == nullptr) continue;
    for (const auto& [id, content] : followers) head->content += content;
    // Centre- and right-attached heads were placed for their first column alone.
    const double n = head->column_count == 0 ? 1.0 : static_cast<double>(head->column_count);
    const int a = static_cast<int>(static_cast<std::uint8_t>(head->attachment - 1) % 3);
    const double k = a == 0 ? 0.0 : a == 1 ? -(n - 1.0) / 2.0 : -(n - 1.0);
    const double s = k * (head->column_width + head->column_gutter);
    if (s != 0.0) {
      const double r = head->rotation * std::numbers::pi / 180.0;
      head->position.x -= s * std::cos(r);
      head->position.y -= s * std::sin(r);
    }
    if (head->column_type != 0 && head->column_count >= 2 && head->column_width > 0) {
      const double count = static_cast<double>(head->column_count);
      head->width = count * head->column_width + (count - 1.0) * head->column_gutter;
    }
    strip_mtext_column_xdata(head->properties_mut().xdata);
    for (const auto& [id, content] : followers) doc.remove_entity(id);
    ++merged;
  }
  return merged;
}

}  // namespace orvo::cad::dwg
