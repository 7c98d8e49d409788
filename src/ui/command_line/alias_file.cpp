#include <orvo/ui/command_line/alias_file.hpp>

#include <kit/text/utf8.hpp>

namespace orvo::ui::command_line {

std::map<std::string, std::string> parse_alias_file(std::string_view text) {
  std::map<std::string, std::string> aliases;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = kit::utf8::trim(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = kit::utf8::to_upper(kit::utf8::trim(line.substr(0, eq)));
    std::string_view value = kit::utf8::trim(line.substr(eq + 1));
    if (const std::size_t hash = value.find('#'); hash != std::string_view::npos) {
      value = kit::utf8::trim(value.substr(0, hash));
    }
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    std::string upper_value = kit::utf8::to_upper(value);
    if (!key.empty() && !upper_value.empty()) aliases[std::move(key)] = std::move(upper_value);
    if (end == text.size()) break;
  }
  return aliases;
}

}  // namespace orvo::ui::command_line
