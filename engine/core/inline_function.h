#pragma once
// A move-only callable kept in place: like std::function, but the callable lives inside the
// object (up to CAPACITY bytes, checked when it compiles), so making one never asks the heap.
// For handlers that are set again and again while a scene runs (a tween's completion, say).
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t CAPACITY = 48>
class InlineFunction;

template <class R, class... Args, std::size_t CAPACITY>
class InlineFunction<R(Args...), CAPACITY> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      InlineFunction(F&& f) {  // NOLINT(bugprone-forwarding-reference-overload): constrained above
    using T = std::decay_t<F>;
    static_assert(sizeof(T) <= CAPACITY, "the callable does not fit: capture less, or give a larger capacity");
    static_assert(alignof(T) <= alignof(std::max_align_t));
    static_assert(std::is_nothrow_move_constructible_v<T>);
    // An empty std::function or a null function pointer makes an empty one.
    if constexpr (std::is_constructible_v<bool, const T&>)
      if (!static_cast<bool>(f)) return;
    ::new (static_cast<void*>(_storage)) T(std::forward<F>(f));
    _ops = &OPS<T>;
  }
  InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return _ops != nullptr; }
  // Const as std::function's is: the callable itself may change its captures.
  R operator()(Args... args) const { return _ops->call(_storage, std::forward<Args>(args)...); }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*move)(void* from, void* to) noexcept;
    void (*destroy)(void*) noexcept;
  };
  template <class T>
  static constexpr Ops OPS{
      [](void* f, Args&&... args) -> R { return (*static_cast<T*>(f))(std::forward<Args>(args)...); },
      [](void* from, void* to) noexcept {
        ::new (to) T(std::move(*static_cast<T*>(from)));
        static_cast<T*>(from)->~T();
      },
      [](void* f) noexcept { static_cast<T*>(f)->~T(); },
  };

  void Reset() noexcept {
    if (!_ops) return;
    const Ops* ops = _ops;
    _ops = nullptr;
    ops->destroy(_storage);
  }
  void MoveFrom(InlineFunction& other) noexcept {
    if (!other._ops) return;
    other._ops->move(other._storage, _storage);
    _ops = std::exchange(other._ops, nullptr);
  }

  alignas(std::max_align_t) mutable unsigned char _storage[CAPACITY];
  const Ops* _ops = nullptr;
};

}  // namespace engine
