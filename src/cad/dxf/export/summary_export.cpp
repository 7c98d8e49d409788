#include <orvo/cad/dxf/export/summary_export.hpp>

#include <kit/log.hpp>

#include <algorithm>

namespace orvo::cad::dxf::dxf_export {

std::string caret_encoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '^') {
      out += "^ ";
    } else if (u < 0x20) {
      out += '^';
      out += static_cast<char>(u + 0x40);
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<tarsk::RawPair> dwgprops_pairs(const core::document::DrawingSummary& s) {
  if (s == core::document::DrawingSummary{}) return {};
  std::vector<tarsk::RawPair> out{{1, "DWGPROPS COOKIE"},    {2, caret_encoded(s.title)},    {3, caret_encoded(s.subject)},
                                  {4, caret_encoded(s.author)}, {6, caret_encoded(s.comments)}, {7, caret_encoded(s.keywords)},
                                  {8, ""},                   {9, ""}};
  const std::size_t slots = std::min<std::size_t>(s.custom_properties.size(), 10);
  for (std::size_t i = 0; i < 10; ++i) {
    const std::string value =
        i < slots ? s.custom_properties[i].name + "=" + s.custom_properties[i].value : std::string("=");
    out.push_back({static_cast<std::int32_t>(300 + i), caret_encoded(value)});
  }
  out.push_back({1, caret_encoded(s.hyperlink_base)});
  if (s.custom_properties.size() > slots) {
    KIT_LOG_WARN("orvo::cad::dxf::export", "DWGPROPS holds ten custom properties; {} more were not written",
                 s.custom_properties.size() - slots);
  }
  return out;
}

}  // namespace orvo::cad::dxf::dxf_export
