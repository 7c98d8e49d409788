#include <orvo/cad/entities/imported_xdata.hpp>

#include <optional>
#include <string>

namespace orvo::cad::entities {

namespace {

const XDataGroup* first_group(const std::vector<XDataGroup>& xdata, std::string_view app) {
  for (const XDataGroup& g : xdata) {
    if (g.app_name == app) return &g;
  }
  return nullptr;
}

// The value of a 16-bit integer (1070); 32-bit ones (1071) count as well.
std::optional<std::int32_t> integer_of(const XDataValue& v) {
  if (const auto* i = std::get_if<std::int16_t>(&v.value)) return *i;
  if (const auto* l = std::get_if<std::int32_t>(&v.value)) return *l;
  return std::nullopt;
}

}  // namespace

void read_inspection_xdata(Dimension& d, const std::vector<XDataGroup>& xdata) {
  const XDataGroup* g = first_group(xdata, kDimInspectApp);
  if (!g) return;
  bool on = false;
  std::int32_t flags = 0;
  std::string label, rate;
  const auto& v = g->values;
  std::size_t i = 0;
  while (i + 1 < v.size()) {
    const auto code = integer_of(v[i]);
    if (!code) {
      ++i;
      continue;
    }
    const XDataValue& held = v[i + 1];
    const auto number = integer_of(held);
    const auto* text = std::get_if<std::string>(&held.value);
    switch (*code) {
      case 393: if (number) on = *number != 0; break;
      case 394: if (number) flags = *number; break;
      case 395: if (text) label = *text; break;
      case 396: if (text) rate = *text; break;
      default: break;
    }
    i += 2;
  }
  if (!on) return;
  d.inspection = true;
  d.inspection_shape = (flags & 4) ? InspectionShape::None : (flags & 2) ? InspectionShape::Angular : InspectionShape::Round;
  d.inspection_label = (flags & 16) ? std::optional<std::string>(label) : std::nullopt;
  d.inspection_rate = (flags & 32) ? std::optional<std::string>(rate) : std::nullopt;
}

void read_xclip_xdata(Insert& insert, const std::vector<XDataGroup>& xdata) {
  const XDataGroup* g = first_group(xdata, kXclipXdataApp);
  if (!g) return;
  std::vector<Point2> points;
  std::int32_t flags = 0;
  for (const XDataValue& v : g->values) {
    if (const auto* p = std::get_if<kit::Vec3>(&v.value)) points.push_back({p->x, p->y});
    else if (const auto n = integer_of(v)) flags = *n;
  }
  if (points.size() < 2) return;
  insert.clip_boundary = std::move(points);
  insert.clip_enabled = (flags & 1) != 0;
  insert.clip_polygonal = (flags & 2) != 0;
  insert.clip_inverted = (flags & 4) != 0;
}

}  // namespace orvo::cad::entities
