// The SAT and SAB token streams: values, the text reads and their error messages.

#include <pilkor/reader/sab_lexer.hpp>
#include <pilkor/reader/sat_lexer.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

using pilkor::reader::SabLexer;
using pilkor::reader::SatLexer;

std::string message(const pilkor::AcisError& e) { return e.message(); }

TEST(SatLexer, IntegersRealsAndPointers) {
  {
    SatLexer lx(std::string_view("+17 -0 9223372036854775808 1.0"));
    EXPECT_EQ(*lx.read_int(), 17);
    EXPECT_EQ(*lx.read_int(), 0);
    EXPECT_EQ(message(lx.read_int().error()), "geçersiz int: 9223372036854775808");
    EXPECT_EQ(message(lx.read_int().error()), "geçersiz int: 1.0");
  }
  {
    SatLexer lx(std::string_view("1e3 -2.5E-1 .5 5. inf NaN . -. 1,5"));
    EXPECT_EQ(*lx.read_real(), 1000.0);
    EXPECT_EQ(*lx.read_real(), -0.25);
    EXPECT_EQ(*lx.read_real(), 0.5);
    EXPECT_EQ(*lx.read_real(), 5.0);
    EXPECT_TRUE(std::isinf(*lx.read_real()));
    EXPECT_TRUE(std::isnan(*lx.read_real()));
    EXPECT_EQ(*lx.read_real(), 0.0);
    const double neg_zero = *lx.read_real();
    EXPECT_TRUE(neg_zero == 0.0 && std::signbit(neg_zero));
    EXPECT_EQ(message(lx.read_real().error()), "geçersiz reel: 1,5");
  }
  {
    SatLexer lx(std::string_view("$-1 $+7 $0012 -1 $x"));
    EXPECT_EQ(*lx.read_pointer(), -1);
    EXPECT_EQ(*lx.read_pointer(), 7);
    EXPECT_EQ(*lx.read_pointer(), 12);
    EXPECT_EQ(message(lx.read_pointer().error()), "pointer '$': -1");
    EXPECT_EQ(message(lx.read_pointer().error()), "geçersiz pointer: $x");
  }
}

TEST(SatLexer, LogicalsStringsAndBounds) {
  SatLexer a(std::string_view("forward 1"));
  EXPECT_TRUE(*a.read_logical(700));
  EXPECT_EQ(message(a.read_logical(700).error()), "geçersiz logical: 1");
  SatLexer b(std::string_view("1 forward"));
  EXPECT_TRUE(*b.read_logical(104));
  EXPECT_EQ(message(b.read_logical(104).error()), "geçersiz logical(int): forward");

  SatLexer s(std::string_view("@5 ab cd #"));
  EXPECT_EQ(*s.read_string(700), "ab cd");
  EXPECT_EQ(s.position(), 8u);
  SatLexer t(std::string_view("@x"));
  EXPECT_EQ(message(t.read_string(700).error()), "geçersiz @len");
  SatLexer u(std::string_view("@5"));
  EXPECT_EQ(*u.read_string(600), "@5");
  SatLexer end(std::string_view("@3"));
  EXPECT_EQ(*end.read_string(700), "");

  SatLexer bounds(std::string_view("F -1.5 I f"));
  auto finite = *bounds.read_interval_bound();
  EXPECT_FALSE(finite.infinite);
  EXPECT_EQ(finite.value, -1.5);
  EXPECT_TRUE(bounds.read_interval_bound()->infinite);
  EXPECT_EQ(message(bounds.read_interval_bound().error()), "interval ucu I/F: f");
}

