#pragma once
// Fixed digests and the hasher for unordered containers.
//
// siphash13(bytes, k0, k1): SipHash-1-3 (one compression round per 8-byte word, three
//   finalisation rounds), 64-bit output, keys little-endian words k0 and k1. Entity cache keys
//   use keys (0, 0) and feed their fields one by one through SipHasher13.
// fnv1a64 / fnv1a32: FNV-1a (64-bit: offset basis 0xcbf29ce484222325, prime 0x100000001b3;
//   32-bit: 0x811c9dc5, 0x01000193); Fnv1a64 is the incremental form.
// Hash: a deterministic transparent hasher for std::unordered_map / std::unordered_set; the
//   same key hashes the same in every run. std::string, std::string_view and const char* of
//   the same text hash alike, so HashMap<std::string, V> can be searched with a string_view.
// None of these is for security: Hash has a fixed, public seed.

#include <kit/num.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace kit {

// Incremental SipHash-c-d. Bytes written through several calls hash the same as the whole
// message written at once. finish() does not change the state, so more can be written after.
template <int CRounds, int DRounds>
class BasicSipHasher {
 public:
  explicit BasicSipHasher(std::uint64_t k0 = 0, std::uint64_t k1 = 0) noexcept;

  void write(std::span<const std::uint8_t> bytes) noexcept;
  void write(std::string_view bytes) noexcept;
  void write_u8(std::uint8_t v) noexcept;
  // Fixed-width numbers are written as their little-endian bytes; floats as their bit patterns.
  void write_u16(std::uint16_t v) noexcept;
  void write_u32(std::uint32_t v) noexcept;
  void write_u64(std::uint64_t v) noexcept;
  void write_i32(std::int32_t v) noexcept { write_u32(static_cast<std::uint32_t>(v)); }
  void write_i64(std::int64_t v) noexcept { write_u64(static_cast<std::uint64_t>(v)); }
  void write_f32(float v) noexcept { write_u32(std::bit_cast<std::uint32_t>(v)); }
  void write_f64(double v) noexcept { write_u64(std::bit_cast<std::uint64_t>(v)); }
  // A text as its bytes followed by one 0xFF byte, so that ("ab", "c") and ("a", "bc") differ
  // (0xFF never occurs in UTF-8).
  void write_str(std::string_view text) noexcept;

  [[nodiscard]] std::uint64_t finish() const noexcept;

 private:
  void compress(std::uint64_t word) noexcept;

  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;       // pending bytes, little-endian, fewer than 8
  std::size_t tail_len_ = 0;
  std::uint64_t length_ = 0;     // total bytes written; only its low byte enters the digest
};

using SipHasher13 = BasicSipHasher<1, 3>;
using SipHasher24 = BasicSipHasher<2, 4>;

extern template class BasicSipHasher<1, 3>;
extern template class BasicSipHasher<2, 4>;

[[nodiscard]] std::uint64_t siphash13(std::span<const std::uint8_t> bytes, std::uint64_t k0 = 0,
                                      std::uint64_t k1 = 0) noexcept;
[[nodiscard]] std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0 = 0,
                                      std::uint64_t k1 = 0) noexcept;
[[nodiscard]] std::uint64_t siphash24(std::span<const std::uint8_t> bytes, std::uint64_t k0 = 0,
                                      std::uint64_t k1 = 0) noexcept;

inline constexpr std::uint64_t kFnv64OffsetBasis = 0xcbf29ce484222325ULL;
inline constexpr std::uint64_t kFnv64Prime = 0x100000001b3ULL;

// Incremental FNV-1a 64: write the bytes in as many pieces as convenient.
struct Fnv1a64 {
  std::uint64_t state = kFnv64OffsetBasis;

  constexpr void write(std::span<const std::uint8_t> bytes) noexcept {
    for (std::uint8_t b : bytes) write_u8(b);
  }
  constexpr void write(std::string_view bytes) noexcept {
    for (char c : bytes) write_u8(static_cast<std::uint8_t>(c));
  }
  constexpr void write_u8(std::uint8_t b) noexcept {
    state = wrapping_mul<std::uint64_t>(state ^ b, kFnv64Prime);
  }
  [[nodiscard]] constexpr std::uint64_t finish() const noexcept { return state; }
};

[[nodiscard]] constexpr std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes) noexcept {
  Fnv1a64 h;
  h.write(bytes);
  return h.finish();
}
[[nodiscard]] constexpr std::uint64_t fnv1a64(std::string_view bytes) noexcept {
  Fnv1a64 h;
  h.write(bytes);
  return h.finish();
}

[[nodiscard]] constexpr std::uint32_t fnv1a32(std::span<const std::uint8_t> bytes) noexcept {
  std::uint32_t h = 0x811c9dc5U;
  for (std::uint8_t b : bytes) h = wrapping_mul<std::uint32_t>(h ^ b, 0x01000193U);
  return h;
}

namespace detail {
// A fixed bijective 64-bit mix (the murmur3 finaliser), so that small or sequential integers
// spread over the buckets.
constexpr std::uint64_t mix64(std::uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}
}  // namespace detail

struct Hash {
  using is_transparent = void;

  // Fixed keys: runs must repeat, so there is no per-process seed.
  static constexpr std::uint64_t kKey0 = 0x5441'4c56'4552'4e31ULL;
  static constexpr std::uint64_t kKey1 = 0x6b69'742d'6861'7368ULL;

  std::size_t operator()(std::string_view text) const noexcept {
    return static_cast<std::size_t>(siphash13(text, kKey0, kKey1));
  }
  std::size_t operator()(const std::string& text) const noexcept {
    return (*this)(std::string_view(text));
  }
  std::size_t operator()(const char* text) const noexcept { return (*this)(std::string_view(text)); }

  template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
  std::size_t operator()(T value) const noexcept {
    std::uint64_t bits = 0;
    if constexpr (std::is_enum_v<T>) {
      bits = static_cast<std::uint64_t>(static_cast<std::underlying_type_t<T>>(value));
    } else {
      bits = static_cast<std::uint64_t>(value);
    }
    return static_cast<std::size_t>(detail::mix64(bits ^ kKey0));
  }

  // Anything else with a std::hash (libstdc++'s are deterministic), mixed once more.
  template <class T>
    requires(!std::is_integral_v<T> && !std::is_enum_v<T> &&
             !std::is_convertible_v<const T&, std::string_view> &&
             requires(const T& v) { std::hash<T>{}(v); })
  std::size_t operator()(const T& value) const noexcept {
    return static_cast<std::size_t>(detail::mix64(std::hash<T>{}(value) ^ kKey0));
  }
};

// Unordered containers with kit::Hash and transparent equality (string_view lookups).
template <class K, class V>
using HashMap = std::unordered_map<K, V, Hash, std::equal_to<>>;
template <class K>
using HashSet = std::unordered_set<K, Hash, std::equal_to<>>;

}  // namespace kit
