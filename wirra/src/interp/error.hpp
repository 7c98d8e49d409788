#pragma once
// LispError: the one error value of the LISP library. Every operation returns a Value or one of
// these; nothing unwinds.
//
//   message()  the text a program sees (*error*, caught-error objects, load reports)
//   display()  the text the application shows ("; error: ...", "; reader error: ...", "; quit")

#include <cstdint>
#include <string>
#include <utility>

namespace wirra {

enum class LispErrc : std::uint8_t {
  Message = 0,
  Argument = 1,
  UndefinedFunction = 2,
  Syntax = 3,
  RecursionTooDeep = 4,
  Cancelled = 5,
  Quit = 6,
  DialogYield = 7,
};

class LispError {
 public:
  static LispError msg(std::string text) { return LispError(LispErrc::Message, std::move(text), {}); }
  static LispError argument(std::string function, std::string text) {
    return LispError(LispErrc::Argument, std::move(text), std::move(function));
  }
  // `name` is the symbol's stored name; the text becomes "no function definition: NAME".
  static LispError undefined_function(std::string_view name) {
    return LispError(LispErrc::UndefinedFunction, "no function definition: " + std::string(name), {});
  }
  static LispError syntax(std::string text) { return LispError(LispErrc::Syntax, std::move(text), {}); }
  static LispError recursion_too_deep() { return LispError(LispErrc::RecursionTooDeep, {}, {}); }
  static LispError cancelled() { return LispError(LispErrc::Cancelled, {}, {}); }
  static LispError quit() { return LispError(LispErrc::Quit, {}, {}); }
  static LispError dialog_yield() { return LispError(LispErrc::DialogYield, {}, {}); }

  LispErrc code() const { return code_; }
  // The function named by an Argument error; empty for the other kinds.
  const std::string& function() const { return function_; }

  std::string message() const;
  std::string display() const;
  std::string to_string() const { return display(); }

  bool operator==(const LispError&) const = default;

 private:
  LispError(LispErrc code, std::string text, std::string function)
      : code_(code), text_(std::move(text)), function_(std::move(function)) {}

  LispErrc code_;
  std::string text_;
  std::string function_;
};

}  // namespace wirra
