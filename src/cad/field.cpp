#include <orvo/cad/field.hpp>

#include <orvo/cad/diesel.hpp>
#include <orvo/cad/entities/table_formula.hpp>
#include <orvo/cad/field_format.hpp>

#include <kit/num_text.hpp>
#include <kit/sync.hpp>
#include <kit/text/utf8.hpp>

#include <array>

namespace orvo::cad::field {

namespace {

constexpr std::array<std::string_view, 20> kVarNames{
    "Date",     "CreateDate",    "SaveDate",    "PlotDate",      "Author",        "Title",     "Subject",
    "Filename", "Filesize",      "Keywords",    "Comments",      "HyperlinkBase", "LastSavedBy", "PageSetupName",
    "DeviceName", "PlotScale",   "PaperSize",   "PlotOrientation", "PlotStyleTable", "Login"};

kit::RwLock<std::optional<FieldContext>>& context_slot() {
  static kit::RwLock<std::optional<FieldContext>> slot;
  return slot;
}

std::string_view trim(std::string_view s) { return kit::utf8::trim(s); }

std::string upper_first(std::string_view piece) {
  if (piece.empty()) return {};
  const auto cp = kit::utf8::next_code_point(piece, 0);
  const std::size_t len = cp ? cp->length : 1;
  return kit::utf8::to_upper(piece.substr(0, len)) + std::string(piece.substr(len));
}

std::string file_name_value(const FieldCode& code, const FieldContext& ctx) {
  const std::string format = code.format.value_or("%tc1%fn2");
  const auto [dir, name] = split_file_path(ctx.file_path);
  std::string chosen;
  if (format.find("%fn1") != std::string::npos) {
    chosen = dir;
  } else if (format.find("%fn2") != std::string::npos || format.find("%fn0") != std::string::npos) {
    chosen = ctx.file_path;
  } else {
    chosen = name;
  }
  if (format.find("%fn0") != std::string::npos) {
    if (const std::size_t dot = chosen.rfind('.'); dot != std::string::npos) {
      if (dot == 0) return std::string(kFailure);
      chosen.resize(dot);
    }
  }
  if (chosen.empty()) return std::string(kFailure);
  return apply_text_case(chosen, format);
}

std::string file_size_value(const FieldCode& code, const FieldContext& ctx) {
  if (!ctx.file_size) return std::string(kFailure);
  const std::string_view format = code.format ? std::string_view(*code.format) : std::string_view();
  const double size = static_cast<double>(*ctx.file_size);
  if (format.find("%fs3") != std::string_view::npos) return format_fixed(size / 1048576.0, 2) + " MB";
  if (format.find("%fs2") != std::string_view::npos) return format_fixed(size / 1024.0, 2) + " KB";
  return std::to_string(*ctx.file_size) + " bytes";
}

std::string time_value(std::optional<std::int64_t> when, const FieldCode& code) {
  if (!when) return std::string(kFailure);
  return format_date(*when, code.format.value_or("M/d/yyyy"));
}

std::string simple_field(std::string_view span_text, const FieldContext& ctx) {
  std::string_view t = trim(span_text);
  t.remove_prefix(2);
  t.remove_suffix(2);
  const std::string name = kit::utf8::to_upper(trim(t));
  if (name == "DATE") return format_date(ctx.now, "yyyy-MM-dd");
  if (name == "DOCNAME") {
    std::string file = split_file_path(ctx.file_path).second;
    if (const std::size_t dot = file.rfind('.'); dot != std::string::npos) file.resize(dot);
    return file;
  }
  if (name == "FILENAME") {
    const std::string file = split_file_path(ctx.file_path).second;
    return file.empty() ? std::string("(unsaved)") : file;
  }
  if (name == "LAYER_COUNT" || name == "ENTITY_COUNT") {
    if (const auto it = ctx.document_values.find(name); it != ctx.document_values.end()) return it->second;
  }
  return std::string(span_text);
}

}  // namespace

std::vector<FieldSpan> find_field_spans(std::string_view text) {
  std::vector<FieldSpan> spans;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i + 1 < n) {
    if (text[i] != '%' || text[i + 1] != '<') {
      ++i;
      continue;
    }
    if (i + 3 >= n) break;
    int depth = 1;
    std::size_t k = i + 2;
    while (true) {
      std::size_t next = k + 1;
      if (text[k] == '%' && text[k + 1] == '<') {
        ++depth;
        next = k + 2;
      } else if (text[k] == '>' && text[k + 1] == '%') {
        if (depth == 1) {
          spans.push_back({i, k + 2});
          break;
        }
        --depth;
        next = k + 2;
      }
      if (next + 1 >= n) return spans;  // unterminated: hides every later code
      k = next;
    }
    i = spans.back().end;
  }
  return spans;
}

