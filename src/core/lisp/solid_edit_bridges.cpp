// SOLIDEDIT and IMPRINT from LISP on kernel-backed solids: a planar face picked in plan is moved,
// offset or tapered, a straight edge near a point is copied as a line, and two solids are
// imprinted on each other. The solid services' error texts reach the caller unchanged; every
// refusal of the bridge comes before the drawing changes.

#include <orvo/core/lisp/command_bridge.hpp>
#include <orvo/core/lisp/solid_picks.hpp>

#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/modeling/model_solid.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using cad::modeling::ModelSolid;
using wirra::Tag;
using wirra::Value;

std::optional<double> finite_real(std::string_view text) {
  const auto v = kit::parse_f64(kit::utf8::trim(text));
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// A number value, or a string holding a real.
std::optional<double> number_or_text(const Value& v) {
  if (v.tag() == Tag::Int) return static_cast<double>(v.as_int());
  if (v.tag() == Tag::Real) return std::isfinite(v.as_real()) ? std::optional(v.as_real()) : std::nullopt;
  if (v.tag() == Tag::Str) return finite_real(v.as_str());
  return std::nullopt;
}

std::string option_word(std::string_view text) {
  while (!text.empty() && (text.front() == '_' || text.front() == '.')) text.remove_prefix(1);
  return kit::utf8::to_upper(text);
}

enum class SolideditForm { None, FaceMove, FaceOffset, FaceTaper, EdgeWaiting, EdgeCopy };

struct OptionWords {
  SolideditForm form = SolideditForm::None;
  std::size_t consumed = 0;
};

OptionWords read_option_words(BridgeArgs args) {
  OptionWords out;
  for (std::size_t i = 0; i < args.size() && args[i].tag() == Tag::Str; ++i) {
    const std::string word = option_word(args[i].as_str());
    const std::string next = i + 1 < args.size() && args[i + 1].tag() == Tag::Str ? option_word(args[i + 1].as_str()) : "";
    const bool free = out.form == SolideditForm::None;
    if (word.empty() || word == "F" || word == "FACE") {
    } else if (word == "M" || word == "MOVE") {
      if (!free) break;
      out.form = SolideditForm::FaceMove;
    } else if (word == "O" || word == "OFFSET" || word == "EXTRUDE") {
      if (!free) break;
      out.form = SolideditForm::FaceOffset;
    } else if (word == "T" || word == "TAPER") {
      if (!free) break;
      out.form = SolideditForm::FaceTaper;
    } else if (word == "E" || word == "EDGE") {
      if (!free) break;
      out.form = next == "C" || next == "COPY" ? SolideditForm::EdgeWaiting : SolideditForm::FaceOffset;
    } else if (word == "C" || word == "COPY") {
      if (out.form != SolideditForm::EdgeWaiting) break;
      out.form = SolideditForm::EdgeCopy;
    } else {
      break;
    }
    out.consumed = i + 1;
  }
  return out;
}

// Ids of the document's kernel-backed solids in id order, so that ties resolve the same way on
// every run.
std::vector<ent::EntityId> solid_ids(const document::Document& doc) {
  std::vector<ent::EntityId> ids;
  for (const auto& [id, e] : doc.entities())
    if (ent::entity_cast<ModelSolid>(*e)) ids.push_back(id);
  std::sort(ids.begin(), ids.end(), [](ent::EntityId a, ent::EntityId b) { return a.value < b.value; });
  return ids;
}

const ModelSolid* solid_at(const document::Document& doc, ent::EntityId id) {
  const ent::Entity* e = doc.entity(id);
  return e ? ent::entity_cast<ModelSolid>(*e) : nullptr;
}

BridgeResult edge_copy(document::Document& doc, kit::Vec3 pick) {
  std::optional<EdgeHit> best;
  for (const ent::EntityId id : solid_ids(doc)) {
    const ModelSolid* s = solid_at(doc, id);
    if (!s->model) continue;
    const auto& b = s->mesh.bounds;
    const double diagonal = std::hypot(b.max.x - b.min.x, b.max.y - b.min.y);
    const double tolerance = std::max(std::max(diagonal, 1.0) * 0.02, 0.5);
    const auto hit = nearest_straight_edge(*s->model, pick.xy(), tolerance);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  if (!best) return failure("command SOLIDEDIT E C: no straight solid edge near that point");
  auto line = std::make_unique<ent::Line>(doc.next_entity_id(), best->start.x, best->start.y, best->end.x, best->end.y);
  line->properties_mut().layer = doc.layers.current;
  doc.add_entity(std::move(line));
  return Value::integer(1);
}

}  // namespace

std::optional<kit::Vec3> parse_xyz_text(const Value& value) {
  if (value.tag() != Tag::Str) return std::nullopt;
  const std::string_view text = value.as_str();
  double xyz[3];
  std::size_t count = 0, start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (count == 3) return std::nullopt;
    const auto v = finite_real(piece);
    if (!v) return std::nullopt;
    xyz[count++] = *v;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count != 3) return std::nullopt;
  return kit::Vec3{xyz[0], xyz[1], xyz[2]};
}

