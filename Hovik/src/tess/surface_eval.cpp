#include <hovik/tess/surface_eval.hpp>

#include <hovik/tess/edge_sampler.hpp>
#include <hovik/tess/face_tess.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace hovik::tess {
namespace {

constexpr double kJointDistance = 1e-9;         // model units: a loop's last point repeats its first
constexpr double kMinSideSquared = 1e-18;       // squared model units: shorter triangle sides are degenerate
constexpr double kNormalFloor = 1e-12;

constexpr std::string_view kEdgeSamplingFailed = "kenar örnekleme başarısız; boş örnek listesiyle geçildi";
// Face texts carry the failure's own reason: "<step> başarısız (<reason>); <what was skipped>".
std::string face_tess_failed(std::string_view why) { return fmt::format("yüz tessellation başarısız ({}); yüz atlandı", why); }
std::string face_step_failed(std::string_view why) { return fmt::format("yüz üçgenleme adımı başarısız ({}); atlandı", why); }

// Runs `step` so that nothing it raises escapes: an exception (out of memory aside) becomes a
// failure. Our code reports failures as values; this only guards against library surprises.
template <class F>
auto isolated(F&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    return kit::Err(TessFailure{e.what()});
  } catch (...) {
    return kit::Err(TessFailure{"bilinmeyen hata"});
  }
}

std::optional<Point3> vertex_point(const topo::Model& model, topo::VertexHandle v) {
  if (const topo::Vertex* vertex = model.vertices.get(v)) return vertex->point;
  return std::nullopt;
}

// Edge sampling pass: every edge met by a live loop of a live face, once, in the order met.
void sample_edges(const topo::Model& model, std::span<const topo::FaceHandle> faces, const TessOptions& options,
                  EdgeSampleMap& samples, std::vector<topo::EdgeHandle>& order, TessMesh& mesh) {
  for (const topo::FaceHandle fh : faces) {
    const topo::Face* face = model.faces.get(fh);
    if (face == nullptr) continue;
    for (const topo::LoopHandle lh : face->loops) {
      if (!model.loops.contains(lh)) continue;
      for (const topo::CoedgeHandle ch : model.loop_coedges(lh)) {
        const topo::Coedge* coedge = model.coedges.get(ch);
        if (coedge == nullptr) break;
        const topo::EdgeHandle eh = coedge->edge;
        if (samples.count(eh) != 0) continue;
        std::vector<Point3> list;
        if (const topo::Edge* edge = model.edges.get(eh)) {
          const std::optional<Point3> start = vertex_point(model, edge->start);
          const std::optional<Point3> end = vertex_point(model, edge->end);
          if (const geom::Curve* curve = model.curves.get(edge->curve)) {
            auto sampled = isolated([&]() -> kit::Result<std::vector<Point3>, TessFailure> {
              return sample_edge(*curve, start, end, options);
            });
            if (sampled) {
              list = std::move(*sampled);
            } else {
              mesh.diagnostics.push_back(TessDiagnostic{std::string(kEdgeSamplingFailed), std::nullopt, 1});
            }
          } else if (start && end) {
            list = {*start, *end};
          }
        }
        samples.emplace(eh, std::move(list));
        order.push_back(eh);
      }
    }
  }
}

// One face's mesh: triangulated, turned for a reversed face and cleared of degenerate
// triangles. An error discards everything the face made.
kit::Result<TessMesh, TessFailure> face_step(const topo::Model& model, topo::FaceHandle fh, const topo::Face& face,
                                             std::span<const LoopPolyline> polylines, const EdgeSampleMap& samples,
                                             const TessOptions& options) {
  auto triangulated = isolated([&] { return triangulate_face(model, fh, face, polylines, samples, options); });
  TessMesh r;
  if (triangulated) {
    r = std::move(*triangulated);
  } else {
    r.diagnostics.push_back(TessDiagnostic{face_tess_failed(triangulated.error().what), fh, 1});
  }
  const std::size_t complete = r.triangle_indices.size() / 3 * 3;
  if (!face.same_sense && complete >= 3) {
    for (std::size_t i = 0; i < complete; i += 3) std::swap(r.triangle_indices[i + 1], r.triangle_indices[i + 2]);
  }
  std::vector<std::uint32_t> kept;
  kept.reserve(complete);
  for (std::size_t i = 0; i < complete; i += 3) {
    const std::uint32_t a = r.triangle_indices[i], b = r.triangle_indices[i + 1], c = r.triangle_indices[i + 2];
    if (a >= r.positions.size() || b >= r.positions.size() || c >= r.positions.size()) {
      return kit::Err(TessFailure{"üçgen indisi konum listesinin dışında"});
    }
    const Point3 pa = r.positions[a], pb = r.positions[b], pc = r.positions[c];
    if ((pa - pb).length_squared() >= kMinSideSquared && (pb - pc).length_squared() >= kMinSideSquared &&
        (pa - pc).length_squared() >= kMinSideSquared) {
      kept.insert(kept.end(), {a, b, c});
    }
  }
  r.triangle_indices = std::move(kept);
  if (r.normals.size() != r.positions.size()) return kit::Err(TessFailure{"normal sayısı konum sayısından farklı"});
  return r;
}

