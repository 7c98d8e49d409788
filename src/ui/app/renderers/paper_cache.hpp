#pragma once
// The cached paper-space page of a pane. Drawing a sheet entity by entity takes far longer than a
// frame, so the page is recorded once into a list of paint items and replayed every frame with a
// translation. A pan within half a pane replays the cache; a zoom shows the old page scaled while
// a new one is built, after the zoom settles, in slices of a few milliseconds per frame (MISS 90,
// PREVIEW 16, PAN 8). The sheet and the walk are paper_space.hpp's.

#include <orvo/ui/app/renderers/kind_timing.hpp>
#include <orvo/ui/app/renderers/paper_space.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvo::ui::app::renderers {

struct PaperCacheItem {
  core::paint::RectF clip;
  core::paint::PaintOp op;
  bool operator==(const PaperCacheItem&) const = default;
};

struct PaperCacheEntry {
  std::vector<PaperCacheItem> items;
  std::uint64_t key = 0;
  kit::Vec2f origin;  // screen position of the drawing origin when the build started
  kit::Vec2f margin;  // half the pane when the build started
  std::uint64_t shape_count = 0;
  float zoom = 0.0f;
};

struct PaperBuild {
  std::vector<PaperCacheItem> items;
  PaperClock::time_point started;
  core::document::ViewState view;
  std::uint64_t key = 0;
  kit::Vec2f origin, margin, screen_centre;
  float zoom = 0.0f;
  bool sheet_done = false;
  PaperWalk walk;
  std::uint32_t steps = 0;
  std::uint64_t shape_count = 0;
  PaperClock::duration work{};
  KindCounters kinds{};  // per-kind paint times of the slices, microseconds
};

// What the pane keeps between frames.
struct PaperCacheState {
  std::optional<PaperCacheEntry> entry;
  std::optional<PaperBuild> build;
  float last_zoom = 0.0f;
  std::optional<PaperClock::time_point> zoom_changed_at;
  std::uint32_t hit_count = 0, preview_count = 0, build_count = 0;
  float last_build_ms = 0.0f, last_replay_ms = 0.0f;
};

// The inputs of the key besides the document: what changes the page's look.
struct PaperPageInputs {
  core::paint::RectF pane{{0, 0}, {800, 600}};
  float pixels_per_point = 1.0f;
  bool grid_on = false;
  float grid_spacing = 10.0f;
  std::uint32_t grid_major = 5;
  bool lineweight_display = false;
  std::uint8_t fade_percent = 50;
  std::set<std::string> hidden_layers;  // lower-cased
  std::optional<cad::entities::EntityId> hovered;
};

std::uint64_t paper_cache_key(const core::document::Document& doc, const PaperPaintSettings& settings,
                              const PaperPageInputs& page);

enum class PaperFrame : std::uint8_t { Direct, Hit, Pan, Preview, Miss, Built };

struct PaperFrameResult {
  PaperFrame frame = PaperFrame::Direct;
  std::optional<PaperClock::duration> repaint_after;  // zero: at once
};

// Replays items moved by (dx, dy) after scaling by `scale`, each clipped to its own rectangle
// within the pane.
void replay_paper_items(Painter& painter, const std::vector<PaperCacheItem>& items, float scale, float dx, float dy,
                        core::paint::RectF pane);

// ORVO_PAPER_CACHE is on unless exactly "0"; ORVO_PAPER_ZOOM_OLD only when exactly "1".
bool paper_cache_enabled();
bool paper_zoom_old();

// One frame of a paper-space pane: the backdrop and label, then the cached, building or direct page.
PaperFrameResult paint_paper_cached(PaperCacheState& state, Painter& painter, const core::document::Document& doc,
                                    const PaperPaintSettings& settings, const PaperPageInputs& page);

// The page recorded in one go, as a finished build would hold it (for comparisons and tests).
std::vector<PaperCacheItem> record_paper_page(const core::document::Document& doc, const PaperPaintSettings& settings,
                                              const PaperPageInputs& page);

}  // namespace orvo::ui::app::renderers
