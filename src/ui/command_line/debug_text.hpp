#pragma once
// Debug text of event payloads: floats in their shortest round-trip form with at least one
// fractional digit (exponent form from 1e16 and below 1e-4), strings quoted and escaped, optional
// values as None / Some(..), lists and arrays as [a, b], groups as (a, b), own types by their
// variant names. Tuple payloads read Name(a, b); struct payloads Name { a: 1.0, b: true }.

#include <orvo/ui/command_line/command_event_types.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace orvo::ui::command_line::debug {

void write(std::string& out, double v);
void write(std::string& out, bool v);
void write(std::string& out, char32_t c);
void write(std::string& out, std::string_view s);
void write(std::string& out, const std::string& s);
void write(std::string& out, std::int64_t v);
void write(std::string& out, std::uint64_t v);
void write(std::string& out, OsnapKind v);
void write(std::string& out, VisualStyleKind v);
void write(std::string& out, SaveFormat v);
void write(std::string& out, LayerCliVerb v);
void write(std::string& out, ConstraintKind v);
void write(std::string& out, ConstraintBarAction v);
void write(std::string& out, MeshPrimKind v);
void write(std::string& out, MaterialMapping v);
void write(std::string& out, ExportFormat v);
void write(std::string& out, const LayerCliOp& v);
void write(std::string& out, const TextStyle& v);
void write(std::string& out, const ClipOption& v);
void write(std::string& out, const PlanViewTarget& v);

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char32_t> && !std::same_as<T, std::int64_t> &&
           !std::same_as<T, std::uint64_t>)
void write(std::string& out, T v);
template <class T>
void write(std::string& out, const std::optional<T>& v);
template <class T>
void write(std::string& out, const std::vector<T>& v);
template <class T, std::size_t N>
void write(std::string& out, const std::array<T, N>& v);
template <class... T>
void write(std::string& out, const std::tuple<T...>& v);

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char32_t> && !std::same_as<T, std::int64_t> &&
           !std::same_as<T, std::uint64_t>)
void write(std::string& out, T v) {
  if constexpr (std::is_signed_v<T>) {
    write(out, static_cast<std::int64_t>(v));
  } else {
    write(out, static_cast<std::uint64_t>(v));
  }
}

template <class T>
void write(std::string& out, const std::optional<T>& v) {
  if (!v) {
    out += "None";
    return;
  }
  out += "Some(";
  write(out, *v);
  out += ')';
}

template <class Range>
void write_list(std::string& out, const Range& items) {
  out += '[';
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    write(out, item);
  }
  out += ']';
}

template <class T>
void write(std::string& out, const std::vector<T>& v) {
  write_list(out, v);
}

template <class T, std::size_t N>
void write(std::string& out, const std::array<T, N>& v) {
  write_list(out, v);
}

template <class... T>
void write(std::string& out, const std::tuple<T...>& v) {
  out += '(';
  std::apply(
      [&out](const auto&... items) {
        bool first = true;
        ((out += first ? "" : ", ", first = false, write(out, items)), ...);
      },
      v);
  out += ')';
}

// Name(a, b)
class TupleWriter {
 public:
  TupleWriter(std::string& out, std::string_view name) : out_(out) {
    out_ += name;
    out_ += '(';
  }
  template <class T>
  void field(const T& value) {
    if (count_++ != 0) out_ += ", ";
    write(out_, value);
  }
  void finish() { out_ += ')'; }

 private:
  std::string& out_;
  int count_ = 0;
};

// Name { a: 1.0, b: true }
class StructWriter {
 public:
  StructWriter(std::string& out, std::string_view name) : out_(out) {
    out_ += name;
    out_ += " { ";
  }
  template <class T>
  void field(std::string_view name, const T& value) {
    if (count_++ != 0) out_ += ", ";
    out_ += name;
    out_ += ": ";
    write(out_, value);
  }
  void finish() { out_ += " }"; }

 private:
  std::string& out_;
  int count_ = 0;
};

}  // namespace orvo::ui::command_line::debug
