// Folding the follower MTEXTs of a multi-column text back into their head.

#include <orvo/cad/dwg/mtext_columns.hpp>
#include <orvo/cad/entities/mtext.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace dwg = orvo::cad::dwg;
namespace ent = orvo::cad::entities;
using orvo::core::document::Document;

ent::XDataValue text(std::string s) { return {1000, std::move(s)}; }
ent::XDataValue handle(std::string h) { return {1005, std::move(h)}; }
ent::XDataValue number(std::int16_t n) { return {1070, n}; }

ent::EntityId add_mtext(Document& doc, std::uint64_t id, const char* handle_text, std::string content,
                        std::vector<ent::XDataGroup> xdata = {}) {
  auto m = std::make_unique<ent::MText>(ent::EntityId{id}, ent::Point2{100, 50}, 2.5, std::move(content));
  m->properties_mut().handle = handle_text;
  m->properties_mut().xdata = std::move(xdata);
  doc.add_entity(std::move(m));
  return ent::EntityId{id};
}

std::vector<ent::XDataGroup> head_xdata(std::vector<std::string> followers) {
  ent::XDataGroup acad{"ACAD", {text("ACAD_MTEXT_COLUMN_INFO_BEGIN"), number(75), number(2), text("ACAD_MTEXT_COLUMN_INFO_END"),
                                text("ACAD_MTEXT_COLUMNS_BEGIN")}};
  for (std::string& f : followers) acad.values.push_back(handle(std::move(f)));
  acad.values.push_back(text("ACAD_MTEXT_COLUMNS_END"));
  return {acad, ent::XDataGroup{"OTHER", {text("kept")}}};
}

const ent::MText& mtext(const Document& doc, ent::EntityId id) { return *ent::entity_cast<ent::MText>(*doc.entity(id)); }

TEST(MTextColumns, FollowersJoinTheirHeadInOrderAndLeaveTheDocument) {
  Document doc("columns");
  const auto head = add_mtext(doc, 1, "2A", "one ", head_xdata({"2B", "2c"}));
  const auto a = add_mtext(doc, 2, "2B", "two ");
  const auto b = add_mtext(doc, 3, "2C", "three");
  const auto other = add_mtext(doc, 4, "30", "alone");
  EXPECT_EQ(dwg::merge_mtext_columns(doc), 1u);
  EXPECT_EQ(mtext(doc, head).content, "one two three");
  EXPECT_EQ(doc.entity(a), nullptr);
  EXPECT_EQ(doc.entity(b), nullptr);
  EXPECT_EQ(mtext(doc, other).content, "alone");
  // The markers are gone, the "ACAD" block with them; other applications keep theirs.
  const auto& xdata = doc.entity(head)->properties().xdata;
  ASSERT_EQ(xdata.size(), 1u);
  EXPECT_EQ(xdata.front().app_name, "OTHER");
}

TEST(MTextColumns, AHeadWithAnUnresolvedFollowerStaysAsItIs) {
  Document doc("columns");
  const auto head = add_mtext(doc, 1, "2A", "one ", head_xdata({"2B", "99"}));
  const auto a = add_mtext(doc, 2, "2B", "two ");
  EXPECT_EQ(dwg::merge_mtext_columns(doc), 0u);
  EXPECT_EQ(mtext(doc, head).content, "one ");
  EXPECT_NE(doc.entity(a), nullptr);
  EXPECT_EQ(dwg::mtext_column_handles(doc.entity(head)->properties().xdata), (std::vector<std::uint64_t>{0x2B, 0x99}));
}

TEST(MTextColumns, AttachmentMovesTheHeadAndColumnsSetTheWidth) {
  struct Case {
    std::uint8_t attachment;
    std::uint8_t column_type;
    double moved_x;
    double width;
  };
  // Three columns of width 10 with gutters of 2.
  const Case cases[] = {{1, 1, 0, 34}, {4, 1, 0, 34}, {2, 1, 12, 34}, {8, 1, 12, 34}, {3, 1, 24, 34}, {9, 1, 24, 34}, {3, 0, 24, 5}};
  for (const Case& c : cases) {
    Document doc("columns");
    const auto head = add_mtext(doc, 1, "2A", "a", head_xdata({"2B"}));
    add_mtext(doc, 2, "2B", "b");
    auto* m = ent::entity_cast<ent::MText>(*doc.entity_mut(head));
    m->attachment = c.attachment;
    m->column_type = c.column_type;
    m->column_count = 3;
    m->column_width = 10;
    m->column_gutter = 2;
    m->width = 5;
    ASSERT_EQ(dwg::merge_mtext_columns(doc), 1u);
    EXPECT_DOUBLE_EQ(mtext(doc, head).position.x, 100 + c.moved_x) << int(c.attachment);
    EXPECT_DOUBLE_EQ(mtext(doc, head).position.y, 50) << int(c.attachment);
    EXPECT_DOUBLE_EQ(mtext(doc, head).width, c.width) << int(c.attachment) << " type " << int(c.column_type);
  }
  // Turned a quarter: the move runs along the text direction.
  Document doc("columns");
  const auto head = add_mtext(doc, 1, "2A", "a", head_xdata({"2B"}));
  add_mtext(doc, 2, "2B", "b");
  auto* m = ent::entity_cast<ent::MText>(*doc.entity_mut(head));
  m->attachment = 3;
  m->column_count = 3;
  m->column_width = 10;
  m->column_gutter = 2;
  m->rotation = 90;
  ASSERT_EQ(dwg::merge_mtext_columns(doc), 1u);
  EXPECT_NEAR(mtext(doc, head).position.x, 100, 1e-9);
  EXPECT_NEAR(mtext(doc, head).position.y, 74, 1e-9);
}

TEST(MTextColumns, StrippingTheMarkers) {
  struct Case {
    const char* name;
    std::vector<ent::XDataValue> values;
    std::vector<ent::XDataValue> kept;
  };
  const Case cases[] = {
      {"an end without a begin goes alone", {text("a"), text("ACAD_MTEXT_COLUMNS_END"), text("b")}, {text("a"), text("b")}},
      {"a begin without an end takes the rest", {text("a"), text("ACAD_MTEXT_COLUMN_INFO_BEGIN"), number(1), text("b")}, {text("a")}},
      {"both ranges", {text("ACAD_MTEXT_COLUMN_INFO_BEGIN"), number(1), text("ACAD_MTEXT_COLUMN_INFO_END"), text("x"),
                       text("ACAD_MTEXT_COLUMNS_BEGIN"), handle("2B"), text("ACAD_MTEXT_COLUMNS_END")}, {text("x")}},
  };
  for (const Case& c : cases) {
    std::vector<ent::XDataGroup> xdata{{"ACAD", c.values}, {"EMPTY", {}}, {"APP", {text("ACAD_MTEXT_COLUMNS_BEGIN")}}};
    dwg::strip_mtext_column_xdata(xdata);
    // Empty blocks go; markers of another application are neither read nor removed.
    ASSERT_EQ(xdata.size(), c.kept.empty() ? 1u : 2u) << c.name;
    if (!c.kept.empty()) {
      EXPECT_EQ(xdata.front().values, c.kept) << c.name;
    }
    EXPECT_EQ(xdata.back().app_name, "APP") << c.name;
  }
  // Only "ACAD" lists followers.
  EXPECT_TRUE(dwg::mtext_column_handles({{"acad", {text("ACAD_MTEXT_COLUMNS_BEGIN"), handle("2B")}}}).empty());
}

}  // namespace
