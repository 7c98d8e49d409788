#include <orvo/core/document/layouts.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo::core::document {

Layout Layout::new_model() {
  Layout l;
  l.name = "Model";
  l.block_name = "*Model_Space";
  l.tab_order = 0;
  l.is_model = true;
  l.paper_width = 297.0;
  l.paper_height = 210.0;
  l.margin_left = l.margin_right = l.margin_top = l.margin_bottom = 10.0;
  l.limits_min = {0, 0};
  l.limits_max = {420, 297};
  l.extents_min = {0, 0};
  l.extents_max = {0, 0};
  return l;
}

namespace {

struct Candidate {
  std::string_view mode;
  kit::Vec2 origin;
};

int mode_rank(std::string_view mode) {
  if (mode == "limits-as-paper") return 0;
  if (mode == "limits-as-printable") return 1;
  return 2;
}

}  // namespace

PaperPlacement Layout::paper_placement() const {
  const double k = paper_units == 0 ? 1.0 / 25.4 : 1.0;
  const double pw = paper_width * k, ph = paper_height * k;

  double W = pw, H = ph;
  if (plot_rotation == 1 || plot_rotation == 3) {
    W = ph;
    H = pw;
  } else {
    const double ex = extents_max.x - extents_min.x, ey = extents_max.y - extents_min.y;
    if (ex > 0 && ey > 0 && ex > ey && ex > 1.05 * pw && pw < ph) {
      W = ph;
      H = pw;
    }
  }

  double L = margin_left, R = margin_right, T = margin_top, B = margin_bottom;
  switch (plot_rotation) {
    case 1: L = margin_top; R = margin_bottom; T = margin_right; B = margin_left; break;
    case 2: L = margin_right; R = margin_left; T = margin_bottom; B = margin_top; break;
    case 3: L = margin_bottom; R = margin_top; T = margin_left; B = margin_right; break;
    default: break;
  }
  L *= k; R *= k; T *= k; B *= k;

  const double biggest = std::max(W, H);
  const double tol = 0.05 * (std::isnan(biggest) ? W : biggest);
  const double lw = std::max(limits_max.x - limits_min.x, 0.0), lh = std::max(limits_max.y - limits_min.y, 0.0);
  const double xw = std::max(extents_max.x - extents_min.x, 0.0), xh = std::max(extents_max.y - extents_min.y, 0.0);

  std::vector<Candidate> candidates;
  if (L >= 0 && B >= 0 && (L > 0 || B > 0)) candidates.push_back({"printable-at-origin", {-L, -B}});
  if (std::abs(lw - (W - L - R)) <= tol && std::abs(lh - (H - T - B)) <= tol && lw > 1 && lh > 1)
    candidates.push_back({"limits-as-printable", limits_min - kit::Vec2{L, B}});
  if (std::abs(lw - W) <= tol && std::abs(lh - H) <= tol && lw > 1 && lh > 1)
    candidates.push_back({"limits-as-paper", limits_min});
  if (xw <= W + 1 && xh <= H + 1 && xw > 1 && xh > 1)
    candidates.push_back({"extents-centred", extents_min - kit::Vec2{(W - xw) / 2, (H - xh) / 2}});
  candidates.push_back({"wcs-origin", {0, 0}});

  std::size_t best = 0;
  if (xw > 0.5 && xh > 0.5) {
    const auto score = [&](const Candidate& c) {
      return std::max(0.0, c.origin.x - extents_min.x) + std::max(0.0, extents_max.x - (c.origin.x + W)) +
             std::max(0.0, c.origin.y - extents_min.y) + std::max(0.0, extents_max.y - (c.origin.y + H));
    };
    double best_score = score(candidates[0]);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
      const double s = score(candidates[i]);
      if (s < best_score) {  // NaN never wins
        best = i;
        best_score = s;
      }
    }
  } else {
    int best_rank = mode_rank(candidates[0].mode);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
      const int r = mode_rank(candidates[i].mode);
      if (r < best_rank) {
        best = i;
        best_rank = r;
      }
    }
  }

  return PaperPlacement{candidates[best].mode, candidates[best].origin, W, H, L, R, T, B};
}

}  // namespace orvo::core::document
