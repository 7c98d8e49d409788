#include <kit/hash.hpp>

namespace kit {
namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) noexcept { return std::rotl(x, b); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void round() noexcept {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
};

}  // namespace

template <int C, int D>
BasicSipHasher<C, D>::BasicSipHasher(std::uint64_t k0, std::uint64_t k1) noexcept
    : v0_(k0 ^ 0x736f6d6570736575ULL),
      v1_(k1 ^ 0x646f72616e646f6dULL),
      v2_(k0 ^ 0x6c7967656e657261ULL),
      v3_(k1 ^ 0x7465646279746573ULL) {}

template <int C, int D>
void BasicSipHasher<C, D>::compress(std::uint64_t word) noexcept {
  SipState s{v0_, v1_, v2_, v3_};
  s.v3 ^= word;
  for (int i = 0; i < C; ++i) s.round();
  s.v0 ^= word;
  v0_ = s.v0;
  v1_ = s.v1;
  v2_ = s.v2;
  v3_ = s.v3;
}

template <int C, int D>
void BasicSipHasher<C, D>::write(std::span<const std::uint8_t> bytes) noexcept {
  length_ += bytes.size();
  std::size_t i = 0;
  // Top up a partial word first.
  while (tail_len_ != 0 && i < bytes.size()) {
    tail_ |= std::uint64_t{bytes[i++]} << (8 * tail_len_);
    if (++tail_len_ == 8) {
      compress(tail_);
      tail_ = 0;
      tail_len_ = 0;
    }
  }
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= std::uint64_t{bytes[i + static_cast<std::size_t>(b)]} << (8 * b);
    compress(word);
  }
  for (; i < bytes.size(); ++i) tail_ |= std::uint64_t{bytes[i]} << (8 * tail_len_++);
}

template <int C, int D>
void BasicSipHasher<C, D>::write(std::string_view bytes) noexcept {
  write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

template <int C, int D>
void BasicSipHasher<C, D>::write_u8(std::uint8_t v) noexcept {
  write(std::span<const std::uint8_t>(&v, 1));
}

template <int C, int D>
void BasicSipHasher<C, D>::write_u16(std::uint16_t v) noexcept {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  write(std::span<const std::uint8_t>(bytes));
}

template <int C, int D>
void BasicSipHasher<C, D>::write_u32(std::uint32_t v) noexcept {
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
  write(std::span<const std::uint8_t>(bytes));
}

template <int C, int D>
void BasicSipHasher<C, D>::write_u64(std::uint64_t v) noexcept {
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
  write(std::span<const std::uint8_t>(bytes));
}

template <int C, int D>
void BasicSipHasher<C, D>::write_str(std::string_view text) noexcept {
  write(text);
  write_u8(0xff);
}

template <int C, int D>
std::uint64_t BasicSipHasher<C, D>::finish() const noexcept {
  SipState s{v0_, v1_, v2_, v3_};
  const std::uint64_t last = ((length_ & 0xff) << 56) | tail_;
  s.v3 ^= last;
  for (int i = 0; i < C; ++i) s.round();
  s.v0 ^= last;
  s.v2 ^= 0xff;
  for (int i = 0; i < D; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

template class BasicSipHasher<1, 3>;
template class BasicSipHasher<2, 4>;

std::uint64_t siphash13(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1) noexcept {
  SipHasher13 h(k0, k1);
  h.write(bytes);
  return h.finish();
}

std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0, std::uint64_t k1) noexcept {
  SipHasher13 h(k0, k1);
  h.write(bytes);
  return h.finish();
}

std::uint64_t siphash24(std::span<const std::uint8_t> bytes, std::uint64_t k0, std::uint64_t k1) noexcept {
  SipHasher24 h(k0, k1);
  h.write(bytes);
  return h.finish();
}

}  // namespace kit
