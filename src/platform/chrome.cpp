#include <orvo/platform/chrome.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace orvo::platform {
namespace {

struct Published {
  std::mutex mutex;
  ChromeHitTest record;
  std::string last_debug_line;
  std::atomic<int> debug_lines{0};
};

Published& published() {
  static Published p;
  return p;
}

std::int32_t saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (v >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

}  // namespace

ChromeHitTest make_chrome_hit_test(float caption_points, std::span<const PointRect> controls, float ppp) {
  ChromeHitTest out;
  for (const PointRect& r : controls) {
    out.client_rects.push_back({saturate(std::floor(r.min.x * ppp)), saturate(std::floor(r.min.y * ppp)),
                                saturate(std::ceil(r.max.x * ppp)), saturate(std::ceil(r.max.y * ppp))});
  }
  out.caption_height = std::max(0, saturate(std::round(caption_points * ppp)));
  out.border = 6;
  return out;
}

void publish_chrome(ChromeHitTest record) {
  Published& p = published();
  const std::lock_guard lock(p.mutex);
  record.caption_height = std::max(record.caption_height, 0);
  record.border = std::max(record.border, 1);
  p.record = std::move(record);
}

ChromeHitTest published_chrome() {
  Published& p = published();
  const std::lock_guard lock(p.mutex);
  return p.record;
}

HitZone chrome_hit(const ChromeHitTest& r, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   bool maximized) {
  if (r.caption_height <= 0) return HitZone::Gui;
  if (!maximized) {
    const bool left = x < r.border, right = x >= width - r.border;
    const bool top = y < r.border, bottom = y >= height - r.border;
    if (top && left) return HitZone::TopLeft;
    if (top && right) return HitZone::TopRight;
    if (bottom && left) return HitZone::BottomLeft;
    if (bottom && right) return HitZone::BottomRight;
    if (left) return HitZone::Left;
    if (right) return HitZone::Right;
    if (top) return HitZone::Top;
    if (bottom) return HitZone::Bottom;
  }
  if (y < r.caption_height) {
    for (const ClientRect& c : r.client_rects) {
      if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return HitZone::Gui;
    }
    return HitZone::Caption;
  }
  return HitZone::Gui;
}

std::string chrome_debug_line(const ChromeHitTest& r) {
  std::string out = fmt::format("h={} border={} client=[", r.caption_height, r.border);
  for (std::size_t i = 0; i < r.client_rects.size(); ++i) {
    const ClientRect& c = r.client_rects[i];
    out += fmt::format("{}({},{},{},{})", i > 0 ? ", " : "", c.left, c.top, c.right, c.bottom);
  }
  out += "]";
  return out;
}

void maybe_print_chrome_debug(const ChromeHitTest& record) {
  if (!kit::env::get("ORVO_DEBUG_CHROME")) return;
  Published& p = published();
  if (p.debug_lines.load() >= 80) return;
  const std::string line = chrome_debug_line(record);
  const std::lock_guard lock(p.mutex);
  if (line == p.last_debug_line) return;
  p.last_debug_line = line;
  ++p.debug_lines;
  kit::diag::write_line("[CHROME] " + line);
}

}  // namespace orvo::platform