TEST(SatLexer, RecordEndsAndTextReads) {
  SatLexer a(std::string_view(" \r\n\t#"));
  EXPECT_TRUE(a.expect_record_end().has_value());
  SatLexer vt(std::string_view("\x0b#"));
  EXPECT_EQ(message(vt.expect_record_end().error()), "record sonu '#' bekleniyordu: \x0b#");

  SatLexer sub(std::string_view("a { b } c } d"));
  EXPECT_EQ(*sub.read_subtype_text(), "a { b } c");
  EXPECT_EQ(*sub.next_word(), "d");
  SatLexer rest(std::string_view("x y\n z #"));
  EXPECT_EQ(*rest.read_rest_of_record(), "x y z");

  SatLexer opt(std::string_view("12 $3"));
  EXPECT_TRUE(opt.skip_optional_int().has_value());
  EXPECT_EQ(*opt.read_pointer(), 3);

  SatLexer eof(std::string_view("  "));
  const auto e = eof.read_int().error();
  EXPECT_EQ(e.message(), "beklenmedik dosya sonu");
  EXPECT_EQ(e.offset(), 2u);
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}
void append_text(std::vector<std::uint8_t>& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
void append_f64(std::vector<std::uint8_t>& out, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

TEST(SabLexer, WordsIntsAndTheirErrors) {
  auto data = bytes({0x0E, 3});
  append_text(data, "End");
  data.insert(data.end(), {0x0E, 2, 'o', 'f', 0x0E, 4});
  append_text(data, "ACIS");
  data.insert(data.end(), {0x0D, 4});
  append_text(data, "data");
  data.insert(data.end(), {0x0A, 0x04});
  SabLexer lx(data, false);
  EXPECT_EQ(*lx.next_word(), "End-of-ACIS-data");
  EXPECT_EQ(*lx.next_word(), "double");
  EXPECT_EQ(message(lx.next_word().error()), "SAB: ENUM/STR tag bekleniyordu, 0x04 bulundu");

  const auto ints = bytes({0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 1, 2, 3});
  SabLexer li(ints, false);
  EXPECT_EQ(*li.read_int(), -1);
  const auto e = li.read_int().error();
  EXPECT_EQ(e.message(), "SAB: beklenmedik dosya sonu (int32)");
  EXPECT_EQ(e.offset(), 6u);

  const auto ptr = bytes({0x04});
  SabLexer lp(ptr, false);
  EXPECT_EQ(message(lp.read_pointer().error()), "SAB: POINTER tag (0x0C) bekleniyordu, 0x04 bulundu");
}

TEST(SabLexer, RealsFromTextAndPositions) {
  auto data = bytes({0x07, 6});
  append_text(data, "3  1.5");
  data.insert(data.end(), {0x07, 2, ' ', ' ', 0x07, 3, '1', ' ', 'x'});
  SabLexer lx(data, false);
  EXPECT_EQ(*lx.read_real(), 3.0);
  const auto pos = lx.position();
  EXPECT_EQ(*lx.read_real(), 1.5);
  EXPECT_EQ(lx.position(), pos);
  EXPECT_EQ(message(lx.read_real().error()), "SAB: transform string boş");
  EXPECT_EQ(message(lx.read_real().error()), "SAB: transform string içinde geçersiz sayı: \"x\"");

  std::vector<std::uint8_t> p = {0x14};
  for (double v : {1.0, 2.0, 3.0}) append_f64(p, v);
  for (double v : {1.0, 2.0, 3.0}) append_f64(p, v);
  SabLexer asm_lx(p, true);
  const auto a = *asm_lx.read_position();
  const auto b = *asm_lx.read_position();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, (kit::Vec3{1, 2, 3}));
}

TEST(SabLexer, TextReadsBoundsAndStrings) {
  auto data = bytes({0x07, 1, 'a', 0x0C, 1, 0, 0, 0, 0x0A, 0x06});
  append_f64(data, 2.0);
  data.insert(data.end(), {0x0D, 1, 'b', 0x05, 0x11});
  SabLexer lx(data, false);
  EXPECT_EQ(*lx.read_rest_of_record(), "a true b ?0x05");
  EXPECT_TRUE(lx.at_end());

  auto sub = bytes({0x07, 1, 'x', 0x0F, 0x07, 1, 'y', 0x10, 0x10});
  SabLexer ls(sub, false);
  EXPECT_EQ(*ls.read_subtype_text(), "x { y }");
  EXPECT_TRUE(ls.at_end());

  auto bounds = bytes({0x0A, 0x06});
  append_f64(bounds, 4.0);
  bounds.push_back(0x0A);
  append_f64(bounds, 4.0);
  bounds.push_back(0x0B);
  SabLexer lb(bounds, false);
  EXPECT_EQ(lb.read_interval_bound()->value, 4.0);
  EXPECT_EQ(lb.read_interval_bound()->value, 4.0);
  EXPECT_TRUE(lb.read_interval_bound()->infinite);

  auto strings = bytes({0x07, 10, 'a', 'b', 'c', 'd'});
  SabLexer lstr(strings, false);
  EXPECT_EQ(*lstr.read_string(0), "abcd");
  auto negative = bytes({0x12, 0xFB, 0xFF, 0xFF, 0xFF});
  SabLexer lneg(negative, false);
  EXPECT_EQ(*lneg.read_string(0), "");
  auto invalid = bytes({0x07, 2, 0xFF, 'a'});
  SabLexer linv(invalid, false);
  EXPECT_EQ(*linv.read_string(0), "\xEF\xBF\xBD" "a");
}

}  // namespace
