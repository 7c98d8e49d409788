#include <orvo/ui/command_line/trusted_paths.hpp>

#include <kit/text/utf8.hpp>

#include <filesystem>
#include <system_error>

namespace orvo::ui::command_line {

std::string normalize_trusted_path(std::string_view text) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::canonical(std::filesystem::path(std::string(text)), ec);
  if (ec || text.empty()) return std::string(kit::utf8::trim(text));
  return kit::utf8::sanitize(canonical.string());
}

std::string list_trusted_paths(const CommandLineHost& host) {
  const std::vector<std::string> paths = host.trusted_paths();
  if (paths.empty()) return "  (empty \u2014 every .lsp load asks first)";
  std::string out;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i != 0) out += '\n';
    out += "  " + paths[i];
  }
  return out;
}

void add_trusted_path(CommandLineHost& host, std::string_view folder) {
  const std::string_view trimmed = kit::utf8::trim(folder);
  if (trimmed.empty()) return;
  const std::string normalized = normalize_trusted_path(trimmed);
  std::vector<std::string> paths = host.trusted_paths();
  for (const std::string& entry : paths) {
    if (normalize_trusted_path(entry) == normalized) return;
  }
  paths.push_back(normalized);
  host.set_trusted_paths(std::move(paths));
}

void clear_trusted_paths(CommandLineHost& host) { host.set_trusted_paths({}); }

bool is_trusted_lisp_path(const CommandLineHost& host, std::string_view file) {
  const std::filesystem::path target(normalize_trusted_path(file));
  for (const std::string& entry : host.trusted_paths()) {
    const std::filesystem::path folder(normalize_trusted_path(entry));
    auto f = folder.begin();
    auto t = target.begin();
    bool inside = true;
    for (; f != folder.end(); ++f, ++t) {
      if (f->empty()) continue;   // a trailing separator
      if (t == target.end() || *f != *t) {
        inside = false;
        break;
      }
    }
    if (inside) return true;
  }
  return false;
}

}  // namespace orvo::ui::command_line
