#include <orvo/ui/viewport/mesh/selection_overlay.hpp>

#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/document.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::viewport::mesh {
namespace {

namespace ent = cad::entities;

// A drawing of `n` short lines, the first `selected` of them selected.
void select_first(core::document::Document& doc, std::size_t selected) {
  doc.selection.clear();
  std::size_t i = 0;
  for (const auto& [id, e] : doc.entities()) {
    if (i++ < selected) doc.selection.insert(id);
  }
  ++doc.selection_generation;
}

TEST(SelectionOverlay, HugeSelectionsTintTheMeshAndLargeOnesGetOutlines) {
  core::document::Document doc("overlay");
  for (int i = 0; i < 6000; ++i) {
    doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), i, 0, i, 1));
  }
  struct Case {
    std::size_t selected;
    bool tint;
    std::size_t vertices;
  };
  // Everything, all but 20 and all but 21 of 6,000; a large and a small selection.
  for (const Case& c : {Case{6000, true, 0}, Case{5980, true, 0}, Case{5979, false, 5979 * 2}, Case{600, false, 1200},
                        Case{300, false, 0}, Case{0, false, 0}}) {
    SelectionOverlay overlay;
    select_first(doc, c.selected);
    EXPECT_TRUE(refresh_selection_overlay(overlay, doc, {}, 1, {}, true));
    EXPECT_EQ(overlay.select_all, c.tint) << c.selected;
    // The paint pass leaves the selection to the overlay exactly when the overlay marks all of it.
    EXPECT_EQ(overlay.covers_selection, c.tint || c.vertices != 0) << c.selected;
    ASSERT_TRUE(overlay.vertices);
    EXPECT_EQ(overlay.vertices->size(), c.vertices) << c.selected;
    if (!overlay.vertices->empty()) {
      EXPECT_EQ(overlay.vertices->front().color, kOverlaySelectionColor);
    }
  }
}

TEST(SelectionOverlay, RebuildsOnlyWhenItsInputsChange) {
  core::document::Document doc("overlay");
  for (int i = 0; i < 600; ++i) doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), i, 0, i, 1));
  select_first(doc, 600);
  SelectionOverlay overlay;
  ASSERT_TRUE(refresh_selection_overlay(overlay, doc, {}, 1, {100, 0}, true));
  const std::uint64_t serial = overlay.serial;
  // Vertices are relative to the mesh origin.
  EXPECT_FLOAT_EQ(overlay.vertices->front().x, -100.0f);
  EXPECT_FALSE(refresh_selection_overlay(overlay, doc, {}, 1, {100, 0}, true));
  EXPECT_EQ(overlay.serial, serial);
  // A set edited without advancing the generation is still noticed.
  doc.selection.erase(doc.entities().begin()->first);
  EXPECT_TRUE(refresh_selection_overlay(overlay, doc, {}, 1, {100, 0}, true));
  EXPECT_EQ(overlay.vertices->size(), 599u * 2);
  // A new mesh rebuilds; so does a preview, whose entities show in the preview colour.
  EXPECT_TRUE(refresh_selection_overlay(overlay, doc, {}, 2, {100, 0}, true));
  doc.selection.clear();
  const ent::EntityId previewed = doc.entities().begin()->first;
  EXPECT_TRUE(refresh_selection_overlay(overlay, doc, std::span(&previewed, 1), 2, {}, false));
  ASSERT_EQ(overlay.vertices->size(), 2u);
  EXPECT_EQ(overlay.vertices->front().color, kOverlayPreviewLight);
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
