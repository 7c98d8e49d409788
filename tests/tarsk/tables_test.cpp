// TABLES record readers.
#include "dxf_text.hpp"

#include <tarsk/reader/document_reader.hpp>

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;

template <class F>
auto read_record(const std::string& body, F read) {
  const std::string text = body + dxf({{0, "NEXT"}});
  auto reader = tarsk::make_ascii_reader(text);
  auto record = read(reader);
  auto next = reader.next_pair();
  EXPECT_EQ((*next)->value, "NEXT");   // the following code-0 pair is left for the caller
  return record;
}

TEST(TableReaders, LayerColourFlagsAndTransparency) {
  auto layer = read_record(dxf({{2, "Walls"}, {5, "1A"}, {62, "-300"}, {70, "5"}, {420, "255"}, {440, "5"},
                                {1001, "AcCmTransparency"}, {1071, "127"}, {999, "note"}}),
                           [](auto& r) { return tarsk::read_layer(r); });
  ASSERT_TRUE(layer.has_value());
  EXPECT_EQ(layer->handle, 0x1Au);
  EXPECT_FALSE(layer->on);
  EXPECT_EQ(layer->color, tarsk::Color(tarsk::color::Index{44}));
  EXPECT_TRUE(layer->frozen && layer->locked);
  EXPECT_EQ(layer->true_color, 255);
  EXPECT_EQ(layer->transparency, 127);
  EXPECT_EQ(layer->extra_codes, (std::vector<tarsk::RawPair>{{999, "note"}}));
}

TEST(TableReaders, EmptyLayerHasDefaults) {
  auto layer = read_record("", [](auto& r) { return tarsk::read_layer(r); });
  EXPECT_EQ(layer->linetype, "Continuous");
  EXPECT_EQ(layer->color, tarsk::Color(tarsk::color::Index{7}));
  EXPECT_TRUE(layer->on && layer->plottable);
}

TEST(TableReaders, StyleFamilyFromExtendedData) {
  auto style = read_record(dxf({{2, "S"}, {3, ""}, {1001, "ACAD"}, {1000, "Arial"}, {1071, "34"}}),
                           [](auto& r) { return tarsk::read_text_style(r); });
  EXPECT_EQ(style->font, "Arial");
  EXPECT_TRUE(style->extra_codes.empty());
}

TEST(TableReaders, LinetypeElements) {
  auto lt = read_record(dxf({{2, "DASH"}, {73, "2"}, {49, "5.0"}, {74, "2"}, {75, "0"}, {340, "11"}, {46, "0.5"},
                             {50, "0"}, {44, "-1"}, {45, "0.2"}, {9, "X"}, {49, "-2.5"}, {46, "bad"}}),
                        [](auto& r) { return tarsk::read_linetype(r); });
  ASSERT_TRUE(lt.has_value());
  ASSERT_EQ(lt->elements.size(), 2u);
  EXPECT_EQ(lt->elements[0].length, 5.0);
  EXPECT_EQ(lt->elements[0].style_handle, 0x11u);
  EXPECT_EQ(lt->elements[0].text, "X");
  EXPECT_EQ(lt->elements[1].length, -2.5);
  EXPECT_EQ(lt->elements[1].scale, 0.0);
  auto bad = read_record(dxf({{73, "x"}}), [](auto& r) { return tarsk::read_linetype(r); });
  EXPECT_FALSE(bad.has_value());
}

TEST(TableReaders, DimStyleHandleAndSeparator) {
  auto ds = read_record(dxf({{2, "D"}, {105, "2A"}, {5, "ARROW"}, {278, "44"}, {41, "3.5"}, {271, "2"}}),
                        [](auto& r) { return tarsk::read_dimstyle(r); });
  EXPECT_EQ(ds->handle, 0x2Au);
  EXPECT_EQ(ds->dimblk, "ARROW");
  EXPECT_EQ(ds->dimdsep, U',');
  EXPECT_EQ(ds->dimasz, 3.5);
  EXPECT_EQ(ds->dimdec, 2);
  EXPECT_EQ(ds->text_style, "STANDARD");
}

