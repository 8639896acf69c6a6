// Intrusive reference counting. A new object holds no reference; the Release that
// takes the count to zero (or finds it at zero) deletes it. Main thread only: the
// count is a plain integer.
#pragma once

#include <cstdint>
#include <type_traits>

#include <boost/intrusive_ptr.hpp>

namespace zant::core {

class IReferrable {
public:
  virtual int AddRef() = 0;
  virtual int Release() = 0;
  virtual ~IReferrable() = default;
};

class referrable {
public:
  int AddRef() { return ++_count; }
  // Out of line: inlined into every holder, GCC mistakes the delete through a
  // secondary base for a free of a non-heap pointer.
  int Release();
  virtual ~referrable() = default;

protected:
  referrable() = default;
  // A copy is a new object: it starts with no references of its own.
  referrable(const referrable&) {}
  referrable& operator=(const referrable&) { return *this; }

private:
  int32_t _count = 0;
};

// Hooks for boost::intrusive_ptr, found by argument-dependent lookup. Classes that
// derive from IReferrable count through the interface; plain referrables directly.
template <class T>
void intrusive_ptr_add_ref(T* object) {
  if constexpr (std::is_base_of_v<IReferrable, T>)
    static_cast<IReferrable*>(object)->AddRef();
  else
    static_cast<referrable*>(object)->AddRef();
}

template <class T>
void intrusive_ptr_release(T* object) {
  if constexpr (std::is_base_of_v<IReferrable, T>)
    static_cast<IReferrable*>(object)->Release();
  else
    static_cast<referrable*>(object)->Release();
}

template <class T>
using ref_ptr = boost::intrusive_ptr<T>;

}  // namespace zant::core
