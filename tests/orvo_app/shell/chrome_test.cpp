#include <orvo/platform/chrome.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::platform {
namespace {

TEST(ChromeHitTest, ConversionRoundsOutwardAndSaturates) {
  const PointRect controls[] = {{{10.2f, 0.0f}, {20.1f, 30.0f}}, {{NAN, 0}, {1e12f, 1}}};
  const ChromeHitTest r = make_chrome_hit_test(30.0f, controls, 1.5f);
  EXPECT_EQ(r.caption_height, 45);
  EXPECT_EQ(r.border, 6);
  ASSERT_EQ(r.client_rects.size(), 2u);
  EXPECT_EQ(r.client_rects[0], (ClientRect{15, 0, 31, 45}));
  EXPECT_EQ(r.client_rects[1].left, 0);
  EXPECT_EQ(r.client_rects[1].right, 2147483647);
}

TEST(ChromeHitTest, ZonesOfAWindow) {
  ChromeHitTest r;
  r.caption_height = 30;
  r.border = 6;
  r.client_rects = {{1000, 0, 1280, 30}};
  struct Case {
    int x, y;
    bool maximized;
    HitZone zone;
  };
  const Case cases[] = {
      {2, 2, false, HitZone::TopLeft},     {1278, 2, false, HitZone::TopRight}, {2, 798, false, HitZone::BottomLeft},
      {1278, 798, false, HitZone::BottomRight}, {2, 400, false, HitZone::Left}, {640, 799, false, HitZone::Bottom},
      {640, 15, false, HitZone::Caption},  {1100, 15, false, HitZone::Gui},     {640, 400, false, HitZone::Gui},
      {2, 2, true, HitZone::Caption},      {640, 799, true, HitZone::Gui},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chrome_hit(r, c.x, c.y, 1280, 800, c.maximized), c.zone) << c.x << "," << c.y;
  }
  r.caption_height = 0;
  EXPECT_EQ(chrome_hit(r, 2, 2, 1280, 800, false), HitZone::Gui);
}

TEST(ChromeHitTest, PublishedRecordKeepsItsLimits) {
  ChromeHitTest r;
  r.caption_height = -5;
  r.border = 0;
  publish_chrome(r);
  const ChromeHitTest back = published_chrome();
  EXPECT_EQ(back.caption_height, 0);
  EXPECT_EQ(back.border, 1);
  EXPECT_EQ(chrome_debug_line(make_chrome_hit_test(30, std::span<const PointRect>{}, 1.0f)), "h=30 border=6 client=[]");
}

}  // namespace
}  // namespace orvo::platform
