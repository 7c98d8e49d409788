#pragma once
// The drawing's summary information, as the Drawing Properties dialog shows and edits it.

#include <string>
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

}  // namespace orvo::core::document
