#include <orvo/ui/app/renderers/paper_cache.hpp>

#include <orvo/core/document/document.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/hash.hpp>
#include <kit/overloaded.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace orvo::ui::app::renderers {

namespace {

namespace paint = core::paint;
namespace op = core::paint::op;
using Ms = std::chrono::duration<double, std::milli>;

// Records the page; text is measured by the pane's own painter so that alignment matches what
// a direct paint would lay out.
class PageRecorder final : public Painter {
 public:
  PageRecorder(Painter& measurer, paint::RectF clip) : measurer_(measurer), rec_(clip) {}
  void line(kit::Vec2f a, kit::Vec2f b, paint::Stroke s) override { rec_.line(a, b, s); }
  void polyline(std::span<const kit::Vec2f> p, bool c, paint::Stroke s) override { rec_.polyline(p, c, s); }
  void path(std::span<const kit::Vec2f> p, bool c, Rgba8 f, paint::Stroke s) override { rec_.path(p, c, f, s); }
  void circle(kit::Vec2f c, float r, Rgba8 f, paint::Stroke s) override { rec_.circle(c, r, f, s); }
  void rect(paint::RectF r, Rgba8 f, paint::Stroke s) override { rec_.rect(r, f, s); }
  void fill_polygon(std::span<const kit::Vec2f> p, Rgba8 f) override { rec_.fill_polygon(p, f); }
  void triangles(std::span<const paint::MeshVertex> v, std::span<const std::uint32_t> i) override { rec_.triangles(v, i); }
  void text(kit::Vec2f p, paint::Anchor a, std::string_view t, const paint::FontSpec& f, Rgba8 c) override {
    rec_.text(p, a, t, f, c);
  }
  kit::Vec2f measure_text(std::string_view t, const paint::FontSpec& f) override { return measurer_.measure_text(t, f); }
  void image(paint::TextureId t, const std::array<kit::Vec2f, 4>& q, paint::RectF uv, Rgba8 c) override {
    rec_.image(t, q, uv, c);
  }
  paint::RectF clip_rect() const override { return rec_.clip_rect(); }
  void set_clip_rect(paint::RectF r) override { rec_.set_clip_rect(r); }

  // The recorded operations as items with the clip each was drawn under; the recording is emptied.
  std::vector<PaperCacheItem> take(paint::RectF base_clip, std::uint64_t& shapes) {
    std::vector<PaperCacheItem> out;
    paint::RectF clip = base_clip;
    for (const paint::PaintOp& o : rec_.ops()) {
      if (const auto* c = std::get_if<op::Clip>(&o)) {
        clip = c->r;
        continue;
      }
      ++shapes;
      out.push_back({clip, o});
    }
    rec_.clear();
    return out;
  }

