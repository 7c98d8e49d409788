#include <orvo/ui/viewport/gpu/world_mesh_gpu.hpp>
#include <orvo/ui/viewport/gpu/world_mesh_resources.hpp>
#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/gpu_cache.hpp>
#include <orvo/ui/viewport/mesh/mesh_append.hpp>

#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/platform/gpu/gl.hpp>
#include <orvo/platform/gpu/offscreen.hpp>
#include <orvo/platform/gpu/render_target.hpp>
#include <orvo/ui/viewport/paint/frame_handoff.hpp>

#include <support/xvfb.hpp>

#include <kit/env.hpp>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace orvo::ui::viewport::gpu {
namespace {

namespace ent = cad::entities;

// A hidden 3.3 core context on the test's own Xvfb display, with Mesa's software renderer.
class GlContext : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!talvern::test::find_xvfb()) GTEST_SKIP() << "Xvfb is not installed; GPU tests need a virtual display";
    auto display = talvern::test::XvfbDisplay::start(320, 240);
    ASSERT_TRUE(display) << display.error();
    xvfb_.emplace(std::move(*display));
    ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("LP_NUM_THREADS", "2", 1);
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(64, 64, "world mesh test", nullptr, nullptr);
    ASSERT_NE(window_, nullptr) << "no OpenGL 3.3 core context";
    glfwMakeContextCurrent(window_);
  }
  void TearDown() override {
    if (window_) glfwDestroyWindow(window_);
    if (xvfb_) glfwTerminate();
  }

  std::optional<talvern::test::XvfbDisplay> xvfb_;
  GLFWwindow* window_ = nullptr;
};

