// Intrusive list of every live object of a class T (newest first), so that all of
// them can be visited, e.g. when the graphics device is lost and restored.
// Main thread only.
#pragma once

#include <functional>

namespace zant::core {

template <class T>
class object_chain {
public:
  // Calls op (a member operation of T, or any callable taking T&) on each live
  // object, newest first. The object may unlink itself during the call.
  template <class Op>
  static void ForEach(Op&& op) {
    for (object_chain* node = _head; node;) {
      object_chain* next = node->_next;
      std::invoke(op, static_cast<T&>(*node));
      node = next;
    }
  }

  static T* Head() { return _head ? static_cast<T*>(_head) : nullptr; }
  T* Next() const { return _next ? static_cast<T*>(_next) : nullptr; }
  T* Prev() const { return _prev ? static_cast<T*>(_prev) : nullptr; }

  virtual ~object_chain() { Unlink(); }

protected:
  object_chain() { Link(); }
  // A copy is a new object and joins the chain on its own.
  object_chain(const object_chain&) { Link(); }
  object_chain& operator=(const object_chain&) { return *this; }

private:
  void Link() {
    if (_linked) return;
    _next = _head;
    _prev = nullptr;
    if (_head) _head->_prev = this;
    _head = this;
    _linked = true;
  }

  void Unlink() {
    if (!_linked) return;
    if (_next) _next->_prev = _prev;
    if (_prev)
      _prev->_next = _next;
    else
      _head = _next;
    _linked = false;
  }

  bool _linked = false;
  object_chain* _next = nullptr;
  object_chain* _prev = nullptr;

  static inline object_chain* _head = nullptr;
};

}  // namespace zant::core