TEST(TableReaders, ViewRecordsStartFromTheirDefaults) {
  auto vport = read_record(dxf({{2, "*ACTIVE"}}), [](auto& r) { return tarsk::read_vport(r); });
  ASSERT_TRUE(vport.has_value());
  EXPECT_EQ(vport->upper_right.x, 1.0);
  EXPECT_EQ(vport->snap_spacing.y, 10.0);
  EXPECT_EQ(vport->grid_spacing.x, 10.0);
  EXPECT_EQ(vport->view_direction, (tarsk::Point3D{0, 0, 1}));
  EXPECT_EQ(vport->view_height, 200.0);
  EXPECT_EQ(vport->lens_length, 50.0);
  EXPECT_EQ(vport->circle_zoom, 100);
  EXPECT_EQ(vport->fast_zoom, 1);
  EXPECT_EQ(vport->ucs_icon, 3);
  auto view = read_record(dxf({{2, "V"}, {30, "4"}, {21, "1"}}), [](auto& r) { return tarsk::read_view(r); });
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->view_height, 100.0);
  EXPECT_EQ(view->view_width, 100.0);
  EXPECT_EQ(view->view_direction, (tarsk::Point3D{0, 1, 1}));
  EXPECT_EQ(view->extra_codes, (std::vector<tarsk::RawPair>{{30, "4"}}));
  auto ucs = read_record(dxf({{2, "U"}}), [](auto& r) { return tarsk::read_ucs(r); });
  EXPECT_EQ(ucs->x_axis, (tarsk::Point3D{1, 0, 0}));
  EXPECT_EQ(ucs->y_axis, (tarsk::Point3D{0, 1, 0}));
  auto bad = read_record(dxf({{2, "V"}, {40, "tall"}}), [](auto& r) { return tarsk::read_view(r); });
  EXPECT_FALSE(bad.has_value());
}

TEST(TableReaders, NamesAreTrimmedLikeTheReferencesToThem) {
  // Entities name their layer trimmed, so the records must be keyed the same way.
  auto layer = read_record(dxf({{2, "  Walls  "}, {6, " DASHED "}}), [](auto& r) { return tarsk::read_layer(r); });
  EXPECT_EQ(layer->name, "Walls");
  EXPECT_EQ(layer->linetype, "DASHED");
  EXPECT_EQ(read_record(dxf({{2, " *Active "}}), [](auto& r) { return tarsk::read_vport(r); })->name, "*Active");
  EXPECT_EQ(read_record(dxf({{2, "Top "}}), [](auto& r) { return tarsk::read_view(r); })->name, "Top");
  EXPECT_EQ(read_record(dxf({{2, "Front "}}), [](auto& r) { return tarsk::read_ucs(r); })->name, "Front");
  EXPECT_EQ(read_record(dxf({{2, "DASHED "}}), [](auto& r) { return tarsk::read_linetype(r); })->name, "DASHED");
  EXPECT_EQ(read_record(dxf({{2, "Notes "}}), [](auto& r) { return tarsk::read_text_style(r); })->name, "Notes");
  auto ds = read_record(dxf({{2, "ISO-25 "}, {3, " mm"}}), [](auto& r) { return tarsk::read_dimstyle(r); });
  EXPECT_EQ(ds->name, "ISO-25");
  EXPECT_EQ(ds->dimpost, " mm");   // a suffix keeps its leading blank

  const std::string text = tarsk_test::section(
      "TABLES", dxf({{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "Walls "}, {62, "1"}, {0, "ENDTAB"}})) +
      tarsk_test::section("ENTITIES", dxf({{0, "LINE"}, {8, "Walls"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}})) +
      dxf({{0, "EOF"}});
  auto doc = tarsk::read_dxf_text(text);
  ASSERT_TRUE(doc) << doc.error().to_string();
  EXPECT_TRUE(doc->document.layers.contains("Walls"));
  EXPECT_FALSE(doc->document.layers.contains("Walls "));
}

TEST(TableReaders, BlankFontTakesTheFamilyAndPaddedTransparencyCounts) {
  auto style = read_record(dxf({{2, "S"}, {3, "  "}, {1001, "ACAD"}, {1000, "Arial"}}),
                           [](auto& r) { return tarsk::read_text_style(r); });
  EXPECT_EQ(style->font, "Arial");
  auto layer = read_record(dxf({{2, "L"}, {430, " RAL 9010 "}, {1001, "AcCmTransparency"}, {1071, " 33554534 "}}),
                           [](auto& r) { return tarsk::read_layer(r); });
  EXPECT_EQ(layer->color_name, "RAL 9010");
  EXPECT_EQ(layer->transparency, 33554534);
  EXPECT_TRUE(layer->extra_codes.empty());
}

}  // namespace
