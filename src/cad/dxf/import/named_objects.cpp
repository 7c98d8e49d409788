#include <orvo/cad/dxf/import/named_objects.hpp>

namespace orvo::cad::dxf::import {

const tarsk::DxfObject::Dictionary* named_object_dictionary(const tarsk::ObjectTable& objects) {
  if (objects.root_handle != 0) {
    if (const tarsk::DxfObject* root = objects.find(objects.root_handle)) {
      if (const auto* d = root->as<tarsk::DxfObject::Dictionary>()) return d;
    }
  }
  for (const tarsk::DxfObject& o : objects.items) {
    if (const auto* d = o.as<tarsk::DxfObject::Dictionary>()) return d;
  }
  return nullptr;
}

const tarsk::DxfObject* named_object(const tarsk::ObjectTable& objects, std::string_view key) {
  const tarsk::DxfObject::Dictionary* root = named_object_dictionary(objects);
  if (root == nullptr) return nullptr;
  for (const tarsk::DictionaryEntry& e : root->entries) {
    if (e.name == key) return objects.find(e.handle);
  }
  return nullptr;
}

}  // namespace orvo::cad::dxf::import
