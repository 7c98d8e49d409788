// Centre marks kept on their circles after edits.

#include <orvo/core/document/center_marks.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/circle.hpp>

#include <gtest/gtest.h>

namespace orvo::core::document {
namespace {

namespace ent = cad::entities;

struct Marked {
  Document doc{"d"};
  ent::EntityId circle, mark;
  explicit Marked(double radius = 5.0) {
    circle = doc.next_entity_id();
    doc.add_entity(std::make_unique<ent::Circle>(circle, 10.0, 20.0, radius));
    mark = doc.next_entity_id();
    auto m = std::make_unique<ent::CenterMark>(mark, ent::Point2{10, 20}, radius, 1.0, 1.0, true);
    m->associated = circle;
    doc.add_entity(std::move(m));
  }
  const ent::CenterMark& m() const { return *ent::entity_cast<ent::CenterMark>(*doc.entity(mark)); }
  ent::Circle& c() { return *ent::entity_cast<ent::Circle>(*doc.entity_mut(circle)); }
};

TEST(CenterMarks, FollowTheirCircle) {
  Marked d;
  d.c().center = {30, 40};
  d.c().radius = 7;
  const auto epoch = d.doc.epoch();
  update_center_marks(d.doc);
  EXPECT_EQ(d.m().center, (ent::Point2{30, 40}));
  EXPECT_EQ(d.m().size, 7.0);
  EXPECT_GT(d.doc.epoch(), epoch);
  // Nothing to follow: the epoch stays.
  const auto settled = d.doc.epoch();
  update_center_marks(d.doc);
  EXPECT_EQ(d.doc.epoch(), settled);
}

TEST(CenterMarks, AMarkMovedByTheUserStaysUntilItsCircleReturns) {
  Marked d;
  ent::CenterMark& m = *ent::entity_cast<ent::CenterMark>(*d.doc.entity_mut(d.mark));
  m.translate(5, 0);
  ASSERT_TRUE(m.detached);
  update_center_marks(d.doc);
  EXPECT_EQ(d.m().center, (ent::Point2{15, 20}));
  d.c().center = {15, 20};
  update_center_marks(d.doc);
  EXPECT_FALSE(d.m().detached);
  d.c().center = {0, 0};
  update_center_marks(d.doc);
  EXPECT_EQ(d.m().center, (ent::Point2{0, 0}));
}

TEST(CenterMarks, FoundAgainByHandleOrLeftAlone) {
  // A stale id with a valid handle: re-associated and moved on.
  Marked d;
  ent::Circle& c = d.c();
  c.properties_mut().handle = "2A";
  c.center = {1, 2};
  ent::CenterMark& m = *ent::entity_cast<ent::CenterMark>(*d.doc.entity_mut(d.mark));
  m.associated = ent::EntityId{999};
  m.associated_handle = "2A";
  update_center_marks(d.doc);
  EXPECT_EQ(d.m().associated, d.circle);
  EXPECT_EQ(d.m().center, (ent::Point2{1, 2}));

  // Its circle erased and no handle; a zero-radius circle: the mark stays.
  Marked gone;
  gone.doc.remove_entity(gone.circle);
  update_center_marks(gone.doc);
  EXPECT_EQ(gone.m().center, (ent::Point2{10, 20}));
  Marked zero(0.0);
  zero.c().center = {50, 50};
  update_center_marks(zero.doc);
  EXPECT_EQ(zero.m().center, (ent::Point2{10, 20}));
}

}  // namespace
}  // namespace orvo::core::document
