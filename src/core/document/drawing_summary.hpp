#pragma once
// The drawing's summary information, as the Drawing Properties dialog shows and edits it.

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orvo::core::document {

struct CustomProperty {
  std::string name;
  std::string value;
  bool operator==(const CustomProperty&) const = default;
};

struct DrawingSummary {
  std::string title, author, subject, keywords;
  std::string comments;  // may hold line breaks
  std::string hyperlink_base;
  std::vector<CustomProperty> custom_properties;
  bool operator==(const DrawingSummary&) const = default;
};

// The summary a drawing keeps in its "DWGPROPS" extension record (group code and text per item,
// in order): it opens with code 1 "DWGPROPS COOKIE"; 2 title, 3 subject, 4 author, 6 comments,
// 7 keywords, the second code 1 the hyperlink base, 300 to 309 custom properties as "name=value"
// (those without a name are empty slots). None when the record does not open with the cookie.
std::optional<DrawingSummary> summary_from_dwgprops(std::span<const std::pair<int, std::string>> items);

}  // namespace orvo::core::document
