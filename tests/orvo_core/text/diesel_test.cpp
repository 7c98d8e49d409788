#include <orvo/cad/diesel.hpp>

#include <gtest/gtest.h>

#include <map>

namespace orvo::cad::diesel {
namespace {

std::optional<std::string> no_vars(std::string_view) { return std::nullopt; }

std::string eval(std::string_view text, std::optional<std::int64_t> now = std::nullopt) {
  return evaluate(text, DieselHost{now, no_vars});
}

// "?" "?" avoids trigraphs in the expected texts.
#define ERR(name) "$(" name ",?" "?)"

TEST(Diesel, FunctionTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"$(/,1,100000)", "0"},          {"$(*,-1,0.00001)", "-0"},      {"$(+,1,2.5)", "3.5"},
      {"$(/,1,3)", "0.3333"},          {"$(*,2,0.5)", "1"},            {"$(/,1,0)", ERR("/")},
      {"$(-,5)", "5"},                 {"$(if,0,yes,no)", "no"},       {"$(if, ,yes,no)", "no"},
      {"$(if,00,yes)", "yes"},         {"$(if,1)", ""},                {"$(eq,a,a )", "0"},
      {"$(=,1, 1.0)", "1"},            {"$(and,12,10)", "8"},          {"$(or,x,4)", "4"},
      {"$(substr,hello,2,3)", "ell"},  {"$(substr,hello,0)", "hello"}, {"$(substr,hello)", ERR("substr")},
      {"$(index,1,a\\,b\\,c)", "b"},   {"$(index,1,a,b,c)", ""},       {"$(nth,1,a,b,c)", "b"},
      {"$(nth,5,a)", ""},              {"$(strlen,ab,cd)", "4"},       {"$(strlen)", "0"},
      {"$(rtos,2.5)", "2.5000"},       {"$(rtos,2.5,2,1)", "2.5"},     {"$(angtos,1.25)", "1"},
      {"$(UPPER,abc)", "ABC"},         {"$(foo,1)", "$?"},             {"$()", "$?"},
      {"$(upper,$(lower,AbC))", "ABC"}, {"price: $(", "price: $("},    {"$(+,1,2", "$(+,1,2"},
      {"A$(+,1,x)B", "A" ERR("+") "B"}, {"$(edtime,0,YYYY)", ERR("edtime")},
      {"$(edtime,86400,DD/MO/YY)", "02/01/70"}, {"$(linelen)", "80"}, {"$(getvar,dwgname)", ""},
      {"$(fix,-2.7)", "-2"},           {"$(not,0)", "1"},              {"$(xor,6,3)", "5"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(eval(in), out) << in;
}

TEST(Diesel, HostTimeAndVariables) {
  const std::map<std::string, std::string, std::less<>> vars{{"DWGNAME", "plan.dwg"}};
  const auto lookup = [&](std::string_view name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  EXPECT_EQ(evaluate("$(getvar, DWGNAME )", DieselHost{std::nullopt, lookup}), "plan.dwg");
  EXPECT_EQ(eval("$(edtime,0,YYYY-MO-DD HH:MM:SS)", 1797429909), "2026-12-16 14:05:09");
  EXPECT_EQ(translate_picture("DD.MO.YYYY HH:MM:SS"), "dd.MM.yyyy HH:mm:ss");
  EXPECT_EQ(translate_picture("MONTH H Y S x"), "MMMM    ");
}

TEST(Diesel, DeepNestingIsBoundedNotACrash) {
  std::string deep;
  const int levels = 20000;  // far beyond the limit; unbounded recursion this deep would be a stack risk
  for (int i = 0; i < levels; ++i) deep += "$(upper,";
  deep += "a";
  deep.append(levels, ')');
  const std::string out = eval(deep);
  // The innermost calls beyond the limit become error texts; the outer ones upper-case them.
  EXPECT_EQ(out, "$(UPPER,?" "?)");
  // Within the limit nesting still works.
  std::string ok;
  for (int i = 0; i < 50; ++i) ok += "$(upper,";
  ok += "a" + std::string(50, ')');
  EXPECT_EQ(eval(ok), "A");
}

TEST(Diesel, HugePrecisionIsClamped) {
  const std::string out = eval("$(rtos,1,2,1e15)");
  EXPECT_EQ(out.size(), 2u + 65535u);
  EXPECT_EQ(out.substr(0, 4), "1.00");
}

}  // namespace
}  // namespace orvo::cad::diesel
