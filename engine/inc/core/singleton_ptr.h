// Guarded pointer to a singleton's interface: the object and the singleton's alive
// flag. The empty value points at a constant false, so the flag can always be read.
#pragma once

namespace zant::core {

inline constexpr bool dead_flag = false;

template <class T>
struct singleton_ptr {
  T* ptr = nullptr;
  const bool* alive = &dead_flag;

  constexpr singleton_ptr() = default;
  constexpr singleton_ptr(T* object, const bool* alive_flag)
      : ptr(object), alive(alive_flag ? alive_flag : &dead_flag) {}
  template <class U>
  constexpr singleton_ptr(const singleton_ptr<U>& other) : ptr(other.ptr), alive(other.alive) {}

  T* operator->() const { return ptr; }
  bool IsAlive() const { return *alive; }
  bool IsEmpty() const { return ptr == nullptr; }
};

}  // namespace zant::core
