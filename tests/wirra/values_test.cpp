#include "lisp_eval_support.hpp"

#include <wirra/interp/list.hpp>

#include <gtest/gtest.h>

namespace wirra {
namespace {

TEST(SymbolTable, InternsUpperCased) {
  SymbolTable table;
  const SymbolId a = table.intern("car");
  EXPECT_EQ(table.intern("CAR"), a);
  EXPECT_EQ(table.intern("Car"), a);
  EXPECT_EQ(table.name(a), "CAR");
  EXPECT_EQ(table.name(table.intern("straße")), "STRASSE");
  const SymbolId empty = table.intern("");
  EXPECT_EQ(table.name(empty), "");
  EXPECT_NE(empty, a);
}

TEST(Lists, ToVecAndLambdaLists) {
  test::Lisp lisp;
  Interp& in = lisp.interp;
  auto v = list_to_vec(in, Value::nil());
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->empty());
  auto dotted = list_to_vec(in, Value::cons(Value::integer(1), Value::integer(2)));
  ASSERT_FALSE(dotted);
  EXPECT_EQ(dotted.error().message(), "\nbad list: 2");
  EXPECT_EQ(list_to_vec(in, Value::str("a")).error().message(), "\nbad list: \"a\"");

  auto forms = read_forms("(a 1) (a / b / c)", in);
  ASSERT_TRUE(forms);
  auto bad = parse_lambda_list(in, (*forms)[0]);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().display(), "; error: argument list must be symbols (defun)");
  auto good = parse_lambda_list(in, (*forms)[1]);
  ASSERT_TRUE(good);
  EXPECT_EQ(good->params.size(), 1u);
  EXPECT_EQ(good->locals.size(), 2u);
}

TEST(Lists, StructuralEquality) {
  EXPECT_TRUE(values_equal(Value::integer(2), Value::real(2.0)));
  EXPECT_FALSE(values_equal(Value::real(1.0), Value::real(1.05)));
  EXPECT_TRUE(values_equal(Value::real(1.0), Value::real(1.05), 0.1));
  EXPECT_FALSE(values_equal(Value::str("A"), Value::str("a")));
  const Value set = Value::pickset({1});
  EXPECT_TRUE(values_equal(set, set));  // the same set
  EXPECT_FALSE(values_equal(set, Value::pickset({1})));  // another set with the same names
  EXPECT_FALSE(values_equal(Value::t(), Value::sym(27)));
  const Value a = list_from_values({Value::integer(1), Value::cons(Value::integer(2), Value::integer(3))});
  const Value b = list_from_values({Value::real(1.0), Value::cons(Value::integer(2), Value::integer(3))});
  EXPECT_TRUE(values_equal(a, b));
}

TEST(Lists, LongAndDeepValuesReleaseAndCompareWithoutRecursion) {
  constexpr int kCount = 1'000'000;
  Value long_list;
  for (int i = 0; i < kCount; ++i) long_list = Value::cons(Value::integer(i), std::move(long_list));
  Value copy = long_list;
  EXPECT_TRUE(values_equal(long_list, copy));
  copy = Value::nil();
  long_list = Value::nil();

  Value deep_a = Value::integer(0);
  Value deep_b = Value::integer(0);
  for (int i = 0; i < kCount; ++i) {
    deep_a = Value::cons(std::move(deep_a), Value::nil());
    deep_b = Value::cons(std::move(deep_b), Value::nil());
  }
  EXPECT_TRUE(values_equal(deep_a, deep_b));
  deep_a = Value::nil();  // released with a work list, not recursion
  deep_b = Value::nil();
}

TEST(Errors, MessagesAndDisplays) {
  EXPECT_EQ(LispError::argument("unitvec", "zero vector has no direction").display(),
            "; error: zero vector has no direction (unitvec)");
  EXPECT_EQ(LispError::syntax("unterminated list").display(), "; reader error: unterminated list");
  EXPECT_EQ(LispError::quit().display(), "; quit");
  EXPECT_EQ(LispError::quit().message(), "quit / exit abort");
  EXPECT_EQ(LispError::dialog_yield().display(), "; dialog-yield");
  EXPECT_EQ(LispError::recursion_too_deep().display(), "; error: recursion too deep");
  EXPECT_EQ(LispError::cancelled().message(), "Function cancelled");
  EXPECT_EQ(LispError::undefined_function("FOO").message(), "no function definition: FOO");
}

}  // namespace
}  // namespace wirra
