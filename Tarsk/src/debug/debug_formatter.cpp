#include <tarsk/debug/debug_formatter.hpp>

#include <fmt/format.h>

namespace tarsk {

std::optional<HandleRef> as_handle(const std::optional<Handle>& h) {
  if (!h) return std::nullopt;
  return HandleRef{*h};
}

std::vector<HandleRef> as_handle(const std::vector<Handle>& handles) {
  std::vector<HandleRef> out;
  out.reserve(handles.size());
  for (const Handle h : handles) out.push_back({h});
  return out;
}

void DebugFormatter::newline() {
  out_ += '\n';
  out_.append(open_.size() * 4, ' ');
}

DebugFormatter& DebugFormatter::record(std::string_view type_name) {
  out_ += type_name;
  out_ += " {";
  open_.push_back(false);
  return *this;
}

void DebugFormatter::separate() {
  if (open_.empty()) return;
  if (pretty_) {
    if (open_.back()) out_ += ',';
    newline();
  } else {
    out_ += open_.back() ? ", " : (out_.back() == '[' ? "" : " ");
  }
  open_.back() = true;
}

void DebugFormatter::end() {
  const bool any = !open_.empty() && open_.back();
  if (!open_.empty()) open_.pop_back();
  if (pretty_) {
    if (any) {
      out_ += ',';
      newline();
    }
  } else if (any) {
    out_ += ' ';
  }
  out_ += '}';
}

void DebugFormatter::open_list() {
  out_ += '[';
  open_.push_back(false);
}

void DebugFormatter::close_list() {
  const bool any = open_.back();
  open_.pop_back();
  if (pretty_ && any) {
    out_ += ',';
    newline();
  }
  out_ += ']';
}

void DebugFormatter::write_text(std::string_view text) {
  out_ += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out_ += fmt::format("\\u{{{:x}}}", c);
        } else {
          out_ += ch;   // UTF-8 sequences stay as they are
        }
    }
  }
  out_ += '"';
}

void DebugFormatter::write_char(char32_t c) {
  if (c == U'\'' || c == U'\\') {
    out_ += fmt::format("'\\{}'", static_cast<char>(c));
  } else if (c >= 0x20 && c < 0x7F) {
    out_ += fmt::format("'{}'", static_cast<char>(c));
  } else {
    out_ += fmt::format("'\\u{{{:x}}}'", static_cast<std::uint32_t>(c));
  }
}

}  // namespace tarsk
