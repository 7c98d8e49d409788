#pragma once
// Per-instance choices of the generic section readers. Each pair source's instance picks one
// policy; the readers read its members with `if constexpr`.
#include <cstdint>

namespace tarsk {

enum class OnSectionError : std::uint8_t { WarnAndSkip, Abort };
enum class OnDamagedEntity : std::uint8_t { SkipWithWarning, FailSection };
enum class OnUnknownEntity : std::uint8_t { KeepAsProxy, Skip };
enum class OnBadPair : std::uint8_t { Resynchronise, Fail };

// The lenient ASCII reader of the application's import.
struct AsciiPolicy {
  static constexpr OnSectionError on_section_error = OnSectionError::WarnAndSkip;
  // A damaged entity costs only itself: the rest of its section is kept.
  static constexpr OnDamagedEntity on_damaged_entity = OnDamagedEntity::SkipWithWarning;
  // Inside blocks too, kinds without a parser are kept as proxies, never dropped.
  static constexpr OnUnknownEntity on_unknown_block_entity = OnUnknownEntity::KeepAsProxy;
  // Between sections, up to 100 unreadable pairs in a row are passed over.
  static constexpr OnBadPair on_bad_pair = OnBadPair::Resynchronise;
};

// Strict reading: the first damaged entity fails its section (tests of the plain rules).
struct StrictPolicy {
  static constexpr OnSectionError on_section_error = OnSectionError::Abort;
  static constexpr OnDamagedEntity on_damaged_entity = OnDamagedEntity::FailSection;
  static constexpr OnUnknownEntity on_unknown_block_entity = OnUnknownEntity::Skip;
  static constexpr OnBadPair on_bad_pair = OnBadPair::Fail;
};

// The fast in-memory reader (sequential and threaded entries): a broken pair or a failing
// section ends the read with its error; a damaged entity is still skipped with a warning, so
// one bad number never costs the whole section.
struct FastPolicy {
  static constexpr OnSectionError on_section_error = OnSectionError::Abort;
  static constexpr OnDamagedEntity on_damaged_entity = OnDamagedEntity::SkipWithWarning;
  static constexpr OnUnknownEntity on_unknown_block_entity = OnUnknownEntity::KeepAsProxy;
  static constexpr OnBadPair on_bad_pair = OnBadPair::Fail;
};

// Binary DXF: as the fast reader. Its pair source reports no bad group codes (every one- or
// two-byte code is a code), only truncated values.
struct BinaryPolicy {
  static constexpr OnSectionError on_section_error = OnSectionError::Abort;
  static constexpr OnDamagedEntity on_damaged_entity = OnDamagedEntity::SkipWithWarning;
  static constexpr OnUnknownEntity on_unknown_block_entity = OnUnknownEntity::KeepAsProxy;
  static constexpr OnBadPair on_bad_pair = OnBadPair::Fail;
};

// The in-memory reader of the drawing exports: strict throughout. The first error of any section
// or entity ends the read with that error and no document; unknown kinds inside blocks are
// still kept as proxies.
struct MemoryPolicy {
  static constexpr OnSectionError on_section_error = OnSectionError::Abort;
  static constexpr OnDamagedEntity on_damaged_entity = OnDamagedEntity::FailSection;
  static constexpr OnUnknownEntity on_unknown_block_entity = OnUnknownEntity::KeepAsProxy;
  static constexpr OnBadPair on_bad_pair = OnBadPair::Fail;
};

}  // namespace tarsk
