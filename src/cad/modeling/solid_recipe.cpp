#include <orvo/cad/modeling/solid_recipe.hpp>

#include <kit/overloaded.hpp>

#include <algorithm>

namespace orvo::cad::modeling {

using entities::XDataValue;

namespace recipe {
bool Boolean::operator==(const Boolean&) const = default;
bool Placed::operator==(const Placed&) const = default;
bool Mirrored::operator==(const Mirrored&) const = default;
bool FaceMove::operator==(const FaceMove&) const = default;
bool Shell::operator==(const Shell&) const = default;
bool FaceOffset::operator==(const FaceOffset&) const = default;
bool FaceRotate::operator==(const FaceRotate&) const = default;
bool Separate::operator==(const Separate&) const = default;
bool Imprint::operator==(const Imprint&) const = default;
}  // namespace recipe

std::string_view SolidRecipe::kind_name() const {
  const SolidRecipe* r = this;
  // Wrappers answer their inner recipe's label; the walk is a loop so depth costs no stack.
  for (;;) {
    switch (r->kind.index()) {
      case 0: return "box";
      case 1: return "cylinder";
      case 2: return "cone";
      case 3: return "sphere";
      case 4: return "extrude";
      case 5: return "revolve";
      case 6: return "sweep";
      case 7: return "boolean";
      case 9: return "wedge";
      case 10: return "torus";
      case 12: return "loft";
      case 13: return "polysolid";
      case 14: return "pyramid";
      case 8: r = std::get<recipe::Placed>(r->kind).inner.get(); break;
      case 11: r = std::get<recipe::Mirrored>(r->kind).inner.get(); break;
      case 15: r = std::get<recipe::FaceMove>(r->kind).inner.get(); break;
      case 16: r = std::get<recipe::Shell>(r->kind).inner.get(); break;
      case 17: r = std::get<recipe::FaceOffset>(r->kind).inner.get(); break;
      case 18: r = std::get<recipe::FaceRotate>(r->kind).inner.get(); break;
      case 19: r = std::get<recipe::Separate>(r->kind).inner.get(); break;
      case 20: r = std::get<recipe::Imprint>(r->kind).first.get(); break;
      default: return "solid";
    }
  }
}

// ---- writing --------------------------------------------------------------------------------

namespace {

struct Writer {
  std::vector<XDataValue>& out;

  void keyword(std::string_view k) { out.push_back(XDataValue{1000, std::string(k)}); }
  void point(Point3 p) { out.push_back(XDataValue{1010, p}); }
  void point2(kit::Vec2 p) { point({p.x, p.y, 0.0}); }
  void real(double v) { out.push_back(XDataValue{1040, v}); }
  void integer(std::int16_t v) { out.push_back(XDataValue{1070, v}); }
  void longv(std::uint64_t v) { out.push_back(XDataValue{1071, static_cast<std::int32_t>(static_cast<std::uint32_t>(v))}); }
  void points2(const std::vector<kit::Vec2>& pts) {
    longv(pts.size());
    for (const kit::Vec2& p : pts) point2(p);
  }
  void points3(const std::vector<Point3>& pts) {
    longv(pts.size());
    for (const Point3& p : pts) point(p);
  }

