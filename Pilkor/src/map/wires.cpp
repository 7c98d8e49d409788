#include <pilkor/map/context.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace pilkor::map {
namespace {

bool ends_window(const reader::AcisRecord& r) {
  return std::holds_alternative<reader::BodyRecord>(r) || std::holds_alternative<reader::LumpRecord>(r) ||
         std::holds_alternative<reader::ShellRecord>(r);
}

template <class F>
void walk_window(std::span<const reader::AcisRecord> records, std::int64_t body, F&& visit) {
  for (std::int64_t i = body + 1; i <= body + 5 && i >= 0 && static_cast<std::uint64_t>(i) < records.size(); ++i) {
    const reader::AcisRecord& r = records[static_cast<std::size_t>(i)];
    if (ends_window(r)) return;
    if (!visit(r)) return;
  }
}

}  // namespace

std::array<std::uint8_t, 3> aci_palette(std::uint8_t index) {
  static constexpr std::array<std::array<std::uint8_t, 3>, 10> kFirst{{{0, 0, 0},
                                                                       {255, 0, 0},
                                                                       {255, 255, 0},
                                                                       {0, 255, 0},
                                                                       {0, 255, 255},
                                                                       {0, 0, 255},
                                                                       {255, 0, 255},
                                                                       {255, 255, 255},
                                                                       {128, 128, 128},
                                                                       {192, 192, 192}}};
  if (index < 10) return kFirst[index];
  if (index >= 250) {
    static constexpr std::array<std::uint8_t, 6> kGreys{51, 90, 127, 165, 202, 230};
    const std::uint8_t g = kGreys[index - 250];
    return {g, g, g};
  }
  const int k = index - 10;
  const int hue = k / 40;
  const int level = (k % 40) / 10;
  const int j = k % 10;
  static constexpr std::array<int, 5> kV{255, 204, 153, 127, 76};
  const int v = kV[static_cast<std::size_t>(j / 2)];
  const int w = 51 * level;
  const bool even = j % 2 == 0;
  const int x = even ? w : static_cast<int>(std::floor(v * (0.5 + 0.125 * level)));
  const int y = even ? v : static_cast<int>(std::floor(v * 0.875));
  auto b = [](int c) { return static_cast<std::uint8_t>(c); };
  switch (hue) {
    case 0: return {b(v), b(w), b(x)};
    case 1: return {b(v), b(y), b(w)};
    case 2: return {b(w), b(v), b(x)};
    case 3: return {b(w), b(y), b(v)};
    case 4: return {b(x), b(w), b(v)};
    default: return {b(v), b(w), b(y)};
  }
}

std::optional<std::string> find_layer_name(std::span<const reader::AcisRecord> records, std::int64_t body) {
  std::optional<std::string> out;
  walk_window(records, body, [&](const reader::AcisRecord& r) {
    const auto* a = std::get_if<reader::AttributeRecord>(&r);
    if (a != nullptr && a->kind == reader::AttributeKind::Layer) {
      out = a->layer_name;
      return false;
    }
    return true;
  });
  return out;
}

std::optional<std::array<float, 4>> find_colour(std::span<const reader::AcisRecord> records, std::int64_t body) {
  std::optional<std::array<float, 4>> out;
  walk_window(records, body, [&](const reader::AcisRecord& r) {
    const auto* a = std::get_if<reader::AttributeRecord>(&r);
    if (a == nullptr || a->kind != reader::AttributeKind::Colour) return true;
    if (a->colour_index >= 1 && a->colour_index <= 255) {
      const auto rgb = aci_palette(static_cast<std::uint8_t>(a->colour_index));
      out = std::array<float, 4>{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
    }
    return false;
  });
  return out;
}

std::vector<UnmappedEntity> list_unmapped(std::span<const reader::AcisRecord> records) {
  std::vector<UnmappedEntity> out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto n = static_cast<std::int64_t>(i);
    const reader::AcisRecord& r = records[i];
    auto add = [&](std::uint8_t code, std::string text) { out.push_back({code, std::move(text), n}); };
    if (const auto* u = std::get_if<reader::UnknownRecord>(&r)) {
      add(0, u->record.type_name);
    } else if (const auto* s = std::get_if<reader::SurfaceRecord>(&r)) {
      const auto* text = std::get_if<reader::NamedText>(&s->data);
      const std::string name = text != nullptr ? text->type_name : std::string();
      switch (s->kind) {
        case reader::SurfaceKind::Offset: add(1, "offset-surface"); break;
        case reader::SurfaceKind::Blend: add(2, name); break;
        case reader::SurfaceKind::Chamfer: add(3, name); break;
        case reader::SurfaceKind::Sweep: add(4, name); break;
        case reader::SurfaceKind::Loft: add(5, name); break;
        case reader::SurfaceKind::Skin: add(6, name); break;
        case reader::SurfaceKind::Net: add(7, name); break;
        case reader::SurfaceKind::Mesh: add(8, name); break;
        case reader::SurfaceKind::Aplanar: add(9, name); break;
        case reader::SurfaceKind::OpaqueSpline: add(10, name); break;
        case reader::SurfaceKind::KnownSpline: add(19, name); break;
        case reader::SurfaceKind::Plane: case reader::SurfaceKind::Cone: case reader::SurfaceKind::Sphere:
        case reader::SurfaceKind::Torus: case reader::SurfaceKind::Spline:
          break;
      }
    } else if (const auto* o = std::get_if<reader::OpaqueIntCurveRecord>(&r)) {
      add(11, o->data.subtype_name);
    } else if (const auto* l = std::get_if<reader::LawCurveRecord>(&r)) {
      add(12, l->data.first_text);
    } else if (const auto* e = std::get_if<reader::EvalCurveRecord>(&r)) {
      add(13, e->data.first_text);
    } else if (std::holds_alternative<reader::WireRecord>(r)) {
      add(14, "wire");
    } else if (std::holds_alternative<reader::PathRecord>(r)) {
      add(15, "path");
    } else if (std::holds_alternative<reader::SubshellRecord>(r)) {
      add(16, "subshell");
    } else if (const auto* c = std::get_if<reader::ClassifiedRecord>(&r)) {
      add(17, c->record.type_name);
    } else if (const auto* k = std::get_if<reader::KnownCurveRecord>(&r)) {
      add(18, k->data.type_name);
    } else if (const auto* a = std::get_if<reader::AttributeRecord>(&r)) {
      if (a->kind == reader::AttributeKind::Other) add(20, a->other.type_name);
    } else if (const auto* h = std::get_if<reader::HistoryEntityRecord>(&r)) {
      add(21, h->record.type_name);
    }
  }
  return out;
}

