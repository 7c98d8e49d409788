// Compatibility builtins: the names that programs written for other hosts call for screen
// switching, add-on loading, reactors and ActiveX. Here they are all the shared nil answer: they
// accept any arguments, print nothing and answer nil, so such programs run on instead of failing
// with "no function definition". They raise no argument errors of their own; an error while
// evaluating an argument reaches the caller unchanged.

#include "lisp_eval_support.hpp"

#include <wirra/builtins/registry.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace wirra {
namespace {

constexpr std::string_view kCompatNames[] = {
    "graphscr", "gc", "textpage", "initdia", "menugroup", "acad_colordlg",
    "acet-autoload2", "acet-autoload", "acet-init-fas-lib", "acet-error-init", "acet-error-restore",
    "acet-set-cmdecho", "findfileet", "initcommandversion",
    "arx", "arxload", "arxunload", "xload", "xunload",
    "vlr-types", "vlr-acdb-reactor", "vlr-editor-reactor", "vlr-command-reactor", "vlr-lisp-reactor",
    "vlr-dwg-reactor", "vlr-object-reactor", "vlr-linker-reactor", "vlr-miscellaneous-reactor",
    "vlr-remove", "vlr-added", "vlr-reaction-names", "vlr-reactions", "vlr-set-notification", "vlr-trace-on",
    "vlax-import-type-library", "vlax-remove-cmd",
    "vla-get-modelspace", "vla-get-activedocument", "vla-get-paper_space", "vla-get-blocks", "vla-get-layers",
    "vla-add", "vla-put-",
    "vlax-create-object", "vlax-get-object", "vlax-get-property", "vlax-put-property", "vlax-invoke-method",
    "vlax-release-object", "vlax-property-available-p", "vlax-method-applicable-p", "vlax-dump-object",
    "vlax-ename->vla-object", "vlax-vla-object->ename", "vlax-read-enabled-p", "vlax-write-enabled-p",
    "vlax-make-variant", "vlax-make-safearray", "vlax-safearray-fill", "vlax-safearray-get-element",
    "vlax-safearray-put-element", "vlax-safearray-list", "vlax-variant-value", "vlax-variant-type",
    "pragma", "vl-acad-defun", "vl-acad-undefun", "vlax-add-cmd", "vl-propagate", "vla-get-utility",
    "vl-load-reactors",
};

// The other names bound to the nil answer, already exercised elsewhere.
constexpr std::string_view kOtherNilNames[] = {"textscr", "end_image", "vlax-get-acad-object"};

std::string upper(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// Argument lists of every kind and count, including values that any typed builtin would reject.
constexpr std::string_view kArgLists[] = {
    "",
    " nil",
    " 1 2.5 \"x\" 'sym '(1 2) '(1 . 2) car (lambda (x) x) T",
    " (open \"/no/such/dir/file.txt\" \"r\")",
    " (vl-catch-all-apply '/ '(1 0))",
    " '((:vlr-commandEnded . cb)) \"data\"",
};

TEST(BuiltinsCompat, TableBindsEachNameToTheNilAnswer) {
  std::set<std::string_view> expected(std::begin(kCompatNames), std::end(kCompatNames));
  expected.insert(std::begin(kOtherNilNames), std::end(kOtherNilNames));
  std::set<std::string_view> bound;
  for (const BuiltinDef& def : builtin_table()) {
    if (def.fn == &host_nil_answer) bound.insert(def.name);
  }
  EXPECT_EQ(bound, expected);
}

TEST(BuiltinsCompat, EachNameAnswersNilToAnyArgumentsAndPrintsNothing) {
  for (std::string_view name : kCompatNames) {
    test::Lisp lisp;
    const std::string n(name);
    EXPECT_EQ(lisp.eval("(type " + n + ")"), "SUBR") << name;
    EXPECT_EQ(lisp.eval(n), "#<SUBR " + upper(name) + ">") << name;
    for (std::string_view args : kArgLists) {
      const std::string source = "(" + n + std::string(args) + ")";
      EXPECT_EQ(lisp.eval(source), "nil") << source;
    }
    // Reached through apply and mapcar with the same conventions as a direct call.
    EXPECT_EQ(lisp.eval("(apply '" + n + " '(1 \"a\" (2 3)))"), "nil") << name;
    EXPECT_EQ(lisp.eval("(mapcar '" + n + " '(1 2) '(\"a\" \"b\"))"), "(nil nil)") << name;
    EXPECT_EQ(lisp.eval("(vl-catch-all-error-p (vl-catch-all-apply '" + n + " '(nil)))"), "nil") << name;
    EXPECT_EQ(lisp.take_output(), "") << name;
  }
}

TEST(BuiltinsCompat, ArgumentEvaluationErrorsReachTheCallerUnchanged) {
  struct Row {
    std::string_view source;
    std::string_view result;
  };
  const Row rows[] = {
      {"(gc (+ 1 \"a\"))", "ERR: bad argument type: numberp: \"a\""},
      {"(arxload (car 5) \"x\")", "ERR: bad argument type: consp 5"},
      {"(vlax-get-property nil (strcat 1))", "ERR: bad argument type: stringp 1"},
      {"(vlr-editor-reactor nil (list (cons :vlr-commandEnded (/ 1 0))))", "ERR: divide by zero"},
      {"(vla-put- (undefined-fn))", "ERR: no function definition: UNDEFINED-FN"},
      // Later arguments are not evaluated once one fails, and nothing is printed.
      {"(pragma (/ 1 0) (princ \"late\"))", "ERR: divide by zero"},
  };
  for (const Row& row : rows) {
    test::Lisp lisp;
    EXPECT_EQ(lisp.eval(row.source), row.result) << row.source;
    EXPECT_EQ(lisp.take_output(), "") << row.source;
  }
}

TEST(BuiltinsCompat, ProgramsUsingTheNamesRunOn) {
  test::Lisp lisp;
  EXPECT_EQ(lisp.eval("(vl-load-com) (vl-load-reactors)"
                      "(setq doc (vla-get-activedocument (vlax-get-acad-object)))"
                      "(setq ms (vla-get-modelspace doc))"
                      "(if (null ms) (princ \"no model space\"))"
                      "(vlr-command-reactor nil '((:vlr-commandWillStart . f)))"
                      "(acet-error-init (list (list \"cmdecho\" 0) T))"
                      "(graphscr) (gc) (acet-error-restore) 'done"),
            "DONE");
  EXPECT_EQ(lisp.take_output(), "no model space");
}

TEST(BuiltinsCompat, RebindingANameReplacesTheNilAnswer) {
  test::Lisp lisp;
  EXPECT_EQ(lisp.eval("(setq saved gc) (defun gc () 42) (list (gc) (saved 1))"), "(42 nil)");
}

}  // namespace
}  // namespace wirra
