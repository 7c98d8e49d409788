#include <pilkor/writer/records.hpp>

#include <pilkor/writer/writer.hpp>

#include <kit/overloaded.hpp>

#include <cmath>
#include <numbers>

namespace pilkor::writer::detail {
namespace {

using namespace hovik::topo;
namespace geom = hovik::geom;
template <class T>
using R = kit::Result<T, AcisError>;

AcisError fail(std::string kind, std::string message) { return AcisError::geometry(-1, std::move(kind), std::move(message)); }

template <class Map, class Key>
R<std::uint32_t> lookup(const Map& map, Key key, const char* kind, const char* message) {
  const auto it = map.find(key);
  if (it == map.end()) return tl::make_unexpected(fail(kind, message));
  return it->second;
}

template <class Map, class Key>
bool number(WriteContext& ctx, Map& map, Key key) {
  map[key] = ctx.counter++;
  return true;
}
template <class Map, class Key>
void number_if_new(WriteContext& ctx, Map& map, Key key) {
  if (!map.contains(key)) map.emplace(key, ctx.counter++);
}

std::vector<CoedgeHandle> coedge_ring(const Model& m, CoedgeHandle first) {
  std::vector<CoedgeHandle> ring{first};
  const std::uint64_t limit = m.coedges.count() + 1;
  for (;;) {
    const Coedge* last = m.coedges.get(ring.back());
    if (last == nullptr) break;
    const CoedgeHandle next = last->next;
    if (next == first || ring.size() >= limit) break;
    ring.push_back(next);
  }
  return ring;
}

// A kernel p-curve in the B-spline form the stream holds (lines become degree-1 splines).
std::optional<geom::BSplineCurve2d> pcurve_spline(const Coedge& c) {
  if (!c.pcurve) return std::nullopt;
  if (const auto* s = std::get_if<geom::BSplineCurve2d>(&c.pcurve->kind)) return *s;
  if (const auto* l = std::get_if<geom::Line2d>(&c.pcurve->kind)) {
    return geom::BSplineCurve2d{{l->start, l->end}, {0, 0, 1, 1}, std::nullopt, 1};
  }
  return std::nullopt;
}

void number_vertex(WriteContext& ctx, VertexHandle v, std::uint32_t edge_number) {
  if (ctx.vertex.contains(v)) return;
  number(ctx, ctx.vertex, v);
  ctx.vertex_edge.emplace(v, edge_number);
  number_if_new(ctx, ctx.point, v);
}

R<void> numbering_pass(WriteContext& ctx) {
  const Model& m = ctx.model;
  for (BodyHandle bh : m.bodies.handles()) {
    const Body& body = *m.bodies.get(bh);
    number(ctx, ctx.body, bh);
    number(ctx, ctx.transform, bh);
    if (body.color) number(ctx, ctx.colour, bh);
    for (LumpHandle lh : body.lumps) {
      const Lump* lump = m.lumps.get(lh);
      if (lump == nullptr) return tl::make_unexpected(fail("lump", "geçersiz lump handle"));
      number(ctx, ctx.lump, lh);
      for (ShellHandle sh : lump->shells) {
        const Shell* shell = m.shells.get(sh);
        if (shell == nullptr) return tl::make_unexpected(fail("shell", "geçersiz shell handle"));
        number(ctx, ctx.shell, sh);
        for (FaceHandle fh : shell->faces) {
          const Face* face = m.faces.get(fh);
          if (face == nullptr) return tl::make_unexpected(fail("face", "geçersiz face handle"));
          number(ctx, ctx.face, fh);
          number_if_new(ctx, ctx.surface, face->surface);
          for (LoopHandle lp : face->loops) {
            const Loop* loop = m.loops.get(lp);
            if (loop == nullptr) return tl::make_unexpected(fail("loop", "geçersiz loop handle"));
            number(ctx, ctx.loop, lp);
            for (CoedgeHandle ch : coedge_ring(m, loop->coedge)) {
              number_if_new(ctx, ctx.coedge, ch);
              const Coedge* c = m.coedges.get(ch);
              if (c == nullptr) continue;
              if (!ctx.edge.contains(c->edge)) {
                number(ctx, ctx.edge, c->edge);
                const std::uint32_t en = ctx.edge[c->edge];
                const Edge* e = m.edges.get(c->edge);
                if (e == nullptr) return tl::make_unexpected(fail("edge", "geçersiz edge handle"));
                if (ctx.encoding == Encoding::Sab) {
                  number_vertex(ctx, e->start, en);
                  number_vertex(ctx, e->end, en);
                  number_if_new(ctx, ctx.curve, e->curve);
                } else {
                  number_if_new(ctx, ctx.curve, e->curve);
                  number_vertex(ctx, e->start, en);
                  number_vertex(ctx, e->end, en);
                }
              }
              if (pcurve_spline(*c)) number_if_new(ctx, ctx.pcurve, ch);
            }
          }
        }
      }
    }
  }
  return {};
}

// Record building blocks.
struct Builder {
  const WriteContext& ctx;
  RecordTokens rec;