bool has_angle_mark(std::string_view text) { return text.find('<') != std::string_view::npos; }

TrianglePick topmost_triangle_at(std::span<const cad::modeling::Triangle3> triangles, kit::Vec2 p) {
  const auto cross = [](kit::Vec2 a, kit::Vec2 b) { return a.x * b.y - a.y * b.x; };
  TrianglePick pick{false, triangles.size()};
  double best_z = 0.0;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const kit::Vec2 a = triangles[i][0].xy(), b = triangles[i][1].xy(), c = triangles[i][2].xy();
    const double d0 = cross(b - a, p - a), d1 = cross(c - b, p - b), d2 = cross(a - c, p - c);
    const bool negative = d0 < 0 || d1 < 0 || d2 < 0;
    const bool positive = d0 > 0 || d1 > 0 || d2 > 0;
    if (negative && positive) continue;
    const double z = (triangles[i][0].z + triangles[i][1].z + triangles[i][2].z) / 3.0;
    if (!pick.found || z > best_z) {
      pick = {true, i};
      best_z = z;
    }
  }
  return pick;
}

std::optional<EdgeHit> nearest_straight_edge(const hovik::topo::Model& model, kit::Vec2 p, double tolerance) {
  std::optional<EdgeHit> best;
  model.edges.for_each([&](hovik::topo::EdgeHandle, const hovik::topo::Edge& edge) {
    const auto* curve = model.curves.get(edge.curve);
    if (!curve || curve->kind_index() != hovik::geom::CurveKind::Line) return;
    const auto* from = model.vertices.get(edge.start);
    const auto* to = model.vertices.get(edge.end);
    if (!from || !to) return;
    const kit::Vec2 s = from->point.xy(), d = to->point.xy() - s;
    const double len2 = d.x * d.x + d.y * d.y;
    double t = 0.0;
    if (len2 >= 1e-12) t = std::clamp(((p.x - s.x) * d.x + (p.y - s.y) * d.y) / len2, 0.0, 1.0);
    const double distance = std::hypot(p.x - (s.x + t * d.x), p.y - (s.y + t * d.y));
    if (distance <= tolerance && (!best || distance < best->distance)) best = EdgeHit{distance, from->point, to->point};
  });
  return best;
}

