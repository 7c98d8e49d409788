#include <orvo/ui/command_line/argument_readers.hpp>
#include <orvo/ui/command_line/option_words.hpp>
#include <orvo/ui/command_line/typed_values.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace orvo::ui::command_line {
namespace {

using ::testing::ElementsAre;

TEST(Tokenizer, QuotesGroupAndDisappear) {
  EXPECT_THAT(tokenize_command_line("word \"a phrase\" other"), ElementsAre("word", "a phrase", "other"));
  EXPECT_THAT(tokenize_command_line("\"say \"\"hi\"\"\""), ElementsAre("say \"hi\""));
  EXPECT_THAT(tokenize_command_line("ab\"cd ef\"gh"), ElementsAre("abcd efgh"));
  EXPECT_THAT(tokenize_command_line("a \"\" b"), ElementsAre("a", "", "b"));
  EXPECT_THAT(tokenize_command_line("a  b\u3000c"), ElementsAre("a", "b", "c"));
  EXPECT_TRUE(tokenize_command_line("   ").empty());
}

TEST(TypedValues, PointsPolarAndNumbers) {
  const auto rel = parse_point_input("@3,4");
  ASSERT_TRUE(rel);
  EXPECT_EQ(CommandEvent(*rel).debug_text(), "PointInput(3.0, 4.0, true)");
  EXPECT_EQ(CommandEvent(*parse_point_input(" 3 , 4 ")).debug_text(), "PointInput(3.0, 4.0, false)");
  for (const char* bad : {"3,4,5", "inf,0", "nan,1", "3", "a,b", "", "@"}) EXPECT_FALSE(parse_point_input(bad)) << bad;

  for (const char* polar : {"@10<45", "10<45", " 10 < 45 "}) {
    const auto p = parse_polar_input(polar);
    ASSERT_TRUE(p) << polar;
    EXPECT_EQ(p->f0, 45.0);
    EXPECT_EQ(p->f1, 10.0);
  }
  for (const char* bad : {"10<45<5", "10", "<45", "inf<3"}) EXPECT_FALSE(parse_polar_input(bad)) << bad;

  EXPECT_EQ(parse_number_input(" +2.5e1 ")->f0, 25.0);
  EXPECT_FALSE(parse_number_input("inf"));
  EXPECT_FALSE(parse_number_input("1,5"));
}

TEST(TypedValues, RealAndWholeNumberSyntax) {
  EXPECT_EQ(parse_real("  2.5 "), 2.5);
  EXPECT_EQ(parse_real("5."), 5.0);
  EXPECT_EQ(parse_real(".5"), 0.5);
  EXPECT_FALSE(parse_real("1,5"));
  EXPECT_FALSE(parse_real(""));
  EXPECT_TRUE(std::signbit(*parse_real("-0")));
  EXPECT_TRUE(std::isinf(*parse_real("Infinity")));
  EXPECT_EQ(parse_whole_u16("+16"), 16);
  EXPECT_FALSE(parse_whole_u16("65536"));
  EXPECT_FALSE(parse_whole_u32("-1"));
  EXPECT_FALSE(parse_whole_u32(" 1"));
  EXPECT_FALSE(parse_whole_u32("1a"));
}

TEST(TypedValues, NumberListsAcceptFiniteValuesOnly) {
  EXPECT_EQ(parse_xyz("5,0,10"), (kit::Vec3{5, 0, 10}));
  EXPECT_EQ(parse_xyz(" 5 , 0 , 10 "), (kit::Vec3{5, 0, 10}));
  EXPECT_FALSE(parse_xyz("5,0"));
  EXPECT_FALSE(parse_xyz("5,0,10,1"));
  EXPECT_FALSE(parse_xyz("inf,0,0"));
  EXPECT_FALSE(parse_number_list("1,nan,2"));
}

TEST(TypedValues, SlicePlanes) {
  auto xy = parse_slice_plane(std::vector<std::string>{"XY", "5"});
  ASSERT_TRUE(xy);
  EXPECT_EQ(xy->origin, (kit::Vec3{0, 0, 5}));
  EXPECT_EQ(xy->normal, (kit::Vec3{0, 0, 1}));
  EXPECT_EQ(xy->keep, 0);
  auto zx = parse_slice_plane(std::vector<std::string>{"zx", "-2", "b"});
  ASSERT_TRUE(zx);
  EXPECT_EQ(zx->origin, (kit::Vec3{0, -2, 0}));
  EXPECT_EQ(zx->normal, (kit::Vec3{0, 1, 0}));
  EXPECT_EQ(zx->keep, 2);
  auto p3 = parse_slice_plane(std::vector<std::string>{"3P", "0,0,0", "skip", "1,0,0", "0,1,0"});
  ASSERT_TRUE(p3);
  EXPECT_EQ(p3->normal, (kit::Vec3{0, 0, 1}));

  struct Bad {
    std::vector<std::string> tokens;
    std::string error;
  };
  const Bad bad[] = {
      {{}, "plane form missing (XY, YZ, ZX or 3P)"},
      {{"T"}, "plane form missing (XY, YZ, ZX or 3P)"},
      {{"YZ"}, "YZ needs its coordinate (e.g. YZ 5)"},
      {{"XY", "inf"}, "XY: the coordinate must be a number"},
      {{"3P", "0,0,0", "1,1,1", "2,2,2"}, "the three points are colinear \u2014 they define no plane"},
      {{"3P", "0,0,0", "1,0,0"}, "3P needs three points as x,y,z (e.g. 3P 0,0,0 1,0,0 0,1,0)"},
      {{"QQ", "1"}, "unknown plane form 'QQ' (use XY, YZ, ZX or 3P)"},
  };
  for (const Bad& b : bad) {
    auto r = parse_slice_plane(b.tokens);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), b.error);
  }
}

