#include <pilkor/map/to_hovik.hpp>

#include <pilkor/map/context.hpp>

#include <kit/num_text.hpp>

#include <cmath>
#include <unordered_set>

namespace pilkor::map {
namespace {

using namespace hovik::topo;
using detail::Context;
using detail::conversion;
template <class T>
using R = detail::MapResult<T>;

constexpr std::size_t kChainLimit = 1000001;

std::string ref(std::int64_t n) {
  std::string out("$");
  out.append(std::to_string(n));
  return out;
}

std::optional<detail::BodyTransform> body_transform(Context& ctx, const reader::BodyRecord& body) {
  const auto* t = ctx.get<reader::TransformRecord>(body.transform);
  if (t == nullptr) return std::nullopt;
  const double* m = t->matrix;
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  if (std::abs(det - 1.0) > 1e-6 && std::abs(det + 1.0) > 1e-6) {
    ctx.warn("body transform determinantı " + kit::fixed(det, 6) + " — shear veya bozuk matris olabilir");
  }
  const bool identity = std::abs(m[0] - 1) < 1e-12 && std::abs(m[1]) < 1e-12 && std::abs(m[2]) < 1e-12 &&
                        std::abs(m[3]) < 1e-12 && std::abs(m[4] - 1) < 1e-12 && std::abs(m[5]) < 1e-12 &&
                        std::abs(m[6]) < 1e-12 && std::abs(m[7]) < 1e-12 && std::abs(m[8] - 1) < 1e-12 &&
                        std::abs(t->translation.x) < 1e-12 && std::abs(t->translation.y) < 1e-12 &&
                        std::abs(t->translation.z) < 1e-12 && std::abs(t->scale - 1) < 1e-12;
  if (identity) return std::nullopt;
  detail::BodyTransform out;
  for (int i = 0; i < 9; ++i) out.m[i] = m[i];
  out.t = t->translation;
  out.s = t->scale;
  return out;
}

R<VertexHandle> map_vertex(Context& ctx, std::int64_t v) {
  if (const auto it = ctx.vertex_cache.find(v); it != ctx.vertex_cache.end()) return it->second;
  const auto* rec = ctx.get<reader::VertexRecord>(v);
  if (rec == nullptr) return tl::make_unexpected(conversion(v, "vertex", "vertex bekleniyordu: " + ref(v)));
  if (!ctx.inside(rec->point)) return tl::make_unexpected(conversion(v, "vertex", "vertex'te nokta yok: " + ref(v)));
  KIT_TRY_ASSIGN(kit::Vec3 p, detail::map_point(ctx, rec->point));
  const VertexHandle h = ctx.model.vertices.insert(Vertex{{}, p});
  ctx.vertex_cache.emplace(v, h);
  return h;
}

R<EdgeHandle> map_edge(Context& ctx, std::int64_t e) {
  if (const auto it = ctx.edge_cache.find(e); it != ctx.edge_cache.end()) return it->second;
  const auto* rec = ctx.get<reader::EdgeRecord>(e);
  if (rec == nullptr) return tl::make_unexpected(conversion(e, "edge", "edge bekleniyordu: " + ref(e)));
  if (!ctx.inside(rec->start_vertex)) {
    return tl::make_unexpected(conversion(e, "edge", "edge'de start vertex yok: " + ref(e)));
  }
  if (!ctx.inside(rec->end_vertex)) return tl::make_unexpected(conversion(e, "edge", "edge'de end vertex yok: " + ref(e)));
  KIT_TRY_ASSIGN(VertexHandle start, map_vertex(ctx, rec->start_vertex));
  KIT_TRY_ASSIGN(VertexHandle end, map_vertex(ctx, rec->end_vertex));
  CurveHandle curve;
  if (rec->curve < 0) {
    ctx.info("edge " + ref(e) + ": eğri null (degenerate), sıfır uzunluklu line placeholder");
    const Vertex* sv = ctx.model.vertices.get(start);
    curve = ctx.model.curves.insert(hovik::geom::Curve{hovik::geom::Line{sv->point, {1, 0, 0}}});
  } else if (!ctx.inside(rec->curve)) {
    return tl::make_unexpected(conversion(e, "edge", "edge'de eğri yok: " + ref(e)));
  } else {
    // A reversed edge runs against its curve; circles and ellipses are flipped for it so that the
    // arc from start to end (the kernel's increasing angle) is the arc the edge covers.
    const std::int64_t key = 2 * rec->curve + (rec->sense ? 0 : 1);
    if (const auto it = ctx.curve_cache.find(key); it != ctx.curve_cache.end()) {
      curve = it->second;
    } else {
      const reader::AcisRecord& cr = ctx.records[static_cast<std::size_t>(rec->curve)];
      if (!detail::is_curve_record(cr)) {
        return tl::make_unexpected(conversion(rec->curve, "curve", "eğri bekleniyordu: " + ref(rec->curve)));
      }
      KIT_TRY_ASSIGN(hovik::geom::Curve c, detail::map_curve(ctx, cr));
      if (!rec->sense) c = detail::reversed_curve(std::move(c));
      curve = ctx.model.curves.insert(std::move(c));
      ctx.curve_cache.emplace(key, curve);
    }
  }
  const EdgeHandle h = ctx.model.edges.insert(Edge{{}, curve, start, end});
  ctx.edge_cache.emplace(e, h);
  return h;
}

R<LoopHandle> map_loop(Context& ctx, FaceHandle face, std::int64_t loop_number, const reader::LoopRecord& loop,
                       bool spline_surface) {
  std::vector<LoopEntry> entries;
  std::vector<std::int64_t> acis_coedges;
  std::unordered_set<std::int64_t> seen;
  std::int64_t c = loop.first_coedge;
  for (;;) {
    const auto* co = ctx.get<reader::CoedgeRecord>(c);
    if (co == nullptr) return tl::make_unexpected(conversion(c, "loop", "coedge bekleniyordu: " + ref(c)));
    if (!ctx.inside(co->edge)) return tl::make_unexpected(conversion(c, "coedge", "coedge'de edge yok: " + ref(c)));
    KIT_TRY_ASSIGN(EdgeHandle edge, map_edge(ctx, co->edge));
    entries.push_back({edge, co->sense});
    acis_coedges.push_back(c);
    seen.insert(c);
    const std::int64_t n = co->next;
    if (!ctx.inside(n) || n == loop.first_coedge) break;
    // A ring that comes back to a coedge other than its first would never close.
    if (entries.size() >= kChainLimit || seen.contains(n) || !ctx.take_step()) {
      return tl::make_unexpected(conversion(n, "coedge", "coedge halkası sonsuz döngü"));
    }
    c = n;
  }
  (void)loop_number;
  auto made = ctx.model.add_loop(face, entries);
  if (!made) return tl::make_unexpected(AcisError::kernel(made.error()));
  const LoopHandle lh = *made;
  const std::vector<CoedgeHandle> ring = ctx.model.loop_coedges(lh);
  for (std::size_t i = 0; i < ring.size() && i < acis_coedges.size(); ++i) {
    const auto* co = ctx.get<reader::CoedgeRecord>(acis_coedges[i]);
    if (co == nullptr || !ctx.inside(co->pcurve)) continue;
    const auto* pc = ctx.get<reader::PcurveRecord>(co->pcurve);
    if (pc == nullptr) {
      ctx.info("pcurve çözülemedi (" + ref(co->pcurve) + "), atlanıyor");
      continue;
    }
    // The kernel reads p-curves in its own surface parameters; those agree with the stream's
    // only on B-spline surfaces, so analytic faces keep trimming by their edges.
    if (!spline_surface) continue;
    if (Coedge* kc = ctx.model.coedges.get_mut(ring[i])) {
      hovik::geom::BSplineCurve2d curve;
      curve.control_points = pc->data.control_points;
      curve.knots = pc->data.knots;
      curve.weights = pc->data.weights;
      curve.degree = pc->data.degree;
      kc->pcurve = hovik::geom::Curve2d{std::move(curve)};
    }
  }
  return lh;
}

R<FaceHandle> map_face(Context& ctx, ShellHandle shell, std::int64_t f, const reader::FaceRecord& face) {
  if (!ctx.inside(face.surface)) return tl::make_unexpected(conversion(f, "face", "face'de yüzey yok: " + ref(f)));
  SurfaceHandle surface;
  if (const auto it = ctx.surface_cache.find(face.surface); it != ctx.surface_cache.end()) {
    surface = it->second;
  } else {
    const auto* sr = ctx.get<reader::SurfaceRecord>(face.surface);
    if (sr == nullptr) {
      return tl::make_unexpected(conversion(face.surface, "surface", "yüzey bekleniyordu: " + ref(face.surface)));
    }
    KIT_TRY_ASSIGN(hovik::geom::Surface s, detail::map_surface(ctx, *sr));
    surface = ctx.model.surfaces.insert(std::move(s));
    ctx.surface_cache.emplace(face.surface, surface);
  }
  const bool spline = ctx.model.surfaces.get(surface)->kind_index() == hovik::geom::SurfaceKind::BSpline;
  const FaceHandle fh = ctx.model.faces.insert(Face{{}, shell, surface, face.sense});
  std::vector<LoopHandle> loops;
  std::unordered_set<std::int64_t> seen;
  for (std::int64_t l = face.first_loop; ctx.inside(l);) {
    const auto* loop = ctx.get<reader::LoopRecord>(l);
    if (loop == nullptr) return tl::make_unexpected(conversion(l, "face", "loop bekleniyordu: " + ref(l)));
    if (!ctx.inside(loop->first_coedge)) return tl::make_unexpected(conversion(l, "loop", "boş loop: " + ref(l)));
    KIT_TRY_ASSIGN(LoopHandle lh, map_loop(ctx, fh, l, *loop, spline));
    loops.push_back(lh);
    seen.insert(l);
    if (loops.size() >= kChainLimit || seen.contains(loop->next_loop) || !ctx.take_step()) {
      ctx.model.faces.get_mut(fh)->loops = std::move(loops);
      return tl::make_unexpected(conversion(l, "loop", "loop zinciri sonsuz döngü"));
    }
    l = loop->next_loop;
  }
  if (loops.empty()) ctx.info("face " + ref(f) + ": loop yok (kapalı yüzey?), loopsiz kabul edildi");
  ctx.model.faces.get_mut(fh)->loops = std::move(loops);
  return fh;
}

void map_face_chain(Context& ctx, ShellHandle shell, std::int64_t first, std::vector<FaceHandle>& faces) {
  std::unordered_set<std::int64_t> seen;
  std::size_t count = 0;
  for (std::int64_t f = first; ctx.inside(f);) {
    const auto* face = ctx.get<reader::FaceRecord>(f);
    if (face == nullptr) {
      ctx.warn("face bekleniyordu: " + ref(f));
      return;
    }
    auto mapped = map_face(ctx, shell, f, *face);
    if (mapped) {
      faces.push_back(*mapped);
    } else {
      ctx.warn("yüz atlandı (" + ref(f) + "): " + mapped.error().to_string());
    }
    seen.insert(f);
    // A face met again would be built again: the chain ends there.
    if (++count >= kChainLimit || seen.contains(face->next_face) || !ctx.take_step()) return;
    f = face->next_face;
  }
}

// True when every edge of the shell's faces is used exactly twice, once each way.
bool shell_is_closed(const Model& model, const std::vector<FaceHandle>& faces) {
  if (faces.empty()) return false;
  std::unordered_map<EdgeHandle, std::pair<int, int>> uses;
  for (FaceHandle fh : faces) {
    const Face* f = model.faces.get(fh);
    if (f == nullptr) return false;
    for (LoopHandle lh : f->loops) {
      for (CoedgeHandle ch : model.loop_coedges(lh)) {
        const Coedge* c = model.coedges.get(ch);
        if (c == nullptr) return false;
        auto& u = uses[c->edge];
        (c->sense ? u.first : u.second) += 1;
      }
    }
  }
  for (const auto& [edge, u] : uses) {
    if (u.first != 1 || u.second != 1) return false;
  }
  return !uses.empty();
}

R<std::vector<ShellHandle>> map_shells(Context& ctx, LumpHandle lump, std::int64_t lump_number,
                                       const reader::LumpRecord& lump_record) {
  std::vector<ShellHandle> shells;
  std::unordered_set<std::int64_t> seen;
  for (std::int64_t s = lump_record.first_shell; ctx.inside(s);) {
    const auto* shell = ctx.get<reader::ShellRecord>(s);
    if (shell == nullptr) return tl::make_unexpected(conversion(s, "lump", "shell bekleniyordu: " + ref(s)));
    const ShellHandle sh = ctx.model.shells.insert(Shell{{}, lump, true});
    std::vector<FaceHandle> faces;
    map_face_chain(ctx, sh, shell->first_face, faces);
    std::unordered_set<std::int64_t> sub_seen;
    std::size_t steps = 0;
    for (std::int64_t sub = shell->subshell; const auto* extra = ctx.get<reader::ShellRecord>(sub);) {
      if (++steps > kChainLimit || !sub_seen.insert(sub).second || !ctx.take_step()) break;
      map_face_chain(ctx, sh, extra->first_face, faces);
      sub = extra->next_shell;
    }
    // The kernel's flag means "bounds a volume" (radial and Euler checks); sheets stay open.
    const bool closed = shell_is_closed(ctx.model, faces);
    Shell* stored = ctx.model.shells.get_mut(sh);
    stored->faces = std::move(faces);
    stored->closed = closed;
    shells.push_back(sh);
    seen.insert(s);
    if (shells.size() >= kChainLimit || seen.contains(shell->next_shell) || !ctx.take_step()) {
      return tl::make_unexpected(conversion(s, "shell", "shell zinciri sonsuz döngü"));
    }
    s = shell->next_shell;
  }
  if (shells.empty()) {
    return tl::make_unexpected(conversion(lump_record.first_shell, "lump", "lump'ta shell yok"));
  }
  (void)lump_number;
  return shells;
}

R<std::vector<LumpHandle>> map_lumps(Context& ctx, BodyHandle body, const reader::BodyRecord& body_record) {
  std::vector<LumpHandle> lumps;
  std::unordered_set<std::int64_t> seen;
  for (std::int64_t l = body_record.first_lump; ctx.inside(l);) {
    const auto* lump = ctx.get<reader::LumpRecord>(l);
    if (lump == nullptr) return tl::make_unexpected(conversion(l, "body", "lump bekleniyordu: " + ref(l)));
    const LumpHandle lh = ctx.model.lumps.insert(Lump{{}, body});
    KIT_TRY_ASSIGN(std::vector<ShellHandle> shells, map_shells(ctx, lh, l, *lump));
    ctx.model.lumps.get_mut(lh)->shells = std::move(shells);
    lumps.push_back(lh);
    seen.insert(l);
    if (lumps.size() >= kChainLimit || seen.contains(lump->next_lump) || !ctx.take_step()) {
      return tl::make_unexpected(conversion(l, "lump", "lump zinciri sonsuz döngü"));
    }
    l = lump->next_lump;
  }
  if (lumps.empty()) return tl::make_unexpected(conversion(body_record.first_lump, "body", "body'de lump yok"));
  return lumps;
}

}  // namespace

MapResult map_to_kernel(std::span<const reader::AcisRecord> records, Model& model,
                        std::vector<AcisDiagnostic>& diagnostics) {
  MapResult out;
  Context ctx{records, model, diagnostics, std::nullopt, {}, {}, {}, {}, 0, {}};
  // Generous for real data (each record is walked about once), small enough that corrupt
  // cyclic pointers cannot multiply into endless inserts.
  ctx.steps_left = 8 * static_cast<std::uint64_t>(records.size()) + 1024;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (const auto* w = std::get_if<reader::WireRecord>(&records[i])) ctx.wires_by_owner[w->owner].push_back(i);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto* body = std::get_if<reader::BodyRecord>(&records[i]);
    if (body == nullptr) continue;
    const auto b = static_cast<std::int64_t>(i);
    ctx.transform = body_transform(ctx, *body);
    ctx.vertex_cache.clear();
    ctx.edge_cache.clear();
    ctx.curve_cache.clear();
    ctx.surface_cache.clear();
    const BodyHandle bh = model.bodies.insert(Body{});
    auto lumps = map_lumps(ctx, bh, *body);
    if (lumps) model.bodies.get_mut(bh)->lumps = std::move(*lumps);
    const std::optional<std::string> layer = find_layer_name(records, b);
    detail::collect_wires(ctx, b, layer, out.wire_bodies);
    if (!lumps) {
      ctx.warn("body atlandı (" + ref(b) + "): " + lumps.error().to_string());
      continue;
    }
    if (const auto colour = find_colour(records, b)) model.bodies.get_mut(bh)->color = *colour;
    if (layer) ctx.info("body katman \"" + *layer + "\" üzerinde");
    out.bodies.push_back(bh);
    out.layer_names.push_back(layer);
  }
  return out;
}

}  // namespace pilkor::map
