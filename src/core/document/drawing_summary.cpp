#include <orvo/core/document/drawing_summary.hpp>

namespace orvo::core::document {

std::optional<DrawingSummary> summary_from_dwgprops(std::span<const std::pair<int, std::string>> items) {
  if (items.empty() || items.front().first != 1 || items.front().second != "DWGPROPS COOKIE") return std::nullopt;
  DrawingSummary s;
  bool hyperlink_next = true;
  for (const auto& [code, text] : items.subspan(1)) {
    switch (code) {
      case 1:
        if (hyperlink_next) s.hyperlink_base = text;
        hyperlink_next = false;
        break;
      case 2: s.title = text; break;
      case 3: s.subject = text; break;
      case 4: s.author = text; break;
      case 6: s.comments = text; break;
      case 7: s.keywords = text; break;
      default:
        if (code >= 300 && code <= 309) {
          const auto eq = text.find('=');
          std::string name = eq == std::string::npos ? text : text.substr(0, eq);
          if (!name.empty()) s.custom_properties.push_back({std::move(name), eq == std::string::npos ? std::string() : text.substr(eq + 1)});
        }
        break;
    }
  }
  return s;
}

}  // namespace orvo::core::document
