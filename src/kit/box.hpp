#pragma once
// kit::Box<T>: an owning pointer that copies deeply. A record holding Box members gets a copy
// constructor that is the deep copy, so clone operations need no hand-written code. Never null
// after construction unless moved from.

#include <kit/assert.hpp>

#include <compare>
#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

namespace detail {
template <class T>
concept HasCloneBox = requires(const T& t) {
  { t.clone_box() };
};
}  // namespace detail

template <class T>
class Box {
 public:
  Box() requires std::is_default_constructible_v<T> : ptr_(std::make_unique<T>()) {}
  explicit Box(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
  explicit Box(std::unique_ptr<T> p) : ptr_(std::move(p)) { KIT_CHECK(ptr_ != nullptr); }
  template <class... Args>
  static Box make(Args&&... args) {
    return Box(std::make_unique<T>(std::forward<Args>(args)...));
  }

  Box(const Box& other) : ptr_(copy_of(other)) {}
  Box& operator=(const Box& other) {
    if (this != &other) ptr_ = copy_of(other);
    return *this;
  }
  Box(Box&&) noexcept = default;
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;

  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_.get(); }
  const T* operator->() const { return ptr_.get(); }
  T* get() { return ptr_.get(); }
  const T* get() const { return ptr_.get(); }
  bool has_value() const { return ptr_ != nullptr; }

  // Equality compares the pointees, as a value type should.
  friend bool operator==(const Box& a, const Box& b) requires requires(const T& x) { x == x; } {
    if (!a.ptr_ || !b.ptr_) return a.ptr_ == b.ptr_;
    return *a.ptr_ == *b.ptr_;
  }

 private:
  static std::unique_ptr<T> copy_of(const Box& other) {
    if (!other.ptr_) return nullptr;
    // Polymorphic bases copy through clone_box so a derived object is not sliced; a final class
    // cannot be sliced and copies itself.
    if constexpr (detail::HasCloneBox<T> && std::is_polymorphic_v<T> && !std::is_final_v<T>) {
      return other.ptr_->clone_box();
    } else {
      return std::make_unique<T>(*other.ptr_);
    }
  }

  std::unique_ptr<T> ptr_;
};

}  // namespace kit
