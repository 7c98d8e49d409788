#include <orvo/platform/storage.hpp>

#include <orvo/platform/folders.hpp>

#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/log.hpp>

#include <toml++/toml.h>

#include <system_error>

namespace orvo::platform {
namespace {

constexpr std::string_view kLogTarget = "orvo::platform::storage";

// A TOML basic string: quotes, backslashes and control characters escaped; other UTF-8 as is.
void append_quoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

std::optional<std::map<std::string, std::string, std::less<>>> parse_storage_text(std::string_view text) {
  toml::parse_result parsed = toml::parse(text);
  if (!parsed) return std::nullopt;
  std::map<std::string, std::string, std::less<>> out;
  for (auto&& [key, node] : parsed.table()) {
    // Only string values are ours; anything else is a damaged or foreign file.
    const std::optional<std::string> value = node.value<std::string>();
    if (!value || !node.is_string()) return std::nullopt;
    out.emplace(std::string(key.str()), *value);
  }
  return out;
}

}  // namespace

std::string storage_file_text(const std::map<std::string, std::string, std::less<>>& values) {
  std::string out;
  for (const auto& [key, value] : values) {
    append_quoted(out, key);
    out += " = ";
    append_quoted(out, value);
    out += '\n';
  }
  return out;
}

std::filesystem::path KvStorage::default_path() {
  if (const auto appdata = kit::env::get("APPDATA"); appdata && !appdata->empty()) {
    return std::filesystem::path(*appdata) / "Talvern" / "data" / "storage.toml";
  }
  std::filesystem::path base;
  if (const auto xdg = kit::env::get("XDG_DATA_HOME"); xdg && !xdg->empty()) {
    base = *xdg;
  } else {
    base = home_folder() / ".local" / "share";
  }
  return base / "talvern" / "storage.toml";
}

KvStorage KvStorage::open(std::filesystem::path file) {
  KvStorage store;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec || !std::filesystem::is_directory(file.parent_path(), ec)) {
    KIT_LOG_WARN(kLogTarget, "cannot create the storage folder {}; settings are kept in memory only",
                 file.parent_path().string());
    return store;
  }
  store.file_ = file;
  auto bytes = kit::read_file(file);
  if (!bytes) {
    if (bytes.error().errno_value != ENOENT) {
      KIT_LOG_WARN(kLogTarget, "cannot read the storage file: {}", bytes.error().to_string());
    }
    return store;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (auto values = parse_storage_text(text)) {
    store.values_ = std::move(*values);
    return store;
  }
  std::filesystem::path bad = file;
  bad += ".bad";
  std::filesystem::rename(file, bad, ec);
  KIT_LOG_WARN(kLogTarget, "the storage file {} is damaged; it was moved to {} and default settings are used",
               file.string(), bad.string());
  return store;
}

std::optional<std::string> KvStorage::get(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void KvStorage::set(std::string key, std::string value_text) {
  const auto it = values_.find(key);
  if (it != values_.end() && it->second == value_text) return;
  values_.insert_or_assign(std::move(key), std::move(value_text));
  dirty_ = true;
}

void KvStorage::remove(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

kit::Result<void, std::string> KvStorage::flush() {
  if (!dirty_ || !file_) return {};
  auto written = kit::write_atomically(*file_, storage_file_text(values_));
  if (!written) {
    const std::string text = written.error().to_string();
    KIT_LOG_WARN(kLogTarget, "settings not saved: {}", text);
    return tl::make_unexpected(text);
  }
  dirty_ = false;
  return {};
}

}  // namespace orvo::platform
