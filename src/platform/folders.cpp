#include <orvo/platform/folders.hpp>

#include <kit/env.hpp>
#include <kit/fs.hpp>

#include <string>
#include <string_view>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#ifndef TALVERN_INSTALL_DATADIR
#define TALVERN_INSTALL_DATADIR "/usr/local/share"
#endif

namespace orvo::platform {
namespace {

// A variable's value when set and not empty.
std::optional<std::string> non_empty_env(std::string_view name) {
  auto v = kit::env::get(name);
  if (!v || v->empty()) return std::nullopt;
  return v;
}

// XDG base variables count only when absolute; relative values are invalid by the XDG rules.
std::optional<std::filesystem::path> xdg_base(std::string_view name) {
  auto v = non_empty_env(name);
  if (!v) return std::nullopt;
  std::filesystem::path p(*v);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::filesystem::path config_home() {
  if (auto p = xdg_base("XDG_CONFIG_HOME")) return *p;
  const auto home = home_folder();
  return home.empty() ? std::filesystem::path() : home / ".config";
}

// The value of `key` in user-dirs.dirs: `KEY="$HOME/sub"` or `KEY="/abs"`, backslash escapes
// allowed inside the quotes. Other forms are ignored, as xdg-user-dirs does.
std::optional<std::filesystem::path> user_dir(std::string_view key) {
  const auto config = config_home();
  if (config.empty()) return std::nullopt;
  auto bytes = kit::read_file(config / "user-dirs.dirs");
  if (!bytes) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  std::optional<std::filesystem::path> found;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(key) || line.substr(key.size()).rfind("=\"", 0) != 0) continue;
    line.remove_prefix(key.size() + 2);
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value.push_back(line[++i]);
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value.push_back(line[i]);
      }
    }
    if (!closed) continue;
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      const auto home = home_folder();
      if (home.empty()) continue;
      std::string_view rest = std::string_view(value).substr(5);
      while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
      found = rest.empty() ? home : home / rest;  // the last line for a key wins
    } else if (!value.empty() && value.front() == '/') {
      found = std::filesystem::path(value);
    }
  }
  return found;
}

std::filesystem::path user_dir_or(std::string_view key, std::string_view fallback_name) {
  if (auto p = user_dir(key)) return *p;
  const auto home = home_folder();
  if (home.empty()) return home;
  std::error_code ec;
  const auto candidate = home / fallback_name;
  if (std::filesystem::is_directory(candidate, ec)) return candidate;
  return home;
}

bool ensure_folder(const std::filesystem::path& p) {
  std::error_code ec;
  if (std::filesystem::is_directory(p, ec)) return true;
  std::filesystem::create_directories(p, ec);
  return !ec && std::filesystem::is_directory(p, ec);
}

std::filesystem::path executable_folder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::filesystem::path home_folder() {
  if (auto home = non_empty_env("HOME")) return *home;
  const passwd* pw = ::getpwuid(::getuid());
  if (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] != '\0') return pw->pw_dir;
  return {};
}

std::filesystem::path temp_folder() {
  if (auto tmp = non_empty_env("TMPDIR")) return *tmp;
  return "/tmp";
}

std::filesystem::path roaming_config_base() {
  if (auto appdata = non_empty_env("APPDATA")) return *appdata;
  return config_home();
}

std::filesystem::path local_data_base() {
  std::filesystem::path candidate;
  if (auto local = non_empty_env("LOCALAPPDATA")) {
    candidate = *local;
  } else if (auto cache = xdg_base("XDG_CACHE_HOME")) {
    candidate = *cache;
  } else if (const auto home = home_folder(); !home.empty()) {
    candidate = home / ".cache";
  }
  if (!candidate.empty() && ensure_folder(candidate)) return candidate;
  return temp_folder();
}

std::filesystem::path documents_folder() { return user_dir_or("XDG_DOCUMENTS_DIR", "Documents"); }

std::filesystem::path desktop_folder() { return user_dir_or("XDG_DESKTOP_DIR", "Desktop"); }

std::vector<std::filesystem::path> program_font_folders() {
  std::vector<std::filesystem::path> out;
  auto add = [&out](const std::filesystem::path& p) {
    if (p.empty()) return;
    const auto normal = p.lexically_normal();
    for (const auto& q : out) {
      if (q == normal) return;
    }
    out.push_back(normal);
  };
  if (const auto exe = executable_folder(); !exe.empty()) add(exe / "fonts");
  std::error_code ec;
  if (const auto cwd = std::filesystem::current_path(ec); !ec) add(cwd / "fonts");
  add(std::filesystem::path(TALVERN_INSTALL_DATADIR) / "talvern" / "fonts");
  return out;
}

std::optional<std::filesystem::path> windows_folder(WindowsFolder which) {
  std::string_view name;
  switch (which) {
    case WindowsFolder::Windir: name = "WINDIR"; break;
    case WindowsFolder::ProgramFiles: name = "ProgramFiles"; break;
    case WindowsFolder::ProgramFilesX86: name = "ProgramFiles(x86)"; break;
    case WindowsFolder::ProgramW6432: name = "ProgramW6432"; break;
  }
  if (auto v = non_empty_env(name)) return std::filesystem::path(*v);
  return std::nullopt;
}

}  // namespace orvo::platform
