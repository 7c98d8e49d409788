#pragma once
// A closed profile carried along a polyline path by translation only: section k is the profile
// (a counter-clockwise polygon about its own origin, parallel to the world XY plane) shifted so
// that its origin sits on path point k; consecutive sections are joined by planar quads, and
// the first and last sections are capped. The body ("sweep") is built by body_from_polygons.
// Checks, in this order, before anything is inserted (InvalidFeature):
//   "sweep: profil en az 3 nokta olmalı"                         fewer than 3 profile points
//   "sweep: {k-1} ve {k} noktaları arası sıfır uzunluklu"        path points k-1, k closer than 1e-6
//   "sweep: profil dejenere (tüm noktalar çakışık)"              no open profile side above 1e-6
//   "sweep: kendi-kesişme riski — kesit {j} bükülme noktasında profil yarıçapı ({r:.3}) >
//    eğrilik yarıçapı ({R:.3})"                                  a bend too tight for the profile
// A path of fewer than 2 points is refused as "sweep: yol en az 2 nokta olmalı".

#include <dunmo/feature/feature_error.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <span>

namespace dunmo::feature {

[[nodiscard]] kit::Result<hovik::topo::BodyHandle, FeatureError> sweep(hovik::topo::Model& model,
                                                                      std::span<const kit::Vec2> profile,
                                                                      std::span<const hovik::geom::Point3> path);

}  // namespace dunmo::feature
