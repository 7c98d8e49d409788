#include <orvo/cad/entities/reimport_xdata.hpp>

#include <algorithm>

namespace orvo::cad::entities {

namespace {

template <class T>
const T* value_as(const std::vector<XDataValue>& v, std::size_t i) {
  return i < v.size() ? std::get_if<T>(&v[i].value) : nullptr;
}

}  // namespace

void strip_app_xdata(std::vector<XDataGroup>& xdata, std::string_view app) {
  std::erase_if(xdata, [app](const XDataGroup& g) { return g.app_name == app; });
}

const std::vector<XDataValue>* first_app_values(const EntityProperties& properties, std::string_view app) {
  for (const XDataGroup& g : properties.xdata) {
    if (g.app_name == app) return g.values.empty() ? nullptr : &g.values;
  }
  return nullptr;
}

std::optional<std::tuple<std::string, std::int64_t, std::int64_t, std::vector<XDataValue>>> read_array_tag(
    const Entity& entity) {
  for (const XDataGroup& g : entity.properties().xdata) {
    if (g.app_name != kArrayApp) continue;
    const auto* word = value_as<std::string>(g.values, 0);
    const auto* a = value_as<std::int32_t>(g.values, 1);
    const auto* b = value_as<std::int32_t>(g.values, 2);
    if (!word || !a || !b) return std::nullopt;
    return std::tuple{*word, std::max<std::int64_t>(*a, 0), std::max<std::int64_t>(*b, 0),
                      std::vector<XDataValue>(g.values.begin() + 3, g.values.end())};
  }
  return std::nullopt;
}

EntityColor color_from_code(std::int32_t code) {
  if (code == -1) return ColorByLayer{};
  if (code == -2) return ColorByBlock{};
  if (code >= 0 && code <= 255) return ColorIndex{static_cast<std::uint8_t>(code)};
  if ((code & (1 << 24)) != 0) {
    return ColorRgb{static_cast<std::uint8_t>((code >> 16) & 0xFF), static_cast<std::uint8_t>((code >> 8) & 0xFF),
                    static_cast<std::uint8_t>(code & 0xFF)};
  }
  return ColorByLayer{};
}

std::optional<Array> array_from_xdata(EntityId id, const std::vector<XDataValue>& v) {
  const auto* word = value_as<std::string>(v, 0);
  const auto* rows = value_as<std::int32_t>(v, 2);
  const auto* cols = value_as<std::int32_t>(v, 3);
  const auto* row_spacing = value_as<double>(v, 4);
  const auto* col_spacing = value_as<double>(v, 5);
  const auto* axis = value_as<double>(v, 6);
  const auto* base = value_as<kit::Vec3>(v, 7);
  const auto* count = value_as<std::int32_t>(v, 8);
  const auto* fill = value_as<double>(v, 9);
  const auto* spacing = value_as<double>(v, 10);
  const auto* turn = value_as<std::int16_t>(v, 11);
  const auto* layer = value_as<std::string>(v, 12);
  const auto* colour = value_as<std::int32_t>(v, 13);
  const auto* path_count = value_as<std::int32_t>(v, 14);
  if (!word || !value_as<std::int32_t>(v, 1) || !rows || !cols || !row_spacing || !col_spacing || !axis || !base ||
      !count || !fill || !spacing || !turn || !layer || !colour || !path_count) {
    return std::nullopt;
  }
  Array a(id);
  if (*word == "RECT") a.kind = ArrayKind::Rectangular;
  else if (*word == "POLAR") a.kind = ArrayKind::Polar;
  else if (*word == "PATH") a.kind = ArrayKind::Path;
  else return std::nullopt;
  a.rows = *rows < 2 ? 1 : static_cast<std::uint64_t>(*rows);
  a.columns = *cols < 2 ? 1 : static_cast<std::uint64_t>(*cols);
  a.count = *count < 2 ? 1 : static_cast<std::uint64_t>(*count);
  // A record asking for more items than any operation may build is refused.
  if (!a.within_item_limit()) return std::nullopt;
  a.row_spacing = *row_spacing;
  a.column_spacing = *col_spacing;
  a.axis_angle = *axis;
  a.base_point = {base->x, base->y};
  a.fill_angle = *fill;
  a.path_spacing = *spacing;
  a.rotate_items = *turn != 0;
  a.properties_mut().layer = *layer;
  a.properties_mut().color = color_from_code(*colour);
  const std::int64_t n = std::max<std::int32_t>(*path_count, 0);
  for (std::int64_t i = 0; i < n; ++i) {
    const auto* p = value_as<kit::Vec3>(v, static_cast<std::size_t>(15 + i));
    if (!p) return std::nullopt;
    a.path.push_back({p->x, p->y});
  }
  return a;
}

void set_source_entities(Array& array, std::vector<std::unique_ptr<Entity>> entities) {
  const auto items = array_item_transforms(array);
  if (!items.empty()) {
    const ItemTransform& t = items.front();
    for (auto& e : entities) {
      switch (t.form) {
        case 0: e->translate(-t.offset.x, -t.offset.y); break;
        case 1: e->rotate(t.pivot, -t.angle); break;
        default:
          e->translate(-t.offset.x, -t.offset.y);
          e->rotate(t.pivot, -t.angle);
          break;
      }
    }
  }
  for (auto& e : entities) strip_app_xdata(e->properties_mut().xdata, kArrayApp);
  array.sources = std::move(entities);
}

}  // namespace orvo::cad::entities
