#include <orvo/cad/modeling/model_solid.hpp>

#include <orvo/cad/modeling/primitives.hpp>

#include <hovik/boolean/imprint.hpp>
#include <hovik/topo/edit.hpp>
#include <kit/log.hpp>
#include <kit/num.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace orvo::cad::modeling {

// The target the import and export filters know solids by.
constexpr std::string_view kLogTarget = "orvo::cad::entities::model_solid";

using entities::Point2;
using entities::SnapPoint;
using entities::SnapPointKind;
using hovik::topo::BodyHandle;
using hovik::topo::FaceHandle;
using hovik::topo::Model;

namespace {

constexpr double kPi = std::numbers::pi;

// Rodrigues rotation about a unit axis.
struct Rotation {
  double m[3][3];
  static Rotation about(Point3 a, double radians) {
    const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    return {{{c + t * a.x * a.x, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y},
             {t * a.x * a.y + s * a.z, c + t * a.y * a.y, t * a.y * a.z - s * a.x},
             {t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, c + t * a.z * a.z}}};
  }
  Point3 apply(Point3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
  }
};

// Nesting levels of a history (the deepest branch).
std::size_t recipe_depth(const SolidRecipe& r) {
  std::size_t depth = 1;
  const SolidRecipe* at = &r;
  for (;;) {
    if (const auto* b = std::get_if<recipe::Boolean>(&at->kind)) {
      return depth + std::max(recipe_depth(*b->first), recipe_depth(*b->second));
    }
    if (const auto* i = std::get_if<recipe::Imprint>(&at->kind)) {
      return depth + std::max(recipe_depth(*i->first), recipe_depth(*i->second));
    }
    const RecipeBox* inner = std::visit(
        [](const auto& v) -> const RecipeBox* {
          if constexpr (requires { v.inner; }) {
            return &v.inner;
          } else {
            return nullptr;
          }
        },
        at->kind);
    if (!inner) return depth;
    at = inner->get();
    ++depth;
  }
}

// The axis and angle (degrees) of a rotation matrix; (0, 0, 1) and 0 for the identity.
std::pair<Point3, double> axis_angle(const Rotation& r) {
  const double trace = r.m[0][0] + r.m[1][1] + r.m[2][2];
  const double angle = std::acos(std::clamp((trace - 1) / 2, -1.0, 1.0));
  Point3 axis{r.m[2][1] - r.m[1][2], r.m[0][2] - r.m[2][0], r.m[1][0] - r.m[0][1]};
  if (axis.length() > 1e-9) return {axis / axis.length(), angle * 180 / kPi};
  if (angle < 1e-6) return {{0, 0, 1}, 0.0};
  // A half turn: the axis is the largest column of R + I.
  int k = 0;
  for (int i = 1; i < 3; ++i) {
    if (r.m[i][i] > r.m[k][k]) k = i;
  }
  Point3 col{r.m[0][k], r.m[1][k], r.m[2][k]};
  col = col + Point3{k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0};
  return {col / col.length(), 180.0};
}

Rotation compose(const Rotation& a, const Rotation& b) {
  Rotation out{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    }
  }
  return out;
}

std::pair<std::int64_t, std::int64_t> snap_key(double x, double y) {
  return {kit::saturating_cast<std::int64_t>(std::round(x * 1e6)),
          kit::saturating_cast<std::int64_t>(std::round(y * 1e6))};
}

struct PairHash {
  std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const noexcept {
    return std::hash<std::int64_t>{}(k.first) * 31 + std::hash<std::int64_t>{}(k.second);
  }
};

// The solid's own body: the recorded one while it lives, else the first live body.
std::optional<BodyHandle> resolve_body(const Model& store, std::optional<BodyHandle> own) {
  if (own && store.bodies.contains(*own)) return own;
  const auto all = store.bodies.handles();
  if (all.empty()) return std::nullopt;
  return all.front();
}

}  // namespace

