#include "headless_app.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orvo::ui::app::test {
namespace {

TEST(DroppedFiles, OnlyDxfNamesCount) {
  EXPECT_TRUE(has_dxf_extension("/a/B.DXF"));
  EXPECT_TRUE(has_dxf_extension("x.tar.dxf"));
  EXPECT_FALSE(has_dxf_extension("/a/.dxf"));
  EXPECT_FALSE(has_dxf_extension("drawing.dwg"));
  EXPECT_FALSE(has_dxf_extension(".."));
  EXPECT_FALSE(has_dxf_extension("dxf"));
}

TEST(DroppedFiles, DroppedDrawingOpensAndBecomesActive) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/2000_entities-2d.dxf");
  HeadlessApp h;
  h.start();
  gui::Event drop;
  drop.kind = gui::Event::Kind::Drop;
  drop.paths = {dxf, "notes.txt"};
  h.push(std::move(drop));
  h.frame();
  for (int i = 0; i < 600 && h.app().loads.in_progress(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    h.frame();
  }
  h.frame();
  const auto docs = h.app().documents->read();
  ASSERT_EQ(docs->documents.size(), 2u);
  EXPECT_EQ(docs->active, 1u);
  EXPECT_EQ(docs->active_document()->entities().size(), 9u);
  EXPECT_EQ(h.app().recent_files.front(), dxf);
}

}  // namespace
}  // namespace orvo::ui::app::test
