// World-mesh figures for a large drawing: a full build of N line segments and a one-entity patch,
// milliseconds each. Usage: world_mesh_build [segments] [repeats]   (default 1000000 5)

#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/patch.hpp>

#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/document.hpp>

#include <cmath>
#include <kit/stopwatch.hpp>

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

std::uint64_t arg_or(int argc, char** argv, int i, std::uint64_t fallback) {
  if (argc <= i) return fallback;
  std::uint64_t v = 0;
  const std::string_view s = argv[i];
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size() && v > 0 ? v : fallback;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvo;
  const std::uint64_t segments = arg_or(argc, argv, 1, 1'000'000);
  const std::uint64_t repeats = arg_or(argc, argv, 2, 5);

  core::document::Document doc("bench");
  const auto side = static_cast<std::uint64_t>(std::ceil(std::sqrt(static_cast<double>(segments))));
  std::vector<cad::entities::EntityId> ids;
  ids.reserve(segments);
  for (std::uint64_t i = 0; i < segments; ++i) {
    const double x = static_cast<double>(i % side) * 10.0, y = static_cast<double>(i / side) * 10.0;
    auto line = std::make_unique<cad::entities::Line>(doc.next_entity_id(), x, y, x + 7.0, y + 3.0);
    ids.push_back(line->id());
    doc.insert_loaded(std::move(line));
  }
  kit::Stopwatch cache_clock;
  doc.update_render_cache(core::document::BuildMode::Parallel);
  fmt::print("drawing: {} line segments, render cache {:.1f} ms\n", segments, cache_clock.elapsed_seconds() * 1000.0);

  std::vector<double> builds;
  ui::viewport::mesh::WorldMesh mesh;
  for (std::uint64_t r = 0; r < repeats; ++r) {
    kit::Stopwatch clock;
    mesh = ui::viewport::mesh::build_world_mesh(doc, {});
    builds.push_back(clock.elapsed_seconds() * 1000.0);
  }
  fmt::print("full build: median {:.1f} ms, min {:.1f} ms ({} line vertices, {} entity ranges, {} draw ranges)\n",
             median(builds), *std::min_element(builds.begin(), builds.end()), mesh.lines.size(),
             mesh.entity_ranges.size(), mesh.draw_ranges.size());

  ui::viewport::mesh::InstalledWorldMesh installed = ui::viewport::mesh::InstalledWorldMesh::from_mesh(mesh);
  ui::viewport::mesh::WorldMeshFrameData frame;
  frame.reset_after_upload(static_cast<std::uint32_t>(mesh.lines.size()));
  std::vector<double> patches;
  const cad::entities::EntityId target = ids[ids.size() / 2];
  for (std::uint64_t r = 0; r < repeats; ++r) {
    kit::Stopwatch clock;
    auto* line = static_cast<cad::entities::Line*>(doc.entity_mut(target));
    line->end.y += 1.0;
    doc.update_render_cache_entity(target);
    const bool ok = ui::viewport::mesh::patch_world_vbo_entity(installed, frame, doc, target).has_value();
    patches.push_back(clock.elapsed_seconds() * 1000.0);
    if (!ok) {
      fmt::print("patch refused\n");
      return 1;
    }
  }
  fmt::print("one-entity patch (edit, cache entry, patch): median {:.3f} ms, min {:.3f} ms\n", median(patches),
             *std::min_element(patches.begin(), patches.end()));
  return 0;
}
