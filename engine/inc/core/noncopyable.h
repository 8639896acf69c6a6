// Base that forbids copying; singletons and shared engine objects derive from it.
#pragma once

namespace zant::core {

class noncopyable {
protected:
  noncopyable() = default;
  ~noncopyable() = default;

public:
  noncopyable(const noncopyable&) = delete;
  noncopyable& operator=(const noncopyable&) = delete;
};

}  // namespace zant::core
