#include <tarsk/sections/objects.hpp>

#include <tarsk/reader/pair.hpp>

#include <array>

namespace tarsk {

namespace {

constexpr std::array<std::string_view, 32> kKindNames{
    "DICTIONARY",   "ACDBDICTIONARYWDFLT",   "ACDBPLACEHOLDER",         "LAYOUT",
    "BLOCK_RECORD", "IMAGEDEF",              "IMAGEDEF_REACTOR",        "RASTERVARIABLES",
    "SCALE",        "SORTENTSTABLE",         "SPATIAL_FILTER",          "SPATIAL_INDEX",
    "XRECORD",      "DATATABLE",             "VISUALSTYLE",             "MATERIAL",
    "TABLESTYLE",   "MLINESTYLE",            "MLEADERSTYLE",            "ACAD_EVALUATION_GRAPH",
    "DIMASSOC",     "FIELD",                 "GEODATA",                 "GROUP",
    "SUN",          "SUNSTUDY",              "MENTALRAYRENDERSETTINGS", "RAPIDRTRENDERSETTINGS",
    "RENDERENVIRONMENT", "RENDERGLOBAL",     "ACDBNAVISWORKSMODELDEF",  "LIGHTLIST"};

}  // namespace

ObjectKind object_kind_from_name(std::string_view name) {
  const std::string upper = upper_name(trim_ws(name));
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == upper) return static_cast<ObjectKind>(i);
  }
  return ObjectKind::Other;
}

DxfObject DxfObject::dictionary(Handle handle, Handle owner, std::vector<DictionaryEntry> entries,
                                std::int16_t cloning) {
  DxfObject o;
  o.object_type = "DICTIONARY";
  o.handle = handle;
  o.owner_handle = owner;
  o.record = Dictionary{std::move(entries), false, static_cast<std::uint8_t>(cloning)};
  return o;
}

DxfObject DxfObject::layout(Handle handle, Handle owner, Layout data) {
  DxfObject o;
  o.object_type = "LAYOUT";
  o.handle = handle;
  o.owner_handle = owner;
  o.record = std::move(data);
  return o;
}

void ObjectTable::add(DxfObject object) {
  const std::size_t position = items.size();
  const Handle h = object.handle;
  items.push_back(std::move(object));
  if (h != 0) index[h] = position;
}

void ObjectTable::push_dictionary(DxfObject dictionary) {
  root_handle = dictionary.handle;
  add(std::move(dictionary));
}

void ObjectTable::push_dictionary(std::vector<DictionaryEntry> entries, Handle handle, Handle owner,
                                  std::int16_t cloning) {
  push_dictionary(DxfObject::dictionary(handle, owner, std::move(entries), cloning));
}

const DxfObject* ObjectTable::find(Handle handle) const {
  if (handle == 0) return nullptr;
  const auto it = index.find(handle);
  if (it == index.end() || it->second >= items.size()) return nullptr;
  return &items[it->second];
}

const DxfObject* ObjectTable::find_layout(std::string_view name) const {
  for (const DxfObject& o : items) {
    if (const auto* l = o.as<DxfObject::Layout>(); l && l->name == name) return &o;
  }
  return nullptr;
}

void resolve_group_names(ObjectTable& table) {
  if (table.root_handle == 0 || table.index.empty()) return;
  const DxfObject* root = table.find(table.root_handle);
  const auto* root_dict = root ? root->as<DxfObject::Dictionary>() : nullptr;
  if (root_dict == nullptr) return;
  Handle groups = 0;
  bool found = false;
  for (const DictionaryEntry& e : root_dict->entries) {
    if (e.name == "ACAD_GROUP") {
      groups = e.handle;
      found = true;
      break;
    }
  }
  if (!found) return;
  std::unordered_map<Handle, std::string, kit::Hash> names;
  for (const DxfObject& o : table.items) {
    const auto* d = o.as<DxfObject::Dictionary>();
    if (d == nullptr || o.handle != groups) continue;
    for (const DictionaryEntry& e : d->entries) names.insert_or_assign(e.handle, e.name);
  }
  if (names.empty()) return;
  for (DxfObject& o : table.items) {
    auto* g = o.as<DxfObject::Group>();
    if (g == nullptr) continue;
    if (const auto it = names.find(o.handle); it != names.end()) g->name = it->second;
  }
}

}  // namespace tarsk
