#pragma once
// The diagnostic text of the record model: `Name { member: value, ... }` with the members in
// declaration order; lists in square brackets, optionals as Some(..) or None, text quoted with
// escapes, handles as Handle(n). The pretty form puts every member and list element on its own
// line, indented by four spaces per level. Never read back.
#include <tarsk/types/point.hpp>

#include <kit/num_text.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tarsk {

// A handle member, so it prints as Handle(n) rather than as a plain number.
struct HandleRef {
  Handle value = 0;
};
[[nodiscard]] inline HandleRef as_handle(Handle h) { return {h}; }
[[nodiscard]] std::optional<HandleRef> as_handle(const std::optional<Handle>& h);
[[nodiscard]] std::vector<HandleRef> as_handle(const std::vector<Handle>& handles);

enum class DebugForm : std::uint8_t { Compact = 0, Pretty = 1 };

class DebugFormatter {
 public:
  explicit DebugFormatter(DebugForm form = DebugForm::Compact) : pretty_(form == DebugForm::Pretty) {}

  // Opens a record; members follow through field(), end() closes it.
  DebugFormatter& record(std::string_view type_name);
  template <class T>
  DebugFormatter& field(std::string_view name, const T& value) {
    separate();
    out_ += name;
    out_ += ": ";
    write(value);
    return *this;
  }
  void end();
  // A record without members, or an enumeration's variant: just its name.
  void unit(std::string_view name) { out_ += name; }

  template <class T>
  void write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      out_ += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char32_t>) {
      write_char(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      out_ += kit::dbg(value);
    } else if constexpr (std::is_integral_v<T>) {
      out_ += kit::disp(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      write_text(value);
    } else if constexpr (std::is_same_v<T, HandleRef>) {
      out_ += "Handle(";
      out_ += kit::disp(value.value);
      out_ += ')';
    } else if constexpr (is_optional<T>::value) {
      if (value) {
        out_ += "Some(";
        write(*value);
        out_ += ')';
      } else {
        out_ += "None";
      }
    } else if constexpr (is_list<T>::value) {
      open_list();
      for (const auto& element : value) {
        separate();
        write(element);
      }
      close_list();
    } else if constexpr (is_pair<T>::value) {
      out_ += '(';
      write(value.first);
      out_ += ", ";
      write(value.second);
      out_ += ')';
    } else if constexpr (is_variant<T>::value) {
      std::visit([this](const auto& alternative) { write(alternative); }, value);
    } else {
      describe(*this, value);   // records and enumerations, found through this formatter's namespace
    }
  }

  [[nodiscard]] std::string take() && { return std::move(out_); }

 private:
  template <class T> struct is_optional : std::false_type {};
  template <class T> struct is_optional<std::optional<T>> : std::true_type {};
  template <class T> struct is_list : std::false_type {};
  template <class T> struct is_list<std::vector<T>> : std::true_type {};
  template <class T, std::size_t N> struct is_list<std::array<T, N>> : std::true_type {};
  template <class T> struct is_pair : std::false_type {};
  template <class A, class B> struct is_pair<std::pair<A, B>> : std::true_type {};
  template <class T> struct is_variant : std::false_type {};
  template <class... Ts> struct is_variant<std::variant<Ts...>> : std::true_type {};

  void separate();
  void open_list();
  void close_list();
  void newline();
  void write_text(std::string_view text);
  void write_char(char32_t c);

  std::string out_;
  // One entry per open record or list: whether a member or element has been written yet.
  std::vector<bool> open_;
  bool pretty_ = false;
};

}  // namespace tarsk
