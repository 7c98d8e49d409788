#pragma once
// Run-time type identity without RTTI strings: kit::type_tag<T>() is the address of an inline
// variable template, unique per type in one statically linked program and compared in one
// instruction. AnyRef / AnyMut pair a tag with an untyped pointer for checked downcasts.

#include <cstdint>
#include <type_traits>

namespace kit {

struct TypeTag {
  const void* id = nullptr;
  constexpr bool operator==(const TypeTag&) const = default;
};

namespace detail {
template <class T>
inline constexpr char type_tag_anchor = 0;
}

template <class T>
constexpr TypeTag type_tag() {
  return TypeTag{&detail::type_tag_anchor<std::remove_cvref_t<T>>};
}

// A borrowed, type-tagged reference to a value of unknown static type.
struct AnyRef {
  TypeTag type;
  const void* self = nullptr;

  template <class T>
  static AnyRef of(const T& value) {
    return AnyRef{type_tag<T>(), &value};
  }
  template <class T>
  bool is() const {
    return type == type_tag<T>();
  }
  // nullptr unless the referenced value is exactly a T.
  template <class T>
  const T* downcast() const {
    return is<T>() ? static_cast<const T*>(self) : nullptr;
  }
};

struct AnyMut {
  TypeTag type;
  void* self = nullptr;

  template <class T>
  static AnyMut of(T& value) {
    return AnyMut{type_tag<T>(), &value};
  }
  template <class T>
  bool is() const {
    return type == type_tag<T>();
  }
  template <class T>
  T* downcast() const {
    return is<T>() ? static_cast<T*>(self) : nullptr;
  }
};

}  // namespace kit