ModelSolid::ModelSolid(SolidMesh solid_mesh, std::optional<SolidRecipe> history, std::shared_ptr<Model> store,
                       std::optional<BodyHandle> own_body)
    : mesh(std::move(solid_mesh)), recipe(std::move(history)), model(std::move(store)), body(own_body) {
  if (!model) model = std::make_shared<Model>(1e-6, 1e-9);
}

ModelSolid ModelSolid::from_build(SolidBuild build, SolidRecipe history, entities::EntityProperties props,
                                  entities::EntityId id) {
  ModelSolid s(std::move(build.mesh), std::move(history), std::move(build.model), build.body);
  s.properties_ = std::move(props);
  s.id_ = id;
  return s;
}

entities::Bounds2D ModelSolid::bounds() const { return mesh.bounds; }

void ModelSolid::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                      core::paint::Rgba8 color, bool highlighted) const {
  const core::paint::Stroke stroke{1.0f, highlighted ? core::paint::Rgba8{0, 150, 255, 255} : color};
  for (const Segment3& s : mesh.edges) painter.line(to_screen(s[0].xy()), to_screen(s[1].xy()), stroke);
}

bool ModelSolid::hit_test(Point2 p, double t) const {
  const auto& b = mesh.bounds;
  return b.min.x - t <= p.x && p.x <= b.max.x + t && b.min.y - t <= p.y && p.y <= b.max.y + t;
}

std::vector<SnapPoint> ModelSolid::snap_points() const {
  std::vector<SnapPoint> out;
  std::unordered_set<std::pair<std::int64_t, std::int64_t>, PairHash> seen;
  const auto add = [&](SnapPointKind kind, double x, double y) {
    if (seen.insert(snap_key(x, y)).second) out.push_back(SnapPoint{kind, x, y});
  };
  for (const Segment3& s : mesh.edges) {
    add(SnapPointKind::Endpoint, s[0].x, s[0].y);
    add(SnapPointKind::Endpoint, s[1].x, s[1].y);
    if (!(std::abs(s[0].x - s[1].x) < 1e-9 && std::abs(s[0].y - s[1].y) < 1e-9)) {
      add(SnapPointKind::Midpoint, (s[0].x + s[1].x) / 2, (s[0].y + s[1].y) / 2);
    }
  }
  return out;
}

void ModelSolid::transform_mesh(const auto& map) {
  for (Segment3& s : mesh.edges) {
    for (Point3& p : s) p = map(p);
  }
  for (Triangle3& t : mesh.triangles) {
    for (Point3& p : t) p = map(p);
  }
  mesh.recompute_bounds();
}

void ModelSolid::translate(double dx, double dy) { rotate_3d({0, 0, 1}, 0.0, {dx, dy, 0}); }

void ModelSolid::rotate(Point2 base, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const Point3 turned{c * base.x - s * base.y, s * base.x + c * base.y, 0};
  rotate_3d({0, 0, 1}, angle * 57.29577951308232, Point3{base.x, base.y, 0} - turned);
}

void ModelSolid::scale(Point2 b, double f) {
  transform_mesh([&](Point3 p) { return Point3{b.x + (p.x - b.x) * f, b.y + (p.y - b.y) * f, p.z * f}; });
}

void ModelSolid::mirror(Point2 p1, Point2 p2) {
  const Point2 d{p2.x - p1.x, p2.y - p1.y};
  const double e = d.x * d.x + d.y * d.y;
  if (e < 1e-10) {
    mesh.recompute_bounds();
    return;
  }
  transform_mesh([&](Point3 p) {
    const double t = ((p.x - p1.x) * d.x + (p.y - p1.y) * d.y) / e;
    const Point2 foot{p1.x + t * d.x, p1.y + t * d.y};
    return Point3{2 * foot.x - p.x, 2 * foot.y - p.y, p.z};
  });
}

bool ModelSolid::crosses_window(Point2 wmin, Point2 wmax) const {
  const auto& b = mesh.bounds;
  return wmax.x >= b.min.x && b.max.x >= wmin.x && wmax.y >= b.min.y && b.max.y >= wmin.y;
}