  void write(const SolidRecipe& r) {
    std::visit(kit::overloaded{
                   [&](const recipe::Box& v) { keyword("BOX"), point(v.corner), point(v.size); },
                   [&](const recipe::Cylinder& v) {
                     keyword("CYL"), point(v.base_center), real(v.radius), real(v.height);
                   },
                   [&](const recipe::Cone& v) { keyword("CONE"), point(v.base_center), real(v.radius), real(v.height); },
                   [&](const recipe::Sphere& v) { keyword("SPHERE"), point(v.center), real(v.radius); },
                   [&](const recipe::Extrude& v) { keyword("EXTRUDE"), points2(v.profile), real(v.height); },
                   [&](const recipe::Revolve& v) {
                     keyword("REVOLVE"), points2(v.profile), point2(v.axis_start), point2(v.axis_end);
                     real(v.angle_deg), longv(v.segments);
                   },
                   [&](const recipe::Sweep& v) { keyword("SWEEP"), points2(v.profile), points3(v.path); },
                   [&](const recipe::Boolean& v) {
                     keyword("BOOLEAN"), integer(v.op);
                     write(*v.first);
                     write(*v.second);
                   },
                   [&](const recipe::Placed& v) {
                     keyword("PLACED"), point(v.axis), real(v.angle_deg), point(v.translation);
                     write(*v.inner);
                   },
                   [&](const recipe::Wedge& v) { keyword("WEDGE"), point(v.corner), point(v.size); },
                   [&](const recipe::Torus& v) {
                     keyword("TORUS"), point(v.center), real(v.major_radius), real(v.minor_radius);
                   },
                   [&](const recipe::Mirrored& v) {
                     keyword("MIRRORED"), point(v.plane_point), point(v.plane_normal);
                     write(*v.inner);
                   },
                   [&](const recipe::Loft& v) { keyword("LOFT"), points3(v.section_a), points3(v.section_b); },
                   [&](const recipe::Polysolid& v) {
                     keyword("POLYSOLID"), points2(v.path), real(v.width), real(v.height);
                     integer(v.justify), real(v.elevation);
                   },
                   [&](const recipe::Pyramid& v) {
                     keyword("PYRAMID"), point(v.base_center), real(v.radius), real(v.height);
                     longv(v.sides), real(v.top_radius);
                   },
                   [&](const recipe::FaceMove& v) {
                     keyword("FACEMOVE"), point(v.face_point), point(v.face_normal), point(v.displacement);
                     write(*v.inner);
                   },
                   [&](const recipe::Shell& v) {
                     keyword("SHELL"), real(v.thickness);
                     if (v.open_face) {
                       longv(1), point(v.open_face->point), point(v.open_face->normal);
                     } else {
                       longv(0);
                     }
                     write(*v.inner);
                   },
                   [&](const recipe::FaceOffset& v) {
                     keyword("FACEOFFSET"), point(v.face_point), point(v.face_normal), real(v.distance);
                     write(*v.inner);
                   },
                   [&](const recipe::FaceRotate& v) {
                     keyword("FACEROTATE"), point(v.face_point), point(v.face_normal), point(v.axis_start);
                     point(v.axis_end), real(v.angle_deg);
                     write(*v.inner);
                   },
                   [&](const recipe::Separate& v) {
                     keyword("SEPARATE"), longv(v.piece);
                     write(*v.inner);
                   },
                   [&](const recipe::Imprint& v) {
                     keyword("IMPRINT"), longv(v.which);
                     write(*v.first);
                     write(*v.second);
                   },
               },
               r.kind);
  }
};

// ---- reading --------------------------------------------------------------------------------

struct Reader {
  std::span<const XDataValue> values;
  std::size_t pos = 0;

  const XDataValue* next(std::int16_t code) {
    if (pos >= values.size() || values[pos].code != code) return nullptr;
    return &values[pos++];
  }
  template <class T>
  const T* next_as(std::int16_t code) {
    const XDataValue* v = next(code);
    return v ? std::get_if<T>(&v->value) : nullptr;
  }
  std::optional<Point3> point() {
    const Point3* p = next_as<Point3>(1010);
    return p ? std::optional<Point3>(*p) : std::nullopt;
  }
  std::optional<kit::Vec2> point2() {
    auto p = point();
    return p ? std::optional<kit::Vec2>(p->xy()) : std::nullopt;
  }
  std::optional<double> real() {
    const double* v = next_as<double>(1040);
    return v ? std::optional<double>(*v) : std::nullopt;
  }
  std::optional<std::int16_t> integer() {
    const std::int16_t* v = next_as<std::int16_t>(1070);
    return v ? std::optional<std::int16_t>(*v) : std::nullopt;
  }
  std::optional<std::int32_t> longv() {
    const std::int32_t* v = next_as<std::int32_t>(1071);
    return v ? std::optional<std::int32_t>(*v) : std::nullopt;
  }
  std::optional<std::uint32_t> non_negative() {
    auto v = longv();
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(std::max<std::int32_t>(*v, 0));
  }
  template <class P, class F>
  std::optional<std::vector<P>> list(F&& one) {
    auto n = longv();
    if (!n) return std::nullopt;
    std::vector<P> out;
    if (*n <= 0) return out;
    // A count larger than the values left cannot be satisfied; refuse before reserving.
    if (static_cast<std::size_t>(*n) > values.size() - pos) return std::nullopt;
    out.reserve(static_cast<std::size_t>(*n));
    for (std::int32_t i = 0; i < *n; ++i) {
      auto p = one();
      if (!p) return std::nullopt;
      out.push_back(*p);
    }
    return out;
  }
  std::optional<std::vector<kit::Vec2>> points2() { return list<kit::Vec2>([&] { return point2(); }); }
  std::optional<std::vector<Point3>> points3() { return list<Point3>([&] { return point(); }); }