TEST_F(GlContext, AllPipelinesCompileForBothTargetKinds) {
  for (Framebuffer target : {Framebuffer::Gamma, Framebuffer::Linear}) {
    auto pipelines = WorldMeshPipelines::create(target);
    ASSERT_TRUE(pipelines) << pipelines.error();
    for (std::size_t i = 0; i < kPipelineCount; ++i) EXPECT_NE(pipelines->program(static_cast<PipelineId>(i)), 0u);
    const std::vector<std::string>& labels = pipelines->labels();
    for (const char* want : {"orvo_world_mesh_line_pipeline", "orvo_world_mesh_hair_pipeline_depth_vao",
                             "orvo_world_mesh_face_pipeline_xray", "orvo_world_mesh_rendered_pl"}) {
      EXPECT_NE(std::find(labels.begin(), labels.end(), want), labels.end()) << want;
    }
  }
  EXPECT_EQ(pipeline_label(PipelineId::FaceRendered), "orvo_world_mesh_face_pipeline_rendered");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct Rgba {
  int r, g, b, a;
};
Rgba probe(const std::vector<std::uint8_t>& px, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t{y} * width + x) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

TEST_F(GlContext, SmallDrawingLandsOnItsPixels) {
  core::document::Document doc("gpu");
  auto red = std::make_unique<ent::Line>(doc.next_entity_id(), -80, 0, 80, 0);
  red->properties_mut().color = ent::ColorRgb{255, 0, 0};
  doc.add_entity(std::move(red));
  std::vector<ent::PolylineVertex> band{{-80, 40, 0, 10, 10}, {80, 40, 0, 10, 10}};
  auto green = std::make_unique<ent::Polyline>(doc.next_entity_id(), band, false);
  green->properties_mut().color = ent::ColorRgb{0, 255, 0};
  doc.add_entity(std::move(green));
  auto blue = std::make_unique<ent::Line>(doc.next_entity_id(), -80, -40, 80, -40);
  blue->properties_mut().color = ent::ColorRgb{0, 0, 255};
  blue->properties_mut().lineweight = 0.5f;  // 5 px: a thick stroke of half width 2.5
  doc.add_entity(std::move(blue));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const mesh::WorldMesh m = mesh::build_world_mesh(doc, {.lineweight_scale = 1.0f, .show_lineweights = true});
  ASSERT_FALSE(m.thick.empty());
  ASSERT_FALSE(m.fill_pieces.empty());

  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  gpu->upload(m);
  platform::gpu::RenderTarget target;
  ASSERT_TRUE(target.ensure(200, 200, 1, "world_mesh_test"));
  target.bind();
  const float black[4] = {0, 0, 0, 1};
  target.clear(black);
  gpu->draw({.view_center = {0, 0}, .zoom = 1.0, .width_px = 200, .height_px = 200});
  target.resolve();
  const std::vector<std::uint8_t> px = target.read_rgba();
  ASSERT_EQ(px.size(), 200u * 200u * 4u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The red hairline at y = 0 lies on the boundary of rows 99 and 100.
  const int red_ink = std::max(probe(px, 200, 130, 99).r, probe(px, 200, 130, 100).r);
  EXPECT_GT(red_ink, 100);
  EXPECT_LE(probe(px, 200, 130, 90).r, 2);
  // The green band covers rows 55..64 (y = 40 +- 5).
  EXPECT_EQ(probe(px, 200, 100, 60).g, 255);
  EXPECT_LE(probe(px, 200, 100, 70).g, 2);
  // The blue stroke around row 140 is 5 points wide.
  EXPECT_GE(probe(px, 200, 100, 140).b, 250);
  EXPECT_LE(probe(px, 200, 100, 146).b, 2);
  // Corners keep the clear colour; nothing is drawn past the line ends (x = 20 +- 80 ... 180).
  EXPECT_EQ(probe(px, 200, 1, 1).r + probe(px, 200, 1, 1).g + probe(px, 200, 1, 1).b, 0);
  EXPECT_LE(probe(px, 200, 190, 100).r, 2);
}

// A drawing with block references (one turned, with ByBlock members) and a solid hatch: the block
// contents land at their places in the references' colours.
TEST_F(GlContext, BlockContentsAndHatchesLandOnTheirPixels) {
  core::document::Document doc("blocks");
  core::document::BlockDefinition door;
  door.name = "DOOR";
  core::document::block::Line post;
  post.start = {0, 0};
  post.end = {0, 40};
  post.color = 1;  // red whatever the reference
  core::document::block::Line sill;
  sill.start = {0, 0};
  sill.end = {40, 0};
  sill.color = 0;  // ByBlock
  door.entities = {post, sill};
  doc.blocks["DOOR"] = std::move(door);
  auto first = std::make_unique<ent::Insert>(doc.next_entity_id(), "DOOR", -60, -20);
  first->properties_mut().color = ent::ColorRgb{0, 255, 0};
  doc.add_entity(std::move(first));
  auto turned = std::make_unique<ent::Insert>(doc.next_entity_id(), "DOOR", 40, 20);
  turned->rotation = 90;
  turned->properties_mut().color = ent::ColorRgb{255, 255, 0};
  doc.add_entity(std::move(turned));
  auto hatch = std::make_unique<ent::Hatch>(doc.next_entity_id(), "SOLID");
  ent::HatchLoop loop;
  loop.vertices = {{-20, 40, 0}, {-10, 40, 0}, {-10, 50, 0}, {-20, 50, 0}};
  loop.path_type = 1;
  hatch->loops.push_back(loop);
  hatch->refresh_bounds();
  hatch->properties_mut().color = ent::ColorRgb{0, 0, 255};
  doc.add_entity(std::move(hatch));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const mesh::WorldMesh m = mesh::build_world_mesh(doc, {});

  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  gpu->upload(m);
  platform::gpu::RenderTarget target;
  ASSERT_TRUE(target.ensure(200, 200, 1, "block_test"));
  target.bind();
  const float black[4] = {0, 0, 0, 1};
  target.clear(black);
  gpu->draw({.view_center = {0, 0}, .zoom = 1.0, .width_px = 200, .height_px = 200});
  target.resolve();
  const std::vector<std::uint8_t> px = target.read_rgba();
  ASSERT_EQ(px.size(), 200u * 200u * 4u);
  const auto ink = [&](std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1, auto channel) {
    int best = 0;
    for (std::uint32_t y = y0; y <= y1; ++y) {
      for (std::uint32_t x = x0; x <= x1; ++x) best = std::max(best, channel(probe(px, 200, x, y)));
    }
    return best;
  };
  const auto red = [](Rgba c) { return c.g < 60 ? c.r : 0; };
  const auto green = [](Rgba c) { return c.r < 60 ? c.g : 0; };
  const auto yellow = [](Rgba c) { return std::min(c.r, c.g) - c.b; };
  // First reference: its red post at x = -60 (column 40), its sill in the reference's green.
  EXPECT_GT(ink(39, 40, 95, 105, red), 100);
  EXPECT_GT(ink(55, 65, 119, 120, green), 100);
  // Turned reference: the post runs left along y = 20 (row 80), the sill up along x = 40 (column 140).
  EXPECT_GT(ink(115, 125, 79, 80, red), 100);
  EXPECT_GT(ink(139, 140, 50, 60, yellow), 100);
  EXPECT_LE(ink(139, 140, 90, 100, yellow), 2);  // nothing below the turned reference's point
  // The solid hatch fills its square.
  EXPECT_EQ(probe(px, 200, 85, 55).b, 255);
  EXPECT_LE(probe(px, 200, 95, 55).b, 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlContext, PatchedLineMovesOnScreen) {
  core::document::Document doc("patch");
  auto line = std::make_unique<ent::Line>(doc.next_entity_id(), -80, 0, 80, 0);
  const cad::entities::EntityId id = line->id();
  doc.add_entity(std::move(line));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const mesh::WorldMesh m = mesh::build_world_mesh(doc, {});
  mesh::InstalledWorldMesh installed;
  mesh::WorldMeshFrameData frame;
  mesh::upload_world_mesh(installed, frame, m);

  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  platform::gpu::RenderTarget target;
  ASSERT_TRUE(target.ensure(200, 200, 1, "world_mesh_patch_test"));
  const auto render = [&] {
    gpu->prepare(frame, installed.draw_ranges);
    target.bind();
    const float black[4] = {0, 0, 0, 1};
    target.clear(black);
    gpu->draw({.view_center = {0, 0}, .zoom = 1.0, .width_px = 200, .height_px = 200});
    target.resolve();
    return target.read_rgba();
  };
  std::vector<std::uint8_t> px = render();
  EXPECT_GT(std::max(probe(px, 200, 100, 99).r, probe(px, 200, 100, 100).r), 100);

  // Same vertex count: an in-place patch; then dashed: blanked slice plus an append.
  static_cast<ent::Line*>(doc.entity_mut(id))->start = {-80, 30};
  static_cast<ent::Line*>(doc.entity_mut(id))->end = {80, 30};
  doc.update_render_cache_entity(id);
  ASSERT_EQ(mesh::patch_world_vbo_entity(installed, frame, doc, id), mesh::PatchKind::InPlace);
  px = render();
  EXPECT_LE(std::max(probe(px, 200, 100, 99).r, probe(px, 200, 100, 100).r), 2);
  EXPECT_GT(std::max(probe(px, 200, 100, 69).r, probe(px, 200, 100, 70).r), 100);

  static_cast<ent::Line*>(doc.entity_mut(id))->start = {-80, -30};
  static_cast<ent::Line*>(doc.entity_mut(id))->end = {80, -30};
  doc.entity_mut(id)->properties_mut().linetype_pattern = ent::LinePattern{ent::LinePatternKind::Custom, {20, -20}};
  doc.update_render_cache_entity(id);
  ASSERT_EQ(mesh::patch_world_vbo_entity(installed, frame, doc, id), mesh::PatchKind::DeadRangeAndAppend);
  px = render();
  EXPECT_GT(gpu->line_vertex_count(), 2u);
  EXPECT_LE(std::max(probe(px, 200, 100, 69).r, probe(px, 200, 100, 70).r), 2);  // old slice blank
  int lit = 0;
  for (std::uint32_t x = 20; x < 180; ++x) lit += std::max(probe(px, 200, x, 129).r, probe(px, 200, x, 130).r) > 100;
  EXPECT_GT(lit, 60);   // dashes drawn ...
  EXPECT_LT(lit, 120);  // ... with gaps
}

TEST_F(GlContext, RangesBindPipelinesOnlyWhenTheKindChanges) {
  ::setenv("ORVO_HAIRLINE_AA", "0", 1);
  kit::env::reset_cache_for_tests();
  mesh::WorldMesh m;
  m.lines.resize(30, mesh::WorldLineVertex{0, 0, 0, 0xFFFFFFFFu, 0.5f});
  mesh::FillPiece piece;
  piece.vertices.resize(3);
  piece.indices = {0, 1, 2};
  m.fill_pieces = {piece};
  m.fill_depths = {0.5f};
  m.draw_ranges = {{mesh::DrawRangeKind::Lines, 0, 10, 0},
                   {mesh::DrawRangeKind::Lines, 10, 10, 0},
                   {mesh::DrawRangeKind::Fills, 0, 3, 0},
                   {mesh::DrawRangeKind::Lines, 20, 10, 0}};
  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  gpu->upload(m);
  const DrawStats stats = gpu->draw({.width_px = 64, .height_px = 64});
  EXPECT_EQ(stats.pipeline_binds, 3u);  // line, fill, line
  EXPECT_EQ(stats.draw_calls, 4u);
  const DrawStats clipped = gpu->draw({.width_px = 64, .height_px = 64, .scissor = std::array<std::uint32_t, 4>{70, 0, 10, 10}});
  EXPECT_EQ(clipped.draw_calls, 0u);  // a clip rectangle outside the target draws nothing
  ::unsetenv("ORVO_HAIRLINE_AA");
  kit::env::reset_cache_for_tests();
}

TEST_F(GlContext, LineAppendsGrowTheBufferByDoublingWithinTheLimit) {
  mesh::WorldMesh m;
  m.lines.resize(3000);
  m.draw_ranges = {{mesh::DrawRangeKind::Lines, 0, 3000, 0}};
  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  gpu->upload(m);
  EXPECT_EQ(gpu->line_capacity(), 65536u);
  mesh::WorldMeshFrameData frame;
  frame.reset_after_upload(3000);
  const std::vector<mesh::WorldLineVertex> more(1000);
  EXPECT_EQ(frame.append_line_vertices(more), 3000u);
  gpu->apply_line_updates(frame, m.draw_ranges);
  EXPECT_EQ(gpu->line_capacity(), 131072u);
  EXPECT_EQ(gpu->line_vertex_count(), 4000u);
  // Beyond the device limit the append is dropped and the count stays.
  ::setenv("ORVO_GL_MAX_BUFFER", "140000", 1);
  const std::vector<mesh::WorldLineVertex> too_many(4000);
  frame.append_line_vertices(too_many);
  gpu->apply_line_updates(frame, m.draw_ranges);
  EXPECT_EQ(gpu->line_vertex_count(), 4000u);
  EXPECT_EQ(gpu->line_capacity(), 131072u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ::unsetenv("ORVO_GL_MAX_BUFFER");
}

TEST_F(GlContext, DepthModeDrawsShadedFacesAndTintsEverything) {
  mesh::WorldMesh m;
  const mesh::PackedColor grey = mesh::pack_rgba(200, 200, 200, 255);
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{{-50, -50}, {50, -50}, {50, 50}}) {
    mesh::WorldFaceVertex f;
    f.x = x;
    f.y = y;
    f.nz = 1;
    f.color = grey;
    m.faces.push_back(f);
  }
  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  gpu->upload(m);
  platform::gpu::RenderTarget target;
  ASSERT_TRUE(target.ensure(100, 100, 1, "faces"));
  const auto render = [&](FrameView view) {
    target.bind();
    const float black[4] = {0, 0, 0, 1};
    target.clear(black);
    gpu->draw(view);
    target.resolve();
    return target.read_rgba();
  };
  // A top view (the 3D path reproduces the 2D one) with depth: the face covers the lower right.
  FrameView view{.zoom = 1.0, .width_px = 100, .height_px = 100, .three_d = true, .depth = true,
                 .azimuth = -std::numbers::pi / 2, .elevation = std::numbers::pi / 2};
  std::vector<std::uint8_t> px = render(view);
  EXPECT_NEAR(probe(px, 100, 80, 60).r, 200, 2);  // flat shade mode keeps the colour
  EXPECT_EQ(probe(px, 100, 20, 40).r, 0);
  view.depth = false;  // without depth mode faces are not drawn
  px = render(view);
  EXPECT_EQ(probe(px, 100, 80, 60).r, 0);
  view.depth = true;
  view.tint_all = true;
  px = render(view);
  const Rgba tinted = probe(px, 100, 80, 60);
  EXPECT_NEAR(tinted.b, 255, 2);
  EXPECT_NEAR(tinted.r, 80, 2);
}

// A plain RGBA8 framebuffer or an sRGB one of 16 x 16 pixels, read back after a draw.
std::vector<std::uint8_t> render_fill_into(GLenum format, Framebuffer kind, mesh::PackedColor color,
                                           FrameView view = {.width_px = 16, .height_px = 16}) {
  GLuint fbo = 0, rb = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, format, 16, 16);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  if (kind == Framebuffer::Linear) glEnable(GL_FRAMEBUFFER_SRGB);
  glViewport(0, 0, 16, 16);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  mesh::WorldMesh m;
  mesh::FillPiece piece;
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}) {
    piece.vertices.push_back({x, y, 0, 0, color});
  }
  piece.indices = {0, 1, 2, 0, 2, 3};
  m.fill_pieces = {piece};
  m.fill_depths = {0.5f};
  m.draw_ranges = {{mesh::DrawRangeKind::Fills, 0, 6, 0}};
  std::vector<std::uint8_t> px(16 * 16 * 4);
  {
    auto gpu = WorldMeshGpu::create(kind);
    if (!gpu) return {};
    gpu->upload(m);
    gpu->draw(view);
    glReadPixels(0, 0, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  }
  glDisable(GL_FRAMEBUFFER_SRGB);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &rb);
  glDeleteFramebuffers(1, &fbo);
  return px;
}