bool ModelSolid::inside_window(Point2 wmin, Point2 wmax) const {
  const auto& b = mesh.bounds;
  return b.min.x >= wmin.x && wmax.x >= b.max.x && b.min.y >= wmin.y && wmax.y >= b.max.y;
}

void ModelSolid::rotate_3d(Point3 axis, double angle_deg, Point3 translation) {
  const double len = axis.length();
  const Point3 a = len < 1e-12 || !std::isfinite(len) ? Point3{0, 0, 1} : axis / len;
  const Rotation r = Rotation::about(a, angle_deg * kPi / 180.0);
  transform_mesh([&](Point3 p) { return r.apply(p) + translation; });
  if (!recipe) return;
  // Every move adds a level, and the replay refuses histories nested beyond its limit; at the
  // limit the move is folded into the placement it would wrap (the same motion in one step).
  auto* outer = std::get_if<recipe::Placed>(&recipe->kind);
  if (outer && recipe_depth(*recipe) + 1 >= kMaxRecipeDepth) {
    const double inner_len = outer->axis.length();
    const Point3 inner_axis = inner_len < 1e-12 || !std::isfinite(inner_len) ? Point3{0, 0, 1} : outer->axis / inner_len;
    const Rotation inner = Rotation::about(inner_axis, outer->angle_deg * kPi / 180.0);
    const auto [axis_out, angle_out] = axis_angle(compose(r, inner));
    outer->axis = axis_out;
    outer->angle_deg = angle_out;
    outer->translation = r.apply(outer->translation) + translation;
    return;
  }
  recipe = make_recipe(recipe::Placed{a, angle_deg, translation, RecipeBox(std::move(*recipe))});
}

std::optional<ModelSolid> ModelSolid::rebuild(entities::EntityId id, std::span<const entities::XDataValue> history,
                                              entities::EntityProperties props) {
  std::size_t pos = 0;
  auto parsed = parse_solid_recipe(history, pos);
  if (!parsed) return std::nullopt;
  auto built = build_solid_from_recipe(*parsed);
  if (!built) {
    KIT_LOG_WARN(kLogTarget, "solid {}: recipe did not rebuild ({}); keeping its mesh", id.value, built.error());
    return std::nullopt;
  }
  std::erase_if(props.xdata, [](const entities::XDataGroup& g) { return g.app_name == "ORVO_SOLID"; });
  return from_build(std::move(*built), std::move(*parsed), std::move(props), id);
}

entities::XDataGroup ModelSolid::history_block(std::uint32_t piece) const {
  entities::XDataGroup g{"ORVO_SOLID", {}};
  g.values.resize(2);
  g.values[0].code = 1000;
  g.values[0].value.emplace<std::string>(std::to_string(id_.value));
  g.values[1].code = 1071;
  g.values[1].value.emplace<std::int32_t>(static_cast<std::int32_t>(piece));
  if (piece != 0 || !recipe) return g;
  const std::uint64_t points = recipe_point_count(*recipe);
  if (points > kMaxStoredRecipePoints) {
    KIT_LOG_WARN(kLogTarget, "solid {}: a recipe of {} points is too large to save; writing its tessellation as a plain mesh",
                 id_.value, points);
    return g;
  }
  write_solid_recipe(*recipe, g.values);
  return g;
}

