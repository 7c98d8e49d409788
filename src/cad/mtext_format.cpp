#include <orvo/cad/mtext_format.hpp>

#include <orvo/cad/text_utils.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <utility>

namespace orvo::cad {

namespace {

// The run format: every run field except text and stack.
using Format = MTextRun;

class Parser {
 public:
  explicit Parser(std::u32string chars) : s_(std::move(chars)) {}

  std::vector<MTextParagraph> run() {
    while (i_ < s_.size()) step();
    flush();
    if (!runs_.empty() || paragraphs_.empty()) end_paragraph();
    return std::move(paragraphs_);
  }

 private:
  void step() {
    const char32_t c = s_[i_];
    if (c == '\n' || c == '\r') {
      flush();
      end_paragraph();
      i_ += (c == '\r' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') ? 2 : 1;
      return;
    }
    if (c == '{') {
      braces_.push_back(format_);
      ++i_;
      return;
    }
    if (c == '}') {
      flush();
      if (!braces_.empty()) {
        format_ = std::move(braces_.back());
        braces_.pop_back();
      }
      ++i_;
      return;
    }
    if (c == '^') {
      caret();
      return;
    }
    if (c == '\\') {
      backslash();
      return;
    }
    pending_.push_back(c);
    ++i_;
  }

  void caret() {
    const char32_t n = i_ + 1 < s_.size() ? s_[i_ + 1] : 0;
    switch (n) {
      case 'I':
      case 'i': pending_.push_back('\t'); i_ += 2; return;
      case 'J':
      case 'j':
        flush();
        // Repeated ^J give one break.
        if (!runs_.empty() || paragraphs_.empty()) end_paragraph();
        i_ += 2;
        return;
      case 'M':
      case 'm': i_ += 2; return;
      case ' ': pending_.push_back('^'); i_ += 2; return;
      default: pending_.push_back('^'); ++i_; return;
    }
  }

  // The argument after the code letter at i_ + 1, up to ';'. None when there is no ';'.
  std::optional<std::u32string> argument() const {
    for (std::size_t k = i_ + 2; k < s_.size(); ++k) {
      if (s_[k] == ';') return s_.substr(i_ + 2, k - (i_ + 2));
    }
    return std::nullopt;
  }

  void backslash() {
    if (i_ + 1 >= s_.size()) {
      pending_.push_back('\\');
      ++i_;
      return;
    }
    const char32_t code = s_[i_ + 1];
    switch (code) {
      case 'P': flush(); end_paragraph(); i_ += 2; return;
      case '~': pending_.push_back(0x00A0); i_ += 2; return;
      case '\\':
      case '{':
      case '}': pending_.push_back(code); i_ += 2; return;
      case 'L': flag(&Format::underline, true); return;
      case 'l': flag(&Format::underline, false); return;
      case 'O': flag(&Format::overline, true); return;
      case 'o': flag(&Format::overline, false); return;
      case 'K': flag(&Format::strikethrough, true); return;
      case 'k': flag(&Format::strikethrough, false); return;
      case 'A':
      case 'a':
      case 'C':
      case 'c':
      case 'H':
      case 'h':
      case 'W':
      case 'w':
      case 'Q':
      case 'q':
      case 'T':
      case 't':
      case 'F':
      case 'f': coded(code); return;
      case 'S':
      case 's': stack(); return;
      case 'p': paragraph_code(); return;
      default:
        // Not a code: the backslash is text and the letter is read as ordinary text.
        pending_.push_back('\\');
        ++i_;
        return;
    }
  }

  void flag(bool Format::*member, bool on) {
    flush();
    format_.*member = on;
    i_ += 2;
  }

  void coded(char32_t code) {
    const std::optional<std::u32string> arg32 = argument();
    if (!arg32) {
      i_ += 2;  // backslash and letter dropped; the would-be argument becomes text
      return;
    }
    i_ += 2 + arg32->size() + 1;
    const std::string arg = kit::utf8::encode(*arg32);
    const std::string_view trimmed = kit::utf8::trim(arg);
    switch (code) {
      case 'A':
      case 'a':
        if (auto v = kit::parse_int<std::uint8_t>(trimmed); v && *v < 3) {
          flush();
          format_.valign_set = true;
          format_.valign = *v;
        }
        return;
      case 'C':
      case 'c':
        flush();
        if (auto v = kit::parse_int<std::uint16_t>(trimmed)) {
          format_.color_set = *v >= 1 && *v <= 255;
          format_.color_index = static_cast<std::uint8_t>(*v & 0xFF);
        }
        return;
      case 'H':
      case 'h': {
        std::string_view a = arg;
        const bool relative = !a.empty() && (a.back() == 'x' || a.back() == 'X');
        while (!a.empty() && (a.back() == 'x' || a.back() == 'X')) a.remove_suffix(1);
        const std::optional<double> v = kit::parse_f64(a);
        if (!v) return;
        flush();
        if (!relative) {
          format_.height = *v;
          format_.height_relative = false;
        } else if (!format_.height) {
          format_.height = *v;
          format_.height_relative = true;
        } else {
          *format_.height *= *v;
        }
        return;
      }
      case 'W':
      case 'w': set_float(&Format::width_factor, trimmed); return;
      case 'Q':
      case 'q': set_float(&Format::oblique, trimmed); return;
      case 'T':
      case 't': set_float(&Format::tracking, trimmed); return;
      case 'F': {
        flush();
        const std::string_view file = kit::utf8::trim(trimmed.substr(0, trimmed.find('|')));
        if (!file.empty()) {
          format_.font = std::string(file);
          format_.font_is_family = false;
        }
        return;
      }
      case 'f': {
        flush();
        std::string_view rest = arg;
        bool first = true;
        format_.bold = false;
        format_.italic = false;
        while (true) {
          const std::size_t bar = rest.find('|');
          const std::string_view part = rest.substr(0, bar);
          if (first) {
            const std::string_view family = kit::utf8::trim(part);
            if (!family.empty()) {
              format_.font = std::string(family);
              format_.font_is_family = true;
            }
            first = false;
          } else if (part == "b1") {
            format_.bold = true;
          } else if (part == "i1") {
            format_.italic = true;
          }
          if (bar == std::string_view::npos) break;
          rest.remove_prefix(bar + 1);
        }
        return;
      }
      default: return;
    }
  }

  void set_float(std::optional<double> Format::*member, std::string_view text) {
    if (auto v = kit::parse_f64(text)) {
      flush();
      format_.*member = *v;
    }
  }

  void stack() {
    const std::optional<std::u32string> arg32 = argument();
    if (!arg32) {
      pending_.push_back('\\');  // resumes at the S, which becomes text
      ++i_;
      return;
    }
    i_ += 2 + arg32->size() + 1;
    const std::string arg = kit::utf8::encode(*arg32);
    const std::optional<MTextStack> st = text_utils::parse_stack(arg);
    if (!st) {
      pending_.append(*arg32);
      return;
    }
    flush();
    MTextRun run = format_;
    // The plain form: a '/' stack as written, '^' joined by a line break, '#' by '/'.
    run.text = st->separator == '^' ? st->top + "\n" + st->bottom
               : st->separator == '#' ? st->top + "/" + st->bottom
                                      : arg;
    run.stack = st;
    runs_.push_back(std::move(run));
  }

  void paragraph_code() {
    const std::optional<std::u32string> arg32 = argument();
    if (!arg32) {
      // Acts as \P; scanning resumes after the p.
      flush();
      end_paragraph();
      i_ += 2;
      return;
    }
    i_ += 2 + arg32->size() + 1;
    const std::string arg = kit::utf8::encode(*arg32);
    const bool qc = arg.find("qc") != std::string::npos, qr = arg.find("qr") != std::string::npos;
    alignment_ = qc ? 1 : qr ? 2 : 0;
    if (qc || qr) {
      justify_ = 0;
    } else {
      justify_ = arg.find("qj") != std::string::npos ? 1 : arg.find("qd") != std::string::npos ? 2 : 0;
    }
    paragraph_format_ = text_utils::parse_paragraph_format(paragraph_format_, arg);
    has_paragraph_format_ = true;
  }

  void flush() {
    if (pending_.empty()) return;
    std::string text = text_utils::decode_percent_codes(kit::utf8::encode(pending_));
    pending_.clear();
    if (text.empty()) return;
    MTextRun run = format_;
    run.text = std::move(text);
    runs_.push_back(std::move(run));
  }

  void end_paragraph() {
    MTextParagraph p;
    for (const MTextRun& r : runs_) p.text += r.text;
    p.tab_stops = paragraph_format_.tab_stops;
    p.indent_first = paragraph_format_.indent_first;
    p.indent_left = paragraph_format_.indent_left;
    p.indent_right = paragraph_format_.indent_right;
    p.space_before = paragraph_format_.space_before;
    p.space_after = paragraph_format_.space_after;
    p.runs = std::move(runs_);
    runs_.clear();
    p.has_paragraph_format = has_paragraph_format_;
    p.alignment = alignment_;
    p.justify = justify_;
    paragraphs_.push_back(std::move(p));
  }

  std::u32string s_;
  std::size_t i_ = 0;
  Format format_;
  std::u32string pending_;
  std::vector<MTextRun> runs_;
  std::vector<MTextParagraph> paragraphs_;
  std::vector<Format> braces_;
  ParagraphFormat paragraph_format_;
  std::uint8_t alignment_ = 0;
  std::uint8_t justify_ = 0;
  bool has_paragraph_format_ = false;
};

}  // namespace

std::vector<MTextParagraph> parse_mtext(std::string_view content) {
  const std::string repaired = text_utils::decode_unicode_escapes(text_utils::fix_double_encoded_utf8(content));
  return Parser(kit::utf8::decode(repaired)).run();
}

}  // namespace orvo::cad
