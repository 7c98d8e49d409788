#include "lisp_eval_support.hpp"

#include <wirra/cad/null_host.hpp>
#include <wirra/interp/list.hpp>

#include <gtest/gtest.h>

namespace wirra {
namespace {

TEST(NullHost, StandaloneSystemVariables) {
  test::Lisp lisp;
  cad::NullHost host;
  EXPECT_EQ(host.type_name(), "wirra::cad::NullHost");
  EXPECT_EQ(host.as_any_mut(), nullptr);
  struct Case {
    std::string_view name, printed;
  } const cases[] = {
      {"DIMZIN", "8"},         {"luprec", "4"},          {"UCSORG", "(0.0 0.0 0.0)"}, {"UCSXDIR", "(1.0 0.0 0.0)"},
      {"UCSYDIR", "(0.0 1.0 0.0)"}, {"DWGNAME", "\"Drawing1.dwg\""}, {"DWGPREFIX", "\"\""}, {"PROGRAM", "\"Wirra\""},
      {"PLATFORM", "\"Windows\""}, {"LOGINNAME", "\"wirra\""}, {"TEXTSIZE", "2.5"}, {"INSUNITS", "4"},
      {"USERS3", "\"\""}, {"USERR2", "0.0"}, {"USERI4", "0"}, {"MAXSORT", "200"}, {"CECOLOR", "\"BYLAYER\""},
      {"ACADPREFIX", "\".\""},  // none of the support folders exists here
  };
  for (const auto& c : cases) {
    auto v = host.getvar(c.name);
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(print_to_string(lisp.interp, *v, true), c.printed) << c.name;
  }
  auto set = host.setvar("clayer", Value::str("walls"));
  ASSERT_TRUE(set);
  EXPECT_EQ(host.getvar("CLAYER")->as_str(), "walls");
  // A new host starts from the table again.
  EXPECT_EQ(cad::NullHost().getvar("CLAYER")->as_str(), "0");
}

TEST(NullHost, DictionariesConfigurationAndNilAnswers) {
  cad::NullHost host;
  EXPECT_EQ(host.namedobjdict()->as_ename(), 0u);
  EXPECT_EQ(host.dictadd(0, "abc", 77)->as_ename(), 1u);
  EXPECT_EQ(host.dictadd(0, "Abd", 78)->as_ename(), 2u);
  EXPECT_TRUE(host.dictsearch(0, "zzz")->is_nil());
  EXPECT_TRUE(host.dictsearch(9, "abc")->is_nil());
  EXPECT_TRUE(host.dictnext(0, "ABD")->is_nil());  // the last entry has no next
  EXPECT_TRUE(host.dictnext(0, "nope")->is_nil());
  EXPECT_TRUE(host.dictnext(1, std::nullopt)->is_nil());  // the new entry's own dictionary is empty
  EXPECT_EQ(host.dictremove(0, "abc")->as_ename(), 0u);
  EXPECT_EQ(host.dictremove(42, "abc")->as_ename(), 42u);
  EXPECT_TRUE(host.dictsearch(0, "abc")->is_nil());
  EXPECT_TRUE(host.getcfg("x")->is_nil());
  EXPECT_EQ(host.setcfg("x", "v")->as_str(), "v");
  EXPECT_EQ(host.getcfg("x")->as_str(), "v");
  EXPECT_TRUE(host.entupd(1)->is_nil());
  EXPECT_TRUE(host.redraw(1, 1)->is_nil());
  EXPECT_TRUE(host.grread(false, false, std::nullopt)->is_nil());
  EXPECT_TRUE(host.menucmd("x")->is_nil());
  EXPECT_TRUE(host.layout(std::nullopt)->is_nil());
  EXPECT_EQ(host.getfiled("t", "d", "e", 0).error().message(), "no drawing host: getfiled unavailable");
  EXPECT_EQ(host.curve_length(1).error().message(), "no drawing host: vlax-curve-getLength unavailable");
  EXPECT_EQ(host.command({}).error().message(), "no drawing host: (command) unavailable");
  EXPECT_EQ(host.entmakex(Value::nil()).error().message(), "no drawing host: entmake unavailable");
}

TEST(NullHost, SetHostReplacesEveryLaterCall) {
  test::Lisp lisp;  // its host captures output
  EXPECT_EQ(lisp.eval("(setvar \"MYVAR\" 5) (princ \"x\") (getvar \"MYVAR\")"), "5");
  EXPECT_EQ(lisp.take_output(), "x");
  lisp.interp.set_host(std::make_unique<test::CapturingHost>(lisp.output));
  EXPECT_EQ(lisp.eval("(getvar \"MYVAR\")"), "nil");  // the old host's variables went with it
}

}  // namespace
}  // namespace wirra
