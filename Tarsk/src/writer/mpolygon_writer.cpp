// MPOLYGON, R2000 and later (older versions have none: counted and left out).
#include <tarsk/writer/entity_parts.hpp>

#include <tarsk/entities/mpolygon.hpp>
#include <tarsk/reader/pair.hpp>

#include <kit/num_text.hpp>

#include <algorithm>

namespace tarsk::writer::detail {

void write_mpolygon(WriteContext& ctx, const MPolygon& m) {
  if (!version_has(ctx, DxfVersion::R2000, "MPOLYGON")) return;
  PairOutput& out = ctx.out;
  write_head(ctx, "MPOLYGON", m.common, ctx.owner);
  subclass(ctx, "AcDbMPolygon");
  out.integer(90, 1);
  out.point(10, m.offset);
  out.real(30, m.elevation);
  out.point(210, m.normal);
  out.string(2, m.pattern_name);
  out.integer(70, m.fill_type == MPolygonFillType::Solid ? 1 : 0);
  if (m.solid_fill_flag) out.integer(71, *m.solid_fill_flag);
  out.integer(63, m.fill_color);
  out.real(52, m.pattern_angle);
  out.real(41, m.pattern_scale);
  out.integer(75, static_cast<std::int64_t>(m.style));
  out.integer(91, static_cast<std::int64_t>(m.boundaries.size()));
  for (const MPolygonBoundary& b : m.boundaries) {
    const bool bulged = std::any_of(b.bulges.begin(), b.bulges.end(), [](double v) { return !(v == 0.0); });
    out.integer(92, 2);
    out.integer(93, static_cast<std::int64_t>(b.vertices.size()));
    out.integer(72, bulged ? 1 : 0);
    out.integer(73, b.is_closed ? 1 : 0);
    for (std::size_t i = 0; i < b.vertices.size(); ++i) {
      out.point2(10, b.vertices[i].x, b.vertices[i].y);
      if (bulged) out.real(42, i < b.bulges.size() ? b.bulges[i] : 0.0);
    }
  }
  if (m.pattern_type) out.integer(76, *m.pattern_type);
  if (m.pattern_double) out.integer(77, *m.pattern_double);
  for (const RawPair& p : m.pattern_def_raw) out.raw(p.code, p.value);
  if (m.pattern_offset) out.point(11, *m.pattern_offset);
  if (m.num_degenerate) out.integer(99, *m.num_degenerate);
  if (m.gradient) {
    const HatchGradientData& g = *m.gradient;
    out.integer(450, 1);
    out.integer(451, 0);
    out.real(460, g.gradient_angle);
    out.real(461, g.centered);
    out.integer(452, g.one_color ? 1 : 0);
    out.real(462, g.tint);
    out.integer(453, 2);
    out.real(463, 0.0);
    out.integer(63, g.color1_aci);
    out.integer(421, g.color1_true);
    out.real(463, 1.0);
    out.integer(63, g.color2_aci);
    out.integer(421, g.color2_true);
    out.string(470, g.gradient_name);
  }
  write_xdata(ctx, m.common);
}

}  // namespace tarsk::writer::detail
