#include <brenk/sections/summary_info.hpp>

#include <brenk/reader/bit_reader.hpp>

#include <optional>

namespace brenk::sections {

namespace {

struct Cursor {
  std::span<const std::uint8_t> data;
  std::size_t at = 0;
  bool wide = false;

  std::optional<std::uint16_t> u16() {
    if (data.size() - at < 2) return std::nullopt;
    const auto v = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
    at += 2;
    return v;
  }

  std::optional<std::string> text() {
    const auto n = u16();
    if (!n) return std::nullopt;
    const std::size_t unit = wide ? 2 : 1;
    if ((data.size() - at) / unit < *n) return std::nullopt;
    const auto bytes = data.subspan(at, *n * unit);
    at += *n * unit;
    if (wide) {
      std::vector<std::uint16_t> units;
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) units.push_back(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
      while (!units.empty() && units.back() == 0) units.pop_back();
      return reader::utf16_to_utf8(units);
    }
    std::vector<std::uint8_t> chars(bytes.begin(), bytes.end());
    while (!chars.empty() && chars.back() == 0) chars.pop_back();
    return reader::latin1_to_utf8(chars);
  }
};

}  // namespace

DwgResult<SummaryInfo> read_summary_info(std::span<const std::uint8_t> data, DwgVersion version) {
  Cursor c{data, 0, version_index(version) >= version_index(DwgVersion::R2007)};
  SummaryInfo info;
  for (std::string* field : {&info.title, &info.subject, &info.author, &info.keywords, &info.comments,
                             &info.last_saved_by, &info.revision_number, &info.hyperlink_base}) {
    auto t = c.text();
    if (!t) return kit::Err(DwgError(DwgError::UnexpectedEof{c.at * 8}));
    *field = std::move(*t);
  }
  // Total editing time, creation and update times: three pairs of 32-bit values.
  if (data.size() - c.at < 24) return info;
  c.at += 24;
  const auto count = c.u16();
  if (!count) return info;
  for (std::uint16_t i = 0; i < *count; ++i) {
    auto name = c.text();
    if (!name) break;
    auto value = c.text();
    if (!value) break;
    info.custom_properties.emplace_back(std::move(*name), std::move(*value));
  }
  return info;
}

}  // namespace brenk::sections