std::optional<std::string> extract_expression(std::string_view body) {
  std::string_view t = trim(body);
  if (t.size() > 6 && t.starts_with("\\AcExpr")) {
    t.remove_prefix(7);
  } else if (t.size() >= 6 && t.starts_with("AcExpr")) {
    t.remove_prefix(6);
  } else {
    return std::nullopt;
  }
  if (const std::size_t f = t.find("\\f"); f != std::string_view::npos) t = t.substr(0, f);
  t = trim(t);
  if (t.empty()) return std::nullopt;
  if (t.size() > 1 && t.front() == '(' && t.back() == ')') {
    t = trim(t.substr(1, t.size() - 2));
    if (t.empty()) return std::nullopt;
  }
  return std::string(t);
}

std::optional<FieldCode> parse_field_code(std::string_view code_text) {
  std::string_view body = trim(code_text);
  if (body.size() >= 4 && body.starts_with("%<") && body.ends_with(">%")) body = trim(body.substr(2, body.size() - 4));
  FieldCode code;
  if (const std::size_t f = body.find("\\f \""); f != std::string_view::npos) {
    std::string_view format = body.substr(f + 4);
    while (!format.empty() && format.back() == '"') format.remove_suffix(1);
    code.format = std::string(format);
    body = trim(body.substr(0, f));
  }
  if (body.size() < 7) return std::nullopt;
  if (body.starts_with("\\AcVar ")) {
    const std::string_view name = trim(body.substr(7));
    if (name.empty()) return std::nullopt;
    for (std::size_t i = 0; i < kVarNames.size(); ++i) {
      if (name == kVarNames[i]) {
        code.kind = static_cast<VarKind>(i);
        return code;
      }
    }
    code.kind = CustomVar{std::string(name)};
    return code;
  }
  if (body.size() >= 10 && body.starts_with("\\AcDiesel ")) {
    code.kind = DieselExpr{std::string(trim(body.substr(10)))};
    return code;
  }
  if (body.starts_with("\\AcExpr")) {
    std::optional<std::string> expr = extract_expression(body);
    if (!expr) return std::nullopt;
    const std::size_t first = expr->find_first_not_of('=');
    expr->erase(0, first == std::string::npos ? expr->size() : first);
    code.kind = ArithmeticExpr{std::move(*expr)};
    return code;
  }
  if (body.size() >= 11 && body.starts_with("\\AcObjProp ")) {
    const std::string_view rest = body.substr(11);
    const std::size_t marker = rest.find("\\_ObjId ");
    if (marker == std::string_view::npos) return std::nullopt;
    const std::size_t close = rest.find(">%", marker + 8);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view id = trim(rest.substr(marker + 8, close - marker - 8));
    const std::string_view tail = rest.substr(close + 2);
    const std::size_t dot = tail.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view after = tail.substr(dot + 1);
    const std::string_view property = trim(after.substr(0, after.find('.')));
    if (property.empty() || id.empty()) return std::nullopt;
    code.kind = ObjectProperty{std::string(id), std::string(property)};
    return code;
  }
  return std::nullopt;
}