TEST_F(GlContext, SrgbAndPlainTargetsShowTheSamePixel) {
  const mesh::PackedColor colour = mesh::pack_rgba(40, 128, 200, 255);
  const std::vector<std::uint8_t> plain = render_fill_into(GL_RGBA8, Framebuffer::Gamma, colour);
  const std::vector<std::uint8_t> srgb = render_fill_into(GL_SRGB8_ALPHA8, Framebuffer::Linear, colour);
  ASSERT_EQ(plain.size(), srgb.size());
  ASSERT_FALSE(plain.empty());
  const std::size_t centre = (8 * 16 + 8) * 4;
  for (int ch = 0; ch < 3; ++ch) {
    EXPECT_NEAR(plain[centre + ch], srgb[centre + ch], 2) << ch;
  }
  EXPECT_NEAR(plain[centre + 1], 128, 2);
}

TEST_F(GlContext, ColourBoostBrightensDimFills) {
  FrameView view{.width_px = 16, .height_px = 16, .color_boost = true};
  const std::vector<std::uint8_t> px = render_fill_into(GL_RGBA8, Framebuffer::Gamma, mesh::pack_rgba(0, 76, 0, 255), view);
  ASSERT_FALSE(px.empty());
  const std::size_t centre = (8 * 16 + 8) * 4;
  EXPECT_NEAR(px[centre + 1], 174, 2);  // luma 0.175: factor 0.40 / 0.175
  EXPECT_EQ(px[centre], 0);
}