 private:
  Painter& measurer_;
  paint::RecordingPainter rec_;
};

kit::Vec2f tf(kit::Vec2f p, float s, float dx, float dy) { return {p.x * s + dx, p.y * s + dy}; }

std::vector<kit::Vec2f> tf_all(const std::vector<kit::Vec2f>& pts, float s, float dx, float dy) {
  std::vector<kit::Vec2f> out;
  out.reserve(pts.size());
  for (const kit::Vec2f p : pts) out.push_back(tf(p, s, dx, dy));
  return out;
}

void replay_op(Painter& painter, const paint::PaintOp& o, float s, float dx, float dy) {
  // Stroke widths stay in pixels; positions and sizes scale.
  std::visit(kit::overloaded{
                 [&](const op::Line& l) { painter.line(tf(l.a, s, dx, dy), tf(l.b, s, dx, dy), l.stroke); },
                 [&](const op::Polyline& l) { painter.polyline(tf_all(l.pts, s, dx, dy), l.closed, l.stroke); },
                 [&](const op::Path& p) { painter.path(tf_all(p.pts, s, dx, dy), p.closed, p.fill, p.stroke); },
                 [&](const op::Circle& c) { painter.circle(tf(c.c, s, dx, dy), c.r * s, c.fill, c.stroke); },
                 [&](const op::Rect& r) { painter.rect({tf(r.r.min, s, dx, dy), tf(r.r.max, s, dx, dy)}, r.fill, r.stroke); },
                 [&](const op::FillPolygon& f) { painter.fill_polygon(tf_all(f.pts, s, dx, dy), f.fill); },
                 [&](const op::Triangles& t) {
                   std::vector<paint::MeshVertex> v = t.verts;
                   for (paint::MeshVertex& m : v) m.pos = tf(m.pos, s, dx, dy);
                   painter.triangles(v, t.idx);
                 },
                 [&](const op::Text& t) {
                   paint::FontSpec f = t.font;
                   f.size *= s;
                   painter.text(tf(t.pos, s, dx, dy), t.anchor, t.text, f, t.color);
                 },
                 [&](const op::Image& i) {
                   painter.image(i.tex, {tf(i.quad[0], s, dx, dy), tf(i.quad[1], s, dx, dy), tf(i.quad[2], s, dx, dy), tf(i.quad[3], s, dx, dy)},
                                 i.uv, i.tint);
                 },
                 [&](const op::Clip&) {},
             },
             o);
}

struct KeyWriter {
  std::vector<std::uint8_t> bytes;
  template <typename T>
  void put(T v) {
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    bytes.insert(bytes.end(), b, b + sizeof(T));  // little-endian hosts only
  }
  void put_bytes(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
};

bool profiling() { return kit::env::cached_is_exactly("ORVO_FRAME_PROFILE", "1"); }

kit::Vec2f origin_now(const core::document::ViewState& v, kit::Vec2f centre) {
  double x = -v.center.x, y = -v.center.y;
  const double t = static_cast<double>(v.twist);
  if (!(t == 0.0)) {
    const double c = std::cos(t), s = std::sin(t);
    const double rx = x * c - y * s, ry = y * c + x * s;
    x = rx;
    y = ry;
  }
  const double z = static_cast<double>(v.zoom);
  return {static_cast<float>(centre.x + x * z), static_cast<float>(centre.y - y * z)};
}

// Runs one slice of the build: the sheet on the first, then entities until the deadline.
bool run_slice(PaperBuild& build, Painter& measurer, const core::document::Document& doc, const PaperPaintSettings& settings,
               const PaperPageInputs& page, PaperClock::duration budget) {
  const PaperClock::time_point began = settings.time();
  build.walk.deadline = began + budget;
  const paint::RectF grown{{page.pane.min.x - build.margin.x, page.pane.min.y - build.margin.y},
                           {page.pane.max.x + build.margin.x, page.pane.max.y + build.margin.y}};
  PageRecorder recorder(measurer, grown);
  PaperPaintSettings s = settings;
  s.view = &build.view;
  s.screen_centre = build.screen_centre;
  if (!build.sheet_done) {
    paint_paper_sheet(recorder, doc, s);
    build.sheet_done = true;
  }
  const bool done = paint_paper_entities(recorder, grown, doc, s, std::nullopt, &build.walk);
  std::vector<PaperCacheItem> items = recorder.take(grown, build.shape_count);
  build.items.insert(build.items.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  ++build.steps;
  const KindCounters kinds = take_kind_counters();
  for (std::size_t i = 0; i < kKindSlots; ++i) build.kinds[i] += kinds[i];
  build.work += settings.time() - began;
  return done;
}

}  // namespace

bool paper_cache_enabled() { return !kit::env::cached_is_exactly("ORVO_PAPER_CACHE", "0"); }
bool paper_zoom_old() { return kit::env::cached_is_exactly("ORVO_PAPER_ZOOM_OLD", "1"); }

std::uint64_t paper_cache_key(const core::document::Document& doc, const PaperPaintSettings& s, const PaperPageInputs& page) {
  KeyWriter w;
  w.put<std::uint64_t>(doc.document_serial);
  w.put<std::uint64_t>(doc.epoch());
  w.put<std::uint64_t>(doc.draw_order().size());
  if (doc.current_layout < doc.layouts.size()) w.put_bytes(doc.layout().name);
  w.put<std::uint8_t>(0xFF);
  // The selection changes highlights: its members, in order.
  std::vector<cad::entities::EntityId> selected(doc.selection.begin(), doc.selection.end());
  std::sort(selected.begin(), selected.end());
  w.put<std::uint64_t>(selected.size());
  for (const cad::entities::EntityId id : selected) w.put<std::uint64_t>(id.value);
  w.put<float>(page.pane.max.x - page.pane.min.x);
  w.put<float>(page.pane.max.y - page.pane.min.y);
  w.put<float>(page.pixels_per_point);
  w.put<std::uint8_t>(s.dark ? 1 : 0);
  w.put<std::uint8_t>(page.grid_on ? 1 : 0);
  w.put<float>(page.grid_spacing);
  w.put<std::uint32_t>(page.grid_major);
  w.put<std::uint8_t>(page.lineweight_display ? 1 : 0);
  w.put<float>(s.width_scale);
  w.put<std::uint8_t>(s.show_paper_background ? 1 : 0);
  w.put<std::uint8_t>(s.show_paper_shadow ? 1 : 0);
  w.put<std::uint8_t>(s.show_printable_area ? 1 : 0);
  w.put<std::uint8_t>(page.fade_percent);
  w.put<std::uint16_t>(doc.point_display_mode);
  w.put<double>(doc.point_display_size);
  w.put<double>(doc.settings.ltscale);
  w.put<double>(insunits_mm_factor(doc.settings.insunits));
  std::uint64_t hidden = 0;
  for (const std::string& name : page.hidden_layers) hidden ^= kit::siphash13(name + "\xFF");
  w.put<std::uint64_t>(hidden);
  return kit::siphash13(std::span<const std::uint8_t>(w.bytes));
}

void replay_paper_items(Painter& painter, const std::vector<PaperCacheItem>& items, float s, float dx, float dy,
                        paint::RectF pane) {
  for (const PaperCacheItem& item : items) {
    const paint::RectF r{tf(item.clip.min, s, dx, dy), tf(item.clip.max, s, dx, dy)};
    const paint::RectF clip{{std::max(r.min.x, pane.min.x), std::max(r.min.y, pane.min.y)},
                            {std::min(r.max.x, pane.max.x), std::min(r.max.y, pane.max.y)}};
    if (!(clip.min.x < clip.max.x) || !(clip.min.y < clip.max.y)) continue;
    const paint::ClipScope scope(painter, clip);
    replay_op(painter, item.op, s, dx, dy);
  }
}

std::vector<PaperCacheItem> record_paper_page(const core::document::Document& doc, const PaperPaintSettings& settings,
                                              const PaperPageInputs& page) {
  paint::RecordingPainter measurer;
  PaperBuild build;
  build.view = *settings.view;
  build.screen_centre = settings.screen_centre;
  build.margin = {(page.pane.max.x - page.pane.min.x) / 2.0f, (page.pane.max.y - page.pane.min.y) / 2.0f};
  PaperPaintSettings unlimited = settings;
  unlimited.now = [] { return PaperClock::time_point::min(); };
  run_slice(build, measurer, doc, unlimited, page, PaperClock::duration::max() / 4);
  return std::move(build.items);
}

PaperFrameResult paint_paper_cached(PaperCacheState& st, Painter& painter, const core::document::Document& doc,
                                    const PaperPaintSettings& settings, const PaperPageInputs& page) {
  PaperFrameResult result;
  if (!settings.view || doc.current_layout >= doc.layouts.size()) return result;
  const core::document::ViewState& view = *settings.view;
  const core::document::Layout& layout = doc.layout();
  const core::document::PaperPlacement pl = layout.paper_placement();
  // Backdrop and label, painted every frame.
  const Rgba8 backdrop = settings.dark ? Rgba8{62, 68, 76, 255} : Rgba8{200, 200, 210, 255};
  const Rgba8 label = settings.dark ? Rgba8{255, 200, 100, 255} : Rgba8{120, 80, 0, 255};
  painter.rect(page.pane, backdrop, paint::Stroke{0.0f, Rgba8::clear()});
  painter.text({page.pane.min.x + 10, page.pane.min.y + 10}, paint::Anchor::TopLeft,
               fmt::format("📄 {} ({:.1f}x{:.1f} {})", layout.name, pl.width, pl.height, layout.paper_units == 0 ? "in" : "mm"),
               paint::FontSpec{{}, 12.0f, 0.0f}, label);
  const auto direct = [&] {
    st.entry.reset();
    st.build.reset();
    paint_paper_direct(painter, page.pane, doc, settings, page.hovered);
    result.frame = PaperFrame::Direct;
    return result;
  };
  if (!paper_cache_enabled() || !is_plan_view(view)) return direct();
  const std::uint64_t key = paper_cache_key(doc, settings, page);
  const kit::Vec2f origin = origin_now(view, settings.screen_centre);
  const PaperClock::time_point now = settings.time();
  if (view.zoom != st.last_zoom) {
    st.last_zoom = view.zoom;
    st.zoom_changed_at = now;
  }
  const Ms settle = paper_zoom_old() ? Ms(120.0)
                    : std::isfinite(st.last_build_ms) && st.last_build_ms > 0.0f
                        ? Ms(std::clamp(static_cast<double>(st.last_build_ms), 40.0, 150.0))
                        : Ms(120.0);
  const bool settling = st.zoom_changed_at && Ms(now - *st.zoom_changed_at) < settle;
  enum class State { Miss, Pan, Preview } state = State::Miss;
  kit::Vec2f delta{};
  float ratio = 1.0f;
  kit::Vec2f preview_offset{};
  if (st.entry && st.entry->key == key && st.entry->zoom == view.zoom) {
    delta = {origin.x - st.entry->origin.x, origin.y - st.entry->origin.y};
    if (std::abs(delta.x) <= st.entry->margin.x + 0.01f && std::abs(delta.y) <= st.entry->margin.y + 0.01f) {
      st.build.reset();
      const PaperClock::time_point t0 = settings.time();
      replay_paper_items(painter, st.entry->items, 1.0f, delta.x, delta.y, page.pane);
      ++st.hit_count;
      st.last_replay_ms = static_cast<float>(Ms(settings.time() - t0).count());
      if (profiling() && st.hit_count % 30 == 1) {
        kit::diag::eprintln("[PERF] paper-cache HIT #{} : {} parça ({} shape / {} köşe), delta=({:.1f},{:.1f}), {:.2f} ms",
                            st.hit_count, st.entry->items.size(), st.entry->shape_count, 0, delta.x, delta.y, st.last_replay_ms);
      }
      result.frame = PaperFrame::Hit;
      return result;
    }
    state = State::Pan;
  } else if (st.entry && st.entry->key == key) {
    ratio = view.zoom / st.entry->zoom;
    if (ratio > 0.0f && std::isfinite(ratio)) {
      state = State::Preview;
      preview_offset = {origin.x - ratio * st.entry->origin.x, origin.y - ratio * st.entry->origin.y};
    }
  }
  if (st.build && (st.build->key != key || st.build->zoom != view.zoom)) st.build.reset();
  bool built = false;
  if (settling) {
    const Ms left = settle - Ms(now - *st.zoom_changed_at);
    result.repaint_after = std::chrono::duration_cast<PaperClock::duration>(std::max(left, Ms(0.0)) + Ms(1.0));
  } else {
    if (!st.build) {
      PaperBuild b;
      b.started = now;
      b.view = view;
      b.key = key;
      b.origin = origin;
      b.margin = {(page.pane.max.x - page.pane.min.x) / 2.0f, (page.pane.max.y - page.pane.min.y) / 2.0f};
      b.screen_centre = settings.screen_centre;
      b.zoom = view.zoom;
      st.build = std::move(b);
    }
    const Ms budget = state == State::Preview ? Ms(paper_zoom_old() ? 8.0 : 16.0) : state == State::Miss ? Ms(90.0) : Ms(8.0);
    if (run_slice(*st.build, painter, doc, settings, page, std::chrono::duration_cast<PaperClock::duration>(budget))) {
      PaperBuild& b = *st.build;
      ++st.build_count;
      st.last_build_ms = static_cast<float>(Ms(b.work).count());
      if (profiling()) {
        kit::diag::eprintln("[PERF] paper-cache BUILD #{} : {} parça ({} shape / {} köşe), margin=({:.0f},{:.0f}), {} adım, iş {:.1f} ms, geçen {:.1f} ms",
                            st.build_count, b.items.size(), b.shape_count, 0, b.margin.x, b.margin.y, b.steps,
                            st.last_build_ms, Ms(settings.time() - b.started).count());
        if (st.zoom_changed_at) {
          kit::diag::eprintln("[PERF] paper-cache BULANIKLIK {:.0f} ms (oturma {:.0f} + kurulum), son kurulum {:.1f} ms",
                              Ms(settings.time() - *st.zoom_changed_at).count(), settle.count(), st.last_build_ms);
        }
      }
      st.entry = PaperCacheEntry{std::move(b.items), b.key, b.origin, b.margin, b.shape_count, b.zoom};
      st.build.reset();
      built = true;
    } else {
      result.repaint_after = PaperClock::duration::zero();
    }
  }
  if (built) {
    replay_paper_items(painter, st.entry->items, 1.0f, origin.x - st.entry->origin.x, origin.y - st.entry->origin.y, page.pane);
    ++st.hit_count;
    result.frame = PaperFrame::Built;
    return result;
  }
  switch (state) {
    case State::Pan:
      replay_paper_items(painter, st.entry->items, 1.0f, delta.x, delta.y, page.pane);
      result.frame = PaperFrame::Pan;
      return result;
    case State::Preview: {
      const PaperClock::time_point t0 = settings.time();
      replay_paper_items(painter, st.entry->items, ratio, preview_offset.x, preview_offset.y, page.pane);
      ++st.preview_count;
      st.last_replay_ms = static_cast<float>(Ms(settings.time() - t0).count());
      if (profiling() && st.preview_count % 10 == 1) {
        kit::diag::eprintln("[PERF] paper-cache PREVIEW #{} : ölçek {:.3f}, {:.2f} ms", st.preview_count, ratio, st.last_replay_ms);
      }
      result.frame = PaperFrame::Preview;
      return result;
    }
    case State::Miss:
      if (st.build && !st.build->items.empty()) {
        replay_paper_items(painter, st.build->items, 1.0f, origin.x - st.build->origin.x, origin.y - st.build->origin.y, page.pane);
        result.frame = PaperFrame::Miss;
        return result;
      }
      paint_paper_direct(painter, page.pane, doc, settings, page.hovered);
      result.frame = PaperFrame::Miss;
      return result;
  }
  return result;
}

}  // namespace orvo::ui::app::renderers
