#include <orvo/ui/app/automation.hpp>

#include <kit/num_text.hpp>

#include <charconv>
#include <cctype>
#include <limits>

namespace orvo::ui::app {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <class T>
std::optional<T> parse_unsigned(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  T v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::vector<std::string> history_lines(const std::deque<command_line::HistoryEntry>& history) {
  std::vector<std::string> out;
  out.reserve(history.size());
  for (const auto& e : history) {
    switch (e.kind) {
      case command_line::HistoryKind::Command: out.push_back("Command: " + e.text); break;
      case command_line::HistoryKind::Error: out.push_back("Error: " + e.text); break;
      case command_line::HistoryKind::Message:
      case command_line::HistoryKind::Notice: out.push_back(e.text); break;
    }
  }
  return out;
}

std::string history_text(const std::deque<command_line::HistoryEntry>& history) {
  std::string out;
  const auto lines = history_lines(history);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

std::string current_layout_name(const core::document::Document& doc) {
  if (doc.current_layout < doc.layouts.size()) return doc.layouts[doc.current_layout].name;
  return {};
}

std::int16_t tilemode_of(const core::document::Document& doc) {
  if (doc.current_layout < doc.layouts.size()) return doc.layouts[doc.current_layout].is_model ? 1 : 0;
  return 1;
}

std::string selection_entry_text(const core::document::Document& doc, cad::entities::EntityId id) {
  const cad::entities::Entity* e = doc.entity(id);
  return std::to_string(id.value) + ":" + (e != nullptr ? std::string(e->type_name()) : std::string("?"));
}

std::vector<std::uint64_t> parse_id_list(std::string_view text) {
  std::vector<std::uint64_t> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (!piece.empty()) {
      if (auto v = parse_unsigned<std::uint64_t>(piece)) out.push_back(*v);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::vector<cad::entities::EntityId> first_entity_ids(const core::document::Document& doc, std::size_t n) {
  std::vector<cad::entities::EntityId> out;
  for (const auto& [id, e] : doc.entities()) {
    if (out.size() >= n) break;
    out.push_back(id);
  }
  return out;
}

std::map<cad::entities::EntityId, std::unique_ptr<cad::entities::Entity>> snapshot_entity_map(
    const core::document::Document& doc) {
  std::map<cad::entities::EntityId, std::unique_ptr<cad::entities::Entity>> out;
  for (const auto& [id, e] : doc.entities()) {
    if (e != nullptr) out.emplace(id, e->clone_box());
  }
  return out;
}

std::optional<std::uint32_t> parse_frame_number(std::string_view text) { return parse_unsigned<std::uint32_t>(trim(text)); }

std::optional<std::uint64_t> parse_u64_strict(std::string_view text) { return parse_unsigned<std::uint64_t>(text); }

std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_pixel_size(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = parse_unsigned<std::uint32_t>(trim(text.substr(0, x)));
  const auto h = parse_unsigned<std::uint32_t>(trim(text.substr(x + 1)));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

std::vector<std::string> split_steps(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t semi = text.find(';', start);
    const std::string_view piece = trim(text.substr(start, semi == std::string_view::npos ? text.npos : semi - start));
    if (!piece.empty()) out.emplace_back(piece);
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return out;
}

std::vector<double> parse_numbers(std::string_view step) {
  std::vector<double> out;
  std::size_t start = 0;
  while (start <= step.size()) {
    const std::size_t comma = step.find(',', start);
    const std::string_view part = trim(step.substr(start, comma == std::string_view::npos ? step.npos : comma - start));
    if (auto v = kit::parse_f64(part)) out.push_back(*v);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace orvo::ui::app