namespace detail {

void collect_wires(Context& ctx, std::int64_t body, const std::optional<std::string>& layer_name,
                   std::vector<WireBody>& out) {
  std::vector<Wire> wires;
  std::size_t segments = 0;
  // Wires hang off the body itself or, in newer streams, off a shell of one of its lumps.
  std::vector<std::size_t> owned;
  auto add_owned_by = [&](std::int64_t owner) {
    const auto it = ctx.wires_by_owner.find(owner);
    if (it != ctx.wires_by_owner.end()) owned.insert(owned.end(), it->second.begin(), it->second.end());
  };
  add_owned_by(body);
  if (const auto* b = ctx.get<reader::BodyRecord>(body)) {
    std::unordered_set<std::int64_t> walked;
    for (std::int64_t l = b->first_lump; walked.insert(l).second && walked.size() < 1000000;) {
      const auto* lump = ctx.get<reader::LumpRecord>(l);
      if (lump == nullptr) break;
      for (std::int64_t s = lump->first_shell; walked.insert(s).second && walked.size() < 1000000;) {
        const auto* shell = ctx.get<reader::ShellRecord>(s);
        if (shell == nullptr) break;
        add_owned_by(s);
        s = shell->next_shell;
      }
      l = lump->next_lump;
    }
  }
  std::sort(owned.begin(), owned.end());
  for (std::size_t i : owned) {
    const auto* wire = std::get_if<reader::WireRecord>(&ctx.records[i]);
    if (wire == nullptr || !ctx.inside(wire->first_coedge)) continue;
    Wire w;
    std::size_t visited = 0;
    std::unordered_set<std::int64_t> seen;
    std::int64_t c = wire->first_coedge;
    for (;;) {
      if (visited >= 1000001) break;
      const auto* co = ctx.get<reader::CoedgeRecord>(c);
      // A coedge met again (other than the first) means a cycle that never closes: the wire is open.
      if (co == nullptr || !seen.insert(c).second || !ctx.take_step()) break;
      ++visited;
      if (const auto* edge = ctx.get<reader::EdgeRecord>(co->edge)) {
        WireSegment seg;
        seg.sense = co->sense;
        if (!ctx.inside(edge->curve) || !is_curve_record(ctx.records[static_cast<std::size_t>(edge->curve)])) {
          seg.type_name = "missing-curve";
        } else {
          const reader::AcisRecord& cr = ctx.records[static_cast<std::size_t>(edge->curve)];
          auto curve = map_curve(ctx, cr);
          if (curve) {
            seg.curve = std::move(*curve);
          } else {
            seg.type_name = curve_type_word(cr);
          }
        }
        const auto* sv = ctx.get<reader::VertexRecord>(edge->start_vertex);
        const auto* ev = ctx.get<reader::VertexRecord>(edge->end_vertex);
        auto sp = sv != nullptr ? map_point(ctx, sv->point) : MapResult<kit::Vec3>(tl::unexpect, AcisError::header(""));
        auto ep = ev != nullptr ? map_point(ctx, ev->point) : MapResult<kit::Vec3>(tl::unexpect, AcisError::header(""));
        if (sp && ep) {
          seg.start = *sp;
          seg.end = *ep;
          w.segments.push_back(std::move(seg));
        }
      }
      const std::int64_t next = co->next;
      if (next == wire->first_coedge) {
        w.closed = visited >= 2;
        break;
      }
      c = next;
    }
    if (!w.segments.empty()) {
      segments += w.segments.size();
      wires.push_back(std::move(w));
    }
  }
  if (wires.empty()) return;
  ctx.info("wire-body $" + std::to_string(body) + ": " + std::to_string(wires.size()) + " wire, " +
           std::to_string(segments) + " segment — Hovik passthrough (native wire temsil yok)");
  out.push_back(WireBody{std::move(wires), layer_name});
}

}  // namespace detail
}  // namespace pilkor::map