TEST(TypedValues, SectionSpecs) {
  auto o = parse_section_spec(std::vector<std::string>{"O", "bottom"});
  ASSERT_TRUE(o);
  EXPECT_EQ(std::get<ViewSide>(*o), ViewSide::Bottom);
  EXPECT_EQ(section_view_up(std::vector<std::string>{"O", "bottom"}), (kit::Vec3{0, 1, 0}));
  auto b = parse_section_spec(std::vector<std::string>{"O", "B"});
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error(), "'B' is not a side (Front, BAck, Top, BOttom, Left, Right)");
  auto line = parse_section_spec(std::vector<std::string>{"0,0", "10,0"});
  ASSERT_TRUE(line);
  EXPECT_THAT(std::get<SectionLine>(*line).points, ElementsAre(kit::Vec3{0, 0, 0}, kit::Vec3{10, 0, 0}));
  auto one = parse_section_spec(std::vector<std::string>{"0,0"});
  ASSERT_FALSE(one);
  EXPECT_EQ(one.error(), "a section line needs at least two points (x1,y1 x2,y2)");
}

TEST(ArgumentReaders, Table) {
  const std::vector<std::string> a{"5", "x"};
  EXPECT_EQ(number_arg_or(a, 1, 2.0), 2.0);
  EXPECT_EQ(number_arg_or(std::vector<std::string>{"5"}, 3, 2.0), 2.0);
  EXPECT_EQ(number_arg_or(std::vector<std::string>{" 7 "}, 0, 2.0), 7.0);
  EXPECT_FALSE(parse_point_xyz("1,2,"));
  EXPECT_EQ(parse_point_xyz("1,2"), (kit::Vec3{1, 2, 0}));
  EXPECT_EQ(parse_point_xyz("5"), (kit::Vec3{5, 0, 0}));
  EXPECT_FALSE(parse_direction("0,0,0"));
  EXPECT_FALSE(parse_direction("1e-13,0"));
  EXPECT_EQ(parse_direction("0,0,1"), (kit::Vec3{0, 0, 1}));
  EXPECT_TRUE(collect_xy_points(std::vector<std::string>{"1,2,3"}).empty());
  EXPECT_EQ(collect_xy_points(std::vector<std::string>{"1,2", "3,4", "X", "5,6,7"}).size(), 2u);
  EXPECT_FALSE(parse_leading_numbers<6>(std::vector<std::string>{"1", "2", "x", "4", "5", "6"}));
  const auto rgb = parse_rgb_args(std::vector<std::string>{"255", "0", "+7"});
  ASSERT_TRUE(rgb);
  EXPECT_EQ((*rgb)[2], 7);
  EXPECT_FALSE(parse_rgb_args(std::vector<std::string>{"256", "0", "0"}));
  EXPECT_FALSE(parse_rgb_args(std::vector<std::string>{"-1", "0", "0"}));
  EXPECT_FALSE(parse_u8_arg("+"));
  EXPECT_FALSE(parse_u8_arg(""));
  EXPECT_THAT(collect_index_list(std::vector<std::string>{"0,,1", "x,2"}), ElementsAre(0u, 1u, 2u));
  EXPECT_EQ(parse_plain_point("3 4"), (kit::Vec2{3, 4}));
  EXPECT_EQ(parse_plain_point("3, 4"), (kit::Vec2{3, 4}));
  EXPECT_FALSE(parse_plain_point("3,4,5"));
}

