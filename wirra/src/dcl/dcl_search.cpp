#include <wirra/dcl/dcl_search.hpp>

#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <system_error>

namespace wirra::dcl {
namespace {

constexpr std::string_view kLogTarget = "wirra::dcl::dcl_search";

std::optional<std::string> read_text(const std::filesystem::path& path) {
  auto bytes = kit::read_file(path);
  if (!bytes) return std::nullopt;
  return kit::utf8::sanitize(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

kit::Result<std::optional<LoadedDcl>, DclLoadError> parse_found(std::filesystem::path path, std::string_view text) {
  auto file = parse_dcl(text);
  if (!file) {
    KIT_LOG_DEBUG(kLogTarget, "{}: {}", path.string(), file.error().to_string_with_position());
    return kit::Err(DclLoadError{std::move(path), std::move(file).error()});
  }
  return LoadedDcl{std::move(path), std::move(*file)};
}

}  // namespace

DclSearchPaths DclSearchPaths::from_parts(std::filesystem::path current_dir,
                                          std::optional<std::filesystem::path> exe_dir,
                                          std::optional<std::string_view> dclpath) {
  DclSearchPaths paths;
  paths.folders.push_back(std::move(current_dir));
  if (exe_dir) paths.folders.push_back(std::move(*exe_dir));
  if (dclpath) {
    std::string_view rest = *dclpath;
    while (true) {
      const auto semi = rest.find(';');
      const std::string_view piece = rest.substr(0, semi);
      if (!piece.empty()) paths.folders.emplace_back(std::string(piece));
      if (semi == std::string_view::npos) break;
      rest.remove_prefix(semi + 1);
    }
  }
  return paths;
}

DclSearchPaths DclSearchPaths::from_process() {
  std::error_code ec;
  std::filesystem::path current = std::filesystem::current_path(ec);
  if (ec) current.clear();
  std::optional<std::filesystem::path> exe_dir;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) exe_dir = exe.parent_path();
  const std::optional<std::string> dclpath = kit::env::get("DCLPATH");
  return from_parts(std::move(current), std::move(exe_dir),
                    dclpath ? std::optional<std::string_view>(*dclpath) : std::nullopt);
}

bool dcl_name_has_extension(std::string_view name) {
  const auto slash = name.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (last == "..") return false;
  return last.size() > 1 && last.find('.', 1) != std::string_view::npos;
}

std::vector<std::string> dcl_candidate_names(std::string_view name) {
  if (dcl_name_has_extension(name)) return {std::string(name)};
  return {std::string(name) + ".dcl", std::string(name)};
}

kit::Result<std::optional<LoadedDcl>, DclLoadError> load_dcl_file(std::string_view name, const DclSearchPaths& paths) {
  const std::vector<std::string> candidates = dcl_candidate_names(name);
  for (const std::filesystem::path& folder : paths.folders) {
    for (const std::string& candidate : candidates) {
      std::filesystem::path path = folder / std::filesystem::path(candidate);
      if (auto text = read_text(path)) return parse_found(std::move(path), *text);
    }
  }
  for (const std::string& candidate : candidates) {
    std::filesystem::path path(candidate);
    if (auto text = read_text(path)) return parse_found(std::move(path), *text);
  }
  return std::optional<LoadedDcl>{};
}

}  // namespace wirra::dcl
