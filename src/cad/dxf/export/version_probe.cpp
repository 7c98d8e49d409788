#include <orvo/cad/dxf/export/version_probe.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <fstream>
#include <utility>

#include <fmt/format.h>

namespace orvo::cad::dxf::dxf_export {

namespace {

struct Release {
  std::string_view code, name;
  bool supported;
};

constexpr std::array<Release, 10> kReleases{{{"AC1006", "R10", false},
                                             {"AC1009", "R12", false},
                                             {"AC1012", "R13", true},
                                             {"AC1014", "R14", true},
                                             {"AC1015", "2000", true},
                                             {"AC1018", "2004", true},
                                             {"AC1021", "2007", true},
                                             {"AC1024", "2010", true},
                                             {"AC1027", "2013", true},
                                             {"AC1032", "2018", true}}};

const Release* find_release(std::string_view code) {
  for (const Release& r : kReleases) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

// The lower-cased extension of the file name; none for "..", a name without a dot, a name whose
// only dot is its first character, or an extension that is not UTF-8.
std::optional<std::string> extension_of(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "..") return std::nullopt;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string_view ext = std::string_view(name).substr(dot + 1);
  if (!kit::utf8::is_valid(ext)) return std::nullopt;
  return kit::ascii_lower(ext);
}

std::optional<std::string> read_head(const std::filesystem::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(limit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::optional<DrawingVersionProbe> probe_dwg(const std::filesystem::path& path, std::string_view ext) {
  const std::optional<std::string> head = read_head(path, 6);
  if (!head || head->size() != 6 || !kit::utf8::is_valid(*head)) return std::nullopt;
  const Release* r = find_release(*head);
  if (r == nullptr) return std::nullopt;
  return DrawingVersionProbe{fmt::format("AutoCAD {} {}", r->name, kit::ascii_upper(ext)), r->name, true, r->supported};
}

// The value after "$ACADVER" in an ASCII header: the group code 1 stands on the line before it.
std::optional<DrawingVersionProbe> probe_dxf(const std::filesystem::path& path) {
  const std::optional<std::string> head = read_head(path, 8192);
  if (!head) return std::nullopt;
  const std::string text = kit::utf8::sanitize(*head);
  const std::size_t at = text.find("$ACADVER");
  if (at == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(text).substr(at + 8);
  bool value_expected = false;
  for (int n = 0; n < 8 && !rest.empty(); ++n) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    line = kit::utf8::trim(line);
    if (line.empty()) continue;
    if (line == "1") {
      value_expected = true;
      continue;
    }
    if (line.size() == 1) {
      if (value_expected) return std::nullopt;
      continue;
    }
    if (!value_expected) continue;
    if (!line.starts_with("AC")) return std::nullopt;
    const Release* r = find_release(line.substr(0, 6));
    if (r == nullptr) return std::nullopt;
    return DrawingVersionProbe{fmt::format("AutoCAD {} DXF", r->name), r->name, false, true};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> dwg_release_name(std::string_view code) {
  const Release* r = find_release(code);
  if (r == nullptr) return std::nullopt;
  return r->name;
}

bool is_supported_dwg_release(std::string_view code) {
  const Release* r = find_release(code);
  return r != nullptr && r->supported;
}

std::optional<DrawingVersionProbe> sniff_drawing_version(const std::filesystem::path& path) {
  const std::optional<std::string> ext = extension_of(path);
  if (!ext) return std::nullopt;
  if (*ext == "dwg" || *ext == "dwt" || *ext == "dws") return probe_dwg(path, *ext);
  return probe_dxf(path);
}

}  // namespace orvo::cad::dxf::dxf_export
