// Dimension break gaps read from BREAKDATA objects: which point references count, which 330 names
// the dimension, several objects for one dimension, and a whole file opened end to end.

#include <orvo/cad/dxf/import/dimension_breaks.hpp>
#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/entities/dimension.hpp>

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace orvo::cad::dxf::import {
namespace {

namespace ent = cad::entities;
using Gaps = std::vector<std::pair<ent::Point2, ent::Point2>>;

tarsk::DxfObject break_data(std::vector<tarsk::RawPair> pairs) {
  tarsk::DxfObject o;
  o.object_type = "BREAKDATA";
  o.raw_pairs = std::move(pairs);
  return o;
}

std::vector<tarsk::RawPair> reference(std::optional<int> type, std::vector<std::string> xy) {
  std::vector<tarsk::RawPair> out{{100, "AcDbBreakPointRef"}};
  if (type) out.push_back({71, std::to_string(*type)});
  const int codes[] = {10, 20, 11, 21};
  for (std::size_t i = 0; i < xy.size(); ++i) out.push_back({codes[i], xy[i]});
  return out;
}

std::vector<tarsk::RawPair> operator+(std::vector<tarsk::RawPair> a, const std::vector<tarsk::RawPair>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(DimensionBreaks, PointReferencesBecomeGaps) {
  core::document::Document doc("breaks");
  const auto add_dimension = [&doc](std::string handle) {
    auto d = std::make_unique<ent::Dimension>(doc.next_entity_id());
    d->properties_mut().handle = std::move(handle);
    const ent::EntityId id = d->id();
    d->breaks = {{{9, 9}, {9, 9}}};  // replaced by the file's gaps
    doc.add_entity(std::move(d));
    return id;
  };
  const ent::EntityId first = add_dimension("1F"), second = add_dimension("2A"), untouched = add_dimension("3B");
  tarsk::ObjectTable objects;
  // A reactor 330 before the marker is not the dimension; type 0 and a reference missing its 21 add nothing.
  objects.add(break_data(std::vector<tarsk::RawPair>{{330, "2A"}, {100, "AcDbBreakData"}, {330, "1F"}, {330, "99"}} +
                         reference(2, {"1", "0", "2", "0"}) + reference(0, {"3", "0", "4", "0"}) +
                         reference(std::nullopt, {"5", "0", "6", "0"}) + reference(2, {"7", "0", "8"})));
  objects.add(break_data(std::vector<tarsk::RawPair>{{100, "acdbbreakdata"}, {330, " +1f "}} +
                         reference(2, {"10", "0", "11", "0"})));
  // Not numbers (nan included) leave the gap unset.
  objects.add(break_data(std::vector<tarsk::RawPair>{{100, "AcDbBreakData"}, {330, "2A"}} +
                         reference(2, {"nan", "0", "1", "0"}) + reference(2, {"x", "0", "1", "0"}) +
                         reference(2, {"0", "1", "0", "2"})));
  restore_dimension_breaks(objects, doc);
  const auto breaks_of = [&doc](ent::EntityId id) { return ent::entity_cast<ent::Dimension>(*doc.entity(id))->breaks; };
  EXPECT_EQ(breaks_of(first), (Gaps{{{1, 0}, {2, 0}}, {{5, 0}, {6, 0}}, {{10, 0}, {11, 0}}}));
  EXPECT_EQ(breaks_of(second), (Gaps{{{0, 1}, {0, 2}}}));
  EXPECT_EQ(breaks_of(untouched), (Gaps{{{9, 9}, {9, 9}}}));
}

// A file whose DIMENSION is interrupted by DIMBREAK: the dimension opens with its gap.
TEST(DimensionBreaks, AFileKeepsItsGaps) {
  const std::string text =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1018\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nDIMENSION\n  5\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbDimension\n"
      " 10\n0.0\n 20\n5.0\n 30\n0.0\n 70\n0\n100\nAcDbAlignedDimension\n"
      " 13\n0.0\n 23\n0.0\n 33\n0.0\n 14\n10.0\n 24\n0.0\n 34\n0.0\n100\nAcDbRotatedDimension\n"
      "  0\nENDSEC\n"
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nBREAKDATA\n  5\n40\n100\nAcDbBreakData\n330\n1F\n 90\n1\n"
      "100\nAcDbBreakPointRef\n 90\n0\n 71\n2\n 10\n4.0\n 20\n5.0\n 11\n6.0\n 21\n5.0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  talvern::test::TempDir dir;
  const auto path = dir / "dimbreak.dxf";
  talvern::test::write_file(path, text);
  auto r = import_dxf(path.string(), {});
  ASSERT_TRUE(r);
  const ent::Dimension* dim = nullptr;
  for (const auto& [id, e] : r->document.entities()) {
    if (const auto* d = ent::entity_cast<ent::Dimension>(*e)) dim = d;
  }
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->breaks, (Gaps{{{4, 5}, {6, 5}}}));
}

}  // namespace
}  // namespace orvo::cad::dxf::import
