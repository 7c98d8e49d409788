// Table-driven checks of the builtin library: each row is a source text and its result in
// readable form, or "ERR: " and the exact error message.

#include "lisp_eval_support.hpp"

#include <wirra/builtins/registry.hpp>
#include <wirra/interp/args.hpp>

#include <kit/fs.hpp>
#include <support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <set>

namespace wirra {
namespace {

struct Row {
  std::string_view source;
  std::string_view result;
};

void check(std::span<const Row> rows) {
  for (const Row& row : rows) {
    test::Lisp lisp;
    EXPECT_EQ(lisp.eval(row.source), row.result) << row.source;
  }
}

TEST(Builtins, Arithmetic) {
  const Row rows[] = {
      {"(+)", "0"}, {"(*)", "0"}, {"(-)", "0"}, {"(/)", "0"}, {"(min)", "0"}, {"(max)", "0"},
      {"(logand)", "0"}, {"(logior)", "0"},
      {"(+ 1 2.0)", "3.0"}, {"(+ 2147483647 1)", "-2147483648"}, {"(+ 2147483647 1.0)", "2.14748e+09"},
      {"(- -2147483648 1)", "2147483647"} /* the inline form wraps */, {"(* 65536 65536)", "0"}, {"(* 2 3 4)", "24"},
      {"(apply '- '(-2147483648 1))", "-2.14748e+09"}, {"(apply '* '(65536 65536))", "0"},
      {"(- 5)", "-5"}, {"(apply '- '(-2147483648))", "-2147483648"}, {"(/ 5)", "5"}, {"(/ 5.0)", "5.0"},
      {"(/ 1 0)", "ERR: divide by zero"}, {"(/ 1.0 0.0)", "ERR: divide by zero"}, {"(/ 0 5)", "0"},
      {"(/ 7 2 2.0)", "1.5"}, {"(/ 1.0 0 3)", "ERR: divide by zero"},
      {"(apply '/ '(-2147483648 -1))", "-2147483648"},
      {"(+ 1 'a)", "ERR: bad argument type: numberp: SYMBOL"},
      {"(1+)", "ERR: bad argument type: numberp: nil"}, {"(apply '1+ '(2147483647))", "-2147483648"},
      {"(1- 1.5)", "0.5"},
      {"(abs -2147483648)", "-2147483648"}, {"(abs -0.0)", "0.0"}, {"(abs -3)", "3"}, {"(abs)", "ERR: too few arguments"},
      {"(min 2 2.0)", "2.0"}, {"(min 3 1.0 2)", "1.0"}, {"(max 1 2.0 3)", "3.0"}, {"(max 1 5 3)", "5"},
      {"(max 1 \"a\")", "ERR: bad argument type: numberp: \"a\""},
      {"(fix 2147483647.0)", "2147483647"}, {"(fix -3.7)", "-3"}, {"(fix 7)", "7"},
      {"(fix 3e10)", "ERR: bad argument type: fixnump: 30000000000"},
      {"(fix 2147483647.5)", "ERR: bad argument type: fixnump: 2147483647.5"}, {"(fix)", "ERR: too few arguments"},
      {"(float 3)", "3.0"}, {"(float \"x\")", "ERR: bad argument type: numberp: \"x\""},
      {"(sqrt 16)", "4.0"}, {"(sqrt -4)", "ERR: function undefined for argument: -4"},
      {"(sqrt -0.5)", "ERR: function undefined for argument: 0"},
      {"(rem 5)", "ERR: bad argument type: numberp: nil"}, {"(rem -7 2)", "-1"}, {"(rem 7.5 2)", "1.5"},
      {"(rem 7 0.0)", "ERR: divide by zero"}, {"(rem 7 0)", "ERR: divide by zero"}, {"(rem)", "0"},
      {"(expt 0 0)", "ERR: function undefined for 0 in negative power"},
      {"(expt 0.0 0)", "ERR: function undefined for 0 in negative power"},
      {"(expt 0 3)", "0"}, {"(expt 2 -1)", "0"}, {"(expt 2.0 -1)", "0.5"}, {"(expt 2 31)", "-2147483648"},
      {"(expt 2 32)", "0"}, {"(expt 2 10)", "1024"}, {"(expt -2 3.0)", "-8.0"},
      {"(expt -8 0.5)", "ERR: x**y is undefined when x is real < 0, and y is not a whole number"},
      {"(gcd 12)", "ERR: too few arguments"}, {"(gcd 12 18 4)", "6"}, {"(gcd -4 2)", "ERR: improper argument: -4"},
      {"(gcd 4 1.5)", "ERR: bad argument type: fixnump: 1.5"}, {"(gcd 4 0)", "ERR: improper argument: 0"},
      {"(exp 0)", "1.0"}, {"(exp)", "ERR: too few arguments"},
      {"(log 1)", "0.0"}, {"(log 0)", "ERR: function undefined for argument: 0"},
      {"(log -4.5)", "ERR: function undefined for argument: -4"}, {"(log 0.5)", "-0.693147"},
      {"(sin 0)", "0.0"}, {"(cos 0)", "1.0"}, {"(sin 'x)", "ERR: bad argument type: numberp: SYMBOL"},
      {"(atan 1 0)", "1.5708"}, {"(atan 0 -1)", "3.14159"}, {"(atan 1 2 3)", "0.463648"}, {"(atan)", "ERR: too few arguments"},
      {"(~ 0)", "-1"}, {"(~ 1.0)", "ERR: bad argument type: INT 1"}, {"(~)", "ERR: too few arguments"},
      {"(logand 12 10)", "8"}, {"(logior 12 3)", "15"}, {"(logand 1 'a)", "ERR: bad argument type: fixnump: SYMBOL"},
      {"(lsh 1 4)", "16"}, {"(lsh -1 -1)", "2147483647"}, {"(lsh 1 32)", "1"}, {"(lsh 1 33)", "2"},
      {"(lsh 1)", "ERR: too few arguments"}, {"(lsh 1.5 1)", "ERR: bad argument type: INT 1.5"},
      {"(lsh 1 1.0)", "ERR: bad argument type: INT 1"}, {"(lsh)", "0"},
      {"(boole 6 5 3)", "6"}, {"(boole 1 12 10 2)", "8"}, {"(boole 16 5 3)", "0"}, {"(boole 7 5 3)", "7"},
      {"(boole 1 2)", "ERR: too few arguments"},
  };
  check(rows);
}

TEST(Builtins, EvaluationSymbolsAndQueries) {
  const Row rows[] = {
      {"(eval '(+ 1 2))", "3"}, {"(setq x 4) (eval 'x)", "4"}, {"(eval)", "ERR: too few arguments"},
      {"(set 'a 5) a", "5"}, {"(set \"a\" 5)", "ERR: expected a symbol"}, {"(set nil 5)", "ERR: expected a symbol"},
      {"(set 'a)", "ERR: too few arguments"},
      {"(vl-doc-set 'd 1) (vl-doc-ref 'd)", "1"}, {"(vl-doc-ref 5)", "ERR: expected a symbol"},
      {"(vl-doc-export 'x)", "X"}, {"(vl-doc-export)", "ERR: too few arguments"},
      {"(vl-symbol-name 'abc)", "\"ABC\""}, {"(vl-symbol-name T)", "\"T\""},
      {"(vl-symbol-name nil)", "ERR: bad argument type: symbolp nil"},
      {"(vl-symbol-name 5)", "ERR: bad argument type: symbolp 5"}, {"(vl-symbol-name)", "ERR: too few arguments"},
      {"(vl-symbol-value 'pi)", "3.14159"}, {"(vl-symbol-value)", "ERR: bad argument type: symbolp nil"},
      {"(vl-symbol-value T)", "T"}, {"(vl-symbol-value \"x\")", "ERR: bad argument type: symbolp \"x\""},
      {"(vl-symbolp nil)", "nil"}, {"(vl-symbolp T)", "T"}, {"(vl-symbolp 'a)", "T"}, {"(vl-symbolp \"a\")", "nil"},
      {"(vl-consp '(1))", "T"}, {"(vl-consp nil)", "nil"},
      {"(vl-bb-set 'k 1) (vl-bb-ref 'k)", "1"}, {"(vl-bb-set 'k 1) (vl-bb-ref \"K\")", "nil"},
      {"(vl-bb-ref 'none)", "nil"}, {"(vl-bb-ref)", "ERR: too few arguments"}, {"(vl-bb-set 'k)", "ERR: too few arguments"},
      {"(setq *vl-bb* '((a . 1) (b . 2) (c . 3))) (vl-bb-set 'b 'new) *vl-bb*", "((B . NEW) (C . 3) (A . 1))"},
      {"(defun-q f (x) (* x 2)) (defun-q-list 'f)", "(F (X) (* X 2))"}, {"(defun-q-list 'nope)", "nil"},
      {"(defun-q-list)", "ERR: too few arguments"}, {"(defun-q-list-set 'f '(f nil 1))", "nil"},
      {"(defun-q-list-set 'f)", "ERR: too few arguments"},
      {"(alert \"Done\")", "nil"}, {"(alert)", "ERR: too few arguments"}, {"(alert 5)", "ERR: bad argument type: stringp 5"},
      {"(acet-alert \"x\")", "nil"},
      {"(ver)", "\"Visual LISP 2027 (en)\""}, {"(ver 1)", "ERR: too many arguments"},
      {"(_vlisp-version 1 2)", "\"Wirra 1.0\""}, {"(vl-load-com)", "\"\""}, {"(vl-load-com 1)", "ERR: too many arguments"},
      {"(vl-load-all)", "ERR: too few arguments"}, {"(vl-load-all \"no/such/file\" 'none)", "NONE"},
      {"(tan 0)", "ERR: no function definition: TAN"}, {"(wirra-extensions) (type tan)", "SUBR"},
      {"(trace 'f)", "F"}, {"(trace car)", "CAR"}, {"(trace)", "nil"}, {"(untrace 1 'g)", "G"},
      {"(alloc)", "2000"}, {"(alloc 500)", "500"}, {"(alloc 0)", "2000"}, {"(alloc -3)", "2000"}, {"(alloc 3.9)", "3"},
      {"(alloc 4294967296.0)", "2147483647"}, {"(alloc \"x\")", "2000"}, {"(expand 7)", "7"},
      {"(atoms-family 1)", "nil"}, {"(atoms-family \"x\")", "ERR: bad argument type: fixnump: \"x\""},
      {"(atoms-family)", "ERR: too few arguments"},
      {"(setfunhelp \"c:x\")", "T"}, {"(getfilesupportlang \"de\")", "\"de\""}, {"(getfilesupportlang 5)", "\"\""},
      {"(textscr 1 \"x\" nil)", "nil"}, {"(vlax-get-acad-object)", "nil"}, {"pi", "3.14159"}, {"(strlen pause)", "1"},
  };
  check(rows);
}

TEST(Builtins, ComparisonAndPredicates) {
  const Row rows[] = {
      {"(apply '= '(1 1.0))", "T"}, {"(eq 1 1.0)", "T"}, {"(equal 1 1.0)", "T"}, {"(apply '= '(\"ab\" \"ab\"))", "T"},
      {"(eq \"ab\" \"ab\")", "T"}, {"(eq '(1) '(1))", "nil"}, {"(apply '= '((1) (1)))", "nil"},
      {"(equal '(1) '(1))", "T"}, {"(setq l '(1)) (eq l l)", "T"},
      {"(eq car car)", "T"}, {"(equal car car)", "T"}, {"(= car car)", "T"}, {"(eq car cdr)", "nil"},
      {"(eq null not)", "nil"}, {"(defun f () 1) (eq f f)", "T"}, {"(eq (lambda () 1) (lambda () 1))", "nil"},
      {"(setq op /) (= op /)", "T"}, {"(equal (list 1 car) (list 1 car))", "T"},
      {"(equal 1.0 1.0001 0.001)", "T"}, {"(equal '(1.0 2.0) '(1.0001 2.0) -0.001)", "T"},
      {"(equal 1.0 1.0001 \"x\")", "nil"}, {"(equal 1 2 0)", "nil"}, {"(equal 1)", "ERR: too few arguments"},
      {"(/= 1 2 1)", "T"}, {"(/= 1 1 2)", "nil"}, {"(/= 5)", "T"}, {"(/=)", "T"}, {"(= 5)", "ERR: too few arguments"},
      {"(= 1 1 1)", "T"}, {"(= 1 1 2)", "nil"},
      {"(< 1 2 3)", "T"}, {"(< 1 3 2)", "nil"}, {"(< 1 1)", "nil"}, {"(<= 1 1 2)", "T"}, {"(> 3 2.5 2)", "T"},
      {"(>= 2 2 3)", "nil"}, {"(< \"ab\" \"abc\")", "T"}, {"(< \"B\" \"a\")", "T"}, {"(< \"b\" \"a\")", "nil"},
      {"(<= \"a\" \"a\")", "T"},
      {"(< 1 \"a\")", "ERR: bad argument type for compare: 1 \"a\""}, {"(< 2.0 nil)", "ERR: bad argument type for compare: 2 nil"},
      {"(> 'x 1)", "ERR: bad argument type for compare: SYM 1"}, {"(< '(1) 2)", "ERR: bad argument type for compare: ? 2"},
      {"(< 2 1 \"a\")", "nil"}, {"(< 1 2 \"a\")", "ERR: bad argument type for compare: 2 \"a\""},
      {"(< 1)", "ERR: too few arguments"},
      {"(zerop -0.0)", "T"}, {"(zerop 0)", "T"}, {"(minusp -0.0)", "nil"}, {"(minusp -1)", "T"},
      {"(zerop \"0\")", "ERR: bad argument type: numberp: \"0\""}, {"(zerop)", "ERR: too few arguments"},
      {"(boundp T)", "T"}, {"(setq x nil) (boundp 'x)", "nil"}, {"(setq x 1) (boundp 'x)", "T"}, {"(boundp 3)", "nil"},
      {"(boundp nil)", "nil"}, {"(boundp)", "ERR: too few arguments"},
      {"(type nil)", "nil"}, {"(type T)", "SYM"}, {"(type 'a)", "SYM"}, {"(type \"s\")", "STR"}, {"(type 1)", "INT"},
      {"(type 1.5)", "REAL"}, {"(type '(1))", "LIST"}, {"(type car)", "SUBR"}, {"(defun f () 1) (type f)", "SUBR"},
      {"(type (namedobjdict))", "ENAME"}, {"(type (vl-catch-all-apply 'car '(1)))", "ERROR"}, {"(type)", "ERR: too few arguments"},
      {"(atom nil)", "T"}, {"(listp nil)", "T"}, {"(atom '(1))", "nil"}, {"(numberp \"1\")", "nil"}, {"(numberp 1.5)", "T"},
      {"(null nil)", "T"}, {"(not 1)", "nil"}, {"(null)", "ERR: too few arguments"}, {"(listp 5)", "nil"},
  };
  check(rows);
}

TEST(Builtins, Lists) {
  const Row rows[] = {
      {"(apply 'car '(nil))", "nil"}, {"(cdr nil)", "nil"}, {"(cadr nil)", "nil"}, {"(cddddr nil)", "nil"}, {"(cadr '(1))", "nil"},
      {"(apply 'car '(5))", "ERR: bad argument type: consp 5"},
      {"(apply 'car '(\"ab\"))", "ERR: bad argument type: consp \"ab\""},
      {"(apply 'car '(abc))", "ERR: bad argument type: consp ABC"}, {"(apply 'cdr '(5))", "ERR: bad argument type: consp 5"},
      {"(cdr '(1 . 2))", "2"}, {"(cadr '(1 . 2))", "ERR: bad argument type: consp 2"},
      {"(cddr '(1 . 2))", "ERR: bad argument type: 2"}, {"(cdar '(1 2))", "ERR: bad argument type: 1"},
      {"(apply 'car '((1) 2 3))", "1"}, {"(apply 'car nil)", "ERR: too few arguments"}, {"(caddr)", "ERR: too few arguments"},
      {"(caddr '(1 2 3))", "3"}, {"(cadddr '(1 2 3 4))", "4"}, {"(caar '((1) 2))", "1"}, {"(cddr '(1 2 3))", "(3)"},
      {"(caddar '((1 2 3)))", "3"}, {"(caadr '(1 (2)))", "2"}, {"(caaadr '(1 ((2))))", "2"},
      {"(cddadr '(1 (2 3 4)))", "(4)"}, {"(cdddr '(1 2 3 4))", "(4)"}, {"(caaar '(((1))))", "1"},
      {"(cdaar '(((1 2))))", "(2)"}, {"(cddar '((1 2 3)))", "(3)"}, {"(cadadr '(1 (2 3)))", "3"},
      {"(caaddr '(1 2 (3)))", "3"}, {"(cdaddr '(1 2 (3 4)))", "(4)"}, {"(caaddr '(1 2 3))", "ERR: bad argument type: consp 3"}, {"(cadar '((1 2)))", "2"}, {"(cdadr '(1 (2 3)))", "(3)"},
      {"(apply 'cons '(1 2))", "(1 . 2)"}, {"(cons 1 nil)", "(1)"}, {"(cons nil nil)", "(nil)"},
      {"(apply 'cons '(1))", "ERR: too few arguments"},
      {"(apply 'list nil)", "nil"}, {"(vl-list*)", "nil"}, {"(vl-list* 5)", "5"}, {"(vl-list* 1 2)", "(1 . 2)"},
      {"(vl-list* 1 2 '(3 4))", "(1 2 3 4)"},
      {"(length nil)", "0"}, {"(length)", "0"}, {"(length '(1 2 3))", "3"}, {"(length 5)", "ERR: bad argument type: listp 5"},
      {"(length 'a)", "ERR: bad argument type: listp SYMBOL"}, {"(length '(1 2 . 3))", "ERR: bad list: 3"},
      {"(vl-list-length '(1 2))", "2"}, {"(vl-list-length '(1 2 . 3))", "nil"}, {"(vl-list-length nil)", "0"},
      {"(vl-list-length 5)", "ERR: bad argument type: listp 5"},
      {"(reverse '(1 (2 3) 4))", "(4 (2 3) 1)"}, {"(reverse nil)", "nil"}, {"(reverse 5)", "ERR: bad argument type: listp 5"},
      {"(reverse '(1 . 2))", "ERR: bad list: 2"},
      {"(append '(1) nil '(2 3))", "(1 2 3)"}, {"(append)", "nil"}, {"(append '(1) 2)", "ERR: bad list: 2"},
      {"(append '(1 . 2))", "ERR: bad list: 2"},
      {"(last '(1 2 3))", "3"}, {"(last nil)", "nil"}, {"(last 5)", "ERR: bad list: 5"}, {"(last '(1 . 5))", "ERR: bad list: 5"},
      {"(nth 0 '(a b))", "A"}, {"(nth 2 '(a b))", "nil"}, {"(nth 1 '(a . b))", "nil"}, {"(nth 0 5)", "nil"},
      {"(nth 0 nil)", "ERR: bad argument type: consp nil"}, {"(nth -1 '(a))", "ERR: bad argument value: non-negative: -1"},
      {"(nth nil '(a))", "ERR: bad argument type: fixnump: nil"}, {"(nth 'a '(a))", "ERR: bad argument type: fixnump: SYMBOL"},
      {"(nth 1)", "ERR: too few arguments"},
      {"(member 1.0 '(1 2))", "(1 2)"}, {"(member \"a\" '(\"A\" \"a\"))", "(\"a\")"}, {"(member 3 '(1 2 . 3))", "nil"},
      {"(member 1 5)", "nil"},
      {"(assoc 2 '((1 . a) (2 . b)))", "(2 . B)"}, {"(assoc 2.0 '((2 . b)))", "(2 . B)"}, {"(assoc 'x nil)", "nil"},
      {"(assoc 'b '((a . 1) . 5))", "nil"}, {"(assoc 'b '((a . 1) x (b . 2)))", "ERR: bad association list: (X (B . 2))"},
      {"(assoc 'a '((a . 1) x))", "(A . 1)"}, {"(assoc 'a '(nil (a . 1)))", "ERR: bad association list: (nil (A . 1))"},
      {"(acet-list-m-assoc 1 '((1 . a) x (2 . b) (1 . c)))", "((1 . A) (1 . C))"}, {"(acet-list-m-assoc 1 nil)", "nil"},
      {"(acet-list-m-assoc 1 5)", "ERR: bad list: 5"},
      {"(subst 'x 1 '(1 (1) 2 1.0))", "(X (1) 2 X)"}, {"(subst 'x 1 '(2 . 1))", "(2 . 1)"}, {"(subst 'x 'y 'y)", "Y"},
      {"(subst 'x 1 nil)", "nil"},
  };
  check(rows);
}

TEST(Builtins, HigherOrder) {
  const Row rows[] = {
      {"(mapcar '+ '(1 2 3) '(10 20))", "(11 22)"}, {"(mapcar 'car nil)", "nil"}, {"(mapcar 'nosuchfn nil)", "nil"},
      {"(mapcar '1+ '(1 . 2))", "ERR: bad list: 2"}, {"(mapcar '1+)", "ERR: too few arguments"},
      {"(mapcar '(lambda (x) (* x 2)) '(1 2))", "(2 4)"}, {"(mapcar 5 '(1))", "ERR: bad function object"},
      {"(mapcar 'nosuchfn '(1))", "ERR: no function definition: NOSUCHFN"},
      {"(apply '+ '(1 2 3))", "6"}, {"(apply '+ nil)", "0"}, {"(apply '+)", "ERR: too few arguments"},
      {"(apply '+ '(1 . 2))", "ERR: bad list: 2"},
      {"(apply 'foreach '(x (1) x))", "ERR: foreach must be used as a special form"},
      {"(vl-some 'numberp '(a 2 b))", "T"}, {"(vl-some '(lambda (x) (if (> x 1) x)) '(1 5 7))", "5"},
      {"(vl-some 'numberp nil)", "nil"}, {"(vl-some 'numberp 5)", "nil"}, {"(vl-some 'numberp)", "ERR: too few arguments"},
      {"(vl-every 'numberp nil)", "T"}, {"(vl-every 'numberp 5)", "T"}, {"(vl-every 'numberp '(1 2 . x))", "T"},
      {"(vl-every '= '(1 2) '(1 2 3))", "T"}, {"(vl-every 'numberp '(1 a))", "nil"},
      {"(vl-member-if 'numberp '(a 1 b))", "(1 B)"}, {"(vl-member-if-not 'numberp '(1 a 2))", "(A 2)"},
      {"(vl-member-if 'numberp '(a . 1))", "nil"},
      {"(vl-remove-if 'numberp '(1 a 2 b))", "(A B)"}, {"(vl-remove-if-not 'numberp '(1 a 2 b))", "(1 2)"},
      {"(vl-remove-if 'numberp nil)", "nil"}, {"(vl-remove-if 'numberp '(1 . 2))", "ERR: bad list: 2"},
      {"(vl-remove 1 '(1 2 1.0 3))", "(2 3)"}, {"(vl-remove 1 '(2 . 3))", "(2)"}, {"(vl-remove 1 5)", "nil"},
      {"(vl-position 'c '(a b c))", "2"}, {"(vl-position 2.0 '(1 2))", "1"}, {"(vl-position 'x '(a . x))", "nil"},
      {"(vl-sort '(3 1 2 1) '<)", "(1 2 3)"}, {"(vl-sort '(1 1.0 2) '<)", "(1 2)"}, {"(vl-sort '(5) 'nosuchfn)", "(5)"},
      {"(vl-sort '(2 1) 'nosuchfn)", "ERR: no function definition: NOSUCHFN"},
      {"(vl-sort '((1 . b) (0 . x) (1 . a)) '(lambda (p q) (< (car p) (car q))))", "((0 . X) (1 . B) (1 . A))"},
      {"(vl-sort '(3 . 1) '<)", "ERR: bad list: 1"},
      {"(vl-sort-i '(3 1 2 1) '<)", "(3 1 2 0)"}, {"(vl-sort-i nil '<)", "nil"}, {"(vl-sort-i '(a) 'nosuchfn)", "(0)"},
      {"(vl-sort-i '(2 1) 'nosuchfn)", "ERR: no function definition: NOSUCHFN"},
  };
  check(rows);
}

TEST(Builtins, Strings) {
  const Row rows[] = {
      {"(ascii \"\")", "0"}, {"(ascii \"\xC3\xA9\")", "233"}, {"(ascii \"\xE2\x82\xAC\")", "8364"}, {"(ascii (chr 8364))", "92"},
      {"(ascii)", "ERR: too few arguments"}, {"(ascii 5)", "ERR: bad argument type: stringp 5"},
      {"(chr 0)", "\"\""}, {"(chr 65)", "\"A\""}, {"(chr 233)", "\"\xC3\xA9\""}, {"(chr 8364)", "\"\\U+20AC\""},
      {"(chr 65536)", "\"\""}, {"(chr 65601)", "\"A\""}, {"(chr -1)", "\"\\U+FFFF\""}, {"(chr)", "ERR: too few arguments"},
      {"(chr 1.0)", "ERR: bad argument type: fixnump: 1"},
      {"(strlen)", "0"}, {"(strlen \"a\xC3\xA9\xE2\x82\xAC\")", "3"}, {"(strlen \"ab\" \"cde\")", "5"}, {"(strlen (chr 8364))", "7"},
      {"(strlen 1)", "ERR: bad argument type: stringp 1"},
      {"(strcat)", "\"\""}, {"(strcat \"a\" \"b\")", "\"ab\""}, {"(strcat \"a\" 1)", "ERR: bad argument type: stringp 1"},
      {"(substr \"hello\" 2 3)", "\"ell\""}, {"(substr \"hello\" 2)", "\"ello\""}, {"(substr \"hello\" 9)", "\"\""},
      {"(substr \"hello\" 9 'x)", "\"\""}, {"(substr \"hello\" 2 -1)", "\"\""},
      {"(substr \"hello\" 0)", "ERR: bad argument value: positive 0"},
      {"(substr \"hello\" 2 nil)", "ERR: expected an integer length"}, {"(substr \"h\xC3\xA9llo\" 2 1)", "\"\xC3\xA9\""},
      {"(substr \"hello\" 1.0)", "ERR: expected an integer start"}, {"(substr \"hello\")", "ERR: too few arguments"},
      {"(substr 5 1)", "ERR: bad argument type: stringp 5"},
      {"(strcase \"stra\xC3\x9F" "e\")", "\"STRASSE\""}, {"(strcase \"abc\" nil)", "\"ABC\""}, {"(strcase \"ABC\" T)", "\"abc\""},
      {"(strcase \"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3\" T)", "\"\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82\""},
      {"(strcase)", "ERR: too few arguments"}, {"(xstrcase \"ab\")", "\"AB\""},
      {"(itoa -42)", "\"-42\""}, {"(itoa 1.5)", "ERR: bad argument type: fixnump: 1.5"},
      {"(itoa 'abc)", "ERR: bad argument type: fixnump: ABC"}, {"(itoa)", "ERR: too few arguments"},
      {"(atoi \"  42abc\")", "42"}, {"(atoi \"3.9\")", "3"}, {"(atoi \"+7\")", "7"}, {"(atoi \"0x1A\")", "0"},
      {"(atoi \"99999999999\")", "2147483647"}, {"(atoi \"-99999999999\")", "-2147483647"},
      {"(atoi \"-2147483648\")", "-2147483648"}, {"(atoi \"- 5\")", "0"}, {"(atoi \"\")", "0"},
      {"(wcmatch \"\" \"\")", "T"}, {"(wcmatch \"x\" \"\")", "nil"}, {"(wcmatch \"abc\" \"A*\")", "nil"},
      {"(wcmatch \"abc\" \"?b?\")", "T"}, {"(wcmatch \"a,b\" \"a`,b\")", "T"}, {"(wcmatch \"a*\" \"a`*\")", "T"},
      {"(wcmatch \"a`\" \"a`\")", "T"}, {"(wcmatch \"xyz\" \"~a*\")", "T"}, {"(wcmatch \"abc\" \"~a*\")", "nil"},
      {"(wcmatch \"abc\" \"x*,a*\")", "T"}, {"(wcmatch \"ab\" \"a,~b\")", "T"}, {"(wcmatch \"x\" \",\")", "nil"},
      {"(wcmatch \"\" \",\")", "T"}, {"(wcmatch \"b\" \"[a-c]\")", "T"}, {"(wcmatch \"b\" \"[c-a]\")", "nil"},
      {"(wcmatch \"c\" \"[c-a]\")", "T"}, {"(wcmatch \"b\" \"[~a-c]\")", "nil"}, {"(wcmatch \"b\" \"[abc\")", "T"},
      {"(wcmatch \"x\" \"[]\")", "nil"}, {"(wcmatch \"x\" \"[~]\")", "T"}, {"(wcmatch \"ab[\" \"ab[\")", "nil"},
      {"(wcmatch \"\xC3\xA9\" \"@\")", "T"}, {"(wcmatch \"1\" \"#\")", "T"}, {"(wcmatch \"\xD9\xA3\" \"#\")", "nil"},
      {"(wcmatch \"\xD9\xA3\" \".\")", "nil"}, {"(wcmatch \"-\" \".\")", "T"}, {"(wcmatch \" \" \".\")", "T"},
      {"(wcmatch \"a\" \".\")", "nil"}, {"(wcmatch \"a~b\" \"a~b\")", "T"}, {"(wcmatch \"CX\" \"~A*,AB*\")", "T"},
      {"(wcmatch \"ABC\" \"~A*,AB*\")", "T"}, {"(wcmatch \"AX\" \"~A*,AB*\")", "nil"}, {"(wcmatch \"a\" \"[a-]\")", "T"},
      {"(wcmatch \"-\" \"[-a]\")", "T"}, {"(wcmatch \"abc\")", "ERR: bad argument type: stringp nil"},
      {"(wcmatch 1 \"x\")", "ERR: bad argument type: stringp 1"},
      // Many stars against a long text that almost matches: answered at once.
      {"(setq s \"\") (repeat 3000 (setq s (strcat s \"a\"))) (wcmatch s \"*a*a*a*a*a*a*a*a*a*a*a*a*b\")", "nil"},
  };
  check(rows);
}

TEST(Builtins, ExtendedStrings) {
  const Row rows[] = {
      {"(vl-string-position 98 \"abcb\")", "1"}, {"(vl-string-position 98 \"abcb\" nil T)", "3"},
      {"(vl-string-position 98 \"abcb\" 2)", "3"}, {"(vl-string-position 98 \"abcb\" 9)", "nil"},
      {"(vl-string-position 98 \"abcb\" -2)", "ERR: bad argument value: non-negative: -2"},
      {"(vl-string-position -1 42)", "nil"}, {"(vl-string-position 233 \"caf\xC3\xA9\")", "3"},
      {"(vl-string-position)", "ERR: too few arguments"}, {"(vl-string-position 97 5)", "ERR: bad argument type: stringp 5"},
      {"(vl-string-search \"b\" \"abcb\")", "1"}, {"(vl-string-search \"b\" \"abcb\" 2)", "3"},
      {"(vl-string-search \"b\" \"abcb\" -5)", "1"}, {"(vl-string-search \"\" \"abc\" 7)", "3"},
      {"(vl-string-search \"b\" \"abc\" 4)", "ERR: bad argument value: string position out of range 4"},
      {"(vl-string-search \"B\" \"abc\")", "nil"},
      {"(vl-string-subst \"X\" \"b\" \"abcb\")", "\"aXcb\""}, {"(vl-string-subst \"X\" \"b\" \"abcb\" 2)", "\"abcX\""},
      {"(vl-string-subst \"X\" \"\" \"abc\")", "\"abcX\""}, {"(vl-string-subst \"X\" \"z\" \"abc\")", "\"abc\""},
      {"(vl-string-subst \"X\" \"b\" \"abc\" 9)", "ERR: bad argument value: string position out of range 9"},
      {"(vl-string-mismatch \"abcd\" \"abxd\")", "2"}, {"(vl-string-mismatch \"abcd\" \"abxd\" 1)", "2"},
      {"(vl-string-mismatch \"abc\" \"abc\" 5)", "3"}, {"(vl-string-mismatch \"ABC\" \"abd\" 0 T)", "2"},
      {"(vl-string-mismatch \"ABC\" \"abd\" 0 0)", "2"}, {"(vl-string-mismatch \"\xC3\x89\" \"\xC3\xA9\" 0 T)", "0"},
      {"(vl-string-trim \" x\" \"x a x \")", "\"a\""}, {"(vl-string-left-trim \" \" \"  a  \")", "\"a  \""},
      {"(vl-string-right-trim \" \" \"  a  \")", "\"  a\""}, {"(vl-string-trim \"\" \" a \")", "\" a \""},
      {"(vl-string-trim 1 \"a\")", "ERR: bad argument type: stringp 1"},
      {"(vl-string->list \"a\xC3\xA9\")", "(97 233)"}, {"(vl-string->list \"\")", "nil"},
      {"(vl-list->string '(97 233 8364))", "\"a\xC3\xA9\xE2\x82\xAC\""}, {"(vl-list->string nil)", "\"\""},
      {"(vl-list->string '(65 -1 55296 66))", "\"AB\""},
      {"(vl-list->string '(65 \"B\"))", "ERR: expected integer char codes"},
      {"(vl-list->string \"AB\")", "ERR: bad list: \"AB\""},
      {"(vl-string-elt \"abc\" 0)", "97"}, {"(vl-string-elt \"abc\" 3)", "ERR: bad argument value: string position out of range 3"},
      {"(vl-string-elt \"abc\" -1)", "ERR: bad argument value: non-negative: -1"},
      {"(vl-string-elt \"abc\" 1.0)", "ERR: expected an integer"},
      {"(vl-string-translate \"abc\" \"xyz\" \"aabbcc\")", "\"xxyyzz\""}, {"(vl-string-translate \"abc\" \"x\" \"abc\")", "\"xbc\""},
      {"(vl-string-translate \"aa\" \"xy\" \"a\")", "\"y\""},
      {"(vl-prin1-to-string \"a\")", "\"\\\"a\\\"\""}, {"(vl-princ-to-string \"a\")", "\"a\""},
      {"(vl-princ-to-string 2.0)", "\"2\""}, {"(vl-prin1-to-string)", "\"nil\""}, {"(vl-princ-to-string '(1 \"a\"))", "\"(1 a)\""},
      {"(acet-str-format \"%1 of %2\" 3 \"x\")", "\"3 of x\""}, {"(acet-str-format \"100%%\")", "\"100%\""},
      {"(acet-str-format \"%a%1\" 5)", "\"%a5\""}, {"(acet-str-format \"%3\" 1 2)", "\"\""}, {"(acet-str-format \"%0x\")", "\"x\""},
      {"(acet-str-format \"%\")", "\"%\""}, {"(acet-str-format \"%2%1\" \"a\" \"b\")", "\"ba\""},
      {"(acet-str-replace \"ab\" \"X\" \"abcabc\")", "\"XcXc\""}, {"(acet-str-replace \"aa\" \"b\" \"aaa\")", "\"ba\""},
      {"(acet-str-replace \"\" \"X\" \"abc\")", "\"abc\""},
      {"(acet-str-to-list \",\" \"a,b,,c,\")", "(\"a\" \"b\" \"\" \"c\" \"\")"}, {"(acet-str-to-list \",\" \",\")", "(\"\" \"\")"},
      {"(acet-str-to-list \",\" \"\")", "nil"}, {"(acet-str-to-list \"\" \"abc\")", "(\"abc\")"},
      {"(acet-str-to-list \"::\" \"a::b\")", "(\"a\" \"b\")"},
      {"(acet-str-space-trim \"  a b  \")", "\"a b\""}, {"(acet-str-space-trim \"\\ta \")", "\"\\ta\""},
      {"(acet-str-equal \"Abc\" \"aBC\")", "T"}, {"(acet-str-equal \"Abc\" \"aBC\" T)", "nil"},
      {"(acet-str-equal \"STRASSE\" \"stra\xC3\x9F" "e\")", "nil"},
  };
  check(rows);
}

TEST(Builtins, NumberParsingAndUnits) {
  const Row rows[] = {
      {"(atof \" 3.7 \")", "3.7"}, {"(atof \"12abc\")", "12.0"}, {"(atof \"1.5.3\")", "1.5"}, {"(atof \"1e3x\")", "1000.0"},
      {"(atof \"1e\")", "1.0"}, {"(atof \"1e+\")", "1.0"}, {"(atof \".5\")", "0.5"}, {"(atof \"-\")", "0.0"},
      {"(atof \".\")", "0.0"}, {"(atof \"\")", "0.0"}, {"(atof \"abc\")", "0.0"}, {"(atof \"inf\")", "0.0"},
      {"(atof \"0x1F\")", "31.0"}, {"(atof \"0X-10\")", "-16.0"}, {"(atof \"0x\")", "0.0"}, {"(atof \"0x1G\")", "0.0"},
      {"(atof \"0x10000000000000000\")", "0.0"}, {"(atof 5)", "ERR: bad argument type: stringp 5"},
      {"(atof)", "ERR: too few arguments"},
      {"(distof \"12\")", "12.0"}, {"(distof \"12abc\")", "nil"}, {"(distof \"\")", "nil"}, {"(distof \"  \")", "nil"},
      {"(distof \"1.5E+02\" 2)", "150.0"}, {"(distof \"nan\")", "NaN"}, {"(distof 12)", "ERR: bad argument type: stringp 12"},
      {"(distof \"5'6\" 3)", "66.0"}, {"(distof \"5'-6\\\"\" 3)", "66.0"}, {"(distof \"6.5\" 3)", "6.5"},
      {"(distof \"5'\" 3)", "nil"}, {"(distof \"5'-\" 3)", "nil"}, {"(distof \"-5'6\" 3)", "-54.0"},
      {"(distof \"1'-6 1/2\\\"\" 4)", "18.5"}, {"(distof \"3/4\" 4)", "0.75"}, {"(distof \"1 1/0\" 4)", "nil"},
      {"(distof \"-1 1/2\" 4)", "-0.5"}, {"(distof \"2 1/2\" 5)", "2.5"}, {"(distof \"1/2\" 5)", "0.5"},
      {"(distof \"1/2/3\" 5)", "nil"},
      {"(= (angtof \"45\") (/ pi 4))", "T"}, {"(angtof \"45d30'\")", "0.794125"}, {"(angtof \"-90\")", "4.71239"},
      {"(angtof \"360\")", "0.0"}, {"(angtof \"abc\")", "0.0"}, {"(angtof \"\")", "nil"},
      {"(= (angtof \"100g\" 2) (/ pi 2))", "T"}, {"(angtof \"100G\" 2)", "0.0"}, {"(= (angtof \"100G\" 4) (/ pi 2))", "T"},
      {"(angtof \"1.5r\" 3)", "1.5"}, {"(= (angtof \"N45dE\" 4) (angtof \"45\"))", "T"}, {"(angtof \"45d 30'\")", "0.785398"},
      {"(cvunit 1 \"inch\" \"cm\")", "2.54"}, {"(cvunit 1 \"FT\" \"In\")", "12.0"}, {"(cvunit 1 \"mile\" \"km\")", "1.60934"},
      {"(= (cvunit 180 \"degree\" \"radian\") pi)", "T"}, {"(cvunit 1 \"m\" \"degree\")", "nil"},
      {"(cvunit 1 \"furlong\" \"m\")", "nil"}, {"(cvunit 7 \"furlong\" \"FURLONG\")", "7.0"},
      {"(cvunit 1 \"degrees\" \"radian\")", "nil"}, {"(cvunit 1 \"m\")", "ERR: too few arguments"},
      {"(cvunit \"1\" \"m\" \"m\")", "ERR: bad argument type: numberp: \"1\""},
      {"(cvunit 1 'm \"m\")", "ERR: bad argument type: stringp SYMBOL"},
  };
  check(rows);
}

TEST(Builtins, Formatting) {
  const Row rows[] = {
      {"(rtos 1.5)", "\"1.5\""}, {"(setvar \"DIMZIN\" 0) (rtos 1.5)", "\"1.5000\""}, {"(rtos 2.0 2 2)", "\"2\""},
      {"(rtos 100 2 0)", "\"100\""}, {"(rtos 2.675 2 2)", "\"2.68\""}, {"(rtos 1.005 2 2)", "\"1.01\""},
      {"(rtos 2.5 2 0)", "\"3\""}, {"(rtos -2.5 2 0)", "\"-3\""}, {"(rtos -0.001 2 2)", "\"0\""},
      {"(setvar \"DIMZIN\" 0) (rtos -0.001 2 2)", "\"0.00\""}, {"(setvar \"DIMZIN\" 12) (rtos -0.5 2 2)", "\"-.5\""},
      {"(setvar \"DIMZIN\" 0) (rtos 0.1 2 20)", "\"0.100000000000000\""},
      {"(setvar \"DIMZIN\" 0) (rtos 123456789.123 2 10)", "\"123456789.1230000\""},
      {"(rtos 1234.5 1 4)", "\"1.2345E+03\""}, {"(rtos 0.000123 1 2)", "\"1.23E-04\""}, {"(rtos 9.99 1 1)", "\"1.0E+01\""},
      {"(rtos 0 1)", "\"0.0000E+00\""}, {"(rtos 0 1 0)", "\"0E+00\""}, {"(rtos -1234.5 1 2)", "\"-1.23E+03\""},
      {"(rtos 18 3 2)", "\"1'-6\\\"\""}, {"(setvar \"DIMZIN\" 0) (rtos 18 3 2)", "\"1'-6.00\\\"\""}, {"(rtos 12 3)", "\"1'\""},
      {"(rtos 6.5 3 2)", "\"6.5\\\"\""},
      {"(rtos 18.5 4 4)", "\"1'-6 1/2\\\"\""}, {"(rtos 12 4)", "\"1'\""}, {"(rtos 12.5 4)", "\"1'-0 1/2\\\"\""},
      {"(rtos 0.5 4)", "\"1/2\\\"\""}, {"(rtos 0 4)", "\"0\\\"\""}, {"(rtos 11.999 4 2)", "\"1'\""},
      {"(rtos 2.3 5 0)", "\"2 1/2\""}, {"(rtos 2.3 5 1)", "\"2 1/2\""}, {"(rtos 2.5 5 4)", "\"2 1/2\""},
      {"(rtos 2.97 5 2)", "\"3\""}, {"(rtos -0.001 5)", "\"-0\""},
      {"(rtos 1 0)", "ERR: bad argument value: rtos mode: 0"}, {"(rtos 1 6)", "ERR: bad argument value: rtos mode: 6"},
      {"(rtos 1 2 -1)", "ERR: bad argument value: rtos prec: -1"}, {"(rtos 1 2.9)", "\"1\""}, {"(rtos 1.25 nil 3)", "\"1.25\""},
      {"(rtos \"1\")", "ERR: bad argument type: numberp: \"1\""}, {"(rtos)", "ERR: too few arguments"},
      {"(angtos pi)", "\"180\""}, {"(angtos (/ pi 4) 0 4)", "\"45\""}, {"(angtos (* 2 pi))", "\"0\""},
      {"(angtos -1.5707963267948966)", "\"270\""}, {"(angtos 6.28318 0 2)", "\"0\""},
      {"(angtos 0.7854 1 4)", "\"45d0'0\\\"\""}, {"(angtos 0.7854 1 1)", "\"45d0'\""}, {"(angtos (/ pi 4) 1 0)", "\"45d\""},
      {"(angtos pi 2 2)", "\"200g\""}, {"(angtos pi 3 4)", "\"3.1416r\""},
      {"(angtos (/ pi 4) 4 0)", "\"N 45d E\""}, {"(angtos 0 4 0)", "\"N 90d E\""}, {"(angtos 0 4 2)", "\"E\""},
      {"(angtos pi 4 2)", "\"W\""}, {"(angtos (/ pi 2) 4 0)", "\"N 0d E\""}, {"(angtos (* 1.5 pi) 4 0)", "\"S 0d W\""},
      {"(angtos 1 7 2)", "\"57.30\""}, {"(angtos \"1\")", "ERR: bad argument type: numberp: \"1\""},
      {"(angtos)", "ERR: bad argument type: numberp: nil"},
  };
  check(rows);
}

TEST(Builtins, OutputFilesAndRead) {
  test::Lisp lisp;
  EXPECT_EQ(lisp.eval("(princ)"), "\"\"");
  EXPECT_EQ(lisp.eval("(prin1)"), "\"\"");
  EXPECT_EQ(lisp.take_output(), "");
  EXPECT_EQ(lisp.eval("(print)"), "\"\"");
  EXPECT_EQ(lisp.take_output(), "\n ");
  EXPECT_EQ(lisp.eval("(princ \"a\\tb\")"), "\"a\\tb\"");
  EXPECT_EQ(lisp.take_output(), "a\tb");
  EXPECT_EQ(lisp.eval("(prin1 \"a\\tb\")"), "\"a\\tb\"");
  EXPECT_EQ(lisp.take_output(), "\"a\\tb\"");
  EXPECT_EQ(lisp.eval("(print 5)"), "5");
  EXPECT_EQ(lisp.take_output(), "\n5 ");
  EXPECT_EQ(lisp.eval("(princ \"x\" nil)"), "ERR: bad argument type: FILE nil");
  EXPECT_EQ(lisp.take_output(), "");
  EXPECT_EQ(lisp.eval("(terpri)"), "nil");
  EXPECT_EQ(lisp.eval("(terpri 1)"), "ERR: too many arguments");
  EXPECT_EQ(lisp.eval("(prompt \"p\")"), "nil");
  EXPECT_EQ(lisp.eval("(prompt)"), "ERR: too few arguments");
  EXPECT_EQ(lisp.eval("(write-line \"w\")"), "\"w\"");
  EXPECT_EQ(lisp.eval("(write-line 5)"), "ERR: bad argument type: stringp 5");
  EXPECT_EQ(lisp.eval("(write-char 65601)"), "65");
  EXPECT_EQ(lisp.eval("(write-char -1)"), "65535");
  EXPECT_EQ(lisp.take_output(), "\npw\nA\xEF\xBF\xBF");
  EXPECT_EQ(lisp.eval("(read \"\")"), "nil");
  EXPECT_EQ(lisp.eval("(read \" \\t \")"), "nil");
  EXPECT_EQ(lisp.eval("(read \"(a b) c\")"), "(A B)");
  EXPECT_EQ(lisp.eval("(read \"(a\")"), "ERR: unterminated list");
  EXPECT_EQ(lisp.eval("(read 5)"), "ERR: bad argument type: stringp 5");
  EXPECT_EQ(lisp.eval("(open \"x.txt\" \"rw\")"), "ERR: invalid mode, expected \"r\", \"w\", or \"a\"");
  EXPECT_EQ(lisp.eval("(open \"/no/such/dir/missing.txt\" \"r\")"), "nil");
  EXPECT_EQ(lisp.eval("(open 5 \"r\")"), "ERR: bad argument type: stringp 5");
  EXPECT_EQ(lisp.eval("(open \"x\")"), "ERR: too few arguments");
  EXPECT_EQ(lisp.eval("(close 5)"), "ERR: expected a file handle");
  EXPECT_EQ(lisp.eval("(read-line nil)"), "ERR: expected a file handle");
  EXPECT_EQ(lisp.eval("(load \"missing\" 'none)"), "NONE");
  EXPECT_EQ(lisp.eval("(load \"missing\")"), "ERR: LOAD failed: \"missing\"");
  EXPECT_EQ(lisp.eval("(load 5)"), "ERR: bad argument type: stringp 5");
  EXPECT_EQ(lisp.eval("(findfile nil)"), "nil");
  EXPECT_EQ(lisp.eval("(findfile \"\")"), "nil");
  EXPECT_EQ(lisp.eval("(findfile \"/no/such/file\")"), "nil");
  EXPECT_EQ(lisp.eval("(findfile \"/\")"), "\"/\"");
  EXPECT_EQ(lisp.eval("(findtrustedfile \"X:\\\\ANY\\\\AcApp.ARX\")"),
            "\"C:\\\\Program Files\\\\Autodesk\\\\AutoCAD 2027\\\\acapp.arx\"");
}

TEST(Builtins, FileStreams) {
  const talvern::test::TempDir temp;
  const std::filesystem::path dir = temp.path();
  const std::string path = (dir / "lines.txt").string();
  test::Lisp lisp;
  lisp.interp.set_global(lisp.interp.symbols.intern("path"), Value::str(path));
  EXPECT_EQ(lisp.eval("(setq f (open path \"W\")) (write-line \"a\" f) (print 5 f) (write-char 233 f) (close f)"), "nil");
  EXPECT_EQ(lisp.eval("(write-line \"a\" f)"), "ERR: file not open for writing");
  EXPECT_EQ(lisp.eval("(read-line f)"), "ERR: file not open for reading");
  EXPECT_EQ(lisp.eval("(close f)"), "nil");
  EXPECT_EQ(lisp.eval("(setq f (open path \"r\")) (list (read-line f) (read-line f) (read-char f) (read-char f) "
                      "(read-line f) (read-line f))"),
            "(\"a\" \"\" 53 32 \"\xC3\xA9\" nil)");
  EXPECT_EQ(lisp.eval("(write-line \"x\" f)"), "ERR: file not open for writing");
  EXPECT_EQ(lisp.take_output(), "");
  {
    auto w = kit::write_atomically(dir / "crlf.txt", std::string_view("a\r\nb\n\nc\r"));
    ASSERT_TRUE(w);
  }
  lisp.interp.set_global(lisp.interp.symbols.intern("crlf"), Value::str((dir / "crlf.txt").string()));
  EXPECT_EQ(lisp.eval("(setq f (open crlf \"r\")) (list (read-line f) (read-line f) (read-line f) (read-line f) (read-line f))"),
            "(\"a\" \"b\" \"\" \"c\\r\" nil)");
  // A loaded file's form errors are reported and the load goes on; nested loads find their neighbours.
  ASSERT_TRUE(kit::write_atomically(dir / "inner.lsp", std::string_view("(setq inner-loaded 'yes)")));
  ASSERT_TRUE(kit::write_atomically(dir / "outer.lsp", std::string_view("(nosuch) (load \"inner\") (list inner-loaded 3)")));
  lisp.interp.set_global(lisp.interp.symbols.intern("outer"), Value::str((dir / "outer.lsp").string()));
  EXPECT_EQ(lisp.eval("(load outer)"), "(YES 3)");
  EXPECT_EQ(lisp.take_output(), "; no function definition: NOSUCH\n");
  ASSERT_TRUE(kit::write_atomically(dir / "enc.lsp", std::string_view("ENC_FILE_ZW_AES and more")));
  lisp.interp.set_global(lisp.interp.symbols.intern("enc"), Value::str((dir / "enc.lsp").string()));
  EXPECT_EQ(lisp.eval("(load enc)"), "ERR: LOAD failed: \"" + (dir / "enc.lsp").string() + "\" is an encrypted file, cannot load");
}

TEST(Builtins, DrawingHostUnderNullHost) {
  const Row rows[] = {
      {"(command \"LINE\")", "ERR: no drawing host: (command) unavailable"},
      {"(command)", "ERR: no drawing host: (command) unavailable"},
      {"(entget (namedobjdict))", "ERR: no drawing host: entget unavailable"},
      {"(entmake '((0 . \"LINE\")))", "ERR: no drawing host: entmake unavailable"},
      {"(entdel)", "ERR: bad argument type: lentityp nil"}, {"(entnext nil)", "ERR: bad argument type: lentityp nil"},
      {"(entnext)", "ERR: no drawing host: entnext unavailable"}, {"(ssget)", "ERR: no drawing host: ssget unavailable"},
      {"(entlast)", "ERR: no drawing host: entlast unavailable"}, {"(handent \"1F\")", "ERR: no drawing host: handent unavailable"},
      {"(handent 5)", "ERR: bad argument type: stringp 5"},
      {"(getvar \"acadver\")", "\"31.0s (ZOZ Iziv)\""}, {"(getvar \"never-stored\")", "nil"},
      {"(setvar \"myvar\" 5) (getvar \"MYVAR\")", "5"}, {"(getvar \"LUPREC\")", "4"}, {"(getvar \"OSMODE\")", "4133"},
      {"(getvar \"VIEWSIZE\")", "1000.0"}, {"(getvar \"SCREENSIZE\")", "(1920.0 1080.0)"}, {"(getvar \"CLAYER\")", "\"0\""},
      {"(setvar \"CLAYER\" \"walls\") (getvar \"clayer\")", "\"walls\""}, {"(getvar 5)", "ERR: bad argument type: stringp 5"},
      {"(snvalid \"Layer_1\")", "T"}, {"(snvalid \"a<b\")", "nil"}, {"(snvalid \"\")", "nil"},
      {"(namedobjdict)", "<Entity name: 0>"}, {"(dictadd (namedobjdict) \"abc\" (namedobjdict))", "<Entity name: 1>"},
      {"(dictadd (namedobjdict) \"abc\" (namedobjdict)) (dictadd (namedobjdict) \"x\" (namedobjdict))", "<Entity name: 2>"},
      {"(dictadd (namedobjdict) \"abc\" (namedobjdict)) (dictsearch (namedobjdict) \"ABC\")", "(0 \"ABC\" <Entity name: 1>)"},
      {"(dictadd (namedobjdict) \"b\" (namedobjdict)) (dictadd (namedobjdict) \"a\" (namedobjdict)) (dictnext (namedobjdict))",
       "(0 \"A\" <Entity name: 2>)"},
      {"(dictadd (namedobjdict) \"b\" (namedobjdict)) (dictadd (namedobjdict) \"a\" (namedobjdict)) (dictnext (namedobjdict) \"a\")",
       "(0 \"B\" <Entity name: 1>)"},
      {"(dictremove (namedobjdict) \"zz\")", "<Entity name: 0>"}, {"(dictnext (namedobjdict) nil)", "ERR: bad argument type: stringp nil"},
      {"(dictadd (namedobjdict) \"a\")", "ERR: too few arguments"},
      {"(setcfg \"a/b\" \"x\") (getcfg \"a/b\")", "\"x\""}, {"(setcfg \"a/b\" \"x\") (getcfg \"A/B\")", "nil"},
      {"(setcfg \"a\")", "ERR: too few arguments"}, {"(getcfg)", "ERR: too few arguments"},
      {"(vports)", "((0.0 0.0 1.0 1.0))"}, {"(ssgetfirst)", "(nil nil)"}, {"(sssetfirst nil nil)", "nil"},
      {"(redraw)", "nil"}, {"(redraw 5)", "ERR: bad argument type: lentityp 5"}, {"(entupd (namedobjdict))", "nil"},
      {"(grdraw '(0 0))", "ERR: too few arguments"}, {"(grdraw '(0 0) '(1 1) 2.9)", "nil"}, {"(grtext 2 nil)", "ERR: bad argument type: stringp nil"},
      {"(grtext)", "nil"}, {"(grread T)", "nil"}, {"(tblobjname \"layer\")", "ERR: too few arguments"},
      {"(tblobjname \"layer\" \"0\")", "nil"}, {"(tblsearch \"layer\" \"0\")", "ERR: no drawing host: tblsearch unavailable"},
      {"(tblnext \"layer\" 0)", "ERR: no drawing host: tblnext unavailable"}, {"(layoutlist)", "ERR: no drawing host: layoutlist unavailable"},
      {"(osnap '(1 2) 5)", "ERR: bad argument type: stringp 5"}, {"(osnap '(1 2 3) \"end\")", "nil"}, {"(menucmd \"x\")", "nil"},
      {"(menucmd)", "ERR: too few arguments"}, {"(help \"f\" nil)", "ERR: bad argument type: stringp nil"}, {"(help)", "nil"},
      {"(layout 5)", "ERR: bad argument type: stringp 5"}, {"(layout)", "nil"},
      {"(vlax-curve-getLength nil)", "ERR: unable to get ObjectID: nil"},
      {"(command-s \"LINE\")", "ERR: no drawing host: (command) unavailable"},
      {"(entmakex '((0 . \"LINE\")))", "ERR: no drawing host: entmake unavailable"},
      {"(entmod nil)", "ERR: no drawing host: entmod unavailable"},
      {"(ssdel (namedobjdict) nil)", "ERR: no drawing host: ssdel unavailable"}, {"(ssdel 5 nil)", "ERR: bad argument type: lentityp 5"},
      {"(vlax-curve-getDistAtParam (namedobjdict) 1)", "ERR: no drawing host: vlax-curve-getDistAtParam unavailable"},
      {"(vlax-curve-getParamAtDist (namedobjdict) 1)", "ERR: no drawing host: vlax-curve-getParamAtDist unavailable"},
      {"(vlax-curve-getStartParam (namedobjdict))", "ERR: no drawing host: vlax-curve-getStartParam unavailable"},
      {"(vlax-curve-getEndParam (namedobjdict))", "ERR: no drawing host: vlax-curve-getEndParam unavailable"},
      {"(vlax-curve-isClosed (namedobjdict))", "ERR: no drawing host: vlax-curve-isClosed unavailable"},
      {"(vlax-curve-isPeriodic 5)", "ERR: unable to get ObjectID: 5"},
      {"(vlax-curve-getClosestPointTo (namedobjdict) '(1 2) T)",
       "ERR: no drawing host: vlax-curve-getClosestPointTo unavailable"},
      {"(vlax-curve-getClosestPointTo (namedobjdict) nil)", "ERR: bad argument type: listp nil"},
      {"(vlax-curve-getFirstDeriv (namedobjdict) 0.5)", "ERR: no drawing host: vlax-curve-getFirstDeriv unavailable"},
      {"(vlax-curve-getLength (namedobjdict))", "ERR: no drawing host: vlax-curve-getLength unavailable"},
      {"(vlax-curve-getParamAtPoint (namedobjdict) '(1))", "ERR: bad point: expected 2 reals, got nil"},
      {"(vlax-curve-getPointAtParam (namedobjdict) \"x\")", "ERR: bad argument type: numberp: \"x\""},
      {"(ssname nil \"x\")", "ERR: bad argument type: numberp: \"x\""}, {"(ssname nil 0)", "ERR: bad argument type: lswirra nil"},
      {"(ssmemb nil nil)", "ERR: bad argument type: lentityp nil"}, {"(ssadd)", "ERR: no drawing host: ssadd unavailable"},
      {"(sslength nil)", "ERR: no drawing host: sslength unavailable"},
      {"(textbox '((1 . \"abc\")))", "((0.0 0.0 0.0) (4.5 2.5 0.0))"},
      {"(textbox '((1 . \"ab\\ncde\") (40 . 10) (41 . 0.5)))", "((0.0 0.0 0.0) (9.0 10.0 0.0))"},
      {"(textbox nil)", "((0.0 0.0 0.0) (0.0 2.5 0.0))"},
      {"(acad_strlsort '(\"b\" \"B\" \"a\" 1))", "(\"\" \"a\" \"b\" \"B\")"}, {"(acad_strlsort nil)", "nil"},
      {"(acad_strlsort \"x\")", "ERR: bad list: \"x\""}, {"(acad_strlsort '(\"ABC\" \"abc\" \"aBc\" \"abC\"))", "(\"abc\" \"abC\" \"aBc\" \"ABC\")"},
      {"(xdsize nil)", "16383"}, {"(xdroom)", "16383"}, {"(regapp \"APP\")", "\"APP\""}, {"(regapp 1)", "ERR: bad argument type: stringp 1"},
  };
  check(rows);
}

TEST(Builtins, InteractiveInputUnderNullHost) {
  const Row rows[] = {
      {"(initget 1 \"Yes No\")", "nil"}, {"(getkword \"?\")", "ERR: no drawing host: getkword unavailable"},
      {"(getint)", "ERR: no drawing host: getint unavailable"}, {"(getreal)", "ERR: no drawing host: getreal unavailable"},
      {"(getpoint \"a\" '(1 2 3) \"b\")", "ERR: no drawing host: getpoint unavailable"},
      {"(getdist)", "ERR: no drawing host: getdist unavailable"}, {"(getangle)", "ERR: no drawing host: getangle unavailable"},
      {"(getorient)", "ERR: no drawing host: getorient unavailable"},
      {"(getcorner nil)", "ERR: bad argument type: listp nil"}, {"(getcorner '(1 2))", "ERR: no drawing host: getcorner unavailable"},
      {"(getstring T)", "ERR: no drawing host: getstring unavailable"},
      {"(getfiled \"t\" \"d\")", "ERR: too few arguments: (getfiled title default ext [flags])"},
      {"(getfiled 5 \"d\" \"e\" 3.9)", "ERR: no drawing host: getfiled unavailable"},
      {"(entsel)", "ERR: no drawing host: entsel unavailable"}, {"(nentsel)", "ERR: no drawing host: nentsel unavailable"},
      {"(nentselp nil)", "ERR: bad argument type: stringp nil"}, {"(nentselp)", "ERR: no drawing host: nentselp unavailable"},
      {"(nentselp \"p\" 5)", "ERR: bad argument type: 2D/3D point: 5"},
  };
  check(rows);
}

// A host that answers input requests from a script, to drive the validation loops.
class ScriptedHost final : public cad::NullHost {
 public:
  ScriptedHost(std::vector<Value> answers, std::shared_ptr<std::string> out) : answers_(std::move(answers)), out_(out) {}
  void write_text(std::string_view text) override { *out_ += text; }
  LispResult getkword(std::string_view) override { return next(); }
  LispResult getint(std::string_view) override { return next(); }
  LispResult getreal(std::string_view) override { return next(); }
  int reads = 0;

