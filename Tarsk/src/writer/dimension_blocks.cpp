#include <tarsk/writer/dimension_blocks.hpp>

#include <tarsk/writer/dimension_geometry.hpp>

#include <kit/text/ascii.hpp>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace tarsk::writer::detail {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

bool shows_by_blocks(DxfVersion version) { return version <= DxfVersion::R12; }

bool has_own_block(const DxfDocument& doc, const Dimension& d) {
  return d.block_name.size() >= 2 && d.block_name.starts_with("*D") && doc.blocks.contains(d.block_name);
}

struct Vec {
  double x = 0.0, y = 0.0;
};
Vec sub(const Point3D& a, const Point3D& b) { return {a.x - b.x, a.y - b.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Point3D along(const Point3D& p, Vec dir, double length, double z) { return {p.x + dir.x * length, p.y + dir.y * length, z}; }

// End marks at A (pointing along `angle`) and B (pointing back): ticks or arrowheads by the style.
void end_marks(const DimStyleContext& ctx, DimensionGeometry& g, const Point3D& a, const Point3D& b, double angle, double z) {
  const double s = ctx.style.dimscale;
  if (ctx.style.dimtsz > 0.0) {
    dim_tick(ctx, g, a.x, a.y, z, angle, ctx.style.dimtsz * s);
    dim_tick(ctx, g, b.x, b.y, z, angle, ctx.style.dimtsz * s);
  } else {
    dim_arrowhead(ctx, g, a.x, a.y, z, angle, ctx.style.dimasz * s);
    dim_arrowhead(ctx, g, b.x, b.y, z, angle + std::numbers::pi, ctx.style.dimasz * s);
  }
}

// The measurement text, coloured, placed and aligned. An aligned TEXT is placed by its
// alignment point in other programs, so that point is the position too.
Text measurement(const DimStyleContext& ctx, const Point3D& at, std::string content, double rotation_deg, TextHAlign h,
                 TextVAlign v) {
  Text t = dim_text_entity(at, ctx.style.dimtxt * ctx.style.dimscale, std::move(content));
  t.common.layer = ctx.layer;
  t.common.color = dim_style_color(ctx.style.dimclrt);
  t.rotation = rotation_deg;
  t.halign = h;
  t.valign = v;
  if (h != TextHAlign::Left || v != TextVAlign::Baseline) t.alignment_point = at;
  return t;
}

Line ext_line(const DimStyleContext& ctx, const Point3D& a, const Point3D& b) {
  Line l;
  l.common.layer = ctx.layer;
  l.common.color = dim_style_color(ctx.style.dimclre);
  l.start = a;
  l.end = b;
  return l;
}

Line dim_line(const DimStyleContext& ctx, const Point3D& a, const Point3D& b) {
  Line l = ext_line(ctx, a, b);
  l.common.color = dim_style_color(ctx.style.dimclrd);
  return l;
}

DimensionGeometry linear(const DimStyleContext& ctx, const Dimension& dim) {
  DimensionGeometry g;
  const DxfDimStyle& st = ctx.style;
  const double s = st.dimscale;
  const double exo = st.dimexo * s, exe = st.dimexe * s, gap = st.dimgap * s;
  const Point3D& d = dim.definition_point;
  const Point3D& p1 = dim.ext_line1_start;
  const Point3D& p2 = dim.ext_line2_start;
  const double t = dim.rotation * std::numbers::pi / 180.0;
  const Vec u{std::cos(t), std::sin(t)};
  const Vec n{-std::sin(t), std::cos(t)};
  const double measured = std::fabs(dot(sub(p2, p1), u));
  const Point3D* ends[] = {&p1, &p2};
  const std::int16_t suppressed[] = {st.dimse1, st.dimse2};
  for (int i = 0; i < 2; ++i) {
    if (suppressed[i] != 0) continue;
    const Point3D& p = *ends[i];
    g.lines.push_back(ext_line(ctx, along(p, n, exo, p.z), along(p, n, dot(sub(d, p), n) + exe, p.z)));
  }
  const Point3D a = along(p1, n, dot(sub(d, p1), n), d.z);
  const Point3D b = along(p2, n, dot(sub(d, p2), n), d.z);
  g.lines.push_back(dim_line(ctx, a, b));
  end_marks(ctx, g, a, b, t, d.z);
  g.text = measurement(ctx, {(a.x + b.x) / 2, (a.y + b.y) / 2 + gap, d.z}, dim_measurement_text(ctx, measured, dim.text),
                       dim.rotation, TextHAlign::Center, TextVAlign::Bottom);
  return g;
}

DimensionGeometry aligned(const DimStyleContext& ctx, const Dimension& dim) {
  DimensionGeometry g;
  const DxfDimStyle& st = ctx.style;
  const double s = st.dimscale;
  const Point3D& d = dim.definition_point;
  const Point3D& p1 = dim.ext_line1_start;
  const Point3D& p2 = dim.ext_line2_start;
  const Vec delta = sub(p2, p1);
  const double length = std::hypot(delta.x, delta.y);
  if (!(length >= 1e-10)) return g;
  const Vec u{delta.x / length, delta.y / length};
  const Vec n{-u.y, u.x};
  const double o = dot(sub(d, p1), n);
  const double angle = std::atan2(u.y, u.x);
  const Point3D* ends[] = {&p1, &p2};
  const std::int16_t suppressed[] = {st.dimse1, st.dimse2};
  for (int i = 0; i < 2; ++i) {
    if (suppressed[i] != 0) continue;
    const Point3D& p = *ends[i];
    g.lines.push_back(ext_line(ctx, along(p, n, st.dimexo * s, p.z), along(p, n, o + st.dimexe * s, p.z)));
  }
  const Point3D a = along(p1, n, o, d.z);
  const Point3D b = along(p2, n, o, d.z);
  g.lines.push_back(dim_line(ctx, a, b));
  end_marks(ctx, g, a, b, angle, d.z);
  const Point3D mid{(a.x + b.x) / 2, (a.y + b.y) / 2, d.z};
  g.text = measurement(ctx, along(mid, n, st.dimgap * s, d.z), dim_measurement_text(ctx, length, dim.text),
                       angle * kRadToDeg, TextHAlign::Center, TextVAlign::Bottom);
  return g;
}

// Diameter and radius: a line from the definition point to the chord point.
DimensionGeometry radial(const DimStyleContext& ctx, const Dimension& dim, bool diameter) {
  DimensionGeometry g;
  const DxfDimStyle& st = ctx.style;
  const double s = st.dimscale;
  const Point3D& d = dim.definition_point;
  const Point3D& c = dim.chord_point;
  const Vec delta = sub(c, d);
  const double length = std::hypot(delta.x, delta.y);
  if (!(length >= 1e-10)) return g;
  const Vec u{delta.x / length, delta.y / length};
  const double angle = std::atan2(u.y, u.x);
  g.lines.push_back(dim_line(ctx, d, c));
  if (diameter) {
    if (st.dimtsz > 0.0) {
      dim_tick(ctx, g, d.x, d.y, d.z, angle, st.dimtsz * s);
      dim_tick(ctx, g, c.x, c.y, c.z, angle, st.dimtsz * s);
    } else {
      dim_arrowhead(ctx, g, d.x, d.y, d.z, angle, st.dimasz * s);
      dim_arrowhead(ctx, g, c.x, c.y, c.z, angle + std::numbers::pi, st.dimasz * s);
    }
  } else if (st.dimtsz > 0.0) {
    dim_tick(ctx, g, c.x, c.y, c.z, angle, st.dimtsz * s);
  } else {
    dim_arrowhead(ctx, g, c.x, c.y, c.z, angle + std::numbers::pi, st.dimasz * s);
  }
  const double gap = st.dimgap * s;
  const Point3D at{(d.x + c.x) / 2 + gap * u.y, (d.y + c.y) / 2 - gap * u.x, diameter ? d.z : c.z};
  std::string content = diameter ? "%%c" : "R";
  content.append(dim_measurement_text(ctx, length, dim.text));
  g.text = measurement(ctx, at, std::move(content), angle * kRadToDeg,
                       TextHAlign::Center, TextVAlign::Middle);
  return g;
}

DimensionGeometry ordinate(const DimStyleContext& ctx, const Dimension& dim) {
  DimensionGeometry g;
  const Point3D& p1 = dim.ext_line1_start;
  const Point3D& d = dim.definition_point;
  const double measured = dim.flags.ordinate_y_type ? p1.y : p1.x;
  g.lines.push_back(dim_line(ctx, p1, d));
  g.text = measurement(ctx, d, dim_measurement_text(ctx, measured, dim.text), 0.0, TextHAlign::Left, TextVAlign::Middle);
  return g;
}

DimensionGeometry arc_length(const DimStyleContext& ctx, const Dimension& dim) {
  constexpr double two_pi = 2 * std::numbers::pi;
  DimensionGeometry g;
  const DxfDimStyle& st = ctx.style;
  const double s = st.dimscale;
  const Point3D& k = dim.arc_center;
  const Point3D& p1 = dim.ext_line1_start;
  const Point3D& p2 = dim.ext_line2_start;
  const Point3D& d = dim.definition_point;
  const Point3D& m = dim.text_midpoint;
  const double a1 = std::atan2(p1.y - k.y, p1.x - k.x);
  const double a2 = std::atan2(p2.y - k.y, p2.x - k.x);
  double sweep = a2 - a1;
  if (sweep < 0) sweep += two_pi;
  const double radius = std::hypot(d.x - k.x, d.y - k.y);
  const double measured = std::hypot(p1.x - k.x, p1.y - k.y) * sweep;
  const auto on_arc = [&](double a, double z) { return Point3D{k.x + radius * std::cos(a), k.y + radius * std::sin(a), z}; };
  const Point3D start = on_arc(a1, p1.z);
  const Point3D end = on_arc(a2, p2.z);
  g.lines.push_back(ext_line(ctx, p1, start));
  g.lines.push_back(ext_line(ctx, p2, end));
  for (int j = 0; j < 20; ++j) {
    g.lines.push_back(dim_line(ctx, on_arc(a1 + j * sweep / 20, k.z), on_arc(a1 + (j + 1) * sweep / 20, k.z)));
  }
  dim_arrowhead(ctx, g, start.x, start.y, p1.z, a1 + std::numbers::pi / 2, st.dimasz * s);
  dim_arrowhead(ctx, g, end.x, end.y, p2.z, a2 - std::numbers::pi / 2, st.dimasz * s);
  const double mid = a1 + sweep / 2;
  const double h = st.dimtxt * s;
  const Point3D at = (m.x != 0.0 || m.y != 0.0)
                         ? m
                         : Point3D{k.x + (radius + st.dimgap * s + h / 2) * std::cos(mid),
                                   k.y + (radius + st.dimgap * s + h / 2) * std::sin(mid), k.z};
  g.text = measurement(ctx, at, dim_measurement_text(ctx, measured, dim.text), mid * kRadToDeg, TextHAlign::Center,
                       TextVAlign::Middle);
  return g;
}

DimensionGeometry geometry_of(const DimStyleContext& ctx, const Dimension& dim) {
  switch (dim.dimension_type) {
    case DimensionType::Linear: return linear(ctx, dim);
    case DimensionType::Aligned: return aligned(ctx, dim);
    case DimensionType::Diameter: return radial(ctx, dim, true);
    case DimensionType::Radius: return radial(ctx, dim, false);
    case DimensionType::Ordinate: return ordinate(ctx, dim);
    case DimensionType::ArcLength: return arc_length(ctx, dim);
    case DimensionType::Angular:
    case DimensionType::Angular3Point: return angular_dimension_geometry(ctx, dim);
  }
  return {};
}

DxfBlock block_of(std::string name, const std::string& layer, DimensionGeometry g) {
  DxfBlock b;
  b.name = std::move(name);
  b.layer = layer;
  b.flags = 1;
  for (Line& l : g.lines) b.entities.push_back(make_entity(std::move(l)));
  for (Solid& s : g.solids) b.entities.push_back(make_entity(std::move(s)));
  if (g.text) b.entities.push_back(make_entity(std::move(*g.text)));
  return b;
}

bool name_taken(const DxfDocument& doc, const std::vector<DxfBlock>& made, const std::string& name) {
  // Block names are one name whatever their case, so a variant in other letters is taken too.
  if (doc.has_block(name)) return true;
  for (const DxfBlock& b : made) {
    if (kit::iequals_ascii(b.name, name)) return true;
  }
  return false;
}

enum class Source : std::uint8_t { Model, Paper, Block };

struct Replacement {
  Dimension dimension;
  Source source;
  std::string block;
  std::size_t index;
};

}  // namespace

bool needs_dimension_blocks(const DxfDocument& doc, DxfVersion version) {
  if (!shows_by_blocks(version)) return false;
  const auto lacks = [&](const std::vector<DxfEntityBox>& list) {
    for (const DxfEntityBox& e : list) {
      if (const Dimension* d = entity_cast<Dimension>(*e); d != nullptr && !has_own_block(doc, *d)) return true;
    }
    return false;
  };
  if (lacks(doc.entities) || lacks(doc.paper_space_entities)) return true;
  for (const auto& [name, block] : doc.blocks) {
    if (lacks(block.entities)) return true;
  }
  return false;
}

std::vector<std::string> add_dimension_blocks(DxfDocument& doc, DxfVersion version) {
  if (!shows_by_blocks(version)) return {};
  std::vector<std::string> snapshot;
  for (const auto& kv : doc.blocks) snapshot.push_back(kv.first);

  std::vector<DxfBlock> made;
  std::vector<Replacement> replacements;
  std::size_t counter = 1;
  const auto visit = [&](const std::vector<DxfEntityBox>& list, Source source, const std::string& block) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Dimension* found = entity_cast<Dimension>(*list[i]);
      if (found == nullptr || has_own_block(doc, *found)) continue;
      std::string name;
      do {
        name = "*D" + std::to_string(counter++);
      } while (name_taken(doc, made, name));
      DimStyleContext ctx;
      if (auto it = doc.dim_styles.find(found->style_name); it != doc.dim_styles.end()) {
        ctx.style = it->second;
      } else {
        ctx.style.name = "STANDARD";
      }
      ctx.layer = found->common.layer;
      made.push_back(block_of(name, found->common.layer, geometry_of(ctx, *found)));
      Dimension copy = *found;
      copy.block_name = std::move(name);
      replacements.push_back({std::move(copy), source, block, i});
    }
  };
  visit(doc.entities, Source::Model, {});
  visit(doc.paper_space_entities, Source::Paper, {});
  for (const std::string& name : snapshot) {
    if (auto it = doc.blocks.find(name); it != doc.blocks.end()) visit(it->second.entities, Source::Block, name);
  }

  std::vector<std::string> names;
  for (DxfBlock& b : made) {
    names.push_back(b.name);
    doc.add_block(std::move(b));
  }
  for (Replacement& r : replacements) {
    std::vector<DxfEntityBox>* list = nullptr;
    if (r.source == Source::Model) list = &doc.entities;
    if (r.source == Source::Paper) list = &doc.paper_space_entities;
    if (r.source == Source::Block) {
      if (auto it = doc.blocks.find(r.block); it != doc.blocks.end()) list = &it->second.entities;
    }
    if (list == nullptr || r.index >= list->size()) continue;
    (*list)[r.index] = make_entity(std::move(r.dimension));
  }
  return names;
}

}  // namespace tarsk::writer::detail
