#include <tarsk/reader/objects/records.hpp>

#include <kit/overloaded.hpp>

namespace tarsk {

namespace {

DxfObject::Record record_for(ObjectKind kind, std::string_view type_name) {
  switch (kind) {
    case ObjectKind::Dictionary:
    case ObjectKind::DictionaryWithDefault: return DxfObject::Dictionary{};
    case ObjectKind::Layout: return DxfObject::Layout{};
    case ObjectKind::ImageDef: return DxfObject::ImageDef{};
    case ObjectKind::XRecord: return DxfObject::XRecord{};
    case ObjectKind::Group: return DxfObject::Group{};
    case ObjectKind::MLineStyle: return DxfObject::MLineStyle{};
    case ObjectKind::MLeaderStyle: return DxfObject::MLeaderStyle{};
    case ObjectKind::VisualStyle: return DxfObject::VisualStyle{};
    case ObjectKind::Material: return DxfObject::Material{};
    case ObjectKind::TableStyle: return DxfObject::TableStyle{};
    case ObjectKind::DimAssoc: return DxfObject::DimAssoc{};
    case ObjectKind::Field: return DxfObject::Field{};
    case ObjectKind::SunStudy: return DxfObject::SunStudy{};
    case ObjectKind::MentalRayRenderSettings:
    case ObjectKind::RapidRtRenderSettings:
    case ObjectKind::RenderEnvironment:
    case ObjectKind::RenderGlobal: return DxfObject::RenderSettings{};
    case ObjectKind::NavisworksModelDef: return DxfObject::NavisworksModelDef{};
    case ObjectKind::Other:
      if (type_name == "SECTIONOBJECT") return DxfObject::SectionObject{};
      return DxfObject::Generic{};
    case ObjectKind::Placeholder:
    case ObjectKind::BlockRecord:
    case ObjectKind::ImageDefReactor:
    case ObjectKind::RasterVariables:
    case ObjectKind::Scale:
    case ObjectKind::SortEntsTable:
    case ObjectKind::SpatialFilter:
    case ObjectKind::SpatialIndex:
    case ObjectKind::DataTable:
    case ObjectKind::EvaluationGraph:
    case ObjectKind::GeoData:
    case ObjectKind::Sun:
    case ObjectKind::LightList: return DxfObject::Generic{};
  }
  return DxfObject::Generic{};
}

}  // namespace

ObjectRecordReader::ObjectRecordReader(std::string type_name) : kind_(object_kind_from_name(type_name)) {
  object_.record = record_for(kind_, type_name);
  object_.object_type = std::move(type_name);
}

void ObjectRecordReader::take(const DxfPair& p) {
  object_.raw_pairs.push_back({p.code, p.value});
  std::visit(kit::overloaded{
                 [&](DxfObject::Dictionary& r) { detail::take_dictionary_pair(object_, r, state_, p); },
                 [&](DxfObject::Layout& r) { detail::take_layout_pair(object_, r, state_, p); },
                 [&](DxfObject::ImageDef& r) { detail::take_imagedef_pair(object_, r, state_, p); },
                 [&](DxfObject::XRecord& r) { detail::take_xrecord_pair(object_, r, state_, p); },
                 [&](DxfObject::Generic& r) { detail::take_generic_pair(object_, r.pairs, state_, p); },
                 [&](DxfObject::SectionObject& r) { detail::take_generic_pair(object_, r.pairs, state_, p); },
                 [&](DxfObject::Group& r) { detail::take_group_pair(object_, r, state_, p); },
                 [&](DxfObject::MLineStyle& r) { detail::take_mlinestyle_pair(object_, r, state_, p); },
                 [&](DxfObject::MLeaderStyle& r) { detail::take_mleaderstyle_pair(object_, r, state_, p); },
                 [&](DxfObject::VisualStyle& r) { detail::take_visualstyle_pair(object_, r, state_, p); },
                 [&](DxfObject::Material& r) { detail::take_material_pair(object_, r, state_, p); },
                 [&](DxfObject::DimAssoc& r) { detail::take_dimassoc_pair(object_, r, state_, p); },
                 [&](DxfObject::SunStudy& r) { detail::take_sunstudy_pair(object_, r, state_, p); },
                 [&](DxfObject::Field& r) { detail::take_field_pair(object_, r, state_, p); },
                 [&](DxfObject::TableStyle& r) { detail::take_tablestyle_pair(object_, r, state_, p); },
                 [&](DxfObject::RenderSettings& r) { detail::take_render_settings_pair(object_, r, state_, p); },
                 [&](DxfObject::NavisworksModelDef& r) { detail::take_navisworks_pair(object_, r, state_, p); },
             },
             object_.record);
  // Group markers are applied after the pair, so a record sees "{..." outside and "}" inside.
  if (p.code == 102) {
    const std::string_view v = p.value_str();
    if (v.starts_with("{")) state_.in_group = true;
    if (v == "}") state_.in_group = false;
  }
}

DxfObject ObjectRecordReader::finish() && {
  if (auto* m = object_.as<DxfObject::MLineStyle>()) detail::finish_mlinestyle(*m, state_);
  return std::move(object_);
}

namespace detail {

bool take_head_pair(DxfObject& o, ObjectReadState& s, const DxfPair& p, bool drop_unreadable_owner) {
  if (p.code == 5 && !s.handle_taken) {
    s.handle_taken = true;
    handle_into(o.handle, p);
    return true;
  }
  if (owner_pair(s, p) && o.owner_handle == 0) {
    if (const auto h = parse_handle_hex(p.value_str())) {
      o.owner_handle = *h;
      return true;
    }
    return drop_unreadable_owner;
  }
  return false;
}

void take_xrecord_pair(DxfObject& o, DxfObject::XRecord& x, ObjectReadState& s, const DxfPair& p) {
  switch (p.code) {
    case 5: handle_into(o.handle, p); return;
    case 100: return;
    case 280: x.cloning = static_cast<std::uint8_t>(i16_or(p, 1)); return;
    case 330:
      if (owner_pair(s, p)) {
        handle_into(o.owner_handle, p);
        return;
      }
      break;
    default: break;
  }
  x.data.push_back(trimmed(p));
}

void take_generic_pair(DxfObject& o, std::vector<RawPair>& pairs, ObjectReadState& s, const DxfPair& p) {
  if (take_head_pair(o, s, p, false)) return;
  pairs.push_back(trimmed(p));
}

}  // namespace detail

}  // namespace tarsk
