// MULTILEADER: a multileader read from a file goes back with its context block and the pairs
// after it as read; one made in the program gets a context block built from its leaders and
// text, and the usual style values. R12 gets its leader lines and text; R13 and R14 have no
// multileaders.
#include <tarsk/writer/entity_parts.hpp>

#include <tarsk/entities/mleader.hpp>
#include <tarsk/reader/pair.hpp>

#include <kit/text/ascii.hpp>

#include <cmath>

namespace tarsk::writer::detail {

namespace {

constexpr std::int64_t kByLayerColor = -1056964608;   // C1000000
constexpr std::int64_t kByBlockColor = -1073741824;   // C0000000

double positive_or(double v, double fallback) { return v > 0.0 ? v : fallback; }

Handle table_handle(const WriteContext& ctx, std::string_view key) {
  const auto it = ctx.table_handles.find(key);
  return it == ctx.table_handles.end() ? 0 : it->second;
}

void write_line_block(PairOutput& out, const std::vector<Point3D>& vertices, std::int64_t index) {
  out.string(304, "LEADER_LINE{");
  for (const Point3D& v : vertices) out.point(10, v);
  out.integer(91, index);
  out.integer(170, 1);
  out.integer(92, kByBlockColor);
  out.raw(340, "0");
  out.integer(171, -2);
  out.real(40, 0.0);
  out.raw(341, "0");
  out.integer(93, 0);
  out.string(305, "}");
}

void write_context(WriteContext& ctx, const MLeader& m, Handle text_style) {
  PairOutput& out = ctx.out;
  const MLeaderContext& c = m.context;
  const Point3D& at = c.text_location;
  out.string(300, "CONTEXT_DATA{");
  out.real(40, positive_or(c.content_scale, 1.0));
  out.point(10, at);
  out.real(41, positive_or(c.text_height, 4.0));
  out.real(140, positive_or(c.arrow_head_size, 2.5));
  out.real(145, 1.5);
  out.integer(174, 1);
  out.integer(175, 1);
  out.integer(176, 0);
  out.integer(177, 0);
  out.integer(290, c.has_text_content ? 1 : 0);
  if (c.has_text_content) out.string(304, m.default_text.empty() ? std::string_view("MLEADER") : m.default_text);
  out.point(11, Point3D{0.0, 0.0, 1.0});
  out.handle(340, text_style);
  // The text's own insertion point, which need not be the content location; a record built
  // without one (left at the origin) places its text at the content location.
  const bool own_insert = c.has_text_content && c.mtext_insert != Point3D{};
  out.point(12, own_insert ? c.mtext_insert : at);
  out.point(13, Point3D{1.0, 0.0, 0.0});
  out.real(42, 0.0);
  out.real(43, 0.0);
  out.real(44, 0.0);
  out.real(45, 1.0);
  out.integer(170, 1);
  out.integer(90, kByBlockColor);
  out.integer(171, 1);
  out.integer(172, 5);
  out.integer(91, kByBlockColor);
  out.real(141, 0.0);
  out.integer(92, 13421772);
  for (std::int32_t code : {291, 292, 173, 293}) out.integer(code, 0);
  out.real(142, 0.0);
  out.real(143, 0.0);
  for (std::int32_t code : {294, 295, 296}) out.integer(code, 0);
  out.point(110, at);
  out.point(111, Point3D{1.0, 0.0, 0.0});
  out.point(112, Point3D{0.0, 1.0, 0.0});
  out.integer(297, 0);
  std::int64_t leader_index = 0;
  for (const MLeaderLeader& leader : c.leaders) {
    out.string(302, "LEADER{");
    out.integer(290, std::isnan(leader.last_leader_point.x) ? 0 : 1);
    out.integer(291, leader.has_dogleg ? 1 : 0);
    out.point(10, leader.last_leader_point);
    out.point(11, leader.dogleg_vector);
    out.integer(90, leader_index++);
    out.real(40, leader.dogleg_length);
    std::int64_t line_index = 0;
    for (const MLeaderLine& line : leader.lines) write_line_block(out, line.vertices, line_index++);
    out.integer(271, 0);
    out.string(303, "}");
  }
  if (c.leaders.empty()) {   // a multileader has at least one leader: one short one left of the text
    out.string(302, "LEADER{");
    out.integer(290, 1);
    out.integer(291, 1);
    out.point(10, Point3D{at.x - 2.0, at.y, at.z});
    out.point(11, Point3D{1.0, 0.0, 0.0});
    out.integer(90, 0);
    out.real(40, 5.0);
    write_line_block(out, {Point3D{at.x - 25.0, at.y - 12.0, at.z}}, 0);
    out.integer(271, 0);
    out.string(303, "}");
  }
  out.integer(272, 9);
  out.integer(273, 9);
  out.string(301, "}");
}

void write_built_style(WriteContext& ctx, const MLeader& m, Handle text_style) {
  PairOutput& out = ctx.out;
  // The style named must be written: the drawing's own with its objects, else the one made
  // with the synthesised objects.
  if (ctx.keep_objects) out.handle_nonzero(340, m.mleader_style_handle);
  else out.handle_nonzero(340, ctx.mleader_style);
  out.integer(90, m.property_override_flag);
  out.integer(170, 1);
  out.integer(91, kByLayerColor);
  out.handle_nonzero(341, table_handle(ctx, "LTYPE:BYLAYER"));
  out.integer(171, -2);
  out.integer(290, m.enable_landing ? 1 : 0);
  out.integer(291, m.enable_dogleg ? 1 : 0);
  out.real(41, positive_or(m.dogleg_length, 5.0));
  out.real(42, positive_or(m.arrow_head_size, 2.5));
  out.integer(172, 2);
  out.handle(343, text_style);
  out.integer(173, 1);
  out.integer(95, 1);
  out.integer(174, 1);
  out.integer(175, 0);
  out.integer(92, kByLayerColor);
  out.integer(292, 0);
  out.integer(93, kByLayerColor);
  out.point(10, Point3D{1.0, 1.0, 1.0});
  out.real(43, 0.0);
  for (std::int32_t code : {176, 293, 294, 178}) out.integer(code, 0);
  out.integer(179, 1);
  out.real(45, positive_or(m.scale_factor, 1.0));
  for (std::int32_t code : {271, 272, 273, 295}) out.integer(code, 0);
}

// The size in bytes of the proxy graphics chunks (two hexadecimal digits a byte).
std::int64_t graphics_bytes(const std::vector<std::string>& chunks) {
  std::int64_t n = 0;
  for (const std::string& c : chunks) n += static_cast<std::int64_t>(c.size() / 2);
  return n;
}

}  // namespace

void write_mleader(WriteContext& ctx, const MLeader& m) {
  if (!ctx.modern()) {
    write_mleader_for_r12(ctx, m);
    return;
  }
  if (!version_has(ctx, DxfVersion::R2000, "MULTILEADER")) return;
  PairOutput& out = ctx.out;
  write_head(ctx, "MULTILEADER", m.common, ctx.owner);
  if (m.color_160) out.integer(160, *m.color_160);
  else if (!m.binary_data.empty()) out.integer(ctx.version >= DxfVersion::R2010 ? 92 : 160, graphics_bytes(m.binary_data));
  for (const std::string& chunk : m.binary_data) out.raw(310, chunk);
  subclass(ctx, "AcDbMLeader");
  out.integer(270, 2);
  if (!m.raw_context_pairs.empty()) {
    out.string(300, "CONTEXT_DATA{");
    for (const RawPair& p : m.raw_context_pairs) {
      if (p.code != 300 && p.code != 301) out.raw(p.code, p.value);
    }
    out.string(301, "}");
    for (const RawPair& p : m.raw_post_context_pairs) {
      // The style named must be in the file: else the made "Standard" one, or none.
      if (p.code == 340) {
        const std::optional<Handle> h = parse_handle_hex(p.value);
        if (h && !ctx.object_written(*h)) {
          out.handle_nonzero(340, ctx.mleader_style);
          continue;
        }
      }
      out.raw(p.code, p.value);
    }
  } else {
    Handle text_style = table_handle(ctx, "STYLE:STANDARD");
    write_context(ctx, m, text_style);
    write_built_style(ctx, m, text_style);
  }
  write_xdata(ctx, m.common);
}

}  // namespace tarsk::writer::detail
