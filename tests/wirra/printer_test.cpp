#include "lisp_eval_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wirra {
namespace {

TEST(Printer, EveryValueKind) {
  test::Lisp lisp;
  struct Case {
    std::string_view source;
    std::string_view printed;
  } const cases[] = {
      {"nil", "nil"},
      {"T", "T"},
      {"-42", "-42"},
      {"1.5", "1.5"},
      {"\"a\\tb\"", "\"a\\tb\""},
      {"'abc", "ABC"},
      {"'(1 \"s\" (2 . 3))", "(1 \"s\" (2 . 3))"},
      {"'(1 . \"s\")", "(1 . \"s\")"},
      {"'(quote x)", "(QUOTE X)"},
      {"car", "#<SUBR CAR>"},
      {"(defun f () 1) f", "#<USUBR F>"},
      {"(lambda (x) x)", "#<USUBR >"},
      {"(namedobjdict)", "<Entity name: 0>"},
      {"(vl-catch-all-apply 'car '(5))", "#<%catch-all-apply-error%>"},
  };
  for (const auto& c : cases) EXPECT_EQ(lisp.eval(c.source), c.printed) << c.source;
  EXPECT_EQ(print_to_string(lisp.interp, Value::ename(255), true), "<Entity name: ff>");
  EXPECT_EQ(print_to_string(lisp.interp, Value::pickset({1, 2, 3}), true), "<Selection set: 3>");
  EXPECT_EQ(print_to_string(lisp.interp, Value::file(std::make_unique<FileCell>()), true), "#<file>");
}

TEST(Printer, PlainAndReadableStrings) {
  Interp interp;
  const Value s = Value::str("a\tb\"c\\d");
  EXPECT_EQ(print_to_string(interp, s, false), "a\tb\"c\\d");
  EXPECT_EQ(print_to_string(interp, s, true), "\"a\\tb\\\"c\\\\d\"");
  EXPECT_EQ(print_to_string(interp, Value::str("\\U+0041"), true), "\"\\U+0041\"");
  EXPECT_EQ(print_to_string(interp, Value::str("\\U+00G1"), true), "\"\\\\U+00G1\"");
}

TEST(Printer, RealsWithSixDigits) {
  const std::pair<double, std::string_view> cases[] = {
      {1.0, "1.0"},       {0.5, "0.5"},          {3.14159265, "3.14159"},        {1.0 / 3.0, "0.333333"},
      {-2.5, "-2.5"},     {123456.0, "123456.0"}, {1234567.0, "1.23457e+06"},    {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"}, {1e100, "1.0e+100"}, {-0.0, "0.0"},            {100000.0, "100000.0"},
      {999999.7, "1.0e+06"}, {0.00012345678, "0.000123457"},
      {std::numeric_limits<double>::infinity(), "inf"}, {std::nan(""), "NaN"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(real_to_text(x), text) << x;
}

TEST(Printer, ShortValueTexts) {
  EXPECT_EQ(value_to_text(Value::real(2.0)), "2");
  EXPECT_EQ(real_to_text(2.0), "2.0");
  EXPECT_EQ(value_to_text(Value::real(1e20)), "100000000000000000000");
  EXPECT_EQ(value_to_text(Value::str("a")), "\"a\"");
  EXPECT_EQ(value_to_text(Value::sym(3)), "SYMBOL");
  EXPECT_EQ(value_to_text(Value::cons(Value::nil(), Value::nil())), "LIST");
  EXPECT_EQ(value_to_text(Value::ename(1)), "ENAME");
  EXPECT_EQ(value_to_text(Value::pickset({})), "PICKSET");
}

TEST(Printer, DeepCarNestingPrintsWithoutExhaustingTheStack) {
  Interp interp;
  Value v = Value::integer(1);
  for (int i = 0; i < 200000; ++i) v = Value::cons(std::move(v), Value::nil());
  const std::string text = print_to_string(interp, v, true);
  EXPECT_NE(text.find("..."), std::string::npos);
  EXPECT_EQ(text.substr(0, 3), "(((");
}

}  // namespace
}  // namespace wirra