TEST_F(GlContext, OffscreenRenderReplaysTheMesh) {
  platform::gpu::ResourceStore store;
  auto none = platform::gpu::render_offscreen(store, 64, 64, {0, 0, 0, 1}, std::nullopt);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "offscreen render: the world mesh has not been prepared yet");

  auto gpu = ensure_world_mesh_gpu(store, Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  mesh::WorldMesh m;
  mesh::FillPiece piece;
  const mesh::PackedColor red = mesh::pack_rgba(255, 0, 0, 255);
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}) {
    piece.vertices.push_back({x, y, 0, 0, red});
  }
  piece.indices = {0, 1, 2, 0, 2, 3};
  m.fill_pieces = {piece};
  m.fill_depths = {0.5f};
  m.draw_ranges = {{mesh::DrawRangeKind::Fills, 0, 6, 0}};
  (*gpu)->upload(m);
  EXPECT_EQ(*ensure_world_mesh_gpu(store, Framebuffer::Gamma), *gpu);  // created once
  // On screen a 100 x 100 pane shows world -50..50; the square covers its upper right quarter.
  publish_offscreen_painter(store, {.zoom = 1.0, .width_px = 100, .height_px = 100});
  auto same = platform::gpu::render_offscreen(store, 100, 100, {0, 0, 0, 1}, std::nullopt);
  ASSERT_TRUE(same) << same.error();
  EXPECT_EQ(probe(*same, 100, 55, 45).r, 255);
  EXPECT_EQ(probe(*same, 100, 65, 45).r, 0);  // x = 15: outside the square at zoom 1
  // Twice the pixels with the on-screen size as reference: the same extent, so the square doubles.
  auto doubled = platform::gpu::render_offscreen(store, 200, 200, {0, 0, 0, 1}, kit::Vec2f{100, 100});
  ASSERT_TRUE(doubled) << doubled.error();
  EXPECT_EQ(probe(*doubled, 200, 115, 85).r, 255);
  EXPECT_EQ(probe(*doubled, 200, 125, 85).r, 0);
}

