#include <orvo/ui/app/file_loads.hpp>

#include <orvo/cad/dxf/export/version_probe.hpp>

#include <kit/log.hpp>
#include <kit/thread.hpp>

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace orvo::ui::app {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app::file_ops";

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    }
    i += n;
  }
  return true;
}

std::string lower_extension(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

LoadResult load_file(const std::filesystem::path& path, const DrawingReader& reader) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    return tl::make_unexpected(LoadError{LoadError::Kind::Io, std::strerror(EISDIR)});
  }
  if (!std::filesystem::exists(path, ec)) {
    return tl::make_unexpected(LoadError{LoadError::Kind::Io, std::strerror(ENOENT)});
  }
  if (!reader) {
    return tl::make_unexpected(LoadError{LoadError::Kind::Message, "this file format cannot be read"});
  }
  return reader(path);
}

}  // namespace

std::string LoadError::to_string() const {
  switch (kind) {
    case Kind::Io: return fmt::format("I/O error: {}", text);
    case Kind::Dxf: return fmt::format("DXF error: {}", text);
    case Kind::Conversion: return fmt::format("Conversion error: {}", text);
    case Kind::UnsupportedEntity: return fmt::format("Unsupported entity: {}", text);
    case Kind::Message: return text;
  }
  return text;
}

std::string display_name_of(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || !valid_utf8(name)) return "file";
  return name;
}

FileLoads::FileLoads() : lookup_([](std::string_view) { return DrawingReader(); }) {}

void FileLoads::open_in_background(std::filesystem::path path) {
  if (pending_) return;
  if (const auto probe = cad::dxf::dxf_export::sniff_drawing_version(path); probe && probe->dwg && !probe->supported)
    warnings_.push_back(fmt::format("AutoCAD {} DWG format is not supported. File may not display correctly.", probe->release));
  start(std::move(path), false);
}

std::optional<std::string> FileLoads::spawn_import_thread(std::filesystem::path path) {
  if (pending_) return std::nullopt;
  const auto probe = cad::dxf::dxf_export::sniff_drawing_version(path);
  std::string notice = probe ? fmt::format("Importing an {} file.", probe->label)
                             : fmt::format("Importing '{}'...", display_name_of(path));
  start(std::move(path), true);
  return notice;
}

void FileLoads::start(std::filesystem::path path, bool import) {
  auto [tx, rx] = kit::channel<LoadResult>();
  DrawingReader reader = lookup_ ? lookup_(lower_extension(path)) : DrawingReader();
  auto thread = kit::spawn({.name = "orvo-loader", .stack_size = 0},
                           [tx = std::move(tx), path, reader = std::move(reader)]() mutable {
                             tx.send(load_file(path, reader));
                           });
  const std::string name = display_name_of(path);
  if (!thread) {
    KIT_LOG_ERROR(kLogTarget, "could not start the loader for '{}': {}", name, thread.error());
    return;
  }
  thread->detach();
  pending_ = PendingLoad{std::move(path), name, std::chrono::steady_clock::now(), std::move(rx), import};
}

std::optional<LoadOutcome> FileLoads::poll() {
  if (!pending_) return std::nullopt;
  auto got = pending_->receiver.try_recv();
  if (!got && got.error() == kit::TryRecvError::Empty) return std::nullopt;
  LoadOutcome out;
  out.path = pending_->path;
  out.display_name = pending_->display_name;
  out.import = pending_->import;
  out.elapsed_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pending_->started).count();
  pending_.reset();
  if (!got) {
    out.message = fmt::format("Import of '{}' failed unexpectedly", out.display_name);
    return out;
  }
  if (!*got) {
    out.message = fmt::format("Failed to open '{}': {}", out.display_name, got->error().to_string());
    KIT_LOG_ERROR(kLogTarget, "{}", out.message);
    return out;
  }
  out.kind = LoadOutcome::Kind::Loaded;
  out.document = std::move((*got)->document);
  out.dxf_source = std::move((*got)->dxf_source);
  out.baseline = std::move((*got)->baseline);
  return out;
}

}  // namespace orvo::ui::app
