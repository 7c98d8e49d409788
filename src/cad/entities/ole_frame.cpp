#include <orvo/cad/entities/ole_frame.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kPanel{35, 38, 45, 200};
constexpr core::paint::Rgba8 kHatch{70, 75, 85, 120};
constexpr core::paint::Rgba8 kCaption{200, 200, 210, 220};
constexpr core::paint::Rgba8 kCaptionBack{25, 28, 35, 180};
constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

int outcode(kit::Vec2f p, kit::Vec2f mn, kit::Vec2f mx) {
  int c = 0;
  if (p.x < mn.x) c |= 1;
  if (p.x > mx.x) c |= 2;
  if (p.y < mn.y) c |= 4;
  if (p.y > mx.y) c |= 8;
  return c;
}

}  // namespace

std::optional<std::pair<kit::Vec2f, kit::Vec2f>> clip_segment_to_rect(kit::Vec2f a, kit::Vec2f b, kit::Vec2f mn,
                                                                      kit::Vec2f mx) {
  int ca = outcode(a, mn, mx), cb = outcode(b, mn, mx);
  for (int step = 0; step < 20; ++step) {
    if ((ca | cb) == 0) {
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return std::nullopt;
      return std::pair{a, b};
    }
    if ((ca & cb) != 0) return std::nullopt;
    const int out = ca != 0 ? ca : cb;
    kit::Vec2f p{};
    if (out & 8) {
      p = {a.x + (b.x - a.x) * (mx.y - a.y) / (b.y - a.y), mx.y};
    } else if (out & 4) {
      p = {a.x + (b.x - a.x) * (mn.y - a.y) / (b.y - a.y), mn.y};
    } else if (out & 2) {
      p = {mx.x, a.y + (b.y - a.y) * (mx.x - a.x) / (b.x - a.x)};
    } else {
      p = {mn.x, a.y + (b.y - a.y) * (mn.x - a.x) / (b.x - a.x)};
    }
    if (out == ca) {
      a = p;
      ca = outcode(a, mn, mx);
    } else {
      b = p;
      cb = outcode(b, mn, mx);
    }
  }
  return std::nullopt;
}

OleFrameEntity::OleFrameEntity(EntityId id, Point2 a, Point2 b) : corner1(a), corner2(b) { id_ = id; }

std::array<Point2, 4> OleFrameEntity::frame_corners() const {
  return {corner1, Point2{corner2.x, corner1.y}, corner2, Point2{corner1.x, corner2.y}};
}

Bounds2D OleFrameEntity::bounds() const {
  return {{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y)},
          {std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y)}};
}

void OleFrameEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                          core::paint::Rgba8 color, bool highlighted) const {
  const auto k = frame_corners();
  std::array<kit::Vec2f, 4> s{};
  for (std::size_t i = 0; i < 4; ++i) s[i] = to_screen(k[i]);
  kit::Vec2f mn = s[0], mx = s[0];
  for (const kit::Vec2f& p : s) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  const float w = mx.x - mn.x, h = mx.y - mn.y;
  const core::paint::Stroke none{0.0f, core::paint::Rgba8::clear()};
  if (!preview) {
    painter.rect({mn, mx}, kPanel, none);
    if (w > 8 && h > 8) {
      const int n = static_cast<int>(std::floor((w + h) / 12));
      for (int i = 0; i <= n; ++i) {
        const kit::Vec2f a{mn.x + 12.0f * static_cast<float>(i), mn.y};
        const kit::Vec2f b{mn.x + 12.0f * static_cast<float>(i) - h, mx.y};
        if (const auto seg = clip_segment_to_rect(a, b, mn, mx)) {
          painter.line(seg->first, seg->second, core::paint::Stroke{0.5f, kHatch});
        }
      }
    }
  }
  const core::paint::Stroke frame = highlighted ? core::paint::Stroke{2.5f, kHighlight} : core::paint::Stroke{1.5f, color};
  for (std::size_t i = 0; i < 4; ++i) painter.line(s[i], s[(i + 1) % 4], frame);
  if (!(w > 25 && h > 15)) return;
  const std::string caption = preview ? fmt::format("OLE ({}x{})", preview->width, preview->height) : "OLE Object";
  const core::paint::FontSpec font{{}, std::clamp(0.14f * h, 9.0f, 18.0f)};
  const kit::Vec2f size = painter.measure_text(caption, font);
  const kit::Vec2f c{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
  // The rounded back plate is drawn square: the painter has no corner radius.
  painter.rect({{c.x - size.x / 2 - 4, c.y - size.y / 2 - 2}, {c.x + size.x / 2 + 4, c.y + size.y / 2 + 2}}, kCaptionBack,
               none);
  painter.text(c, core::paint::Anchor::Center, caption, font, kCaption);
}

bool OleFrameEntity::hit_test(Point2 p, double t) const {
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::vector<SnapPoint> OleFrameEntity::snap_points() const {
  std::vector<SnapPoint> out;
  for (const Point2& k : frame_corners()) out.push_back({SnapPointKind::Endpoint, k.x, k.y});
  return out;
}

bool OleFrameEntity::move_grip(std::size_t index, Point2 to) {
  switch (index) {
    case 0: corner1 = to; return true;
    case 1: corner2.x = to.x; corner1.y = to.y; return true;
    case 2: corner2 = to; return true;
    case 3: corner1.x = to.x; corner2.y = to.y; return true;
    default: return false;
  }
}

void OleFrameEntity::translate(double dx, double dy) {
  corner1 += Point2{dx, dy};
  corner2 += Point2{dx, dy};
}
void OleFrameEntity::rotate(Point2 base, double angle) {
  corner1 = rotate_point(corner1, base, angle);
  corner2 = rotate_point(corner2, base, angle);
}
void OleFrameEntity::scale(Point2 base, double factor) {
  corner1 = scale_point(corner1, base, factor);
  corner2 = scale_point(corner2, base, factor);
}
void OleFrameEntity::mirror(Point2 p1, Point2 p2) {
  corner1 = mirror_point(corner1, p1, p2);
  corner2 = mirror_point(corner2, p1, p2);
}

bool OleFrameEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool OleFrameEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
