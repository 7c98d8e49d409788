#include <orvo/ui/viewport/viewport.hpp>

#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/open_documents.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::viewport {
namespace {

TEST(ViewportPaint, ModelLineLandsWhereTheViewPutsIt) {
  core::document::OpenDocuments docs;
  core::document::Document& d = docs.new_drawing();
  d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), 0, 0, 10, 10));
  d.view.center = {0, 0};
  d.view.zoom = 2.0f;
  const RectF area{{100, 50}, {300, 250}};  // centre (200, 150)
  core::paint::RecordingPainter rec;
  EXPECT_EQ(paint_model_space(rec, d, area, canvas_color(true)), 1u);
  bool found = false;
  for (const auto& op : rec.ops()) {
    if (const auto* l = std::get_if<core::paint::op::Line>(&op)) {
      EXPECT_EQ(l->a, (kit::Vec2f{200, 150}));
      EXPECT_EQ(l->b, (kit::Vec2f{220, 130}));  // y up in the drawing, down on screen
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(screen_to_world(d.view, area, {220, 130}), (kit::Vec2{10, 10}));
}

TEST(ViewportPaint, HiddenAndPaperEntitiesAreSkipped) {
  core::document::OpenDocuments docs;
  core::document::Document& d = docs.new_drawing();
  auto paper = std::make_unique<cad::entities::Line>(d.next_entity_id(), 0, 0, 1, 1);
  paper->properties_mut().paper_space = true;
  d.add_entity(std::move(paper));
  auto hidden = std::make_unique<cad::entities::Line>(d.next_entity_id(), 0, 0, 1, 1);
  hidden->properties_mut().visible = false;
  d.add_entity(std::move(hidden));
  core::paint::RecordingPainter rec;
  EXPECT_EQ(paint_model_space(rec, d, RectF{{0, 0}, {100, 100}}, canvas_color(false)), 0u);
}

}  // namespace
}  // namespace orvo::ui::viewport

namespace orvo::ui::viewport {
namespace {

TEST(ViewportPaint, NonPlanViewProjectsAlongCameraVectors) {
  core::document::ViewState front = core::document::default_view_for_preset(2);  // front: looking along +Y
  front.center = {0, 0};
  front.zoom = 1.0f;
  EXPECT_FALSE(is_plan_view(front));
  EXPECT_TRUE(is_plan_view(core::document::default_view_for_preset(std::nullopt)));
  const RectF area{{0, 0}, {200, 100}};
  const auto map = view_screen_map(front, area);
  const kit::Vec2f up = map(kit::Vec3{0, 0, 10});  // world Z shows as screen up in the front view
  EXPECT_NEAR(up.x, 100.0f, 1e-4);
  EXPECT_NEAR(up.y, 40.0f, 1e-4);
  const kit::Vec2f right = map(kit::Vec3{10, 0, 0});
  EXPECT_NEAR(right.x, 110.0f, 1e-4);
  EXPECT_NEAR(right.y, 50.0f, 1e-4);
}

}  // namespace
}  // namespace orvo::ui::viewport

namespace orvo::ui::viewport {
namespace {

TEST(ViewportPaint, CachedPathDrawsOnlyWhatTheViewShows) {
  core::document::OpenDocuments docs;
  core::document::Document& d = docs.new_drawing();
  for (int i = 0; i < 50; ++i) {
    const double x = i * 1000.0;  // one line in view, the rest far to the right
    d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), x, 0, x + 10, 10));
  }
  d.update_render_cache();
  ASSERT_TRUE(d.render_cache_valid());
  d.view = core::document::default_view_for_preset(std::nullopt);
  d.view.center = {5, 5};
  d.view.zoom = 5.0f;
  core::paint::RecordingPainter rec;
  // The grid's cells are coarse: neighbours of the visible line may come along, the far ones not.
  const std::uint64_t drawn = paint_model_space(rec, d, RectF{{0, 0}, {200, 100}}, canvas_color(true));
  EXPECT_GE(drawn, 1u);
  EXPECT_LT(drawn, 10u);
  // A non-plan view has no plan rectangle to cull by: everything is drawn.
  d.view = core::document::default_view_for_preset(6);
  core::paint::RecordingPainter all;
  EXPECT_EQ(paint_model_space(all, d, RectF{{0, 0}, {200, 100}}, canvas_color(true)), 50u);
}

}  // namespace
}  // namespace orvo::ui::viewport

#include <orvo/ui/viewport/world_mesh_paint.hpp>

#include <chrono>
#include <thread>

namespace orvo::ui::viewport {
namespace {

core::document::SharedDocuments docs_with_line() {
  auto docs = std::make_shared<kit::RwLock<core::document::OpenDocuments>>();
  auto g = docs->write();
  core::document::Document& d = g->new_drawing();
  d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), 0, 0, 10, 10));
  d.update_render_cache();
  return docs;
}

