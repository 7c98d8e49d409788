#include <wirra/dcl/dcl.hpp>
#include <wirra/dcl/parser.hpp>

#include <kit/assert.hpp>
#include <kit/function_ref.hpp>
#include <kit/num_text.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace wirra::dcl {
namespace {

using Kind = DclTokenKind;

enum class HeaderForm : std::uint8_t { Named, Anonymous };

DclError unexpected_end(const DclParser& p) { return DclError{DclErrorKind::UnexpectedEnd, {}, p.end}; }

DclError mismatch(const DclToken& found) { return DclError{DclErrorKind::Mismatch, found.display(), found.pos}; }

// Consumes the "{" that must follow a tile or dialog header.
kit::Result<void, DclError> expect_lbrace(DclParser& p) {
  const DclToken* brace = p.peek();
  if (brace == nullptr) return kit::Err(unexpected_end(p));
  if (brace->kind != Kind::LBrace) return kit::Err(mismatch(*brace));
  p.skip(1);
  return {};
}

std::string value_text(const DclToken& t) {
  switch (t.kind) {
    case Kind::Ident:
    case Kind::String:
      return t.text;
    case Kind::Number:
      return number_value_text(t.number);
    case Kind::LBrace:
    case Kind::RBrace:
    case Kind::Equals:
    case Kind::Semicolon:
    case Kind::Colon:
      break;
  }
  return {};
}

// After "name =": the value token, whatever its kind, then an optional ";".
std::string read_value(DclParser& p) {
  std::string text;
  if (const DclToken* v = p.peek()) {
    text = value_text(*v);
    p.skip(1);
  }
  if (const DclToken* s = p.peek(); s != nullptr && s->kind == Kind::Semicolon) p.skip(1);
  return text;
}

kit::Result<void, DclError> check_depth(const DclParser& p, TextPos at) {
  if (p.depth >= kMaxTileDepth) return kit::Err(DclError{DclErrorKind::NestingTooDeep, {}, at});
  return {};
}

using AttributeSink = kit::FunctionRef<void(const std::string& name, std::string value)>;

kit::Result<void, DclError> parse_body(DclParser& p, std::vector<DclTile>& children, AttributeSink set_attribute);

// A nested tile from its type name on (the parser stands at the type's Ident) to the end of
// its body, appended to `children`.
kit::Result<void, DclError> parse_nested_tile(DclParser& p, std::vector<DclTile>& children, HeaderForm form) {
  KIT_ASSERT(p.peek() != nullptr && p.peek()->kind == Kind::Ident);
  DclTile tile;
  tile.kind = tile_kind_from_name(p.peek()->text);
  const TextPos type_pos = p.peek()->pos;
  p.skip(1);
  // "a : b : c { }": the second colon and the name after it are skipped.
  if (const DclToken* colon = p.peek(); colon != nullptr && colon->kind == Kind::Colon) {
    p.skip(1);
    if (const DclToken* extra = p.peek(); extra != nullptr && extra->kind == Kind::Ident) p.skip(1);
  }
  // ": ok_cancel;" refers to a tile without giving it a body.
  if (const DclToken* semi = p.peek(); form == HeaderForm::Anonymous && semi != nullptr && semi->kind == Kind::Semicolon) {
    KIT_TRY(check_depth(p, type_pos));
    p.skip(1);
    children.push_back(std::move(tile));
    return {};
  }
  KIT_TRY(expect_lbrace(p));
  KIT_TRY(parse_tile_body(p, tile));
  children.push_back(std::move(tile));
  return {};
}

// The body of a dialog or tile, after its "{", up to and including the matching "}" or to the
// end of the tokens.
kit::Result<void, DclError> parse_body(DclParser& p, std::vector<DclTile>& children, AttributeSink set_attribute) {
  while (const DclToken* t = p.peek()) {
    const DclToken* after = p.peek(1);
    if (t->kind == Kind::RBrace) {
      p.skip(1);
      return {};
    }
    if (t->kind == Kind::Colon) {
      // ": type { ... }" and ": type;", the usual way of writing a tile without a name.
      p.skip(1);
      if (after != nullptr && after->kind == Kind::Ident) KIT_TRY(parse_nested_tile(p, children, HeaderForm::Anonymous));
      continue;
    }
    if (t->kind != Kind::Ident || after == nullptr) {
      p.skip(1);
      continue;
    }
    if (after->kind == Kind::Equals) {
      const std::string& name = t->text;
      p.skip(2);
      set_attribute(name, read_value(p));
    } else if (after->kind == Kind::Colon) {
      const DclToken* type = p.peek(2);
      if (type == nullptr) {
        p.skip(2);
      } else if (type->kind != Kind::Ident) {
        p.skip(3);
      } else {
        p.skip(2);
        KIT_TRY(parse_nested_tile(p, children, HeaderForm::Named));
      }
    } else if (after->kind == Kind::Semicolon && !tile_kind_from_name(t->text).is(TileKind::Tag::Other)) {
      // "ok_cancel;": a reference to a known tile type.
      KIT_TRY(check_depth(p, t->pos));
      DclTile tile;
      tile.kind = tile_kind_from_name(t->text);
      children.push_back(std::move(tile));
      p.skip(2);
    } else {
      p.skip(1);
    }
  }
  return {};
}

kit::Result<DialogDefinition, DclError> parse_dialog_body(DclParser& p) {
  DialogDefinition dialog;
  KIT_TRY(parse_body(p, dialog.tiles, [&](const std::string& name, std::string value) {
    if (name == "label") {
      dialog.label = std::move(value);
    } else if (name == "initial_focus") {
      dialog.initial_focus = std::move(value);
    } else if (name == "width") {
      dialog.width = size_value(value);
    } else if (name == "height") {
      dialog.height = size_value(value);
    }
  }));
  return dialog;
}

}  // namespace

