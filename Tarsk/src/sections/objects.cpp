#include <tarsk/sections/objects.hpp>

namespace tarsk {

DxfObject DxfObject::dictionary(Handle handle, Handle owner, std::vector<DictionaryEntry> entries,
                                std::int16_t flags) {
  DxfObject o;
  o.kind = DxfObjectKind::Dictionary;
  o.object_type = "DICTIONARY";
  o.handle = handle;
  o.owner_handle = owner;
  o.entries = std::move(entries);
  o.flags = flags;
  return o;
}

void ObjectTable::add(DxfObject object) {
  const std::size_t position = items.size();
  const Handle h = object.handle;
  items.push_back(std::move(object));
  if (h != 0) index[h] = position;
}

void ObjectTable::push_dictionary(std::vector<DictionaryEntry> entries, Handle handle, Handle owner,
                                  std::int16_t flags) {
  add(DxfObject::dictionary(handle, owner, std::move(entries), flags));
  root_handle = handle;
}

const DxfObject* ObjectTable::find_layout(std::string_view name) const {
  for (const DxfObject& o : items) {
    if (o.kind == DxfObjectKind::Layout && o.layout && o.layout->name == name) return &o;
  }
  return nullptr;
}

}  // namespace tarsk