// Two grey squares of a rendered 3D top view, the mesh rebased far from the world origin.
mesh::WorldMesh lit_squares(std::array<float, 3> left_normal, std::array<float, 3> right_normal) {
  mesh::WorldMesh m;
  m.origin = {1000, 0};
  const mesh::PackedColor grey = mesh::pack_rgba(200, 200, 200, 255);
  const auto square = [&](float cx, std::array<float, 3> n) {
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{-15, -15}, {15, -15}, {15, 15}, {-15, -15}, {15, 15}, {-15, 15}}) {
      mesh::WorldFaceVertex f;
      f.x = cx + x;
      f.y = y;
      f.nx = n[0];
      f.ny = n[1];
      f.nz = n[2];
      f.color = grey;
      m.faces.push_back(f);
    }
  };
  square(-25, left_normal);
  square(25, right_normal);
  return m;
}

TEST_F(GlContext, RenderedFacesAreLitByTheDrawingsLights) {
  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  platform::gpu::RenderTarget target;
  ASSERT_TRUE(target.ensure(100, 100, 1, "lit_faces"));
  const auto render = [&](const core::document::Document& doc) {
    target.bind();
    const float black[4] = {0, 0, 0, 1};
    target.clear(black);
    FrameView view{.view_center = {1000, 0}, .zoom = 1.0, .width_px = 100, .height_px = 100, .shade_mode = 5.0f,
                   .three_d = true, .depth = true, .azimuth = -std::numbers::pi / 2,
                   .elevation = std::numbers::pi / 2};
    view.lights = paint::scene_lights(&doc, view.shade_mode, {});
    gpu->draw(view);
    target.resolve();
    return target.read_rgba();
  };
  const auto level = [](const std::vector<std::uint8_t>& px, std::uint32_t x) { return probe(px, 100, x, 50).r; };

  // A distant light shining straight down: the square facing up takes it in full, the one
  // facing sideways only gets the ambient 0.28.
  gpu->upload(lit_squares({0, 0, 1}, {1, 0, 0}));
  core::document::Document sun("distant");
  sun.add_entity(std::make_unique<ent::LightEntity>(sun.next_entity_id(), ent::LightType::Distant,
                                                    kit::Vec3{1000, 0, 100}, kit::Vec3{1000, 0, 0}));
  std::vector<std::uint8_t> px = render(sun);
  EXPECT_EQ(gpu->last_render_uniform().light_count[0], 1.0f);
  EXPECT_EQ(level(px, 25), 255);  // 200 x (0.28 + 1 + specular), clamped
  EXPECT_NEAR(level(px, 75), 0.28 * 200, 3);

  // A spot light over the left square (44 / 45 degree cones): the right square, 45 degrees off
  // its axis, stays at the ambient level although it faces the light.
  gpu->upload(lit_squares({0, 0, 1}, {0, 0, 1}));
  core::document::Document spot("spot");
  spot.add_entity(std::make_unique<ent::LightEntity>(spot.next_entity_id(), ent::LightType::Spot,
                                                     kit::Vec3{975, 0, 50}, kit::Vec3{975, 0, 0}));
  px = render(spot);
  EXPECT_EQ(level(px, 25), 255);
  EXPECT_NEAR(level(px, 75), 0.28 * 200, 3);

  // No lights: the built-in key light over the viewer's upper-left shoulder and the fill light
  // from the right, both turned with the camera. Faces tilted 45 degrees left and right:
  // 0.28 + key 0.756 on the left; 0.28 + key 0.311 + 0.35 x fill 0.863 on the right.
  gpu->upload(lit_squares({-0.7071f, 0, 0.7071f}, {0.7071f, 0, 0.7071f}));
  px = render(core::document::Document("dark"));
  EXPECT_EQ(gpu->last_render_uniform().light_count[0], 0.0f);
  EXPECT_NEAR(level(px, 25), 200 * (0.28 + 0.756), 3);
  EXPECT_NEAR(level(px, 75), 200 * (0.28 + 0.311 + 0.35 * 0.863), 3);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlContext, EachPaneDrawsWithItsOwnUniformSlot) {
  mesh::WorldMesh m;
  mesh::FillPiece piece;
  const mesh::PackedColor red = mesh::pack_rgba(255, 0, 0, 255);
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}) {
    piece.vertices.push_back({x, y, 0, 0, red});
  }
  piece.indices = {0, 1, 2, 0, 2, 3};
  m.fill_pieces = {piece};
  m.fill_depths = {0.5f};
  m.draw_ranges = {{mesh::DrawRangeKind::Fills, 0, 6, 0}};
  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  gpu->upload(m);
  platform::gpu::RenderTarget target;
  ASSERT_TRUE(target.ensure(200, 100, 1, "panes"));
  target.bind();
  const float black[4] = {0, 0, 0, 1};
  target.clear(black);
  // Left pane centred on the square; right pane (pane 1) looking 40 units to its right, so the
  // square shows at the right pane's left quarter.
  gpu->draw({.view_center = {50, 0}, .zoom = 1.0, .width_px = 200, .height_px = 100,
             .scissor = std::array<std::uint32_t, 4>{0, 0, 100, 100}});
  gpu->draw({.view_center = {-10, 0}, .zoom = 1.0, .width_px = 200, .height_px = 100,
             .scissor = std::array<std::uint32_t, 4>{100, 0, 100, 100}, .pane = 1});
  target.resolve();
  const std::vector<std::uint8_t> px = target.read_rgba();
  EXPECT_EQ(probe(px, 200, 50, 50).r, 255);   // pane 0: square at x = 0 -> column 50
  EXPECT_EQ(probe(px, 200, 110, 50).r, 255);  // pane 1: x = 0 -> column 110
  EXPECT_EQ(probe(px, 200, 150, 50).r, 0);
  EXPECT_EQ(gpu->pane_slot_count(), 1u);
  const std::vector<std::string> labels = gpu->labels();
  for (const char* want : {"orvo_world_mesh_uniform", "orvo_world_mesh_uniform_pane1", "orvo_world_mesh_sel_bg_pane1",
                           "orvo_world_mesh_hover_uniform_pane1", "orvo_world_mesh_light_uniform"}) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), want), labels.end()) << want;
  }
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "orvo_world_mesh_uniform_pane2"), labels.end());
}

