#pragma once
// The error value of the solid feature builders and of the solid build that replays them.
// Input checks give InvalidFeature (InvalidProfile for the profile check); kernel refusals are
// wrapped as Kernel with a feature-specific prefix before the kernel error's display text.

#include <cstdint>
#include <string>
#include <string_view>

namespace dunmo::feature {

enum class FeatureErrc : std::uint8_t {
  InvalidProfile = 0,
  InvalidFeature = 1,
  BuildFailed = 2,
  Kernel = 3,
  NotImplemented = 4,
};

struct FeatureError {
  FeatureErrc code = FeatureErrc::InvalidFeature;
  std::string message;

  static FeatureError invalid_profile(std::string m) { return {FeatureErrc::InvalidProfile, std::move(m)}; }
  static FeatureError invalid_feature(std::string m) { return {FeatureErrc::InvalidFeature, std::move(m)}; }
  static FeatureError kernel(std::string m) { return {FeatureErrc::Kernel, std::move(m)}; }

  // Debug form: the variant name, then the message quoted: InvalidFeature("yon vektoru sifir").
  std::string debug() const;

  bool operator==(const FeatureError&) const = default;
};

std::string_view errc_name(FeatureErrc code);

}  // namespace dunmo::feature
