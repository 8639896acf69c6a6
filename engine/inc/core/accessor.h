// An engine-wide accessor (`kernel::log`, `engine::loop`, ...): one global slot holding
// a singleton_ptr. `->` reaches the interface without testing the alive flag; code
// that may run while the singleton is absent asks IsAlive() first. Only the kernel and
// engine start-up and shutdown call Set and Reset.
#pragma once

#include "core/singleton_ptr.h"

namespace zant::core {

template <class T>
class accessor {
public:
  constexpr accessor() = default;
  accessor(const accessor&) = delete;
  accessor& operator=(const accessor&) = delete;

  T* operator->() const { return _slot.ptr; }
  T* Get() const { return _slot.ptr; }
  bool IsAlive() const { return *_slot.alive; }
  const singleton_ptr<T>& Slot() const { return _slot; }

  void Set(const singleton_ptr<T>& value) { _slot = value; }
  void Reset() { _slot = singleton_ptr<T>(); }

private:
  singleton_ptr<T> _slot;
};

}  // namespace zant::core