  std::optional<RecipeBox> sub(std::size_t depth) {
    auto r = read(depth + 1);
    if (!r) return std::nullopt;
    return RecipeBox(std::move(*r));
  }

#define ORVO_READ(decl, expr) \
  auto decl = (expr);         \
  if (!decl) return std::nullopt

  std::optional<SolidRecipe> read(std::size_t depth) {
    if (depth >= kMaxRecipeDepth) return std::nullopt;
    const std::string* word = next_as<std::string>(1000);
    if (!word) return std::nullopt;
    const std::string_view k = *word;
    if (k == "BOX" || k == "WEDGE") {
      ORVO_READ(corner, point());
      ORVO_READ(size, point());
      if (k == "BOX") return make_recipe(recipe::Box{*corner, *size});
      return make_recipe(recipe::Wedge{*corner, *size});
    }
    if (k == "CYL" || k == "CONE") {
      ORVO_READ(c, point());
      ORVO_READ(r, real());
      ORVO_READ(h, real());
      if (k == "CYL") return make_recipe(recipe::Cylinder{*c, *r, *h});
      return make_recipe(recipe::Cone{*c, *r, *h});
    }
    if (k == "SPHERE") {
      ORVO_READ(c, point());
      ORVO_READ(r, real());
      return make_recipe(recipe::Sphere{*c, *r});
    }
    if (k == "EXTRUDE") {
      ORVO_READ(profile, points2());
      ORVO_READ(h, real());
      return make_recipe(recipe::Extrude{std::move(*profile), *h});
    }
    if (k == "REVOLVE") {
      ORVO_READ(profile, points2());
      ORVO_READ(a, point2());
      ORVO_READ(b, point2());
      ORVO_READ(angle, real());
      ORVO_READ(segments, non_negative());
      return make_recipe(recipe::Revolve{std::move(*profile), *a, *b, *angle, *segments});
    }
    if (k == "SWEEP") {
      ORVO_READ(profile, points2());
      ORVO_READ(path, points3());
      return make_recipe(recipe::Sweep{std::move(*profile), std::move(*path)});
    }
    if (k == "BOOLEAN") {
      ORVO_READ(op, integer());
      if (static_cast<std::uint16_t>(*op) > 2) return std::nullopt;
      ORVO_READ(first, sub(depth));
      ORVO_READ(second, sub(depth));
      return make_recipe(recipe::Boolean{static_cast<std::uint8_t>(*op), std::move(*first), std::move(*second)});
    }
    if (k == "PLACED") {
      ORVO_READ(axis, point());
      ORVO_READ(angle, real());
      ORVO_READ(t, point());
      ORVO_READ(inner, sub(depth));
      return make_recipe(recipe::Placed{*axis, *angle, *t, std::move(*inner)});
    }
    if (k == "TORUS") {
      ORVO_READ(c, point());
      ORVO_READ(big, real());
      ORVO_READ(small, real());
      return make_recipe(recipe::Torus{*c, *big, *small});
    }
    if (k == "MIRRORED") {
      ORVO_READ(p, point());
      ORVO_READ(n, point());
      ORVO_READ(inner, sub(depth));
      return make_recipe(recipe::Mirrored{*p, *n, std::move(*inner)});
    }
    if (k == "LOFT") {
      ORVO_READ(a, points3());
      ORVO_READ(b, points3());
      return make_recipe(recipe::Loft{std::move(*a), std::move(*b)});
    }
    if (k == "POLYSOLID") {
      ORVO_READ(path, points2());
      ORVO_READ(w, real());
      ORVO_READ(h, real());
      ORVO_READ(justify, integer());
      ORVO_READ(elevation, real());
      const auto j = static_cast<std::uint8_t>(std::clamp<std::int16_t>(*justify, 0, 2));
      return make_recipe(recipe::Polysolid{std::move(*path), *w, *h, j, *elevation});
    }
    if (k == "PYRAMID") {
      ORVO_READ(c, point());
      ORVO_READ(r, real());
      ORVO_READ(h, real());
      ORVO_READ(sides, longv());
      ORVO_READ(top, real());
      return make_recipe(recipe::Pyramid{*c, *r, *h, static_cast<std::uint32_t>(std::max<std::int32_t>(*sides, 3)), *top});
    }
    if (k == "FACEMOVE") {
      ORVO_READ(p, point());
      ORVO_READ(n, point());
      ORVO_READ(d, point());
      ORVO_READ(inner, sub(depth));
      return make_recipe(recipe::FaceMove{*p, *n, *d, std::move(*inner)});
    }
    if (k == "SHELL") {
      ORVO_READ(t, real());
      ORVO_READ(has_open, longv());
      std::optional<recipe::OpenFace> open;
      if (*has_open != 0) {
        ORVO_READ(p, point());
        ORVO_READ(n, point());
        open = recipe::OpenFace{*p, *n};
      }
      ORVO_READ(inner, sub(depth));
      return make_recipe(recipe::Shell{*t, open, std::move(*inner)});
    }
    if (k == "FACEOFFSET") {
      ORVO_READ(p, point());
      ORVO_READ(n, point());
      ORVO_READ(d, real());
      ORVO_READ(inner, sub(depth));
      return make_recipe(recipe::FaceOffset{*p, *n, *d, std::move(*inner)});
    }
    if (k == "FACEROTATE") {
      ORVO_READ(p, point());
      ORVO_READ(n, point());
      ORVO_READ(a, point());
      ORVO_READ(b, point());
      ORVO_READ(angle, real());
      ORVO_READ(inner, sub(depth));
      return make_recipe(recipe::FaceRotate{*p, *n, *a, *b, *angle, std::move(*inner)});
    }
    if (k == "SEPARATE") {
      ORVO_READ(piece, non_negative());
      ORVO_READ(inner, sub(depth));
      return make_recipe(recipe::Separate{*piece, std::move(*inner)});
    }
    if (k == "IMPRINT") {
      ORVO_READ(which, non_negative());
      ORVO_READ(first, sub(depth));
      ORVO_READ(second, sub(depth));
      return make_recipe(recipe::Imprint{*which, std::move(*first), std::move(*second)});
    }
    return std::nullopt;
  }
#undef ORVO_READ
};

}  // namespace

void write_solid_recipe(const SolidRecipe& recipe, std::vector<XDataValue>& values) { Writer{values}.write(recipe); }

std::optional<SolidRecipe> parse_solid_recipe(std::span<const XDataValue> values, std::size_t& position) {
  Reader reader{values, position};
  auto r = reader.read(0);
  if (r) position = reader.pos;
  return r;
}

std::uint64_t recipe_point_count(const SolidRecipe& r) {
  return std::visit(kit::overloaded{
                        [](const recipe::Extrude& v) -> std::uint64_t { return v.profile.size(); },
                        [](const recipe::Revolve& v) -> std::uint64_t { return v.profile.size(); },
                        [](const recipe::Sweep& v) -> std::uint64_t { return v.profile.size() + v.path.size(); },
                        [](const recipe::Loft& v) -> std::uint64_t { return v.section_a.size() + v.section_b.size(); },
                        [](const recipe::Polysolid& v) -> std::uint64_t { return v.path.size(); },
                        [](const recipe::Boolean& v) { return recipe_point_count(*v.first) + recipe_point_count(*v.second); },
                        [](const recipe::Imprint& v) { return recipe_point_count(*v.first) + recipe_point_count(*v.second); },
                        [](const recipe::Placed& v) { return recipe_point_count(*v.inner); },
                        [](const recipe::Mirrored& v) { return recipe_point_count(*v.inner); },
                        [](const recipe::FaceMove& v) { return recipe_point_count(*v.inner); },
                        [](const recipe::Shell& v) { return recipe_point_count(*v.inner); },
                        [](const recipe::FaceOffset& v) { return recipe_point_count(*v.inner); },
                        [](const recipe::FaceRotate& v) { return recipe_point_count(*v.inner); },
                        [](const recipe::Separate& v) { return recipe_point_count(*v.inner); },
                        [](const auto&) -> std::uint64_t { return 0; },
                    },
                    r.kind);
}

}  // namespace orvo::cad::modeling