kit::Result<void, DclError> parse_tile_body(DclParser& p, DclTile& tile) {
  const TextPos brace_pos = p.next > 0 && p.next <= p.tokens.size() ? p.tokens[p.next - 1].pos : p.end;
  KIT_TRY(check_depth(p, brace_pos));
  ++p.depth;
  auto result = parse_body(p, tile.children, [&](const std::string& name, std::string value) {
    if (name == "key") {
      tile.key = std::move(value);
    } else if (name == "label") {
      tile.label = std::move(value);
    } else if (name == "value") {
      tile.value = std::move(value);
    } else if (name == "is_default") {
      tile.is_default = flag_value(value);
    } else if (name == "is_cancel") {
      tile.is_cancel = flag_value(value);
    } else {
      tile.attributes.insert_or_assign(name, std::move(value));
    }
  });
  --p.depth;
  return result;
}

kit::Result<DclFile, DclError> parse_dcl(std::string_view text) {
  DclParser p;
  p.tokens = tokenize_dcl(text);
  p.end = end_position(text);
  DclFile file;
  while (const DclToken* t = p.peek()) {
    if (t->kind != Kind::Ident) {
      p.skip(1);
      continue;
    }
    if (t->text == "include") {   // include "file.dcl"; is not followed
      p.skip(3);
      continue;
    }
    const DclToken* colon = p.peek(1);
    if (colon == nullptr || colon->kind != Kind::Colon) {
      p.skip(1);
      continue;
    }
    const DclToken* type = p.peek(2);
    if (type == nullptr) break;
    if (type->kind != Kind::Ident) {
      p.skip(3);
      continue;
    }
    std::string name = t->text;
    p.skip(3);
    KIT_TRY(expect_lbrace(p));
    KIT_TRY_ASSIGN(DialogDefinition dialog, parse_dialog_body(p));
    file.insert_or_assign(std::move(name), std::move(dialog));
  }
  return file;
}

std::string number_value_text(double number) { return kit::disp(number); }

bool flag_value(std::string_view text) { return !(text.empty() || text == "0" || text == "false"); }

std::optional<float> size_value(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0.0F;
  const char* last = text.data() + text.size();
  const auto res = std::from_chars(text.data(), last, value, std::chars_format::general);
  if (res.ptr != last) return std::nullopt;
  if (res.ec == std::errc::result_out_of_range) {
    // Beyond a float's range: too large is infinite (refused), too small rounds to zero.
    const auto wide = kit::parse_f64(text);
    if (!wide || std::fabs(*wide) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*wide);
  }
  if (res.ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace wirra::dcl
