// The load-time refresh of a document and the registries the import fills.

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/field.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/spline_overview.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace ent = orvo::cad::entities;
using orvo::core::document::Document;

TEST(LoadRefresh, RegisterAppidFirstTrimmedFormOfANameStays) {
  Document doc("d");
  doc.register_appid("  MyApp ");
  doc.register_appid("MYAPP");
  doc.register_appid("   ");
  ASSERT_EQ(doc.registered_appids.size(), 1u);
  EXPECT_EQ(doc.registered_appids.at("MYAPP"), "MyApp");
}

TEST(LoadRefresh, FieldContextOnlyForCompleteFieldCodes) {
  orvo::cad::field::set_current_context(std::nullopt);
  Document doc("d");
  doc.add_entity(std::make_unique<ent::Text>(ent::EntityId{1}, "50%<off", ent::Point2{0, 0}, 1.0));
  doc.update_fields();
  EXPECT_FALSE(orvo::cad::field::current_context().has_value());
  EXPECT_TRUE(doc.render_cache_valid());

  doc.add_entity(std::make_unique<ent::Text>(ent::EntityId{2}, "%<\\AcVar Date>%", ent::Point2{0, 0}, 1.0));
  doc.update_fields();
  EXPECT_TRUE(orvo::cad::field::current_context().has_value());
  orvo::cad::field::set_current_context(std::nullopt);
}

TEST(LoadRefresh, SplineOverviewToleranceForVeryLargeDrawings) {
  Document doc("d");
  for (std::uint64_t i = 1; i < 50'000; ++i) {
    doc.insert_loaded(std::make_unique<ent::Point>(ent::EntityId{i}, static_cast<double>(i % 300), static_cast<double>(i % 400)));
  }
  doc.update_fields();
  EXPECT_EQ(orvo::core::document::spline_overview_tolerance(), 0.0);
  doc.insert_loaded(std::make_unique<ent::Point>(ent::EntityId{50'000}, 0.0, 0.0));
  doc.update_fields();
  const auto ext = doc.compute_extents();
  ASSERT_TRUE(ext.has_value());
  const double diagonal = std::hypot(ext->max.x - ext->min.x, ext->max.y - ext->min.y);
  EXPECT_DOUBLE_EQ(orvo::core::document::spline_overview_tolerance(), 3.3e-5 * diagonal);
  orvo::core::document::set_spline_overview_tolerance(0.0);
}

TEST(DocumentExtents, CountedEntitiesAndTheFarOutlierGuard) {
  Document empty("e");
  EXPECT_FALSE(empty.compute_extents().has_value());

  Document doc("d");
  doc.settings.extmin = {0, 0};
  doc.settings.extmax = {100, 100};
  doc.add_entity(std::make_unique<ent::Point>(ent::EntityId{1}, 0, 0));
  doc.add_entity(std::make_unique<ent::Point>(ent::EntityId{2}, 50, 50));
  doc.add_entity(std::make_unique<ent::Point>(ent::EntityId{3}, 1e9, 0));
  auto blank = std::make_unique<ent::Text>(ent::EntityId{4}, "   ", ent::Point2{-1e9, 0}, 1.0);
  doc.add_entity(std::move(blank));
  auto three = doc.compute_extents();
  ASSERT_TRUE(three.has_value());
  EXPECT_EQ(three->max.x, 1e9);  // three boxes: no guard
  EXPECT_EQ(three->min.x, 0.0);  // the blank text does not count

  doc.add_entity(std::make_unique<ent::Point>(ent::EntityId{5}, 10, 10));
  doc.update_fields();  // the cache path must agree with the entity path
  auto four = doc.compute_extents();
  ASSERT_TRUE(four.has_value());
  EXPECT_EQ(four->max.x, 100.0);  // four boxes spanning 1e9 against stored extents of 100
}

}  // namespace

namespace {

TEST(DocumentExtents, SheetViewportAndEmptyBlockReferencesDoNotCount) {
  Document doc("d");
  doc.add_entity(std::make_unique<ent::Point>(ent::EntityId{1}, 0, 0));
  doc.add_entity(std::make_unique<ent::Point>(ent::EntityId{2}, 1, 1));
  auto sheet = std::make_unique<ent::ViewportEntity>(ent::EntityId{3}, ent::Point2{500, 500}, 100, 100);
  sheet->viewport_id = 1;
  doc.add_entity(std::move(sheet));
  doc.blocks["EMPTY"].name = "EMPTY";
  doc.add_entity(std::make_unique<ent::Insert>(ent::EntityId{4}, "EMPTY", -900, -900));
  auto ext = doc.compute_extents();
  ASSERT_TRUE(ext.has_value());
  EXPECT_EQ(ext->min, (ent::Point2{0, 0}));
  EXPECT_EQ(ext->max, (ent::Point2{1, 1}));

  auto other = std::make_unique<ent::ViewportEntity>(ent::EntityId{5}, ent::Point2{10, 10}, 2, 2);
  other->viewport_id = 2;
  doc.add_entity(std::move(other));
  EXPECT_GT(doc.compute_extents()->max.x, 1.0);
}

}  // namespace
