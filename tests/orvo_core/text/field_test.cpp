#include <orvo/cad/field.hpp>
#include <orvo/cad/text_utils.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::field {
namespace {

constexpr std::int64_t kSample = 1797429909;  // 2026-12-16 14:05:09 UTC

FieldContext context() {
  FieldContext c;
  c.now = kSample;
  c.file_path = "C:\\dwg\\plan.rev.dwg";
  c.file_size = 1536;
  c.document_values = {{"LAYER_COUNT", "3"}};
  c.object_values = {{{"2A7", "Area"}, 12.3456}};
  return c;
}

std::optional<FieldCode> parse(std::string_view s) { return parse_field_code(s); }

TEST(FieldSpans, NestingAndUnterminated) {
  EXPECT_EQ(find_field_spans("a%<x>%b%<y %<z>% >%"), (std::vector<FieldSpan>{{1, 6}, {7, 19}}));
  EXPECT_EQ(find_field_spans("Total: %<A>% %<"), (std::vector<FieldSpan>{{7, 12}}));
  EXPECT_TRUE(find_field_spans("%< %<\\AcVar Title>%").empty());
  EXPECT_EQ(find_field_spans("%<>%"), (std::vector<FieldSpan>{{0, 4}}));
}

TEST(FieldCodes, Parse) {
  EXPECT_EQ(parse("%<\\AcVar date>%"), (FieldCode{std::nullopt, CustomVar{"date"}}));
  EXPECT_EQ(parse("%<\\AcVar Title \\f \"%tc2\"\">%"), (FieldCode{"%tc2", VarKind::Title}));
  EXPECT_FALSE(parse("%<\\AcVar >%"));
  EXPECT_EQ(parse("%<\\AcObjProp Object(%<\\_ObjId 2A7>%).Area \\f \"%lu2%pr3\">%"),
            (FieldCode{"%lu2%pr3", ObjectProperty{"2A7", "Area"}}));
  EXPECT_FALSE(parse("%<\\AcObjProp Object(%<\\_ObjId 2A7>%)>%"));
  EXPECT_EQ(parse("%<\\AcExpr (2*(3+4))>%"), (FieldCode{std::nullopt, ArithmeticExpr{"2*(3+4)"}}));
  EXPECT_FALSE(parse("%<\\AcExpr ()>%"));
  EXPECT_EQ(parse("%<\\AcDiesel $(upper,a)>%"), (FieldCode{std::nullopt, DieselExpr{"$(upper,a)"}}));
}

TEST(FieldEvaluate, SimpleFieldsAndCodes) {
  const FieldContext c = context();
  const std::pair<const char*, const char*> cases[] = {
      {"%<DATE>% %<date>%", "2026-12-16 2026-12-16"},
      {"%<FILENAME>%|%<DOCNAME>%", "plan.rev.dwg|plan.rev"},
      {"%<LAYER_COUNT>%|%<ENTITY_COUNT>%|%<NOSUCH>%|%<>%", "3|%<ENTITY_COUNT>%|%<NOSUCH>%|%<>%"},
      {"%<\\AcVar Date \\f \"yyyy\">%", "2026"},
      {"%<\\AcVar Date>%", "12/16/2026"},
      {"%<\\AcVar SaveDate>%", "####"},
      {"%<\\AcVar Author>%", ""},
      {"%<\\AcVar Filename>%", "C:\\dwg\\plan.rev.dwg"},
      {"%<\\AcVar Filename \\f \"%fn0\">%", "C:\\dwg\\plan.rev"},
      {"%<\\AcVar Filename \\f \"%fn1\">%", "C:\\dwg"},
      {"%<\\AcVar Filename \\f \"%tc2\">%", "PLAN.REV.DWG"},
      {"%<\\AcVar Filesize>%|%<\\AcVar Filesize \\f \"%fs2\">%|%<\\AcVar Filesize \\f \"%fs3\">%",
       "1536 bytes|1.50 KB|0.00 MB"},
      {"%<\\AcVar Custom1>%", "####"},
      {"%<\\AcExpr 2*(3+4)>%", "14"},
      {"%<\\AcExpr A1+1>%", "####"},
      // Ranges fail outright where no cell name resolves.
      {"%<\\AcExpr SUM(A1:A3)+1>%", "####"},
      {"%<\\AcObjProp Object(%<\\_ObjId 2a7>%).Area \\f \"%pr2\">%", "12.35"},
      {"%<\\AcObjProp Object(%<\\_ObjId 2A7>%).area>%", "####"},
      {"%<\\AcDiesel $(upper,%<x>%)>%", "%<X>%"},
      {"Total: %<\\AcVar Filename \\f \"%fn2\">% %<", "Total: C:\\dwg\\plan.rev.dwg %<"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(evaluate(in, c), out) << in;
  FieldContext unsaved;
  EXPECT_EQ(evaluate("%<FILENAME>%|%<DOCNAME>%|%<\\AcVar Filename>%", unsaved), "(unsaved)||####");
}

TEST(FieldEvaluate, TextCase) {
  EXPECT_EQ(apply_text_case("hello  big world", "%tc5"), "Hello  Big World");
  EXPECT_EQ(apply_text_case("\u00DFig", "%tc4"), "SSig");
  EXPECT_EQ(apply_text_case("AbC", "%tc3"), "abc");
  EXPECT_EQ(apply_text_case("AbC", "%tc1"), "AbC");
}

TEST(FieldSubstitute, UsesTheCurrentContext) {
  set_current_context(std::nullopt);
  EXPECT_EQ(substitute_fields("%<DATE>%"), "%<DATE>%");
  set_current_context(context());
  EXPECT_EQ(substitute_fields("on %<DATE>%"), "on 2026-12-16");
  EXPECT_EQ(text_utils::display_text("%<LAYER_COUNT>% %%d"), "3 \u00B0");
  set_current_context(std::nullopt);
}

}  // namespace
}  // namespace orvo::cad::field