std::string evaluate_code(const FieldCode& code, const FieldContext& ctx) {
  const std::optional<std::string_view> format =
      code.format ? std::optional<std::string_view>(*code.format) : std::nullopt;
  if (const VarKind* v = std::get_if<VarKind>(&code.kind)) {
    switch (*v) {
      case VarKind::Date: return time_value(ctx.now, code);
      case VarKind::CreateDate: return time_value(ctx.created, code);
      case VarKind::SaveDate: return time_value(ctx.saved, code);
      case VarKind::PlotDate: return time_value(ctx.plotted, code);
      case VarKind::Author: return apply_text_case(ctx.author, format);
      case VarKind::Title: return apply_text_case(ctx.title, format);
      case VarKind::Subject: return apply_text_case(ctx.subject, format);
      case VarKind::Filename: return file_name_value(code, ctx);
      case VarKind::Filesize: return file_size_value(code, ctx);
      case VarKind::Keywords: return apply_text_case(ctx.keywords, format);
      case VarKind::Comments: return apply_text_case(ctx.comments, format);
      case VarKind::HyperlinkBase: return apply_text_case(ctx.hyperlink_base, format);
      case VarKind::LastSavedBy: return apply_text_case(ctx.last_saved_by, format);
      case VarKind::PageSetupName: return apply_text_case(ctx.page_setup_name, format);
      case VarKind::DeviceName: return apply_text_case(ctx.device_name, format);
      case VarKind::PlotScale: return apply_text_case(ctx.plot_scale, format);
      case VarKind::PaperSize: return apply_text_case(ctx.paper_size, format);
      case VarKind::PlotOrientation: return apply_text_case(ctx.plot_orientation, format);
      case VarKind::PlotStyleTable: return apply_text_case(ctx.plot_style_table, format);
      case VarKind::Login: return apply_text_case(ctx.login, format);
    }
    return std::string(kFailure);
  }
  if (const CustomVar* c = std::get_if<CustomVar>(&code.kind)) {
    const auto it = ctx.custom_properties.find(kit::utf8::to_upper(c->name));
    return it == ctx.custom_properties.end() ? std::string(kFailure) : apply_text_case(it->second, format);
  }
  if (const DieselExpr* d = std::get_if<DieselExpr>(&code.kind)) {
    if (trim(d->expression).empty()) return std::string(kFailure);
    const auto getvar = [&](std::string_view name) -> std::optional<std::string> {
      const auto it = ctx.custom_properties.find(kit::utf8::to_upper(name));
      return it == ctx.custom_properties.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    return diesel::evaluate(d->expression, diesel::DieselHost{std::nullopt, getvar});
  }
  if (const ArithmeticExpr* e = std::get_if<ArithmeticExpr>(&code.kind)) {
    const auto no_name = [](std::string_view) -> std::optional<double> { return std::nullopt; };
    const std::optional<double> v =
        entities::evaluate_table_formula(e->expression, entities::FormulaResolver{no_name, std::nullopt});
    return v ? format_number(*v, format) : std::string(kFailure);
  }
  const ObjectProperty& o = std::get<ObjectProperty>(code.kind);
  const auto it = ctx.object_values.find({kit::utf8::to_upper(o.object_id), o.property});
  return it == ctx.object_values.end() ? std::string(kFailure) : format_number(it->second, format);
}

std::string apply_text_case(std::string_view text, std::optional<std::string_view> format) {
  if (!format) return std::string(text);
  if (format->find("%tc2") != std::string_view::npos) return kit::utf8::to_upper(text);
  if (format->find("%tc3") != std::string_view::npos) return kit::utf8::to_lower(text);
  if (format->find("%tc4") != std::string_view::npos) return upper_first(text);
  if (format->find("%tc5") != std::string_view::npos) {
    std::string out;
    std::size_t start = 0;
    while (true) {
      const std::size_t space = text.find(' ', start);
      out += upper_first(text.substr(start, space - start));
      if (space == std::string_view::npos) break;
      out.push_back(' ');
      start = space + 1;
    }
    return out;
  }
  return std::string(text);
}

std::pair<std::string, std::string> split_file_path(std::string_view path) {
  const std::size_t sep = path.find_last_of("\\/");
  if (sep == std::string_view::npos) return {std::string(), std::string(path)};
  return {std::string(path.substr(0, sep)), std::string(path.substr(sep + 1))};
}

std::string evaluate(std::string_view text, const FieldContext& context) {
  if (text.empty()) return {};
  std::string out;
  std::size_t at = 0;
  for (const FieldSpan& span : find_field_spans(text)) {
    out.append(text.substr(at, span.start - at));
    const std::string_view code_text = text.substr(span.start, span.end - span.start);
    if (const std::optional<FieldCode> code = parse_field_code(code_text)) {
      out += evaluate_code(*code, context);
    } else {
      out += simple_field(code_text, context);
    }
    at = span.end;
  }
  out.append(text.substr(at));
  return out;
}

std::string substitute_fields(std::string_view text) {
  if (find_field_spans(text).empty()) return std::string(text);
  std::optional<FieldContext> copy;
  {
    auto slot = context_slot().read();
    copy = *slot;
  }
  // Evaluated without the lock held.
  return copy ? evaluate(text, *copy) : std::string(text);
}

void set_current_context(std::optional<FieldContext> context) {
  auto slot = context_slot().write();
  *slot = std::move(context);
}

std::optional<FieldContext> current_context() { return *context_slot().read(); }

}  // namespace orvo::cad::field