TEST(WorldMeshRefresh, RebuildsOnlyWhenTheDrawingChanges) {
  auto docs = docs_with_line();
  WorldMeshState state;
  EXPECT_TRUE(refresh_world_mesh(state, docs).installed);
  ASSERT_TRUE(state.mesh);
  EXPECT_FALSE(state.mesh->lines.empty());
  EXPECT_FALSE(refresh_world_mesh(state, docs).installed);
  EXPECT_EQ(state.serial, 1u);
  {
    auto g = docs->write();
    auto& d = *g->active_document();
    // Added the way commands add: the render list follows without a refresh.
    d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), 0, 0, -10, 10));
  }
  const std::size_t before = state.mesh->lines.size();
  EXPECT_TRUE(refresh_world_mesh(state, docs).installed);
  EXPECT_EQ(state.serial, 2u);
  const auto payload = world_mesh_payload(state, docs->read()->active_document()->view);
  EXPECT_EQ(payload->mesh_serial, 2u);
  EXPECT_EQ(payload->mesh, state.mesh);
  // The new line was joined on: a GPU holding mesh 1 takes only the vertices after it.
  EXPECT_EQ(payload->append_base_serial, 1u);
  EXPECT_EQ(payload->append_first, before);
  EXPECT_GT(state.mesh->lines.size(), before);
  // Anything else (an erase) installs a mesh that must be uploaded whole.
  {
    auto g = docs->write();
    auto& d = *g->active_document();
    d.remove_entity(d.entities().begin()->first);
    d.update_render_cache();
  }
  EXPECT_TRUE(refresh_world_mesh(state, docs).installed);
  EXPECT_EQ(world_mesh_payload(state, docs->read()->active_document()->view)->append_base_serial, 0u);
}

TEST(WorldMeshRefresh, ReturningToARecentDrawingNeedsNoBuild) {
  auto docs = docs_with_line();
  WorldMeshState state;
  ASSERT_TRUE(refresh_world_mesh(state, docs).installed);
  const auto first = state.mesh;
  docs->write()->new_drawing();  // another drawing becomes active
  ASSERT_TRUE(refresh_world_mesh(state, docs).installed);
  docs->write()->active = 0;
  ASSERT_TRUE(refresh_world_mesh(state, docs).installed);
  EXPECT_EQ(state.mesh, first);  // the cached build, not a new one
  EXPECT_LE(state.cache.size(), kWorldMeshCacheSize);
}

TEST(WorldMeshRefresh, LargeDrawingsBuildInTheBackground) {
  auto docs = docs_with_line();
  WorldMeshState state;
  state.synchronous_limit = 0;  // every drawing counts as large
  RefreshResult r = refresh_world_mesh(state, docs);
  EXPECT_FALSE(r.installed);
  EXPECT_TRUE(r.waiting);
  for (int i = 0; i < 500 && !r.installed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    r = refresh_world_mesh(state, docs);
  }
  EXPECT_TRUE(r.installed);
  EXPECT_FALSE(r.waiting);
  ASSERT_TRUE(state.mesh);
  EXPECT_FALSE(state.mesh->lines.empty());
}

// Installs the first mesh of a drawing whose every build runs in the background.
void install_in_background(WorldMeshState& state, const core::document::SharedDocuments& docs) {
  state.synchronous_limit = 0;
  RefreshResult r = refresh_world_mesh(state, docs);
  for (int i = 0; i < 500 && !r.installed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    r = refresh_world_mesh(state, docs);
  }
  ASSERT_TRUE(r.installed);
}

TEST(WorldMeshRefresh, AddedEntitiesJoinTheMeshWithoutABuild) {
  auto docs = docs_with_line();
  WorldMeshState state;
  install_in_background(state, docs);
  const auto before = state.mesh;
  cad::entities::EntityId added;
  {
    auto g = docs->write();
    auto& d = *g->active_document();
    added = d.next_entity_id();
    d.add_entity(std::make_unique<cad::entities::Line>(added, 100, 0, 110, 20));
  }
  // Installed in the same frame, though every full build of this drawing is a background one.
  const RefreshResult r = refresh_world_mesh(state, docs);
  EXPECT_TRUE(r.installed);
  EXPECT_FALSE(state.in_flight.has_value());
  ASSERT_NE(state.mesh, before);
  ASSERT_EQ(state.mesh->lines.size(), before->lines.size() + 2);
  const mesh::EntityRange& range = state.mesh->entity_ranges.at(state.mesh->entity_index.at(added));
  EXPECT_EQ(range.line_first, before->lines.size());
  const mesh::WorldLineVertex& a = state.mesh->lines[range.line_first];
  const mesh::WorldLineVertex& b = state.mesh->lines[range.line_first + 1];
  EXPECT_NEAR(a.x + state.mesh->origin.x, 100.0, 1e-4);
  EXPECT_NEAR(b.y + state.mesh->origin.y, 20.0, 1e-4);
  EXPECT_TRUE(docs->read()->active_document()->added_since_mesh().empty());
  EXPECT_FALSE(refresh_world_mesh(state, docs).installed);
}

TEST(WorldMeshRefresh, AnAddWithAnotherEditBuildsAgain) {
  auto docs = docs_with_line();
  WorldMeshState state;
  install_in_background(state, docs);
  {
    auto g = docs->write();
    auto& d = *g->active_document();
    d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), 100, 0, 110, 20));
    d.bump_epoch();  // any other change
  }
  const RefreshResult r = refresh_world_mesh(state, docs);
  EXPECT_FALSE(r.installed);
  EXPECT_TRUE(r.waiting);  // a full build, in the background
  EXPECT_TRUE(docs->read()->active_document()->added_since_mesh().empty());
}

}  // namespace
}  // namespace orvo::ui::viewport
