#include <orvo/cad/acis_bridge/acis_bridge.hpp>

#include <orvo/cad/modeling/primitives.hpp>

#include <hovik/tess/face_tess.hpp>
#include <hovik/tess/surface_eval.hpp>
#include <kit/log.hpp>
#include <kit/text/utf8.hpp>
#include <pilkor/pilkor.hpp>

#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::cad::acis_bridge {

constexpr std::string_view kLogTarget = "orvo::cad::acis_bridge";

using hovik::geom::Point3;
using modeling::Segment3;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Eight iso-lines of 65 points over each curved face of a body meshed without edge lines.
void add_iso_lines(const hovik::topo::Model& m, hovik::topo::BodyHandle body, SolidMesh& out) {
  for (const auto fh : m.body_faces(body)) {
    const hovik::topo::Face* f = m.faces.get(fh);
    const hovik::geom::Surface* s = f ? m.surfaces.get(f->surface) : nullptr;
    if (!s || s->as_plane()) continue;
    std::vector<Point3> pts;
    for (const auto lh : f->loops) {
      for (const auto ch : m.loop_coedges(lh)) {
        const hovik::topo::Coedge* c = m.coedges.get(ch);
        const hovik::topo::Edge* e = c ? m.edges.get(c->edge) : nullptr;
        if (!e) break;
        for (const auto vh : {e->start, e->end}) {
          if (const hovik::topo::Vertex* v = m.vertices.get(vh)) pts.push_back(v->point);
        }
      }
    }
    double u0, u1, v0, v1;
    if (!pts.empty()) {
      const hovik::tess::ParamBox box = hovik::tess::surface_param_box(*s, pts);
      u0 = box.u_lo, u1 = box.u_hi, v0 = box.v_lo, v1 = box.v_hi;
    } else if (s->kind_index() == hovik::geom::SurfaceKind::Sphere) {
      u0 = 0, u1 = kTwoPi, v0 = -std::numbers::pi / 2, v1 = std::numbers::pi / 2;
    } else if (s->kind_index() == hovik::geom::SurfaceKind::Torus) {
      u0 = 0, u1 = kTwoPi, v0 = 0, v1 = kTwoPi;
    } else {
      continue;
    }
    const double du = u1 - u0, dv = v1 - v0;
    if (!std::isfinite(du) || !std::isfinite(dv) || std::abs(du) < 1e-9 || std::abs(dv) < 1e-9) continue;
    const auto polyline = [&](auto&& at) {
      Point3 prev = at(0);
      for (int k = 1; k <= 64; ++k) {
        const Point3 p = at(k);
        out.edges.push_back({prev, p});
        prev = p;
      }
    };
    for (const double frac : {0.125, 0.375, 0.625, 0.875}) {
      polyline([&](int k) { return s->evaluate(u0 + frac * du, v0 + k / 64.0 * dv).point; });
    }
    for (const double frac : {0.125, 0.375, 0.625, 0.875}) {
      polyline([&](int k) { return s->evaluate(u0 + k / 64.0 * du, v0 + frac * dv).point; });
    }
  }
}

// The display data of every body of a model read from a stream; none when it has nothing.
std::optional<SolidMesh> display_mesh(const pilkor::AcisImport& imported, std::string_view mode) {
  SolidMesh out;
  constexpr double kMax = std::numeric_limits<double>::max();
  out.bounds = {{kMax, kMax}, {-kMax, -kMax}};
  for (const auto body : imported.bodies) {
    const hovik::tess::TessMesh mesh =
        hovik::tess::tessellate_body(imported.model, body, modeling::kDisplayTessOptions);
    if (!mesh.diagnostics.empty()) out.notes.push_back(fmt::format("{}: {} tessellation teşhisi", mode, mesh.diagnostics.size()));
    const std::size_t n = mesh.positions.size();
    if (!mesh.segments.empty()) {
      for (const auto& s : mesh.segments) {
        if (s[0] < n && s[1] < n) out.edges.push_back({mesh.positions[s[0]], mesh.positions[s[1]]});
      }
    } else {
      add_iso_lines(imported.model, body, out);
    }
    for (std::size_t i = 0; i + 2 < mesh.triangle_indices.size(); i += 3) {
      const auto a = mesh.triangle_indices[i], b = mesh.triangle_indices[i + 1], c = mesh.triangle_indices[i + 2];
      if (a < n && b < n && c < n) out.triangles.push_back({mesh.positions[a], mesh.positions[b], mesh.positions[c]});
    }
  }
  if (out.edges.empty() && out.triangles.empty()) {
    KIT_LOG_DEBUG(kLogTarget, "acis_bridge[{}]: gövde/kenar üretilemedi", mode);
    return std::nullopt;
  }
  for (const Segment3& s : out.edges) {
    for (const Point3& p : s) out.bounds.add(p.xy());
  }
  for (const auto& t : out.triangles) {
    for (const Point3& p : t) out.bounds.add(p.xy());
  }
  return out;
}

