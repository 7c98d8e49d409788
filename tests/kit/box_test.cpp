#include <kit/box.hpp>
#include <kit/type_tag.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Shape {
  virtual ~Shape() = default;
  virtual std::unique_ptr<Shape> clone_box() const = 0;
  virtual std::string name() const = 0;
};
struct Circle final : Shape {
  double r = 1.0;
  std::unique_ptr<Shape> clone_box() const override { return std::make_unique<Circle>(*this); }
  std::string name() const override { return "circle"; }
};

struct Record {
  std::vector<int> items;
  bool operator==(const Record&) const = default;
};

TEST(Box, CopyIsDeepAndIndependent) {
  kit::Box<Record> a(Record{{1, 2}});
  kit::Box<Record> b = a;
  b->items.push_back(3);
  EXPECT_EQ(a->items.size(), 2u);
  EXPECT_EQ(b->items.size(), 3u);
  EXPECT_FALSE(a == b);
  b->items.pop_back();
  EXPECT_TRUE(a == b);
}

TEST(Box, PolymorphicCopyDoesNotSlice) {
  kit::Box<Shape> a(std::unique_ptr<Shape>(std::make_unique<Circle>()));
  kit::Box<Shape> b = a;
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(b->name(), "circle");
}

TEST(TypeTag, DowncastChecksExactType) {
  Circle c;
  Record r;
  auto any = kit::AnyRef::of(c);
  EXPECT_EQ(any.downcast<Circle>(), &c);
  EXPECT_EQ(any.downcast<Record>(), nullptr);
  EXPECT_NE(kit::type_tag<Circle>(), kit::type_tag<Record>());
  EXPECT_EQ(kit::type_tag<const Circle&>(), kit::type_tag<Circle>());
  auto mut = kit::AnyMut::of(r);
  ASSERT_NE(mut.downcast<Record>(), nullptr);
  mut.downcast<Record>()->items.push_back(7);
  EXPECT_EQ(r.items.size(), 1u);
}

}  // namespace