kit::Result<ImprintOutcome, std::string> ModelSolid::imprint(const ModelSolid& first, const ModelSolid& second) {
  if (!first.recipe || !second.recipe) return tl::make_unexpected(std::string("IMPRINT: the solid carries no history"));
  auto store = std::make_shared<Model>(1e-6, 1e-9);
  auto a = replay_solid_recipe(*store, *first.recipe);
  if (!a) return tl::make_unexpected(fmt::format("IMPRINT: {}", a.error()));
  auto b = replay_solid_recipe(*store, *second.recipe);
  if (!b) return tl::make_unexpected(fmt::format("IMPRINT: {}", b.error()));
  auto count = hovik::boolean::imprint_body(*store, *a, *b);
  if (!count) return tl::make_unexpected(fmt::format("IMPRINT: {}", count.error().to_string()));
  if (*count == 0) return tl::make_unexpected(std::string("the two solids do not touch — nothing to imprint"));
  ImprintOutcome out;
  out.first_mesh = mesh_solid_body(*store, *a, "imprint");
  out.second_mesh = mesh_solid_body(*store, *b, "imprint");
  out.first_recipe = make_recipe(recipe::Imprint{0, RecipeBox(*first.recipe), RecipeBox(*second.recipe)});
  out.second_recipe = make_recipe(recipe::Imprint{1, RecipeBox(*first.recipe), RecipeBox(*second.recipe)});
  out.model = std::move(store);
  out.first_body = *a;
  out.second_body = *b;
  out.pieces = *count;
  return out;
}

kit::Result<FaceHandle, std::string> ModelSolid::prepare_face_edit(Point3 p, Point3 n) {
  // Copy on write: clones sharing the store must not see this edit.
  if (model.use_count() > 1) model = std::make_shared<Model>(*model);
  body = resolve_body(*model, body);
  if (!body) return tl::make_unexpected(std::string("the solid carries no body"));
  auto face = find_planar_face(*model, *body, p, n);
  if (!face) return tl::make_unexpected(std::string("the clicked face's plane no longer matches the solid"));
  return *face;
}

void ModelSolid::finish_face_edit(std::string_view label, std::optional<SolidRecipe> new_recipe) {
  mesh = mesh_solid_body(*model, *body, label);
  if (new_recipe) recipe = std::move(new_recipe);
}

kit::Result<void, std::string> ModelSolid::face_move(Point3 p, Point3 n, Point3 d) {
  KIT_TRY_ASSIGN(const FaceHandle face, prepare_face_edit(p, n));
  auto r = hovik::topo::face_remap(*model, face, [d](Point3 q) { return q + d; });
  if (!r) return tl::make_unexpected(r.error().to_string());
  std::optional<SolidRecipe> next;
  if (recipe) next = make_recipe(recipe::FaceMove{p, n, d, RecipeBox(std::move(*recipe))});
  finish_face_edit("facemove", std::move(next));
  return {};
}

kit::Result<void, std::string> ModelSolid::face_offset(Point3 p, Point3 n, double distance) {
  KIT_TRY_ASSIGN(const FaceHandle face, prepare_face_edit(p, n));
  auto r = hovik::topo::move_planar_face(*model, face, distance);
  if (!r) return tl::make_unexpected(r.error().to_string());
  std::optional<SolidRecipe> next;
  if (recipe) next = make_recipe(recipe::FaceOffset{p, n, distance, RecipeBox(std::move(*recipe))});
  finish_face_edit("faceoffset", std::move(next));
  return {};
}

kit::Result<void, std::string> ModelSolid::face_rotate(Point3 p, Point3 n, Point3 a, Point3 b, double angle_deg) {
  KIT_TRY_ASSIGN(const FaceHandle face, prepare_face_edit(p, n));
  const double len = (b - a).length();
  if (!(len > 1e-12)) {
    return tl::make_unexpected(hovik::KernelError::invalid_topology("face_rotate: eksen sıfır uzunluklu").to_string());
  }
  const Point3 k = (b - a) / len;
  const double th = angle_deg * kPi / 180.0, c = std::cos(th), s = std::sin(th);
  auto r = hovik::topo::face_remap(*model, face, [&](Point3 q) {
    const Point3 v = q - a;
    return a + v * c + k.cross(v) * s + k * (k.dot(v) * (1 - c));
  });
  if (!r) return tl::make_unexpected(r.error().to_string());
  std::optional<SolidRecipe> next;
  if (recipe) next = make_recipe(recipe::FaceRotate{p, n, a, b, angle_deg, RecipeBox(std::move(*recipe))});
  finish_face_edit("facerotate", std::move(next));
  return {};
}

}  // namespace orvo::cad::modeling