struct Decoded {
  pilkor::AcisImport imported;
  SolidMesh mesh;
};

std::optional<Decoded> read_stream(std::span<const std::uint8_t> bytes, std::string_view mode) {
  auto imported = pilkor::read_acis(bytes);
  if (!imported) {
    KIT_LOG_DEBUG(kLogTarget, "acis_bridge[{}]: pilkor import başarısız: {}", mode, imported.error().to_string());
    return std::nullopt;
  }
  auto mesh = display_mesh(*imported, mode);
  if (!mesh) return std::nullopt;
  return Decoded{std::move(*imported), std::move(*mesh)};
}

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The DXF encoding of ACIS text maps each printable byte b to 159 - b.
std::string decipher(std::string_view text) {
  std::string out = decode_dxf_acis_text(text);
  for (char& ch : out) {
    const auto b = static_cast<unsigned char>(ch);
    if (b > 32 && b < 127) ch = static_cast<char>(159 - b);
  }
  return out;
}

std::optional<Decoded> decode_record(std::span<const std::string> acis_data, std::span<const tarsk::RawPair> raw) {
  if (!acis_data.empty()) {
    std::string joined;
    for (std::size_t i = 0; i < acis_data.size(); ++i) {
      if (i > 0) joined += '\n';
      joined += acis_data[i];
    }
    if (auto d = read_stream(bytes_of(joined), "sat-text")) return d;
    if (auto d = read_stream(bytes_of(decipher(joined)), "sat-text(deciphered)")) return d;
  }
  std::vector<std::uint8_t> stream;
  bool any = false;
  for (const tarsk::RawPair& p : raw) {
    if (p.code != 310) continue;
    auto chunk = decode_hex(p.value);
    if (!chunk || chunk->empty()) continue;
    stream.insert(stream.end(), chunk->begin(), chunk->end());
    any = true;
  }
  if (!any) return std::nullopt;
  auto d = read_stream(stream, "binary-310");
  if (!d) KIT_LOG_INFO(kLogTarget, "acis_bridge: 310 binary parse edilemedi (muhtemel ASM, bkz. plan F3)");
  return d;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<SolidMesh> import_acis_body(std::span<const std::uint8_t> bytes, std::string_view mode) {
  auto d = read_stream(bytes, mode);
  if (!d) return std::nullopt;
  return std::move(d->mesh);
}

std::optional<SolidMesh> decode_dxf_acis(std::span<const std::string> acis_data,
                                         std::span<const tarsk::RawPair> raw_modeler_data) {
  auto d = decode_record(acis_data, raw_modeler_data);
  if (!d) return std::nullopt;
  return std::move(d->mesh);
}

std::optional<modeling::ModelSolid> acis_solid(std::span<const std::string> acis_data,
                                               std::span<const tarsk::RawPair> raw_modeler_data, entities::EntityId id,
                                               entities::EntityProperties props) {
  auto d = decode_record(acis_data, raw_modeler_data);
  if (!d || d->imported.bodies.empty()) return std::nullopt;
  const hovik::topo::BodyHandle first = d->imported.bodies.front();
  auto store = std::make_shared<hovik::topo::Model>(std::move(d->imported.model));
  modeling::ModelSolid solid(std::move(d->mesh), std::nullopt, std::move(store), first);
  solid.set_id(id);
  solid.properties_mut() = std::move(props);
  return solid;
}

bool set_decoded_body(const DecodedBodyCell& cell, SolidMesh mesh) {
  return cell && cell->set(std::move(mesh));
}

std::optional<std::vector<std::uint8_t>> decode_hex(std::string_view text) {
  const std::string_view t = kit::utf8::trim(text);
  std::vector<std::uint8_t> out;
  if (t.empty()) return out;
  if (t.size() % 2 != 0) return std::nullopt;
  out.reserve(t.size() / 2);
  for (std::size_t i = 0; i < t.size(); i += 2) {
    const char a = t[i], b = t[i + 1];
    int value;
    if (a == '+') {
      value = hex_digit(b);
    } else {
      const int hi = hex_digit(a), lo = hex_digit(b);
      value = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
    }
    if (value < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return out;
}

std::string decode_dxf_acis_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '^' && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next == ' ') {
        out += '^';
        ++i;
        continue;
      }
      if (next >= 64 && next <= 95) {
        out += static_cast<char>(next - 64);
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace orvo::cad::acis_bridge
