#pragma once
// Per-instance choices of the generic section readers. Each pair source's instance picks one
// policy; the readers read its members with `if constexpr`.
#include <cstdint>

namespace tarsk {

enum class OnSectionError : std::uint8_t { WarnAndSkip, Abort };
enum class OnDamagedEntity : std::uint8_t { SkipWithWarning, FailSection };
enum class OnUnknownEntity : std::uint8_t { KeepAsProxy, Skip };

// The lenient ASCII reader of the application's import.
struct AsciiPolicy {
  static constexpr OnSectionError on_section_error = OnSectionError::WarnAndSkip;
  // A damaged entity costs only itself: the rest of its section is kept.
  static constexpr OnDamagedEntity on_damaged_entity = OnDamagedEntity::SkipWithWarning;
  // Inside blocks too, kinds without a parser are kept as proxies, never dropped.
  static constexpr OnUnknownEntity on_unknown_block_entity = OnUnknownEntity::KeepAsProxy;
};

// Strict reading: the first damaged entity fails its section (tests of the plain rules).
struct StrictPolicy {
  static constexpr OnSectionError on_section_error = OnSectionError::Abort;
  static constexpr OnDamagedEntity on_damaged_entity = OnDamagedEntity::FailSection;
  static constexpr OnUnknownEntity on_unknown_block_entity = OnUnknownEntity::Skip;
};

}  // namespace tarsk
