#include <orvo/cad/entities/mtext_runs.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::entities {
namespace {

namespace op = core::paint::op;

TEST(SplitRunsIntoWords, WordsKeepTheirTrailingSpace) {
  MTextRun bold;
  bold.bold = true;
  const auto texts = [&](std::string text) {
    bold.text = std::move(text);
    std::vector<std::string> out;
    for (const MTextRun& r : split_runs_into_words(std::span<const MTextRun>(&bold, 1))) {
      EXPECT_TRUE(r.bold);
      out.push_back(r.text);
    }
    return out;
  };
  EXPECT_EQ(texts("  first second"), (std::vector<std::string>{"  first ", "second"}));
  EXPECT_EQ(texts("   "), (std::vector<std::string>{"   "}));
  EXPECT_EQ(texts(""), (std::vector<std::string>{""}));
  EXPECT_EQ(texts("a\u3000b"), (std::vector<std::string>{"a\u3000", "b"}));
}

TEST(RunDecorations, LinesAtTheirHeightsAndNoneForAnEmptySpan) {
  MTextRun run;
  run.underline = run.overline = run.strikethrough = true;
  core::paint::RecordingPainter p;
  RunDecorationContext ctx;
  ctx.run = &run;
  ctx.painter = &p;
  ctx.color = {1, 2, 3, 255};
  ctx.baseline_y = 100;
  ctx.height = 10;
  paint_run_decorations(ctx, 5, 5);
  EXPECT_TRUE(p.ops().empty());
  paint_run_decorations(ctx, 5, 25);
  ASSERT_EQ(p.ops().size(), 3u);
  const float ys[] = {101.5f, 88.5f, 95.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& line = std::get<op::Line>(p.ops()[i]);
    EXPECT_FLOAT_EQ(line.a.y, ys[i]);
    EXPECT_FLOAT_EQ(line.b.x, 25.0f);
    EXPECT_FLOAT_EQ(line.stroke.width, 1.2f);
  }
  // Turned a quarter about (5, 100): the underline runs down the screen.
  core::paint::RecordingPainter q;
  ctx.painter = &q;
  ctx.rotated = true;
  ctx.pivot_x = 5;
  ctx.pivot_y = 100;
  ctx.cos = 0;
  ctx.sin = 1;
  run.overline = run.strikethrough = false;
  paint_run_decorations(ctx, 5, 25);
  const auto& turned = std::get<op::Line>(q.ops()[0]);
  EXPECT_NEAR(turned.b.x, 5.0f - 1.5f, 1e-5);
  EXPECT_NEAR(turned.b.y, 120.0f, 1e-5);
}

}  // namespace
}  // namespace orvo::cad::entities
