#pragma once
// The reads both ACIS token streams offer under one name each (SatLexer over SAT text, SabLexer
// over SAB bytes). The record restore and the spline readers are written once against this
// concept. Every read advances the cursor and returns the value or a Syntax AcisError.

#include <pilkor/acis_error.hpp>
#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

namespace pilkor::reader {

using Position = kit::Vec3;

struct IntervalBound {
  bool infinite = true;
  double value = 0.0;  // meaningful when finite
  bool operator==(const IntervalBound&) const = default;
};

struct Interval {
  IntervalBound low;
  IntervalBound high;
  bool operator==(const Interval&) const = default;
};

// An enumeration value (SAB only) or a word.
using EnumOrWord = std::variant<std::int32_t, std::string>;

template <class T>
using AcisResult = kit::Result<T, AcisError>;

template <class L>
concept TokenSource = requires(L& lx, std::uint32_t version, std::uint64_t pos) {
  { L::kBinary } -> std::convertible_to<bool>;
  { lx.next_word() } -> std::same_as<AcisResult<std::string>>;
  { lx.read_int() } -> std::same_as<AcisResult<std::int64_t>>;
  { lx.read_real() } -> std::same_as<AcisResult<double>>;
  { lx.read_position() } -> std::same_as<AcisResult<Position>>;
  { lx.read_control_point() } -> std::same_as<AcisResult<Position>>;  // three tagged reals, or one position token
  { lx.read_pointer() } -> std::same_as<AcisResult<std::int64_t>>;
  { lx.read_logical(version) } -> std::same_as<AcisResult<bool>>;
  { lx.read_string(version) } -> std::same_as<AcisResult<std::string>>;
  { lx.read_interval_bound() } -> std::same_as<AcisResult<IntervalBound>>;
  { lx.read_interval() } -> std::same_as<AcisResult<Interval>>;
  { lx.expect_record_end() } -> std::same_as<AcisResult<void>>;
  { lx.expect_subtype_open() } -> std::same_as<AcisResult<void>>;
  { lx.expect_subtype_close() } -> std::same_as<AcisResult<void>>;
  { lx.skip_optional_int() } -> std::same_as<AcisResult<void>>;
  { lx.read_rest_of_record() } -> std::same_as<AcisResult<std::string>>;
  { lx.read_subtype_text() } -> std::same_as<AcisResult<std::string>>;
  { lx.read_enum_or_word() } -> std::same_as<AcisResult<EnumOrWord>>;
  { lx.skip_bs3_form_prefix() } -> std::same_as<AcisResult<bool>>;  // true: only one word may follow
  { lx.position() } -> std::convertible_to<std::uint64_t>;
  { lx.rewind_to(pos) } -> std::same_as<void>;  // clamps; SAB also drops its pending reals
  { lx.at_end() } -> std::convertible_to<bool>;
  { lx.remaining() } -> std::convertible_to<std::uint64_t>;
};

}  // namespace pilkor::reader
