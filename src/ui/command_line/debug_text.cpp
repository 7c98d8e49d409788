#include <orvo/ui/command_line/debug_text.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

namespace orvo::ui::command_line::debug {

namespace {

// Control characters (C0, DEL, C1) and the line and paragraph separators are written as escapes;
// every other character, non-ASCII included, as it is.
bool is_printable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if (c == 0x2028 || c == 0x2029 || c == 0xFEFF) return false;
  return true;
}

void write_char(std::string& out, char32_t c, char32_t quote) {
  switch (c) {
    case U'\\': out += "\\\\"; return;
    case U'\n': out += "\\n"; return;
    case U'\r': out += "\\r"; return;
    case U'\t': out += "\\t"; return;
    case U'\0': out += "\\0"; return;
    default: break;
  }
  if (c == quote) {
    out += '\\';
    kit::utf8::append(out, c);
    return;
  }
  if (!is_printable(c)) {
    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    return;
  }
  kit::utf8::append(out, c);
}

}  // namespace

void write(std::string& out, double v) { out += kit::dbg(v); }
void write(std::string& out, bool v) { out += v ? "true" : "false"; }

void write(std::string& out, char32_t c) {
  out += '\'';
  write_char(out, c, U'\'');
  out += '\'';
}

void write(std::string& out, std::string_view s) {
  out += '"';
  for (char32_t c : kit::utf8::decode(s)) write_char(out, c, U'"');
  out += '"';
}

void write(std::string& out, const std::string& s) { write(out, std::string_view(s)); }
void write(std::string& out, std::int64_t v) { out += kit::disp(v); }
void write(std::string& out, std::uint64_t v) { out += kit::disp(v); }
void write(std::string& out, OsnapKind v) { out += debug_name(v); }
void write(std::string& out, VisualStyleKind v) { out += debug_name(v); }
void write(std::string& out, SaveFormat v) { out += debug_name(v); }
void write(std::string& out, LayerCliVerb v) { out += debug_name(v); }
void write(std::string& out, ConstraintKind v) { out += debug_name(v); }
void write(std::string& out, ConstraintBarAction v) { out += debug_name(v); }
void write(std::string& out, MeshPrimKind v) { out += debug_name(v); }
void write(std::string& out, MaterialMapping v) { out += debug_name(v); }
void write(std::string& out, ExportFormat v) { out += debug_name(v); }

void write(std::string& out, const LayerCliOp& v) {
  StructWriter w(out, "LayerCliOp");
  w.field("verb", v.verb);
  w.field("value", v.value);
  w.field("names", v.names);
  w.finish();
}

void write(std::string& out, const TextStyle& v) {
  StructWriter w(out, "TextStyle");
  w.field("name", v.name);
  w.field("font", v.font);
  w.field("bigfont", v.bigfont);
  w.field("height", v.height);
  w.field("width_factor", v.width_factor);
  w.field("oblique_angle", v.oblique_angle);
  w.field("flags", v.flags);
  w.field("generation_flags", v.generation_flags);
  w.field("last_height", v.last_height);
  w.finish();
}

void write(std::string& out, const ClipOption& v) {
  switch (v.kind) {
    case ClipOption::Kind::On: out += "On"; return;
    case ClipOption::Kind::Off: out += "Off"; return;
    case ClipOption::Kind::Delete: out += "Delete"; return;
    case ClipOption::Kind::New: {
      StructWriter w(out, "New");
      w.field("polygonal", v.polygonal);
      w.field("invert", v.invert);
      w.finish();
      return;
    }
  }
}

void write(std::string& out, const PlanViewTarget& v) {
  switch (v.kind) {
    case PlanViewTarget::Kind::CurrentUcs: out += "CurrentUcs"; return;
    case PlanViewTarget::Kind::World: out += "World"; return;
    case PlanViewTarget::Kind::Named: {
      TupleWriter w(out, "Named");
      w.field(v.name);
      w.finish();
      return;
    }
  }
}

}  // namespace orvo::ui::command_line::debug
