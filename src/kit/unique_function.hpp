#pragma once
// kit::UniqueFunction<R(Args...)>: an owning, move-only callable, for callbacks that are stored
// or moved to another thread (thread bodies, queued jobs). Unlike std::function it accepts
// move-only callables (a lambda owning a unique_ptr or a channel end). Callables up to
// kInlineSize bytes that move without throwing live inside the object; larger ones on the heap.
// Calling an empty UniqueFunction is a caller bug and aborts.

#include <kit/assert.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kit {

template <class Signature>
class UniqueFunction;

template <class R, class... Args>
class UniqueFunction<R(Args...)> {
 public:
  static constexpr std::size_t kInlineSize = 4 * sizeof(void*);

  UniqueFunction() noexcept = default;
  UniqueFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, UniqueFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...> &&
             std::is_constructible_v<std::decay_t<F>, F>)
  UniqueFunction(F&& f) {  // NOLINT(google-explicit-constructor)
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<std::remove_reference_t<F>> ||
                  std::is_member_pointer_v<std::remove_reference_t<F>>) {
      if (f == nullptr) return;  // a null function pointer makes an empty function
    }
    if constexpr (fits_inline<Fn>()) {
      std::construct_at(static_cast<Fn*>(storage()), std::forward<F>(f));
      ops_ = &kOps<Inline<Fn>>;
    } else {
      std::construct_at(static_cast<std::unique_ptr<Fn>*>(storage()),
                        std::make_unique<Fn>(std::forward<F>(f)));
      ops_ = &kOps<Heap<Fn>>;
    }
  }

  UniqueFunction(UniqueFunction&& other) noexcept { take(other); }
  UniqueFunction& operator=(UniqueFunction&& other) noexcept {
    if (this != &other) {
      reset();
      take(other);
    }
    return *this;
  }
  UniqueFunction& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
  UniqueFunction(const UniqueFunction&) = delete;
  UniqueFunction& operator=(const UniqueFunction&) = delete;
  ~UniqueFunction() { reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }

  R operator()(Args... args) {
    KIT_CHECK_MSG(ops_ != nullptr, "called an empty kit::UniqueFunction");
    return ops_->call(storage(), std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void* storage, Args&&... args);
    void (*move_and_destroy)(void* dst, void* src) noexcept;  // construct dst from src, end src
    void (*destroy)(void* storage) noexcept;
  };

  template <class Fn>
  static constexpr bool fits_inline() {
    return sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<Fn>;
  }

  // Storage policies: the callable itself, or a unique_ptr to it.
  template <class Fn>
  struct Inline {
    using Stored = Fn;
    static Fn& get(void* s) noexcept { return *std::launder(static_cast<Fn*>(s)); }
  };
  template <class Fn>
  struct Heap {
    using Stored = std::unique_ptr<Fn>;
    static Fn& get(void* s) noexcept {
      return **std::launder(static_cast<std::unique_ptr<Fn>*>(s));
    }
  };

  template <class Policy>
  static constexpr Ops kOps{
      [](void* s, Args&&... args) -> R {
        if constexpr (std::is_void_v<R>) {
          std::invoke(Policy::get(s), std::forward<Args>(args)...);
        } else {
          return std::invoke(Policy::get(s), std::forward<Args>(args)...);
        }
      },
      [](void* dst, void* src) noexcept {
        using Stored = typename Policy::Stored;
        Stored* from = std::launder(static_cast<Stored*>(src));
        std::construct_at(static_cast<Stored*>(dst), std::move(*from));
        std::destroy_at(from);
      },
      [](void* s) noexcept {
        using Stored = typename Policy::Stored;
        std::destroy_at(std::launder(static_cast<Stored*>(s)));
      },
  };

  void* storage() noexcept { return static_cast<void*>(buffer_); }

  void take(UniqueFunction& other) noexcept {
    if (other.ops_ == nullptr) return;
    other.ops_->move_and_destroy(storage(), other.storage());
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }

  void reset() noexcept {
    if (ops_ == nullptr) return;
    const Ops* ops = ops_;
    ops_ = nullptr;
    ops->destroy(storage());
  }

  alignas(std::max_align_t) std::byte buffer_[kInlineSize];
  const Ops* ops_ = nullptr;
};

}  // namespace kit
