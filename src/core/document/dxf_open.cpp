#include <orvo/core/document/dxf_open.hpp>

#include <orvo/core/document/document.hpp>

#include <tarsk/reader/binary_source.hpp>
#include <tarsk/reader/import.hpp>

#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

namespace orvo::core::document {

kit::Result<DxfSource, tarsk::DxfError> open_dxf_file(const std::filesystem::path& path) {
  auto bytes = kit::read_file(path);
  if (!bytes) return tl::make_unexpected(tarsk::DxfError(tarsk::DxfError::Io{bytes.error().to_string()}));
  DxfSource source;
  if (tarsk::is_binary_dxf(*bytes)) {
    source.binary = true;
    source.bytes = std::move(*bytes);
    return source;
  }
  source.text = tarsk::dxf_bytes_to_utf8(*bytes);
  return source;
}

std::optional<Document> load_snapshot(const std::filesystem::path& /*path*/) {
  if (kit::env::is_exactly("ORVO_SNAPCACHE", "0")) return std::nullopt;
  return std::nullopt;
}

std::int16_t header_lwdefault(const tarsk::DxfHeader& header) {
  for (const tarsk::HeaderVariable& v : header.unknown_variables) {
    if (v.name.size() != 10 || !kit::iequals_ascii(v.name, "$LWDEFAULT")) continue;
    for (const tarsk::RawPair& p : v.values) {
      if (p.code != 370) continue;
      const auto value = kit::parse_int<std::int16_t>(kit::utf8::trim(p.value));
      return value && *value >= 1 ? *value : std::int16_t{25};
    }
    return 25;
  }
  return 25;
}

}  // namespace orvo::core::document
