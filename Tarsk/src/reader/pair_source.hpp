#pragma once
// The reader state every section reader and entity parser is written over: a pair source with
// one put-back slot. Concrete decoders (ASCII text here; binary, text and fast sources later)
// only turn input into pairs; DxfReader adds the slot and the code check.
#include <tarsk/reader/pair.hpp>

#include <concepts>
#include <optional>
#include <string>
#include <utility>

namespace tarsk {

template <class R>
concept PairSource = requires(R& r, DxfPair p) {
  { r.next_pair() } -> std::same_as<DxfResult<std::optional<DxfPair>>>;   // the held pair first
  { r.peek_pair() } -> std::same_as<DxfResult<const DxfPair*>>;           // nullptr at end of input
  { r.push_back(std::move(p)) } -> std::same_as<void>;                   // the one put-back slot
  { r.line() } -> std::convertible_to<std::uint64_t>;                    // line, or byte offset
};

// A decoder yields pairs from its input, ignoring any put-back slot.
template <class D>
concept PairDecoder = requires(D& d) {
  { d.read_pair() } -> std::same_as<DxfResult<std::optional<DxfPair>>>;
  { d.line() } -> std::convertible_to<std::uint64_t>;
};

template <PairDecoder Decoder>
class DxfReader {
 public:
  explicit DxfReader(Decoder decoder) : decoder_(std::move(decoder)) {}

  // The held pair, else the next pair from the input; nullopt at the end of the input.
  [[nodiscard]] DxfResult<std::optional<DxfPair>> next_pair() {
    if (held_) {
      std::optional<DxfPair> out = std::move(held_);
      held_.reset();
      return out;
    }
    return decoder_.read_pair();
  }

  // Looks at the next pair without taking it (it stays held); nullptr at the end of the input.
  [[nodiscard]] DxfResult<const DxfPair*> peek_pair() {
    if (!held_) {
      auto next = decoder_.read_pair();
      if (!next) return kit::Err(std::move(next).error());
      if (!*next) return static_cast<const DxfPair*>(nullptr);
      held_ = std::move(**next);
    }
    return &*held_;
  }

  // Precondition: nothing is held.
  void push_back(DxfPair pair) { held_ = std::move(pair); }

  [[nodiscard]] std::uint64_t line() const { return decoder_.line(); }

  // The next pair when its code is `code`; otherwise the pair is consumed and an error returned.
  [[nodiscard]] DxfResult<DxfPair> expect_group_code(std::int32_t code) {
    auto next = next_pair();
    if (!next) return kit::Err(std::move(next).error());
    if (!*next) {
      return kit::Err(DxfError::parse(line(), "Unexpected EOF, expected group code " + std::to_string(code)));
    }
    if ((*next)->code != code) {
      return kit::Err(DxfError(DxfError::UnexpectedGroupCode{(*next)->code, std::to_string(code), std::nullopt}));
    }
    return std::move(**next);
  }

  Decoder& decoder() { return decoder_; }

 private:
  Decoder decoder_;
  std::optional<DxfPair> held_;
};

}  // namespace tarsk