  Builder(const WriteContext& c, std::string type_name) : ctx(c) {
    rec.type_name = std::move(type_name);
    rec.filled = true;
  }
  Builder& prefix() {
    rec.tokens.push_back(Ptr{-1});
    if (ctx.version >= 700) rec.tokens.push_back(Int{-1});
    return *this;
  }
  Builder& null_pointer() {
    if (ctx.version >= 700) rec.tokens.push_back(Ptr{-1});
    return *this;
  }
  Builder& pn() { return prefix().null_pointer(); }
  template <class T>
  Builder& operator<<(T token) {
    rec.tokens.push_back(Token{std::move(token)});
    return *this;
  }
  Builder& ptr(std::int64_t n) { return *this << Ptr{n}; }
  Builder& infinite(int count) {
    for (int i = 0; i < count; ++i) *this << InfiniteBound{};
    return *this;
  }
};

bool unclamped(std::span<const double> k, std::size_t p) {
  const std::size_t n = k.size();
  if (p == 0 || n < 2 * p + 2) return false;
  bool start = true, end = true;
  for (std::size_t i = 0; i <= p; ++i) start = start && std::abs(k[i] - k[0]) <= 1e-10;
  for (std::size_t i = n - p - 1; i < n; ++i) end = end && std::abs(k[i] - k[n - 1]) <= 1e-10;
  return !(start && end);
}

Reals flat(std::span<const kit::Vec3> points) {
  Reals r;
  r.values.reserve(points.size() * 3);
  for (const kit::Vec3& p : points) {
    r.values.push_back(p.x);
    r.values.push_back(p.y);
    r.values.push_back(p.z);
  }
  return r;
}

RecordTokens surface_record(const WriteContext& ctx, const geom::Surface& surface) {
  return std::visit(
      kit::overloaded{
          [&](const geom::Plane& p) {
            Builder b(ctx, "plane-surface");
            b.pn() << Pos{p.frame.origin} << Vec{p.frame.z} << Vec{p.frame.x} << Logical{true, "forward_v", "reversed_v"};
            b.infinite(4);
            return b.rec;
          },
          [&](const geom::Cylinder& c) {
            Builder b(ctx, "cone-surface");
            b.pn() << Pos{c.frame.origin} << Vec{c.frame.z} << Vec{c.frame.x * c.radius} << Real{1.0, "1"};
            b.infinite(2) << Real{0.0} << Real{1.0};
            if (ctx.version >= 400) b << Real{c.radius};
            b << Logical{true};
            b.infinite(4);
            return b.rec;
          },
          [&](const geom::Cone& c) {
            Builder b(ctx, "cone-surface");
            b.pn() << Pos{c.frame.origin} << Vec{c.frame.z} << Vec{c.frame.x * c.radius} << Real{1.0, "1"};
            b.infinite(2) << Real{std::sin(c.half_angle)} << Real{std::cos(c.half_angle)};
            if (ctx.version >= 400) b << Real{c.radius};
            b << Logical{true};
            b.infinite(4);
            return b.rec;
          },
          [&](const geom::Sphere& s) {
            Builder b(ctx, "sphere-surface");
            b.pn() << Pos{s.frame.origin} << Real{s.radius} << Vec{s.frame.z} << Vec{s.frame.x}
                   << Logical{true, "forward_v", "reversed_v"};
            b.infinite(4);
            return b.rec;
          },
          [&](const geom::Torus& t) {
            Builder b(ctx, "torus-surface");
            b.pn() << Pos{t.frame.origin} << Vec{t.frame.z} << Real{t.major_radius} << Real{t.minor_radius}
                   << Vec{t.frame.x} << Logical{true, "forward_v", "reversed_v"};
            b.infinite(4);
            return b.rec;
          },
          [&](const geom::BSplineSurface& s) {
            Builder b(ctx, "spline-surface");
            b.pn() << Logical{true} << SubOpen{} << Word{"exact"} << Word{s.weights() ? "nurb" : "nub"}
                   << Int{s.degree_u()} << Int{s.degree_v()} << Int{static_cast<std::int64_t>(s.n_u())}
                   << Int{static_cast<std::int64_t>(s.n_v())} << Logical{unclamped(s.knots_u(), s.degree_u())}
                   << Logical{unclamped(s.knots_v(), s.degree_v())}
                   << Knots{{s.knots_u().begin(), s.knots_u().end()}} << Knots{{s.knots_v().begin(), s.knots_v().end()}}
                   << flat(s.control_points());
            if (s.weights()) b << Reals{*s.weights()};
            b << SubClose{};
            b.infinite(4);
            return b.rec;
          }},
      surface.kind);
}

RecordTokens curve_record(const WriteContext& ctx, const geom::Curve& c) {
  return std::visit(
      kit::overloaded{
          [&](const geom::Line& l) {
            Builder b(ctx, "straight-curve");
            b.pn() << Pos{l.origin} << Vec{l.direction};
            b.infinite(2);
            return b.rec;
          },
          [&](const geom::Circle& e) {
            Builder b(ctx, "ellipse-curve");
            b.pn() << Pos{e.frame.origin} << Vec{e.frame.z} << Vec{e.frame.x * e.radius} << Real{1.0, "1"};
            b.infinite(2);
            return b.rec;
          },
          [&](const geom::Ellipse& e) {
            Builder b(ctx, "ellipse-curve");
            b.pn() << Pos{e.frame.origin} << Vec{e.frame.z} << Vec{e.frame.x * e.major_radius}
                   << Real{e.minor_radius / e.major_radius};
            b.infinite(2);
            return b.rec;
          },
          [&](const geom::BSplineCurve& s) {
            Builder b(ctx, "intcurve-curve");
            const std::size_t n = s.control_points().size();
            const std::size_t p = s.degree();
            const auto k = s.knots();
            const double t0 = n == 0 ? 0.0 : k[p];
            const double t1 = n == 0 ? 1.0 : k[n];
            b.pn() << Logical{true} << SubOpen{} << Word{"exact"} << Word{s.weights() ? "nurb" : "nub"}
                   << Int{s.degree()} << Logical{s.closed()} << Int{static_cast<std::int64_t>(n)}
                   << Knots{{k.begin(), k.end()}} << flat(s.control_points());
            if (s.weights()) b << Reals{*s.weights()};
            b << SubClose{} << FiniteBound{t0} << FiniteBound{t1};
            return b.rec;
          }},
      c.kind);
}

RecordTokens pcurve_record(const WriteContext& ctx, const geom::BSplineCurve2d& s, std::uint32_t surface) {
  Builder b(ctx, "pcurve");
  const std::size_t n = s.control_points.size();
  const std::size_t p = s.degree;
  const double t0 = n >= 1 && s.knots.size() > p ? s.knots[p] : 0.0;
  const double t1 = n >= 1 && s.knots.size() > n ? s.knots[n] : 1.0;
  Reals uv;
  for (const kit::Vec2& q : s.control_points) {
    uv.values.push_back(q.x);
    uv.values.push_back(q.y);
  }
  // The binary form always writes its closure as false; the text form uses the clamp test.
  const bool closure = ctx.encoding == Encoding::Sab ? false : unclamped(s.knots, p);
  b.pn().ptr(surface) << SubOpen{} << Word{"exact"} << Word{s.weights ? "nurb" : "nub"} << Int{s.degree}
                      << Logical{closure} << Int{static_cast<std::int64_t>(n)} << Knots{s.knots} << std::move(uv);
  if (s.weights) b << Reals{*s.weights};
  b << SubClose{} << FiniteBound{t0} << FiniteBound{t1};
  return b.rec;
}

// The two parameters of an edge on its curve (binary records from version 700).
std::pair<double, double> edge_parameters(const geom::Curve& c, kit::Vec3 ps, kit::Vec3 pe) {
  return std::visit(
      kit::overloaded{[&](const geom::Line& l) { return std::pair{(ps - l.origin).dot(l.direction), (pe - l.origin).dot(l.direction)}; },
                      [&](const geom::BSplineCurve& s) {
                        const auto k = s.knots();
                        const std::size_t p = s.degree(), n = s.control_points().size();
                        return std::pair{p < k.size() ? k[p] : 0.0, n < k.size() ? k[n] : 1.0};
                      },
                      [&](const auto& conic) {
                        const geom::Frame& f = conic.frame;
                        auto angle = [&](kit::Vec3 q) { return std::atan2((q - f.origin).dot(f.y), (q - f.origin).dot(f.x)); };
                        const double a0 = angle(ps);
                        double sweep = std::fmod(angle(pe) - a0, 2 * std::numbers::pi);
                        if (sweep < 0) sweep += 2 * std::numbers::pi;
                        if (sweep < 1e-12) sweep = 2 * std::numbers::pi;
                        return std::pair{a0, a0 + sweep};
                      }},
      c.kind);
}

R<void> write_face_geometry(WriteContext& ctx, FaceHandle fh) {
  const Model& m = ctx.model;
  const Face* face = m.faces.get(fh);
  if (face == nullptr) return tl::make_unexpected(fail("face", "geçersiz face handle"));
  KIT_TRY_ASSIGN(std::uint32_t face_n, lookup(ctx.face, fh, "face", "face indeksi bulunamadı"));
  KIT_TRY_ASSIGN(std::uint32_t surface_n, lookup(ctx.surface, face->surface, "surface", "surface indeksi bulunamadı"));
  if (!ctx.records[surface_n].filled) {
    const geom::Surface* s = m.surfaces.get(face->surface);
    if (s == nullptr) return tl::make_unexpected(fail("surface", "geçersiz surface handle"));
    ctx.records[surface_n] = surface_record(ctx, *s);
  }
  for (std::size_t li = 0; li < face->loops.size(); ++li) {
    const LoopHandle lp = face->loops[li];
    const Loop* loop = m.loops.get(lp);
    if (loop == nullptr) return tl::make_unexpected(fail("loop", "geçersiz loop handle"));
    KIT_TRY_ASSIGN(std::uint32_t loop_n, lookup(ctx.loop, lp, "loop", "loop indeksi bulunamadı"));
    std::int64_t next_loop = -1;
    if (li + 1 < face->loops.size()) {
      KIT_TRY_ASSIGN(std::uint32_t nl, lookup(ctx.loop, face->loops[li + 1], "loop", "next loop indeksi bulunamadı"));
      next_loop = nl;
    }
    const std::vector<CoedgeHandle> ring = coedge_ring(m, loop->coedge);
    const std::size_t k = ring.size();
    for (std::size_t i = 0; i < k; ++i) {
      const Coedge* c = m.coedges.get(ring[i]);
      if (c == nullptr) return tl::make_unexpected(fail("coedge", "geçersiz coedge handle"));
      KIT_TRY_ASSIGN(std::uint32_t edge_n, lookup(ctx.edge, c->edge, "edge", "edge indeksi bulunamadı"));
      const Edge* e = m.edges.get(c->edge);
      if (e == nullptr) return tl::make_unexpected(fail("edge", "geçersiz edge handle"));
      if (!ctx.records[edge_n].filled) {
        const geom::Curve* curve = m.curves.get(e->curve);
        KIT_TRY_ASSIGN(std::uint32_t curve_n, lookup(ctx.curve, e->curve, "curve", "curve indeksi bulunamadı"));
        if (!ctx.records[curve_n].filled) {
          if (curve == nullptr) return tl::make_unexpected(fail("curve", "geçersiz curve handle"));
          ctx.records[curve_n] = curve_record(ctx, *curve);
        }
        const VertexHandle ends[2] = {e->start, e->end};
        const char* missing[2] = {"start vertex bulunamadı", "end vertex bulunamadı"};
        const char* unnumbered[2] = {"start vertex indeksi bulunamadı", "end vertex indeksi bulunamadı"};
        std::uint32_t vertex_n[2] = {0, 0};
        for (int s = 0; s < 2; ++s) {
          const Vertex* v = m.vertices.get(ends[s]);
          if (v == nullptr) return tl::make_unexpected(fail("vertex", missing[s]));
          KIT_TRY_ASSIGN(vertex_n[s], lookup(ctx.vertex, ends[s], "vertex", unnumbered[s]));
          if (ctx.records[vertex_n[s]].filled) continue;
          KIT_TRY_ASSIGN(std::uint32_t point_n, lookup(ctx.point, ends[s], "vertex", "point indeksi bulunamadı"));
          const std::uint32_t via = ctx.vertex_edge.contains(ends[s]) ? ctx.vertex_edge.at(ends[s]) : edge_n;
          Builder vb(ctx, "vertex");
          vb.pn().ptr(via);
          if (ctx.wide()) vb << Int{0};
          vb.ptr(point_n);
          ctx.records[vertex_n[s]] = vb.rec;
          if (!ctx.records[point_n].filled) {
            Builder pb(ctx, "point");
            pb.pn() << Pos{v->point};
            ctx.records[point_n] = pb.rec;
          }
        }
        std::int64_t first_coedge = -1;
        for (CoedgeHandle ec : e->coedges) {
          if (const auto it = ctx.coedge.find(ec); it != ctx.coedge.end()) {
            first_coedge = it->second;
            break;
          }
        }
        Builder eb(ctx, "edge");
        eb.pn().ptr(vertex_n[0]);
        std::pair<double, double> params{0.0, 1.0};
        if (ctx.version >= 700 && curve != nullptr) {
          params = edge_parameters(*curve, m.vertices.get(e->start)->point, m.vertices.get(e->end)->point);
        }
        if (ctx.version >= 700) eb << Real{params.first};
        eb.ptr(vertex_n[1]);
        if (ctx.version >= 700) eb << Real{params.second};
        eb.ptr(first_coedge).ptr(curve_n) << Logical{true};
        if (ctx.version >= 700) eb << Word{"unknown"};
        ctx.records[edge_n] = eb.rec;
      }
      std::int64_t pcurve_n = -1;
      if (const auto spline = pcurve_spline(*c)) {
        KIT_TRY_ASSIGN(std::uint32_t pn, lookup(ctx.pcurve, ring[i], "coedge", "coedge indeksi bulunamadı"));
        pcurve_n = pn;
        if (!ctx.records[pn].filled) ctx.records[pn] = pcurve_record(ctx, *spline, surface_n);
      }
      KIT_TRY_ASSIGN(std::uint32_t coedge_n, lookup(ctx.coedge, ring[i], "coedge", "coedge indeksi bulunamadı"));
      KIT_TRY_ASSIGN(std::uint32_t next_n, lookup(ctx.coedge, ring[(i + 1) % k], "coedge", "next coedge indeksi bulunamadı"));
      KIT_TRY_ASSIGN(std::uint32_t prev_n, lookup(ctx.coedge, ring[(i + k - 1) % k], "coedge", "prev coedge indeksi bulunamadı"));
      std::int64_t partner = -1;
      for (CoedgeHandle other : e->coedges) {
        if (other == ring[i]) continue;
        if (const auto it = ctx.coedge.find(other); it != ctx.coedge.end()) {
          partner = it->second;
          break;
        }
      }
      Builder cb(ctx, "coedge");
      cb.pn().ptr(next_n).ptr(prev_n).ptr(partner).ptr(edge_n) << Logical{c->sense};
      cb.ptr(loop_n);
      if (ctx.encoding == Encoding::Sab && ctx.version >= 22300) cb << Int{0};
      cb.ptr(pcurve_n);
      ctx.records[coedge_n] = cb.rec;
    }
    KIT_TRY_ASSIGN(std::uint32_t first_n, lookup(ctx.coedge, ring.front(), "coedge", "ilk coedge indeksi bulunamadı"));
    Builder lb(ctx, "loop");
    lb.pn().ptr(next_loop).ptr(first_n).ptr(face_n);
    ctx.records[loop_n] = lb.rec;
  }
  return {};
}

template <class List, class Map>
R<std::int64_t> next_in(const List& list, std::size_t i, const Map& map, const char* kind, const char* message) {
  if (i + 1 >= list.size()) return std::int64_t{-1};
  KIT_TRY_ASSIGN(std::uint32_t n, lookup(map, list[i + 1], kind, message));
  return std::int64_t{n};
}

R<void> emission_pass(WriteContext& ctx) {
  const Model& m = ctx.model;
  ctx.records.assign(ctx.counter, RecordTokens{});
  for (BodyHandle bh : m.bodies.handles()) {
    const Body& body = *m.bodies.get(bh);
    for (LumpHandle lh : body.lumps) {
      for (ShellHandle sh : m.lumps.get(lh)->shells) {
        for (FaceHandle fh : m.shells.get(sh)->faces) KIT_TRY(write_face_geometry(ctx, fh));
      }
    }
    if (body.lumps.empty()) return tl::make_unexpected(fail("body", "body'nin lump'u yok"));
    KIT_TRY_ASSIGN(std::uint32_t body_n, lookup(ctx.body, bh, "body", "body indeksi bulunamadı"));
    KIT_TRY_ASSIGN(std::uint32_t transform_n, lookup(ctx.transform, bh, "transform", "transform indeksi bulunamadı"));
    Builder tb(ctx, "transform");
    tb.prefix();
    if (ctx.wide()) {
      tb << Vec{{1, 0, 0}} << Vec{{0, 1, 0}} << Vec{{0, 0, 1}} << Vec{{0, 0, 0}} << Real{1.0} << Logical{true}
         << Logical{true} << Logical{true};
    } else {
      tb << Word{"1 0 0 0 1 0 0 0 1 0 0 0 1"} << Word{"no_rotate"} << Word{"no_reflect"} << Word{"no_shear"};
    }
    ctx.records[transform_n] = tb.rec;
    for (std::size_t li = 0; li < body.lumps.size(); ++li) {
      const Lump& lump = *m.lumps.get(body.lumps[li]);
      KIT_TRY_ASSIGN(std::uint32_t lump_n, lookup(ctx.lump, body.lumps[li], "lump", "lump indeksi bulunamadı"));
      KIT_TRY_ASSIGN(std::int64_t next_lump, next_in(body.lumps, li, ctx.lump, "lump", "next lump indeksi bulunamadı"));
      std::int64_t first_shell = -1;
      if (!lump.shells.empty()) {
        KIT_TRY_ASSIGN(std::uint32_t s, lookup(ctx.shell, lump.shells.front(), "shell", "shell indeksi bulunamadı"));
        first_shell = s;
      }
      Builder lb(ctx, "lump");
      lb.pn().ptr(next_lump).ptr(first_shell).ptr(body_n);
      ctx.records[lump_n] = lb.rec;
      for (std::size_t si = 0; si < lump.shells.size(); ++si) {
        const Shell& shell = *m.shells.get(lump.shells[si]);
        KIT_TRY_ASSIGN(std::uint32_t shell_n, lookup(ctx.shell, lump.shells[si], "shell", "shell indeksi bulunamadı"));
        KIT_TRY_ASSIGN(std::int64_t next_shell,
                       next_in(lump.shells, si, ctx.shell, "shell", "next shell indeksi bulunamadı"));
        std::int64_t first_face = -1;
        if (!shell.faces.empty()) {
          KIT_TRY_ASSIGN(std::uint32_t f, lookup(ctx.face, shell.faces.front(), "face", "face indeksi bulunamadı"));
          first_face = f;
        }
        Builder sb(ctx, "shell");
        sb.pn().ptr(next_shell).ptr(-1).ptr(first_face).ptr(-1).ptr(lump_n);
        ctx.records[shell_n] = sb.rec;
        for (std::size_t fi = 0; fi < shell.faces.size(); ++fi) {
          const Face& face = *m.faces.get(shell.faces[fi]);
          KIT_TRY_ASSIGN(std::uint32_t face_n, lookup(ctx.face, shell.faces[fi], "face", "face indeksi bulunamadı"));
          KIT_TRY_ASSIGN(std::int64_t next_face, next_in(shell.faces, fi, ctx.face, "face", "next face indeksi bulunamadı"));
          std::int64_t first_loop = -1;
          if (!face.loops.empty()) {
            KIT_TRY_ASSIGN(std::uint32_t l, lookup(ctx.loop, face.loops.front(), "loop", "loop indeksi bulunamadı"));
            first_loop = l;
          }
          KIT_TRY_ASSIGN(std::uint32_t surface_n, lookup(ctx.surface, face.surface, "surface", "surface indeksi bulunamadı"));
          Builder fb(ctx, "face");
          fb.pn().ptr(next_face).ptr(first_loop).ptr(shell_n).ptr(-1).ptr(surface_n) << Logical{face.same_sense}
                                                                                       << Logical{true, "single", "double"};
          ctx.records[face_n] = fb.rec;
        }
      }
    }
    Builder bb(ctx, "body");
    KIT_TRY_ASSIGN(std::uint32_t first_lump, lookup(ctx.lump, body.lumps.front(), "lump", "ilk lump indeksi bulunamadı"));
    bb.pn().ptr(first_lump).ptr(-1).ptr(transform_n);
    ctx.records[body_n] = bb.rec;
    if (body.color) {
      KIT_TRY_ASSIGN(std::uint32_t colour_n, lookup(ctx.colour, bh, "body", "body indeksi bulunamadı"));
      const auto& rgba = *body.color;
      Builder ab(ctx, "color-adesk-attrib");
      ab.pn().ptr(-1).ptr(body_n) << Int{rgb_to_aci(rgba[0], rgba[1], rgba[2])};
      ctx.records[colour_n] = ab.rec;
    }
  }
  return {};
}

}  // namespace

kit::Result<void, AcisError> write_records(WriteContext& ctx) {
  if (ctx.encoding == Encoding::Sab && ctx.version >= 21000 && ctx.model.bodies.count() > 0) ctx.counter = 1;
  KIT_TRY(numbering_pass(ctx));
  return emission_pass(ctx);
}

}  // namespace pilkor::writer::detail
