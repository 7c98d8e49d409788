#pragma once
// kit::FunctionRef<R(Args...)>: a non-owning reference to a callable, for callbacks used only
// during the call that receives them (progress reports, visitors, initialisers). Two words,
// never allocates. The referenced callable must outlive every call through the reference, so
// never store one beyond the call it was passed to: use kit::UniqueFunction for that.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  // Binds any callable invocable as R(Args...): lambdas, function objects, function pointers
  // and functions. A function pointer is copied in, so a temporary pointer does not dangle.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
             std::is_invocable_r_v<R, F&, Args...>)
  FunctionRef(F&& f) noexcept {  // NOLINT(google-explicit-constructor): binds like a reference
    using Fn = std::remove_reference_t<F>;
    if constexpr (std::is_function_v<Fn>) {
      bind_function(&f);
    } else if constexpr (std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>) {
      bind_function(f);
    } else {
      target_.object = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
      call_ = [](Target t, Args... args) -> R {
        return invoke_as_r(*static_cast<Fn*>(t.object), std::forward<Args>(args)...);
      };
    }
  }

  FunctionRef(const FunctionRef&) noexcept = default;
  FunctionRef& operator=(const FunctionRef&) noexcept = default;

  R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

 private:
  union Target {
    void* object;
    void (*function)();
  };

  template <class F, class... A>
  static R invoke_as_r(F&& f, A&&... args) {
    if constexpr (std::is_void_v<R>) {
      std::invoke(std::forward<F>(f), std::forward<A>(args)...);
    } else {
      return std::invoke(std::forward<F>(f), std::forward<A>(args)...);
    }
  }

  template <class Fp>
  void bind_function(Fp fp) noexcept {
    // Casting between function pointer types and back is exact; calling needs the original type.
    target_.function = reinterpret_cast<void (*)()>(fp);
    call_ = [](Target t, Args... args) -> R {
      return invoke_as_r(reinterpret_cast<Fp>(t.function), std::forward<Args>(args)...);
    };
  }

  Target target_;
  R (*call_)(Target, Args...);
};

}  // namespace kit
