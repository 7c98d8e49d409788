// Paint-pass figures for a drawing of many block references: one pane painted into a recording
// painter with the line work left to the world mesh (texts and the selection drawn over it) and
// with every block member drawn on the CPU, whole drawing in view and zoomed in, milliseconds
// per pass. Usage: pane_paint [references] [repeats]   (default 20000 5)

#include <orvo/ui/viewport/paint/paint_pass.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <kit/stopwatch.hpp>

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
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
  namespace blk = core::document::block;
  const std::uint64_t references = arg_or(argc, argv, 1, 20'000);
  const std::uint64_t repeats = arg_or(argc, argv, 2, 5);

  core::document::Document doc("bench");
  core::document::BlockDefinition chair;
  chair.name = "CHAIR";
  for (int i = 0; i < 20; ++i) {
    blk::Line l;
    l.start = {std::cos(i * 0.314) * 2.0, std::sin(i * 0.314) * 2.0};
    l.end = {std::cos((i + 1) * 0.314) * 2.0, std::sin((i + 1) * 0.314) * 2.0};
    l.color = 0;
    chair.entities.emplace_back(l);
  }
  blk::Text label;
  label.text = "C-101";
  label.height = 0.5;
  chair.entities.emplace_back(label);
  doc.blocks["CHAIR"] = std::move(chair);
  const auto side = static_cast<std::uint64_t>(std::ceil(std::sqrt(static_cast<double>(references))));
  for (std::uint64_t i = 0; i < references; ++i) {
    auto ins = std::make_unique<cad::entities::Insert>(doc.next_entity_id(), "CHAIR", static_cast<double>(i % side) * 6.0,
                                                       static_cast<double>(i / side) * 6.0);
    doc.insert_loaded(std::move(ins));
  }
  doc.update_render_cache(core::document::BuildMode::Parallel);
  fmt::print("drawing: {} block references of 20 lines and a text\n", references);

  const double extent = static_cast<double>(side) * 6.0;
  for (const bool zoomed : {false, true}) {
    for (const bool gpu : {true, false}) {
      ui::viewport::paint::PaneScene scene;
      scene.view.azimuth = -std::numbers::pi / 2;
      scene.view.elevation = std::numbers::pi / 2;
      scene.view.center = {extent / 2.0, extent / 2.0};
      scene.view.zoom = zoomed ? 20.0f : static_cast<float>(1200.0 / extent);
      scene.pane = {{0, 0}, {1600, 1200}};
      scene.document = &doc;
      scene.line_work_on_gpu = gpu;
      // The per-frame overlays: UCS icon, crosshair, and a hovered reference outlined.
      scene.ucs_icon = ui::viewport::paint::UcsIconSettings{};
      scene.crosshair = ui::viewport::paint::CrosshairInput{};
      scene.crosshair->pointer = {800, 600};
      scene.hovered = cad::entities::EntityId{references / 2 + 1};
      std::vector<double> times;
      std::size_t ops = 0;
      for (std::uint64_t r = 0; r < repeats; ++r) {
        core::paint::RecordingPainter painter(core::paint::RectF{{0, 0}, {1600, 1200}});
        kit::Stopwatch clock;
        ui::viewport::paint::paint_pane(painter, scene);
        times.push_back(clock.elapsed_seconds() * 1000.0);
        ops = painter.ops().size();
      }
      fmt::print("{} view, {}: {:.1f} ms per pass ({} shapes)\n", zoomed ? "zoomed" : "whole",
                 gpu ? "texts over the mesh" : "every member on the CPU", median(times), ops);
    }
  }
  return 0;
}
