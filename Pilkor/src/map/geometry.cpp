#include <pilkor/map/context.hpp>

#include <hovik/geom/nurbs.hpp>
#include <kit/overloaded.hpp>

#include <cmath>

namespace pilkor::map::detail {
namespace {

using hovik::geom::Frame;
using reader::SurfaceKind;

Frame surface_frame(const Context& ctx, kit::Vec3 origin, kit::Vec3 axis, kit::Vec3 reference) {
  const kit::Vec3 o = ctx.point(origin);
  const kit::Vec3 z = ctx.dir(axis);
  const kit::Vec3 x = ctx.dir(reference);
  if (x.length() > 1e-12) return Frame::from_origin_normal(o, z, x);
  return Frame::from_origin_normal(o, z);
}

std::string_view surface_kind_word(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Blend: return "blend-surface";
    case SurfaceKind::Chamfer: return "chamfer-surface";
    case SurfaceKind::Sweep: return "sweep-surface";
    case SurfaceKind::Loft: return "loft-surface";
    case SurfaceKind::Skin: return "skin-surface";
    case SurfaceKind::Net: return "net-surface";
    case SurfaceKind::Mesh: return "mesh-surface";
    case SurfaceKind::Aplanar: return "aplanar-surface";
    case SurfaceKind::OpaqueSpline: return "opaque-spline";
    case SurfaceKind::KnownSpline: return "known-surface";
    case SurfaceKind::Offset: return "offset-surface";
    case SurfaceKind::Plane: case SurfaceKind::Cone: case SurfaceKind::Sphere: case SurfaceKind::Torus:
    case SurfaceKind::Spline:
      return "surface";
  }
  return "surface";
}

}  // namespace

MapResult<kit::Vec3> map_point(const Context& ctx, std::int64_t record) {
  const auto* p = ctx.get<reader::PointRecord>(record);
  if (p == nullptr) {
    return tl::make_unexpected(conversion(record, "point", "point bekleniyordu: $" + std::to_string(record)));
  }
  return ctx.point(p->position);
}

MapResult<hovik::geom::Surface> map_surface(const Context& ctx, const reader::SurfaceRecord& surface) {
  using namespace hovik::geom;
  switch (surface.kind) {
    case SurfaceKind::Plane: {
      const auto& d = std::get<reader::PlaneData>(surface.data);
      return Surface{Plane{surface_frame(ctx, d.root, d.normal, d.u_direction)}};
    }
    case SurfaceKind::Cone: {
      const auto& d = std::get<reader::ConeData>(surface.data);
      const Frame frame = surface_frame(ctx, d.centre, d.axis, d.major_direction);
      const double radius = ctx.length(d.radius);
      if (std::abs(d.sine) < 1e-9) return Surface{Cylinder{frame, radius}};
      return Surface{Cone{frame, radius, std::atan2(d.sine, d.cosine)}};
    }
    case SurfaceKind::Sphere: {
      const auto& d = std::get<reader::SphereData>(surface.data);
      return Surface{Sphere{surface_frame(ctx, d.centre, d.first_direction, d.second_direction), ctx.length(d.radius)}};
    }
    case SurfaceKind::Torus: {
      const auto& d = std::get<reader::TorusData>(surface.data);
      return Surface{Torus{surface_frame(ctx, d.centre, d.axis, d.reference), ctx.length(d.major_radius),
                           ctx.length(d.minor_radius)}};
    }
    case SurfaceKind::Spline: {
      const auto& d = std::get<reader::BsplineSurfaceData>(surface.data);
      std::vector<Point3> points;
      points.reserve(d.control_points.size());
      for (const kit::Vec3& p : d.control_points) points.push_back(ctx.point(p));
      auto made = BSplineSurface::make(d.degree_u, d.degree_v, static_cast<std::size_t>(d.n_u),
                                       static_cast<std::size_t>(d.n_v), std::move(points), d.knots_u, d.knots_v,
                                       d.weights);
      if (!made) return tl::make_unexpected(AcisError::kernel(made.error()));
      return Surface{std::move(*made)};
    }
    case SurfaceKind::Offset:
      return tl::make_unexpected(conversion(0, "offset-surface", "offset-surface (Hovik'de karşılığı yok)"));
    case SurfaceKind::Blend: case SurfaceKind::Chamfer: case SurfaceKind::Sweep: case SurfaceKind::Loft:
    case SurfaceKind::Skin: case SurfaceKind::Net: case SurfaceKind::Mesh: case SurfaceKind::Aplanar:
    case SurfaceKind::OpaqueSpline: case SurfaceKind::KnownSpline: {
      const auto* text = std::get_if<reader::NamedText>(&surface.data);
      const std::string name = text != nullptr ? text->type_name : std::string();
      return tl::make_unexpected(
          conversion(0, std::string(surface_kind_word(surface.kind)), name + " (Hovik'de karşılığı yok)"));
    }
  }
  return tl::make_unexpected(conversion(0, "surface", "bilinmeyen yüzey"));
}