void merge_face(TessMesh& mesh, TessMesh&& r) {
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  mesh.positions.insert(mesh.positions.end(), r.positions.begin(), r.positions.end());
  mesh.normals.insert(mesh.normals.end(), r.normals.begin(), r.normals.end());
  mesh.triangle_indices.reserve(mesh.triangle_indices.size() + r.triangle_indices.size());
  for (const std::uint32_t i : r.triangle_indices) mesh.triangle_indices.push_back(base + i);
  for (const auto& s : r.segments) mesh.segments.push_back({base + s[0], base + s[1]});
  mesh.colors.insert(mesh.colors.end(), r.colors.begin(), r.colors.end());
  for (TessDiagnostic& d : r.diagnostics) mesh.diagnostics.push_back(std::move(d));
}

std::optional<topo::FaceHandle> face_of_coedge(const topo::Model& model, topo::CoedgeHandle ch) {
  const topo::Coedge* coedge = model.coedges.get(ch);
  if (coedge == nullptr || !coedge->loop_owner) return std::nullopt;
  const topo::Loop* loop = model.loops.get(*coedge->loop_owner);
  if (loop == nullptr) return std::nullopt;
  return loop->face;
}

// An edge is left out of the overlay only where exactly two different faces meet smoothly.
bool smooth_edge(const topo::Model& model, const topo::Edge& edge, Point3 mid, double crease_angle) {
  if (edge.coedges.size() != 2) return false;
  const auto f1 = face_of_coedge(model, edge.coedges[0]);
  const auto f2 = face_of_coedge(model, edge.coedges[1]);
  if (!f1 || !f2 || *f1 == *f2) return false;
  const auto n1 = face_normal_at(model, *f1, mid);
  const auto n2 = face_normal_at(model, *f2, mid);
  return n1 && n2 && n1->dot(*n2) >= std::cos(crease_angle);
}

void add_edge_overlay(const topo::Model& model, const EdgeSampleMap& samples, std::vector<topo::EdgeHandle> order,
                      const TessOptions& options, TessMesh& mesh) {
  std::stable_sort(order.begin(), order.end(),
                   [](topo::EdgeHandle a, topo::EdgeHandle b) { return a.index < b.index; });
  for (const topo::EdgeHandle eh : order) {
    const std::vector<Point3>& s = samples.at(eh);
    const topo::Edge* edge = model.edges.get(eh);
    if (s.size() < 2 || edge == nullptr) continue;
    if (smooth_edge(model, *edge, s[s.size() / 2], options.crease_angle)) continue;
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), s.begin(), s.end());
    mesh.normals.insert(mesh.normals.end(), s.size(), Point3{0, 0, 1});
    for (std::uint32_t k = 0; k + 1 < s.size(); ++k) mesh.segments.push_back({base + k, base + k + 1});
  }
}

}  // namespace

LoopPolyline loop_polyline(const topo::Model& model, topo::LoopHandle loop, const EdgeSampleMap& samples) {
  LoopPolyline out;
  if (!model.loops.contains(loop)) return out;
  for (const topo::CoedgeHandle ch : model.loop_coedges(loop)) {
    const topo::Coedge* coedge = model.coedges.get(ch);
    if (coedge == nullptr) break;
    const auto it = samples.find(coedge->edge);
    if (it == samples.end()) continue;
    std::vector<Point3> pts = it->second;
    if (!coedge->sense) std::reverse(pts.begin(), pts.end());
    out.insert(out.end(), pts.begin() + (out.empty() || pts.empty() ? 0 : 1), pts.end());
  }
  if (out.size() > 1 && out.front().distance(out.back()) < kJointDistance) out.pop_back();
  return out;
}

std::optional<Point3> face_normal_at(const topo::Model& model, topo::FaceHandle fh, Point3 p) {
  const topo::Face* face = model.faces.get(fh);
  if (face == nullptr) return std::nullopt;
  const geom::Surface* surface = model.surfaces.get(face->surface);
  if (surface == nullptr) return std::nullopt;
  const kit::Vec2 uv = surface->inverse(p);
  const geom::SurfaceDerivs d = surface->evaluate(uv.x, uv.y);
  const Point3 n = d.du.cross(d.dv);
  const double len = n.length();
  if (len <= kNormalFloor) return std::nullopt;
  return face->same_sense ? n / len : -(n / len);
}

TessMesh tessellate_body(const topo::Model& model, topo::BodyHandle body, const TessOptions& options) {
  TessMesh mesh;
  const std::vector<topo::FaceHandle> faces = model.body_faces(body);
  EdgeSampleMap samples;
  std::vector<topo::EdgeHandle> order;
  sample_edges(model, faces, options, samples, order, mesh);

  for (const topo::FaceHandle fh : faces) {
    const topo::Face* face = model.faces.get(fh);
    if (face == nullptr) continue;
    std::vector<LoopPolyline> polylines;
    polylines.reserve(face->loops.size());
    for (const topo::LoopHandle lh : face->loops) polylines.push_back(loop_polyline(model, lh, samples));
    auto r = isolated([&] { return face_step(model, fh, *face, polylines, samples, options); });
    if (r) {
      merge_face(mesh, std::move(*r));
    } else {
      mesh.diagnostics.push_back(TessDiagnostic{face_step_failed(r.error().what), fh, 1});
    }
  }

  if (!samples.empty()) add_edge_overlay(model, samples, std::move(order), options, mesh);

  if (const topo::Body* b = model.bodies.get(body); b != nullptr && b->color) {
    const std::array<float, 4> c = *b->color;
    mesh.colors.resize(std::max(mesh.colors.size(), mesh.positions.size()), c);
  }
  return mesh;
}

}  // namespace hovik::tess
