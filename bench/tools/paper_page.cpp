// Paper-space page figures: a drawing's first layout recorded in one go, then built the way the
// pane builds it (real clock, 90 ms slices), and replayed; milliseconds each.
// Usage: paper_page [drawing.dxf] [repeats]   (default: testdata dxf/viewports.dxf, 5)

#include <orvo/ui/app/renderers/paper_cache.hpp>

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <kit/stopwatch.hpp>

#include "support/bench_files.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <numbers>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  using namespace orvo;
  namespace r = ui::app::renderers;
  const std::string path = argc > 1 ? argv[1] : (talvern::bench::testdata_root() / "dxf" / "viewports.dxf").string();
  int repeats = 5;
  if (argc > 2) std::from_chars(argv[2], argv[2] + std::string_view(argv[2]).size(), repeats);
  repeats = std::max(repeats, 1);
  auto imported = cad::dxf::import::import_dxf(path, {});
  if (!imported) {
    fmt::print(stderr, "cannot open {}\n", path);
    return 1;
  }
  core::document::Document& doc = imported->document;
  std::size_t layout = 0;
  for (std::size_t i = 0; i < doc.layouts.size() && layout == 0; ++i) {
    if (!doc.layouts[i].is_model) layout = i;
  }
  if (layout == 0) {
    fmt::print(stderr, "{} has no paper layout\n", path);
    return 1;
  }
  doc.switch_layout(layout);
  const core::document::PaperPlacement pl = doc.layout().paper_placement();
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.center = {pl.origin.x + pl.width / 2, pl.origin.y + pl.height / 2};
  view.zoom = static_cast<float>(1500.0 / std::max(pl.width, 1.0));
  r::PaperPaintSettings settings;
  settings.view = &view;
  settings.screen_centre = {800, 600};
  r::PaperPageInputs page;
  page.pane = {{0, 0}, {1600, 1200}};

  std::vector<double> record_ms, build_ms, replay_ms;
  std::size_t items = 0, slices = 0;
  for (int i = 0; i < repeats; ++i) {
    kit::Stopwatch w;
    items = r::record_paper_page(doc, settings, page).size();
    record_ms.push_back(w.elapsed_ms());
    r::PaperCacheState state;
    core::paint::RecordingPainter first;
    r::paint_paper_cached(state, first, doc, settings, page);
    state.zoom_changed_at.reset();  // no settling wait in a figure run
    kit::Stopwatch b;
    slices = 0;
    r::PaperFrameResult frame;
    do {
      core::paint::RecordingPainter p;
      frame = r::paint_paper_cached(state, p, doc, settings, page);
      ++slices;
    } while (frame.frame != r::PaperFrame::Built && slices < 10000);
    build_ms.push_back(b.elapsed_ms());
    core::paint::RecordingPainter hit;
    kit::Stopwatch h;
    r::paint_paper_cached(state, hit, doc, settings, page);
    replay_ms.push_back(h.elapsed_ms());
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  fmt::print("{}: layout '{}', {} paint items\n", path, doc.layout().name, items);
  fmt::print("one-shot record {:.2f} ms, sliced build {:.2f} ms in {} frame(s), replay {:.3f} ms (medians of {})\n",
             median(record_ms), median(build_ms), slices, median(replay_ms), repeats);
  return 0;
}
