// The boolean top level: imprint, classify, select, stitch.
#include <hovik/boolean/assemble.hpp>
#include <hovik/boolean/boolean.hpp>
#include <hovik/boolean/imprint.hpp>
#include <hovik/topo/edit.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace hovik::boolean {
namespace {

using topo::FaceHandle;
using topo::Model;

// With its surface's plane when the face and surface are live and the surface is a plane.
const geom::Plane* face_plane(const Model& model, FaceHandle face) {
  const topo::Face* f = model.faces.get(face);
  const geom::Surface* s = f == nullptr ? nullptr : model.surfaces.get(f->surface);
  return s == nullptr ? nullptr : s->as_plane();
}

bool coplanar(const geom::Plane& a, const geom::Plane& b, double lin, double ang) {
  return std::abs(a.frame.z.dot(b.frame.z)) >= 1.0 - ang &&
         std::abs(a.frame.z.dot(b.frame.origin - a.frame.origin)) <= lin;
}

std::vector<Point3> outline(const Model& model, FaceHandle face) {
  return face_boundary_points(model, face, BoundarySampling::VerticesOnly);
}

bool outlines_match(std::span<const Point3> p, std::span<const Point3> q, double lin) {
  if (p.size() < 3 || q.size() < 3 || p.size() != q.size()) return false;
  return std::all_of(p.begin(), p.end(), [&](Point3 x) {
    return std::any_of(q.begin(), q.end(), [&](Point3 y) { return x.distance(y) <= lin; });
  });
}

struct Tolerances {
  double lin, ang;
};
Tolerances tolerances(const Model& model) {
  return {std::max(model.linear_tolerance, 1e-9), std::max(model.angular_tolerance, 1e-9)};
}

}  // namespace

kit::Result<void, KernelError> imprint_coplanar(Model& model, topo::BodyHandle a, topo::BodyHandle b) {
  const auto [lin, ang] = tolerances(model);
  const std::vector<FaceHandle> faces_a = model.body_faces(a);
  const std::vector<FaceHandle> faces_b = model.body_faces(b);
  if (faces_a.empty() || faces_b.empty()) return {};
  std::vector<std::pair<FaceHandle, FaceHandle>> pairs;
  for (FaceHandle fa : faces_a) {
    const geom::Plane* pa = face_plane(model, fa);
    if (pa == nullptr) continue;
    for (FaceHandle fb : faces_b) {
      const geom::Plane* pb = face_plane(model, fb);
      if (pb == nullptr || !coplanar(*pa, *pb, lin, ang)) continue;
      const auto oa = outline(model, fa), ob = outline(model, fb);
      if (oa.size() >= 3 && ob.size() >= 3 && !outlines_match(oa, ob, lin)) pairs.emplace_back(fa, fb);
    }
  }
  std::vector<std::pair<FaceHandle, std::vector<std::vector<Point3>>>> cuts;
  for (const auto& [fa, fb] : pairs) {
    const geom::Plane* pa = face_plane(model, fa);
    if (pa == nullptr) return kit::Err(KernelError::invalid_topology("imprint_coplanar: coplanar yüzün düzlemi alınamadı"));
    const auto oa = outline(model, fa), ob = outline(model, fb);
    if (auto chains = coplanar_boundary_chains(oa, ob, *pa, lin); !chains.empty()) cuts.emplace_back(fa, std::move(chains));
    if (auto chains = coplanar_boundary_chains(ob, oa, *pa, lin); !chains.empty()) cuts.emplace_back(fb, std::move(chains));
  }
  for (const auto& [face, chains] : cuts) {
    for (const auto& chain : chains) KIT_TRY(imprint_chain(model, face, chain));
  }
  return {};
}

kit::Result<topo::BodyHandle, KernelError> boolean(Model& model, topo::BodyHandle a, topo::BodyHandle b, BooleanOp op) {
  KIT_TRY(imprint_coplanar(model, a, b));
  KIT_TRY(imprint_body(model, a, b));
  KIT_TRY(imprint_curved(model, a, b));
  const BodyClassifier classifier_a(model, a, kClassifierOptions);
  const BodyClassifier classifier_b(model, b, kClassifierOptions);

  const std::vector<FaceHandle> faces_a = model.body_faces(a);
  const std::vector<FaceHandle> faces_b = model.body_faces(b);
  const auto [lin, ang] = tolerances(model);
  std::unordered_map<FaceHandle, TwinNormals> twins_a;
  std::unordered_map<FaceHandle, TwinNormals> twins_b;
  if (!faces_a.empty() && !faces_b.empty()) {
    for (FaceHandle fa : faces_a) {
      const geom::Plane* pa = face_plane(model, fa);
      if (pa == nullptr) continue;
      for (FaceHandle fb : faces_b) {
        const geom::Plane* pb = face_plane(model, fb);
        if (pb == nullptr || !coplanar(*pa, *pb, lin, ang)) continue;
        if (!outlines_match(outline(model, fa), outline(model, fb), lin)) continue;
        const TwinNormals n = pa->frame.z.dot(pb->frame.z) > 0.0 ? TwinNormals::Same : TwinNormals::Opposed;
        twins_a[fa] = n;
        twins_b[fb] = n;
      }
    }
  }

  std::vector<StitchEntry> entries;
  auto select = [&](std::span<const FaceHandle> faces, Operand from, const BodyClassifier& other,
                    const std::unordered_map<FaceHandle, TwinNormals>& twins) {
    for (FaceHandle f : faces) {
      bool keep = false;
      if (const auto t = twins.find(f); t != twins.end()) {
        keep = keep_twin(op, from, t->second);
      } else if (const auto side = classify_face(model, f, other)) {
        keep = keep_classified(op, from, *side);
      }
      if (keep) entries.push_back({f, flip_in_result(op, from)});
    }
  };
  select(faces_a, Operand::A, classifier_b, twins_a);
  select(faces_b, Operand::B, classifier_a, twins_b);
  if (entries.empty()) {
    return kit::Err(
        KernelError::invalid_topology("boolean: seçilen yüz yok (gövdeler kesişmiyor ya da biri diğerini yutuyor)"));
  }
  KIT_TRY_ASSIGN(const topo::BodyHandle result, stitch(model, entries));
  KIT_TRY(topo::remove_body(model, a));
  KIT_TRY(topo::remove_body(model, b));
  return result;
}

}  // namespace hovik::boolean
