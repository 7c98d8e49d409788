#pragma once
// The GUI renderer's type-keyed map of paint-callback resources: one value per type, created by
// the pass that needs it and found again by type. Main thread only (the GL context's thread).

#include <any>
#include <typeindex>
#include <unordered_map>

namespace orvo::platform::gpu {

class ResourceStore {
 public:
  template <class T>
  T* get() {
    const auto it = values_.find(std::type_index(typeid(T)));
    return it == values_.end() ? nullptr : std::any_cast<T>(&it->second);
  }
  template <class T>
  T& insert(T value) {
    auto& slot = values_[std::type_index(typeid(T))];
    slot = std::move(value);
    return *std::any_cast<T>(&slot);
  }
  template <class T>
  void erase() {
    values_.erase(std::type_index(typeid(T)));
  }

 private:
  std::unordered_map<std::type_index, std::any> values_;
};

}  // namespace orvo::platform::gpu