TEST(OptionWords, KeywordTables) {
  EXPECT_EQ(parse_text_justification("middle"), "MC");
  EXPECT_EQ(parse_text_justification("ml"), "ML");
  EXPECT_EQ(parse_text_justification(""), "L");
  EXPECT_FALSE(parse_text_justification("TOP"));
  EXPECT_EQ(parse_transparency("90"), "90");
  EXPECT_EQ(parse_transparency("007"), "7");
  EXPECT_EQ(parse_transparency("+5"), "5");
  EXPECT_EQ(parse_transparency("b"), "BYLAYER");
  for (const char* bad : {"91", "-5", "BYBLOCK", "", "+"}) EXPECT_FALSE(parse_transparency(bad)) << bad;
  EXPECT_FALSE(parse_material_map_type("_cyl"));
  EXPECT_EQ(parse_material_map_type("__S"), MaterialMapping::Spherical);
  EXPECT_EQ(parse_pane_layout("Three-Right"), PaneLayout::ThreeRight);
  EXPECT_FALSE(parse_pane_layout("5"));
  EXPECT_FALSE(parse_pane_layout(""));
  EXPECT_FALSE(parse_osnap_word("ENDP"));
  EXPECT_TRUE(has_fix_flag(std::vector<std::string>{"FIX"}));
  EXPECT_FALSE(has_fix_flag(std::vector<std::string>{"yes"}));
  EXPECT_EQ(parse_justify_lcr("middle"), 1);
  EXPECT_FALSE(is_settings_abbrev(""));
  EXPECT_TRUE(is_settings_abbrev("SETT"));
  EXPECT_EQ(mesh_primitive_usage(MeshPrimKind::Sphere), "MESH Sphere <cx cy cz radius> (default 0 0 0 50)");
}

TEST(OptionWords, LayerOperations) {
  auto one = parse_layer_ops(std::vector<std::string>{"C", "red", "Walls"});
  ASSERT_TRUE(one);
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0].value, "red");
  auto on_value = parse_layer_ops(std::vector<std::string>{"C", "ON", "Walls"});
  ASSERT_TRUE(on_value);
  EXPECT_EQ((*on_value)[0].value, "ON");
  EXPECT_EQ(parse_layer_ops(std::vector<std::string>{"color"}).error(), "'-LAYER COLOR': the option needs a value.");
  EXPECT_EQ(parse_layer_ops(std::vector<std::string>{"Hide", "A"}).error(), "'-LAYER': unknown option 'Hide'.");
  EXPECT_EQ(parse_layer_ops(std::vector<std::string>{"Off", "A", "ON"}).error(),
            "'-LAYER ON': name the layer(s) it applies to.");
}

}  // namespace
}  // namespace orvo::ui::command_line
