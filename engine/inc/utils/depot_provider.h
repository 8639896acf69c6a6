// The holder of one game data singleton. A holder is a global object that lives for the
// whole process and owns at most one instance; users reach the instance through an
// accessor that answers null while the holder is empty.
//
// Holders die after main returns, so whatever T's destructor does then runs without the
// engine: a depot destructor must not call the log or any other engine service.
#pragma once

#include <new>
#include <utility>

#include "core/failure.h"

namespace zant {

template <class T>
class depot_provider {
public:
  constexpr depot_provider() = default;
  depot_provider(const depot_provider&) = delete;
  depot_provider& operator=(const depot_provider&) = delete;
  virtual ~depot_provider() { Destroy(); }

  // The caller makes sure the holder is empty. A failed allocation is fatal; a throwing
  // constructor leaves the holder empty and propagates.
  template <class... Args>
  void Create(Args&&... args) {
    static_assert(sizeof...(Args) <= 6, "a depot takes at most six arguments");
    instance = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!instance) core::ReportFailure(core::failure_crash, true, __FILE__, __LINE__, "fail allocation");
  }

  // Idempotent.
  virtual void Destroy() {
    T* living = instance;
    instance = nullptr;
    delete living;
  }

  T* Get() const { return instance; }

  T* instance = nullptr;
};

}  // namespace zant
