#include <dunmo/feature/feature_error.hpp>

#include <fmt/format.h>

namespace dunmo::feature {
namespace {

// Quotes the way the kernel's debug form does, so messages that embed both read alike.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{{{:x}}}", c);
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string_view errc_name(FeatureErrc code) {
  switch (code) {
    case FeatureErrc::InvalidProfile: return "InvalidProfile";
    case FeatureErrc::InvalidFeature: return "InvalidFeature";
    case FeatureErrc::BuildFailed: return "BuildFailed";
    case FeatureErrc::Kernel: return "Kernel";
    case FeatureErrc::NotImplemented: return "NotImplemented";
  }
  return "BuildFailed";
}

std::string FeatureError::debug() const { return std::string(errc_name(code)) + "(" + quoted(message) + ")"; }

}  // namespace dunmo::feature
