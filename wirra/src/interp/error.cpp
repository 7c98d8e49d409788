#include <wirra/interp/error.hpp>

namespace wirra {

std::string LispError::message() const {
  switch (code_) {
    case LispErrc::Message:
    case LispErrc::Argument:
    case LispErrc::UndefinedFunction:
    case LispErrc::Syntax:
      return text_;
    case LispErrc::RecursionTooDeep:
      return "recursion too deep";
    case LispErrc::Cancelled:
      return "Function cancelled";
    case LispErrc::Quit:
      return "quit / exit abort";
    case LispErrc::DialogYield:
      return "dialog yield";
  }
  return text_;
}

std::string LispError::display() const {
  switch (code_) {
    case LispErrc::Argument:
      return "; error: " + text_ + " (" + function_ + ")";
    case LispErrc::Syntax:
      return "; reader error: " + text_;
    case LispErrc::Quit:
      return "; quit";
    case LispErrc::DialogYield:
      return "; dialog-yield";
    case LispErrc::Message:
    case LispErrc::UndefinedFunction:
    case LispErrc::RecursionTooDeep:
    case LispErrc::Cancelled:
      return "; error: " + message();
  }
  return message();
}

}  // namespace wirra
