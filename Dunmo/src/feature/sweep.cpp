#include <dunmo/feature/sweep.hpp>

#include <dunmo/feature/facet_body.hpp>
#include <dunmo/feature/shell.hpp>

#include <kit/num_text.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace dunmo::feature {

using namespace hovik::topo;
using hovik::geom::Point3;

kit::Result<BodyHandle, FeatureError> sweep(Model& model, std::span<const kit::Vec2> profile,
                                            std::span<const Point3> path) {
  const std::size_t n = profile.size(), m = path.size();
  if (n < 3) return kit::Err(FeatureError::invalid_feature("sweep: profil en az 3 nokta olmalı"));
  // Callers promise two path points; one alone would make a body of two coinciding caps.
  if (m < 2) return kit::Err(FeatureError::invalid_feature("sweep: yol en az 2 nokta olmalı"));
  for (std::size_t k = 1; k < m; ++k) {
    if (!(path[k - 1].distance(path[k]) >= 1e-6)) {
      return kit::Err(FeatureError::invalid_feature(fmt::format("sweep: {} ve {} noktaları arası sıfır uzunluklu", k - 1, k)));
    }
  }
  double longest = 0.0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    longest = std::max(longest, std::hypot(profile[i + 1].x - profile[i].x, profile[i + 1].y - profile[i].y));
  }
  if (!(longest > 1e-6)) return kit::Err(FeatureError::invalid_feature("sweep: profil dejenere (tüm noktalar çakışık)"));
  const double r = longest / 2.0;
  for (std::size_t j = 1; j + 1 < m; ++j) {
    const Point3 a = path[j] - path[j - 1], b = path[j + 1] - path[j];
    const double la = a.length(), lb = b.length();
    if (la < 1e-6 || lb < 1e-6) continue;
    const double s = a.cross(b).length() / (2.0 * la * lb);
    if (!(s > 1e-6)) continue;
    const double bend = std::min(la, lb) / (2.0 * s);
    if (r > 0.8 * bend) {
      return kit::Err(FeatureError::invalid_feature(
          fmt::format("sweep: kendi-kesişme riski — kesit {} bükülme noktasında profil yarıçapı ({}) > eğrilik yarıçapı ({})",
                      j, kit::fixed(r, 3), kit::fixed(bend, 3))));
    }
  }

  const auto section = [&](std::size_t k, std::size_t i) {
    return Point3{profile[i].x + path[k].x, profile[i].y + path[k].y, path[k].z};
  };
  std::vector<PolygonFace> faces;
  faces.reserve(n * (m - 1) + 2);
  PolygonFace start;
  for (std::size_t i = n; i-- > 0;) start.points.push_back(section(0, i));
  start.normal = -detail::unit_or(path[1] - path[0], {0, 0, 1});
  faces.push_back(std::move(start));
  PolygonFace end;
  for (std::size_t i = 0; i < n; ++i) end.points.push_back(section(m - 1, i));
  end.normal = detail::unit_or(path[m - 1] - path[m - 2], {0, 0, 1});
  faces.push_back(std::move(end));
  for (std::size_t k = 0; k + 1 < m; ++k) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const Point3 e = section(k, j) - section(k, i);
      const Point3 s = path[k + 1] - path[k];
      faces.push_back(PolygonFace{{section(k, i), section(k, j), section(k + 1, j), section(k + 1, i)},
                                  detail::unit_or(e.cross(s), {0, 0, 1})});
    }
  }
  KIT_TRY_ASSIGN(const BodyHandle body, body_from_polygons(model, std::move(faces)));
  if (Body* b = model.bodies.get_mut(body)) b->name = "sweep";
  return body;
}

}  // namespace dunmo::feature