 private:
  LispResult next() {
    ++reads;
    if (answers_.empty()) return Value::nil();
    Value v = answers_.front();
    answers_.erase(answers_.begin());
    return v;
  }
  std::vector<Value> answers_;
  std::shared_ptr<std::string> out_;
};

TEST(Builtins, InputValidationLoops) {
  struct Case {
    std::string_view program;
    std::vector<Value> answers;
    std::string_view result;
    std::string_view output;
  };
  const Case cases[] = {
      {"(initget 1) (getkword)", {Value::nil(), Value::nil(), Value::str("s")}, "\"s\"",
       "; error: value must not be nil\n; error: value must not be nil\n"},
      {"(getkword)", {Value::nil(), Value::str("s")}, "nil", ""},
      {"(initget 1) (getkword)", {Value::str("")}, "\"\"", ""},
      {"(initget 0 \"Yes No\") (getkword)", {Value::str("y")}, "\"Yes\"", ""},
      {"(initget 0 \"Yes No\") (getkword)", {Value::str("yess"), Value::str("YES")}, "\"Yes\"",
       "; error: Invalid option keyword\n"},
      {"(initget 0 \"Alpha Apple\") (getkword)", {Value::str("A"), Value::str("ap")}, "\"Apple\"",
       "; error: Invalid option keyword\n"},
      {"(initget 0 \"Line LType\") (getkword)", {Value::str("L")}, "\"Line\"", ""},
      {"(initget 0 \"Line LType\") (getkword)", {Value::str("lt")}, "\"LType\"", ""},
      {"(initget 0 \"eXit\") (getkword)", {Value::str("E"), Value::str("x"), Value::str("ex")}, "\"eXit\"",
       "; error: Invalid option keyword\n; error: Invalid option keyword\n"},
      {"(initget 0 \"Yes No\") (getkword)", {Value::str("   ")}, "nil", ""},
      {"(initget \"Yes No\") (getkword)", {Value::str("zzz")}, "\"zzz\"", ""},
      {"(initget 6) (getint)", {Value::integer(0), Value::integer(-3), Value::integer(5)}, "5",
       "; error: value must be nonzero\n; error: value must be positive\n"},
      {"(initget 4) (getint)", {Value::integer(0)}, "0", ""},
      {"(initget 2) (getreal)", {Value::real(-0.0), Value::real(2.0)}, "2.0", "; error: value must be nonzero\n"},
      {"(initget 4) (getreal)", {Value::real(-0.0)}, "0.0", ""},
      {"(initget 6) (getint)", {Value::real(-1.0)}, "-1.0", ""},
      {"(initget 1) (setq a 1) (getint)", {Value::nil(), Value::integer(3)}, "3", "; error: value must not be nil\n"},
      {"(initget 1) (vl-catch-all-apply 'getpoint nil) (getint)", {Value::nil()}, "nil", ""},
  };
  for (const Case& c : cases) {
    test::Lisp lisp;
    auto host = std::make_unique<ScriptedHost>(c.answers, lisp.output);
    lisp.interp.set_host(std::move(host));
    EXPECT_EQ(lisp.eval(c.program), c.result) << c.program;
    EXPECT_EQ(lisp.take_output(), c.output) << c.program;
  }
  test::Lisp lisp;
  auto host = std::make_unique<ScriptedHost>(std::vector<Value>{}, lisp.output);
  ScriptedHost* scripted = host.get();
  lisp.interp.set_host(std::move(host));
  EXPECT_EQ(lisp.eval("(initget 1) (getint)"), "nil");
  EXPECT_EQ(scripted->reads, 100);
}

TEST(Builtins, Geometry) {
  const Row rows[] = {
      {"(polar '(1 2) 0 1)", "(2.0 2.0)"}, {"(polar '(1 2 3) 0 1)", "(2.0 2.0 3)"},
      {"(vl-prin1-to-string (polar '(0 0) pi 1))", "\"(-1.0 1.22465e-16)\""},
      {"(polar '(0 0) \"a\" 1)", "ERR: bad argument type: numberp: \"a\""}, {"(polar 5 0 1)", "ERR: bad argument type: 2D/3D point: 5"},
      {"(angle '(0 0) '(0 -1))", "4.71239"}, {"(angle '(1 1) '(1 1))", "0.0"}, {"(angle '(0 0 5) '(1 0 -5))", "0.0"},
      {"(angle '(1) '(0 0))", "ERR: bad argument type: 2D/3D point: LIST"},
      {"(angle '(\"a\" 2) '(0 0))", "ERR: bad argument type: numberp: \"a\""},
      {"(distance '(0 0 0) '(3 4 12))", "13.0"}, {"(distance '(0 0) '(3 4 12))", "5.0"}, {"(distance '(0 0 0) '(3 4))", "5.0"},
      {"(distance '(0 0 \"z\") '(3 4 12))", "5.0"}, {"(distance '(0 0))", "ERR: too few arguments"},
      {"(inters '(0 0) '(2 2) '(0 2) '(2 0))", "(1.0 1.0)"}, {"(inters '(0 0) '(0.5 0.5) '(0 2) '(2 0))", "nil"},
      {"(inters '(0 0) '(0.5 0.5) '(0 2) '(2 0) nil)", "(1.0 1.0)"}, {"(inters '(0 0) '(0.5 0.5) '(0 2) '(2 0) T)", "nil"},
      {"(inters '(0 0) '(1 0) '(0 1) '(1 1))", "nil"}, {"(inters '(0 0) '(2 0) '(1 0) '(3 0))", "nil"},
      {"(inters '(0 0) '(1 1) '(0 2) '(2 0))", "(1.0 1.0)"}, {"(inters '(0 0 0) '(2 2 0) '(0 2 1) '(2 0 1))", "nil"},
      {"(inters '(0 0 0) '(2 2 2) '(0 2 1) '(2 0 1))", "(1.0 1.0 1.0)"}, {"(inters '(0 0) '(1 1) '(0 1))", "ERR: too few arguments"},
      {"(trans '(1 2 3) 0 0)", "(1.0 2.0 3.0)"}, {"(trans '(1 2) 1 0)", "(1.0 2.0)"},
      {"(trans '(1 2 3) 2 0)", "ERR: no drawing host: ECS/DCS/PSDCS transformation unavailable"},
      {"(trans '(1 2 3) 0 3)", "ERR: no drawing host: ECS/DCS/PSDCS transformation unavailable"},
      {"(trans '(1 2 3) (namedobjdict) 0)", "ERR: no drawing host: entity ECS transformation unavailable"},
      {"(trans '(1 2 3) 5 0)", "ERR: bad argument type: 5"}, {"(trans '(1 2 3) -1 0)", "ERR: bad argument type: -1"},
      {"(trans '(1 2 3) 1.0 0)", "ERR: bad argument type: 1"}, {"(trans '(1 2 3) '(0 0 1) 0)", "ERR: bad argument type: LIST"},
      {"(trans '(1 2 3) 2 7)", "ERR: bad argument type: 7"}, {"(trans '(1 2))", "ERR: too few arguments"},
      {"(setvar \"UCSORG\" '(10 0 0)) (setvar \"UCSXDIR\" '(0 1 0)) (setvar \"UCSYDIR\" '(-1 0 0)) (trans '(1 0 0) 1 0)",
       "(10.0 1.0 0.0)"},
      {"(setvar \"UCSORG\" '(10 0 0)) (setvar \"UCSXDIR\" '(0 1 0)) (setvar \"UCSYDIR\" '(-1 0 0)) (trans '(10 1 0) 0 1)",
       "(1.0 0.0 0.0)"},
      {"(setvar \"UCSORG\" '(10 0 0)) (setvar \"UCSXDIR\" '(0 1 0)) (setvar \"UCSYDIR\" '(-1 0 0)) (trans '(1 0 0) 1 0 T)",
       "(0.0 1.0 0.0)"},
      {"(setvar \"UCSXDIR\" nil) (setvar \"UCSYDIR\" nil) (trans '(5 6 7) 1 0)", "(0.0 0.0 0.0)"},
      {"(acet-calc-round 7.3 0.5)", "7.5"}, {"(acet-calc-round 7.25 0.5)", "7.5"}, {"(acet-calc-round -7.25 0.5)", "-7.5"},
      {"(acet-calc-round 7 0)", "7.0"}, {"(acet-calc-round \"a\" 1)", "ERR: bad argument type: numberp: \"a\""},
      {"(acet-geom-vector-add '(1 2) '(3 4 5))", "(4.0 6.0 5.0)"}, {"(acet-geom-vector-scale '(1 2) 2)", "(2.0 4.0 0.0)"},
      {"(acet-geom-delta-vector '(1 1) '(2 3))", "(1.0 2.0 0.0)"}, {"(acet-geom-midpoint '(0 0 0) '(2 4 6))", "(1.0 2.0 3.0)"},
      {"(acet-geom-unit-vector '(1 1 1) '(1 1 1))", "(0.0 0.0 0.0)"}, {"(acet-geom-unit-vector '(0 0) '(0 3))", "(0.0 1.0 0.0)"},
      {"(acet-geom-z-axis 42)", "(0.0 0.0 1.0)"},
      {"(acet-geom-list-extents '((1 5) (3 -2) (0 0)))", "((0.0 -2.0) (3.0 5.0))"},
      {"(acet-geom-list-extents '((1 5 2) (3 -2 -1)))", "((1.0 -2.0 -1.0) (3.0 5.0 2.0))"},
      {"(acet-geom-list-extents '((1 5 2) (3 -2)))", "((1.0 -2.0) (3.0 5.0))"}, {"(acet-geom-list-extents nil)", "nil"},
      {"(acet-geom-list-extents '(5))", "ERR: bad argument type: 2D/3D point: 5"},
  };
  check(rows);
}

TEST(Builtins, FileSystemAndEnvironment) {
  const talvern::test::TempDir temp;
  test::Lisp lisp;
  lisp.interp.set_global(lisp.interp.symbols.intern("dir"), Value::str(temp.path().string()));
  talvern::test::write_file(temp / "a.txt", "hello");
  talvern::test::write_file(temp / "b.txt", "old contents");
  talvern::test::write_file(temp / "a_lsp", "");
  const Row rows[] = {
      {"(vl-file-copy (strcat dir \"/a.txt\") (strcat dir \"/b.txt\"))", "5"},
      {"(vl-file-copy (strcat dir \"/a.txt\") (strcat dir \"/b.txt\") T)", "5"},
      {"(vl-file-size (strcat dir \"/b.txt\"))", "10"},
      {"(vl-file-copy (strcat dir \"/none\") (strcat dir \"/c.txt\"))", "nil"},
      {"(vl-file-copy \"x\")", "ERR: too few arguments"}, {"(vl-file-copy 1 \"x\")", "ERR: bad argument type: stringp 1"},
      {"(vl-file-size dir)", "0"}, {"(vl-file-size (strcat dir \"/nothing\"))", "nil"},
      {"(vl-file-directory-p dir)", "T"}, {"(vl-file-directory-p (strcat dir \"/a.txt\"))", "nil"},
      {"(vl-mkdir (strcat dir \"/t/a/b\"))", "T"}, {"(vl-mkdir (strcat dir \"/t/a/b\"))", "T"},
      {"(vl-directory-files dir)", "(\"a.txt\" \"a_lsp\" \"b.txt\")"}, {"(vl-directory-files dir \"*\" 1)", "(\"t\")"},
      {"(vl-directory-files dir \"*\" -1)", "(\"a.txt\" \"a_lsp\" \"b.txt\" \"t\")"},
      {"(vl-directory-files dir \"~a*\")", "(\"b.txt\")"}, {"(vl-directory-files dir \"*.lsp\")", "(\"a_lsp\")"},
      {"(vl-directory-files dir nil)", "ERR: bad argument type: stringp nil"},
      {"(vl-directory-files (strcat dir \"/missing\"))", "nil"},
      {"(vl-file-rename (strcat dir \"/a.txt\") (strcat dir \"/b.txt\"))", "T"},
      {"(vl-file-rename (strcat dir \"/a.txt\") (strcat dir \"/b.txt\"))", "nil"},
      {"(vl-file-delete (strcat dir \"/b.txt\"))", "T"}, {"(vl-file-delete (strcat dir \"/b.txt\"))", "nil"},
      {"(vl-file-delete dir)", "nil"}, {"(length (vl-file-systime (strcat dir \"/a_lsp\")))", "7"},
      {"(vl-file-systime (strcat dir \"/none\"))", "nil"},
      {"(vl-filename-base \"C:\\\\d\\\\f.tar.gz\")", "\"f.tar\""}, {"(vl-filename-extension \"C:\\\\d\\\\f.tar.gz\")", "\".gz\""},
      {"(vl-filename-directory \"C:\\\\d\\\\f.tar.gz\")", "\"C:\\\\d\""}, {"(vl-filename-directory \"C:\\\\b.txt\")", "\"C:\\\\\""},
      {"(vl-filename-directory \"b.txt\")", "\"\""}, {"(vl-filename-extension \".cfg\")", "nil"},
      {"(vl-filename-base \".cfg\")", "\".cfg\""}, {"(vl-filename-base \"C:\\\\\")", "\"\""},
      {"(vl-filename-extension \"a.\")", "\".\""}, {"(vl-filename-base \"a/b/..\")", "\"..\""},
      {"(vl-filename-base \"/x/y.lsp/\")", "\"y\""}, {"(vl-filename-base)", "ERR: bad argument type: stringp nil"},
      {"(acet-filename-ext-remove \"C:\\\\my.dir\\\\file\")", "\"C:\\\\my.dir\\\\file\""},
      {"(acet-filename-ext-remove \"C:\\\\d\\\\.cfg\")", "\"C:\\\\d\\\\\""},
      {"(acet-filename-path-remove \"C:\\\\d\\\\\")", "\"\""}, {"(acet-filename-path-remove \"C:\\\\d\\\\f.x\")", "\"f.x\""},
      {"(strlen (vl-filename-mktemp \"tmpXXX\"))", "6"}, {"(wcmatch (vl-filename-mktemp \"tmpXXX\") \"tmp###\")", "T"},
      {"(vl-filename-mktemp \"a.b\")", "\"a.b.tmp\""}, {"(vl-filename-mktemp \"\")", "\".tmp\""},
      {"(wcmatch (vl-filename-mktemp \"XaX\") \"Xa#\")", "T"},
      {"(getenv \"WIRRA_UNSET_NAME\")", "nil"}, {"(setenv \"WIRRA_TEST_VAR\" \"v\") (getenv \"WIRRA_TEST_VAR\")", "\"v\""},
      {"(setenv \"WIRRA_TEST_VAR\" \"\") (getenv \"WIRRA_TEST_VAR\")", "nil"}, {"(setenv \"x\")", "ERR: too few arguments"},
      {"(startapp \"no-such-program-wirra\")", "nil"}, {"(startapp \"true\" nil)", "ERR: bad argument type: stringp nil"},
      {"(numberp (startapp \"true\" \"a \\\"b c\\\" d\\\"e f\\\"\"))", "T"}, {"(startapp)", "ERR: too few arguments"},
  };
  for (const Row& row : rows) EXPECT_EQ(lisp.eval(row.source), row.result) << row.source;
}

TEST(Builtins, ExtensionFunctions) {
  const Row rows[] = {
      {"(wirra-extensions)", "T"}, {"(wirra-extensions) (tan 0)", "0.0"}, {"(wirra-extensions) (tan)", "ERR: too few arguments"},
      {"(wirra-extensions) (tan \"x\")", "ERR: bad argument type: numberp: \"x\""},
      {"(wirra-extensions) (logxor)", "0"}, {"(wirra-extensions) (logxor 5 3)", "6"},
      {"(wirra-extensions) (logxor 5 1.0)", "ERR: bad argument type: fixnump: 1"},
      {"(wirra-extensions) (stringp \"a\")", "T"}, {"(wirra-extensions) (stringp 'a)", "nil"},
      {"(wirra-extensions) (stringp)", "ERR: too few arguments"},
      {"(wirra-extensions) (setq l '(1 2 3)) (eq (nthcdr 0 l) l)", "T"}, {"(wirra-extensions) (nthcdr 5 '(1 2 3))", "nil"},
      {"(wirra-extensions) (nthcdr 1 '(1 2 3))", "(2 3)"},
      {"(wirra-extensions) (nthcdr -1 '(1))", "ERR: bad argument value: non-negative: -1"},
      {"(wirra-extensions) (nthcdr nil '(1))", "ERR: bad argument type: fixnump: nil"},
      {"(wirra-extensions) (nthcdr 1)", "ERR: too few arguments"},
      {"(wirra-extensions) (unitvec '(3 4))", "(0.6 0.8)"},
      {"(wirra-extensions) (unitvec '(0 0 0))", "ERR: zero vector has no direction"},
      {"(wirra-extensions) (unitvec nil)", "ERR: expected a point or vector"},
      {"(wirra-extensions) (unitvec 5)", "ERR: expected a list"}, {"(wirra-extensions) (unitvec '(1 . 2))", "ERR: expected a list"},
      {"(wirra-extensions) (unitvec '(1 a))", "ERR: bad argument type: numberp: SYMBOL"},
      {"(wirra-extensions) (vl-count 1 '(1 2 1.0 3))", "2"}, {"(wirra-extensions) (vl-count 1 5)", "0"},
      {"(wirra-extensions) (vl-count 1)", "ERR: too few arguments"},
      {"(wirra-extensions) (vl-count-if 'numberp '(1 a 2))", "2"}, {"(wirra-extensions) (vl-count-if 'car '(1))", "ERR: bad argument type: consp 1"},
      {"(wirra-extensions) (vl-funcall car '(1 2))", "1"}, {"(wirra-extensions) (defun f (x) x) (vl-funcall f 1)", "ERR: bad function object"},
      {"(wirra-extensions) (vl-funcall 5)", "ERR: 5"}, {"(wirra-extensions) (vl-funcall)", "ERR: too few arguments"},
      {"(wirra-extensions) (vl-string-reverse \"abc\")", "\"cba\""},
      {"(wirra-extensions) (vl-string-reverse \"a\xC3\xA9z\")", "\"z\xC3\xA9" "a\""},
      {"(wirra-extensions) (vl-string-reverse 5)", "ERR: bad argument type: stringp 5"},
  };
  check(rows);
  test::Lisp lisp;
  auto err = lisp.error("(wirra-extensions) (unitvec '(0 0))");
  ASSERT_TRUE(err);
  EXPECT_EQ(err->display(), "; error: zero vector has no direction (unitvec)");
}

TEST(Builtins, PointReaders) {
  test::Lisp lisp;
  auto read = [&](std::string_view text) {
    auto forms = read_forms(text, lisp.interp);
    return forms && !forms->empty() ? (*forms)[0] : Value::nil();
  };
  auto p = point3_arg(read("(1 2)"));
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (std::array<double, 3>{1.0, 2.0, 0.0}));
  EXPECT_EQ(*point3_arg(read("(1 2 3 4)")), (std::array<double, 3>{1.0, 2.0, 3.0}));
  EXPECT_EQ(*point3_arg(read("(1 2 . 3)")), (std::array<double, 3>{1.0, 2.0, 0.0}));
  EXPECT_EQ(point3_arg(read("(1)")).error().message(), "bad argument type: 2D/3D point: LIST");
  EXPECT_EQ(point3_arg(read("(\"a\" 2)")).error().message(), "bad argument type: numberp: \"a\"");
  EXPECT_EQ(point3_arg(read("5")).error().message(), "bad argument type: 2D/3D point: 5");
  EXPECT_EQ(point3_arg(Value::nil()).error().message(), "bad argument type: 2D/3D point: nil");
  EXPECT_EQ(*point2_arg(read("(1 2 \"z\")")), (std::array<double, 2>{1.0, 2.0}));
}

TEST(Builtins, ValueConversions) {
  test::Lisp lisp;
  auto read = [&](std::string_view text) { return (*read_forms(text, lisp.interp))[0]; };
  EXPECT_EQ(*number_to_real(Value::integer(3)), 3.0);
  EXPECT_EQ(number_to_real(Value::str("3")).error().message(), "bad argument type: numberp: \"3\"");
  EXPECT_EQ(*string_text(Value::str("s")), "s");
  EXPECT_EQ(string_text(Value::integer(1)).error().message(), "bad argument type: stringp 1");
  EXPECT_EQ(*parse_point2(lisp.interp, read("(1 2 3)")), (std::pair<double, double>{1.0, 2.0}));
  EXPECT_EQ(parse_point2(lisp.interp, read("(1)")).error().message(), "bad point: expected 2 reals, got nil");
  EXPECT_EQ(parse_point2(lisp.interp, Value::nil()).error().message(), "bad argument type: listp nil");
  EXPECT_EQ(parse_point2(lisp.interp, read("(1 \"a\")")).error().message(), "bad argument type: numberp: \"a\"");
  const Value alist = read("((0 . \"LINE\") (8 . \"0\") (1 . \"A\"))");
  EXPECT_EQ(assoc_by_code(alist, 8)->as_str(), "0");
  EXPECT_FALSE(assoc_by_code(alist, 2));
  EXPECT_EQ(assoc_by_code(read("(5 (1 . \"A\"))"), 1)->as_str(), "A");
  EXPECT_EQ(*int_arg(std::array<Value, 1>{Value::integer(7)}, 0), 7);
  EXPECT_EQ(int_arg(std::array<Value, 1>{Value::real(2.0)}, 0).error().message(), "bad argument type: fixnump: 2");
  EXPECT_EQ(int_arg(std::array<Value, 1>{read("(1)")}, 0).error().message(), "bad argument type: fixnump: LIST");
  EXPECT_EQ(int_arg({}, 0).error().message(), "too few arguments");
  EXPECT_TRUE(nth_arg({}, 3).is_nil());
}

TEST(Builtins, RegistryBindsEveryImplementedName) {
  test::Lisp lisp;
  std::set<std::string> unbound;
  std::size_t bound = 0;
  for (const BuiltinDef& def : builtin_table()) {
    const auto id = lisp.interp.symbols.find(def.name);
    ASSERT_TRUE(id) << def.name;
    const Value& v = lisp.interp.global(*id);
    if (def.fn == nullptr) {
      unbound.insert(std::string(def.name));
      continue;
    }
    ASSERT_EQ(v.tag(), Tag::Subr) << def.name;
    EXPECT_EQ(v.subr_name(), *id);
    ++bound;
  }
  EXPECT_EQ(builtin_table().size(), 373u);
  // Each implemented builtin survives being called with nothing and with junk: it answers a
  // value or an error, never a crash.
  const std::vector<std::vector<Value>> junk{
      {}, {Value::nil()}, {Value::integer(-1), Value::str("")}, {Value::real(1e300), Value::sym(0), Value::t()}};
  for (const BuiltinDef& def : builtin_table()) {
    if (def.fn == nullptr || def.name == "load" || def.name == "vl-load-all") continue;
    for (const auto& args : junk) {
      auto r = def.fn(lisp.interp, args);
      (void)r;
    }
  }
  EXPECT_EQ(lisp.interp.depth, 0u);
}

}  // namespace
}  // namespace wirra