bool is_curve_record(const reader::AcisRecord& r) {
  return std::holds_alternative<reader::StraightCurveRecord>(r) || std::holds_alternative<reader::EllipseCurveRecord>(r) ||
         std::holds_alternative<reader::IntCurveRecord>(r) || std::holds_alternative<reader::LawCurveRecord>(r) ||
         std::holds_alternative<reader::EvalCurveRecord>(r) || std::holds_alternative<reader::OpaqueIntCurveRecord>(r) ||
         std::holds_alternative<reader::KnownCurveRecord>(r);
}

std::string curve_type_word(const reader::AcisRecord& r) {
  if (std::holds_alternative<reader::StraightCurveRecord>(r)) return "straight";
  if (std::holds_alternative<reader::EllipseCurveRecord>(r)) return "ellipse";
  if (std::holds_alternative<reader::IntCurveRecord>(r)) return "intcurve";
  if (std::holds_alternative<reader::LawCurveRecord>(r)) return "law-curve";
  if (std::holds_alternative<reader::EvalCurveRecord>(r)) return "eval-curve";
  if (std::holds_alternative<reader::OpaqueIntCurveRecord>(r)) return "opaque-intcurve";
  return "known-curve";
}

MapResult<hovik::geom::Curve> map_curve(const Context& ctx, const reader::AcisRecord& record) {
  using namespace hovik::geom;
  if (const auto* s = std::get_if<reader::StraightCurveRecord>(&record)) {
    const kit::Vec3 d = ctx.dir(s->direction);
    const double len = d.length();
    if (!(len > 1e-12)) return tl::make_unexpected(conversion(-1, "curve", "sıfır yön vektörü"));
    return Curve{Line{ctx.point(s->root), d / len}};
  }
  if (const auto* e = std::get_if<reader::EllipseCurveRecord>(&record)) {
    const Frame frame = Frame::from_origin_normal(ctx.point(e->centre), ctx.dir(e->normal), ctx.dir(e->major_axis));
    const double major = ctx.length(e->major_axis.length());
    if (std::abs(e->ratio - 1.0) < 1e-9) return Curve{Circle{frame, major}};
    return Curve{Ellipse{frame, major, e->ratio * major}};
  }
  if (const auto* c = std::get_if<reader::IntCurveRecord>(&record)) {
    std::vector<Point3> points;
    points.reserve(c->data.control_points.size());
    for (const kit::Vec3& p : c->data.control_points) points.push_back(ctx.point(p));
    auto made = BSplineCurve::make(c->data.degree, std::move(points), c->data.knots, c->data.weights, c->data.closed);
    if (!made) return tl::make_unexpected(AcisError::kernel(made.error()));
    return Curve{std::move(*made)};
  }
  if (const auto* l = std::get_if<reader::LawCurveRecord>(&record)) {
    return tl::make_unexpected(
        conversion(0, "law-curve", "law_cur: " + l->data.first_text + " (Hovik'de karşılığı yok)"));
  }
  if (const auto* v = std::get_if<reader::EvalCurveRecord>(&record)) {
    return tl::make_unexpected(
        conversion(0, "eval-curve", "eval_cur: " + v->data.first_text + " (Hovik'de karşılığı yok)"));
  }
  if (const auto* o = std::get_if<reader::OpaqueIntCurveRecord>(&record)) {
    return tl::make_unexpected(
        conversion(0, "opaque-intcurve", o->data.subtype_name + " (Hovik'de karşılığı yok)"));
  }
  if (const auto* k = std::get_if<reader::KnownCurveRecord>(&record)) {
    return tl::make_unexpected(conversion(0, "known-curve", k->data.type_name + " (Hovik'de karşılığı yok)"));
  }
  return tl::make_unexpected(conversion(0, "curve", "eğri bekleniyordu"));
}

hovik::geom::Curve reversed_curve(hovik::geom::Curve curve) {
  auto flip = [](Frame& f) {
    f.y = f.y * -1.0;
    f.z = f.z * -1.0;
  };
  std::visit(kit::overloaded{[&](hovik::geom::Circle& c) { flip(c.frame); },
                             [&](hovik::geom::Ellipse& e) { flip(e.frame); }, [](auto&) {}},
             curve.kind);
  return curve;
}

}  // namespace pilkor::map::detail