// An entity joined onto the mesh sends only its own vertices; the lines already on the GPU stay
// and draw beside the new ones.
TEST_F(GlContext, AppendedLinesTravelAloneAndDrawBesideTheOldOnes) {
  core::document::Document doc("append");
  doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), -80, 0, 80, 0));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const mesh::WorldMesh base = mesh::build_world_mesh(doc, {});
  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  gpu->upload(base);
  const std::uint64_t after_upload = gpu->bytes_uploaded();
  const std::uint32_t first = gpu->line_vertex_count();

  auto added = std::make_unique<ent::Line>(doc.next_entity_id(), 0, -80, 0, 80);
  const ent::EntityId id = added->id();
  doc.add_entity(std::move(added));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const std::optional<mesh::WorldMesh> joined = mesh::append_entities_to_mesh(base, doc, std::vector{id});
  ASSERT_TRUE(joined);
  ASSERT_TRUE(gpu->append_lines(std::span(joined->lines).subspan(first), joined->draw_ranges));
  EXPECT_EQ(gpu->line_vertex_count(), joined->lines.size());
  EXPECT_EQ(gpu->bytes_uploaded() - after_upload, (joined->lines.size() - first) * sizeof(mesh::WorldLineVertex));

  platform::gpu::RenderTarget target;
  ASSERT_TRUE(target.ensure(200, 200, 1, "append"));
  target.bind();
  const float black[4] = {0, 0, 0, 1};
  target.clear(black);
  gpu->draw({.view_center = {0, 0}, .zoom = 1.0, .width_px = 200, .height_px = 200});
  target.resolve();
  const std::vector<std::uint8_t> px = target.read_rgba();
  const auto ink = [&](std::uint32_t x, std::uint32_t y) {
    return std::max({probe(px, 200, x, y).g, probe(px, 200, x + 1, y).g, probe(px, 200, x, y + 1).g,
                     probe(px, 200, x - 1, y).g, probe(px, 200, x, y - 1).g});
  };
  EXPECT_GT(ink(150, 99), 100);  // the old horizontal line
  EXPECT_GT(ink(99, 150), 100);  // the appended vertical one
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The selection overlay draws over the mesh in the selection colour, and an empty overlay
// removes it.
TEST_F(GlContext, SelectionOverlayDrawsInTheSelectionColour) {
  ::setenv("ORVO_HAIRLINE_AA", "0", 1);
  kit::env::reset_cache_for_tests();
  mesh::WorldMesh m;
  const mesh::PackedColor red = mesh::pack_rgba(255, 0, 0, 255);
  m.lines = {{-50, 0.5f, 0, red, 0.5f}, {50, 0.5f, 0, red, 0.5f}};
  m.draw_ranges = {{mesh::DrawRangeKind::Lines, 0, 2, 0}};
  auto gpu = WorldMeshGpu::create(Framebuffer::Gamma);
  ASSERT_TRUE(gpu) << gpu.error();
  gpu->upload(m);
  platform::gpu::RenderTarget target;
  ASSERT_TRUE(target.ensure(100, 100, 1, "overlay"));
  const auto centre = [&] {
    target.bind();
    const float black[4] = {0, 0, 0, 1};
    target.clear(black);
    gpu->draw({.view_center = {0, 0}, .zoom = 1.0, .width_px = 100, .height_px = 100});
    target.resolve();
    const std::vector<std::uint8_t> px = target.read_rgba();
    const Rgba a = probe(px, 100, 70, 49), b = probe(px, 100, 70, 50);
    return a.r + a.g + a.b > b.r + b.g + b.b ? a : b;
  };
  EXPECT_EQ(centre().r, 255);
  gpu->upload_selection(m.lines);
  const Rgba selected = centre();
  EXPECT_NEAR(selected.r, 80, 2);
  EXPECT_NEAR(selected.b, 255, 2);
  gpu->upload_selection({});
  EXPECT_EQ(centre().r, 255);
  ::unsetenv("ORVO_HAIRLINE_AA");
  kit::env::reset_cache_for_tests();
}

}  // namespace
}  // namespace orvo::ui::viewport::gpu
