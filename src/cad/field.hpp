#pragma once
// Field codes in drawing text: "%<" ... ">%" placeholders for dates, drawing properties, file
// facts, custom variables, DIESEL strings, arithmetic expressions and entity properties. Finding
// them, parsing one into a FieldCode, evaluating a text against a FieldContext, and the one
// process-wide current context that every display path substitutes with.
//
// A value that cannot be produced shows as "####". Nothing here fails.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::cad::field {

inline constexpr std::string_view kFailure = "####";

// An object-property field's target, both texts as the code writes them.
struct ObjectFieldRef {
  std::string object_id;
  std::string property;
  auto operator<=>(const ObjectFieldRef&) const = default;
};

// The values fields evaluate against, gathered at one moment and never changed afterwards. Times
// are seconds since 1970-01-01 UTC.
struct FieldContext {
  std::optional<std::uint64_t> file_size;
  std::optional<std::int64_t> created, saved, plotted;
  std::string file_path;  // empty for an unsaved drawing
  std::string author, title, subject, keywords, comments, hyperlink_base, last_saved_by, login, page_setup_name,
      device_name, plot_scale, paper_size, plot_orientation, plot_style_table;
  std::map<std::string, std::string> custom_properties;  // upper-case name -> text
  std::map<std::pair<std::string, std::string>, double> object_values;  // (upper-case id, property)
  std::map<std::string, std::string> document_values;  // name -> decimal text
  std::int64_t now = 0;

  FieldContext() = default;
  // The snapshot of a drawing: its file facts, summary, counts, the current user and the values of
  // `refs` (from collect_object_refs). Defined with the document-facing helpers in field_context.
  FieldContext(const core::document::Document& doc, std::int64_t now, std::span<const ObjectFieldRef> refs);
};

// The named document variables of \AcVar codes, in their fixed order.
enum class VarKind : std::uint8_t {
  Date, CreateDate, SaveDate, PlotDate, Author, Title, Subject, Filename, Filesize, Keywords, Comments,
  HyperlinkBase, LastSavedBy, PageSetupName, DeviceName, PlotScale, PaperSize, PlotOrientation, PlotStyleTable, Login,
};
struct CustomVar {
  std::string name;
  bool operator==(const CustomVar&) const = default;
};
struct DieselExpr {
  std::string expression;
  bool operator==(const DieselExpr&) const = default;
};
struct ArithmeticExpr {
  std::string expression;
  bool operator==(const ArithmeticExpr&) const = default;
};
struct ObjectProperty {
  std::string object_id;
  std::string property;
  bool operator==(const ObjectProperty&) const = default;
};
// Index 0 holds the 20 named variables; then Custom, Diesel, Expr and ObjProp.
using FieldKind = std::variant<VarKind, CustomVar, DieselExpr, ArithmeticExpr, ObjectProperty>;

struct FieldCode {
  std::optional<std::string> format;  // the \f clause
  FieldKind kind = VarKind::Date;
  bool operator==(const FieldCode&) const = default;
};

struct FieldSpan {
  std::size_t start = 0;  // offset of "%<"
  std::size_t end = 0;    // just after the matching ">%"
  bool operator==(const FieldSpan&) const = default;
};

// The top-level codes of a text; an unterminated code hides every code after it.
std::vector<FieldSpan> find_field_spans(std::string_view text);
// One code, with or without its delimiters; none when it is no FieldCode.
std::optional<FieldCode> parse_field_code(std::string_view code_text);
// The expression of an \AcExpr body; none when there is none.
std::optional<std::string> extract_expression(std::string_view body);
// The text with every top-level code replaced by its value.
std::string evaluate(std::string_view text, const FieldContext& context);
// As evaluate, against the current context; unchanged when there is none.
std::string substitute_fields(std::string_view text);

// The value of one code.
std::string evaluate_code(const FieldCode& code, const FieldContext& context);
// %tc2 upper, %tc3 lower, %tc4 first capital, %tc5 title case.
std::string apply_text_case(std::string_view text, std::optional<std::string_view> format);
// (directory, name) split at the last '\' or '/'.
std::pair<std::string, std::string> split_file_path(std::string_view path);

// The current context slot. The document's field refresh is its only writer.
void set_current_context(std::optional<FieldContext> context);
std::optional<FieldContext> current_context();

}  // namespace orvo::cad::field
