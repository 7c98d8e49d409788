#include <tarsk/writer/made_layouts.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>

namespace tarsk::writer::detail {

std::vector<MadeLayout> paper_layout_list(const ObjectTable& objects) {
  std::vector<MadeLayout> list;
  for (const DxfObject& o : objects.items) {
    const auto* l = o.as<DxfObject::Layout>();
    if (l == nullptr || kit::iequals_ascii(l->name, "model")) continue;
    list.push_back({l->name, l->tab_order, {}, 0});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const MadeLayout& a, const MadeLayout& b) { return a.tab_order < b.tab_order; });
  if (list.empty()) list.push_back({"Layout1", 1, {}, 0});
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].block_record_name = i == 0 ? std::string("*Paper_Space") : "*Paper_Space" + std::to_string(i - 1);
  }
  return list;
}

const LayoutData* layout_named(const ObjectTable& objects, std::string_view name) {
  for (const DxfObject& o : objects.items) {
    if (const auto* l = o.as<DxfObject::Layout>(); l != nullptr && l->name == name) return l;
  }
  return nullptr;
}

void write_made_layout(PairOutput& out, Handle handle, Handle owner, bool model, std::string_view name,
                       const LayoutData* source, std::optional<Handle> record) {
  auto value = [&](auto member, auto fallback) { return source != nullptr ? source->*member : fallback; };
  out.string(0, "LAYOUT");
  out.handle(5, handle);
  out.handle(330, owner);
  out.string(100, "AcDbPlotSettings");
  out.string(1, "");
  out.string(2, "none_device");
  out.string(4, "");
  out.string(6, "");
  out.real(40, value(&LayoutData::margin_left, 0.0));
  out.real(41, value(&LayoutData::margin_bottom, 0.0));
  out.real(42, value(&LayoutData::margin_right, 0.0));
  out.real(43, value(&LayoutData::margin_top, 0.0));
  out.real(44, value(&LayoutData::paper_width, 210.0));
  out.real(45, value(&LayoutData::paper_height, 297.0));
  for (std::int32_t code : {46, 47, 48, 49, 140, 141}) out.real(code, 0.0);
  out.real(142, 1.0);
  out.real(143, 1.0);
  out.integer(70, 688);
  // Model space keeps its rotation under 74; paper space under 73, with its paper units.
  const std::int16_t rotation = value(&LayoutData::rotation, std::int16_t{0});
  out.integer(72, model ? 0 : value(&LayoutData::paper_units, std::int16_t{1}));
  out.integer(73, model ? 0 : rotation);
  out.integer(74, model && source != nullptr ? rotation : 5);
  out.string(7, source != nullptr ? std::string_view(source->plot_style_sheet) : std::string_view());
  out.integer(75, 16);
  out.real(147, 1.0);
  out.real(148, 0.0);
  out.real(149, 0.0);
  out.string(100, "AcDbLayout");
  out.string(1, name);
  out.integer(70, 1);
  out.integer(71, model ? 0 : value(&LayoutData::tab_order, std::int16_t{1}));
  const Point3D limits_min = value(&LayoutData::limits_min, Point3D{});
  const Point3D limits_max = value(&LayoutData::limits_max, Point3D{420.0, 297.0, 0.0});
  const Point3D extents_min = value(&LayoutData::extents_min, Point3D{1e20, 1e20, 0.0});
  const Point3D extents_max = value(&LayoutData::extents_max, Point3D{-1e20, -1e20, 0.0});
  out.point2(10, limits_min.x, limits_min.y);
  out.point2(11, limits_max.x, limits_max.y);
  out.point(12, {});
  out.point(14, {extents_min.x, extents_min.y, 1e20});
  out.point(15, {extents_max.x, extents_max.y, -1e20});
  out.real(146, 0.0);
  out.point(13, {});
  out.point(16, {1.0, 0.0, 0.0});
  out.point(17, {0.0, 1.0, 0.0});
  out.integer(76, 0);
  if (record && *record != 0) out.handle(330, *record);
}

}  // namespace tarsk::writer::detail