BridgeResult solidedit_command(document::Document& doc, BridgeArgs args) {
  const OptionWords words = read_option_words(args);
  if (words.consumed < 2 || words.form == SolideditForm::None || words.form == SolideditForm::EdgeWaiting)
    return failure("command SOLIDEDIT: the F M / F O / F E (face move/offset/extrude) forms are bridged");
  const BridgeArgs rest = args.subspan(words.consumed);
  const auto pick = rest.empty() ? std::nullopt : parse_xyz_text(rest[0]);
  if (!pick) return failure("command SOLIDEDIT: pick point as \"x,y,z\"");
  if (words.form == SolideditForm::EdgeCopy) return edge_copy(doc, *pick);

  const std::string plain_distance = "command SOLIDEDIT F O/F E: a plain distance";
  std::optional<kit::Vec3> displacement, axis_start, axis_end;
  std::optional<double> amount;
  if (words.form == SolideditForm::FaceMove) {
    displacement = rest.size() > 1 ? parse_xyz_text(rest[1]) : std::nullopt;
    if (!displacement) return failure("command SOLIDEDIT F M: displacement as \"dx,dy,dz\"");
  } else if (words.form == SolideditForm::FaceOffset) {
    if (rest.size() > 1 && rest[1].tag() == Tag::Str && has_angle_mark(rest[1].as_str()))
      return failure("command SOLIDEDIT: taper is not supported yet — a plain distance only");
    amount = rest.size() > 1 ? number_or_text(rest[1]) : std::nullopt;
    if (!amount) return failure(plain_distance);
  } else {
    axis_start = rest.size() > 2 ? parse_xyz_text(rest[1]) : std::nullopt;
    axis_end = rest.size() > 2 ? parse_xyz_text(rest[2]) : std::nullopt;
    amount = rest.size() > 3 ? number_or_text(rest[3]) : std::nullopt;
    if (!axis_start || !axis_end || !amount) return failure(plain_distance);
  }

  // The face: the picked triangle whose centroid lies nearest the pick in plan, over all solids.
  std::optional<ent::EntityId> chosen;
  cad::modeling::Triangle3 face{};
  double best = 0.0;
  for (const ent::EntityId id : solid_ids(doc)) {
    const ModelSolid* s = solid_at(doc, id);
    const auto hit = topmost_triangle_at(s->mesh.triangles, pick->xy());
    if (!hit.found) continue;
    const auto& t = s->mesh.triangles[hit.index];
    const kit::Vec2 centroid = (t[0].xy() + t[1].xy() + t[2].xy()) / 3.0;
    const double distance = std::hypot(centroid.x - pick->x, centroid.y - pick->y);
    if (!chosen || distance < best) {
      chosen = id;
      face = t;
      best = distance;
    }
  }
  if (!chosen) return failure("command SOLIDEDIT: no solid face at that point");
  kit::Vec3 normal = (face[1] - face[0]).cross(face[2] - face[0]);
  const double length = normal.length();
  normal = length > 1e-12 ? normal / length : kit::Vec3{0, 0, 0};

  ent::Entity* target = doc.entity_mut(*chosen);
  if (!target) return failure("command SOLIDEDIT: entity vanished");
  auto* solid = ent::entity_cast<ModelSolid>(*target);
  if (!solid) return failure("command SOLIDEDIT: not a native solid");
  kit::Result<void, std::string> done;
  if (words.form == SolideditForm::FaceMove) done = solid->face_move(face[0], normal, *displacement);
  else if (words.form == SolideditForm::FaceOffset) done = solid->face_offset(face[0], normal, *amount);
  else done = solid->face_rotate(face[0], normal, *axis_start, *axis_end, *amount);
  if (!done) return failure(std::move(done.error()));
  return Value::integer(1);
}

BridgeResult imprint_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.size() != 2) return failure("command IMPRINT: select exactly two native solids");
  const ModelSolid* first = solid_at(doc, ids[0]);
  const ModelSolid* second = solid_at(doc, ids[1]);
  if (!first || !second) return failure("command IMPRINT: not native solids");
  auto outcome = ModelSolid::imprint(*first, *second);
  if (!outcome) return failure(std::move(outcome.error()));
  const auto put_back = [&](ent::EntityId id, cad::modeling::SolidMesh& mesh, cad::modeling::SolidRecipe& recipe,
                            hovik::topo::BodyHandle body) {
    ent::Entity* e = doc.entity_mut(id);
    auto* solid = e ? ent::entity_cast<ModelSolid>(*e) : nullptr;
    if (!solid) return;
    solid->mesh = mesh;
    solid->recipe = recipe;
    solid->model = outcome->model;
    solid->body = body;
  };
  put_back(ids[0], outcome->first_mesh, outcome->first_recipe, outcome->first_body);
  put_back(ids[1], outcome->second_mesh, outcome->second_recipe, outcome->second_body);
  return Value::integer(static_cast<std::int32_t>(outcome->pieces));
}

}  // namespace orvo::core::lisp
